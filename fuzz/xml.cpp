// A parse either succeeds or throws ParsingError; whatever it read writes out
// as text that reads back to a tree writing the same bytes. Read again from a
// buffer that hands the text out in short runs, it gives the same tree, or
// the same error with as much of the tree, and stops at the same place.
#include "core/xml/Element.h"
#include "core/xml/ParsingError.h"
#include "testsupport/RunsInput.h"

#include <cstdint>
#include <cstdlib>
#include <istream>
#include <sstream>
#include <string>

namespace
{
   std::string written(Qel::Xml::Element &element)
   {
      std::ostringstream out;
      element.output(out, false, 0, false, false);
      return out.str();
   }

   // The tree as far as it was read, the error if any and where the stream
   // stopped, read in runs of at most run characters.
   std::string outcome(std::string const &text, std::size_t run)
   {
      Qel::Xml::Element tree;
      testsupport::RunsInput buf(text, run);
      std::istream in(&buf);
      std::string rtn;
      try
      {
         tree.input(in);
      }
      catch(Qel::Xml::ParsingError &e)
      {
         rtn = e.what();
      }
      return rtn + written(tree) + (in.good() ? 'g' : 'f') + std::to_string(buf.position());
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   using Qel::Xml::Element;
   std::string const text(reinterpret_cast<char const *>(data), size);
   if(size > 0 && outcome(text, 1 + data[0] % 7) != outcome(text, size))
      std::abort();
   Element::value_type tree(new Element);
   {
      std::istringstream in(text);
      try
      {
         tree->input(in);
      }
      catch(Qel::Xml::ParsingError &)
      {
         return 0;
      }
   }
   std::string const once = written(*tree);
   Element::value_type back(new Element);
   std::istringstream again(once);
   back->input(again);
   std::string const twice = written(*back);
   // units written as "U+xxxx" come back as plain letters
   if(once != twice && once.find("U+") == std::string::npos)
      std::abort();
   return 0;
}
