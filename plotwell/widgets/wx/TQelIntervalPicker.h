#ifndef PLOTWELL_WIDGETS_WX_TQELINTERVALPICKER_H
#define PLOTWELL_WIDGETS_WX_TQELINTERVALPICKER_H

#include "plotwell/widgets/IntervalPicker.h"

#include <wx/control.h>

#include <functional>
#include <memory>

class wxFocusEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxPaintEvent;
class wxSizeEvent;

namespace Plotwell
{
   // The up-down at the picker's right edge; the picker needs only which
   // way it was clicked (+1 up, -1 down).
   class iIntervalUpDown
   {
   public:
      virtual ~iIntervalUpDown() = default;
      virtual wxWindow *Window() = 0;
      virtual void SetOnStep(std::function<void(int)> onStep) = 0;
   };

   // The self-drawn entry of a time span: days, hours, minutes, seconds and
   // milliseconds, each with its caption, and the up-down. The rules are
   // the headless picker's (Rules()); this window paints them and hands it
   // the keys, clicks and steps.
   class TQelIntervalPicker: public wxControl
   {
   public:
      explicit TQelIntervalPicker(wxWindow *parent, wxWindowID id = wxID_ANY, wxString const &name = "TQelIntervalPicker");
      ~TQelIntervalPicker() override;

      IntervalPicker &Rules() noexcept { return picker; }
      IntervalPicker const &Rules() const noexcept { return picker; }

      std::int64_t getInterval() const noexcept { return picker.getInterval(); }
      void setInterval(std::int64_t milliseconds) { picker.setInterval(milliseconds); }
      std::int64_t getQelTime() const noexcept { return picker.getQelTime(); }
      void setQelTime(std::int64_t nanoseconds) { picker.setQelTime(nanoseconds); }
      TIntervalHolder &IntervalFields() noexcept { return picker.IntervalFields(); }
      TIntervalHolder &minInterval() noexcept { return picker.minInterval(); }
      TIntervalHolder &maxInterval() noexcept { return picker.maxInterval(); }

      wxWindow *UpDown() const noexcept { return upDown->Window(); }

      bool Enable(bool enable = true) override;
      bool AcceptsFocus() const override { return true; }
      bool SetFont(wxFont const &font) override;

   protected:
      wxSize DoGetBestSize() const override;

   private:
      void Relayout();
      void PlaceUpDown();
      void OnPaint(wxPaintEvent &event);
      void OnKeyDown(wxKeyEvent &event);
      void OnChar(wxKeyEvent &event);
      void OnLeftDown(wxMouseEvent &event);
      void OnFocus(wxFocusEvent &event);
      void OnSize(wxSizeEvent &event);

      IntervalPicker picker;
      std::unique_ptr<iIntervalUpDown> upDown;
   };
}

#endif
