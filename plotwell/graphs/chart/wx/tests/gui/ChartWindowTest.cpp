#include "plotwell/graphs/chart/wx/ChartWindow.h"

#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/imagpng.h>
#include <wx/sizer.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Plotwell::Chart;

namespace
{
   class ChartWindowTest: public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         frame.reset(new wxFrame(nullptr, wxID_ANY, "chart"));
         window = new ChartWindow(frame.get());
         auto *sizer = new wxBoxSizer(wxVERTICAL);
         sizer->Add(window, 1, wxEXPAND);
         frame->SetSizer(sizer);
         frame->SetClientSize(wxSize(640, 480));
         frame->Show();
         ASSERT_TRUE(testsupport::pump_wx_until([&] { return window->IsShownOnScreen() && window->GetClientSize() == wxSize(640, 480); }));
         chart().Title.Text = "Chart window";
         Series &series = chart().AddSeries(SeriesKind::Line);
         series.Color = clRed;
         series.Pointer.Visible = true;
         for(int i = 0; i <= 100; ++i)
            series.AddXY(i, (i * 7) % 50);
         chart().AdjustAxes();
         window->Zooming().OnZoom = [this] {
            heard.push_back("zoom");
            zoom_seen = {chart().Zoom.X0, chart().Zoom.Y0, chart().Zoom.X1, chart().Zoom.Y1};
            range_at_zoom = {chart().BottomAxis().Minimum(), chart().BottomAxis().Maximum()};
         };
         window->Zooming().OnUndoZoom = [this] { heard.push_back("undo"); };
         window->Zooming().OnScroll = [this] { heard.push_back("scroll"); };
         window->OnContextMenu = [this](ChartMouse const &) { heard.push_back("menu"); };
         window->OnClickBackground = [this](ChartMouse const &) { heard.push_back("background"); };
         window->OnClickSeries = [this](Series &, std::size_t index, ChartMouse const &) {
            heard.push_back("series " + std::to_string(index));
         };
         repaint();
      }

      void TearDown() override { frame.reset(); }

      Chart &chart() { return window->GetChart(); }

      // Asks for a repaint and waits until the window system has had it
      // done, as it would after a change.
      void repaint()
      {
         std::size_t const paints = window->PaintCount();
         window->Refresh();
         ASSERT_TRUE(testsupport::pump_wx_until([&] { return window->PaintCount() > paints; }));
      }

      void mouse(wxEventType type, int x, int y, bool left, bool right)
      {
         wxMouseEvent event(type);
         event.SetPosition(wxPoint(x, y));
         event.SetLeftDown(left);
         event.SetRightDown(right);
         event.SetEventObject(window);
         window->GetEventHandler()->ProcessEvent(event);
      }

      void left_drag(wxPoint from, wxPoint to)
      {
         mouse(wxEVT_LEFT_DOWN, from.x, from.y, true, false);
         mouse(wxEVT_MOTION, (from.x + to.x) / 2, (from.y + to.y) / 2, true, false);
         mouse(wxEVT_MOTION, to.x, to.y, true, false);
         mouse(wxEVT_LEFT_UP, to.x, to.y, false, false);
      }

      void right_drag(wxPoint from, wxPoint to)
      {
         mouse(wxEVT_RIGHT_DOWN, from.x, from.y, false, true);
         mouse(wxEVT_MOTION, to.x, to.y, false, true);
         mouse(wxEVT_RIGHT_UP, to.x, to.y, false, false);
      }

      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame;
      ChartWindow *window = nullptr;
      std::vector<std::string> heard;
      std::vector<int> zoom_seen;
      std::pair<double, double> range_at_zoom;
   };

   TEST_F(ChartWindowTest, ItsFirstSizeHoldsItsBestSizeAndItShowsTheChart)
   {
      std::unique_ptr<wxFrame, testsupport::WindowCloser> other(new wxFrame(nullptr, wxID_ANY, "fit"));
      auto *fresh = new ChartWindow(other.get());
      auto *sizer = new wxBoxSizer(wxVERTICAL);
      sizer->Add(fresh, 1, wxEXPAND);
      other->SetSizerAndFit(sizer);
      EXPECT_GE(fresh->GetClientSize().GetWidth(), fresh->GetBestSize().GetWidth());
      EXPECT_GE(fresh->GetClientSize().GetHeight(), fresh->GetBestSize().GetHeight());

      EXPECT_EQ(chart().Width(), 640);
      EXPECT_EQ(chart().Height(), 480);
      wxImage const shown = testsupport::client_picture(*window);
      std::filesystem::create_directories(CHART_SCREENSHOT_DIR);
      if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
         wxImage::AddHandler(new wxPNGHandler);
      shown.SaveFile(std::string(CHART_SCREENSHOT_DIR) + "/chart-window.png", wxBITMAP_TYPE_PNG);
      // The drag of a zoom as the screen shows it, for a person to look at.
      mouse(wxEVT_LEFT_DOWN, 150, 120, true, false);
      mouse(wxEVT_MOTION, 420, 330, true, false);
      repaint();
      testsupport::screen_picture(*frame).SaveFile(std::string(CHART_SCREENSHOT_DIR) + "/chart-window-zoom-drag.png",
         wxBITMAP_TYPE_PNG);
      mouse(wxEVT_LEFT_UP, 420, 330, false, false);
      window->UndoZoom();
      Series &series = chart().SeriesAt(0);
      int const x = static_cast<int>(chart().BottomAxis().ValueToPixel(series.XValue(30)));
      int const y = static_cast<int>(chart().LeftAxis().ValueToPixel(series.YValue(30)));
      EXPECT_GT(shown.GetRed(x, y), 160);
      EXPECT_LT(shown.GetGreen(x, y), 100);
   }

   TEST_F(ChartWindowTest, ABatchOfChangesDrawsTheChartOnce)
   {
      std::size_t const before = window->DrawCount();
      {
         Chart::UpdateScope scope(chart());
         chart().Title.Text = "another";
         chart().SeriesAt(0).Color = clBlue;
         chart().LeftAxis().SetMinMax(0, 60);
      }
      repaint();
      repaint();
      EXPECT_EQ(window->DrawCount(), before + 1);
      wxImage const shown = testsupport::client_picture(*window);
      Series &series = chart().SeriesAt(0);
      int const x = static_cast<int>(chart().BottomAxis().ValueToPixel(series.XValue(30)));
      int const y = static_cast<int>(chart().LeftAxis().ValueToPixel(series.YValue(30)));
      EXPECT_GT(shown.GetBlue(x, y), 160) << "the repaint shows the new colour";
   }

   TEST_F(ChartWindowTest, AZoomDragFiresItsRectangleThenZoomsAndUndoRestores)
   {
      double const x0 = chart().BottomAxis().PixelToValue(100), x1 = chart().BottomAxis().PixelToValue(300);
      double const y_top = chart().LeftAxis().PixelToValue(100), y_bottom = chart().LeftAxis().PixelToValue(200);
      std::pair<double, double> const bottom{chart().BottomAxis().Minimum(), chart().BottomAxis().Maximum()};
      std::pair<double, double> const left{chart().LeftAxis().Minimum(), chart().LeftAxis().Maximum()};
      left_drag({100, 100}, {300, 200});
      EXPECT_EQ(heard, std::vector<std::string>{"zoom"});
      EXPECT_EQ(zoom_seen, (std::vector<int>{100, 100, 300, 200}));
      EXPECT_EQ(range_at_zoom, bottom);
      EXPECT_DOUBLE_EQ(chart().BottomAxis().Minimum(), x0);
      EXPECT_DOUBLE_EQ(chart().BottomAxis().Maximum(), x1);
      EXPECT_DOUBLE_EQ(chart().LeftAxis().Minimum(), y_bottom);
      EXPECT_DOUBLE_EQ(chart().LeftAxis().Maximum(), y_top);

      window->UndoZoom();
      EXPECT_EQ(heard, (std::vector<std::string>{"zoom", "undo"}));
      EXPECT_EQ(std::make_pair(chart().BottomAxis().Minimum(), chart().BottomAxis().Maximum()), bottom);
      EXPECT_EQ(std::make_pair(chart().LeftAxis().Minimum(), chart().LeftAxis().Maximum()), left);

      left_drag({100, 100}, {300, 200});
      left_drag({300, 300}, {100, 100});
      EXPECT_EQ(heard, (std::vector<std::string>{"zoom", "undo", "zoom", "undo"}));
      EXPECT_EQ(std::make_pair(chart().BottomAxis().Minimum(), chart().BottomAxis().Maximum()), bottom);
   }

   TEST_F(ChartWindowTest, TheZoomRectangleShowsWhileTheDragLasts)
   {
      mouse(wxEVT_LEFT_DOWN, 100, 100, true, false);
      mouse(wxEVT_MOTION, 300, 250, true, false);
      repaint();
      wxImage const during = testsupport::client_picture(*window);
      // The zoom pen is black; the plot's wall behind that spot is white.
      EXPECT_LT(during.GetRed(200, 100) + during.GetGreen(200, 100) + during.GetBlue(200, 100), 100);
      mouse(wxEVT_LEFT_UP, 300, 250, false, false);
      window->UndoZoom();
      repaint();
   }

   TEST_F(ChartWindowTest, ARightDragPansAndAQuietRightClickOpensTheMenu)
   {
      double const minimum = chart().BottomAxis().Minimum();
      right_drag({300, 300}, {340, 300});
      EXPECT_EQ(heard, std::vector<std::string>{"scroll"});
      EXPECT_LT(chart().BottomAxis().Minimum(), minimum);
      heard.clear();
      right_drag({300, 300}, {301, 299});
      EXPECT_EQ(heard, std::vector<std::string>{"menu"});
   }

   TEST_F(ChartWindowTest, AClickNearAPointIsOnItsSeriesElsewhereOnTheBackground)
   {
      Series &series = chart().SeriesAt(0);
      int const x = static_cast<int>(chart().BottomAxis().ValueToPixel(series.XValue(42)));
      int const y = static_cast<int>(chart().LeftAxis().ValueToPixel(series.YValue(42)));
      mouse(wxEVT_LEFT_DOWN, x + 1, y, true, false);
      mouse(wxEVT_LEFT_UP, x + 1, y, false, false);
      mouse(wxEVT_LEFT_DOWN, 5, 5, true, false);
      mouse(wxEVT_LEFT_UP, 5, 5, false, false);
      EXPECT_EQ(heard, (std::vector<std::string>{"series 42", "background"}));
   }

   TEST_F(ChartWindowTest, TheWheelReportsWhereAndHowFarItTurned)
   {
      std::vector<std::pair<int, int>> turns;
      window->OnMouseWheel = [&](ChartMouse const &mouse, int rotation) { turns.emplace_back(mouse.X, rotation); };
      wxMouseEvent event(wxEVT_MOUSEWHEEL);
      event.SetPosition(wxPoint(123, 45));
      event.m_wheelRotation = -120;
      event.m_wheelDelta = 120;
      event.SetEventObject(window);
      window->GetEventHandler()->ProcessEvent(event);
      EXPECT_EQ(turns, (std::vector<std::pair<int, int>>{{123, -120}}));
      EXPECT_TRUE(heard.empty()) << "the wheel neither zooms nor scrolls by itself";
   }

   TEST_F(ChartWindowTest, TheCursorSnapsToTheNearestPointAndFollowsTheMouse)
   {
      chart().RemoveAllSeries();
      Series &series = chart().AddSeries(SeriesKind::Line);
      series.AddXY(1, 10);
      series.AddXY(2, 20);
      series.AddXY(3, 30);
      chart().AdjustAxes();
      CursorTool &cursor = window->Cursor();
      cursor.SetSeries(&series);
      cursor.Snap = true;
      cursor.Active = true;
      cursor.SetXValue(2.4);
      EXPECT_EQ(cursor.XValue(), 2);
      EXPECT_EQ(cursor.ValueIndex(), 1);
      repaint();
      wxImage const shown = testsupport::client_picture(*window);
      int const line = cursor.Pixel();
      int const middle = (chart().PlotRect().Top + chart().PlotRect().Bottom) / 2 + 7;
      EXPECT_GT(shown.GetGreen(line, middle), 100) << "the cursor's green line";
      EXPECT_LT(shown.GetRed(line, middle), 80);

      std::vector<CursorChange> changes;
      cursor.OnChange = [&](CursorChange const &change) { changes.push_back(change); };
      int const to = static_cast<int>(chart().BottomAxis().ValueToPixel(2.8));
      mouse(wxEVT_LEFT_DOWN, line + 1, middle, true, false);
      mouse(wxEVT_MOTION, to, middle, true, false);
      mouse(wxEVT_LEFT_UP, to, middle, false, false);
      ASSERT_EQ(changes.size(), 1u);
      EXPECT_EQ(changes[0].XValue, 3);
      EXPECT_EQ(changes[0].YValue, 30);
      EXPECT_EQ(changes[0].ValueIndex, 2);
      EXPECT_EQ(changes[0].CursorSeries, &series);
      EXPECT_TRUE(heard.empty()) << "dragging the cursor neither zooms nor clicks";
   }
}

