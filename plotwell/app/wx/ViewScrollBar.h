#ifndef PLOTWELL_APP_WX_VIEWSCROLLBAR_H
#define PLOTWELL_APP_WX_VIEWSCROLLBAR_H

#include "plotwell/app/TLineScroll.h"

#include <wx/scrolbar.h>

#include <cstdint>
#include <functional>

namespace Plotwell
{
   // The vertical scroll bar of the text and hex views: its position is the
   // first line shown (TLineScroll). The toolkit's bar spans the lines to
   // the last, its thumb a page: at its end the page ends with the last
   // line. A range beyond what the toolkit's bar holds is shown in steps of
   // many lines. OnChange runs after every change of the position, by the
   // user or by a call.
   class TViewScrollBar: public wxScrollBar
   {
   public:
      explicit TViewScrollBar(wxWindow *parent);

      std::uint64_t Position() const noexcept { return lines.Position(); }
      std::uint64_t Max() const noexcept { return lines.Max(); }
      std::uint64_t Last() const noexcept { return lines.Last(); }
      std::uint64_t Page() const noexcept { return lines.Page(); }
      std::uint32_t LargeChange() const noexcept { return lines.LargeChange(); }

      // The last line (0: none) and the lines a page shows whole.
      void SetLast(std::uint64_t value);
      void SetPage(std::uint64_t value);
      void SetPosition(std::uint64_t value);
      void MoveBy(std::int64_t lines);
      void SetLargeChange(std::uint32_t value);

      std::function<void(std::uint64_t position)> OnChange;

   private:
      void ShowRange();
      // Steps of the toolkit's bar: all, and the thumb's.
      std::uint64_t Steps() const noexcept;
      std::uint64_t ThumbSteps() const noexcept;
      void Changed(bool changed);
      void Scrolled(wxScrollEvent &event);
      // Lines a step of the toolkit's bar stands for.
      std::uint64_t Scale() const noexcept;

      TLineScroll lines;
      bool repaint_pending = false;
   };
}

#endif
