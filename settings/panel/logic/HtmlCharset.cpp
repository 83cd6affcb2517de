/*
 * Places the declaration by plain text search, without parsing the page; a search result at or
 * past the page's length is taken as not found.
 */
#include "settings/panel/logic/HtmlCharset.h"

Qel::StrAsc add_charset_header(Qel::StrAsc const &page, char const *charset)
{
   std::uint32_t const html = page.find("<html>", 0, true);
   if(html < page.length())
   {
      Qel::StrAsc result(page);
      std::uint32_t const head = page.find("<head>", html, true);
      if(head < page.length())
      {
         Qel::StrAsc meta("\n<meta http-equiv=\"content-type\" content=\"text/html; charset=");
         meta += charset;
         meta += "\">\n";
         // 6 is the length of "<head>": found at 6 in "<html><head>", it puts the insertion at 12.
         result.insert(meta.c_str(), meta.length(), head + 6);
      }
      return result;
   }
   Qel::StrAsc result("<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=");
   result += charset;
   result += "\"></head><body>\n";
   result += page;
   result += "\n</body></html>";
   return result;
}
