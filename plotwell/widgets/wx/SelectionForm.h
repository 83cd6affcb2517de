#ifndef PLOTWELL_WIDGETS_WX_SELECTIONFORM_H
#define PLOTWELL_WIDGETS_WX_SELECTIONFORM_H

#include "plotwell/interfaces/GraphTypes.h"
#include "plotwell/graphs/chart/Pen.h"
#include "plotwell/graphs/chart/Series.h"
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

   // What the selection itself keeps of the same settings: a graph rebuilt
   // after Cancel draws the series from these, so Cancel puts them back too.
   struct TStoredSelectionSettings
   {
      bool Automatic = true;
      bool ShowMarks = false;
      std::int32_t MarksDrawEvery = 1;
      bool MarksRoundFrame = false;
      bool MarksTransparent = false;
      TColor MarkColor = 0;
      TSeriesMarksStyle MarksStyle = smsValue;
      std::int32_t LineWidth = 1;
      TPenStyle PenStyle = psSolid;
   };

   // "Selection Properties": how one plotted selection of a line graph is
   // drawn (name, colour, trace), its own vertical axis and its value
   // marks. Every change shows on the graph at once; OK keeps them and
   // tells the controller and the graph, Cancel puts back what was there.
   // The caller makes it, sets the selection, shows it modally and frees
   // it. GUI thread only.
   class TSelectionForm: public TQelForm<wxDialog>
   {
   public:
      // What the dialog may change, as it stood when the selection was set.
      struct TStoredSettings
      {
         TColor Color = 0;
         bool Logarithmic = false;
         bool Automatic = true;
         double AxisMaximum = 0;
         double AxisMinimum = 0;
         bool ShowAxisTitle = false;
         std::string AxisTitleText;
         std::string SelectionName;
         bool SeriesMarksVisible = false;
         std::int32_t SeriesMarksDrawEvery = 1;
         Chart::MarksShape SeriesMarksShapeStyle = Chart::MarksShape::Rectangle;
         bool SeriesMarksTransparent = false;
         TColor SeriesMarksColor = 0;
         Chart::MarksStyle SeriesMarksStyle = Chart::MarksStyle::Value;
         TSeriesPointerStyle SymbolStyle = psRectangle;
         std::int32_t PenWidth = 1;
         Chart::PenStyle PenStyle = Chart::PenStyle::Solid;
      };

      // Stands over the current graph's window when there is one, else over owner.
      explicit TSelectionForm(wxWindow *owner = nullptr);

      // Stores the settings and fills the controls; none does nothing.
      void SetViewSelection(iViewSelection *selection);
      iViewSelection *GetViewSelection() const noexcept { return FViewSelection; }
      TStoredSettings const &StoredSettings() const noexcept { return FStoredSettings; }

      // Help contexts of the three pages, shown by Help and F1.
      static constexpr std::int32_t DisplayHelpContext = 120;
      // The Help button's own context follows the page from this one.
      static constexpr std::int32_t PageHelpContextBase = 550;
      static constexpr int MaxDrawEvery = 500;
      static constexpr int MaxLineWidth = 10;
      static constexpr double LimitRange = 2147483647;

      wxButton *OkButton = nullptr;
      wxButton *CancelButton = nullptr;
      wxButton *HelpButton = nullptr;
      wxNotebook *PageControl1 = nullptr;
      wxPanel *TabSheet1 = nullptr;
      wxPanel *TabSheet2 = nullptr;
      wxPanel *TabSheet3 = nullptr;
      // Display
      wxTextCtrl *SelectionNameEdit = nullptr;
      TColorSwatch *ColorPanel = nullptr;
      wxButton *ColorDialogButton = nullptr;
      TWinSpinEdit *seLineWidth = nullptr;
      wxChoice *cbLineStyle = nullptr;
      wxChoice *SymbolComboBox = nullptr;
      // Y Axis
      TQelNumberEdit *MaxValueNumberEdit = nullptr;
      TQelNumberEdit *MinValueNumberEdit = nullptr;
      wxButton *ApplyButton = nullptr;
      wxRadioButton *AutomaticScalingRadioButton = nullptr;
      wxRadioButton *CustomScalingRadioButton = nullptr;
      wxCheckBox *LogarithmicCheckbox = nullptr;
      wxCheckBox *cbShowAxisTitle = nullptr;
      wxButton *AxisTitleBrowseButton = nullptr;
      wxTextCtrl *AxisTitleEdit = nullptr;
      // Marks
      wxCheckBox *cbShowMarks = nullptr;
      wxCheckBox *cbRoundFrame = nullptr;
      wxCheckBox *cbTransparent = nullptr;
      wxChoice *cbMarkStyle = nullptr;
      wxButton *MarkColorButton = nullptr;
      TWinSpinEdit *seDrawEvery = nullptr;
      TColorSwatch *stMarkColor = nullptr;

      // The handlers, as the controls call them.
      void HelpButtonClick();
      void ApplyButtonClick();
      void OkButtonClick();
      void CancelButtonClick();

   private:
      wxPanel *BuildDisplayPage();
      wxPanel *BuildAxisPage();
      wxPanel *BuildMarksPage();
      void Bind_handlers();

      void Store();
      void Reflect();
      void Restore();
      void EnableLimitEdits();
      void EnableLogarithmic();

      void ColorDialogButtonClick();
      void LineWidthChange(int source);
      void LineStyleChange();
      void SymbolComboBoxChange();
      void AutomaticScalingClick();
      void CustomScalingClick();
      void LogarithmicClick();
      void ShowAxisTitleClick();
      void AxisTitleBrowseClick();
      void AxisTitleEditChange();
      void ShowMarksClick();
      void RoundFrameClick();
      void TransparentClick();
      void MarkStyleChange();
      void MarkColorButtonClick();
      void DrawEveryChange(int source);

      iViewSelection *FViewSelection = nullptr;
      TStoredSettings FStoredSettings;
      TStoredSelectionSettings FStoredSelection;
   };
}

#endif
