/*
 * Maps line numbers of up to 64 bits onto the int range of wxScrollBar and back. TLineScroll holds
 * the true position: calls and user events change it there, then Changed sets the toolkit's bar
 * from it and tells OnChange if the line moved. The toolkit's own position is read in Scrolled
 * alone and replaced at once, so the two do not drift apart.
 */
#include "plotwell/app/wx/ViewScrollBar.h"

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      // The most steps the toolkit's bar is given.
      constexpr std::uint64_t MaxSteps = std::uint64_t(1) << 30;
   }

   TViewScrollBar::TViewScrollBar(wxWindow *parent):
      wxScrollBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL)
   {
      ShowRange();
      Bind(wxEVT_SCROLL_TOP, &TViewScrollBar::Scrolled, this);
      Bind(wxEVT_SCROLL_BOTTOM, &TViewScrollBar::Scrolled, this);
      Bind(wxEVT_SCROLL_LINEUP, &TViewScrollBar::Scrolled, this);
      Bind(wxEVT_SCROLL_LINEDOWN, &TViewScrollBar::Scrolled, this);
      Bind(wxEVT_SCROLL_PAGEUP, &TViewScrollBar::Scrolled, this);
      Bind(wxEVT_SCROLL_PAGEDOWN, &TViewScrollBar::Scrolled, this);
      Bind(wxEVT_SCROLL_THUMBTRACK, &TViewScrollBar::Scrolled, this);
      Bind(wxEVT_SCROLL_CHANGED, &TViewScrollBar::Scrolled, this);
   }

   std::uint64_t TViewScrollBar::Scale() const noexcept
   {
      std::uint64_t const last = std::max(lines.Last(), TLineScroll::Min);
      // Rounded up, so that the steps stay within MaxSteps and fit an int: a last line of 2^31 + 1
      // gives 3 lines a step, where rounding down would give 2 and a step too many.
      return last <= MaxSteps ? 1 : (last + MaxSteps - 1) / MaxSteps;
   }

   std::uint64_t TViewScrollBar::Steps() const noexcept
   {
      return (std::max(lines.Last(), TLineScroll::Min) - TLineScroll::Min) / Scale() + 1;
   }

   std::uint64_t TViewScrollBar::ThumbSteps() const noexcept
   {
      // At least one step, since a page smaller than a step divides to 0; at most the whole bar,
      // so that Steps() - ThumbSteps() in Scrolled cannot wrap below zero.
      return std::clamp<std::uint64_t>(lines.Page() / Scale(), 1, Steps());
   }

   void TViewScrollBar::ShowRange()
   {
      std::uint64_t const scale = Scale();
      auto const position = static_cast<int>((lines.Position() - TLineScroll::Min) / scale);
      auto const page = static_cast<int>(std::max<std::uint64_t>(1, lines.LargeChange() / scale));
      SetScrollbar(position, static_cast<int>(ThumbSteps()), static_cast<int>(Steps()), page);
      // A window drawn at once within the same event (a grid's cursor)
      // paints the bar before the toolkit has moved its thumb: it is drawn
      // again once the thumb is placed.
      if(!repaint_pending)
      {
         repaint_pending = true;
         CallAfter([this] {
            repaint_pending = false;
            Refresh();
         });
      }
   }

   void TViewScrollBar::Changed(bool changed)
   {
      ShowRange();
      if(changed && OnChange)
         OnChange(lines.Position());
   }

   void TViewScrollBar::SetLast(std::uint64_t value)
   {
      // Compared around the call, so that OnChange runs only if the new last line moved the
      // position.
      std::uint64_t const before = lines.Position();
      lines.SetLast(value);
      Changed(lines.Position() != before);
   }

   void TViewScrollBar::SetPage(std::uint64_t value)
   {
      std::uint64_t const before = lines.Position();
      lines.SetPage(value);
      Changed(lines.Position() != before);
   }

   void TViewScrollBar::SetPosition(std::uint64_t value)
   {
      Changed(lines.SetPosition(value));
   }

   void TViewScrollBar::MoveBy(std::int64_t count)
   {
      Changed(lines.MoveBy(count));
   }

   void TViewScrollBar::SetLargeChange(std::uint32_t value)
   {
      lines.SetLargeChange(value);
      ShowRange();
   }

   void TViewScrollBar::Scrolled(wxScrollEvent &event)
   {
      // At 3 lines a step, step 10 becomes Min + 30.
      auto const step = static_cast<std::uint64_t>(std::max(0, event.GetPosition()));
      // The thumb at the end shows the last page.
      std::uint64_t const position =
         step >= Steps() - ThumbSteps() ? lines.Max() : TLineScroll::Min + step * Scale();
      Changed(lines.SetPosition(position));
   }
}
