// Where the three array readers part ways in their shared frame: each test
// runs the same steps on every reader and checks what each must show.

#include "plotwell/datafiles/TCDFFile.h"
#include "plotwell/datafiles/TFSFFile.h"
#include "plotwell/datafiles/TPAFile.h"

#include "testsupport/plotwell/ReaderFixture.h"
#include "plotwell/runtime/TFormatSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace Plotwell;

namespace
{
   using Records = std::vector<std::vector<int>>;

   // The records of array 104 in each reader's format, and what the reader
   // does where the three differ.
   template <class File>
   struct Kind;

   template <>
   struct Kind<TFSFFile>
   {
      static std::string encode(Records const &records)
      {
         std::string bytes;
         auto const word = [&](unsigned w) {
            bytes += static_cast<char>(w >> 8);
            bytes += static_cast<char>(w & 0xFF);
         };
         for(auto const &record: records)
         {
            word(0xFC68);
            for(int value: record)
               word(static_cast<unsigned>(value));
         }
         return bytes;
      }
      static constexpr bool TellsIndexingStarted = true;
      static constexpr bool SetsDateFormat = true;
      static constexpr bool KeepsFormatsOfShownStamps = false;
      static constexpr bool IdentifiesAtIndex = false;
      static constexpr bool ReloadKeepsCount = false;
      static constexpr bool ReloadKeepsNames = false;
   };

   template <>
   struct Kind<TPAFile>
   {
      static std::string encode(Records const &records)
      {
         std::string text;
         for(auto const &record: records)
         {
            text += "01+0104.";
            int location = 2;
            for(int value: record)
               text += " " + std::to_string(location++ % 100 + 100).substr(1) + "+" + std::to_string(value) + ".";
            text += "\r\n";
         }
         return text;
      }
      static constexpr bool TellsIndexingStarted = false;
      static constexpr bool SetsDateFormat = true;
      static constexpr bool KeepsFormatsOfShownStamps = true;
      static constexpr bool IdentifiesAtIndex = true;
      static constexpr bool ReloadKeepsCount = true;
      static constexpr bool ReloadKeepsNames = false;
   };

   template <>
   struct Kind<TCDFFile>
   {
      static std::string encode(Records const &records)
      {
         std::string text;
         for(auto const &record: records)
         {
            text += "104";
            for(int value: record)
               text += "," + std::to_string(value);
            text += "\r\n";
         }
         return text;
      }
      static constexpr bool TellsIndexingStarted = true;
      static constexpr bool SetsDateFormat = false;
      static constexpr bool KeepsFormatsOfShownStamps = true;
      static constexpr bool IdentifiesAtIndex = false;
      static constexpr bool ReloadKeepsCount = true;
      static constexpr bool ReloadKeepsNames = true;
   };

   // The reader's own choice among the expected texts.
   template <class File>
   char const *pick(char const *fsf, char const *pra, char const *cdf)
   {
      if constexpr(std::is_same_v<File, TFSFFile>)
         return fsf;
      else if constexpr(std::is_same_v<File, TPAFile>)
         return pra;
      else
         return cdf;
   }

   template <class File>
   class ArrayReaders: public ::testing::Test
   {
   protected:
      void open(Records const &records, std::string const &labels = "")
      {
         readertest::open_array(reader, Kind<File>::encode(records), 104, labels, "data.arr");
      }

      std::vector<std::string> names()
      {
         std::vector<std::string> list;
         for(std::int32_t i = 0; !reader.file->GetFieldName(i).empty(); ++i)
            list.push_back(reader.file->GetFieldName(i));
         return list;
      }

      TDateTime date(int year, int month, int day, int hour = 0)
      {
         TDateTime d = 0, t = 0;
         EXPECT_TRUE(TryEncodeDate(year, month, day, d));
         EXPECT_TRUE(TryEncodeTime(hour, 0, 0, 0, t));
         return d + t;
      }

      readertest::Reader<File> reader;
   };

   using Readers = ::testing::Types<TFSFFile, TPAFile, TCDFFile>;
   TYPED_TEST_SUITE(ArrayReaders, Readers);

   // The printable-ASCII reader's loading ends with the indexer's 220 alone.
   TYPED_TEST(ArrayReaders, IndexFileEndsWithIndexingStartedOrNot)
   {
      this->open({{1, 2}, {3, 4}});
      EXPECT_TRUE(this->reader.listener.Heard(ViewFileMessage::LoadingFinished));
      EXPECT_EQ(this->reader.listener.Heard(ViewFileMessage::IndexingStarted), Kind<TypeParam>::TellsIndexingStarted);
      EXPECT_FALSE(this->reader.file->GetLoading());
   }

