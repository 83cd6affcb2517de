#ifndef PLOTWELL_WIDGETS_WX_TSELECTIONDEFINITIONFORM_H
#define PLOTWELL_WIDGETS_WX_TSELECTIONDEFINITIONFORM_H

#include "plotwell/graphs/TViewSelection.h"
#include "plotwell/runtime/IInterface.h"
#include "plotwell/runtime/TObject.h"
#include "plotwell/runtime/wx/QelForm.h"
#include "plotwell/widgets/SelectionRangeRules.h"

#include <wx/dialog.h>

#include <memory>

class wxButton;
class wxPanel;

namespace Plotwell
{
   class TQelDateTimePicker;
   class TQelIntervalPicker;
   class TWinSpinEdit;

   // The range dialog: the rows a selection covers, by record number, by
   // date and time or by span, and its colour. The rows are edited in a
   // working copy that Apply writes back; Close offers to apply what was
   // not. The colour takes effect at once. Shown modally. GUI thread only.
   class TSelectionDefinitionForm: public TQelForm<wxDialog>, public TObject
   {
   public:
      static constexpr std::int32_t HelpTopic = 10;

      explicit TSelectionDefinitionForm(wxWindow *owner = nullptr);
      ~TSelectionDefinitionForm() override;

      // The selection edited (none: nothing), a fresh working copy of its
      // rows and the controls showing it.
      void SetViewSelection(iViewSelection *V);
      iViewSelection *GetViewSelection() const noexcept { return FViewSelection.get(); }
      // Shows the selection in every control but source (none: all).
      void MirrorSelection(iViewSelection *selection, wxWindow *source);
      // The working copy holds edits not yet applied.
      bool Editing() const noexcept { return FEditing; }
      iViewSelection *WorkingCopy() const noexcept { return FTempViewSelection.get(); }

      void ApplyButtonClick();
      void CloseButtonClick();
      void WallBrowseButtonClick();

      TQelDateTimePicker *InitialDatePicker = nullptr;
      TQelDateTimePicker *InitialTimePicker = nullptr;
      TQelDateTimePicker *EndingDatePicker = nullptr;
      TQelDateTimePicker *EndingTimePicker = nullptr;
      TQelIntervalPicker *SelectionIntervalPicker = nullptr;
      TWinSpinEdit *BeginRecordNumberEdit1 = nullptr;
      TWinSpinEdit *EndRecordNumberEdit1 = nullptr;
      TWinSpinEdit *SelectionIntervalEdit1 = nullptr;
      wxButton *ApplyButton = nullptr;
      wxPanel *SelectionColorPanel = nullptr;
      wxButton *WallBrowseButton = nullptr;
      wxButton *CloseButton = nullptr;
      wxButton *HelpButton = nullptr;

   private:
      void Changed(TRangeAnswer const &answer, wxWindow *source);
      void SetSpanQuietly(std::int64_t milliseconds);
      void SelectionIntervalPickerChange();
      void FormPaint();

      IntfPtr<iViewSelection> FViewSelection;
      std::unique_ptr<TViewSelection> FTempViewSelection;
      SelectionRangeRules FRules;
      bool FEditing = false;
   };
}

#endif
