#ifndef PLOTWELL_GRAPHS_WX_XYGRAPHFORM_H
#define PLOTWELL_GRAPHS_WX_XYGRAPHFORM_H

#include "plotwell/graphs/XYGraphFormLogic.h"
#include "plotwell/graphs/wx/GraphFormBase.h"

#include <memory>

class wxButton;
class wxChoice;
class wxMenu;
class wxPanel;
class wxSplitterWindow;
class wxToolBar;

namespace Plotwell
{
   class iViewFile;
   class TGradientPanel;
   class TTransparentLabel;
   class TXYSeriesPanel;

   // The XY plot window: the values of one column selection against those
   // of another, row by row, as points; at the left the pairs' panel and
   // below it the "X:" and "Y:" lists of the selected pair, "Options ..."
   // and "Clear"; the tool bar's commands and the chart's pop-up menu. What
   // it does lives in TXYGraphFormLogic; the window shows it and hands it
   // the user's moves. The controller makes it, makes its model (graph type
   // 8), calls SetGraphModel and shows it, then copies the grid's
   // selections in; closing destroys it. GUI thread only.
   class TXYGraphForm: public TGraphFormBase, private iXYGraphFormView
   {
   public:
      // The window's own command; the shared ones are the base's.
      enum TTool : int
      {
         GraphSettings = GraphCommand::FirstOwn
      };

      explicit TXYGraphForm(wxWindow *parent = nullptr);
      ~TXYGraphForm() override;

      // The window keeps no file of its own.
      void SetViewFile(iViewFile *) {}
      iViewFile *GetViewFile() const noexcept { return nullptr; }
      void SetGraphModel(iBaseGraphModel *model);
      iBaseGraphModel *GetGraphModel() const noexcept { return FLogic->GetGraphModel(); }
      TXYGraphFormLogic &Logic() noexcept { return *FLogic; }
      Chart::ChartWindow &ChartView() noexcept { return *FChartWindow; }
      Chart::Chart &TeeChart() noexcept;

      // iGraphForm
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override { return TXYGraphFormLogic::SubscribedMessages(); }

      void GraphSettingsClick();
      void HelpButtonClick();
      void Button2Click();
      // Nothing: the window shows no selection text.
      void ShowSelectionText() {}

      wxToolBar *GraphToolBar = nullptr;
      wxSplitterWindow *Splitter1 = nullptr;
      wxPanel *Panel2 = nullptr;
      TXYSeriesPanel *XYSeriesPanel = nullptr;
      TGradientPanel *GradientPanel1 = nullptr;
      TTransparentLabel *Label2 = nullptr;
      wxChoice *XMarginComboBox = nullptr;
      TTransparentLabel *Label1 = nullptr;
      wxChoice *YMarginComboBox = nullptr;
      wxButton *OptionsButton = nullptr;
      wxButton *Button2 = nullptr;
      wxButton *HelpButton = nullptr;

   protected:
      iBaseGraphModel *ActivatedModel() override;
      TGraphCommandState *CommandState() override { return FLogic != nullptr ? &FLogic->Commands() : nullptr; }
      std::string PrintCaption() override;
      void UndoZoomCommand() override;

   private:
      // iXYGraphFormView
      void FillLists(std::vector<std::string> const &names) override;
      void SelectListItems(int x_index, int y_index) override;
      bool AskExcessiveRecords(std::string const &text) override;
      void SeriesListChanged() override;
      void SelectedSeriesChanged(TXYSeriesHolder *holder) override;
      void DeleteSeriesHolder(TXYSeriesHolder *holder) override;
      void HideForm() override { TGraphFormBase::HideForm(); }
      void ShowForm() override { TGraphFormBase::ShowForm(); }
      void CloseForm() override;

      void BuildControls();
      wxPanel *BuildLeftSide(wxWindow *parent);
      void BuildToolBar();
      void KeepLabelRoom();

      std::unique_ptr<TXYGraphFormLogic> FLogic;
      bool FLabelRoomKept = false;
   };
}

#endif
