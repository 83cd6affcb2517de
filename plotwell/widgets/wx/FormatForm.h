#ifndef PLOTWELL_WIDGETS_WX_FORMATFORM_H
#define PLOTWELL_WIDGETS_WX_FORMATFORM_H

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/runtime/wx/QelForm.h"

#include <wx/dialog.h>

#include <string>

class wxButton;
class wxCheckBox;
class wxListBox;
class wxStaticBoxSizer;
class wxTextCtrl;

namespace Plotwell
{
   class TQelNumberEdit;
}

namespace Plotwell
{
   // The number-format dialog's one form: how a floating-point column shows
   // its numbers, or which date-time code a time-stamp column uses. The code
   // last picked or typed stays in it for the next call. GUI thread only.
   class TFormatForm: public TQelForm<wxDialog>
   {
   public:
      TFormatForm();
      ~TFormatForm() override;

      // The code in work.
      std::string DateTimeString;
      bool FApplyToAll = false;

      TQelNumberEdit *DecimalPlacesEdit = nullptr;
      TQelNumberEdit *LeadingZerosEdit = nullptr;
      wxCheckBox *ScientificNotationCheckbox = nullptr;
      wxListBox *DateTimeListBox = nullptr;
      wxTextCtrl *FormatCodeEdit = nullptr;
      wxCheckBox *ApplyToAllCheckBox = nullptr;
      wxButton *OKButton = nullptr;
      wxButton *CancelButton = nullptr;
      wxButton *HelpButton = nullptr;

      // Enables one group of options and disables the other.
      void EnableFloatOptions(bool on);

   private:
      void OnOK();
   };

   // The form FormatDialog uses; the program makes it at start-up, and
   // FormatDialog makes it when nobody has.
   extern TFormatForm *FormatForm;

   // Asks how a column of the kind shows. Float columns take and give
   // FmtPlaces, FmtLeadingZeros and FmtScientificNotation, date-time ones
   // formatCode; applyToAll says whether every column of the kind takes it.
   // False, with nothing written, on Cancel and for the other kinds.
   bool FormatDialog(TColumnFormatType kind, bool &applyToAll, std::string &formatCode);
}

#endif
