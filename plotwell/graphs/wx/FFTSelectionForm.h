#ifndef PLOTWELL_GRAPHS_WX_FFTSELECTIONFORM_H
#define PLOTWELL_GRAPHS_WX_FFTSELECTIONFORM_H

#include "plotwell/interfaces/GraphTypes.h"
#include "plotwell/interfaces/TProcessFieldInfo.h"
#include "plotwell/widgets/SelectionEdits.h"
#include "plotwell/runtime/wx/QelForm.h"

#include <wx/dialog.h>

#include <cstdint>
#include <string>
#include <vector>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxNotebook;
class wxPanel;
class wxRadioButton;
class wxTextCtrl;

namespace Plotwell
{
   class iBaseGraphModel;
   class iViewSelection;
   class TColorSwatch;
   class TQelNumberEdit;
   class TWinSpinEdit;

   // "Selection Properties" of one selection of an FFT or histogram window:
   // its name and colour, how its bins are coloured, its value marks, and
   // its value axis ("Y Axis"), the axis of its second plot ("Y Axis 2", the
   // phase of a paired FFT output) and its bin axis ("X Axis", in bin
   // numbers from 1). Every change shows on the chart at once; OK keeps
   // them and tells the model, Cancel puts back what was there. The opener
   // sets the graph type and the model, then the selection, shows it
   // modally and frees it. GUI thread only.
   class TFFTSelectionForm: public TQelForm<wxDialog>, private iAxisEditView
   {
   public:
      using TStoredSettings = TFFTSelectionEdit::TStored;

      // Stands over the current graph's window when there is one, else over owner.
      explicit TFFTSelectionForm(wxWindow *owner = nullptr);

      void SetGraphType(TProcessType value) noexcept { FGraphType = value; }
      void SetGraphModel(iBaseGraphModel *model) noexcept
      {
         FGraphModel = model;
         FEdit.SetGraphModel(model);
      }
      // Stores the settings and fills the controls; none does nothing.
      void SetViewSelection(iViewSelection *selection);
      iViewSelection *GetViewSelection() const noexcept { return FEdit.Selection(); }
      TStoredSettings const &StoredSettings() const noexcept { return FEdit.Stored(); }
      TFFTSelectionEdit &Edit() noexcept { return FEdit; }
      // The help page of the page shown, by graph type; 0 for none.
      std::int32_t PageHelpContext() const;

      static constexpr int DesignWidth = 376;
      static constexpr int DesignHeight = 326;
      static constexpr int MaxDrawEvery = 500;
      static constexpr double LimitRange = 2147483647;
      // The Help button's own context follows the page from this one.
      static constexpr std::int32_t PageHelpContextBase = 510;

      wxNotebook *PageControl = nullptr;
      wxPanel *DisplayPage = nullptr;
      wxPanel *YAxisPage = nullptr;
      wxPanel *YAxis2Page = nullptr;
      wxPanel *XAxisPage = nullptr;
      // Display
      wxTextCtrl *SelectionNameEdit = nullptr;
      TColorSwatch *ColorPanel = nullptr;
      wxButton *ColorDialogButton = nullptr;
      wxRadioButton *RandomColorRadioButton = nullptr;
      wxRadioButton *RandomRowColorRadioButton = nullptr;
      wxRadioButton *UseSelectionColorRadioButton = nullptr;
      wxCheckBox *cbShowMarks = nullptr;
      wxCheckBox *cbRoundFrame = nullptr;
      wxCheckBox *cbTransparent = nullptr;
      wxChoice *cbMarkStyle = nullptr;
      TColorSwatch *stMarkColor = nullptr;
      wxButton *MarkColorButton = nullptr;
      TWinSpinEdit *seDrawEvery = nullptr;
      // The controls of one axis page.
      struct TAxisPage
      {
         TQelNumberEdit *MaxValueNumberEdit = nullptr;
         TQelNumberEdit *MinValueNumberEdit = nullptr;
         wxButton *ApplyButton = nullptr;
         wxRadioButton *AutomaticScalingRadioButton = nullptr;
         wxRadioButton *CustomScalingRadioButton = nullptr;
         wxCheckBox *LogarithmicCheckbox = nullptr;
         wxCheckBox *AxisTitleCheckBox = nullptr;
         wxButton *AxisFontButton = nullptr;
         wxTextCtrl *AxisTitleEdit = nullptr;
         wxCheckBox *ExponentialNotationCheckBox = nullptr;
      };
      TAxisPage Y, Y2, X;
      wxButton *OkButton = nullptr;
      wxButton *CancelButton = nullptr;
      wxButton *HelpButton = nullptr;

      void OkButtonClick();
      void CancelButtonClick();
      void HelpButtonClick();

   private:
      wxPanel *BuildDisplayPage();
      wxPanel *BuildAxisPage(TAxisPage &page, wxString const &name, bool notation);
      void BindHandlers();
      void BindAxisPage(TAxisPage &page, TEditAxis kind);
      TAxisPage &PageOf(TEditAxis kind);

      void ReflectSettings();
      void ReflectAxis(TAxisPage &page, Chart::Axis &axis, double offset, Chart::Axis &title);
      // iAxisEditView
      void ReflectAll() override;
      void ShowLogarithmic(TEditAxis axis, bool checked) override;
      void EnableLogarithmic(TEditAxis axis, bool enabled) override;
      void EnableLimits(TEditAxis axis, bool enabled) override;
      void ShowMaximum(TEditAxis axis, double value) override;

      void ColorDialogButtonClick();
      void ShowMarksClick();
      void MarkColorButtonClick();
      void DrawEveryChange(int source);

      TProcessType FGraphType = ptFFT;
      iBaseGraphModel *FGraphModel = nullptr;
      TFFTSelectionEdit FEdit;
   };
}

#endif
