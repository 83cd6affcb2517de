#include "plotwell/widgets/ViewGridModel.h"

#include "plotwell/graphs/TSelectionHolder.h"
#include "plotwell/graphs/TViewSelection.h"

#include "testsupport/plotwell/GraphModelFake.h"
#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/ViewStandIns.h"

#include <gtest/gtest.h>

#include <map>

using namespace Plotwell;
using testsupport::plotwell::ControllerStandIn;
using testsupport::plotwell::GraphModelFake;
using testsupport::plotwell::HolderStandIn;
using testsupport::plotwell::MemoryViewFile;

namespace
{
   constexpr std::uint32_t ToEnd = TViewSelection::ToEndOfFile;
   constexpr std::int32_t RowHeight = 14, ColWidth = 100;

   // One character is 6 pixels; every text measured is kept.
   struct CountingMeasure: iTextMeasure
   {
      std::int32_t TextWidth(std::string const &text) override
      {
         measured.push_back(text);
         return static_cast<std::int32_t>(text.size()) * 6;
      }
      std::vector<std::string> measured;
   };

   // Two files and one holder around a grid that starts without a file; each test sets the file it
   // needs. The holder already has selections of either file side by side, so tests can check that
   // the grid ignores those of the other one.
   struct Grid: testing::Test
   {
      ControllerStandIn controller;
      MemoryViewFile toa5{"/data/a.dat", ftTOA5};
      MemoryViewFile csv{"/data/b.csv", ftCSV};
      TSelectionHolder *holder = new TSelectionHolder;
      ViewGridModel grid;

      Grid()
      {
         for(MemoryViewFile *f: {&toa5, &csv})
         {
            f->SetFields({"TIMESTAMP", "RECORD", "Batt", "Temp"}, {"TS", "RN", "V", "C"}, {"", "", "Smp", "Avg"});
            f->SetLines(100);
         }
         grid.SetSelectionHolder(holder);
      }
      // The files let go of their selected and stored selections before these are released. Each
      // selection is taken out of the holder's list first and released after that, and the holder
      // goes last.
      ~Grid() override
      {
         for(MemoryViewFile *f: {&toa5, &csv})
         {
            f->SetSelectedSelection(nullptr);
            f->SetStoredSelectedSelection(nullptr);
         }
         while(!holder->GetSelections().empty())
         {
            iViewSelection *const s = holder->GetSelections().back().get();
            holder->RemoveSelection(s);
            s->Release();
         }
         holder->Release();
      }

      // Appends a selection with the given columns and records to the holder. The order of the
      // calls matters where selections overlap, since the earlier one gives the cell its colour.
      // The returned pointer stays usable until the fixture's destructor releases it.
      iViewSelection *Add(iViewFile *file, std::uint32_t c1, std::uint32_t c2, std::uint32_t r1, std::uint32_t r2,
         TColor color, TSelectionType type = stBlock)
      {
         iViewSelection *const s = holder->NewBlockSelection(file, c1, c2, r1, r2);
         s->SetSelectionType(type);
         s->SetSeriesColor(color);
         holder->AddSelection(s);
         return s;
      }

      // Records the frame edges of every visible cell as a paint does.
      std::vector<ViewGridModel::TFrameLine> Paint(std::int32_t top_row, std::int32_t left_col, std::int32_t rows,
         std::int32_t cols)
      {
         std::int32_t const width = cols * ColWidth, height = rows * RowHeight;
         grid.BeginFrame(width, height);
         for(std::int32_t q = 0; q < rows; ++q)
         {
            // The fixed rows keep their own numbers and the rows below them scroll. With three
            // fixed rows and top_row 5, screen row 2 is grid row 2 and screen row 3 is grid row 5.
            std::int64_t const row = q < grid.FixedRows() ? q : q - grid.FixedRows() + top_row;
            for(std::int32_t c = 0; c < cols; ++c)
               grid.RecordFrameEdges(row, c + left_col,
                  {c * ColWidth, q * RowHeight, (c + 1) * ColWidth, (q + 1) * RowHeight}, RowHeight);
         }
         // The lines come from the edges recorded since BeginFrame, so they are asked for after
         // the last cell.
         return grid.FrameLines(RowHeight);
      }
   };

