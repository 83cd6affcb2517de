/*
 * Draws a chart reduced to its panel into a bitmap and reads single pixels back to see how the
 * gradient runs. Each case is drawn twice, through a wxGCDC and directly on the wxMemoryDC, and
 * both must meet the same limits. The limits are wide, so the tests fix the direction and the
 * position of the colours, not exact shades.
 */
#include "plotwell/graphs/chart/wx/WxPainter.h"

#include "plotwell/graphs/chart/ChartDrawer.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>

#include <cstdlib>
#include <string>

using namespace Plotwell::Chart;

namespace
{
   constexpr int width = 200;
   constexpr int height = 120;

   // A chart that shows its panel alone.
   void bare_panel(Chart &chart)
   {
      chart.SetSize(width, height);
      // Walls, legend and axes could cover the sampled points with colours of their own.
      chart.BackWall.Visible = false;
      chart.ChartLegend.Visible = false;
      chart.LeftAxis().Visible = false;
      chart.BottomAxis().Visible = false;
      chart.PanelGradient.Visible = true;
   }

   wxImage render(Chart &chart, bool graphics_context)
   {
      wxBitmap bitmap(width, height, 24);
      {
         // The inner block destroys the device contexts before the conversion below, so the bitmap
         // is no longer selected into one when its pixels are read.
         wxMemoryDC memory(bitmap);
         ChartDrawer drawer(chart);
         if(graphics_context)
         {
            wxGCDC dc(memory);
            WxPainter painter(dc);
            drawer.Draw(painter);
         }
         else
         {
            WxPainter painter(memory, false);
            drawer.Draw(painter);
         }
      }
      return bitmap.ConvertToImage();
   }

   wxImage panel(GradientDirection direction, bool graphics_context)
   {
      Chart chart;
      bare_panel(chart);
      chart.PanelGradient.StartColor = clBlack;
      chart.PanelGradient.EndColor = clWhite;
      chart.PanelGradient.Direction = direction;
      return render(chart, graphics_context);
   }

   int grey(wxImage const &image, int x, int y)
   {
      return (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / 3;
   }

   TEST(GradientPaint, EveryDirectionRunsFromItsStartToItsEnd)
   {
      struct Case
      {
         GradientDirection direction;
         wxPoint dark, light;   // near the start colour, near the end colour
      };
      // The points lie a pixel or a few inside the edges. From top to bottom, y = 2 of 120 gives a
      // grey near 4 and y = 117 one near 250, far from the limits of 60 and 170.
      Case const cases[] = {
         {GradientDirection::TopBottom, {100, 2}, {100, 117}},
         {GradientDirection::BottomTop, {100, 117}, {100, 2}},
         {GradientDirection::LeftRight, {2, 60}, {197, 60}},
         {GradientDirection::RightLeft, {197, 60}, {2, 60}},
         {GradientDirection::FromCenter, {100, 60}, {1, 1}},
         {GradientDirection::FromTopLeft, {2, 2}, {197, 117}},
         {GradientDirection::FromBottomLeft, {2, 117}, {197, 2}},
         {GradientDirection::Radial, {100, 60}, {2, 2}},
         {GradientDirection::DiagonalUp, {2, 117}, {197, 2}},
         {GradientDirection::DiagonalDown, {2, 2}, {197, 117}},
      };
      for(bool graphics_context: {true, false})
         for(Case const &c: cases)
         {
            wxImage const image = panel(c.direction, graphics_context);
            std::string const where = std::to_string(static_cast<int>(c.direction)) + (graphics_context ? " smooth" : " plain");
            EXPECT_LT(grey(image, c.dark.x, c.dark.y), 60) << where;
            EXPECT_GT(grey(image, c.light.x, c.light.y), 170) << where;
         }
   }

   TEST(GradientPaint, TheMiddleColourSitsAtTheBalance)
   {
      for(bool graphics_context: {true, false})
      {
         Chart chart;
         bare_panel(chart);
         Gradient &gradient = chart.PanelGradient;
         gradient.StartColor = clBlack;
         gradient.MidColor = clRed;
         gradient.EndColor = clBlack;
         // A quarter of the 200 pixels is x = 50, where red must be nearly full. From there it
         // fades to black at x = 200, so x = 150 is two thirds of the way and has about 85 of 255.
         // With the middle colour at the centre it would have about 128 and fail the limit of 120.
         gradient.Balance = 25;
         gradient.Direction = GradientDirection::LeftRight;
         wxImage const image = render(chart, graphics_context);
         EXPECT_GT(image.GetRed(50, 60), 230) << graphics_context;
         EXPECT_LT(image.GetRed(150, 60), 120) << graphics_context;
      }
   }
}
