/*
 * Checks colour resolution, the HLS conversions behind shadow colours, and the copying of gradient
 * settings. System colours are looked up in a table shared by the whole program, so a test that
 * alters an entry must reset it. Gradients keep their own settings and notify listeners when these
 * change.
 */
#include "plotwell/graphs/chart/Colors.h"
#include "plotwell/graphs/chart/Gradient.h"

#include <gtest/gtest.h>

using namespace Plotwell::Chart;

namespace
{
   TEST(Colors, SystemColoursResolveThroughTheTable)
   {
      // The high byte FF marks a system colour and the low byte is its table index: 0x18 is entry
      // 24, the one overwritten below.
      EXPECT_EQ(clInfoBk, 0xFF000018u);
      EXPECT_EQ(clDefault, 0x20000000u);
      EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
      EXPECT_EQ(ColorToRGB(0x12345678), 0x345678u);
      EXPECT_EQ(ColorToRGB(clNone), clNone);
      // Ordinary colours lose their top byte, but clNone and clDefault pass through whole, so they
      // stay distinguishable from real colours.
      EXPECT_EQ(ColorToRGB(clDefault), clDefault);
      EXPECT_EQ(ColorToRGB(SystemColor(200)), clBlack);
      SetSystemColorValue(24, 0x00ABCDEF);
      EXPECT_EQ(ColorToRGB(clInfoBk), 0xABCDEFu);
      SetSystemColorValue(99, 0x111111);   // beyond the table: ignored
      // Needed for later tests as well, since clBtnFace is resolved through the same table.
      ResetSystemColors();
      EXPECT_EQ(ColorToRGB(clInfoBk), 0xE1FFFFu);
   }

   TEST(Colors, ShadowColourLowersTheLightnessOnTheHlsScale)
   {
      struct Case
      {
         TColor color;
         int amount;
         TColor expected;
      };
      // The scale runs from 0 to 240. Red has lightness 120, which drops to 95; its peak channel
      // is then 190 of 240, or 202 of 255, which is 0xCA. Black and white are already at the ends
      // and stay put.
      Case const cases[] = {
         {0xF0F0F0, -25, 0xD5D5D5},   // lightness 226 to 201
         {clBtnFace, -25, 0xD5D5D5},
         {clRed, -25, 0x0000CA},
         {clBlack, -25, clBlack},
         {clWhite, 25, clWhite},
         {clNone, -25, clNone},
      };
      for(Case const &c: cases)
         EXPECT_EQ(GetShadowColor(c.color, c.amount), c.expected) << std::hex << c.color;
   }

   TEST(Colors, HlsRoundTripsThePureColours)
   {
      for(TColor c: {clBlack, clWhite, clRed, clLime, clBlue, clYellow, clAqua, clFuchsia})
         EXPECT_EQ(HLSToColor(ColorToHLS(c)), c) << std::hex << c;
      THLS const red = ColorToHLS(clRed);
      EXPECT_EQ(red.Hue, 0);
      EXPECT_EQ(red.Lightness, 120);
      EXPECT_EQ(red.Saturation, 240);
   }

   TEST(Gradient, AssignCopiesEverySettingAndSignalsTheChange)
   {
      Gradient source;
      source.Visible = true;
      source.StartColor = clRed;
      source.MidColor = clGreen;
      source.EndColor = clBlue;
      // Index 7 stands for Radial, as the check on the copy shows.
      source.SetDirectionIndex(7);
      source.Balance = 30;
      source.RadialX = -40;
      source.RadialY = 12;
      source.Angle = 90;
      source.SubGradient().Visible = true;

      Gradient target;
      int changes = 0;
      auto const connection = target.OnChange([&] { ++changes; });
      target.Assign(source);
      EXPECT_GT(changes, 0);
      EXPECT_TRUE(target.Visible.Get());
      EXPECT_EQ(target.StartColor.Get(), clRed);
      EXPECT_TRUE(target.HasMidColor());
      EXPECT_EQ(target.Direction.Get(), GradientDirection::Radial);
      EXPECT_EQ(target.Balance.Get(), 30);
      EXPECT_EQ(target.RadialX.Get(), -40);
      EXPECT_EQ(target.RadialY.Get(), 12);
      EXPECT_EQ(target.Angle.Get(), 90);
      ASSERT_TRUE(target.HasSubGradient());
      EXPECT_TRUE(target.SubGradient().Visible.Get());

      // An index outside the known directions is ignored and leaves Radial in place.
      for(int index: {-1, 10, 200})
      {
         target.SetDirectionIndex(index);
         EXPECT_EQ(target.Direction.Get(), GradientDirection::Radial);
      }
      // clNone serves as the mark for having no middle colour.
      target.MidColor = clNone;
      EXPECT_FALSE(target.HasMidColor());
   }
}