   TEST_F(Grid, HeaderRowsAddTwoFixedRowsOnlyForFilesThatHaveThem)
   {
      grid.SetViewFile(&toa5);
      // 100 records and the row of column names.
      EXPECT_EQ(grid.RowCount(), 101);
      EXPECT_EQ(grid.FixedRows(), 1);
      EXPECT_EQ(grid.GridRowOfRecord(1), 1);
      grid.SetShowHeader(true);
      EXPECT_EQ(grid.RowCount(), 103);
      EXPECT_EQ(grid.FixedRows(), 3);
      // The units and process rows push record 1 from row 1 to row 3.
      EXPECT_EQ(grid.GridRowOfRecord(1), 3);
      EXPECT_EQ(grid.RecordOfGridRow(3), 1u);
      // Rows above the first record answer 0, which is no record's number, as records count from
      // 1.
      EXPECT_EQ(grid.RecordOfGridRow(2), 0u);
      EXPECT_EQ(grid.CellText(1, 2), "V");
      EXPECT_EQ(grid.CellText(2, 3), "Avg");
      EXPECT_EQ(grid.CellText(3, 2), toa5.GetElement(1, 2));
      grid.SetShowHeader(false);
      EXPECT_EQ(grid.RowCount(), 101);
      EXPECT_EQ(grid.FixedRows(), 1);

      ViewGridModel other;
      other.SetViewFile(&csv);
      other.SetShowHeader(true);
      // The CSV file refuses the setting for a model that already shows it, so its rows stay where
      // they were.
      EXPECT_FALSE(other.GetShowHeader());
      EXPECT_EQ(other.RowCount(), 101);
      EXPECT_EQ(other.FixedRows(), 1);
      EXPECT_EQ(other.GridRowOfRecord(1), 1);
   }

   // A row the file cannot give at once shows what it is waiting for, and
   // neither a paint nor the column widths read it; a row that comes shows
   // its values.
   TEST_F(Grid, RowsOnTheirWayOrUnreadAreShownSoAndNotRead)
   {
      // The callback reads this map by reference, so erasing an entry later makes that record
      // ready at once.
      std::map<std::uint32_t, TRowState> states{{2, TRowState::Loading}, {3, TRowState::Unread}};
      toa5.state = [&](std::uint32_t row) {
         auto const at = states.find(row);
         return at == states.end() ? TRowState::Ready : at->second;
      };
      grid.SetViewFile(&toa5);
      struct Case
      {
         std::uint32_t record;
         std::int32_t column;
         std::string shown;
      } const cases[] = {
         {1, 0, "1"},
         {1, 2, "1"},
         {2, 0, "Loading\xE2\x80\xA6"},
         {2, 3, "\xE2\x80\xA6"},
         {3, 0, "Not read"},
         {3, 1, "\xE2\x80\x93"},
      };
      for(Case const &c: cases)
         EXPECT_EQ(grid.CellText(grid.GridRowOfRecord(c.record), c.column), c.shown) << c.record << " " << c.column;
      CountingMeasure measure;
      // The baseline is taken after the cell texts, so the next check counts just what sizing
      // does. Records 2 and 3 are both held back, and sizing over them must not fetch a single
      // element.
      std::size_t const reads = toa5.element_reads;
      grid.ColumnWidths(measure, 4, 2, 3);
      EXPECT_EQ(toa5.element_reads, reads);

      // Record 2 has now arrived: its cell shows the value, and showing it costs exactly one read.
      states.erase(2);
      EXPECT_EQ(grid.CellText(grid.GridRowOfRecord(2), 3), "2");
      EXPECT_EQ(toa5.element_reads, reads + 1);
      grid.SetViewFile(nullptr);
   }

   TEST_F(Grid, SmallFilesKeepOneRecordRow)
   {
      for(std::uint32_t lines: {0u, 1u})
      {
         toa5.SetLines(lines);
         ViewGridModel g;
         g.SetViewFile(&toa5);
         // The name row plus one record row, even for a file with 0 records; the header rows then
         // add two.
         EXPECT_EQ(g.RowCount(), 2) << lines;
         g.SetShowHeader(true);
         EXPECT_EQ(g.RowCount(), 4) << lines;
         EXPECT_EQ(g.FixedRows(), 3) << lines;
      }
   }

