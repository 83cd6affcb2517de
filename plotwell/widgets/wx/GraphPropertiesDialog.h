#ifndef PLOTWELL_WIDGETS_WX_GRAPHPROPERTIESDIALOG_H
#define PLOTWELL_WIDGETS_WX_GRAPHPROPERTIESDIALOG_H

#include "plotwell/runtime/wx/QelForm.h"
#include "plotwell/widgets/wx/ChartLookGroups.h"

#include <wx/dialog.h>

#include <cstdint>

class wxButton;
class wxCheckBox;
class wxTextCtrl;

namespace Plotwell
{
   namespace Chart
   {
      class Chart;
   }
   class iBaseGraphModel;

   // The smaller "Graphing Options" of any graph window: back-wall colour
   // and gradient, margins and title, each written into the chart at once
   // and kept; there is no Cancel. The window makes it for one modal run.
   // GUI thread only.
   class TGraphPropertiesDialog: public TQelForm<wxDialog>
   {
   public:
      // A window of its own, over none: owner only makes it.
      explicit TGraphPropertiesDialog(wxWindow *owner = nullptr);

      void SetGraphModel(iBaseGraphModel *model);
      iBaseGraphModel *GetGraphModel() const noexcept { return FGraphModel; }

      static constexpr std::int32_t HelpContextNumber = 410;
      static constexpr int DesignWidth = 392;
      static constexpr int DesignHeight = 214;

      TChartLookGroups Look;
      TColorSwatch *stWallColor = nullptr;
      wxButton *WallBrowseButton = nullptr;
      wxButton *GradientButton = nullptr;
      wxCheckBox *cbUseGradient = nullptr;
      wxTextCtrl *GraphTitleEdit = nullptr;
      wxCheckBox *cbShowGraphTitle = nullptr;
      wxButton *Button1 = nullptr;
      wxButton *OK_Button = nullptr;
      wxButton *Help_Button = nullptr;

   private:
      Chart::Chart *TheChart() const;
      void ReflectSettings();
      void UseGradientFromWall();
      void ShowGradients(bool visible);

      iBaseGraphModel *FGraphModel = nullptr;
   };
}

#endif
