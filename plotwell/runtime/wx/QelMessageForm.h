#ifndef PLOTWELL_RUNTIME_WX_QELMESSAGEFORM_H
#define PLOTWELL_RUNTIME_WX_QELMESSAGEFORM_H

#include "plotwell/runtime/QelMessageRules.h"
#include "plotwell/runtime/wx/QelForm.h"

#include <wx/dialog.h>

#include <string>

class wxButton;
class wxStaticText;

namespace Plotwell
{
   // The viewer's message box. Made hidden by CreateQelMessageDialog; the
   // caller shows it, normally modally, and reads the modal result.
   class TQelMessageForm: public TQelForm<wxDialog>
   {
   public:
      TQelMessageForm(wxWindow *owner, TFormEvent onButtonClick);

      wxStaticText *Message = nullptr;
      TFormEvent OnButtonClick;

      // Calls OnButtonClick, then ends the form with the button's result.
      void ButtonClicked(wxObject *sender);
      void HelpButtonClick(wxObject *sender);
      std::string GetFormText() const;
      void WriteToClipBoard(std::string const &text);

   private:
      void CustomKeyDown(wxKeyEvent &event);
   };

   // With direct, the buttons call onButtonClick alone and close nothing;
   // otherwise ButtonClicked. No owner: the form has no parent.
   TQelMessageForm *CreateQelMessageDialog(std::string const &Msg, TQelMsgDlgType DlgType,
      TQelMsgDlgButtons const &Buttons, TFormEvent OnButtonClick = {}, bool direct = false,
      wxWindow *AOwner = nullptr);

   // Headless messages (ShowPlainMessage) show as a custom message with OK,
   // modally.
   void ShowPlainMessagesInDialogs();
}

#endif
