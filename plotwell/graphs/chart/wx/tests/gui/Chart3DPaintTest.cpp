#include "plotwell/graphs/chart/wx/WxPainter.h"

#include "plotwell/graphs/chart/ChartDrawer.h"
#include "plotwell/graphs/chart/Projection3D.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>

#include <cmath>
#include <filesystem>
#include <string>

using namespace Plotwell::Chart;

namespace
{
   constexpr int width = 480;
   constexpr int height = 360;

   wxImage render(Chart &chart)
   {
      wxBitmap bitmap(width, height, 24);
      {
         wxMemoryDC memory(bitmap);
         wxGCDC dc(memory);
         WxPainter painter(dc);
         // Whole colours at the pixels the test reads.
         painter.SetAntialiasAllowed(false);
         ChartDrawer drawer(chart);
         drawer.Draw(painter);
      }
      return bitmap.ConvertToImage();
   }

   void save_screenshot(wxImage const &image, std::string const &name)
   {
      std::filesystem::create_directories(CHART_SCREENSHOT_DIR);
      if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
         wxImage::AddHandler(new wxPNGHandler);
      image.SaveFile(std::string(CHART_SCREENSHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG);
   }

   TColor pixel(wxImage const &image, PointF at)
   {
      int const x = static_cast<int>(std::lround(at.X)), y = static_cast<int>(std::lround(at.Y));
      return RGBColor(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
   }

   void three_d(Chart &chart)
   {
      chart.SetSize(width, height);
      chart.SetMargins(10, 8, 12, 12);
      chart.ChartLegend.Visible = false;
      chart.View3D.View3D = true;
      chart.View3D.Orthogonal = false;
      chart.View3D.Perspective = 50;
   }

   // A tower field as a rainflow window shows one: the tops and fronts of
   // the towers in their colour, lit by the side they turn.
   TEST(Chart3DPaint, ATowerFieldShowsItsFrontsAndTopsInTheirColour)
   {
      Chart chart;
      three_d(chart);
      chart.Color = clWhite;
      chart.View3D.Chart3DPercent = 50;
      chart.View3D.Rotation = 344;
      chart.View3D.Elevation = 340;
      chart.View3D.Zoom = 86;
      chart.DepthAxis().Visible = true;
      chart.DepthAxis().Title.Text = "   Mean Bins";
      chart.BackWall.AutoHide = true;
      chart.LeftWall.AutoHide = true;
      Series &towers = chart.AddSeries(SeriesKind::Tower);
      towers.NumXValues = 5;
      towers.NumZValues = 4;
      towers.Color = RGBColor(0, 0, 200);
      towers.BarPen.Visible = false;
      for(int x = 1; x <= 5; ++x)
         for(int z = 1; z <= 4; ++z)
            towers.SetGridValue(x, z, (6 - x) * z);
      chart.AdjustAxes();
      wxImage const image = render(chart);
      save_screenshot(image, "chart3d-towers.png");

      Projection3D const view(chart);
      Axis const &h = chart.BottomAxis(), &v = chart.LeftAxis(), &d = chart.DepthAxis();
      // The front of the tower at (1, 1), halfway up.
      double const x = h.ValueToPixel(1), front = d.ValueToPixel(1) - (d.ValueToPixel(1.5) - d.ValueToPixel(0.5)) * 0.4;
      double const y = (v.ValueToPixel(5) + v.ValueToPixel(0)) / 2;
      EXPECT_EQ(pixel(image, view.ToScreen(x, y, front)), RGBColor(0, 0, 200));
      // The top of the tall tower at (5, 4) at the back, lit a little less.
      PointF const top = view.ToScreen(h.ValueToPixel(5), v.ValueToPixel(4), d.ValueToPixel(4));
      EXPECT_EQ(pixel(image, top), RGBColor(0, 0, 180));
   }

   // Five records of a spectrum one behind the other, the bars of the
   // nearest in front.
   TEST(Chart3DPaint, SeriesInDepthShowTheNearestInFront)
   {
      Chart chart;
      three_d(chart);
      chart.View3D.Rotation = 0;
      chart.View3D.Elevation = 360;
      chart.View3D.Zoom = 83;
      chart.View3D.Chart3DPercent = 30;
      TColor const colors[] = {RGBColor(255, 0, 0), RGBColor(0, 160, 0), RGBColor(0, 0, 255), RGBColor(200, 150, 0),
         RGBColor(64, 64, 64)};
      for(int row = 0; row < 5; ++row)
      {
         Series &series = chart.AddSeries(SeriesKind::Bar);
         series.Color = colors[row];
         series.BarPen.Visible = false;
         series.Title = "Record " + std::to_string(row + 1);
         for(int bin = 0; bin < 8; ++bin)
            series.Add(10 + 3 * bin + 4 * row);
      }
      chart.AdjustAxes();
      wxImage const image = render(chart);
      save_screenshot(image, "chart3d-bars.png");
      // The bar of bin 4 of the first record, in front, low on it.
      Projection3D const view(chart);
      double const x = chart.BottomAxis().ValueToPixel(4), y = chart.LeftAxis().ValueToPixel(2);
      EXPECT_EQ(pixel(image, view.ToScreen(x, y, 0)), RGBColor(255, 0, 0));
   }
}
