#ifndef PLOTWELL_GRAPHS_WX_RAINFLOWSELECTIONFORM_H
#define PLOTWELL_GRAPHS_WX_RAINFLOWSELECTIONFORM_H

#include "plotwell/interfaces/GraphTypes.h"
#include "plotwell/widgets/SelectionEdits.h"
#include "plotwell/runtime/wx/QelForm.h"

#include <wx/dialog.h>

#include <cstdint>
#include <string>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxNotebook;
class wxPanel;
class wxRadioButton;
class wxTextCtrl;

namespace Plotwell
{
   class iViewSelection;
   class TColorSwatch;
   class TQelNumberEdit;
   class TWinSpinEdit;

   // "Selection Properties" of one plot of a rainflow window: its name and
   // colour, its value marks, its cycle-count axis ("Z Axis": limits,
   // scaling, title) and the title of its amplitude-bin axis ("Y Axis").
   // Every change shows on the towers at once; OK keeps them and tells the
   // controller and the graph, Cancel puts back what was there. The opener
   // sets the selection, shows it modally and frees it. GUI thread only.
   class TRainflowSelectionForm: public TQelForm<wxDialog>, private iAxisEditView
   {
   public:
      using TStoredSettings = TRainflowSelectionEdit::TStored;

      // Stands over the current graph's window when there is one, else over owner.
      explicit TRainflowSelectionForm(wxWindow *owner = nullptr);

      // Stores the settings and fills the controls; none does nothing.
      void SetViewSelection(iViewSelection *selection);
      iViewSelection *GetViewSelection() const noexcept { return FEdit.Selection(); }
      TStoredSettings const &StoredSettings() const noexcept { return FEdit.Stored(); }

      static constexpr int DesignWidth = 372;
      static constexpr int DesignHeight = 336;
      static constexpr int MaxDrawEvery = 500;
      static constexpr double LimitRange = 2147483647;
      static constexpr std::int32_t DisplayHelpContext = 420;
      static constexpr std::int32_t AxesHelpContext = 421;

      wxNotebook *PageControl1 = nullptr;
      wxPanel *DisplayPage = nullptr;
      wxPanel *AxesPage = nullptr;
      wxTextCtrl *SelectionNameEdit = nullptr;
      TColorSwatch *ColorPanel = nullptr;
      wxButton *ColorDialogButton = nullptr;
      wxCheckBox *cbShowMarks = nullptr;
      wxCheckBox *cbRoundFrame = nullptr;
      wxCheckBox *cbTransparent = nullptr;
      wxChoice *cbMarkStyle = nullptr;
      TColorSwatch *stMarkColor = nullptr;
      wxButton *MarkColorButton = nullptr;
      TWinSpinEdit *seDrawEvery = nullptr;
      TQelNumberEdit *MaxValueNumberEdit = nullptr;
      TQelNumberEdit *MinValueNumberEdit = nullptr;
      wxButton *ApplyButton = nullptr;
      wxRadioButton *AutomaticScalingRadioButton = nullptr;
      wxRadioButton *CustomScalingRadioButton = nullptr;
      wxCheckBox *LogarithmicCheckbox = nullptr;
      wxCheckBox *cbShowAxisTitle = nullptr;
      wxButton *AxisTitleBrowseButton = nullptr;
      wxTextCtrl *AxisTitleEdit = nullptr;
      wxCheckBox *cbShowXAxis = nullptr;
      wxButton *XAxisFontButton = nullptr;
      wxTextCtrl *XAxisTitleEdit = nullptr;
      wxButton *OkButton = nullptr;
      wxButton *CancelButton = nullptr;
      wxButton *HelpButton = nullptr;

      void ApplyButtonClick();
      void OkButtonClick();
      void CancelButtonClick();
      void HelpButtonClick();

   private:
      wxPanel *BuildDisplayPage();
      wxPanel *BuildAxesPage();
      void BindHandlers();
      void ShowLimits();
      // iAxisEditView: the one axis page edits the cycle-count axis.
      void ReflectAll() override;
      void ShowLogarithmic(TEditAxis, bool) override {}
      void EnableLogarithmic(TEditAxis, bool) override {}
      void EnableLimits(TEditAxis, bool) override {}
      void ShowMaximum(TEditAxis axis, double value) override;

      void ColorDialogButtonClick();
      void MarkColorButtonClick();
      void DrawEveryChange(int source);

      TRainflowSelectionEdit FEdit;
   };
}

#endif