   // Year, day, hhmm and seconds in the table's columns 1 to 4 (or fixed or
   // missing); the text readers write the stamp with the process-wide
   // formats, an exact midnight ending in " 00:00" without seconds.
   TYPED_TEST(ArrayReaders, RealTimeStampTexts)
   {
      this->open({{2004, 45, 2400, 0}, {2004, 45, 1230, 30}, {2004, 45, 1230, 0}});
      auto *file = this->reader.file;
      struct Case
      {
         char const *what;
         std::int32_t year, day;
         std::uint32_t row;
         char const *fsf, *pra, *cdf;
      };
      Case const cases[] = {
         {"2400 is midnight of the next day", 1, 2, 1, "2004-02-15 00:00:00", "2004-02-15 00:00", "2004-02-15 00:00"},
         {"with seconds", 1, 2, 2, "2004-02-14 12:30:30", "2004-02-14 12:30:30", "2004-02-14 12:30:30"},
         {"seconds 0 are missing", 1, 2, 3, "2004-02-14 12:30:00", "2004-02-14 12:30", "2004-02-14 12:30"},
         {"no year column: the fixed year 1", -1, 2, 2, "0001-02-14 12:30:30", "02-14 12:30:30", "02-14 12:30:30"},
         // The comma-delimited reader's own date part leaves out a fixed day 0.
         {"no year, the fixed day 0", -1, -1, 2, "0001-01-01 12:30:30", "01-01 12:30:30", "12:30:30"},
      };
      for(Case const &c: cases)
      {
         file->SetYearColumn(c.year);
         file->SetDayColumn(c.day);
         file->SetTimeColumn(3);
         file->SetSecondColumn(4);
         file->SetFixedYear(1);
         file->SetFixedDay(0);
         SetShortDateFormat("d/m/y");
         file->SetDateTimeMethod(dtmRealTime);
         file->ArrayTimeOptionsChange();
         EXPECT_EQ(file->GetTimeStampString(c.row), (pick<TypeParam>(c.fsf, c.pra, c.cdf))) << c.what;
         EXPECT_EQ(file->GetElement(c.row, 0), (pick<TypeParam>(c.fsf, c.pra, c.cdf))) << c.what;
         // The comma-delimited reader has no formats of its own to set.
         EXPECT_EQ(FormatSettings().ShortDateFormat != "d/m/y", Kind<TypeParam>::SetsDateFormat) << c.what;
      }
      ResetFormatSettings();
   }

   TYPED_TEST(ArrayReaders, GeneratedStampTexts)
   {
      this->open({{1}, {2}, {3}});
      auto *file = this->reader.file;
      file->SetFirstTime(this->date(2004, 1, 1));
      file->SetDataInterval(0.5);
      file->SetDateTimeMethod(dtmFirstAndInterval);
      file->ArrayTimeOptionsChange();
      // The printable-ASCII reader writes the date, and the time unless it is midnight.
      EXPECT_EQ(file->GetTimeStampString(3), (pick<TypeParam>("2004-01-02 00:00:00", "2004-01-02", "2004-01-02 00:00:00")));
      EXPECT_EQ(file->GetTimeStampString(2),
         (pick<TypeParam>("2004-01-01 12:00:00", "2004-01-01 12:00:00", "2004-01-01 12:00:00")));
      EXPECT_DOUBLE_EQ(file->GetTimeStamp(3), this->date(2004, 1, 2));
      ResetFormatSettings();
   }

   // The dialog's OK with the stamps already shown: the text readers leave
   // the column formats as they are; a "Time" name comes and goes with the
   // column on every reader.
   TYPED_TEST(ArrayReaders, TimeOptionsChangeBringsTheNamesInLine)
   {
      this->open({{1, 2}, {3, 4}});
      auto *file = this->reader.file;
      file->SetDateTimeMethod(dtmFirstAndInterval);
      file->ArrayTimeOptionsChange();
      ASSERT_EQ(this->names(), (std::vector<std::string>{"Time", "(1)", "(2)"}));
      EXPECT_EQ(file->GetFieldType(0), cfDateTime);
      TColumnFormatType const detected = file->GetFieldType(1);
      EXPECT_NE(detected, cfDateTime);
      // The user's own format of the first value's column.
      static_cast<TColumnSettingsObject *>(file->GetColumnSettings().GetObjectById(1))->FFormatType = cfDateTime;
      file->ArrayTimeOptionsChange();
      EXPECT_EQ(this->names(), (std::vector<std::string>{"Time", "(1)", "(2)"}));
      EXPECT_EQ(file->GetFieldType(1), Kind<TypeParam>::KeepsFormatsOfShownStamps ? cfDateTime : detected);

      file->SetDateTimeMethod(dtmNone);
      file->ArrayTimeOptionsChange();
      EXPECT_EQ(this->names(), (std::vector<std::string>{"(1)", "(2)"}));
      EXPECT_FALSE(file->GetHasTimeStamp());
      EXPECT_EQ(file->GetMaxColumns(), 1u);
      EXPECT_EQ(file->GetElement(1, 0), "1");
      // Formats go by column: the first value's column is told again.
      EXPECT_EQ(file->GetFieldType(0), detected);
      ResetFormatSettings();
   }

