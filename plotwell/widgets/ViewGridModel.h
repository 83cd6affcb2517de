#ifndef PLOTWELL_WIDGETS_VIEWGRIDMODEL_H
#define PLOTWELL_WIDGETS_VIEWGRIDMODEL_H

#include "plotwell/interfaces/GraphTypes.h"
#include "plotwell/interfaces/iSelectionHolder.h"
#include "plotwell/datafiles/iViewFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Plotwell
{
   class iBaseGraphModel;

   // Width of a text in the grid's font; the window measures, tests count.
   class iTextMeasure
   {
   public:
      virtual std::int32_t TextWidth(std::string const &text) = 0;

   protected:
      ~iTextMeasure() = default;
   };

   // A cell's rectangle in client pixels; Right and Bottom are one past.
   struct TGridRect
   {
      std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
   };

   // What the data grid knows without a window: which grid row shows which
   // record, which selection colours a cell, where the selected selection's
   // frame lies, when the file's top row is pushed and how position news
   // move the grid. Grid row 0 holds the field names; files with units and
   // process strings show them in rows 1 and 2 when header rows are on.
   // GUI thread only.
   class ViewGridModel
   {
   public:
      static constexpr std::uint32_t WholeColumn = 2147483647;

      void SetViewFile(iViewFile *file);
      iViewFile *GetViewFile() const noexcept { return FViewFile; }
      void SetSelectionHolder(iSelectionHolder *holder) noexcept { FSelectionHolder = holder; }
      iSelectionHolder *GetSelectionHolder() const noexcept { return FSelectionHolder; }

      void SetShowHeader(bool value);
      bool GetShowHeader() const noexcept { return FShowHeader; }
      // Header rows are shown: the setting is on and the file has them.
      bool HeaderRowsShown() const;
      static bool HasHeaderRows(TViewFileType type) noexcept;

      std::int32_t FixedRows() const noexcept { return FFixedRows; }
      std::int32_t RowCount() const noexcept { return FRowCount; }
      std::int32_t ActualRowCount() const noexcept { return FActualRowCount; }
      // Record r (from 1) and its grid row; rows of the header give 0.
      std::int64_t GridRowOfRecord(std::uint32_t record) const;
      std::uint32_t RecordOfGridRow(std::int64_t row) const;
      // The row holds a record of the file.
      bool RowHoldsRecord(std::int64_t row) const;
      // A file's 8-bit text as shown: UTF-8 when it is valid, else read in
      // the ANSI page.
      static std::string DisplayText(std::string const &bytes);
      // The text a cell shows, as the file holds it.
      std::string CellText(std::int64_t row, std::int32_t column) const;
      // What a view shows of a cell: no more than ShownCellBytes of it, as
      // DisplayText makes it, and an ellipsis when there is more.
      static constexpr std::size_t ShownCellBytes = 4096;
      static std::string ShownCell(iViewFile &file, std::uint32_t row, std::int32_t column);
      // ShownCell of a row the file can give at once; what stands for a
      // row on its way or one that cannot be read, without reading it.
      static std::string ShownRowCell(iViewFile &file, std::uint32_t row, std::int32_t column);

      // The file's total lines changed; true the first time, when the
      // columns are to be sized.
      bool LinesCounted(std::uint32_t total);

      // The first selection of the holder, of this file, covering the cell.
      // A negative start row is repaired to 1 on the way.
      bool CellSelected(std::int64_t row, std::int64_t column, TColor &color, iViewSelection *&selection);

      // The colours a scrolled cell is drawn in.
      struct TCellColors
      {
         TColor Brush = 0, Font = 0;
      };
      TCellColors CellColors(std::int64_t row, std::int32_t column, TColor grid, TColor normal_font,
         TColor hot);

      void SetRowShading(bool value) noexcept { FRowShading = value; }
      bool GetRowShading() const noexcept { return FRowShading; }
      // Found cell: X is the record number, Y the column.
      void SetFoundPoint(std::uint32_t record, std::uint32_t column) noexcept;
      void SetPointFound(bool value) noexcept { FPointFound = value; }
      bool GetPointFound() const noexcept { return FPointFound; }
      std::uint32_t FoundRecord() const noexcept { return FFoundRecord; }
      std::uint32_t FoundColumn() const noexcept { return FFoundColumn; }
      // The grid row the found cell puts the current cell in.
      std::int64_t FoundGridRow() const;

      // The dotted frame of the file's selected selection: a paint begins,
      // every drawn cell records its edges, then the lines to draw.
      struct TFrameLine
      {
         std::int32_t X1, Y1, X2, Y2;
      };
      void BeginFrame(std::int32_t client_width, std::int32_t client_height);
      void RecordFrameEdges(std::int64_t row, std::int32_t column, TGridRect const &cell, std::int32_t row0_height);
      std::vector<TFrameLine> FrameLines(std::int32_t row0_height) const;
      TGridRect const &SelectRect() const noexcept { return FSelectRect; }

      // The grid's top row before the cells are drawn: the file's top row is
      // set when it moved, unless scrolling is suppressed for this paint.
      void PushTopRow(std::int32_t top_row);
      void MirrorTopRow(std::int32_t top_row) noexcept { FOldTopRow = top_row; }
      std::int32_t OldTopRow() const noexcept { return FOldTopRow; }
      void SuppressScrolling() noexcept { FSupressScrolling = true; }
      void PaintDone() noexcept { FSupressScrolling = false; }

      // Position news; nullopt when it is ignored (a press in progress),
      // else whether to relay it and the top row to scroll to, if any.
      struct TPositionAnswer
      {
         std::optional<std::int32_t> TopRow;
      };
      std::optional<TPositionAnswer> PositionNews(TPositionUpdate const &update, std::int32_t visible_rows,
         std::int32_t control_height, std::int32_t row1_height) const;
      void SetMouseDown(bool value) noexcept { FMouseDown = value; }
      bool GetMouseDown() const noexcept { return FMouseDown; }

      // ---- column widths and the row height
      // A cell's text starts this far into it; a column's last pixel is its
      // grid line, so a text has its width less the inset and that line.
      static constexpr std::int32_t TextInset = 2;
      static constexpr std::int32_t TextRoom(std::int32_t width) noexcept { return width - TextInset - 1; }
      // One height for every row, header rows too: the inset above the
      // font's full text height (descenders and underscores included) and a
      // pixel below it.
      static constexpr std::int32_t RowHeightFor(std::int32_t text_height) noexcept
      {
         return TextInset + text_height + 1;
      }

      // The columns, each at the default width and none chosen.
      void SetColumnCount(std::int32_t count, std::int32_t default_width);
      std::int32_t ColumnCount() const noexcept { return static_cast<std::int32_t>(FWidths.size()); }
      std::int32_t ColumnWidth(std::int32_t column) const noexcept;
      // A width chosen for a column (the user dragged its edge): kept as it
      // is until the columns are sized again; a text wider than it is cut
      // with an ellipsis.
      void SetColumnWidth(std::int32_t column, std::int32_t width);
      bool WidthChosen(std::int32_t column) const noexcept;

      // What a cell's text of that width needs of its column: two blanks
      // after a name or a value, one after units and process strings, and
      // never less than the inset and the grid line.
      std::int32_t NeededWidth(std::int64_t row, std::int32_t text_width, std::int32_t blank_width) const;
      // A cell on screen shows a text of that width: its column widens to
      // hold it, unless its width was chosen; it never narrows by itself.
      // True when it widened.
      bool CellShown(std::int64_t row, std::int32_t column, std::int32_t text_width, std::int32_t blank_width);

      // The widths the header texts and the records first to last need
      // (the rows on screen; none when first is 0 or beyond last); empty
      // without a file.
      std::vector<std::int32_t> ColumnWidths(iTextMeasure &measure, std::int32_t columns, std::uint32_t first_record,
         std::uint32_t last_record) const;
      // AutoSize Columns: every column takes the width its header and the
      // records first to last need; chosen widths are forgotten.
      void AutoSizeColumns(iTextMeasure &measure, std::uint32_t first_record, std::uint32_t last_record);

      // The holder follows the controller's graphs. A graph was selected
      // (185) or activated (186): its model becomes the holder when it shows
      // this file, when the holder is a graph model, or on 185; so a file's
      // own holder outlives the activation of another file's graph.
      void GraphSelected(std::uint32_t message);
      // 190: the graph window of this model goes away. When the model was
      // the holder, the controller's selected model takes over, else a new
      // holder the controller makes; the file forgets its selected selection.
      void GraphClosing(iBaseGraphModel *model);
      // 201: a grid without a holder takes the controller's.
      void HolderCreated();

   private:
      iViewFile *FViewFile = nullptr;
      iSelectionHolder *FSelectionHolder = nullptr;
      bool FShowHeader = false;
      bool FRowShading = false;
      bool FPointFound = false;
      bool FMouseDown = false;
      bool FAutoSized = false;
      bool FSupressScrolling = false;
      std::int32_t FFixedRows = 1;
      std::int32_t FRowCount = 2;
      std::int32_t FActualRowCount = 0;
      std::int32_t FOldTopRow = 0;
      std::uint32_t FFoundRecord = 0;
      std::uint32_t FFoundColumn = 0;
      TGridRect FSelectRect{-1, -1, 1, 1};
      std::int32_t FClientWidth = 0, FClientHeight = 0;
      std::vector<std::int32_t> FWidths;
      std::vector<bool> FChosen;
   };
}

#endif
