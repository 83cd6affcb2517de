#ifndef ZARVELGRAPH_APP_INTENTRYDIALOG_H
#define ZARVELGRAPH_APP_INTENTRYDIALOG_H

#include <wx/dialog.h>

#include <cstdint>

class MySpinCtrl;
class MySpinCtrlChangedEvent;
class wxButton;
class wxStaticText;

// Asks for one whole number in a range: a prompt above a spin control, OK
// and Cancel. OK can be pressed only while the text is a number inside the
// range. Shown modally; the result is wxID_OK after OK, wxID_CANCEL after
// Cancel.
class IntEntryDialog: public wxDialog
{
public:
   enum control_id
   {
      id_spin = 1,
      id_ok = 2,
      id_cancel = 3
   };

   IntEntryDialog(wxWindow *parent, wxString const &title, wxString const &prompt, std::int32_t initial_value,
      std::int32_t minimum, std::int32_t maximum);

   // Meaningful after a result of wxID_OK; the initial value until then.
   std::int32_t get_value() const
   { return value; }

   wxString get_prompt() const;
   MySpinCtrl *get_spin() const
   { return spin; }
   wxButton *get_ok_button() const
   { return ok; }
   wxButton *get_cancel_button() const
   { return cancel; }

private:
   void on_spin_changed(MySpinCtrlChangedEvent &event);

   std::int32_t value;
   wxStaticText *label;
   MySpinCtrl *spin;
   wxButton *ok;
   wxButton *cancel;
};

#endif
