#ifndef SETTINGS_PANEL_MYSPINCTRL_H
#define SETTINGS_PANEL_MYSPINCTRL_H

#include <wx/event.h>
#include <wx/panel.h>

#include <cstdint>

class wxSpinButton;
class wxTextCtrl;

// Sent by MySpinCtrl after every change the user makes: valid says whether
// the text holds a whole number inside the control's range.
class MySpinCtrlChangedEvent: public wxCommandEvent
{
public:
   explicit MySpinCtrlChangedEvent(int id = 0, bool valid_ = false);
   wxEvent *Clone() const override { return new MySpinCtrlChangedEvent(*this); }

   bool valid;
};

wxDECLARE_EVENT(myEVT_SPIN_CTRL_CHANGED, MySpinCtrlChangedEvent);

class CustomTextCtrl;
class CustomSpinButton;

// A spin control made of a text field and an arrow button. It tells its
// parent of every change the user makes, valid or not, corrects an out of
// range text to the nearest bound when the text loses the focus, and steps
// with the arrow keys. Both reports go straight to the parent's event
// handler with this control's id: a text-updated event after each accepted
// value, then MySpinCtrlChangedEvent. GUI thread only.
class MySpinCtrl: public wxPanel
{
public:
   // The style is not used; the range is fixed from here on.
   MySpinCtrl(wxWindow *parent, wxWindowID id, std::int32_t minimum, std::int32_t maximum, std::int32_t value,
      wxPoint const &pos = wxDefaultPosition, wxSize const &size = wxDefaultSize, long style = 0);

   std::int32_t get_value() const
   { return value; }
   std::int32_t get_minimum() const
   { return minimum; }
   std::int32_t get_maximum() const
   { return maximum; }

   // Ignored outside the range; sends no report.
   void set_value(std::int32_t new_value);

   wxTextCtrl *get_text_part() const;
   wxSpinButton *get_arrow_part() const;

private:
   friend class CustomTextCtrl;

   void on_text_changed(wxCommandEvent &event);
   void on_arrow(int step);
   void on_text_key(wxKeyEvent &event);
   void on_part_focus(wxCommandEvent &event);
   void on_part_focus_lost(wxCommandEvent &event);
   void report(bool valid);

   CustomTextCtrl *text;
   CustomSpinButton *arrow;
   std::int32_t value;
   std::int32_t const minimum;
   std::int32_t const maximum;
   bool updating;
};

#endif
