#ifndef SETTINGS_PANEL_MODALRUNNER_H
#define SETTINGS_PANEL_MODALRUNNER_H

#include <wx/dialog.h>

#include <functional>

// Shows a dialog modally and returns how it ended. Tests put a runner of
// their own in ShowModal's place: it does the user's part and returns the
// dialog's code.
typedef std::function<int(wxDialog &)> ModalRunner;

inline int run_modal(ModalRunner const &runner, wxDialog &dialog)
{ return runner ? runner(dialog) : dialog.ShowModal(); }

// Ends the dialog's modal loop with the code; a dialog driven by a runner
// instead runs none, so it keeps the code and is hidden.
inline void end_dialog(wxDialog &dialog, int code)
{
   if(dialog.IsModal())
      dialog.EndModal(code);
   else
   {
      dialog.SetReturnCode(code);
      dialog.Hide();
   }
}

#endif
