#ifndef PLOTWELL_GRAPHS_WX_RAINFLOWFORM_H
#define PLOTWELL_GRAPHS_WX_RAINFLOWFORM_H

#include "plotwell/graphs/RainflowFormLogic.h"
#include "plotwell/graphs/wx/GraphFormBase.h"

#include <memory>

class wxButton;
class wxMenu;
class wxPanel;
class wxScrollBar;
class wxSplitterWindow;
class wxToolBar;

namespace Plotwell
{
   class iViewFile;
   class TFFTSelectionPanel;
   class TGradientGroupbox;
   class TGradientPanel;
   class TTransparentLabel;
   class TWinSpinEdit;

   // The rainflow window: the towers of the selected rainflow selection's
   // record in a turned 3-D chart with its rotation and elevation bars; at
   // the left the selection panel and below it the record and the
   // "Options ..." and "Clear" buttons; the tool bar's commands and the
   // chart's pop-up menu. What it does lives in TRainflowFormLogic; the
   // window shows it and hands it the user's moves. The controller makes
   // it, makes its model (graph type 2), calls SetViewFile and
   // SetGraphModel and shows it; closing destroys it. GUI thread only.
   class TRainflowForm: public TGraphFormBase, private iRainflowFormView
   {
   public:
      // The window's own commands; the shared ones are the base's.
      enum TTool : int
      {
         GraphSettings = GraphCommand::FirstOwn,
         RainflowInfoButton
      };

      explicit TRainflowForm(wxWindow *parent = nullptr);
      ~TRainflowForm() override;

      void SetViewFile(iViewFile *file);
      void SetGraphModel(iBaseGraphModel *model);
      iBaseGraphModel *GetGraphModel() const noexcept { return FLogic->GetGraphModel(); }
      TRainflowFormLogic &Logic() noexcept { return *FLogic; }
      Chart::ChartWindow &ChartView() noexcept { return *FChartWindow; }
      // The chart: the TeeChart property of the window.
      Chart::Chart &TeeChart() noexcept;

      // iGraphForm
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override { return TRainflowFormLogic::SubscribedMessages(); }

      // The window's own commands, as the tools, buttons and the pop-up menu give them.
      void GraphSettingsClick();
      void RainflowInfoButtonClick();
      void HelpButtonClick();

      wxToolBar *GraphToolBar = nullptr;
      wxSplitterWindow *Splitter1 = nullptr;
      wxPanel *Panel1 = nullptr;
      TFFTSelectionPanel *FFTSelectionPanel1 = nullptr;
      TGradientPanel *GradientPanel1 = nullptr;
      TGradientGroupbox *GradientGroupbox1 = nullptr;
      TTransparentLabel *Label2 = nullptr;
      TWinSpinEdit *RecordNumberEdit1 = nullptr;
      wxButton *OptionsButton = nullptr;
      wxButton *ClearButton = nullptr;
      wxButton *HelpButton = nullptr;
      wxScrollBar *VerticalRotationScrollBar = nullptr;
      wxScrollBar *RotationScrollBar = nullptr;

   protected:
      iBaseGraphModel *ActivatedModel() override;
      TGraphCommandState *CommandState() override { return FLogic != nullptr ? &FLogic->Commands() : nullptr; }
      std::string PrintCaption() override;
      void UndoZoomCommand() override;

   private:
      // iRainflowFormView
      void SetRecordBounds(std::uint32_t low, std::uint32_t high) override;
      void SetRecordValue(std::uint32_t row) override;
      void SetTypedRecord(std::uint32_t row) override;
      void SetOptionsEnabled(bool enabled) override;
      void SetUndoZoomEnabled(bool enabled) override;
      void HideForm() override { TGraphFormBase::HideForm(); }
      void ShowForm() override { TGraphFormBase::ShowForm(); }
      void CloseForm() override;

      void BuildControls();
      wxPanel *BuildLeftSide(wxWindow *parent);
      wxWindow *BuildChartSide(wxWindow *parent);
      void BuildToolBar();

      std::unique_ptr<TRainflowFormLogic> FLogic;
      // Set while the window writes a control, whose change event then is not the user's.
      bool FWriting = false;
   };
}

#endif