   TEST_F(Grid, ShadingEarlierSelectionAndFoundCellColours)
   {
      grid.SetViewFile(&toa5);
      grid.SetRowShading(true);
      constexpr TColor white = 0xFFFFFF, font = 0x101010, hot = 0x00C0FF;
      // Row 4 gets the grey band and row 5 the plain background.
      EXPECT_EQ(grid.CellColors(4, 1, white, font, hot).Brush, 0xF5F5F5u);
      EXPECT_EQ(grid.CellColors(5, 1, white, font, hot).Brush, white);
      EXPECT_EQ(grid.CellColors(5, 1, white, font, hot).Font, font);

      // These two overlap in column 2, records 10 to 20, where the earlier one must win.
      Add(&toa5, 2, 2, 5, 20, 0x0000AA, stColumnSegment);
      Add(&toa5, 1, 3, 10, 30, 0x00AA00);
      Add(&csv, 0, 3, 1, 100, 0xAA0000);   // another file's: never here
      struct Case
      {
         // (12, 2) lies in both and takes the segment's colour; at record 25 the segment has ended
         // at 20 and the block shows. (5, 1) is above the block's first record 10, and (31, 3) is
         // below its last. The header cell (0, 2) takes the colour of the first selection covering
         // its column, while (0, 0) has only the CSV file's selection over it and keeps the
         // shading.
         std::int64_t row, col;
         TColor brush;
      } const cases[] = {{12, 2, 0x0000AA}, {12, 1, 0x00AA00}, {25, 2, 0x00AA00}, {5, 1, white}, {31, 3, white},
         {0, 2, 0x0000AA}, {0, 0, 0xF5F5F5}};
      for(Case const &c: cases)
      {
         auto const colors = grid.CellColors(c.row, static_cast<std::int32_t>(c.col), white, font, hot);
         EXPECT_EQ(colors.Brush, c.brush) << c.row << "," << c.col;
         // A selected cell is written in white; unselected ones keep the font colour passed in.
         EXPECT_EQ(colors.Font, c.brush == white || c.brush == 0xF5F5F5 ? font : white) << c.row << "," << c.col;
      }

      // The found cell wins over the segment that also covers record 12.
      grid.SetPointFound(true);
      grid.SetFoundPoint(12, 2);
      auto const found = grid.CellColors(12, 2, white, font, hot);
      EXPECT_EQ(found.Brush, hot);
      EXPECT_EQ(found.Font, 0x0000FFu);
      grid.SetShowHeader(true);
      // The found point is kept as a record, so it moves from row 12 to row 14 with the header
      // rows. Row 12 now holds record 10, which gets its selection colour back.
      EXPECT_EQ(grid.FoundGridRow(), 14);
      EXPECT_EQ(grid.CellColors(14, 2, white, font, hot).Brush, hot);
      EXPECT_EQ(grid.CellColors(12, 2, white, font, hot).Brush, 0x0000AAu);
   }

   TEST_F(Grid, AFoundCellOfAFileWithoutHeaderRowsStaysOnItsRecord)
   {
      // The setting is on, but a CSV file shows no header rows: the current
      // cell goes where the red cell is drawn.
      grid.SetViewFile(&csv);
      grid.SetShowHeader(true);
      grid.SetPointFound(true);
      grid.SetFoundPoint(12, 2);
      EXPECT_EQ(grid.FoundGridRow(), 12);
      EXPECT_EQ(grid.CellColors(12, 2, 0xFFFFFF, 0, 0x00C0FF).Brush, 0x00C0FFu);
   }

   TEST_F(Grid, HeaderCellsOfACoveredColumnCountAsSelected)
   {
      grid.SetViewFile(&toa5);
      grid.SetShowHeader(true);
      iViewSelection *const s = Add(&toa5, 2, 2, 40, 50, 0x123456, stColumnSegment);
      TColor color = 0;
      iViewSelection *found = nullptr;
      // Records 40 and 50 are the edges of the selection and sit in rows 42 and 52; rows 0 to 2
      // count because the column is covered.
      for(std::int64_t row: {0, 1, 2, 42, 52})
      {
         EXPECT_TRUE(grid.CellSelected(row, 2, color, found)) << row;
         EXPECT_EQ(found, s);
      }
      // Row 3 is record 1, and rows 41 and 53 are the records just outside, 39 and 51.
      for(std::int64_t row: {3, 41, 53, -1})
         EXPECT_FALSE(grid.CellSelected(row, 2, color, found)) << row;
      EXPECT_FALSE(grid.CellSelected(42, -1, color, found));

      // A negative start row is repaired while testing.
      s->SetStartRow(static_cast<std::uint32_t>(-5));
      EXPECT_TRUE(grid.CellSelected(3, 2, color, found));
      EXPECT_EQ(s->GetStartRow(), 1u);
   }

