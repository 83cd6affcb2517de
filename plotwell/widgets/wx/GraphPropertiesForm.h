#ifndef PLOTWELL_WIDGETS_WX_GRAPHPROPERTIESFORM_H
#define PLOTWELL_WIDGETS_WX_GRAPHPROPERTIESFORM_H

#include "plotwell/interfaces/GraphTypes.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/wx/QelForm.h"
#include "plotwell/widgets/wx/ChartLookGroups.h"

#include <wx/dialog.h>

#include <cstdint>
#include <string>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

namespace Plotwell
{
   class iGraphModel;

   struct TMarginPositions
   {
      int Left = 0, Top = 0, Right = 0, Bottom = 0;
   };

   // What the dialog can change, as it stood when it was shown.
   struct CachedSettingsRecord
   {
      TColor Color = 0;
      bool UseGradient = false;
      TColor BWColor = 0;
      bool BWUseGradient = false;
      bool ShowLegend = false;
      bool ConnectPoints = false;
      bool ReplaceNAN = false;
      TLineOption LineOption = soLineOnly;
      bool DrawAllPoints = false;
      TMarginPositions MarginPositions;
      Chart::LegendAlignment Alignment = Chart::LegendAlignment::Right;
      std::string TitleText;
      bool ShowGraphTitle = false;
      bool UseRecordAxis = false;
   };

   // "Graphing Options" of a line graph window: the chart's walls, panel,
   // margins, title and legend, and the model's plotting options, each
   // written at once. Showing takes a snapshot; Cancel writes it back, OK
   // keeps what is on screen. The window makes it for one modal run and
   // reads FPlottingOptionsChanged after. GUI thread only.
   class TGraphPropertiesForm: public TQelForm<wxDialog>
   {
   public:
      // Stands over the current graph's window when there is one, else over owner.
      explicit TGraphPropertiesForm(wxWindow *owner = nullptr);

      // Keeps the model and shows its state; none only keeps it.
      void SetGraphModel(iGraphModel *model);
      iGraphModel *GetGraphModel() const noexcept { return FGraphModel; }

      // Takes the snapshot, then runs modally.
      int ShowModal() override;
      CachedSettingsRecord const &CachedSettings() const noexcept { return FCachedSettings; }

      // Set once the "Plotting Options" group was used.
      bool FPlottingOptionsChanged = false;
      // The record-axis box was used during this run.
      bool RecordAxisUsed() const noexcept { return FRecordAxisUsed; }

      static constexpr std::int32_t HelpContextNumber = 110;

      TChartLookGroups Look;
      // Back wall ("Chart Color ")
      TColorSwatch *stWallColor = nullptr;
      wxButton *WallBrowseButton = nullptr;
      wxButton *WallGradientButton = nullptr;
      wxRadioButton *BWSolidRadioButton = nullptr;
      wxRadioButton *BWGradientRadioButton = nullptr;
      // Chart panel ("Chart Background Color ")
      TColorSwatch *ColorPanel = nullptr;
      wxButton *ColorButton = nullptr;
      wxButton *GradientButton = nullptr;
      wxRadioButton *SolidRadioButton = nullptr;
      wxRadioButton *GradientRadioButton = nullptr;
      // Titles
      wxTextCtrl *GraphTitleEdit = nullptr;
      wxCheckBox *cbShowGraphTitle = nullptr;
      wxButton *GraphTitleBrowseButton = nullptr;
      // Legend
      wxCheckBox *ShowLegendCheckBox = nullptr;
      wxChoice *LegendPositionComboBox = nullptr;
      // Points
      wxCheckBox *DrawAllPointsCheckbox = nullptr;
      wxCheckBox *IgnoreNullsCheckBox = nullptr;
      wxRadioBox *PlottingOptionsRadioGroup = nullptr;
      // X Axis
      wxCheckBox *UseRecordAxisCheckBox = nullptr;
      wxButton *OKButton = nullptr;
      wxButton *CancelButton = nullptr;
      wxButton *HelpButton = nullptr;

   private:
      wxSizer *BuildBackWall();
      wxSizer *BuildPanel();
      wxSizer *BuildLegend();
      wxSizer *BuildPoints();
      wxSizer *BuildXAxis();

      Chart::Chart *TheChart() const;
      void ReflectSettings();
      void CacheSettings();
      void RestoreCachedSettings();
      void SetAxisTypes(TViewAxisType type, bool timeScrolling);

      void WallRadiosFromGradient();
      void PanelRadiosFromGradient();
      void ShowLegendClick();
      void PanelColorClick();
      void PanelGradientClick();
      void PlottingOptionsClick();
      void UseRecordAxisClick();

      iGraphModel *FGraphModel = nullptr;
      CachedSettingsRecord FCachedSettings;
      bool FRecordAxisUsed = false;
   };
}

#endif
