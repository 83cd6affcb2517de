/*
 * Splitting a text at a delimiter is checked for both results, the head that is returned and the
 * rest left in the variable.
 */
#include "plotwell/interfaces/iViewController.h"

#include <gtest/gtest.h>

using namespace Plotwell;

namespace
{
   TEST(BreakString, SplitsAtTheFirstDelimiterOrLeavesTheTextWhole)
   {
      struct Case
      {
         char const *delimiter, *text, *head, *rest;
      } const cases[] = {
         {"(", "WS_ms(1)", "WS_ms", "1)"},
         {"(", "a(b(c", "a", "b(c"},
         {"(", "(x", "", "x"},
         {"(", "x(", "x", ""},
         {"(", "plain", "plain", "plain"},   // no delimiter: the variable stays
         {"", "plain", "plain", "plain"},
         {"::", "a::b::c", "a", "b::c"},
         {",", "", "", ""},
      };
      for(Case const &c: cases)
      {
         // BreakString changes its argument, so each case gets a fresh copy: "WS_ms(1)" returns
         // "WS_ms" and leaves "1)".
         std::string text = c.text;
         EXPECT_EQ(BreakString(c.delimiter, text), c.head) << c.text;
         EXPECT_EQ(text, c.rest) << c.text;
      }
   }
}