   TEST_F(Grid, WholeColumnFrameStartsAtTheUnitsRowWithoutBottomLine)
   {
      grid.SetViewFile(&toa5);
      grid.SetShowHeader(true);
      iViewSelection *const s = Add(&toa5, 2, 2, 1, ToEnd, 0x123456, stColumn);
      toa5.SetSelectedSelection(s);
      // Twenty screen rows reach grid row 19, which is record 17, so the column's last record is
      // out of view.
      auto const lines = Paint(3, 0, 20, 4);
      // top, left and right: no bottom
      ASSERT_EQ(lines.size(), 3u);
      // The frame begins below the row of names, at the units row, and so takes in both extra
      // header rows.
      EXPECT_EQ(lines[0].Y1, RowHeight);
      EXPECT_EQ(lines[0].X1, 2 * ColWidth);
      EXPECT_EQ(lines[0].X2, 3 * ColWidth);
      EXPECT_EQ(lines[1].X1, lines[1].X2);
      // With no bottom in view the side lines run to the lower edge of the painted area, 20 * 14 +
      // 1 = 281.
      EXPECT_EQ(lines[1].Y2, 20 * RowHeight + 1);

      // A segment's frame starts at its first record.
      iViewSelection *const seg = Add(&toa5, 1, 1, 2, 4, 0x654321, stColumnSegment);
      toa5.SetSelectedSelection(seg);
      auto const seg_lines = Paint(3, 0, 20, 4);
      ASSERT_EQ(seg_lines.size(), 4u);
      EXPECT_EQ(seg_lines[0].Y1, 4 * RowHeight);   // record 2 in grid row 4
      EXPECT_EQ(seg_lines[1].Y1, 7 * RowHeight);   // below record 4
   }

   TEST_F(Grid, AFrameWhoseRightEdgeIsOutOfViewIsDrawnOnlyForARow)
   {
      grid.SetViewFile(&csv);
      // Columns 1 to 6 reach past the four painted ones, so the right edge is never recorded.
      iViewSelection *const block = Add(&csv, 1, 6, 3, 5, 0x1, stBlock);
      csv.SetSelectedSelection(block);
      EXPECT_TRUE(Paint(1, 0, 10, 4).empty());
      // The same columns as a row selection still get their frame, without the side that is out of
      // view.
      iViewSelection *const row = Add(&csv, 1, 6, 3, 3, 0x2, stRow);
      csv.SetSelectedSelection(row);
      auto const lines = Paint(1, 0, 10, 4);
      EXPECT_EQ(lines.size(), 3u);   // top, bottom, left
      for(auto const &l: lines)
         EXPECT_NE(l.X1, 4 * ColWidth + 1);

      // Scrolled so that the top record is out of view: no top line.
      csv.SetSelectedSelection(Add(&csv, 0, 1, 2, 8, 0x3, stBlock));
      auto const scrolled = Paint(5, 0, 10, 4);
      ASSERT_EQ(scrolled.size(), 3u);
      EXPECT_EQ(scrolled[0].Y1, scrolled[0].Y2);
      EXPECT_EQ(scrolled[0].Y1, 5 * RowHeight);   // bottom below record 8 in row 4 of the screen
   }

   TEST_F(Grid, TopRowIsPushedOnceAndNotAfterAHeaderSwitch)
   {
      toa5.SetLines(1000);
      grid.SetViewFile(&toa5);
      grid.PushTopRow(40);
      EXPECT_EQ(toa5.GetTopRow(), 40u);
      grid.SetShowHeader(true);
      grid.PushTopRow(50);
      EXPECT_EQ(toa5.GetTopRow(), 40u);   // suppressed for the paint after the switch
      // Ends the suppression, so the same push now goes through; row 50 is record 48 with the
      // header rows shown.
      grid.PaintDone();
      grid.PushTopRow(50);
      EXPECT_EQ(toa5.GetTopRow(), 48u);
      // Mirroring tells the grid that the file already has this row, so pushing the same row again
      // sends nothing back to the file.
      grid.MirrorTopRow(70);
      grid.PushTopRow(70);
      EXPECT_EQ(toa5.GetTopRow(), 48u);
   }

