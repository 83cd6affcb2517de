#ifndef PLOTWELL_GRAPHS_WX_GRAPHFORM_H
#define PLOTWELL_GRAPHS_WX_GRAPHFORM_H

#include "plotwell/graphs/GraphFormLogic.h"
#include "plotwell/graphs/wx/GraphFormBase.h"

#include <functional>
#include <memory>

class wxButton;
class wxComboBox;
class wxMenu;
class wxPanel;
class wxScrollBar;
class wxSplitterWindow;
class wxStaticText;
class wxToolBar;

namespace Plotwell
{
   class iGraphModel;
   class TGradientGroupbox;
   class TGradientPanel;
   class TQelIntervalPicker;
   class TSelectionPanel;
   class TTransparentLabel;

   // The line graph window: a chart of one line series per column
   // selection of a line-graph model, with the scroll bar under it, the
   // graph cursor and a status panel per axis band; at the left the
   // selection panel and the graph width (records or time); the tool bar's
   // commands and the chart's pop-up menu. What it does lives in
   // TGraphFormLogic; the window shows it and hands it the user's moves.
   // The controller makes it with its model, gives every selection its
   // chart, calls SetGraphModel and shows it; closing destroys it. GUI
   // thread only.
   class TGraphForm: public TGraphFormBase, private iGraphFormView
   {
   public:
      // The window's own tools; the shared ones are the base's.
      enum TTool : int
      {
         StatisticsButton = LineGraphCommand::Statistics,
         ScrollLockButton = LineGraphCommand::ScrollLock,
         GraphSettings = LineGraphCommand::GraphSettings,
         CursorButton = LineGraphCommand::Cursor,
         CommonAxisButton = LineGraphCommand::CommonAxis,
         SynchronizeButton = LineGraphCommand::Synchronize
      };
      // The chart's pop-up menu: the tools' commands.
      enum TPopupItem : int
      {
         PopupExport = SaveDataButton,
         PopupCopy = CopyToClipboard,
         PopupPrint = PrintPreviewButton,
         PopupOptions = GraphSettings
      };
      static constexpr int HelpContextNumber = 20;

      explicit TGraphForm(wxWindow *parent = nullptr);
      ~TGraphForm() override;

      void SetGraphModel(iGraphModel *model);
      iGraphModel *GetGraphModel() const noexcept { return FLogic->GetGraphModel(); }
      TGraphFormLogic &Logic() noexcept { return *FLogic; }
      Chart::ChartWindow &ChartView() noexcept { return *FChartWindow; }

      // iGraphForm
      // iObserver: the model's and the files' news go to the logic.
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override { return FLogic->GetSubscribedMessages(); }

      // The commands, as the tools, buttons and the pop-up menu give them.
      void StatisticsButtonClick();
      void GraphSettingsClick();
      void HelpButtonClick();

      TSelectionPanel *SelectionPanel = nullptr;
      TGradientPanel *GradientPanel1 = nullptr;
      TGradientGroupbox *GraphWidthGroupbox = nullptr;
      TTransparentLabel *Label1 = nullptr;
      TTransparentLabel *Label2 = nullptr;
      TQelIntervalPicker *GraphIntervalPicker = nullptr;
      wxComboBox *NumberComboBox = nullptr;
      wxComboBox *AxisComboBox = nullptr;
      wxButton *ApplyButton = nullptr;
      wxButton *OptionsButton = nullptr;
      wxButton *Button2 = nullptr;
      wxButton *HelpButton = nullptr;
      wxScrollBar *ScrollBar = nullptr;
      wxToolBar *GraphToolBar = nullptr;
      wxSplitterWindow *Splitter1 = nullptr;

   protected:
      iBaseGraphModel *ActivatedModel() override;
      void GradientShown(bool visible) override;
      std::string PrintCaption() override;
      void UndoZoomCommand() override;

   private:
      // iGraphFormView
      void Changed(TGraphViewPart part) override;
      void ModelAttached(iGraphModel *model) override;
      bool AskExcessiveRecords(std::string const &text) override;
      void ProcessMessages() override;
      void FocusScrollBar() override;
      bool IntervalPickerFocused() override;
      bool EditFieldFocused() override;
      TChartPoint MousePosition() override;
      void HideForm() override { TGraphFormBase::HideForm(); }
      void ShowForm() override { TGraphFormBase::ShowForm(); }
      void CloseForm() override;

      void BuildControls();
      wxPanel *BuildGraphWidth(wxWindow *parent);
      void BuildToolBar();
      void PlaceGraphWidth();
      void KeepLabelRoom();
      void ShowScrollBar();
      void ShowCommands();
      void ShowGraphWidth();
      void ShowAxisList();
      void ShowStatusPanels();
      void OnCharHook(wxKeyEvent &event);
      void OnScrollBar(wxScrollEvent &event);
      void OnRecordKey(wxKeyEvent &event);

      std::unique_ptr<TGraphFormLogic> FLogic;
      // Set while the window writes a control, whose change event then is not the user's.
      bool FWriting = false;
      wxPanel *FChartHost = nullptr;
   };
}

#endif
