#ifndef PLOTWELL_WIDGETS_WX_TROWSELECTIONDEFINITIONFORM_H
#define PLOTWELL_WIDGETS_WX_TROWSELECTIONDEFINITIONFORM_H

#include "plotwell/runtime/IInterface.h"
#include "plotwell/runtime/TObject.h"
#include "plotwell/runtime/wx/QelForm.h"

#include <wx/dialog.h>

class wxButton;
class wxPanel;

namespace Plotwell
{
   class iViewSelection;
   class TQelDateTimePicker;
   class TQelNumberEdit;
   class TViewUpDown;

   // The row dialog: moves a row selection to another record, picked by
   // its number or by date and time, and sets its colour. It works on the
   // selection itself; every move and colour is announced at once (192).
   // GUI thread only.
   class TRowSelectionDefinitionForm: public TQelForm<wxDialog>, public TObject
   {
   public:
      static constexpr std::int32_t HelpTopic = 520;

      explicit TRowSelectionDefinitionForm(wxWindow *owner = nullptr);
      ~TRowSelectionDefinitionForm() override;

      void SetViewSelection(iViewSelection *V);
      iViewSelection *GetViewSelection() const noexcept { return FViewSelection.get(); }
      // Shows the selection's row in the record edit (unless it is the
      // source) and in the pickers (unless the source is one of them).
      void MirrorSelection(iViewSelection *selection, wxWindow *source);

      void BeginRecordNumberUpdownClick();
      void WallBrowseButtonClick();
      void CloseButtonClick();

      TQelDateTimePicker *InitialDatePicker = nullptr;
      TQelDateTimePicker *InitialTimePicker = nullptr;
      TQelNumberEdit *BeginRecordNumberEdit = nullptr;
      TViewUpDown *BeginRecordNumberUpdown = nullptr;
      wxPanel *SelectionColorPanel = nullptr;
      wxButton *WallBrowseButton = nullptr;
      wxButton *CloseButton = nullptr;
      wxButton *HelpButton = nullptr;

   private:
      // The selection moves to the row, shows itself and is announced.
      void MoveTo(std::uint32_t row, wxWindow *source);
      void PickerChange(wxWindow *source);
      void Redraw();

      IntfPtr<iViewSelection> FViewSelection;
   };

   // The one row dialog of the program: made at start-up, kept hidden for
   // the life of the process; none until then.
   extern TRowSelectionDefinitionForm *RowSelectionDefinitionForm;
}

#endif