   TEST_F(Grid, PositionNewsDuringAPressIsNeitherFollowedNorRelayed)
   {
      toa5.SetLines(1000);
      grid.SetViewFile(&toa5);
      TPositionUpdate update{&toa5, 500};
      // The same news is given twice, once with the button down and once after it is up, so only
      // the press can explain the missing answer.
      grid.SetMouseDown(true);
      EXPECT_FALSE(grid.PositionNews(update, 20, 20 * RowHeight, RowHeight).has_value());
      grid.SetMouseDown(false);
      auto const answer = grid.PositionNews(update, 20, 20 * RowHeight, RowHeight);
      ASSERT_TRUE(answer.has_value());
      EXPECT_EQ(answer->TopRow, 500);

      // Near the end the last rows fill the window.
      auto const near_end = grid.PositionNews({&toa5, 975}, 20, 30 * RowHeight, RowHeight);
      ASSERT_TRUE(near_end && near_end->TopRow);
      // 1001 rows and 30 that fit give 973. Following the news to 975 would leave empty space
      // below the last record.
      EXPECT_EQ(*near_end->TopRow, 1001 - 30 + 2);

      // Another file's news is relayed but not followed.
      auto const other = grid.PositionNews({&csv, 10}, 20, 20 * RowHeight, RowHeight);
      // An answer without a top row means that the news is passed on while this grid stays where
      // it is.
      ASSERT_TRUE(other.has_value());
      EXPECT_FALSE(other->TopRow.has_value());
   }

   // One step of a table's life: the columns sized by the command, rows
   // shown on screen (header rows and records First to Last), or a width
   // chosen by dragging a column's edge.
   struct WidthStep
   {
      enum Kind
      {
         AutoSize,
         Show,
         Choose
      } kind;
      std::uint32_t First = 0, Last = 0;
      std::int32_t Column = 0, Width = 0;
   };
   WidthStep AutoSized(std::uint32_t first, std::uint32_t last) { return {WidthStep::AutoSize, first, last}; }
   WidthStep Shown(std::uint32_t first, std::uint32_t last) { return {WidthStep::Show, first, last}; }
   WidthStep Chosen(std::int32_t column, std::int32_t width) { return {WidthStep::Choose, 0, 0, column, width}; }

   // What a paint does: every cell on screen is measured and shown.
   void ShowRows(ViewGridModel &grid, iTextMeasure &measure, std::uint32_t first, std::uint32_t last)
   {
      std::int32_t const blank = measure.TextWidth(" ");
      std::vector<std::int64_t> rows;
      for(std::int64_t r = 0; r < grid.FixedRows(); ++r)
         rows.push_back(r);
      for(std::uint32_t r = first; r != 0 && r <= last; ++r)
         rows.push_back(grid.GridRowOfRecord(r));
      for(std::int64_t row: rows)
         for(std::int32_t c = 0; c < grid.ColumnCount(); ++c)
            grid.CellShown(row, c, measure.TextWidth(grid.CellText(row, c)), blank);
   }

