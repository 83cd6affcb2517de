// Two summary documents compared against a generated library. The first
// byte splits the rest into the two documents. Reading either may be
// refused; the comparison report is then made of whatever was read and
// nothing escapes it. A value can never open a tag of its own: inside the
// preformatted blocks of the report stands no "<" and every "&" starts a
// character reference.
#include "settings/panel/logic/SettingComparer.h"

#include "settings/model/ConfigSummary.h"
#include "settings/model/LibraryManager.h"
#include "tools/ddgen/Generator.h"

#include "core/IBuffStream.h"
#include "core/MsgExcept.h"
#include "core/html/Document.h"
#include "core/xml/Element.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace
{
   using Qel::SharedPtr;
   using Qel::Prydon::ConfigSummary;
   using Qel::Prydon::LibraryManager;

   // The library is written to a temporary directory and loaded on first use, then shared by both
   // documents of every input.
   SharedPtr<LibraryManager> const &library()
   {
      static SharedPtr<LibraryManager> const rtn = [] {
         char const *tmp = std::getenv("TMPDIR");
         // TMPDIR counts only when it is an absolute path; unset, empty or relative, it gives way
         // to /tmp.
         std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/qelfuzz-compare-XXXXXX";
         // mkdtemp replaces the X's in place, so from here on pattern holds the name of the real
         // directory.
         if(::mkdtemp(pattern.data()) == nullptr)
            std::abort();
         Ddgen::Shape shape;
         shape.files = 2;
         shape.catalogs = 1;
         shape.settings = 8;
         shape.every_keyword = true;
         shape.repeat_count = 3;
         shape.prefixes = true;
         shape.first_device_type = 22;
         Ddgen::write_library(pattern, shape);
         // The exit handler can capture nothing, so the path has to be static. It is constructed
         // before the handler is registered and is therefore still alive when the handler runs.
         static std::string removed_at_exit;
         removed_at_exit = pattern;
         std::atexit([] {
            // With an error code, a failed removal is ignored instead of throwing out of an exit
            // handler.
            std::error_code ignored;
            std::filesystem::remove_all(removed_at_exit, ignored);
         });
         SharedPtr<LibraryManager> made;
         made.bind(new LibraryManager(pattern.c_str()));
         return made;
      }();
      return rtn;
   }

   // Gives an unbound pointer when the document is refused. Only the two exception types caught
   // below count as a refusal; any other leaves the function and ends the run.
   SharedPtr<ConfigSummary> read(std::uint8_t const *data, std::size_t size)
   {
      SharedPtr<ConfigSummary> rtn;
      try
      {
         Qel::Xml::Element root;
         Qel::IBuffStream in(data, size);
         root.input(in);
         rtn.bind(new ConfigSummary(root, library()));
      }
      catch(std::invalid_argument const &)
      {
      }
      catch(Qel::MsgExcept const &)
      {
      }
      return rtn;
   }

   // Pairs each opening tag with the nearest closing one and aborts if a block is left open. Text
   // outside the blocks is not checked.
   void check_blocks(std::string const &text)
   {
      std::size_t at = 0;
      while((at = text.find("<pre>", at)) != std::string::npos)
      {
         at += 5;
         std::size_t const end = text.find("</pre>", at);
         if(end == std::string::npos)
            std::abort();
         std::string const block = text.substr(at, end - at);
         if(block.find('<') != std::string::npos)
            std::abort();
         for(std::size_t amp = block.find('&'); amp != std::string::npos; amp = block.find('&', amp + 1))
         {
            // Only these three references pass; a numeric one or a quote entity would abort as
            // well.
            if(block.compare(amp, 5, "&amp;") != 0 && block.compare(amp, 4, "&lt;") != 0 &&
               block.compare(amp, 4, "&gt;") != 0)
               std::abort();
         }
         at = end + 6;
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size == 0)
      return 0;
   // Scales the first byte to the remaining length: 0 leaves the first document empty, 255 the
   // second, and 128 with 100 bytes left splits at 50.
   std::size_t const split = std::size_t(data[0]) * (size - 1) / 255;
   SharedPtr<ConfigSummary> const first = read(data + 1, split);
   SharedPtr<ConfigSummary> const second = read(data + 1 + split, size - 1 - split);
   // Either summary may be unbound here, and no exception is caught, so the report has to cope
   // with a refused document on either side.
   SharedPtr<Qel::Html::Document> const report = SettingComparerHelpers::make_report(first, second, "A", "B");
   std::ostringstream out;
   report->get_body()->format_children(out);
   check_blocks(out.str());
   return 0;
}
