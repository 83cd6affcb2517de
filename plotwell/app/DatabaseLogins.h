#ifndef PLOTWELL_APP_DATABASELOGINS_H
#define PLOTWELL_APP_DATABASELOGINS_H

#include <string>
#include <string_view>

namespace Plotwell
{
   // The login items of connection strings and database table names
   // ("Table;Data Source=x;User ID=u;Password=p;"), named ignoring case.
   // A "Password" value is the enciphered one of a creation string: even
   // so it never goes to a caption, a menu or a trace.

   // Whether the text has an item of that name (an empty value counts).
   bool HasDelimitedItem(std::string_view Name, std::string_view Text);

   // The non-empty "User ID" and "Password" values of Remembered go into
   // Name, each replacing an item of that name or appended.
   void AddRememberedLogin(std::string &Name, std::string_view Remembered);

   // Every "User ID" and "Password" item removed; a second one would
   // otherwise be left behind.
   std::string WithoutLogin(std::string Text);

   // For traces: every "Password" value replaced by asterisks.
   std::string MaskedLogin(std::string_view Text);
}

#endif