   TEST_F(Grid, ColumnWidthsFollowTheRowsOnScreenAndAChosenWidthStays)
   {
      // 6 pixels a character: "RECORD  " is 48, "BattV_Min  " 66, "0.96050012  "
      // 72, the units "Volts per cell, min " 120, an 8-digit record 60.
      struct Case
      {
         char const *name;
         bool header;
         std::uint32_t lines;
         std::vector<WidthStep> steps;
         std::vector<std::int32_t> widths;
      };
      // Record r holds r * r * 31 (8 digits at record 1000), and a value
      // of 30 digits at record 50 only.
      auto const cell = [](std::uint32_t row, std::int32_t column) {
         if(column == 0)
            return std::to_string(std::uint64_t{row} * row * 31);
         return row == 50 ? std::string(30, '7') : std::string("0.96050012");
      };
      // The widths are characters times 6: 30 digits and two blanks give 192, 10 characters and
      // two blanks give 72. The units get one blank, so their 19 characters give 120. Showing rows
      // may only widen a column, so 192 survives the scroll back to record 1, whereas AutoSize
      // starts afresh and comes back to 72.
      Case const cases[] = {
         {"the names alone without records", false, 0, {AutoSized(1, 20)}, {48, 66}},
         {"units wider than their name, header rows shown", true, 0, {AutoSized(1, 20)}, {48, 120}},
         {"a file of one record sizes to it", false, 1, {AutoSized(1, 30)}, {48, 72}},
         {"the rows on screen, not a wider one below them", false, 1000, {AutoSized(1, 20)}, {48, 72}},
         {"the wider one once it is on screen", false, 1000, {AutoSized(41, 60)}, {48, 192}},
         {"AutoSize narrows to the rows on screen", false, 1000, {AutoSized(41, 60), AutoSized(981, 1000)}, {60, 72}},
         {"scrolled to the end, the record numbers widen their column", false, 1000,
            {AutoSized(1, 20), Shown(981, 1000)}, {60, 72}},
         {"scrolled back, no column narrows by itself", false, 1000,
            {AutoSized(1, 20), Shown(41, 60), Shown(981, 1000), Shown(1, 20)}, {60, 192}},
         {"a chosen width stays while rows scroll", false, 1000, {Chosen(0, 20), Chosen(1, 500), Shown(981, 1000)},
            {20, 500}},
         {"AutoSize forgets chosen widths, and columns widen again", false, 1000,
            {Chosen(0, 20), AutoSized(1, 20), Shown(981, 1000)}, {60, 72}},
      };
      // Each case has its own file and model, since widths and chosen columns carry over from step
      // to step within one model.
      for(Case const &c: cases)
      {
         MemoryViewFile file{"/data/c.dat", ftTOA5};
         file.SetFields({"RECORD", "BattV_Min"}, {"RN", "Volts per cell, min"}, {"", "Min"});
         file.SetLines(c.lines);
         file.cell = cell;
         ViewGridModel model;
         // Both columns start at 128, a width that no case expects, so a step without effect would
         // show.
         model.SetColumnCount(2, 128);
         model.SetViewFile(&file);
         model.SetShowHeader(c.header);
         CountingMeasure measure;
         for(WidthStep const &step: c.steps)
            switch(step.kind)
            {
            case WidthStep::AutoSize: model.AutoSizeColumns(measure, step.First, step.Last); break;
            case WidthStep::Show: ShowRows(model, measure, step.First, step.Last); break;
            case WidthStep::Choose: model.SetColumnWidth(step.Column, step.Width); break;
            }
         EXPECT_EQ((std::vector<std::int32_t>{model.ColumnWidth(0), model.ColumnWidth(1)}), c.widths) << c.name;
      }
   }

   TEST_F(Grid, AutoSizeReadsOnlyTheRowsOnScreenAndNothingWithoutAFile)
   {
      toa5.SetLines(2000000);
      grid.SetColumnCount(4, 128);
      grid.SetViewFile(&toa5);
      CountingMeasure measure;
      // Loading the file may have read elements, so the count starts again just before the sizing.
      toa5.element_reads = 0;
      grid.AutoSizeColumns(measure, 1999990, 2000010);
      // The range runs past the end and is cut at record 2000000. That leaves 11 records in 4
      // columns, however long the file is.
      EXPECT_EQ(toa5.element_reads, 4u * 11);
      EXPECT_EQ(grid.ColumnWidth(0), 11 * 6) << "\"TIMESTAMP  \"";

      ViewGridModel none;
      none.SetColumnCount(2, 128);
      none.AutoSizeColumns(measure, 1, 20);
      // Without a file there is nothing to measure: the list of widths is empty and the column
      // keeps its 128.
      EXPECT_TRUE(none.ColumnWidths(measure, 2, 1, 20).empty());
      EXPECT_EQ(none.ColumnWidth(1), 128);
   }

   // Ties two calculations together: NeededWidth gives a column's width for a text, and TextRoom
   // gives what a column of that width leaves for text. Rows 0 to 3 stand for names, units,
   // process and a record, which add different numbers of blanks. Blanks of 0 or 1 pixel are the
   // hard cases, as they add next to nothing to cover the inset and the grid line.
   TEST(GridWidths, AColumnSizedByTheRulesHasRoomForItsWholeText)
   {
      // Whatever the blank's width: the text starts at the inset and must
      // end before the column's grid line.
      ViewGridModel grid;
      for(std::int32_t blank: {0, 1, 2, 3, 6})
         for(std::int32_t text: {0, 1, 57})
            for(std::int64_t row: {0, 1, 2, 3})
               EXPECT_GE(ViewGridModel::TextRoom(grid.NeededWidth(row, text, blank)), text)
                  << "blank " << blank << ", text " << text << ", row " << row;
   }

