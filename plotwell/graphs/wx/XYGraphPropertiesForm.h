#ifndef PLOTWELL_GRAPHS_WX_XYGRAPHPROPERTIESFORM_H
#define PLOTWELL_GRAPHS_WX_XYGRAPHPROPERTIESFORM_H

#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/wx/XYSeriesLookControls.h"
#include "plotwell/runtime/wx/QelForm.h"
#include "plotwell/widgets/SelectionEdits.h"
#include "plotwell/widgets/wx/ChartLookGroups.h"

#include <wx/dialog.h>

#include <array>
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
   class iBaseGraphModel;
   class TQelNumberEdit;
   class TWinSpinEdit;

   // "Graphing Options" of the XY window: titles, back wall and its
   // gradients, margins ("Visual Display"), and the scaling and title of
   // the Y (left) and X (bottom) axes, each written into the chart at once.
   // Setting the model takes the snapshot; every close but OK puts it back.
   // The window makes it for one modal run. GUI thread only.
   class TXYGraphPropertiesForm: public TQelForm<wxDialog>, private iAxisEditView
   {
   public:
      using TStoredSettings = TXYGraphOptionsEdit::TStored;

      // The controls of one axis page.
      struct TAxisPage
      {
         wxRadioButton *Automatic = nullptr;
         wxRadioButton *Custom = nullptr;
         wxCheckBox *Logarithmic = nullptr;
         TQelNumberEdit *Max = nullptr;
         TQelNumberEdit *Min = nullptr;
         wxButton *Apply = nullptr;
         wxCheckBox *ShowTitle = nullptr;
         wxButton *TitleFont = nullptr;
         wxTextCtrl *TitleEdit = nullptr;
      };

      static constexpr std::int32_t HelpContext = 310;
      // Changing the page sets the help button's context to the page + 540.
      static constexpr std::int32_t PageHelpBase = 540;

      explicit TXYGraphPropertiesForm(wxWindow *parent = nullptr);
      ~TXYGraphPropertiesForm() override;

      void SetGraphModel(iBaseGraphModel *model);
      void SetSeries(Chart::Series *series);
      void StoreSettings();
      void RestoreSettings();
      void ReflectSettings();
      TStoredSettings const &StoredSettings() const noexcept { return FEdit.Stored(); }

      // The page's help context: 310 "Visual Display", 311 "Points", 312
      // "Y Axis", 313 "X Axis".
      std::int32_t PageHelpContext() const;
      std::int32_t HelpButtonContext() const noexcept { return FHelpButtonContext; }

      // y true for the Y (left) axis.
      void AutomaticClick(bool y);
      void CustomClick(bool y);
      void LogarithmicClick(bool y);
      void ApplyClick(bool y);
      void UseGradientClick();
      void OkButtonClick();
      // Every end but OK puts the snapshot back first.
      void EndModal(int retCode) override;

      // Made before the look groups, which stand on the first page.
      wxNotebook *PageControl = nullptr;
      wxPanel *VisualPage = nullptr;
      TChartLookGroups Look;
      wxPanel *PointsPage = nullptr;
      wxPanel *YAxisPage = nullptr;
      wxPanel *XAxisPage = nullptr;
      wxCheckBox *cbUseGradient = nullptr;
      wxCheckBox *ShowLegendCheckBox = nullptr;
      wxChoice *LegendPositionComboBox = nullptr;
      TAxisPage Y, X;
      TColorSwatch *ColorPanel = nullptr;
      wxButton *ColorDialogButton = nullptr;
      wxChoice *SymbolComboBox = nullptr;
      wxCheckBox *cbShowMarks = nullptr;
      wxCheckBox *cbRoundFrame = nullptr;
      wxCheckBox *cbTransparent = nullptr;
      TWinSpinEdit *seDrawEvery = nullptr;
      TColorSwatch *stMarkColor = nullptr;
      wxButton *MarkColorButton = nullptr;
      wxChoice *cbMarkStyle = nullptr;
      wxButton *OKButton = nullptr;
      wxButton *CancelButton = nullptr;
      wxButton *HelpButton = nullptr;

   private:
      wxWindow *MakePages();
      void BuildVisualPage();
      wxPanel *BuildPointsPage();
      wxPanel *BuildAxisPage(TAxisPage &page, bool y);
      void BindAxisPage(TAxisPage &page, bool y);
      void BindPointsPage();
      static TEditAxis EditAxis(bool y) noexcept { return y ? TEditAxis::Y : TEditAxis::X; }
      TAxisPage &PageOf(bool y) noexcept { return y ? Y : X; }
      TAxisPage &PageOf(TEditAxis axis) noexcept { return axis == TEditAxis::X ? X : Y; }
      void ReflectAxis(TAxisPage &page, Chart::Axis &axis);
      // iAxisEditView
      void ReflectAll() override { ReflectSettings(); }
      void ShowLogarithmic(TEditAxis axis, bool checked) override;
      void EnableLogarithmic(TEditAxis axis, bool enabled) override;
      void EnableLimits(TEditAxis axis, bool enabled) override;
      void ShowMaximum(TEditAxis axis, double value) override;

      Chart::Series *FSeries = nullptr;
      TXYGraphOptionsEdit FEdit;
      TXYSeriesLookControls FPointsLook;
      std::int32_t FHelpButtonContext = HelpContext;
      bool FWriting = false;
   };
}

#endif
