/*
 * Tests drawing helpers that return plain values, so colours, layout lines and label text can be
 * checked without a window. The group box layout is computed from the size, the caption's height
 * and width, and two flags, then inspected line by line. Label cutting takes a predicate that says
 * whether a candidate string fits, which lets a byte count stand in for measured pixels.
 */
#include "plotwell/widgets/GradientGroupLayout.h"
#include "plotwell/widgets/TransparentLabelText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
   using namespace Plotwell;
   using namespace Plotwell::Chart;

   TEST(GradientPanel, ConvertColorGivesAnOpaqueBrushColour)
   {
      // The low byte of the input is red, while the result is laid out as alpha, red, green, blue;
      // so 0x0000FF becomes 0xFFFF0000.
      EXPECT_EQ(ConvertColor(0x0000FF), 0xFFFF0000u) << "red";
      EXPECT_EQ(ConvertColor(0xF0F0F0), 0xFFF0F0F0u);
      EXPECT_EQ(ConvertColor(clBtnFace), 0xFF000000u | (static_cast<std::uint32_t>(RedOf(ColorToRGB(clBtnFace))) << 16) |
                                            (static_cast<std::uint32_t>(GreenOf(ColorToRGB(clBtnFace))) << 8) |
                                            static_cast<std::uint32_t>(BlueOf(ColorToRGB(clBtnFace))));
   }

   TEST(GradientGroupbox, WithoutCaptionOnlyTheGradient)
   {
      TGroupBoxLayout const layout = GroupBoxLayout(200, 100, 14, 0, false, false);
      EXPECT_FALSE(layout.HasCaption);
      EXPECT_TRUE(layout.Lines.empty());
      EXPECT_EQ(layout.GradientTop, clBtnHighlight);
      EXPECT_EQ(layout.GradientBottom, GetShadowColor(ColorToRGB(clBtnFace), -25));
   }

   TEST(GradientGroupbox, TheFrameLeavesTheCaptionsGapOnEitherSide)
   {
      for(bool rtl: {false, true})
      {
         TGroupBoxLayout const layout = GroupBoxLayout(200, 100, 14, 50, true, rtl);
         // The caption starts 8 pixels in and is 50 wide, so 8 to 58. Right to left it is mirrored
         // in the 200-pixel box: 200 - 8 = 192, and 192 - 50 = 142.
         TGroupRect const caption = rtl ? TGroupRect{142, 0, 192, 14} : TGroupRect{8, 0, 58, 14};
         EXPECT_EQ(layout.Caption, caption);
         EXPECT_EQ(layout.Frame, (TGroupRect{0, 6, 200, 100}));
         int crossing = 0;
         for(TGroupLine const &line: layout.Lines)
         {
            // Picks the horizontal lines of the top edge; those of the bottom edge lie near 99 and
            // are left out.
            if(line.Y0 == line.Y1 && line.Y0 <= 7)
            {
               // The top lines stop at the gap and start after it.
               bool const outside = line.X1 <= caption.Left || line.X0 >= caption.Right;
               EXPECT_TRUE(outside) << line.X0 << ".." << line.X1 << " rtl " << rtl;
               ++crossing;
            }
         }
         EXPECT_EQ(crossing, 4) << "two top lines, each in two pieces";
         // The etched edges: black inside the shadow on the right and bottom.
         EXPECT_NE(std::find(layout.Lines.begin(), layout.Lines.end(), TGroupLine{clBlack, 198, 6, 198, 99}),
            layout.Lines.end());
         EXPECT_NE(std::find(layout.Lines.begin(), layout.Lines.end(), TGroupLine{clBtnShadow, 0, 99, 200, 99}),
            layout.Lines.end());
      }
   }

   TEST(TransparentLabel, EmptyAndLoneAmpersandMeasureAsASpace)
   {
      EXPECT_EQ(LabelMeasureText("", true), " ");
      EXPECT_EQ(LabelMeasureText("&", true), "& ");
      EXPECT_EQ(LabelMeasureText("&", false), "&");
      EXPECT_EQ(LabelMeasureText("Size", true), "Size");
   }

   TEST(TransparentLabel, AWrappedTextIsCutAtItsBlanksUntilItFits)
   {
      auto up_to = [](std::size_t n) { return [n](std::string const &s) { return s.size() <= n; }; };
      EXPECT_EQ(CutLabelText("short", up_to(10)), "short");
      // "one two three..." needs 16 and misses the limit of 12; dropping one more word gives 10.
      EXPECT_EQ(CutLabelText("one two three four", up_to(12)), "one two...");
      EXPECT_EQ(CutLabelText("one\ttwo three", up_to(8)), "one...");
      EXPECT_EQ(CutLabelText("abcdefgh", up_to(6)), "abc...") << "no blank: a character at a time";
      // Each letter takes two bytes, so one letter and the dots make 5, where two letters would
      // make 7.
      EXPECT_EQ(CutLabelText("\xC3\xA4\xC3\xB6\xC3\xBC", up_to(5)), "\xC3\xA4...") << "whole characters";
      EXPECT_EQ(CutLabelText("anything", up_to(0)), "...") << "nothing fits: it still ends";
   }
}
