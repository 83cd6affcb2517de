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
      return lines.Max() <= MaxSteps ? 1 : (lines.Max() + MaxSteps - 1) / MaxSteps;
   }

   void TViewScrollBar::ShowRange()
   {
      std::uint64_t const scale = Scale();
      auto const steps = static_cast<int>((lines.Max() - TLineScroll::Min) / scale + 1);
      auto const position = static_cast<int>((lines.Position() - TLineScroll::Min) / scale);
      auto const page = static_cast<int>(std::max<std::uint64_t>(1, lines.LargeChange() / scale));
      SetScrollbar(position, 1, steps, page);
   }

   void TViewScrollBar::Changed(bool changed)
   {
      ShowRange();
      if(changed && OnChange)
         OnChange(lines.Position());
   }

   void TViewScrollBar::SetMax(std::uint64_t value)
   {
      std::uint64_t const before = lines.Position();
      lines.SetMax(value);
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
      std::uint64_t const scale = Scale();
      auto const step = static_cast<std::uint64_t>(std::max(0, event.GetPosition()));
      std::uint64_t const last = (lines.Max() - TLineScroll::Min) / scale;
      // The last step reaches the last line.
      std::uint64_t const position = step >= last ? lines.Max() : TLineScroll::Min + step * scale;
      Changed(lines.SetPosition(position));
   }
}
