#ifndef PLOTWELL_GRAPHS_WX_FFTSELECTIONFORM_H
#define PLOTWELL_GRAPHS_WX_FFTSELECTIONFORM_H

#include "plotwell/interfaces/GraphTypes.h"
#include "plotwell/interfaces/TProcessFieldInfo.h"
#include "plotwell/graphs/SeriesMarksSettings.h"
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
   namespace Chart
   {
      class Axis;
   }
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
   class TFFTSelectionForm: public TQelForm<wxDialog>
   {
   public:
      // One axis as the dialog found it.
      struct TAxisSettings
      {
         bool Automatic = true;
         double Maximum = 0, Minimum = 0;
         bool Logarithmic = false, ExponentialNotation = false, ShowAxisTitle = false;
         std::string TitleText;
      };
      using TMarksSettings = TSeriesMarksSettings;
      // What the dialog may change, as it stood when the selection was set.
      struct TStoredSettings
      {
         TColor Color = 0;
         std::string SelectionName;
         bool ColorEachRow = false, ColorEachPoint = false;
         TMarksSettings SeriesMarks;
         TAxisSettings YAxis, YAxis2, XAxis;
         // The selection's own marks flags, the second plot's marks and
         // every other series of the selection: Cancel puts them back too.
         bool ShowMarks = false, MarksRoundFrame = false, MarksTransparent = false;
         std::int32_t MarksDrawEvery = 1;
         TColor MarkColor = 0;
         TSeriesMarksStyle MarksStyle = smsValue;
         TMarksSettings SecondaryMarks;
         std::vector<std::pair<Chart::Series *, TMarksSettings>> TaggedMarks;
      };

      // Stands over the current graph's window when there is one, else over owner.
      explicit TFFTSelectionForm(wxWindow *owner = nullptr);

      void SetGraphType(TProcessType value) noexcept { FGraphType = value; }
      void SetGraphModel(iBaseGraphModel *model) noexcept { FGraphModel = model; }
      // Stores the settings and fills the controls; none does nothing.
      void SetViewSelection(iViewSelection *selection);
      iViewSelection *GetViewSelection() const noexcept { return FViewSelection; }
      TStoredSettings const &StoredSettings() const noexcept { return FStoredSettings; }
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
      enum class TAxisKind
      {
         Y,
         Y2,
         X
      };

      wxPanel *BuildDisplayPage();
      wxPanel *BuildAxisPage(TAxisPage &page, wxString const &name, bool notation);
      void BindHandlers();
      void BindAxisPage(TAxisPage &page, TAxisKind kind);

      void StoreSettings();
      void RestoreSettings();
      void ReflectSettings();
      void ReflectAxis(TAxisPage &page, Chart::Axis &axis, double offset, Chart::Axis &title);
      void EnableControls();
      bool ChartIs3D() const;
      Chart::Chart *WindowChart() const;
      // The axes an axis page edits: one, or both bin axes.
      std::vector<Chart::Axis *> AxesOf(TAxisKind kind) const;
      Chart::Axis *TitleAxisOf(TAxisKind kind) const;
      TAxisPage &PageOf(TAxisKind kind);

      void ApplyClick(TAxisKind kind);
      void AutomaticClick(TAxisKind kind);
      void CustomClick(TAxisKind kind);
      void LogarithmicClick(TAxisKind kind);
      void TitleBoxClick(TAxisKind kind);
      void TitleEditChange(TAxisKind kind);
      void FontClick(TAxisKind kind);
      void NotationClick(TAxisKind kind);
      // Whether the shown record's output holds a negative value.
      bool OutputHasNegative() const;

      void ColorDialogButtonClick();
      void ColorEachBinClick();
      void ColorEachPlotClick();
      void UseSelectionColorClick();
      void BlackenValueAxes();
      void SelectionEdited();
      // Every series a marks control writes: the selection's, its second
      // plot's and the window chart's others of the selection.
      std::vector<Chart::Series *> MarkedSeries() const;
      void ShowMarksClick();
      void RoundFrameClick();
      void TransparentClick();
      void MarkStyleChange();
      void MarkColorButtonClick();
      void DrawEveryChange(int source);

      iViewSelection *FViewSelection = nullptr;
      TProcessType FGraphType = ptFFT;
      iBaseGraphModel *FGraphModel = nullptr;
      TStoredSettings FStoredSettings;
      // The colour dialog's colour: the selection's, or the last chosen.
      TColor FDialogColor = 0;
   };
}

#endif
