/*
 * Pins the rules behind an export dialog as plain function calls without a window: which buttons
 * are enabled for a page and format, how one picture side follows from the other, and which
 * character separates the fields.
 */
#include "plotwell/graphs/ExportRules.h"

#include <gtest/gtest.h>

namespace
{
   using namespace Plotwell;

   TEST(ExportRules, ButtonStatesByPageAndFormat)
   {
      struct Case
      {
         TExportPage page;
         TDataFormat format;
         bool existData, copy, save, include, colors;
      };
      // A picture can be copied and saved without data, while the HTML table without data allows
      // neither. Excel data can be saved but not copied.
      Case const cases[] = {
         {TExportPage::Picture, TDataFormat::Excel, false, true, true, true, false},
         {TExportPage::Data, TDataFormat::ToaText, true, true, true, false, false},
         {TExportPage::Data, TDataFormat::Xml, true, true, true, true, true},
         {TExportPage::Data, TDataFormat::Excel, true, false, true, true, false},
         {TExportPage::Data, TDataFormat::HtmlTable, false, false, false, true, false},
      };
      for(Case const &c: cases)
      {
         TExportButtons const b = ExportButtonStates(c.page, c.format, c.existData);
         // The distance from the start of the array is the case number, printed when a check
         // fails.
         int const at = static_cast<int>(&c - cases);
         EXPECT_EQ(b.Copy, c.copy) << at;
         EXPECT_EQ(b.Save, c.save) << at;
         EXPECT_FALSE(b.Send) << at;
         EXPECT_EQ(b.IncludeGroup, c.include) << at;
         EXPECT_EQ(b.Colors, c.colors) << at;
      }
   }

   TEST(ExportRules, AspectKeptWithTiesToEven)
   {
      // The height is the width divided by the aspect, 800 / 2 = 400. An aspect of 0, or a
      // quotient no int can hold, returns the third argument instead.
      EXPECT_EQ(HeightForWidth(800, 2.0, 1), 400);
      EXPECT_EQ(HeightForWidth(5, 2.0, 1), 2);   // 2.5
      EXPECT_EQ(HeightForWidth(7, 2.0, 1), 4);   // 3.5
      EXPECT_EQ(WidthForHeight(400, 2.0, 1), 800);
      EXPECT_EQ(HeightForWidth(800, 0, 123), 123);
      EXPECT_EQ(HeightForWidth(800, 1e-300, 123), 123) << "too large to hold";
   }

   TEST(ExportRules, Separators)
   {
      EXPECT_EQ(ExportSeparator(TDelimiter::Space, "x"), ' ');
      EXPECT_EQ(ExportSeparator(TDelimiter::Tab, ""), '\t');
      EXPECT_EQ(ExportSeparator(TDelimiter::Comma, ""), ',');
      EXPECT_EQ(ExportSeparator(TDelimiter::Semicolon, ""), ';');
      // Custom takes the first character of the text, and a space if there is none. The other
      // kinds ignore the text.
      EXPECT_EQ(ExportSeparator(TDelimiter::Custom, "|x"), '|');
      EXPECT_EQ(ExportSeparator(TDelimiter::Custom, ""), ' ');
   }
}
