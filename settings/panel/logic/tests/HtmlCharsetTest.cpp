#include "settings/panel/logic/HtmlCharset.h"

#include <gtest/gtest.h>

TEST(HtmlCharset, DeclaresTheCharsetOnce)
{
   struct Case
   {
      char const *page;
      char const *result;
   };
   Case const cases[] = {
      {"x",
       "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1252\">"
       "</head><body>\nx\n</body></html>"},
      {"",
       "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1252\">"
       "</head><body>\n\n</body></html>"},
      {"<html><head><title>t</title></head><body>b</body></html>",
       "<html><head>\n<meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1252\">\n"
       "<title>t</title></head><body>b</body></html>"},
      // no head after the html tag: left alone
      {"<head></head><html><body>b</body></html>", "<head></head><html><body>b</body></html>"},
      // capitals are not the tag: wrapped a second time
      {"<HTML><HEAD></HEAD>y</HTML>",
       "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1252\">"
       "</head><body>\n<HTML><HEAD></HEAD>y</HTML>\n</body></html>"},
   };
   for(Case const &c: cases)
      EXPECT_EQ(add_charset_header(c.page), c.result) << c.page;
}

TEST(HtmlCharset, KeepsTheBytesOfTheText)
{
   Qel::StrAsc const page("<html><head></head>caf\xC3\xA9</html>");
   Qel::StrAsc const result = add_charset_header(page, "utf-8");
   EXPECT_EQ(result,
      "<html><head>\n<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">\n"
      "</head>caf\xC3\xA9</html>");
}
