// The login items of database table names and remembered connection
// strings, as the settings file and the recent entries hold them: the input
// is a name, a newline and the remembered string. Whatever they hold, a
// name without its login keeps no "User ID" or "Password" item, a masked
// one no password value, and taking the remembered login in twice gives
// what once did.
#include "plotwell/app/DatabaseLogins.h"
#include "plotwell/app/SameDataSource.h"
#include "plotwell/datafiles/DelimitedValues.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Plotwell;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   std::string const input(reinterpret_cast<char const *>(data), size);
   std::size_t const newline = input.find('\n');
   std::string const name = input.substr(0, newline);
   std::string const remembered = newline == std::string::npos ? std::string() : input.substr(newline + 1);

   std::string const bare = WithoutLogin(name);
   if(HasDelimitedItem("User ID", bare) || HasDelimitedItem("Password", bare))
      std::abort();

   for(std::string const &item: SplitDelimitedItems(MaskedLogin(name), ';'))
      if(DelimitedItemHasName(item, "Password") && item.substr(item.find('=') + 1) != "*****")
         std::abort();

   std::string once = name;
   AddRememberedLogin(once, remembered);
   std::string twice = once;
   AddRememberedLogin(twice, remembered);
   if(twice != once)
      std::abort();

   if(SameDataSource(name, remembered) != SameDataSource(remembered, name))
      std::abort();
   return 0;
}
