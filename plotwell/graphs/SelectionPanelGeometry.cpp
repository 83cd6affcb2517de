/*
 * Turns the panel's size, margins and scroll offset into pixel positions, and a mouse point back
 * into a row. Measure has to run before the other calculations, since they read the sizes it
 * stores. Rows repeat every RowHeight + RowMargin pixels, and drawing and hit testing must share
 * that pitch and ScrollPos to agree.
 */
#include "plotwell/graphs/SelectionPanelGeometry.h"

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   void TSelectionPanelGeometry::Measure(std::int32_t row_height, std::int32_t width, std::int32_t height)
   {
      // A height of at least 1 keeps the pitch above zero for the divisions here and in RowAt,
      // given a margin that is not negative.
      RowHeight = std::max(row_height, 1);
      Width = width;
      Height = height;
      // With the default margins, a height of 200 and rows of 14 give (200 - 10) / (14 + 4) = 10
      // rows.
      RowCount = (height - 2 * TopMargin) / (RowHeight + RowMargin);
      ColumnWidth = (width - LeftMargin) / std::max(ColumnCount, 1);
   }

   void TSelectionPanelGeometry::ScrollTo(std::int32_t bar_position, std::size_t rows)
   {
      ScrollPos = static_cast<std::int32_t>(
         std::lround(bar_position * 0.01 * static_cast<double>(rows) * RowHeight));
   }

   std::int32_t TSelectionPanelGeometry::RowTop(std::size_t row) const noexcept
   {
      return TopMargin + RowMargin + static_cast<std::int32_t>(row) * (RowHeight + RowMargin) - ScrollPos;
   }

   std::int32_t TSelectionPanelGeometry::RowBottom(std::size_t row) const noexcept
   {
      return RowTop(row) + RowHeight + RowMargin;
   }

   std::int32_t TSelectionPanelGeometry::RowAt(std::int32_t x, std::int32_t y, std::size_t rows, bool anywhere) const noexcept
   {
      // Undoes RowTop: at the top of row n the offset is exactly n times the pitch.
      std::int32_t const offset = y + ScrollPos - TopMargin - RowMargin;
      // Division truncates toward zero, so offsets less than one pitch above the list still give
      // row 0. With a pitch of 18, y = 5 unscrolled has offset -4 and hits row 0.
      if(offset < -(RowHeight + RowMargin))
         return -1;
      std::int32_t const row = offset / (RowHeight + RowMargin);
      if(row < 0 || static_cast<std::size_t>(row) >= rows)
         return -1;
      if(!anywhere && x <= 2 * RowMargin + LeftMargin + CheckboxWidth)
         return -1;
      return row;
   }

   std::int32_t TSelectionPanelGeometry::ListBottom() const noexcept
   {
      std::int32_t const bottom = Height - 2 * TopMargin - RowHeight;
      if(ButtonHeight <= 0)
         return bottom;
      // Buttons taller than a row (the desktop's are) push the list up.
      std::int32_t const button_top = Height - ButtonHeight - TopMargin + 2;
      // For a height of 200, rows of 14 and buttons of 25, the row rule gives 176 and the buttons
      // 172 - 2 = 170, so the list ends at 170.
      return std::min(bottom, button_top - 2);
   }

   Chart::RectI TSelectionPanelGeometry::ListFrame() const noexcept
   {
      return {LeftMargin, TopMargin, Width - LeftMargin - ScrollBarWidth, ListBottom()};
   }

   Chart::RectI TSelectionPanelGeometry::TextFrame() const noexcept
   {
      Chart::RectI frame = ListFrame();
      frame.Left = LeftMargin + CheckboxWidth + RowMargin;
      return frame;
   }

   std::int32_t TSelectionPanelGeometry::TextLeft() const noexcept
   {
      return LeftMargin + 2 * RowMargin + CheckboxWidth;
   }

   std::int32_t TSelectionPanelGeometry::ValueLeft() const noexcept
   {
      return LeftMargin + 2 * RowMargin + ColumnWidth / 2 + CheckboxWidth;
   }

   std::int32_t TSelectionPanelGeometry::RowRight() const noexcept
   {
      return Width - LeftMargin - ScrollBarWidth;
   }

   std::int32_t TSelectionPanelGeometry::CheckboxTop(std::size_t row) const noexcept
   {
      // Uses half the margin where RowTop uses all of it, so by default the box starts 2 pixels
      // above its row's top.
      return RowMargin / 2 + TopMargin + (RowHeight + RowMargin) * static_cast<std::int32_t>(row) - ScrollPos;
   }

   std::int32_t TSelectionPanelGeometry::CheckboxLeft() const noexcept
   {
      return LeftMargin + RowMargin;
   }

   bool TSelectionPanelGeometry::CheckboxShown(std::int32_t top, std::int32_t box_height) const noexcept
   {
      return top > TopMargin && top + box_height < ListBottom();
   }

   Chart::SizeI TSelectionPanelGeometry::BackgroundSize() const noexcept
   {
      return {std::max(Width - 17, 1), std::max(Height - 2 * TopMargin - RowHeight + 2, 1)};
   }

   Chart::RectI TSelectionPanelGeometry::FoldButton(std::int32_t button_width) const noexcept
   {
      std::int32_t const height = Height / 5;
      std::int32_t const top = Height / 2 - height / 2;
      return {Width - button_width, top, Width, top + height};
   }

   std::int32_t TSelectionPanelFold::SetHidden(bool value, std::int32_t current_width) noexcept
   {
      // Returning early protects the stored width. Folding at 180 stores 180 and returns 15;
      // folding again returns 15 without storing it, and unfolding still gives 180.
      if(value == hidden)
         return hidden ? FoldedWidth : current_width;
      hidden = value;
      if(value)
      {
         stored = current_width;
         return FoldedWidth;
      }
      return stored;
   }
}
