#ifndef PLOTWELL_GRAPHS_WX_FFTPROPERTIESDIALOG_H
#define PLOTWELL_GRAPHS_WX_FFTPROPERTIESDIALOG_H

#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/wx/QelForm.h"
#include "plotwell/widgets/wx/ChartLookGroups.h"

#include <wx/dialog.h>

#include <cstdint>
#include <memory>
#include <string>

class wxButton;
class wxCheckBox;
class wxTextCtrl;

namespace Plotwell
{
   class iBaseGraphModel;
   class THistogramAxis;

   // "Graphing Options" of the FFT and histogram window: the chart's title,
   // back-wall colour and gradient and margins, each written into the chart
   // of the model's window at once. Setting the model keeps the chart's
   // look; Cancel (also Escape or closing the dialog) puts it back, OK
   // keeps what is on screen. The window makes it for one modal run. GUI
   // thread only.
   class TFFTPropertiesDialog: public TQelForm<wxDialog>
   {
   public:
      // The chart's look as the dialog found it.
      struct TStoredSettings
      {
         bool ShowGraphTitle = false;
         std::string GraphTitle;
         Chart::TColor BackWallColor = 0;
         bool UseGradient = false;
         std::unique_ptr<Chart::Gradient> Gradient;
         int TopMargin = 0, LeftMargin = 0, RightMargin = 0, BottomMargin = 0;
         // "Use Gradient" moves the panel's gradient too: Cancel puts it back.
         bool PanelGradient = false;
      };

      // Stands over the current graph's window.
      TFFTPropertiesDialog();

      void SetGraphModel(iBaseGraphModel *model);
      iBaseGraphModel *GetGraphModel() const noexcept { return FGraphModel; }
      void SetHistogramAxis(THistogramAxis *axis) noexcept { FHistogramAxis = axis; }
      THistogramAxis *GetHistogramAxis() const noexcept { return FHistogramAxis; }
      // The Help button's context (and F1's).
      void SetHelpContextNumber(std::int32_t context);
      std::int32_t GetHelpContextNumber() const noexcept { return FHelpContext; }

      void StoreSettings();
      void RestoreSettings();
      TStoredSettings const &StoredSettings() const noexcept { return FStoredSettings; }

      static constexpr std::int32_t DefaultHelpContext = 762;

      TChartLookGroups Look;
      wxCheckBox *cbShowGraphTitle = nullptr;
      wxTextCtrl *GraphTitleEdit = nullptr;
      wxButton *Button1 = nullptr;
      TColorSwatch *stWallColor = nullptr;
      wxButton *WallBrowseButton = nullptr;
      wxCheckBox *cbUseGradient = nullptr;
      wxButton *GradientButton = nullptr;
      wxButton *OkButton = nullptr;
      wxButton *CancelButton = nullptr;
      wxButton *HelpButton = nullptr;

   private:
      Chart::Chart *TheChart() const;
      void UseGradientClick();
      void ShowWallGradientState();

      iBaseGraphModel *FGraphModel = nullptr;
      THistogramAxis *FHistogramAxis = nullptr;
      TStoredSettings FStoredSettings;
      std::int32_t FHelpContext = DefaultHelpContext;
   };
}

#endif
