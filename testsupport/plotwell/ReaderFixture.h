#ifndef TESTSUPPORT_PLOTWELL_READERFIXTURE_H
#define TESTSUPPORT_PLOTWELL_READERFIXTURE_H

#include "plotwell/datafiles/TIndexInfo.h"
#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/runtime/TObserver.h"

#include "platform/MessageLoop.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace readertest
{
   // Hears what a file tells and keeps it.
   class Listener: public Plotwell::TObserver
   {
   public:
      Listener() { SetSubscribedMessages(Plotwell::TMessageSet::All()); }
      void ObserverNotify(Plotwell::TObject *, std::uint32_t message, Plotwell::TObserverTag tag) override
      {
         heard.push_back(message);
         if(message == Plotwell::ViewFileMessage::HeaderUnreadable)
            texts.push_back(reinterpret_cast<char const *>(tag));
         if(message == Plotwell::ViewFileMessage::LinesCounted)
            counts.push_back(static_cast<std::uint32_t>(tag));
      }
      bool Heard(std::uint32_t message) const
      {
         return std::find(heard.begin(), heard.end(), message) != heard.end();
      }
      std::vector<std::uint32_t> heard;
      std::vector<std::string> texts;
      std::vector<std::uint32_t> counts;
   };

   // One reader of type File, its listener and a folder for its files.
   template <class File>
   struct Reader
   {
      testsupport::ScratchDir scratch;
      Listener listener;
      File *file = new File;

      Reader() { file->Subscribe(&listener); }
      ~Reader()
      {
         file->UnSubscribe(&listener);
         file->Release();
      }
      Reader(Reader const &) = delete;
      Reader &operator=(Reader const &) = delete;

      std::string write(std::string const &name, std::string const &bytes)
      {
         testsupport::write_file(scratch / name, bytes);
         return (scratch / name).string();
      }

      std::string path(std::string const &name) const { return (scratch / name).string(); }

      // Pumps the GUI thread's messages until the file says it has loaded.
      bool loaded(std::chrono::milliseconds timeout = std::chrono::seconds(20))
      {
         return platform::pump_until([&] { return listener.Heard(Plotwell::ViewFileMessage::LoadingFinished); }, timeout);
      }
   };

   // A column pass over rows first to last checked against the cell reads:
   // every row once, in order, each value as GetElementDouble reads it (NaN
   // as NaN). The rows past the file's end give nothing.
   inline void expect_pass_reads_cells(Plotwell::iViewFile &file, std::uint32_t first, std::uint32_t last,
      std::int32_t column)
   {
      std::vector<std::pair<std::uint32_t, double>> taken;
      EXPECT_TRUE(file.ReadColumn(first, last, column, [&](std::uint32_t row, double value) {
         taken.emplace_back(row, value);
         return true;
      }));
      std::uint32_t const end = std::min(last, file.GetTotalLines());
      ASSERT_EQ(taken.size(), end >= first ? end - first + 1 : 0u) << "column " << column;
      for(std::size_t i = 0; i < taken.size(); ++i)
      {
         ASSERT_EQ(taken[i].first, first + i);
         double const cell = file.GetElementDouble(taken[i].first, column);
         ASSERT_TRUE((std::isnan(cell) && std::isnan(taken[i].second)) || cell == taken[i].second)
            << "row " << taken[i].first << ", column " << column << ": " << taken[i].second << " against " << cell;
      }
   }

   // The stamps of the rows read at once (from their lines) are those a row
   // at a time reads; a row past the end has none.
   inline void expect_stamps_read_as_rows(Plotwell::iViewFile &file, std::vector<std::uint32_t> const &rows)
   {
      std::vector<Plotwell::TDateTime> const stamps = file.GetTimeStamps(rows);
      ASSERT_EQ(stamps.size(), rows.size());
      for(std::size_t i = 0; i < rows.size(); ++i)
         EXPECT_EQ(stamps[i], file.GetTimeStamp(rows[i])) << "row " << rows[i];
   }

   // A pass over rows first to last leaves row probe unparsed: it reads the
   // lines, not the cells (which would ask the indexer for them).
   template <class File>
   void expect_pass_parses_no_line(File &file, std::uint32_t first, std::uint32_t last, std::int32_t column,
      std::int32_t probe)
   {
      ASSERT_FALSE(file.IndexInfo()->HasLine(probe));
      std::size_t rows = 0;
      file.ReadColumn(first, last, column, [&](std::uint32_t, double) { return ++rows, true; });
      EXPECT_GT(rows, 0u);
      EXPECT_FALSE(file.IndexInfo()->HasLine(probe)) << "the pass parsed line " << probe;
   }

   // Opens the bytes as an array file showing the id (all arrays for
   // File::AllArraysID), with the label text as its label file (none when
   // empty), and waits until it has loaded.
   template <class File>
   void open_array(Reader<File> &reader, std::string const &bytes, std::uint32_t id, std::string const &labels,
      std::string const &data_name)
   {
      reader.file->SetArrayID(id);
      if(id == File::AllArraysID)
         reader.file->SetAllArrays(true);
      else
         reader.file->SetFSLFilename(labels.empty() ? reader.path("none.fsl") : reader.write("labels.fsl", labels));
      reader.file->IndexFile(reader.write(data_name, bytes));
      ASSERT_TRUE(reader.loaded());
   }

   // Starts indexing the file as an array file showing the id (all arrays
   // for File::AllArraysID), without a label file or with the one named.
   template <class File>
   void index_array(Reader<File> &reader, std::string const &path, std::uint32_t id, std::string const &labels = "")
   {
      reader.file->SetArrayID(id);
      reader.file->SetAllArrays(id == File::AllArraysID);
      if(id != File::AllArraysID)
         reader.file->SetFSLFilename(labels.empty() ? reader.path("none.fsl") : labels);
      reader.file->IndexFile(path);
   }

   // Right after IndexFile of a large file: rows 1 to 100 are parsed, and
   // read as check(row) says.
   template <class File, class Check>
   void expect_first_rows(Reader<File> &reader, Check const &check)
   {
      std::shared_ptr<Plotwell::TIndexInfo> const info = reader.file->IndexInfo();
      for(std::int32_t row = 1; row <= 100; ++row)
         ASSERT_TRUE(info->HasLine(row)) << row;
      EXPECT_GE(reader.file->GetTotalLines(), 100u);
      for(std::uint32_t row = 1; row <= 100; ++row)
         check(row);
   }

   // Once the large file of size bytes has loaded: the count of records,
   // told in order, the run list within 0.1 % of the file, and rows all
   // through it as check(row) says.
   template <class File, class Check>
   void expect_all_rows(Reader<File> &reader, std::uint64_t records, std::uint64_t size, Check const &check)
   {
      ASSERT_TRUE(reader.loaded(std::chrono::seconds(600)));
      ASSERT_EQ(reader.file->GetTotalLines(), records);
      auto const &counts = reader.listener.counts;
      ASSERT_FALSE(counts.empty());
      EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
      EXPECT_EQ(counts.back(), records);
      EXPECT_LT(reader.file->IndexInfo()->RunBytes(), size / 1000);
      for(std::uint64_t row = 1; row <= records; row += records / 7)
         check(static_cast<std::uint32_t>(row));
      check(static_cast<std::uint32_t>(records));
   }

   // Opens the file of records rows (size bytes) as showing the id, its
   // line count held after the 100th line: IndexFile returns with rows 1 to
   // 100 parsed and the count unfinished; released, the count ends in the
   // background as expect_all_rows says. Then a second reader, held there
   // for good, is closed while it indexes: both its threads end with it.
   template <class File, class Check>
   void expect_opens_at_once_and_counts_in_the_background(Reader<File> &reader, std::string const &path,
      std::uint32_t id, std::uint64_t records, std::uint64_t size, Check const &check)
   {
      Plotwell::TEvent gate;
      Plotwell::TIndexWaits waits;
      waits.CountGate = &gate;
      waits.PublishMs = 0;   // each count published as it is due by lines, not by time
      waits.PublishLines = 1000;
      reader.file->SetWaits(waits);
      index_array(reader, path, id);
      EXPECT_TRUE(reader.file->GetLoading());
      EXPECT_TRUE(reader.file->IndexerRunning());
      expect_first_rows(reader, check);
      EXPECT_LT(reader.file->GetTotalLines(), records);
      EXPECT_FALSE(reader.listener.Heard(Plotwell::ViewFileMessage::LoadingFinished));
      gate.SetEvent();
      expect_all_rows(reader, records, size, check);

      Plotwell::TEvent never;
      auto *file = new File;
      waits.CountGate = &never;
      file->SetWaits(waits);
      file->SetArrayID(File::AllArraysID);
      file->SetAllArrays(true);
      file->IndexFile(path);
      EXPECT_TRUE(file->IndexerRunning());
      file->Release();
   }

   // Every row's cells from column 0 up to the first empty one past the widest record.
   template <class File>
   std::vector<std::vector<std::string>> cells(Reader<File> &reader)
   {
      std::vector<std::vector<std::string>> rows;
      for(std::uint32_t row = 1; row <= reader.file->GetTotalLines(); ++row)
      {
         rows.emplace_back();
         for(std::int32_t column = 0; column <= static_cast<std::int32_t>(reader.file->GetMaxColumns()); ++column)
            rows.back().push_back(reader.file->GetElement(row, column));
         while(!rows.back().empty() && rows.back().back().empty())
            rows.back().pop_back();
      }
      return rows;
   }
}

#endif
