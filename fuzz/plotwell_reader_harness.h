#ifndef FUZZ_PLOTWELL_READER_HARNESS_H
#define FUZZ_PLOTWELL_READER_HARNESS_H

// What the fuzz targets of the data-file readers share: the input as a file in
// memory, short waits, and a reader driven through the GUI thread's pump
// until it has loaded, then every cell read. The reader indexes on the
// calling thread: the same walks, without a thread started and ended per input.
#include "plotwell/datafiles/TIndexedTextFile.h"
#include "plotwell/runtime/TObserver.h"

#include "platform/MessageLoop.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace fuzzharness
{
   // The bytes as a file that exists only while this does.
   class MemoryFile
   {
   public:
      MemoryFile(std::uint8_t const *data, std::size_t size): fd(::memfd_create("fuzz-input", MFD_CLOEXEC))
      {
         ok = fd >= 0 && ::write(fd, data, size) == static_cast<ssize_t>(size);
      }
      ~MemoryFile()
      {
         if(fd >= 0)
            ::close(fd);
      }
      bool Ok() const noexcept { return ok; }
      std::string Path() const { return "/proc/self/fd/" + std::to_string(fd); }

   private:
      int fd;
      bool ok = false;
   };

   struct Loaded: Plotwell::TObserver
   {
      Loaded() { SetSubscribedMessages({Plotwell::ViewFileMessage::LoadingFinished}); }
      void ObserverNotify(Plotwell::TObject *, std::uint32_t, Plotwell::TObserverTag) override { done = true; }
      bool done = false;
   };

   // What the cells of rows 0 to rows + 1 and columns -1 to columns + 1
   // read as, kept so that a column pass is checked against them without
   // reading each cell again.
   class CellReads
   {
   public:
      struct Cell
      {
         bool empty = true;
         double number = 0;
      };
      CellReads(std::uint32_t rows, std::int32_t columns)
         : rows(rows), width(static_cast<std::size_t>(columns) + 3), cells((static_cast<std::size_t>(rows) + 2) * width)
      {
      }
      Cell &at(std::uint32_t row, std::int32_t column)
      { return cells[row * width + static_cast<std::size_t>(column + 1)]; }
      // None for a cell outside those kept.
      Cell const *find(std::uint32_t row, std::int32_t column) const
      {
         if(row > rows + 1 || column < -1 || static_cast<std::size_t>(column + 1) >= width)
            return nullptr;
         return &cells[row * width + static_cast<std::size_t>(column + 1)];
      }

   private:
      std::uint32_t rows;
      std::size_t width;
      std::vector<Cell> cells;
   };

   // A column pass over rows first to last: each value is the cell's, where
   // the cell reads as something; the column in runs is the pass. A cell
   // that known holds is taken from there, any other is read.
   inline void check_pass(Plotwell::TViewFile &file, std::uint32_t first, std::uint32_t last, std::int32_t column,
      CellReads const *known = nullptr)
   {
      // Room made once: a sanitizer's allocation records its stack, and
      // growing these a column at a time cost more than a tenth of the
      // input's time.
      std::vector<std::pair<std::uint32_t, double>> taken, runs;
      std::size_t const span = last >= first ? std::size_t(last - first) + 1 : 0;
      taken.reserve(span);
      runs.reserve(span);
      file.ReadColumn(first, last, column, [&](std::uint32_t row, double value) {
         taken.emplace_back(row, value);
         return true;
      });
      file.ReadColumnRuns(first, last, column, [&](std::uint32_t row, double const *values, std::size_t count) {
         for(std::size_t i = 0; i < count; ++i)
            runs.emplace_back(row + static_cast<std::uint32_t>(i), values[i]);
         return true;
      });
      if(runs.size() != taken.size())
         std::abort();
      for(std::size_t i = 0; i < runs.size(); ++i)
         if(runs[i].first != taken[i].first
            || !(runs[i].second == taken[i].second || (std::isnan(runs[i].second) && std::isnan(taken[i].second))))
            std::abort();
      for(auto const &[row, value]: taken)
      {
         CellReads::Cell read;
         if(CellReads::Cell const *kept = known != nullptr ? known->find(row, column) : nullptr)
            read = *kept;
         else
         {
            read.empty = file.GetElement(row, column).empty();
            if(!read.empty)
               read.number = file.GetElementDouble(row, column);
         }
         if(read.empty)
            continue;
         if(!(read.number == value || (std::isnan(read.number) && std::isnan(value))))
            std::abort();
      }
   }

   // Indexes the file with the reader (made with new), pumps until it has
   // loaded, reads every cell, hands it to more, frees the reader. A
   // refusal ends it early.
   inline void load_and_read(Plotwell::TViewFile *file, std::string const &path,
      std::function<void(Plotwell::TViewFile &)> const &more = {})
   {
      Loaded loaded;
      file->SetIndexOnCallingThread(true);
      file->Subscribe(&loaded);
      try
      {
         file->IndexFile(path);
         if(file->GetLoading())
            platform::pump_until([&] { return loaded.done; }, std::chrono::seconds(3));
         std::uint32_t const rows = std::min<std::uint32_t>(file->GetTotalLines(), 300);
         auto const columns = static_cast<std::int32_t>(std::min<std::uint32_t>(file->GetMaxColumns(), 40));
         CellReads cells(rows, columns);
         for(std::uint32_t row = 0; row <= rows + 1; ++row)
         {
            for(std::int32_t column = -1; column <= columns + 1; ++column)
            {
               std::string const first = file->GetElement(row, column);
               double const number = file->GetElementDouble(row, column);
               // What a view shows: a start of the cell, no longer than asked;
               // and a cell reads alike whatever was read before it.
               bool cut = false;
               std::string const part = file->GetElementPart(row, column, 7, cut);
               std::string const whole = file->GetElement(row, column);
               // A cut start is decoded as the bytes up to a window past the
               // bound judge it: a cell whose rest beyond the window is no
               // UTF-8 may show its start otherwise than the whole cell.
               bool const judged_whole = whole.size() <= 7 + Plotwell::TIndexedTextFile::EncodingWindow
                  || std::all_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
               if(part.size() > 7 || (judged_whole && whole.compare(0, part.size(), part) != 0)
                  || cut != (part.size() < whole.size()) || first != whole)
                  std::abort();
               cells.at(row, column) = CellReads::Cell{whole.empty(), number};
            }
            file->GetTimeStamp(row);
            file->GetRecordNumber(row);
            file->GetLine(row);
         }
         // What a graph reads of many rows at once: a column in one pass, the stamps of rows.
         std::vector<std::uint32_t> all;
         all.reserve(rows + 2);
         for(std::uint32_t row = 0; row <= rows + 1; ++row)
            all.push_back(row);
         for(std::int32_t column = -1; column <= columns + 1; ++column)
            check_pass(*file, 0, rows + 1, column, &cells);
         // A stamp read from its line is the row's, where both read as one.
         std::vector<Plotwell::TDateTime> const stamps = file->GetTimeStamps(all);
         for(std::size_t i = 0; i < all.size() && i < stamps.size(); ++i)
         {
            Plotwell::TDateTime const after = file->GetTimeStamp(all[i]);
            if(stamps[i] != 0 && after != 0 && stamps[i] != after)
               std::abort();
         }
         if(more)
            more(*file);
      }
      catch(Plotwell::TFileLoadException const &)
      {
      }
      file->UnSubscribe(&loaded);
      file->Release();
   }

   // The text as a file of the reader's kind (Reader, made here), loaded on
   // the calling thread and handed to check; a refusal is a failure.
   template <class Reader, class Check>
   void read_back(std::string const &text, Check const &check)
   {
      MemoryFile const file(reinterpret_cast<std::uint8_t const *>(text.data()), text.size());
      if(!file.Ok())
         return;
      auto *reader = new Reader;
      Loaded loaded;
      reader->SetIndexOnCallingThread(true);
      reader->Subscribe(&loaded);
      try
      {
         reader->IndexFile(file.Path());
         if(reader->GetLoading())
            platform::pump_until([&] { return loaded.done; }, std::chrono::seconds(3));
         check(*reader);
      }
      catch(Plotwell::TFileLoadException const &)
      {
         std::abort();
      }
      reader->UnSubscribe(&loaded);
      reader->Release();
   }

   // The text readers, with short waits.
   inline void run_reader(Plotwell::TIndexedTextFile *file, std::string const &path)
   {
      Plotwell::TIndexWaits waits;
      waits.ReadyMs = 2000;
      waits.LocatorMs = 1000;
      waits.RequestMs = 1000;
      waits.PollMs = 1;
      waits.PublishLines = 10;
      waits.PublishMs = 0;
      file->SetWaits(waits);
      load_and_read(file, path);
   }
}

#endif
