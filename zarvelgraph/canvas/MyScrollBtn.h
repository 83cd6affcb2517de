#ifndef ZARVELGRAPH_CANVAS_MYSCROLLBTN_H
#define ZARVELGRAPH_CANVAS_MYSCROLLBTN_H

#include "zarvelgraph/canvas/MyBitmapButton.h"

#include <wx/timer.h>

namespace Shapes
{
   // A pan button that clicks once when pressed and again every 100 ms
   // while it is held down over it. It takes all its mouse events itself.
   class MyScrollBtn: public MyBitmapButton
   {
   public:
      static constexpr int repeat_ms = 100;

      MyScrollBtn(wxWindow *parent, wxWindowID id, wxBitmap const &bitmap,
         wxPoint const &pos = wxDefaultPosition, wxSize const &size = wxDefaultSize,
         long style = wxBU_AUTODRAW, wxValidator const &validator = wxDefaultValidator,
         wxString const &name = wxButtonNameStr);
      ~MyScrollBtn() override;

      wxTimer &get_repeat_timer() { return repeat; }

   private:
      void on_mouse(wxMouseEvent &event);
      void on_repeat(wxTimerEvent &event);
      void send_click();

      wxTimer repeat;
      bool stopped = false;
   };
}

#endif