   // References set by hand without a label file: the printable-ASCII
   // reader identifies the real-time columns again at a reload, from names
   // that hold none.
   TYPED_TEST(ArrayReaders, ReloadAndTheRealTimeReferences)
   {
      this->open({{2004, 45, 1230}, {2004, 46, 1300}});
      auto *file = this->reader.file;
      file->SetYearColumn(1);
      file->SetDayColumn(2);
      file->SetTimeColumn(3);
      file->SetDateTimeMethod(dtmRealTime);
      file->ArrayTimeOptionsChange();
      file->Reload();
      EXPECT_EQ(file->GetDateTimeMethod(), dtmRealTime);
      bool const identified = Kind<TypeParam>::IdentifiesAtIndex;
      EXPECT_EQ(file->GetYearColumn(), identified ? 0 : 1);
      EXPECT_EQ(file->GetDayColumn(), identified ? 0 : 2);
      EXPECT_EQ(file->GetTimeColumn(), identified ? 0 : 3);
      EXPECT_EQ(file->GetTotalLines(), 2u);
      ResetFormatSettings();
   }

   // A reload that cannot index the file any more (it grew past what an
   // index can address): what each reader keeps of what it showed.
   TYPED_TEST(ArrayReaders, AReloadThatCannotIndexKeepsCountOrNames)
   {
      this->open({{1, 2}, {3, 4}});
      auto *file = this->reader.file;
      file->SetDateTimeMethod(dtmFirstAndInterval);
      file->ArrayTimeOptionsChange();
      std::error_code error;
      std::filesystem::resize_file(file->GetFilename(), TRLEList::PositionLimit, error);
      if(error)
         GTEST_SKIP() << "no sparse file of " << TRLEList::PositionLimit << " bytes here: " << error.message();
      file->Reload();
      EXPECT_EQ(this->reader.listener.texts.size(), 1u);
      EXPECT_EQ(file->GetTotalLines(), Kind<TypeParam>::ReloadKeepsCount ? 2u : 0u);
      EXPECT_EQ(this->names(), Kind<TypeParam>::ReloadKeepsNames ? (std::vector<std::string>{"Time", "(1)", "(2)"})
                                                                 : (std::vector<std::string>{"Time"}));
      EXPECT_TRUE(file->GetHasTimeStamp());
      // Nothing is indexed: the kept rows read empty.
      EXPECT_EQ(file->GetElement(1, 1), "");
      std::filesystem::resize_file(file->GetFilename(), 0, error);
      ResetFormatSettings();
   }

   // A column pass over records in many blocks reads what their cells
   // hold; once it ends the file is read as it stands again, so the rows a
   // cut took away read empty, the last rows the pass read among them.
   TYPED_TEST(ArrayReaders, AColumnPassReadsItsRecordsAndLetsTheFileGoAfter)
   {
      Records records;
      for(int r = 0; r < 600; ++r)
         records.push_back({r % 7000, r * 37 % 7000, r % 3 == 0 ? 5 : 1234});
      this->open(records);
      auto *file = this->reader.file;
      file->SetDateTimeMethod(dtmFirstAndInterval);
      file->ArrayTimeOptionsChange();
      ASSERT_EQ(file->GetTotalLines(), 600u);
      for(std::int32_t column = 1; column <= 3; ++column)
      {
         std::vector<double> pass;
         file->ReadColumn(1, 600, column, [&](std::uint32_t row, double value) {
            EXPECT_EQ(row, pass.size() + 1);
            pass.push_back(value);
            return true;
         });
         ASSERT_EQ(pass.size(), 600u) << column;
         for(std::size_t row = 1; row <= pass.size(); ++row)
            EXPECT_EQ(pass[row - 1], records[row - 1][column - 1]) << row << ", " << column;
      }
      std::uintmax_t const size = std::filesystem::file_size(file->GetFilename());
      std::filesystem::resize_file(file->GetFilename(), size / 2);
      EXPECT_EQ(file->GetElement(600, 3), "");
      EXPECT_EQ(file->GetElement(1, 3), "5");
      ResetFormatSettings();
   }
}
