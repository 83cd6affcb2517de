#ifndef PLOTWELL_DATAFILES_DELIMITEDVALUES_H
#define PLOTWELL_DATAFILES_DELIMITEDVALUES_H

#include <string>
#include <string_view>
#include <vector>

namespace Plotwell
{
   // Name=value items separated by a delimiter, as connection strings and
   // database table names hold them ("Table;Data Source=x;User ID=u;").
   // The text is cut at every delimiter (an empty last piece dropped); an
   // item's name is the part before its first "=", an item without "=" has
   // none. Names match ignoring the case of ASCII letters, and nothing is
   // trimmed: " User ID" is not "User ID". After a change every item is
   // followed by the delimiter, the last one too.

   std::vector<std::string> SplitDelimitedItems(std::string_view Text, char Delimiter);
   std::string JoinDelimitedItems(std::vector<std::string> const &Items, char Delimiter);

   // True when the item's name (before its first "=") is Name, ignoring case.
   bool DelimitedItemHasName(std::string_view Item, std::string_view Name) noexcept;

   // The value of the first item of that name; empty when there is none.
   std::string GetDelimitedValue(std::string_view Name, std::string_view Text, char Delimiter = ';');

   // The first item of that name becomes Name=Value; without one it is appended.
   void AddDelimitedValue(std::string_view Name, std::string_view Value, std::string &Text, char Delimiter = ';');

   // Removes the first item of that name; the text is joined again even
   // when there was none.
   void RemoveDelimitedValue(std::string_view Name, std::string &Text, char Delimiter = ';');

   // The ";"-separated entries of a connection text that hold no password
   // (an entry named "Password" or "PWD", letter case and blanks around the
   // name aside); an empty last entry is dropped.
   std::vector<std::string> ConnectionEntriesWithoutPassword(std::string_view text);
}

#endif
