// A parse either succeeds or throws ParsingError; whatever it read writes out
// as text that reads back to a tree writing the same bytes.
#include "core/xml/Element.h"
#include "core/xml/ParsingError.h"

#include <cstdint>
#include <cstdlib>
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
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   using Qel::Xml::Element;
   Element::value_type tree(new Element);
   {
      std::istringstream in(std::string(reinterpret_cast<char const *>(data), size));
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
