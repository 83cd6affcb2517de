/*
 * Paints a data grid and its bookmark track in a real frame and checks the pixels, the column
 * widths and how many cells a paint reads. One fixture has two million rows with two coloured
 * selections, which shows that the cost of a paint follows the window and not the file; the other
 * has 120 records whose values widen as they go, to test how text fits its cell. Both count on the
 * same sequence: invalidate, paint at once, drain the event queue, then take the picture. Keys and
 * clicks are synthetic events sent to the windows' handlers.
 */
#include "plotwell/widgets/wx/TQelViewGrid.h"
#include "plotwell/widgets/wx/TViewGridTrack.h"

#include "plotwell/graphs/TSelectionHolder.h"
#include "plotwell/graphs/TViewSelection.h"

#include "plotwell/widgets/wx/ScreenCursor.h"

#include "testsupport/plotwell/GraphModelFake.h"
#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/ViewStandIns.h"
#include "testsupport/wx/ToolkitComplaints.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/settings.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <cmath>
#include <cstdio>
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
   // Compares channel by channel, so a small shift from text smoothing or the display's colour
   // depth passes: with the default of 12, a red of 192 accepts 180 to 204.
   bool near(Rgb a, Rgb b, int tolerance = 12)
   {
      return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
   }

   struct GridTest: ::testing::Test
   {
      ControllerStandIn controller;
      MemoryViewFile file{"/data/big.dat", ftTOA5};
      // Reference counted and not a window, so the frame does not free it; the destructor releases
      // it after the grid that uses it is gone.
      TSelectionHolder *holder = new TSelectionHolder;
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame{new wxFrame(nullptr, wxID_ANY, "big.dat")};
      // The track and the grid are children of the frame and are deleted with it.
      TViewGridTrack *track = new TViewGridTrack(frame.get());
      TQelViewGrid *grid = new TQelViewGrid(frame.get());
      iViewSelection *red = nullptr, *blue = nullptr;

      GridTest()
      {
         file.SetFields({"TIMESTAMP", "RECORD", "Batt_V", "Temp_C", "RH"}, {"TS", "RN", "Volts", "Deg C", "%"},
            {"", "", "Smp", "Avg", "Smp"});
         // Far more rows than could be read in a test, so a grid that touched them all would show
         // up in the read counts.
         file.SetLines(2000000);
         grid->SetColCount(5);
         grid->SetViewFile(&file);
         grid->SetSelectionHolder(holder);
         // Colours are stored as 0x00BBGGRR: 0x0000C0 is red and 0xC00000 is blue. The red
         // selection covers column 2 from row 1 to the end of the file, the blue one columns 3 and
         // 4 in rows 3 to 6.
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
         // Sizes and paint counts mean something only once the frame is on screen.
         EXPECT_TRUE(testsupport::pump_wx_until([this] { return frame->IsShownOnScreen(); }));
      }
      ~GridTest() override
      {
         // The order matters. The file first forgets its selected selections, then the frame takes
         // the grid and the track down, and only after that are the selections and the holder they
         // painted from released.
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

      // Takes the columns first and then the rows, both inclusive. The fixture keeps the returned
      // pointer and releases it in its destructor, apart from removing it from the holder.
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

      // The update forces the paint immediately instead of leaving it to the event loop; draining
      // the queue afterwards lets the result settle before the picture is taken.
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
         // The counter is cleared right before the paint and read right after it. The event queue
         // is not drained in between, as a further paint would add to the count.
         file.element_reads = 0;
         grid->Refresh();
         grid->Update();
         return file.element_reads;
      }
      // The middle of a cell's blank right part.
      wxPoint At(std::int32_t column, std::int32_t screen_row) const
      {
         // Uses the width of column 0 for all columns, so it holds while they are equally wide.
         // For a width of 100, column 2 gives x = 288, 12 pixels short of its right edge. The
         // screen row counts header rows from 0.
         return {column * grid->GetColWidth(0) + grid->GetColWidth(0) - 12, screen_row * grid->GetRowHeight() +
            grid->GetRowHeight() / 2};
      }
   };

   TEST_F(GridTest, HeaderRowsSelectionsAndTheFrameAreDrawnAndOnlyVisibleCellsRead)
   {
      grid->SetShowHeader(true);
      grid->SetRowShading(true);
      wxImage const image = painted();
      // The three header lines are the names, the units and the processing; without the header one
      // fixed row is left.
      ASSERT_EQ(grid->Model().FixedRows(), 3);
      // Five columns times the visible rows, plus one for the row cut off at the bottom.
      EXPECT_EQ(OnePaintReads(), static_cast<std::size_t>(grid->VisibleRowCount() + 1) * 5);

      // Screen row 5 lies two below the first record's row 3, so it shows record 3. In column 2
      // that is inside the red selection.
      wxPoint p = At(2, 5);
      EXPECT_TRUE(near(pixel(image, p.x, p.y), {0xC0, 0, 0})) << "record of the whole column";
      p = At(3, 3 + 2);   // record 3
      EXPECT_TRUE(near(pixel(image, p.x, p.y), {0, 0, 0xC0})) << "block";
      // Shading follows the grid row, not the record, so the two rows compared here differ though
      // neither holds a selection in column 1.
      p = At(1, 3 + 1);   // record 2, an even grid row 4: shaded
      EXPECT_TRUE(near(pixel(image, p.x, p.y), {0xF5, 0xF5, 0xF5}, 2));
      p = At(1, 3 + 2);   // record 3, grid row 5
      EXPECT_TRUE(near(pixel(image, p.x, p.y), {0xFF, 0xFF, 0xFF}, 2));

      // The dotted frame: a black dot on the block's top edge.
      int const top = (3 + 2) * grid->GetRowHeight();
      bool dot = false;
      // Scans the edge over columns 3 and 4 and is content with one dark pixel, because a dotted
      // line leaves gaps whose positions depend on the width.
      for(int x = 3 * grid->GetColWidth(0); x < 5 * grid->GetColWidth(0) - 2; ++x)
         dot = dot || near(pixel(image, x, top), {0, 0, 0}, 30);
      EXPECT_TRUE(dot);

      grid->SetShowHeader(false);
      EXPECT_EQ(grid->Model().FixedRows(), 1);
   }

   // Rows on their way are painted without being read; the news that they
   // came repaints them, read.
   TEST_F(GridTest, RowsOnTheirWayArePaintedUnreadAndFillInWhenTheyCome)
   {
      bool came = false;
      // The flag is captured by reference, so flipping it later changes what the file answers
      // without setting the function again.
      file.state = [&](std::uint32_t) { return came ? TRowState::Ready : TRowState::Loading; };
      painted();
      // No cell may be read while its row is loading; the cells show a placeholder ending in an
      // ellipsis character instead.
      EXPECT_EQ(OnePaintReads(), 0u);
      EXPECT_EQ(grid->Model().CellText(1, 0), "Loading\xE2\x80\xA6");

      came = true;
      // Cleared before the news goes out, so the count below covers whatever the news sets off.
      file.element_reads = 0;
      file.NotifySubscribers(&file, ViewFileMessage::RowsArrived, 0);
      // Only a repaint the news asked for paints here.
      grid->Update();
      EXPECT_EQ(file.element_reads, static_cast<std::size_t>(grid->VisibleRowCount() + 1) * 5);
      // The function refers to a local flag, and the fixture's destructor still uses the file
      // after that flag is gone.
      file.state = nullptr;
   }

   TEST_F(GridTest, CtrlEndShowsTheLastRows)
   {
      painted();
      // The Ctrl flag sits on the event itself, so no key has to be held down.
      wxKeyEvent end(wxEVT_KEY_DOWN);
      end.m_keyCode = WXK_END;
      end.m_controlDown = true;
      grid->GetEventHandler()->ProcessEvent(end);
      painted();
      // The last record is within the visible rows, and the next check keeps the top row from
      // running past the end.
      EXPECT_GE(grid->GetTopRow() + grid->VisibleRowCount(), 2000000);
      EXPECT_LE(grid->GetTopRow(), 2000000);
      // Reading stays bounded at the end of the file too. Fewer reads are allowed, since there may
      // be no partly shown row below the last record.
      EXPECT_LE(OnePaintReads(), static_cast<std::size_t>(grid->VisibleRowCount() + 1) * 5);
   }

   TEST_F(GridTest, BookmarksSitBesideTheirRecordsAcrossAHeaderSwitch)
   {
      painted();
      grid->SetTopRow(10);
      track->AddBookmark(3, -1);
      grid->SetTopRow(20);
      // The same bookmark number set a second time moves the mark: the list still has one entry,
      // now at row index 21 for a top row of 20.
      track->AddBookmark(3, -1);
      ASSERT_EQ(track->BookmarkList(), TIntArray{3});
      EXPECT_EQ(track->GetItem(3)->FRowIndex, 21u);
      grid->SetShowHeader(true);
      // Showing the header raises the fixed rows from one to three, so the marks must move down by
      // two to stay beside their records.
      track->OffsetBookmarks(2);
      grid->SetTopRow(3);
      track->JumpToBookmark(3);
      // The mark was set at grid row 20, which with one fixed row was record 20. With two more
      // header rows that record is grid row 22, so the jump has to end there.
      EXPECT_EQ(grid->GetTopRow(), 22);
      EXPECT_EQ(grid->Model().RecordOfGridRow(grid->GetTopRow()), 20u);
      std::int32_t clicked = -1;
      track->OnBorderClickEvent = [&](std::int32_t record) { clicked = record; };
      painted();
      wxMouseEvent click(wxEVT_LEFT_DOWN);
      // Two pixels into screen row 5. Rows 0 to 2 are the header and row 3 shows record 20, so row
      // 5 is beside record 22.
      click.m_y = 5 * grid->GetRowHeight() + 2;
      track->GetEventHandler()->ProcessEvent(click);
      // For a file top row of 20 this is 5 + 20 - 1 - 2 = 22: one comes off because records count
      // from 1, two for the extra header rows.
      EXPECT_EQ(clicked, 5 + static_cast<std::int32_t>(file.GetTopRow()) - 1 - 2);
   }

   TEST_F(GridTest, TheFirstPaintWithAFilePutsTheDefaultCursorBack)
   {
      // Lets the fixture's own grid, which has a file, finish painting before the hourglass is
      // set, so that a late paint of it does not put the cursor back.
      painted();
      SetScreenCursor(TScreenCursor::crHourGlass);
      auto *loading = new TQelViewGrid(frame.get());
      int paints = 0;
      // Bound after the grid's own handler, so it runs first.
      loading->Bind(wxEVT_PAINT, [&](wxPaintEvent &event) {
         // Counts the paint and passes the event on; without the skip the grid's own handler would
         // not run and the cursor could not change.
         ++paints;
         event.Skip();
      });
      // The new grid gets some area from the sizer, because a window with no size is not painted.
      frame->GetSizer()->Add(loading, 1, wxEXPAND);
      frame->Layout();
      // Forces a repaint and reports whether one happened, so that the cursor checks below are
      // known to follow a paint.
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
      // Covers column 1 in all rows, where the fixture's holder has no selection, so the cell's
      // colour tells which holder the grid paints from.
      testsupport::plotwell::SelectionStandIn *const green = graph.Hold(&file, 1);
      green->start_column = green->stop_column = 1;
      green->start_row = 1;
      green->stop_row = TViewSelection::ToEndOfFile;
      green->color = 0x00A000;
      controller.Subscribe(grid);
      wxPoint const cell = At(1, 3);
      EXPECT_TRUE(near(pixel(painted(), cell.x, cell.y), {0xFF, 0xFF, 0xFF}, 2));

      // The controller's state is changed before the news is sent, so it already matches the
      // message when the grid hears it.
      controller.graph_model = &graph;
      controller.NotifySubscribers(&controller, ViewMessage::GraphModelSelected, InterfaceTag<iBaseGraphModel>(&graph));
      EXPECT_EQ(grid->Model().GetSelectionHolder(), &graph);
      EXPECT_TRUE(near(pixel(painted(), cell.x, cell.y), {0, 0xA0, 0})) << "the selected graph's selection";
      TColor color = 0;
      iViewSelection *covering = nullptr;
      // Row 3 and column 1 are the cell just looked at; the call also hands back the covering
      // selection and its colour.
      EXPECT_TRUE(grid->CellSelected(3, 1, color, covering));
      EXPECT_EQ(covering, green);
      {
         // Deleted at the end of the block although its parent lives on; a child window takes
         // itself off its parent's list when it is destroyed.
         std::unique_ptr<TQelViewGrid> made(new TQelViewGrid(frame.get()));
         EXPECT_EQ(made->Model().GetSelectionHolder(), &graph) << "a new grid starts with the selected graph";
      }

      controller.graph_model = nullptr;
      // With no graph selected, the holder falls back to this empty model, and the cell turns
      // white again.
      controller.none = &none;
      controller.NotifySubscribers(&controller, ViewMessage::GraphWindowClosing, InterfaceTag<iBaseGraphModel>(&graph));
      EXPECT_EQ(grid->Model().GetSelectionHolder(), &none) << "the controller made the holder";
      EXPECT_TRUE(near(pixel(painted(), cell.x, cell.y), {0xFF, 0xFF, 0xFF}, 2));
      // Both models are locals and die before the fixture's grid does. The grid has to stop
      // listening and go back to the fixture's holder first.
      controller.UnSubscribe(grid);
      grid->SetSelectionHolder(holder);
   }

   TEST_F(GridTest, FixedColumnsStayAtTheLeftAndTheLastColumnStillShowsWhole)
   {
      // More columns than the file has fields, so that they overflow the window and there is
      // something to scroll.
      grid->SetColCount(12);
      grid->SetFixedCols(1);
      grid->SetGridColor(0xE0FFFF);
      painted();
      std::int32_t const w = grid->GetColWidth(0), client = grid->GetClientSize().GetWidth();
      ASSERT_GT(12 * w, client);
      // Column 0 is fixed, so the first column that can scroll is 1.
      EXPECT_EQ(grid->GetLeftCol(), 1);
      grid->SetLeftCol(4);
      wxImage const image = painted();
      EXPECT_EQ(grid->GetLeftCol(), 4);
      std::int32_t const y = 3 * grid->GetRowHeight() + 2;
      // The fixed column keeps the first width w on screen and scrolling starts after it: w/2 is
      // column 0, 1.5w is column 4 and 2.5w is column 5.
      EXPECT_EQ(grid->TranslatePoint({w / 2, y}).x, 0);
      EXPECT_EQ(grid->TranslatePoint({w + w / 2, y}).x, 4);
      EXPECT_EQ(grid->TranslatePoint({2 * w + w / 2, y}).x, 5);
      // Column 0 still read and drawn: its record number's text, and the
      // cells' colour (0x00BBGGRR) behind what holds no selection.
      EXPECT_TRUE(near(pixel(image, w - 12, 5 * grid->GetRowHeight() + 2), {0xFF, 0xFF, 0xE0}, 2));
      // The last column can be scrolled into view whole; past it nothing.
      grid->SetLeftCol(11);
      painted();
      // Starts after the fixed column and adds the widths from the leftmost column up to column
      // 10, which gives the left edge of column 11.
      std::int32_t x = w;
      for(std::int32_t c = grid->GetLeftCol(); c < 11; ++c)
         x += grid->GetColWidth(c);
      EXPECT_GT(grid->GetLeftCol(), 4);
      EXPECT_LE(x + grid->GetColWidth(11), client);
      EXPECT_EQ(grid->TranslatePoint({x + w / 2, y}).x, 11);
      // No more fixed columns than the grid has, less one; none frees them.
      grid->SetFixedCols(40);
      // Asked for 40 of 12 columns, the grid fixes 11 and leaves one to scroll.
      EXPECT_EQ(grid->GetFixedCols(), 11);
      grid->SetFixedCols(0);
      grid->SetLeftCol(2);
      painted();
      // With no column fixed, the left edge belongs to the scrolled column.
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
      // The condition is never true, so this simply runs the event loop for the full 300
      // milliseconds and lets late paints arrive.
      testsupport::pump_wx_until([] { return false; }, std::chrono::milliseconds(300));
      wxInitAllImageHandlers();
      wxFileName::Mkdir(WIDGETS_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
      // Each window's own picture, side by side as they stand.
      wxImage const left = testsupport::client_picture(*track), right = testsupport::client_picture(*grid);
      // As wide as both pictures together and as tall as the grid, with the track on the left.
      wxImage both(left.GetWidth() + right.GetWidth(), right.GetHeight());
      both.Paste(left, 0, 0);
      both.Paste(right, left.GetWidth(), 0);
      EXPECT_TRUE(both.SaveFile(
         wxString(WIDGETS_SCREENSHOT_DIR) + "/data-grid.png", wxBITMAP_TYPE_PNG));
   }

   // A logger's table whose record numbers grow from 1 to 8 digits over 120
   // records, with underscores and descenders in its names and values.
   struct FittingTest: ::testing::Test
   {
      // The first member, so it collects toolkit messages from before the frame exists until after
      // it has been destroyed.
      testsupport::ToolkitComplaints complaints;
      ControllerStandIn controller;
      MemoryViewFile file{"/data/growing.dat", ftTOA5};
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame{new wxFrame(nullptr, wxID_ANY, "growing.dat")};
      TQelViewGrid *grid = new TQelViewGrid(frame.get());

      static std::string Record(std::uint32_t row)
      {
         // The exponent runs evenly from 0 to 7.5: row 1 gives 10^0 = 1 and row 120 gives 10^7.5,
         // rounded to 31622777, the eight digits the tests measure.
         return std::to_string(std::lround(std::pow(10.0, (row - 1) * 7.5 / 119)));
      }

      FittingTest()
      {
         file.SetFields({"TIMESTAMP", "RECORD", "BattV_Min", "Signal_gpy"}, {"TS", "RN", "Volts", "g/py"},
            {"", "", "Min", "Smp"});
         file.SetLines(120);
         file.cell = [](std::uint32_t row, std::int32_t column) {
            char stamp[32];
            // One minute per row from midnight: row 1 is 00:00, row 61 is 01:00 and row 120 is
            // 01:59. The text is 19 characters long, well within the buffer.
            std::snprintf(stamp, sizeof stamp, "2024-01-01 %02u:%02u:00", (row - 1) / 60, (row - 1) % 60);
            switch(column)
            {
            case 0: return std::string(stamp);
            case 1: return Record(row);
            case 2: return std::string("0.9605001");
            default: return std::string("gpy_q") + std::to_string(row);
            }
         };
         grid->SetColCount(4);
         grid->SetViewFile(&file);
         grid->SetShowHeader(true);
         auto *sizer = new wxBoxSizer(wxHORIZONTAL);
         sizer->Add(grid, 1, wxEXPAND);
         frame->SetSizer(sizer);
         frame->SetClientSize(560, 420);
         frame->Show();
         EXPECT_TRUE(testsupport::pump_wx_until([this] { return frame->IsShownOnScreen(); }));
      }
      ~FittingTest() override
      {
         // The frame goes first, so complaints raised while the windows are torn down are counted
         // as well.
         frame.reset();
         EXPECT_EQ(complaints.lines(), std::vector<std::string>{});
      }

      wxImage painted()
      {
         grid->Refresh();
         grid->Update();
         testsupport::pump_wx();
         return testsupport::client_picture(*grid);
      }
      void key(int code, bool ctrl)
      {
         wxKeyEvent down(wxEVT_KEY_DOWN);
         down.m_keyCode = code;
         down.m_controlDown = ctrl;
         grid->GetEventHandler()->ProcessEvent(down);
      }
      // Measured in the grid's current font, so the figure changes when a test sets another font.
      int Width(wxString const &text) const { return grid->GetTextExtent(text).GetWidth(); }
      // Every record on screen shows its whole value in the column, as wide
      // as its column has room for.
      void ExpectWholeOnScreen(std::int32_t column)
      {
         // The column's width less the space the grid keeps free around its text.
         std::int32_t const room = ViewGridModel::TextRoom(grid->GetColWidth(column));
         int seen = 0;
         for(std::int64_t row = grid->GetTopRow(); row < grid->GetTopRow() + grid->VisibleRowCount(); ++row)
         {
            std::uint32_t const record = grid->Model().RecordOfGridRow(row);
            // Header rows have record 0, and rows past the end of the file have no value to
            // compare.
            if(record == 0 || record > file.Lines())
               continue;
            wxString const value = wxString::FromUTF8(file.GetElement(record, column));
            ASSERT_EQ(grid->PaintedText(row, column), value) << "record " << record;
            EXPECT_LE(Width(value), room) << "record " << record;
            ++seen;
         }
         // Keeps the loop from passing for lack of records: at least 11 must have been compared.
         EXPECT_GT(seen, 10);
      }
      static void Save(wxImage const &image, std::string const &name)
      {
         // The PNG handler is registered only if it is not there yet, since several tests save
         // pictures in one process.
         if(!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
         wxFileName::Mkdir(WIDGETS_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
         EXPECT_TRUE(image.SaveFile(wxString(WIDGETS_SCREENSHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG));
      }
   };

   TEST_F(FittingTest, RecordNumbersGrowingToEightDigitsWidenTheirColumnAsTheyScrollIntoView)
   {
      grid->ColumnAutoSize();
      painted();
      std::int32_t const at_top = grid->GetColWidth(1);
      // A precondition: if the column already had room for eight digits at the top, the growth
      // checked below would prove nothing.
      ASSERT_LT(ViewGridModel::TextRoom(at_top), Width("31622777")) << "the top rows need no room for 8 digits";
      ExpectWholeOnScreen(1);

      key(WXK_END, true);
      Save(painted(), "grid-records-grow-to-eight-digits-at-end.png");
      // The last visible row must be record 120, the widest number, before its column is judged.
      ASSERT_EQ(grid->Model().RecordOfGridRow(grid->GetTopRow() + grid->VisibleRowCount() - 1), 120u);
      EXPECT_GT(grid->GetColWidth(1), at_top);
      for(std::int32_t column = 0; column < 4; ++column)
         ExpectWholeOnScreen(column);

      // Back at the top the column keeps its width.
      std::int32_t const at_end = grid->GetColWidth(1);
      key(WXK_HOME, true);
      painted();
      // Columns widen but do not shrink again, so scrolling back and forth does not make them
      // jump.
      EXPECT_EQ(grid->GetColWidth(1), at_end);
   }

   TEST_F(FittingTest, AValueWiderThanAChosenWidthEndsInAnEllipsisUntilTheColumnsAreSized)
   {
      grid->ColumnAutoSize();
      // A width set by hand, too narrow for "0.9605001"; it has to stay at 40 when new rows scroll
      // in.
      grid->SetColWidth(2, 40);
      key(WXK_END, true);
      Save(painted(), "grid-chosen-width-ellipsis.png");
      EXPECT_EQ(grid->GetColWidth(2), 40) << "a chosen width stays as rows scroll";
      std::int64_t const row = grid->GetTopRow();
      std::optional<wxString> const shown = grid->PaintedText(row, 2);
      // The painted text is optional, so it is checked for a value before it is used.
      ASSERT_TRUE(shown.has_value());
      EXPECT_TRUE(shown->EndsWith("...")) << shown->utf8_string();
      EXPECT_LE(Width(*shown), ViewGridModel::TextRoom(40));

      // Sizing the columns anew overrides the width chosen by hand.
      grid->ColumnAutoSize();
      painted();
      ExpectWholeOnScreen(2);
   }

   TEST_F(FittingTest, AFileOfOneRecordSizesItsColumnsToItWhenItsLinesAreCounted)
   {
      file.cell = [](std::uint32_t, std::int32_t column) {
         return std::string(column == 0 ? "2024-12-14 23:59:59.75" : column == 1 ? "24358829" : "0.9605001");
      };
      // The file starts over with no records, then gains one. The columns are measured right after
      // that, with no sizing call and no paint in between, so the news of the new count must have
      // sized them.
      file.SetLines(0);
      file.grow(1);
      for(std::int32_t column = 0; column < 3; ++column)
         EXPECT_LE(Width(wxString::FromUTF8(file.GetElement(1, column))), ViewGridModel::TextRoom(grid->GetColWidth(column)))
            << "column " << column;
      Save(painted(), "grid-one-record.png");
      // Grid row 3 is the first one below the three header rows.
      EXPECT_EQ(grid->PaintedText(3, 0), "2024-12-14 23:59:59.75");
   }

   // The rows of the text in the font, drawn as a cell draws it, that hold ink.
   std::vector<int> InkRows(wxFont const &font, wxString const &text, int height)
   {
      wxBitmap bitmap(200, height);
      {
         // The inner block ends the drawing context, which lets go of the bitmap before it is
         // converted to an image.
         wxMemoryDC dc(bitmap);
         dc.SetBackground(*wxWHITE_BRUSH);
         dc.Clear();
         dc.SetFont(font);
         dc.SetTextForeground(*wxBLACK);
         dc.DrawText(text, ViewGridModel::TextInset, ViewGridModel::TextInset);
      }
      wxImage const image = bitmap.ConvertToImage();
      std::vector<int> rows;
      for(int y = 0; y < height; ++y)
         for(int x = 0; x < 200; ++x)
            if(image.GetRed(x, y) < 128)
            {
               rows.push_back(y);
               break;
            }
      return rows;
   }

   TEST_F(FittingTest, UnderscoresAndDescendersShowInsideTheirRowsInTheFontThatIsDrawn)
   {
      // The stored face does not exist here: the toolkit draws its fallback,
      // and that is what the rows must be measured in.
      struct Case
      {
         char const *name;
         wxFont font;
      };
      Case const cases[] = {
         {"tahoma-8", wxFont(wxFontInfo(8).FaceName("Tahoma"))},
         {"gui-font", wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)},
         {"sans-16", wxFont(wxFontInfo(16).Family(wxFONTFAMILY_SWISS))},
      };
      for(Case const &c: cases)
      {
         // The font comes first, as the row height and column widths read below depend on it.
         grid->SetFont(c.font);
         grid->ColumnAutoSize();
         wxImage const image = painted();
         if(std::string(c.name) == "tahoma-8")
            Save(image, "grid-header-underscores.png");
         int const h = grid->GetRowHeight();
         // Left edges of columns 2 and 3, found by adding up the columns before them.
         int const x_name = grid->GetColWidth(0) + grid->GetColWidth(1);
         int const x_value = x_name + grid->GetColWidth(2);
         // Header row 0 holds "BattV_Min"; record 1 (grid row 3) "gpy_q1".
         struct Mark
         {
            char const *what;
            // The screen row and the left pixel of the cell; the text in front of the mark gives
            // its distance from there.
            int line, left;
            wxString before, ink;
         };
         Mark const marks[] = {{"underscore of a name", 0, x_name, "BattV", "_"},
            {"descenders of a value", 3, x_value, "", "gpy"}, {"underscore of a value", 3, x_value, "gpy", "_"}};
         for(Mark const &m: marks)
         {
            // Drawn on a bitmap three rows high, so ink that runs past the row's bottom is seen
            // and not cut off.
            std::vector<int> const ink = InkRows(grid->GetFont(), m.ink, 3 * h);
            ASSERT_FALSE(ink.empty()) << c.name << ": " << m.what;
            // The row's last pixel line must stay free: at a height of 20 the lowest ink may be at
            // 18 but not at 19.
            EXPECT_LT(ink.back(), h - 1) << c.name << ": the " << m.what << " reaches the row's last pixel";
            // The picture shows ink on the mark's lowest row, where it stands.
            int const y = m.line * h + ink.back();
            // Skips the cell's inset and the text before the mark. For "BattV_Min" that is the
            // width of "BattV", which leads to the underscore.
            int const x0 = m.left + ViewGridModel::TextInset + Width(m.before);
            // The background is sampled in the cell's own corner, because header cells and record
            // cells need not have the same colour.
            wxColour const ground(image.GetRed(m.left + 1, m.line * h + 1), image.GetGreen(m.left + 1, m.line * h + 1),
               image.GetBlue(m.left + 1, m.line * h + 1));
            bool inked = false;
            // One pixel clearly different from the background, by more than 60 in red, is enough
            // and ends the search.
            for(int x = x0; x < x0 + Width(m.ink) && !inked; ++x)
               inked = std::abs(image.GetRed(x, y) - ground.Red()) > 60;
            EXPECT_TRUE(inked) << c.name << ": the " << m.what << " is not drawn at row " << y;
         }
      }
   }
}