   TEST(GridText, ValidUtf8StaysAndOtherBytesReadAsTheAnsiPage)
   {
      // The literals are split before the C because it is a hex digit and would otherwise be read
      // as part of the escape.
      EXPECT_EQ(ViewGridModel::DisplayText("\xC2\xB0" "C"), "\xC2\xB0" "C");
      // A lone B0 is not valid UTF-8, so it is taken as the degree sign and comes out as the two
      // bytes of the line above.
      EXPECT_EQ(ViewGridModel::DisplayText("\xB0" "C"), "\xC2\xB0" "C");
      EXPECT_EQ(ViewGridModel::DisplayText("\x80"), "\xE2\x82\xAC");
   }

   TEST_F(Grid, LinesCountedResizesTheRowsAndSizesColumnsOnce)
   {
      grid.SetViewFile(&toa5);
      grid.SetShowHeader(true);
      // True is the answer to the first count only, when the columns still have to be sized. The
      // later count returns false but still resizes the grid: 600 records and 3 fixed rows.
      EXPECT_TRUE(grid.LinesCounted(500));
      EXPECT_EQ(grid.RowCount(), 503);
      EXPECT_FALSE(grid.LinesCounted(600));
      EXPECT_EQ(grid.ActualRowCount(), 603);
   }

   TEST_F(Grid, TheHolderFollowsTheSelectedGraphByTheFileItShows)
   {
      using namespace ViewMessage;
      GraphModelFake own_graph("Graph1", nullptr, &toa5), other_graph("Graph2", nullptr, &csv);
      struct Case
      {
         char const *what;
         iSelectionHolder *before;
         iBaseGraphModel *selected;
         std::uint32_t message;
         iSelectionHolder *after;
      };
      // Two messages with different rules. GraphModelSelected hands the grid to the selected graph
      // whatever file it shows, or to none. GraphActivated changes the holder only if the graph
      // shows the grid's file or the present holder is itself a graph model; otherwise the file's
      // own holder stays.
      Case const cases[] = {
         {"a graph of the grid's file, activated", holder, &own_graph, GraphActivated, &own_graph},
         {"a graph of another file, activated: the file's own holder stays", holder, &other_graph, GraphActivated,
            holder},
         {"a graph of another file, selected", holder, &other_graph, GraphModelSelected, &other_graph},
         {"a graph model as holder follows any activated graph", &own_graph, &other_graph, GraphActivated,
            &other_graph},
         {"selected with no graph left: no holder", holder, nullptr, GraphModelSelected, nullptr},
         {"activated with no graph: the file's own holder stays", holder, nullptr, GraphActivated, holder},
      };
      grid.SetViewFile(&toa5);
      for(Case const &c: cases)
      {
         grid.SetSelectionHolder(c.before);
         // GraphSelected gets just the message and finds the graph through the controller, so this
         // has to be set before the call.
         controller.graph_model = c.selected;
         grid.GraphSelected(c.message);
         EXPECT_EQ(grid.GetSelectionHolder(), c.after) << c.what;
      }
   }

   TEST_F(Grid, AClosingGraphThatHeldTheGridHandsItOn)
   {
      GraphModelFake closing("Graph1", nullptr, &toa5), next("Graph2", nullptr, &toa5), none("None");
      controller.none = &none;
      grid.SetViewFile(&toa5);
      iViewSelection *const s = Add(&toa5, 1, 1, 1, 5, 0xFF);

      // Another model's window going away changes nothing.
      grid.SetSelectionHolder(&closing);
      toa5.SetSelectedSelection(s);
      // The holder is closing, not next, so both the holder and the selected selection stay.
      grid.GraphClosing(&next);
      EXPECT_EQ(grid.GetSelectionHolder(), &closing);
      EXPECT_EQ(toa5.GetSelectedSelection(), s);

      // The controller already names the next graph when the old one closes, and the grid takes
      // its new holder from there.
      controller.graph_model = &next;
      grid.GraphClosing(&closing);
      EXPECT_EQ(grid.GetSelectionHolder(), &next);
      // The selected selection is dropped with the holder it was used with, though the fixture's
      // holder still owns it and releases it later.
      EXPECT_EQ(toa5.GetSelectedSelection(), nullptr);

      // With no graph left the controller makes the holder.
      controller.graph_model = nullptr;
      toa5.SetSelectedSelection(s);
      grid.GraphClosing(&next);
      EXPECT_EQ(grid.GetSelectionHolder(), &none);
      // Making the holder is announced once, so that other windows without one can take it too.
      EXPECT_EQ(controller.TagsOf(ViewMessage::HolderCreated).size(), 1u);
      EXPECT_EQ(toa5.GetSelectedSelection(), nullptr);
   }

