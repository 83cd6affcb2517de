// Opens arbitrary bytes in the text view's model and the hex view's: the
// indexer walks them (on the calling thread, in blocks of a size the input
// chooses) and every line is read back. The first lines sampled and the
// lines must be the ones the line rules give when followed byte by byte,
// valid UTF-8 without CR or LF; the hex lines must hold their bytes.
// Nothing may fail, and everything must end.
#include "plotwell/app/THexViewModel.h"
#include "plotwell/app/TTextLineFinder.h"
#include "plotwell/app/TTextViewIndexer.h"
#include "plotwell/app/TTextViewModel.h"
#include "plotwell/app/ViewLineText.h"
#include "plotwell/runtime/TextEncoding.h"
#include "fuzz/plotwell_reader_harness.h"

#include "platform/MessageLoop.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
   void check(bool condition)
   {
      if(!condition)
         std::abort();
   }

   // The other road to the lines: the sample and the line ends by the
   // rules' words, byte by byte.

   // The end of the line from at by its first CR or LF; ended: it has one.
   std::size_t short_end(std::string const &bytes, std::size_t at, bool &ended, bool &crlf)
   {
      std::size_t const found = bytes.find_first_of("\r\n", at);
      ended = found != std::string::npos;
      crlf = ended && bytes[found] == '\r' && found + 1 < bytes.size() && bytes[found + 1] == '\n';
      return ended ? found + (crlf ? 2 : 1) : bytes.size();
   }

   Plotwell::TLineSample sample_of(std::string const &bytes)
   {
      Plotwell::TLineSample sample;
      std::uint64_t sum = 0;
      for(std::size_t at = 0; sample.Lines < Plotwell::TTextViewIndexer::SampleLines && at < bytes.size();
          ++sample.Lines)
      {
         bool ended = false, crlf = false;
         std::size_t const end = short_end(bytes, at, ended, crlf);
         if(ended)
            ++(crlf ? sample.CrLfEnds : sample.OtherEnds);
         sum += end - at;
         at = end;
      }
      sample.Average = sample.Lines == 0 ? 0 : static_cast<std::uint32_t>(sum / sample.Lines);
      return sample;
   }

   std::vector<std::uint64_t> line_ends(std::string const &bytes, Plotwell::TLineSample const &sample)
   {
      std::vector<std::uint64_t> ends;
      for(std::size_t at = 0; at < bytes.size();)
      {
         bool ended = false, crlf = false;
         std::size_t end = short_end(bytes, at, ended, crlf);
         if(end - at > sample.LongLimit())
         {
            std::size_t const cr = bytes.find('\r', at);
            end = cr == std::string::npos ? bytes.size()
                                          : cr + (cr + 1 < bytes.size() && bytes[cr + 1] == '\n' ? 2 : 1);
         }
         ends.push_back(at = end);
      }
      return ends;
   }

   void text_view(std::string const &path, std::string const &bytes, std::size_t block)
   {
      Plotwell::TTextViewModel model;
      model.SetIndexOnCallingThread(true);
      model.SetIndexerMaker([block](std::shared_ptr<Plotwell::TIndexInfo> info, std::string const &name,
                               platform::WindowHandle owner) {
         return std::make_unique<Plotwell::TTextViewIndexer>(std::move(info), name, owner, block);
      });
      model.LoadFile(path);
      platform::MessageLoop::current()->dispatch_pending();
      check(!model.Indexing());
      check(model.Indexer()->StopReason().empty());
      Plotwell::TLineSample const sample = sample_of(bytes);
      check(model.Indexer()->Sample() == sample);
      std::vector<std::uint64_t> const ends = line_ends(bytes, sample);
      std::uint32_t const total = model.GetTotalLines();
      check(total == (ends.empty() ? 0 : ends.size() + 1));
      std::size_t const lines = std::min<std::size_t>(ends.size(), 3000);
      // Backwards first: a line far from the last one read.
      for(std::size_t n = lines; n >= 1; --n)
      {
         std::uint64_t const start = n == 1 ? 0 : ends[n - 2];
         std::string const text = model.GetLine(static_cast<std::uint32_t>(n));
         check(text == Plotwell::DecodeTextLine(std::string_view(bytes).substr(start, ends[n - 1] - start)));
         check(text.find('\r') == std::string::npos && text.find('\n') == std::string::npos);
         std::size_t replaced = 0;
         check(Plotwell::ValidUtf8(text, replaced) == text);
      }
      check(model.GetLine(total).empty());
      check(model.GetLine(0).empty());
   }

   void hex_view(std::string const &path, std::string const &bytes)
   {
      Plotwell::THexViewModel hex;
      hex.ViewFileAsHex(path);
      check(hex.GetTotalLines() == bytes.size() / 16);
      std::uint64_t const lines = std::min<std::uint64_t>((bytes.size() + 15) / 16, 300);
      for(std::uint64_t n = 1; n <= lines + 1; ++n)
      {
         std::string const line = hex.GetLine(n);
         std::uint64_t const offset = (n - 1) * 16;
         check(line.empty() == (offset >= bytes.size()));
         if(!line.empty())
            check(line.compare(0, 9, Plotwell::HexAddress(offset) + " ") == 0);
      }
      // A row has its address when it holds a byte, and only then.
      std::vector<Plotwell::THexViewModel::TRow> const rows =
         hex.Rows(1, static_cast<std::size_t>(std::min<std::uint64_t>(lines + 2, 40)));
      for(std::size_t r = 0; r < rows.size(); ++r)
         check(r * 16 < bytes.size() ? rows[r].Address == Plotwell::HexAddress(r * 16) + " " : rows[r].Address.empty());
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   // The first byte chooses the walk's block: 16 to 4111 bytes.
   std::size_t const block = size > 0 ? 16 + data[0] * 16u : 4096;
   std::string const bytes(reinterpret_cast<char const *>(data), size);
   fuzzharness::MemoryFile const input(data, size);
   if(!input.Ok())
      return 0;
   text_view(input.Path(), bytes, block);
   hex_view(input.Path(), bytes);
   return 0;
}
