/*
 * Checks ToaExportText, which turns a list of selections into TOA5 text. HeaderedFile supplies a
 * file with known cells, Shown wraps a row range of a file in a selection that the fixture keeps,
 * and Lines cuts the exported text back into lines to compare. The tests pin the header lines, the
 * rows a block covers, the blocks for two files, the record number of TOB1 files and the plain
 * form for a file without time stamps.
 */
#include "plotwell/graphs/ToaExport.h"

#include "testsupport/plotwell/HeaderedViewFile.h"
#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/ViewStandIns.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::plotwell::HeaderedViewFile;
   using testsupport::plotwell::MemoryViewFile;
   using testsupport::plotwell::SelectionStandIn;

   // A table file with its station header.
   class HeaderedFile: public HeaderedViewFile
   {
   public:
      HeaderedFile(std::string const &name, TViewFileType type)
         : HeaderedViewFile(name, type, {"Mast", "Hourly", "CR9", "OS1", "prog.cr9", "1234", "42"})
      {
         SetFields({"TIMESTAMP", "RECORD", "Temp", "RH"}, {"TS", "RN", "C", "%"}, {"", "", "Avg", "Smp"});
         SetLines(100);
         // Row 5, column 2 reads 52, so a value in the exported text tells which cell it came
         // from.
         cell = [](std::uint32_t row, std::int32_t column) { return std::to_string(row * 10 + static_cast<std::uint32_t>(column)); };
      }
   };

   struct ToaExport: testing::Test
   {
      std::vector<std::unique_ptr<SelectionStandIn>> made;

      // A selection of the file showing rows first to last.
      IntfPtr<iViewSelection> Shown(iViewFile &file, std::int32_t column, std::uint32_t first, std::uint32_t last)
      {
         made.push_back(std::make_unique<SelectionStandIn>(&file));
         made.back()->column_index = column;
         made.back()->first_row = first;
         made.back()->last_row = last;
         return IntfPtr<iViewSelection>(made.back().get());
      }

      static std::vector<std::string> Lines(std::string const &text)
      {
         std::vector<std::string> lines;
         std::size_t at = 0;
         while(at < text.size())
         {
            std::size_t const end = text.find("\r\n", at);
            // EXPECT_NE records the failure and goes on, so the break below is needed: npos + 2
            // wraps round to 1 and the loop would start over.
            EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
            if(end == std::string::npos)
               break;
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
         }
         return lines;
      }
   };

   TEST_F(ToaExport, OneBlockOfEveryColumnOverTheUnionOfTheShownRows)
   {
      HeaderedFile file("/data/a.dat", ftTOA5);
      // Rows 5 to 7 and 6 to 9 join to 5 to 9, five rows after four header lines. The chosen
      // columns 2 and 3 do not narrow the block.
      TSelectionList const selections{Shown(file, 2, 5, 7), Shown(file, 3, 6, 9)};
      std::vector<std::string> const lines = Lines(ToaExportText(selections));
      ASSERT_EQ(lines.size(), 4u + 5u);
      // The order differs from the constructor's list: Hourly, second there, goes last, and 42,
      // last there, goes fourth.
      EXPECT_EQ(lines[0], R"("TOA5","Mast","CR9","42","OS1","prog.cr9","1234","Hourly")");
      EXPECT_EQ(lines[1], R"("TIMESTAMP","RECORD","Temp","RH")");
      EXPECT_EQ(lines[2], R"("TS","RN","C","%")");
      EXPECT_EQ(lines[3], R"("","","Avg","Smp")");
      // The quoted time stamp takes the place of cell 50; the other cells stand bare.
      EXPECT_EQ(lines[4], "\"" + file.GetTimeStampString(5) + "\",51,52,53");
      EXPECT_EQ(lines[8], "\"" + file.GetTimeStampString(9) + "\",91,92,93");
   }

   TEST_F(ToaExport, TwoFilesTwoBlocksInSelectionOrder)
   {
      HeaderedFile a("/data/a.dat", ftTOA5), b("/data/b.dat", ftTOA5);
      // Row 1 is asked of b alone and row 2 of a alone, yet both blocks hold both rows, so the
      // second header starts at index 4 + 2 = 6.
      TSelectionList const selections{Shown(b, 2, 1, 1), Shown(a, 2, 2, 2)};
      std::vector<std::string> const lines = Lines(ToaExportText(selections));
      // Each block covers rows 1 to 2, the union over every selection.
      ASSERT_EQ(lines.size(), 2u * (4u + 2u));
      EXPECT_EQ(lines[0].substr(0, 6), "\"TOA5\"");
      EXPECT_EQ(lines[6].substr(0, 6), "\"TOA5\"");
   }

   TEST_F(ToaExport, RecordNumberFollowsTheTimeStampForTob1UnlessItsFirstColumnHoldsIt)
   {
      struct Case
      {
         char const *name;
         std::vector<std::string> names;
         std::string row;
      } const cases[] = {
         {"no record column", {"TimeStamp", "Temp", "RH", "WS"}, ",1003,31,32,33"},
         // Written twice, the rows would hold a field more than the names.
         {"a RECORD column", {"TimeStamp", "RECORD", "Temp", "RH"}, ",31,32,33"},
         {"an RN column", {"TimeStamp", "RN", "Temp", "RH"}, ",31,32,33"},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.name);
         HeaderedFile file("/data/a.dat", ftTOB1);
         file.SetFields(c.names, {"TS", "", "C", "%"}, {"", "", "Avg", "Smp"});
         // Record 1003 for row 3 cannot be mistaken for cell 31, so the row text shows which
         // source a field came from.
         file.record = [](std::uint32_t row) { return row + 1000; };
         std::vector<std::string> const lines = Lines(ToaExportText({Shown(file, 2, 3, 3)}));
         ASSERT_EQ(lines.size(), 5u);
         EXPECT_EQ(lines[0].substr(0, 7), "\"TOA5\",");
         EXPECT_EQ(lines[4], "\"" + file.GetTimeStampString(3) + "\"" + c.row);
      }
   }

   TEST_F(ToaExport, WithoutTimeStampsColumnZeroLeadsAndNoHeader)
   {
      MemoryViewFile file("/data/a.csv", ftCSV);
      file.SetFields({"A", "B", "C"});
      file.SetLines(10);
      // Column 0 is now an ordinary cell, 2a for row 2, instead of giving way to a time stamp.
      file.SetHasTimeStamp(false);
      file.cell = [](std::uint32_t row, std::int32_t column) { return std::to_string(row) + char('a' + column); };
      std::vector<std::string> const lines = Lines(ToaExportText({Shown(file, 1, 2, 3)}));
      std::vector<std::string> const want{"2a,2b,2c", "3a,3b,3c"};
      EXPECT_EQ(lines, want);
   }

   TEST_F(ToaExport, NoRowsWhenTheLastIsBeforeTheFirst)
   {
      HeaderedFile file("/data/a.dat", ftTOA5);
      // An inverted range drops the rows but not the block: the four header lines remain.
      EXPECT_EQ(Lines(ToaExportText({Shown(file, 2, 5, 4)})).size(), 4u);
   }
}
