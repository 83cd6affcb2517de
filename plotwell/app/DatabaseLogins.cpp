/*
 * Looks up, adds, removes and masks items in semicolon-delimited text, with User ID and Password
 * as the two names that make up a login.
 */
#include "plotwell/app/DatabaseLogins.h"

#include "plotwell/datafiles/DelimitedValues.h"

#include <algorithm>
#include <vector>

namespace Plotwell
{
   namespace
   {
      char const *const LoginItems[] = {"User ID", "Password"};
   }

   bool HasDelimitedItem(std::string_view Name, std::string_view Text)
   {
      std::vector<std::string> const items = SplitDelimitedItems(Text, ';');
      return std::any_of(
         items.begin(), items.end(), [Name](std::string const &item) { return DelimitedItemHasName(item, Name); });
   }

   void AddRememberedLogin(std::string &Name, std::string_view Remembered)
   {
      for(char const *item: LoginItems)
      {
         std::string const value = GetDelimitedValue(item, Remembered);
         // An empty value is skipped, so it cannot blank an item already in Name.
         if(!value.empty())
            AddDelimitedValue(item, value, Name);
      }
   }

   std::string WithoutLogin(std::string Text)
   {
      for(char const *item: LoginItems)
      {
         std::string before;
         // Repeats until a pass changes nothing, which takes out repeated items of the same name.
         do
         {
            before = Text;
            RemoveDelimitedValue(item, Text, ';');
         }
         while(Text != before);
      }
      return Text;
   }

   std::string MaskedLogin(std::string_view Text)
   {
      std::vector<std::string> items = SplitDelimitedItems(Text, ';');
      if(std::none_of(items.begin(), items.end(),
            [](std::string const &item) { return DelimitedItemHasName(item, "Password"); }))
         return std::string(Text);
      // The name and "=" stay: "Password=p" has its "=" at 8, so 9 characters are kept and
      // "Password=*****" results.
      for(std::string &item: items)
         if(DelimitedItemHasName(item, "Password"))
            item = item.substr(0, item.find('=') + 1) + "*****";
      return JoinDelimitedItems(items, ';');
   }
}
