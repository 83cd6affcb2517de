/*
 * Holds the piecewise UTF-8 check to the verdict of the whole-string decoder. The decoder's
 * replacement count gives the expected answer for each sample, and the check must reach it for
 * each way of cutting the sample into three pieces.
 */
#include "plotwell/runtime/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   using namespace Plotwell;

   bool whole_valid(std::string const &bytes)
   {
      std::size_t replaced = 0;
      ValidUtf8(bytes, replaced);
      return replaced == 0;
   }

   // Fed in two or three pieces split anywhere, the check judges as the
   // decoder does the whole.
   TEST(TextEncoding, TheCheckOfPiecesJudgesAsTheWholeIsJudged)
   {
      // The explicit length 4 keeps the zero byte inside that sample; without it the string would
      // end after the "a".
      std::string const cases[] = {
         "plain",
         "Gr\xC3\xBC\xC3\x9F" "e",
         "\xE2\x82\xAC and \xF0\x9F\x98\x80",
         "Gr\xFC\xDF" "e",
         "\xC3",
         "a\xC3",
         "\xBC\xBC",
         "\xC3\xBC\xBC",
         "\xF0\x9F\x98\x80\x80",
         "\xC0\xAF",            // overlong
         "\xED\xA0\x80",        // a surrogate
         "\xF4\x90\x80\x80",    // past U+10FFFF
         std::string("a\0\xC3\xBC", 4),
         std::string(20, '\xBB'),
         std::string(20, '\xFB'),
      };
      for(std::string const &bytes: cases)
      {
         SCOPED_TRACE(testing::PrintToString(bytes));
         bool const expected = whole_valid(bytes);
         // Cuts may coincide or fall at the ends, so empty pieces are fed too. For C3 BC the cuts
         // 1 and 1 feed C3, nothing, then BC, and the check must carry the half-read character
         // across both calls.
         for(std::size_t one = 0; one <= bytes.size(); ++one)
            for(std::size_t two = one; two <= bytes.size(); ++two)
            {
               TUtf8Check check;
               check.Feed(bytes.substr(0, one));
               check.Feed(bytes.substr(one, two - one));
               check.Feed(bytes.substr(two));
               EXPECT_EQ(check.Valid(), expected) << one << " " << two;
            }
      }
   }
}
