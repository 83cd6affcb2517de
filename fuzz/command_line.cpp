// Tokenizes arbitrary text as a command line (UTF-8) and as wide text, with
// the programs' options registered, and splits it as a program's parameters;
// only the tokenizer's own exceptions may leave it, and what it stores must
// read back.
#include "core/CommandLine.h"
#include "core/MsgExcept.h"
#include "core/StrUni.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
   void check(Qel::CommandLine &cl)
   {
      Qel::StrAsc value;
      Qel::StrUni wide;
      for(std::uint32_t i = 0; i < cl.get_arguments_count(); ++i)
      {
         if(!cl.get_argument(value, i))
            std::abort();
      }
      if(cl.get_argument(value, cl.get_arguments_count()))
         std::abort();
      for(char const *name : { "Server", "password", "write-strings" })
      {
         if(cl.get_option_value(name, value) != cl.get_option_value(name, wide))
            std::abort();
      }
   }

   // The plain split shares the rules: it fails exactly where they fail.
   void split(wchar_t const *text)
   {
      try
      {
         Qel::CommandLine::split_arguments(text);
      }
      catch(Qel::MsgExcept const &)
      { }
   }

   void parse(Qel::CommandLine &cl, auto const *text)
   {
      try
      {
         cl.parse_command_line(text);
      }
      catch(Qel::CommandLine::ExcUnknownOption const &)
      { }
      catch(Qel::MsgExcept const &)
      { }
      check(cl);
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size > 1 << 16)
      return 0;
   Qel::CommandLine cl;
   for(char const *name : { "Server", "WorkDir", "User", "Password", "write-strings" })
      cl.add_expected_option(name);

   std::string const text(reinterpret_cast<char const *>(data), size);
   parse(cl, text.c_str());

   // the same bytes as UTF-16 units, so that surrogates and other units that
   // UTF-8 decoding never yields reach the wide parser too
   std::wstring units;
   for(std::size_t i = 0; i + 1 < size; i += 2)
      units.push_back(wchar_t(data[i] | (data[i + 1] << 8)));
   parse(cl, units.c_str());
   split(units.c_str());
   split(Qel::StrUni(text.c_str(), true).c_str());
   return 0;
}
