#include "plotwell/widgets/wx/TQelViewGrid.h"
#include "plotwell/widgets/wx/TViewGridTrack.h"

#include "plotwell/graphs/TSelectionHolder.h"
#include "plotwell/graphs/TViewSelection.h"

#include "plotwell/widgets/wx/ScreenCursor.h"

#include "testsupport/plotwell/GraphModelFake.h"
#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/ViewStandIns.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <memory>

namespace
{
   using namespace Plotwell;
   using testsupport::plotwell::ControllerStandIn;
   using testsupport::plotwell::MemoryViewFile;

   struct Rgb
   {
      int r, g, b;
   };
   Rgb pixel(wxImage const &image, int x, int y) { return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}; }
   bool near(Rgb a, Rgb b, int tolerance = 12)
   {
      return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
   }

   struct GridTest: ::testing::Test
   {
      ControllerStandIn controller;
      MemoryViewFile file{"/data/big.dat", ftTOA5};
      TSelectionHolder *holder = new TSelectionHolder;
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame{new wxFrame(nullptr, wxID_ANY, "big.dat")};
      TViewGridTrack *track = new TViewGridTrack(frame.get());
      TQelViewGrid *grid = new TQelViewGrid(frame.get());
      iViewSelection *red = nullptr, *blue = nullptr;

      GridTest()
      {
         file.SetFields({"TIMESTAMP", "RECORD", "Batt_V", "Temp_C", "RH"}, {"TS", "RN", "Volts", "Deg C", "%"},
            {"", "", "Smp", "Avg", "Smp"});
         file.SetLines(2000000);
         grid->SetColCount(5);
         grid->SetViewFile(&file);
         grid->SetSelectionHolder(holder);
         red = Add(2, 2, 1, TViewSelection::ToEndOfFile, 0x0000C0, stColumn);
         blue = Add(3, 4, 3, 6, 0xC00000, stBlock);
         file.SetSelectedSelection(blue);
         track->SetViewGrid(grid);
         track->SetViewFile(&file);
         auto *sizer = new wxBoxSizer(wxHORIZONTAL);
         sizer->Add(track, 0, wxEXPAND);
         sizer->Add(grid, 1, wxEXPAND);
         frame->SetSizer(sizer);
         frame->SetClientSize(660, 300);
         frame->Show();
         EXPECT_TRUE(testsupport::pump_wx_until([this] { return frame->IsShownOnScreen(); }));
      }
      ~GridTest() override
      {
         file.SetSelectedSelection(nullptr);
         file.SetStoredSelectedSelection(nullptr);
         frame.reset();
         for(iViewSelection *s: {red, blue})
         {
            holder->RemoveSelection(s);
            s->Release();
         }
         holder->Release();
      }

      iViewSelection *Add(std::uint32_t c1, std::uint32_t c2, std::uint32_t r1, std::uint32_t r2, TColor color,
         TSelectionType type)
      {
         iViewSelection *const s = holder->NewBlockSelection(&file, c1, c2, r1, r2);
         s->SetSelectionType(type);
         s->SetSeriesColor(color);
         s->SetRecycleColor(false);
         holder->AddSelection(s);
         return s;
      }

      wxImage painted()
      {
         grid->Refresh();
         grid->Update();
         testsupport::pump_wx();
         return testsupport::client_picture(*grid);
      }
      // The cells one paint reads: those on screen, a partly shown last row included.
      std::size_t OnePaintReads()
      {
         file.element_reads = 0;
         grid->Refresh();
         grid->Update();
         return file.element_reads;
      }
      // The middle of a cell's blank right part.
      wxPoint At(std::int32_t column, std::int32_t screen_row) const
      {
         return {column * grid->GetColWidth(0) + grid->GetColWidth(0) - 12, screen_row * grid->GetRowHeight() +
            grid->GetRowHeight() / 2};
      }
   };

   TEST_F(GridTest, HeaderRowsSelectionsAndTheFrameAreDrawnAndOnlyVisibleCellsRead)
   {
      grid->SetShowHeader(true);
      grid->SetRowShading(true);
      wxImage const image = painted();
      ASSERT_EQ(grid->Model().FixedRows(), 3);
      EXPECT_EQ(OnePaintReads(), static_cast<std::size_t>(grid->VisibleRowCount() + 1) * 5);

      wxPoint p = At(2, 5);
      EXPECT_TRUE(near(pixel(image, p.x, p.y), {0xC0, 0, 0})) << "record of the whole column";
      p = At(3, 3 + 2);   // record 3
      EXPECT_TRUE(near(pixel(image, p.x, p.y), {0, 0, 0xC0})) << "block";
      p = At(1, 3 + 1);   // record 2, an even grid row 4: shaded
      EXPECT_TRUE(near(pixel(image, p.x, p.y), {0xF5, 0xF5, 0xF5}, 2));
      p = At(1, 3 + 2);   // record 3, grid row 5
      EXPECT_TRUE(near(pixel(image, p.x, p.y), {0xFF, 0xFF, 0xFF}, 2));

      // The dotted frame: a black dot on the block's top edge.
      int const top = (3 + 2) * grid->GetRowHeight();
      bool dot = false;
      for(int x = 3 * grid->GetColWidth(0); x < 5 * grid->GetColWidth(0) - 2; ++x)
         dot = dot || near(pixel(image, x, top), {0, 0, 0}, 30);
      EXPECT_TRUE(dot);

      grid->SetShowHeader(false);
      EXPECT_EQ(grid->Model().FixedRows(), 1);
   }

   TEST_F(GridTest, CtrlEndShowsTheLastRows)
   {
      painted();
      wxKeyEvent end(wxEVT_KEY_DOWN);
      end.m_keyCode = WXK_END;
      end.m_controlDown = true;
      grid->GetEventHandler()->ProcessEvent(end);
      painted();
      EXPECT_GE(grid->GetTopRow() + grid->VisibleRowCount(), 2000000);
      EXPECT_LE(grid->GetTopRow(), 2000000);
      EXPECT_LE(OnePaintReads(), static_cast<std::size_t>(grid->VisibleRowCount() + 1) * 5);
   }

   TEST_F(GridTest, BookmarksSitBesideTheirRecordsAcrossAHeaderSwitch)
   {
      painted();
      grid->SetTopRow(10);
      track->AddBookmark(3, -1);
      grid->SetTopRow(20);
      track->AddBookmark(3, -1);
      ASSERT_EQ(track->BookmarkList(), TIntArray{3});
      EXPECT_EQ(track->GetItem(3)->FRowIndex, 21u);
      grid->SetShowHeader(true);
      track->OffsetBookmarks(2);
      grid->SetTopRow(3);
      track->JumpToBookmark(3);
      EXPECT_EQ(grid->GetTopRow(), 22);
      EXPECT_EQ(grid->Model().RecordOfGridRow(grid->GetTopRow()), 20u);
      std::int32_t clicked = -1;
      track->OnBorderClickEvent = [&](std::int32_t record) { clicked = record; };
      painted();
      wxMouseEvent click(wxEVT_LEFT_DOWN);
      click.m_y = 5 * grid->GetRowHeight() + 2;
      track->GetEventHandler()->ProcessEvent(click);
      EXPECT_EQ(clicked, 5 + static_cast<std::int32_t>(file.GetTopRow()) - 1 - 2);
   }

   TEST_F(GridTest, TheFirstPaintWithAFilePutsTheDefaultCursorBack)
   {
      painted();
      SetScreenCursor(TScreenCursor::crHourGlass);
      auto *loading = new TQelViewGrid(frame.get());
      int paints = 0;
      // Bound after the grid's own handler, so it runs first.
      loading->Bind(wxEVT_PAINT, [&](wxPaintEvent &event) {
         ++paints;
         event.Skip();
      });
      frame->GetSizer()->Add(loading, 1, wxEXPAND);
      frame->Layout();
      auto paint = [&] {
         int const before = paints;
         loading->Refresh();
         loading->Update();
         return testsupport::pump_wx_until([&] { return paints > before; });
      };
      ASSERT_TRUE(paint());
      EXPECT_EQ(GetScreenCursor(), TScreenCursor::crHourGlass) << "no file yet";
      loading->SetViewFile(&file);
      ASSERT_TRUE(paint());
      EXPECT_EQ(GetScreenCursor(), TScreenCursor::crDefault);
   }

   TEST_F(GridTest, TheControllersGraphNewsRepaintTheCellsInTheNewHoldersColours)
   {
      testsupport::plotwell::GraphModelFake graph("Graph1", nullptr, &file), none("None");
      testsupport::plotwell::SelectionStandIn *const green = graph.Hold(&file, 1);
      green->start_column = green->stop_column = 1;
      green->start_row = 1;
      green->stop_row = TViewSelection::ToEndOfFile;
      green->color = 0x00A000;
      controller.Subscribe(grid);
      wxPoint const cell = At(1, 3);
      EXPECT_TRUE(near(pixel(painted(), cell.x, cell.y), {0xFF, 0xFF, 0xFF}, 2));

      controller.graph_model = &graph;
      controller.NotifySubscribers(&controller, ViewMessage::GraphModelSelected, InterfaceTag<iBaseGraphModel>(&graph));
      EXPECT_EQ(grid->Model().GetSelectionHolder(), &graph);
      EXPECT_TRUE(near(pixel(painted(), cell.x, cell.y), {0, 0xA0, 0})) << "the selected graph's selection";
      TColor color = 0;
      iViewSelection *covering = nullptr;
      EXPECT_TRUE(grid->CellSelected(3, 1, color, covering));
      EXPECT_EQ(covering, green);
      {
         std::unique_ptr<TQelViewGrid> made(new TQelViewGrid(frame.get()));
         EXPECT_EQ(made->Model().GetSelectionHolder(), &graph) << "a new grid starts with the selected graph";
      }

      controller.graph_model = nullptr;
      controller.none = &none;
      controller.NotifySubscribers(&controller, ViewMessage::GraphWindowClosing, InterfaceTag<iBaseGraphModel>(&graph));
      EXPECT_EQ(grid->Model().GetSelectionHolder(), &none) << "the controller made the holder";
      EXPECT_TRUE(near(pixel(painted(), cell.x, cell.y), {0xFF, 0xFF, 0xFF}, 2));
      controller.UnSubscribe(grid);
      grid->SetSelectionHolder(holder);
   }

   TEST_F(GridTest, FixedColumnsStayAtTheLeftAndTheLastColumnStillShowsWhole)
   {
      grid->SetColCount(12);
      grid->SetFixedCols(1);
      grid->SetGridColor(0xE0FFFF);
      painted();
      std::int32_t const w = grid->GetColWidth(0), client = grid->GetClientSize().GetWidth();
      ASSERT_GT(12 * w, client);
      EXPECT_EQ(grid->GetLeftCol(), 1);
      grid->SetLeftCol(4);
      wxImage const image = painted();
      EXPECT_EQ(grid->GetLeftCol(), 4);
      std::int32_t const y = 3 * grid->GetRowHeight() + 2;
      EXPECT_EQ(grid->TranslatePoint({w / 2, y}).x, 0);
      EXPECT_EQ(grid->TranslatePoint({w + w / 2, y}).x, 4);
      EXPECT_EQ(grid->TranslatePoint({2 * w + w / 2, y}).x, 5);
      // Column 0 still read and drawn: its record number's text, and the
      // cells' colour (0x00BBGGRR) behind what holds no selection.
      EXPECT_TRUE(near(pixel(image, w - 12, 5 * grid->GetRowHeight() + 2), {0xFF, 0xFF, 0xE0}, 2));
      // The last column can be scrolled into view whole; past it nothing.
      grid->SetLeftCol(11);
      painted();
      std::int32_t x = w;
      for(std::int32_t c = grid->GetLeftCol(); c < 11; ++c)
         x += grid->GetColWidth(c);
      EXPECT_GT(grid->GetLeftCol(), 4);
      EXPECT_LE(x + grid->GetColWidth(11), client);
      EXPECT_EQ(grid->TranslatePoint({x + w / 2, y}).x, 11);
      // No more fixed columns than the grid has, less one; none frees them.
      grid->SetFixedCols(40);
      EXPECT_EQ(grid->GetFixedCols(), 11);
      grid->SetFixedCols(0);
      grid->SetLeftCol(2);
      painted();
      EXPECT_EQ(grid->TranslatePoint({w / 2, y}).x, 2);
      // The current cell to a row, in its column.
      grid->SetCurrentRow(40);
      EXPECT_EQ(grid->Selection().Top, 40);
      EXPECT_EQ(grid->Selection().Bottom, 40);
   }

   TEST_F(GridTest, Screenshot)
   {
      grid->SetShowHeader(true);
      track->AddBookmark(2, 5 * grid->GetRowHeight() + 2);
      track->AddBookmark(-1, 9 * grid->GetRowHeight() + 2);
      grid->ColumnAutoSize();
      grid->SetColWidth(3, 110);
      frame->Refresh();
      frame->Update();
      testsupport::pump_wx_until([] { return false; }, std::chrono::milliseconds(300));
      wxInitAllImageHandlers();
      wxFileName::Mkdir(WIDGETS_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
      // Each window's own picture, side by side as they stand.
      wxImage const left = testsupport::client_picture(*track), right = testsupport::client_picture(*grid);
      wxImage both(left.GetWidth() + right.GetWidth(), right.GetHeight());
      both.Paste(left, 0, 0);
      both.Paste(right, left.GetWidth(), 0);
      EXPECT_TRUE(both.SaveFile(
         wxString(WIDGETS_SCREENSHOT_DIR) + "/data-grid.png", wxBITMAP_TYPE_PNG));
   }
}
