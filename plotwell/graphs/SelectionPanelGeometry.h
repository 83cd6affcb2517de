#ifndef PLOTWELL_GRAPHS_SELECTIONPANELGEOMETRY_H
#define PLOTWELL_GRAPHS_SELECTIONPANELGEOMETRY_H

#include "plotwell/graphs/chart/Painter.h"

#include <cstddef>
#include <cstdint>

namespace Plotwell
{
   // Where the rows, check boxes, frames and buttons of a graph window's
   // selection panel lie, in panel pixels; shared by the panels of the line,
   // FFT and XY windows. Rows are numbered from 0 in the panel's list order;
   // divisions truncate toward zero. A value type: the panel keeps one and
   // measures it again as it paints.
   class TSelectionPanelGeometry
   {
   public:
      std::int32_t LeftMargin = 5;
      std::int32_t TopMargin = 5;
      std::int32_t RowMargin = 4;
      std::int32_t RowHeight = 14;
      std::int32_t RowCount = 30;
      std::int32_t ColumnCount = 1;
      std::int32_t ColumnWidth = 0;
      std::int32_t CheckboxWidth = 10;
      std::int32_t ScrollPos = 0;
      std::int32_t Width = 0;
      std::int32_t Height = 0;
      std::int32_t ScrollBarWidth = 0;
      // The height of the buttons below the list (0: none); the list ends
      // above them.
      std::int32_t ButtonHeight = 0;

      // The panel's size and its row height; the rows that fit and the
      // column width follow.
      void Measure(std::int32_t row_height, std::int32_t width, std::int32_t height);
      // The offset of a list scrolled to a bar position in per cent of rows
      // of RowHeight: round(position x 0.01 x rows x RowHeight).
      void ScrollTo(std::int32_t bar_position, std::size_t rows);

      std::int32_t RowTop(std::size_t row) const noexcept;
      std::int32_t RowBottom(std::size_t row) const noexcept;
      // The row under the point, or -1: beside the check boxes only, unless
      // anywhere is set; below the last of rows none.
      std::int32_t RowAt(std::int32_t x, std::int32_t y, std::size_t rows, bool anywhere = false) const noexcept;

      // The lower edge of the list's frame.
      std::int32_t ListBottom() const noexcept;
      // The frame around the list, and the one right of the check boxes.
      Chart::RectI ListFrame() const noexcept;
      Chart::RectI TextFrame() const noexcept;
      // A row's text starts here; its value box spans ValueLeft to ValueRight.
      std::int32_t TextLeft() const noexcept;
      std::int32_t ValueLeft() const noexcept;
      std::int32_t RowRight() const noexcept;

      // A row's check box: its top and left; it shows only while it lies
      // wholly inside the list.
      std::int32_t CheckboxTop(std::size_t row) const noexcept;
      std::int32_t CheckboxLeft() const noexcept;
      bool CheckboxShown(std::int32_t top, std::int32_t box_height) const noexcept;

      // The off-screen picture of the list; the fold button, a fifth of the
      // height at the right edge, centred.
      Chart::SizeI BackgroundSize() const noexcept;
      Chart::RectI FoldButton(std::int32_t button_width) const noexcept;
   };

   // The folding of a selection panel to a strip and back.
   class TSelectionPanelFold
   {
   public:
      static constexpr std::int32_t FoldedWidth = 15;

      bool Hidden() const noexcept { return hidden; }
      // The width the panel takes: folding remembers the current one,
      // unfolding gives it back. The same state again changes nothing.
      std::int32_t SetHidden(bool value, std::int32_t current_width) noexcept;
      std::int32_t StoredWidth() const noexcept { return stored; }

   private:
      bool hidden = false;
      std::int32_t stored = 0;
   };
}

#endif
