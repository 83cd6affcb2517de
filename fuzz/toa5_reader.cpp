// Opens arbitrary bytes as a TOA5 file and reads every cell; also runs the
// line walker and the line parser over them. Nothing may fail but the
// reader's own refusals, and everything must end within the waits.
#include "plotwell/datafiles/TFileParser.h"
#include "plotwell/datafiles/TLineWalker.h"
#include "plotwell/datafiles/TTOA5File.h"
#include "plotwell/datafiles/TTOA5Indexer.h"
#include "plotwell/runtime/TObserver.h"

#include "platform/MessageLoop.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace
{
   struct Loaded: Plotwell::TObserver
   {
      Loaded() { SetSubscribedMessages({Plotwell::ViewFileMessage::LoadingFinished}); }
      void ObserverNotify(Plotwell::TObject *, std::uint32_t, Plotwell::TObserverTag) override { done = true; }
      bool done = false;
   };

   void scan_lines(std::string const &path)
   {
      Plotwell::TFileStream stream(path);
      std::uint64_t const size = stream.Size();
      for(std::uint8_t delimiter: {std::uint8_t(10), std::uint8_t(13)})
      {
         Plotwell::TLineWalker walker(stream, delimiter, 4096);
         std::vector<std::uint64_t> const starts = walker.LineStarts(1, 0, 1, 5000, size);
         Plotwell::TFileParser parser(path);
         std::int32_t line = 1;
         for(std::uint64_t start: starts)
         {
            if(start > size)
               std::abort();
            auto const parsed = Plotwell::ParseQuotedStampLine(parser, line++, start, 10);
            for(std::int32_t i = 0; i < parsed->Count(); ++i)
               if(start + parsed->Get(i) > size + 1)
                  std::abort();
         }
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   int const fd = ::memfd_create("toa5", MFD_CLOEXEC);
   if(fd < 0)
      return 0;
   if(::write(fd, data, size) != static_cast<ssize_t>(size))
   {
      ::close(fd);
      return 0;
   }
   std::string const path = "/proc/self/fd/" + std::to_string(fd);
   scan_lines(path);
   Loaded loaded;
   auto *file = new Plotwell::TTOA5File;
   Plotwell::TIndexWaits waits;
   waits.ReadyMs = 2000;
   waits.LocatorMs = 1000;
   waits.RequestMs = 1000;
   waits.PublishLines = 10;
   waits.PublishMs = 0;
   waits.PollMs = 1;
   file->SetWaits(waits);
   file->Subscribe(&loaded);
   file->IndexFile(path);
   if(file->GetLoading())
      platform::pump_until([&] { return loaded.done; }, std::chrono::seconds(3));
   std::uint32_t const rows = std::min<std::uint32_t>(file->GetTotalLines(), 300);
   std::int32_t const columns = static_cast<std::int32_t>(std::min<std::uint32_t>(file->GetMaxColumns(), 40));
   for(std::uint32_t row = 0; row <= rows + 1; ++row)
   {
      for(std::int32_t column = -1; column <= columns + 1; ++column)
      {
         file->GetElement(row, column);
         file->GetElementDouble(row, column);
      }
      file->GetTimeStamp(row);
      file->GetRecordNumber(row);
      file->GetLine(row);
   }
   file->UnSubscribe(&loaded);
   file->Release();
   ::close(fd);
   return 0;
}