   TEST_F(Grid, AGridWithoutHolderTakesTheOneTheControllerCreated)
   {
      HolderStandIn created;
      controller.holder = &created;
      grid.SetSelectionHolder(holder);
      // The first call finds a holder in place and leaves it; the second, after the holder is
      // cleared, takes the controller's.
      grid.HolderCreated();
      EXPECT_EQ(grid.GetSelectionHolder(), holder);
      grid.SetSelectionHolder(nullptr);
      grid.HolderCreated();
      EXPECT_EQ(grid.GetSelectionHolder(), &created);
   }
}

#include "plotwell/datafiles/TTOA5File.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

namespace
{
   // A cell of megabytes shows its first few KB and an ellipsis, and only
   // they are read, on every repaint; a UTF-8 character the bound would
   // split is left out whole.
   TEST(GridCells, AGiantCellIsReadNoFurtherThanItShows)
   {
      std::string const e_acute = "\xC3\xA9", ellipsis = "\xE2\x80\xA6";
      std::size_t const limit = ViewGridModel::ShownCellBytes;
      struct Case
      {
         char const *name;
         std::string cell, shown;
      };
      // The single leading byte puts each two-byte character at an odd offset, so an even bound
      // falls in the middle of one.
      std::string accents = "a";
      for(std::size_t i = 0; i < 4u << 20; ++i)
         accents += e_acute;
      std::string shown_accents = "a";
      // One byte and limit / 2 - 1 characters make limit - 1 bytes; one character more would end
      // at limit + 1. This counts on an even limit.
      for(std::size_t i = 0; i < limit / 2 - 1; ++i)
         shown_accents += e_acute;
      Case const cases[] = {
         {"ASCII", std::string(8u << 20, 'x'), std::string(limit, 'x') + ellipsis},
         {"two-byte characters", accents, shown_accents + ellipsis},
         {"as long as the bound", std::string(limit, 'y'), std::string(limit, 'y')},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.name);
         testsupport::ScratchDir scratch;
         std::string const path = (scratch / "giant.dat").string();
         // Four header lines and two records. The giant cell is column 2 of the first record, with
         // a short value behind it that a reader must still be able to reach.
         testsupport::write_file(scratch / "giant.dat",
            "\"TOA5\",\"S\",\"M\",\"1\",\"OS\",\"P\",\"1\",\"T\"\n\"TIMESTAMP\",\"RECORD\",\"Big\",\"After\"\n"
            "\"\",\"\",\"\",\"\"\n\"\",\"\",\"\",\"\"\n\"2020-01-15 12:30:00\",0,"
               + c.cell + ",7\n\"2020-01-15 12:31:00\",1,2,8\n");
         auto *file = new TTOA5File;
         // Indexing runs inside IndexFile, so the records are there when the grid asks for them
         // right after.
         file->SetIndexOnCallingThread(true);
         file->IndexFile(path);
         ViewGridModel grid;
         grid.SetViewFile(file);
         // Taken after indexing, which has to go through the whole file, so that only the repaints
         // are counted.
         std::uint64_t const before = file->BytesRead();
         for(int repaint = 0; repaint < 3; ++repaint)
         {
            std::string const shown = grid.CellText(1, 2);
            // Compared inside EXPECT_TRUE so that a failure prints the size and the first 12 bytes
            // instead of kilobytes of text.
            EXPECT_TRUE(shown == c.shown) << shown.size() << " bytes, " << shown.substr(0, 12);
         }
         // Each of the three repaints may read the shown bytes and up to 8192 more. Reading a cell
         // of 8 MB whole even once would go far beyond that.
         EXPECT_LT(file->BytesRead() - before, 3 * (limit + 8192));
         EXPECT_EQ(grid.CellText(1, 3), "7");
         EXPECT_EQ(file->GetElement(1, 2).size(), c.cell.size());   // the value itself stays whole
         // The grid lets go of the file before the test gives up its reference.
         grid.SetViewFile(nullptr);
         file->Release();
      }
   }
}
