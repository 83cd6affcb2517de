/*
 * Runs a dialog through the supplied runner, or ShowModal when that is empty, and ends it either
 * way.
 */
#include "settings/panel/ModalRunner.h"

#include <wx/dialog.h>

int run_modal(ModalRunner const &runner, wxDialog &dialog)
{
   return runner ? runner(dialog) : dialog.ShowModal();
}

void finish_dialog(wxDialog &dialog, int code)
{
   if(dialog.IsModal())
      dialog.EndModal(code);
   else
   {
      dialog.SetReturnCode(code);
      dialog.Hide();
   }
}
