#ifndef PLOTWELL_GRAPHS_WX_FFTFORM_H
#define PLOTWELL_GRAPHS_WX_FFTFORM_H

#include "plotwell/graphs/FFTFormLogic.h"
#include "plotwell/graphs/wx/GraphFormBase.h"

#include <functional>
#include <memory>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxMenu;
class wxPanel;
class wxRadioButton;
class wxScrollBar;
class wxToolBar;

namespace Plotwell
{
   class iViewFile;
   class TFFTSelectionPanel;
   class TGradientPanel;
   class TQelNumberEdit;
   class TQelUpDown;
   class TTransparentLabel;
   class TWinSpinEdit;

   // The FFT and histogram window: the bands of the model's row selections
   // in one chart with the 3-D view's rotation and elevation bars beside
   // it; at the left the selection panel, above the chart the options
   // (record, 3-D view and its number of plots, series kind, combined axis,
   // bin numbers or ranges); the tool bar's commands and the chart's pop-up
   // menu. What it
   // does lives in TFFTFormLogic; the window shows it and hands it the
   // user's moves. The controller makes it, sets its graph type, makes its
   // model, calls SetViewFile and SetGraphModel and shows it; closing
   // destroys it. GUI thread only.
   class TFFTForm: public TGraphFormBase, private iFFTFormView
   {
   public:
      // The window's own commands; the shared ones are the base's.
      enum TTool : int
      {
         GraphSettings = GraphCommand::FirstOwn,
         FFTInfoButton,
         CombineHistograms
      };
      static constexpr int HistogramHelpContext = 200;
      static constexpr int FFTHelpContext = 600;
      static constexpr int HistogramOptionsHelpContext = 210;
      static constexpr int FFTOptionsHelpContext = 610;
      // The chart's margins, left, top, right, bottom.
      static constexpr double Margins[4] = {13, 7, 7, 7};

      explicit TFFTForm(wxWindow *parent = nullptr);
      ~TFFTForm() override;

      // Histogram (1) or FFT (4): the caption too.
      void SetGraphType(TProcessType value);
      TProcessType GetGraphType() const noexcept { return FLogic->GetGraphType(); }
      void SetViewFile(iViewFile *file);
      void SetGraphModel(iBaseGraphModel *model);
      iBaseGraphModel *GetGraphModel() const noexcept { return FLogic->GetGraphModel(); }
      TFFTFormLogic &Logic() noexcept { return *FLogic; }
      Chart::ChartWindow &ChartView() noexcept { return *FChartWindow; }
      int HelpContextNumber() const noexcept;

      // iGraphForm
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override { return TFFTFormLogic::SubscribedMessages(); }

      // The commands, as the tools, buttons and the pop-up menu give them.
      void GraphSettingsClick();
      void FFTInfoButtonClick();
      void CombineHistogramsClick();
      void HelpButtonClick();

      TFFTSelectionPanel *FFTSelectionPanel1 = nullptr;
      TGradientPanel *OptionsPanel = nullptr;
      TTransparentLabel *Label1 = nullptr;
      TTransparentLabel *Label2 = nullptr;
      TQelNumberEdit *NumberOfPlotsNumberEdit = nullptr;
      TQelUpDown *QelUpDown1 = nullptr;
      TWinSpinEdit *RecordNumberEdit1 = nullptr;
      wxCheckBox *ThreeDViewCheckbox = nullptr;
      wxChoice *SeriesTypeComboBox = nullptr;
      wxCheckBox *CombinedAxisCheckBox = nullptr;
      wxRadioButton *ShowValuesRadioButton = nullptr;
      wxRadioButton *ViewBinsRadioButton = nullptr;
      wxButton *OptionsButton = nullptr;
      wxButton *Button2 = nullptr;
      wxButton *HelpButton = nullptr;
      wxScrollBar *RotationScrollBar = nullptr;
      wxScrollBar *VerticalRotationScrollBar = nullptr;
      wxToolBar *GraphToolBar = nullptr;

   protected:
      iBaseGraphModel *ActivatedModel() override;
      TGraphCommandState *CommandState() override { return FLogic != nullptr ? &FLogic->Commands() : nullptr; }
      std::string PrintCaption() override;
      void UndoZoomCommand() override;

   private:
      // iFFTFormView
      void ReflectSettingState(TFFTSettingState const &state) override;
      void SetRecordBounds(std::uint32_t low, std::uint32_t high) override;
      void SetRecordValue(std::uint32_t row) override;
      void SetUndoZoomEnabled(bool enabled) override;
      void SetPanelCombined(bool combined) override;
      void HideForm() override { TGraphFormBase::HideForm(); }
      void ShowForm() override { TGraphFormBase::ShowForm(); }
      void CloseForm() override;

      void BuildControls();
      wxPanel *BuildOptions(wxWindow *parent);
      void BuildToolBar();
      void SetupChart();

      std::unique_ptr<TFFTFormLogic> FLogic;
      // Set while the window writes a control, whose change event then is not the user's.
      bool FWriting = false;
      wxPanel *FChartHost = nullptr;
   };
}

#endif
