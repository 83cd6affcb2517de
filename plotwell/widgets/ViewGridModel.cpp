/*
 * Keeps the state behind a data grid that shows one view file: row counts, column widths, cell
 * texts and colors, the selection frame and the scroll position. Nearly everything rests on the
 * mapping between grid rows and the file's records, which count from 1 and move down by two rows
 * while the units and process rows show. A paint calls BeginFrame first, then RecordFrameEdges for
 * the cells, and FrameLines last, with FSelectRect carrying the edges between them. Selections
 * come from FSelectionHolder, which the graph methods at the end switch between the controller's
 * graph and another holder.
 */
#include "plotwell/widgets/ViewGridModel.h"

#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/runtime/TextEncoding.h"

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      constexpr TColor White = 0xFFFFFF;
      constexpr TColor Red = 0x0000FF;
      // Clears two bits in each channel, which darkens a color by at most 10 per channel: white
      // 0xFFFFFF becomes 0xF5F5F5.
      constexpr TColor ShadeMask = 0xF5F5F5;
   }

   // A type that is not listed gets a single fixed row, whatever FShowHeader says.
   bool ViewGridModel::HasHeaderRows(TViewFileType type) noexcept
   {
      switch(type)
      {
      case ftTOA5:
      case ftTOB1:
      case ftTOB2:
      case ftTOB3:
      case ftQELXML:
      case ftTWDB:
         return true;
      default:
         return false;
      }
   }

   // The flag alone does not decide: without a file, or with a type that has no such rows, the row
   // offset is 0 even while FShowHeader is set.
   bool ViewGridModel::HeaderRowsShown() const
   {
      return FShowHeader && FViewFile != nullptr && HasHeaderRows(FViewFile->GetFileType());
   }

   // A null file leaves the row counts as they were. An empty file still gets one row below the
   // fixed ones, so with FFixedRows at 1 it has 2 rows; 100 lines with 3 fixed rows make 103.
   void ViewGridModel::SetViewFile(iViewFile *file)
   {
      FViewFile = file;
      if(file == nullptr)
         return;
      std::uint32_t const total = file->GetTotalLines();
      // The sum is made in 64 bits and capped before the cast, so a huge line count cannot wrap.
      FActualRowCount = static_cast<std::int32_t>(std::min<std::int64_t>(
         std::max<std::uint32_t>(total, 1) + static_cast<std::int64_t>(FFixedRows), WholeColumn));
      FRowCount = FActualRowCount;
   }

   void ViewGridModel::SetShowHeader(bool value)
   {
      if(FViewFile != nullptr && HasHeaderRows(FViewFile->GetFileType()))
      {
         if(value)
         {
            FActualRowCount += 2;
            // Three fixed rows need at least one row below them, hence the minimum of 4; with one
            // fixed row the minimum is 2.
            if(FActualRowCount <= 3)
               FActualRowCount = 4;
            FRowCount = FActualRowCount;
            FFixedRows = 3;
            // FOldTopRow is a grid row, so it moves with the two rows. The same records at the top
            // then do not look like a scroll to PushTopRow.
            FOldTopRow += 2;
         }
         else
         {
            if(FShowHeader)
               FActualRowCount -= 2;
            if(FActualRowCount <= 1)
               FActualRowCount = 2;
            FFixedRows = 1;
            FRowCount = FActualRowCount;
            FOldTopRow -= 2;
         }
         FShowHeader = value;
         // PushTopRow sends nothing to the file while this is set.
         FSupressScrolling = true;
         return;
      }
      // Without a file, or for a type without header rows, FShowHeader keeps its value and just
      // the single fixed row of field names remains.
      if(FActualRowCount <= 1)
         FActualRowCount = 2;
      FRowCount = FActualRowCount;
      FFixedRows = 1;
   }

   std::int64_t ViewGridModel::GridRowOfRecord(std::uint32_t record) const
   {
      return static_cast<std::int64_t>(record) + (HeaderRowsShown() ? 2 : 0);
   }

   // The inverse of GridRowOfRecord, with 0 meaning no record. With header rows shown, row 3 is
   // record 1 and rows 0 to 2 give 0; without them, row 1 is record 1.
   std::uint32_t ViewGridModel::RecordOfGridRow(std::int64_t row) const
   {
      std::int64_t const record = row - (HeaderRowsShown() ? 2 : 0);
      return record < 1 || record > WholeColumn ? 0 : static_cast<std::uint32_t>(record);
   }

   bool ViewGridModel::RowHoldsRecord(std::int64_t row) const
   {
      if(FViewFile == nullptr)
         return false;
      std::uint32_t const record = RecordOfGridRow(row);
      return record != 0 && record <= FViewFile->GetTotalLines();
   }

   // One invalid sequence makes the whole text be read again as Windows-1252, not just the bad
   // bytes. A lone byte 0xB0, for instance, then shows as a degree sign.
   std::string ViewGridModel::DisplayText(std::string const &bytes)
   {
      std::size_t replaced = 0;
      std::string text = ValidUtf8(bytes, replaced);
      return replaced != 0 ? Cp1252ToUtf8(bytes) : text;
   }

   std::string ViewGridModel::ShownCell(iViewFile &file, std::uint32_t row, std::int32_t column)
   {
      bool cut = false;
      std::string text = file.GetElementPart(row, column, ShownCellBytes, cut);
      // The part is converted before the ellipsis is added. Otherwise a later fallback to
      // Windows-1252 would turn the ellipsis's three UTF-8 bytes into three characters.
      return cut ? DisplayText(text) + "\xE2\x80\xA6" : text;
   }

   // Asks for cell contents only when the row is ready. For other rows the first column carries
   // the words and the rest a short mark, an ellipsis while loading or a dash when unread.
   std::string ViewGridModel::ShownRowCell(iViewFile &file, std::uint32_t row, std::int32_t column)
   {
      switch(file.RowState(row))
      {
      case TRowState::Ready:
         break;
      case TRowState::Loading:
         return column == 0 ? "Loading\xE2\x80\xA6" : "\xE2\x80\xA6";
      case TRowState::Unread:
         return column == 0 ? "Not read" : "\xE2\x80\x93";
      }
      return ShownCell(file, row, column);
   }

   std::string ViewGridModel::CellText(std::int64_t row, std::int32_t column) const
   {
      if(FViewFile == nullptr || row < 0)
         return std::string();
      if(row == 0)
         return FViewFile->GetFieldName(column);
      if(HeaderRowsShown())
      {
         if(row == 1)
            return FViewFile->GetFieldUnits(column);
         if(row == 2)
            return FViewFile->GetProcessString(column);
      }
      std::uint32_t const record = RecordOfGridRow(row);
      return record == 0 ? std::string() : ShownRowCell(*FViewFile, record, column);
   }

   // Answers true the first time only, while FAutoSized remains set afterwards, so the caller can
   // size the columns once and later counts change just the number of rows.
   bool ViewGridModel::LinesCounted(std::uint32_t total)
   {
      FActualRowCount = static_cast<std::int32_t>(
         std::min<std::int64_t>(static_cast<std::int64_t>(total) + FFixedRows, WholeColumn));
      FRowCount = FActualRowCount;
      if(FAutoSized)
         return false;
      FAutoSized = true;
      return true;
   }

   // Finds the first selection in holder order that covers the cell; where selections overlap, the
   // earlier one gives the color. On false, color is left untouched and selection is null.
   bool ViewGridModel::CellSelected(std::int64_t row, std::int64_t column, TColor &color,
      iViewSelection *&selection)
   {
      selection = nullptr;
      if(FSelectionHolder == nullptr || row < 0 || column < 0)
         return false;
      bool const header = HeaderRowsShown();
      std::int64_t const shift = header ? 2 : 0;
      std::int64_t const fixed_top = header ? 2 : 0;
      for(IntfPtr<iViewSelection> const &each: FSelectionHolder->GetSelections())
      {
         iViewSelection *const s = each.get();
         if(s == nullptr)
            continue;
         // A start row with its top bit set reads as negative here and is put back to record 1 in
         // the selection itself. This comes before the file test, so selections of other files are
         // changed too.
         if(static_cast<std::int32_t>(s->GetStartRow()) < 0)
            s->SetStartRow(1);
         if(s->GetViewFile() != FViewFile)
            continue;
         std::int64_t const c1 = s->GetStartColumn(), c2 = s->GetStopColumn();
         if(column < std::min(c1, c2) || column > std::max(c1, c2))
            continue;
         std::int64_t const r1 = s->GetStartRow(), r2 = s->GetStopRow();
         // The fixed rows count as selected along with the records below them. With header rows
         // shown, records 5 to 8 cover grid rows 7 to 10 and also rows 0 to 2. Both orders are
         // tried because a selection may start below its end.
         auto const within = [&](std::int64_t start, std::int64_t stop)
         { return (row >= start + shift || row <= fixed_top) && row <= stop + shift; };
         if(within(r1, r2) || within(r2, r1))
         {
            color = s->GetSeriesColor();
            selection = s;
            return true;
         }
      }
      return false;
   }

   void ViewGridModel::SetFoundPoint(std::uint32_t record, std::uint32_t column) noexcept
   {
      FFoundRecord = record;
      FFoundColumn = column;
   }

   std::int64_t ViewGridModel::FoundGridRow() const
   {
      return GridRowOfRecord(FFoundRecord);
   }

   ViewGridModel::TCellColors ViewGridModel::CellColors(std::int64_t row, std::int32_t column, TColor grid,
      TColor normal_font, TColor hot)
   {
      TCellColors colors;
      iViewSelection *selection = nullptr;
      if(CellSelected(row, column, colors.Brush, selection))
         colors.Font = White;
      else
      {
         colors.Brush = FRowShading && row % 2 == 0 ? (grid & ShadeMask) : grid;
         colors.Font = normal_font;
      }
      // Tested last, so the found point shows over a selection. The sign of column is checked
      // before the cast, since -1 would become a huge unsigned number.
      if(FPointFound && column >= 0 && static_cast<std::uint32_t>(column) == FFoundColumn &&
         row - (HeaderRowsShown() ? 2 : 0) == static_cast<std::int64_t>(FFoundRecord))
      {
         colors.Brush = hot;
         colors.Font = Red;
      }
      return colors;
   }

   void ViewGridModel::BeginFrame(std::int32_t client_width, std::int32_t client_height)
   {
      FClientWidth = client_width;
      FClientHeight = client_height;
      // Each edge starts one pixel outside the client area, which means not found yet. For 800 by
      // 600 that is -1, -1, 801, 601, and FrameLines compares with these same values.
      FSelectRect = {-1, -1, client_width + 1, client_height + 1};
   }

   // Top and bottom are stored two header rows higher than drawn. With rows of 20 pixels, a top at
   // 60 is kept as 20, and FrameLines adds the 40 back except for stColumn. Start and stop may
   // come in either order.
   void ViewGridModel::RecordFrameEdges(std::int64_t row, std::int32_t column, TGridRect const &cell,
      std::int32_t row0_height)
   {
      if(FViewFile == nullptr)
         return;
      iViewSelection *const s = FViewFile->GetSelectedSelection();
      if(s == nullptr || s->GetViewFile() == nullptr)
         return;
      std::int32_t const h = HeaderRowsShown() ? 2 : 0;
      std::int64_t const r1 = s->GetStartRow(), r2 = s->GetStopRow();
      std::int64_t const c1 = s->GetStartColumn(), c2 = s->GetStopColumn();
      if(row == std::min(r1, r2) + h)
         FSelectRect.Top = cell.Top - h * row0_height;
      if(row == std::max(r1, r2) + h)
         FSelectRect.Bottom = cell.Bottom - h * row0_height;
      if(column == std::min(c1, c2))
         FSelectRect.Left = cell.Left;
      if(column == std::max(c1, c2))
         FSelectRect.Right = cell.Right;
   }

   // Gives no lines unless the left edge was found and the rectangle meets the client area. A
   // missing right edge is accepted for stRow only. A missing top or bottom drops that line, and
   // the vertical lines then run on past the window's border.
   std::vector<ViewGridModel::TFrameLine> ViewGridModel::FrameLines(std::int32_t row0_height) const
   {
      std::vector<TFrameLine> lines;
      if(FViewFile == nullptr)
         return lines;
      iViewSelection *const s = FViewFile->GetSelectedSelection();
      if(s == nullptr)
         return lines;
      TGridRect r = FSelectRect;
      bool const no_top = r.Top == -1, no_bottom = r.Bottom == FClientHeight + 1;
      bool const no_left = r.Left == -1, no_right = r.Right == FClientWidth + 1;
      if(!(r.Top < FClientHeight && r.Bottom > 0 && r.Left < FClientWidth && r.Right > 0 && !no_left))
         return lines;
      TSelectionType const type = s->GetSelectionType();
      if(no_right && type != stRow)
         return lines;
      // Only edges that were found move back; an edge scrolled out stays out.
      if(HeaderRowsShown() && type != stColumn)
      {
         if(!no_top)
            r.Top += 2 * row0_height;
         if(!no_bottom)
            r.Bottom += 2 * row0_height;
      }
      if(!no_top)
         lines.push_back({r.Left, r.Top, r.Right, r.Top});
      if(!no_bottom)
         lines.push_back({r.Left, r.Bottom, r.Right, r.Bottom});
      lines.push_back({r.Left, r.Top, r.Left, r.Bottom});
      if(!no_right)
         lines.push_back({r.Right, r.Top, r.Right, r.Bottom});
      return lines;
   }

   // The file gets the row without the two header rows, never below 0: with them shown, grid row
   // 12 is sent as 10. FOldTopRow keeps the grid row, so a repeated call with the same row sends
   // nothing.
   void ViewGridModel::PushTopRow(std::int32_t top_row)
   {
      if(FViewFile == nullptr || FSupressScrolling || top_row == FOldTopRow)
         return;
      std::int32_t const row = HeaderRowsShown() ? std::max(top_row - 2, 0) : top_row;
      FViewFile->SetTopRow(static_cast<std::uint32_t>(std::max(row, 0)));
      FOldTopRow = top_row;
   }

   // No answer at all while the mouse is down. Otherwise there is an answer, but TopRow is set
   // only for news about this file whose position lies before the last screenful.
   std::optional<ViewGridModel::TPositionAnswer> ViewGridModel::PositionNews(TPositionUpdate const &update,
      std::int32_t visible_rows, std::int32_t control_height, std::int32_t row1_height) const
   {
      if(FMouseDown)
         return std::nullopt;
      TPositionAnswer answer;
      if(update.ViewFile == FViewFile && FViewFile != nullptr &&
         static_cast<std::int64_t>(update.Position) < static_cast<std::int64_t>(FActualRowCount) - visible_rows)
      {
         std::int64_t const p = static_cast<std::int64_t>(update.Position) + (FShowHeader ? 2 : 0);
         std::int64_t const n = row1_height > 0 ? control_height / row1_height : 0;
         // Near the end the top row is pulled back so that the last rows fill the control. With
         // 103 rows, 18 visible, FShowHeader set and position 84, p is 86. A height of 400 with
         // rows of 20 gives n = 20, and since 19 > 17 the top row becomes 103 - 20 + 2 = 85.
         std::int64_t const top = n - 1 > FRowCount - p ? FRowCount - n + 2 : p;
         answer.TopRow = static_cast<std::int32_t>(top);
      }
      return answer;
   }

   // Remaining columns keep their width and their chosen mark. Both vectors must have the same
   // length, because one range check guards the indexing of both.
   void ViewGridModel::SetColumnCount(std::int32_t count, std::int32_t default_width)
   {
      std::size_t const n = static_cast<std::size_t>(std::max(count, 0));
      FWidths.resize(n, std::max(default_width, 1));
      FChosen.resize(n, false);
   }

   std::int32_t ViewGridModel::ColumnWidth(std::int32_t column) const noexcept
   {
      return column < 0 || column >= ColumnCount() ? 0 : FWidths[static_cast<std::size_t>(column)];
   }

   void ViewGridModel::SetColumnWidth(std::int32_t column, std::int32_t width)
   {
      if(column < 0 || column >= ColumnCount())
         return;
      FWidths[static_cast<std::size_t>(column)] = std::max(width, 1);
      // From here on CellShown leaves this column alone, until AutoSizeColumns clears the mark.
      FChosen[static_cast<std::size_t>(column)] = true;
   }

   bool ViewGridModel::WidthChosen(std::int32_t column) const noexcept
   {
      return column >= 0 && column < ColumnCount() && FChosen[static_cast<std::size_t>(column)];
   }

   // Units and process rows get one blank of room, other rows two, but at least TextInset + 1.
   // Text of 40 with blanks of 4 needs 48 in a record row, as long as TextInset is below 8.
   std::int32_t ViewGridModel::NeededWidth(std::int64_t row, std::int32_t text_width, std::int32_t blank_width) const
   {
      bool const units_or_process = HeaderRowsShown() && (row == 1 || row == 2);
      std::int32_t const blanks = (units_or_process ? 1 : 2) * std::max(blank_width, 0);
      return std::max(text_width, 0) + std::max(blanks, TextInset + 1);
   }

   // Only ever widens, and never a column whose width was chosen. True means the width changed.
   bool ViewGridModel::CellShown(std::int64_t row, std::int32_t column, std::int32_t text_width,
      std::int32_t blank_width)
   {
      if(column < 0 || column >= ColumnCount() || FChosen[static_cast<std::size_t>(column)])
         return false;
      std::int32_t const needed = NeededWidth(row, text_width, blank_width);
      std::int32_t &width = FWidths[static_cast<std::size_t>(column)];
      if(needed <= width)
         return false;
      width = needed;
      return true;
   }

   std::vector<std::int32_t> ViewGridModel::ColumnWidths(iTextMeasure &measure, std::int32_t columns,
      std::uint32_t first_record, std::uint32_t last_record) const
   {
      std::vector<std::int32_t> widths;
      if(FViewFile == nullptr)
         return widths;
      bool const header = HeaderRowsShown();
      std::int32_t const blank = measure.TextWidth(" ");
      std::uint32_t const last = std::min(last_record, FViewFile->GetTotalLines());
      auto const needs = [&](std::int64_t row, std::string const &text)
      { return NeededWidth(row, measure.TextWidth(DisplayText(text)), blank); };
      for(std::int32_t i = 0; i < columns; ++i)
      {
         std::int32_t width = needs(0, FViewFile->GetFieldName(i));
         if(header)
            width = std::max({width, needs(1, FViewFile->GetFieldUnits(i)), needs(2, FViewFile->GetProcessString(i))});
         // The 64-bit counter lets the loop end even when last is the largest 32-bit number. A
         // first_record of 0 measures the heading rows alone. Rows that are not ready are measured
         // by their placeholder text.
         for(std::uint64_t r = std::max<std::uint32_t>(first_record, 1); first_record != 0 && r <= last; ++r)
            width = std::max(width, needs(GridRowOfRecord(static_cast<std::uint32_t>(r)),
               ShownRowCell(*FViewFile, static_cast<std::uint32_t>(r), i)));
         widths.push_back(width);
      }
      return widths;
   }

   // Unlike CellShown, this can also narrow columns, and it overrides chosen widths. Without a
   // file the list is empty, so widths and marks stay.
   void ViewGridModel::AutoSizeColumns(iTextMeasure &measure, std::uint32_t first_record, std::uint32_t last_record)
   {
      std::vector<std::int32_t> const widths = ColumnWidths(measure, ColumnCount(), first_record, last_record);
      for(std::size_t c = 0; c < widths.size() && c < FWidths.size(); ++c)
      {
         FWidths[c] = std::max(widths[c], 1);
         FChosen[c] = false;
      }
   }

   // A graph tied to this file becomes the holder. Otherwise the controller's graph, even null, is
   // taken only if the present holder is a graph or the message is GraphModelSelected; a holder of
   // another kind survives other messages.
   void ViewGridModel::GraphSelected(std::uint32_t message)
   {
      iViewController *const controller = ViewControl();
      if(controller == nullptr)
         return;
      iBaseGraphModel *const selected = controller->GetGraphModel();
      if(selected != nullptr && selected->ViewFileAssociated(FViewFile))
         FSelectionHolder = selected;
      else if(dynamic_cast<iBaseGraphModel *>(FSelectionHolder) != nullptr ||
              message == ViewMessage::GraphModelSelected)
         FSelectionHolder = selected;
   }

   void ViewGridModel::GraphClosing(iBaseGraphModel *model)
   {
      // The cast makes both sides the same base type for the comparison. The closing of a graph
      // that is not the holder changes nothing.
      if(model == nullptr || static_cast<iSelectionHolder *>(model) != FSelectionHolder)
         return;
      iViewController *const controller = ViewControl();
      if(controller == nullptr)
         return;
      iBaseGraphModel *const selected = controller->GetGraphModel();
      FSelectionHolder = selected != nullptr ? selected : controller->CreateSelectionHolder(FViewFile);
      // Clears the file's selected selection along with the change of holder, after which
      // FrameLines gives no frame.
      if(FViewFile != nullptr)
         FViewFile->SetSelectedSelection(nullptr);
   }

   // Fills in a missing holder only; one already set is never replaced here.
   void ViewGridModel::HolderCreated()
   {
      if(FSelectionHolder != nullptr)
         return;
      if(iViewController *const controller = ViewControl())
         FSelectionHolder = controller->GetSelectionHolder();
   }
}
