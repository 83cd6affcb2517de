/*
 * Turns a held left button into a run of ordinary button events. A press sends the first click and
 * starts the timer, whose ticks send the rest until the button is released or the pointer leaves.
 */
#include "zarvelgraph/canvas/MyScrollBtn.h"

namespace Shapes
{
   MyScrollBtn::MyScrollBtn(wxWindow *parent, wxWindowID id, wxBitmap const &bitmap,
      wxPoint const &pos, wxSize const &size, long style, wxValidator const &validator, wxString const &name):
      MyBitmapButton(parent, id, bitmap, pos, size, style, validator, name),
      repeat(this, wxWindow::NewControlId())
   {
      // The handler never skips these events, so the native button does not see them and sends no
      // second click of its own.
      for(auto type: {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
             wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_AUX1_DOWN,
             wxEVT_AUX1_UP, wxEVT_AUX1_DCLICK, wxEVT_AUX2_DOWN, wxEVT_AUX2_UP, wxEVT_AUX2_DCLICK, wxEVT_MOTION,
             wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL})
         Bind(type, &MyScrollBtn::on_mouse, this);
      Bind(wxEVT_TIMER, &MyScrollBtn::on_repeat, this, repeat.GetId());
   }

   MyScrollBtn::~MyScrollBtn()
   { repeat.Stop(); }

   void MyScrollBtn::on_mouse(wxMouseEvent &event)
   {
      if(event.LeftDown())
      {
         stopped = false;
         send_click();
         repeat.Start(repeat_ms);
      }
      else if(event.LeftUp() || event.Leaving())
      {
         // Set as well as stopping the timer, so a tick already on its way sends no click.
         stopped = true;
         repeat.Stop();
      }
   }

   void MyScrollBtn::on_repeat(wxTimerEvent &)
   {
      if(!stopped)
         send_click();
   }

   void MyScrollBtn::send_click()
   {
      wxCommandEvent click(wxEVT_BUTTON, GetId());
      click.SetEventObject(this);
      GetEventHandler()->ProcessEvent(click);
   }
}
