#ifndef PLOTWELL_APP_WX_VIEWSCROLLBAR_H
#define PLOTWELL_APP_WX_VIEWSCROLLBAR_H

#include "plotwell/app/TLineScroll.h"

#include <wx/scrolbar.h>

#include <cstdint>
#include <functional>

namespace Plotwell
{
   // The vertical scroll bar of the text and hex views: its position is the
   // first line shown (TLineScroll). A range beyond what the toolkit's bar
   // holds is shown in steps of many lines. OnChange runs after every change
   // of the position, by the user or by a call.
   class TViewScrollBar: public wxScrollBar
   {
   public:
      explicit TViewScrollBar(wxWindow *parent);

      std::uint64_t Position() const noexcept { return lines.Position(); }
      std::uint64_t Max() const noexcept { return lines.Max(); }
      std::uint32_t LargeChange() const noexcept { return lines.LargeChange(); }

      void SetMax(std::uint64_t value);
      void SetPosition(std::uint64_t value);
      void MoveBy(std::int64_t lines);
      void SetLargeChange(std::uint32_t value);

      std::function<void(std::uint64_t position)> OnChange;

   private:
      void ShowRange();
      void Changed(bool changed);
      void Scrolled(wxScrollEvent &event);
      // Lines a step of the toolkit's bar stands for.
      std::uint64_t Scale() const noexcept;

      TLineScroll lines;
   };
}

#endif
