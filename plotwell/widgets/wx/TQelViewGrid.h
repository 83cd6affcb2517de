#ifndef PLOTWELL_WIDGETS_WX_TQELVIEWGRID_H
#define PLOTWELL_WIDGETS_WX_TQELVIEWGRID_H

#include "plotwell/widgets/ViewGridGestures.h"
#include "plotwell/widgets/ViewGridModel.h"

#include "plotwell/runtime/TObserver.h"
#include "plotwell/runtime/TSubject.h"

#include <wx/vscroll.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Plotwell
{
   // The data table: one scroll unit per row and per column, so a file of
   // 2^31 records never overflows a pixel coordinate. Every cell is read
   // from the file while painting; nothing is cached. The fixed rows stay
   // at the top, the fixed columns at the left. GUI thread only.
   class TQelViewGrid: public wxHVScrolledWindow, public TObserver, private iGridGestureHost
   {
   public:
      explicit TQelViewGrid(wxWindow *parent, wxWindowID id = wxID_ANY);
      ~TQelViewGrid() override;

      void SetViewFile(iViewFile *file);
      iViewFile *GetViewFile() const noexcept { return FModel.GetViewFile(); }
      void SetSelectionHolder(iSelectionHolder *holder) noexcept { FModel.SetSelectionHolder(holder); }
      void SetShowHeader(bool value);
      bool GetShowHeader() const noexcept { return FModel.GetShowHeader(); }
      void SetRowShading(bool value);
      void SetColCount(std::int32_t count);
      std::int32_t GetColCount() const noexcept { return FModel.ColumnCount(); }
      void SetDefaultColWidth(std::int32_t width) noexcept { FDefaultWidth = width; }
      // A chosen width: the column keeps it while rows scroll by (a value
      // wider than it ends in an ellipsis) until the columns are sized again.
      void SetColWidth(std::int32_t column, std::int32_t width);
      std::int32_t GetColWidth(std::int32_t column) const { return FModel.ColumnWidth(column); }
      // The first columns that stay in place while the others scroll
      // sideways (the time stamp, when it is locked); fewer than the columns.
      void SetFixedCols(std::int32_t count);
      std::int32_t GetFixedCols() const noexcept { return FFixedCols; }
      // The colour of the cells that hold no selection.
      void SetGridColor(TColor color);
      TColor GetGridColor() const noexcept { return FGridColor; }
      // The font drawn in every cell; the rows take the height it needs.
      bool SetFont(wxFont const &font) override;
      // One height for every row, never lower than the font needs.
      void SetRowHeight(std::int32_t height);
      std::int32_t GetRowHeight() const noexcept { return FRowHeight; }
      // Every column as wide as its header and the values of the rows on
      // screen need. Columns also widen by themselves to what the rows on
      // screen show as they scroll, and never narrow by themselves.
      void ColumnAutoSize();
      // The first scrolled row, in grid rows.
      std::int32_t GetTopRow() const;
      void SetTopRow(std::int32_t row) override;
      // The first scrolled column, never one of the fixed ones.
      std::int32_t GetLeftCol() const;
      void SetLeftCol(std::int32_t column);
      // The current cell moves to the row, in its column.
      void SetCurrentRow(std::int32_t row);
      std::int32_t VisibleRowCount() const;
      void MirrorTopRow() { FModel.MirrorTopRow(GetTopRow()); }
      void SetFoundPoint(std::uint32_t record, std::uint32_t column);
      void SetPointFound(bool value) noexcept { FModel.SetPointFound(value); }
      // The first selection of the holder covering the grid cell, its colour.
      bool CellSelected(std::int64_t row, std::int64_t column, TColor &color, iViewSelection *&selection)
      {
         return FModel.CellSelected(row, column, color, selection);
      }
      // The cell under a client point: x the column, y the grid row, -1 outside.
      wxPoint TranslatePoint(wxPoint point) const;
      TGridRange Selection() const noexcept { return FRange; }
      std::int32_t ActualRowCount() const noexcept { return FModel.ActualRowCount(); }
      std::uint32_t LastClickedRow() const noexcept { return FGestures.LastClickedRow(); }
      std::uint32_t LastClickedColumn() const noexcept { return FGestures.LastClickedColumn(); }
      void SetMouseDownFlag(bool value) noexcept { FModel.SetMouseDown(value); }
      ViewGridModel const &Model() const noexcept { return FModel; }
      // The text the last paint drew in a cell on screen (cut with an
      // ellipsis where it did not fit), or none for a cell off screen.
      std::optional<wxString> PaintedText(std::int64_t row, std::int32_t column) const;
      // Called after the grid has taken a press of either button, as the
      // owner's mouse-down event.
      std::function<void(wxMouseEvent &)> OnMouseDownEvent;
      TSubject &Subject() noexcept { return FSubject; }

      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;

   private:
      wxCoord OnGetRowHeight(size_t row) const override;
      wxCoord OnGetColumnWidth(size_t column) const override;
      void UpdateUnits();
      // The row height the font drawn needs, and its characters' widths.
      void MeasureFont();
      // The width of a text of printable ASCII at most, from its characters;
      // -1 for any other text.
      int WidthAtMost(wxString const &text) const;
      // The columns in the order they are shown, the fixed ones, then the
      // scrolled ones from the left column on: the one after column (-1:
      // the first); GetColCount() after the last.
      std::int32_t NextShownColumn(std::int32_t column) const;
      // The left edge of a shown column in client pixels; -1 when it is
      // scrolled out to the left.
      std::int32_t ColumnX(std::int32_t column) const;
      std::int32_t FixedWidth() const;
      void OnPaint(wxPaintEvent &event);
      void OnMouse(wxMouseEvent &event);
      void OnKeyDown(wxKeyEvent &event);
      void OnKeyUp(wxKeyEvent &event);
      // The top-left cell of the range moved: scroll it into view.
      void ShowCurrent();

      TGridState GridState() override { return FState; }
      std::int32_t ColumnCount() override { return GetColCount(); }
      void Repaint() override { Refresh(false); }
      void SetHint(std::string const &text) override;
      TGridRange BaseKey(TGridKey key, TGridModifiers modifiers) override;
      TGridRange CurrentRange() override { return FRange; }
      void SetLeftColumn(std::int32_t column) override { SetLeftCol(column); }
      TObject *GridObject() override { return this; }

      ViewGridModel FModel;
      ViewGridGestures FGestures{FModel, *this};
      TSubject FSubject;
      std::int32_t FDefaultWidth = 128;
      std::int32_t FFixedCols = 0;
      TColor FGridColor = 0xFFFFFF;
      std::int32_t FRowHeight = 18;
      std::int32_t FFontRowHeight = 1;
      std::array<int, 128> FAdvance{};
      TGridRange FRange{0, 1, 0, 1};
      TGridState FState = TGridState::Idle;
      bool FFirstDraw = true;
      struct TPaintedCell
      {
         std::int64_t Row;
         std::int32_t Column;
         wxString Text;
      };
      std::vector<TPaintedCell> FPainted;
   };
}

#endif
