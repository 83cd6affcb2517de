/*
 * Checks a scan that takes the product, version and language number from the opening stringfile
 * tag of a text without a full XML parse. A table pairs each text with the expected result, and
 * one loop runs them all.
 */
#include "core/StringFileHeader.h"

#include <gtest/gtest.h>

#include <string>

TEST(StringFileHeader, QuickScanOfTheRootTag)
{
   // The language number stops at the first non-digit, so "12x" gives 12 and an empty value gives
   // 0. A value with no closing quote ends at the '>'. A space before '=', a missing attribute, a
   // tag that never closes or a tag name in other case counts as not found.
   struct
   {
      char const *text;
      bool found;
      char const *product;
      char const *version;
      std::uint32_t language;
   } const cases[] = {
      { "<?xml version='1.0'?>\r\n<stringfile languageid=\"1033\" product=\"ZarvelGraph\" version=\"2.06\">",
        true, "ZarvelGraph", "2.06", 1033 },
      { "<stringfile version='2.6' languageid='2057' product='ZarvelGraph'>", true, "ZarvelGraph", "2.6", 2057 },
      { "<stringfile languageid=\"12x\" product=\"p\" version=\"v\"/>", true, "p", "v", 12 },
      { "<stringfile languageid=\"\" product=\"p\" version=\"v\">", true, "p", "v", 0 },
      { "<stringfile languageid=\"7\" product=\"p\" version=\"v>", true, "p", "v", 7 },
      { "<stringfile languageid=\"7\" product=\"p\" version=>", true, "p", "", 7 },
      { "<stringfile languageid =\"1033\" product=\"p\" version=\"v\">", false, "", "", 0 },
      { "<stringfile languageid=\"1033\" product=\"p\">", false, "", "", 0 },
      { "<stringfile languageid=\"1033\"> product=\"p\" version=\"v\">", false, "", "", 0 },
      { "<stringfile languageid=\"1033\" product=\"p\" version=\"v\"", false, "", "", 0 },
      { "<StringFile languageid=\"1033\" product=\"p\" version=\"v\">", false, "", "", 0 },
      { "", false, "", "", 0 },
   };
   for(auto const &c: cases)
   {
      SCOPED_TRACE(c.text);
      Qel::StringFileHeader header;
      // Old values are planted so that a failed scan is seen to reset the header and not merely
      // leave it alone.
      header.product = "stale";
      header.language_id = 99;
      std::string const text(c.text);
      EXPECT_EQ(Qel::read_string_file_header(header, text.data(), text.size()), c.found);
      EXPECT_STREQ(header.product.c_str(), c.product);
      EXPECT_STREQ(header.version.c_str(), c.version);
      EXPECT_EQ(header.language_id, c.language);
   }
}