namespace
{
   TEST_F(ChartWindowTest, TheLegendStandsOnTheSideItIsAlignedToAndThePlotMakesRoomForIt)
   {
      chart().SeriesAt(0).Title = "red series";
      Series &blue = chart().AddSeries(SeriesKind::Line);
      blue.Color = clBlue;
      blue.Title = "blue series";
      for(int i = 0; i <= 100; ++i)
         blue.AddXY(i, 40 - (i * 3) % 40);
      chart().AdjustAxes();
      struct Case
      {
         LegendAlignment side;
         char const *name;
      };
      for(Case const c: {Case{LegendAlignment::Left, "left"}, Case{LegendAlignment::Right, "right"},
             Case{LegendAlignment::Top, "top"}, Case{LegendAlignment::Bottom, "bottom"}})
      {
         SCOPED_TRACE(c.name);
         chart().ChartLegend.Alignment = c.side;
         repaint();
         std::optional<RectI> const box = window->Drawer().LegendBox();
         ASSERT_TRUE(box.has_value());
         PlotRectangle const plot = chart().PlotRect();
         wxImage const shown = testsupport::client_picture(*window);
         if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
         std::filesystem::create_directories(CHART_SCREENSHOT_DIR);
         shown.SaveFile(std::string(CHART_SCREENSHOT_DIR) + "/chart-legend-" + c.name + ".png", wxBITMAP_TYPE_PNG);

         // The box lies clear of the plot on its side.
         bool const clear = (c.side == LegendAlignment::Left && box->Right < plot.Left) ||
            (c.side == LegendAlignment::Right && box->Left > plot.Right) ||
            (c.side == LegendAlignment::Top && box->Bottom < plot.Top) ||
            (c.side == LegendAlignment::Bottom && box->Top > plot.Bottom);
         EXPECT_TRUE(clear);
         // Each entry's swatch shows its series' colour inside the box.
         auto has = [&](RectI area, auto is_colour) {
            for(int y = std::max(0, area.Top); y < std::min(shown.GetHeight(), area.Bottom); ++y)
               for(int x = std::max(0, area.Left); x < std::min(shown.GetWidth(), area.Right); ++x)
                  if(is_colour(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y)))
                     return true;
            return false;
         };
         auto const red = [](int r, int g, int b) { return r > 200 && g < 80 && b < 80; };
         auto const bluish = [](int r, int g, int b) { return b > 200 && r < 80 && g < 80; };
         EXPECT_TRUE(has(*box, red));
         EXPECT_TRUE(has(*box, bluish));
         // The lines are drawn on the smaller plot where the model puts them.
         Series &series = chart().SeriesAt(0);
         int const x = static_cast<int>(chart().BottomAxis().ValueToPixel(series.XValue(30)));
         int const y = static_cast<int>(chart().LeftAxis().ValueToPixel(series.YValue(30)));
         EXPECT_TRUE(has({x - 1, y - 1, x + 2, y + 2}, red));
      }
   }

   TEST_F(ChartWindowTest, MarksShowInTheirShapeAndColourAboveTheirPoints)
   {
      Series &series = chart().SeriesAt(0);
      series.Marks.Visible = true;
      series.Marks.DrawEvery = 10;
      series.Marks.Style = MarksStyle::Value;
      series.Marks.Color = 0x80FFFF;   // light yellow
      struct Case
      {
         MarksShape shape;
         char const *name;
      };
      for(Case const c: {Case{MarksShape::Rectangle, "rectangle"}, Case{MarksShape::RoundRectangle, "round"},
             Case{MarksShape::Ellipse, "ellipse"}})
      {
         SCOPED_TRACE(c.name);
         series.Marks.Shape = c.shape;
         repaint();
         wxImage const shown = testsupport::client_picture(*window);
         if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
         std::filesystem::create_directories(CHART_SCREENSHOT_DIR);
         shown.SaveFile(std::string(CHART_SCREENSHOT_DIR) + "/chart-marks-" + c.name + ".png", wxBITMAP_TYPE_PNG);
         // Over every tenth point, a little above it, the mark's fill.
         for(std::size_t i = 10; i < 100; i += 10)
         {
            int const x = static_cast<int>(chart().BottomAxis().ValueToPixel(series.XValue(i)));
            int const y = static_cast<int>(chart().LeftAxis().ValueToPixel(series.YValue(i)));
            if(y < 30)
               continue;   // reaching over the plot's top
            bool found = false;
            for(int dy = 5; dy < 20 && !found; ++dy)
               found = shown.GetRed(x, y - dy) > 240 && shown.GetGreen(x, y - dy) > 240 && shown.GetBlue(x, y - dy) > 100 &&
                  shown.GetBlue(x, y - dy) < 160;
            EXPECT_TRUE(found) << "point " << i;
         }
      }
   }
}
