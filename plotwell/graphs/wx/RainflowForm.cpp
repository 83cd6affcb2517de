/*
 * Assembles the rainflow window, with the selection panel and record options left of a splitter
 * and the turnable chart on the right, and connects it to a logic object it owns. User input goes
 * from the controls to the logic; the logic answers through the form's setters, and the model's
 * messages arrive through ObserverNotify. The record edit is written under a flag that keeps such
 * writes from coming back as input. Controls must exist before the logic, which takes the chart,
 * and closing undoes the ties in a set order: panel, logic, then model.
 */
#include "plotwell/graphs/wx/RainflowForm.h"

#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/SelectionDialogs.h"
#include "plotwell/graphs/SelectionPanelGeometry.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/wx/ChartWindow.h"
#include "plotwell/graphs/wx/FFTSelectionPanel.h"
#include "plotwell/graphs/wx/ViewChartExportForm.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/runtime/wx/WxFormWalker.h"
#include "plotwell/widgets/wx/GradientGroupBox.h"
#include "plotwell/widgets/wx/GradientPanel.h"
#include "plotwell/widgets/wx/GraphPropertiesDialog.h"
#include "plotwell/widgets/wx/WinSpinEdit.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <exception>

namespace Plotwell
{
   namespace
   {
      // The form's texts, translated with the form; the unit's own texts.
      char const *const FormContext = "RainflowForm";
      char const *const Context = "RainflowUnit";
      // The options panel's gradient: silver, the button face, a pale grey.
      constexpr Chart::TColor OptionsStopColor = 15790320;

      wxString Wx(std::string const &text) { return wxString::FromUTF8(text); }
      // Ids are looked up in the form's own context; the fallback serves when no translated text
      // is found.
      wxString FormText(char const *id, char const *fallback) { return Wx(getStr(id, FormContext, fallback)); }

   }

   TRainflowForm::TRainflowForm(wxWindow *parent): TGraphFormBase(parent, "Rainflow")
   {
      SetName(FormContext);
      // Must come before the logic, which needs the chart and its zooming from FChartWindow. The
      // callbacks set in here use FLogic, still null at this point, so none of them may run before
      // the next lines are done.
      BuildControls();
      iRainflowFormView &view = *this;
      FLogic = std::make_unique<TRainflowFormLogic>(view, *this, FChartWindow->GetChart(), FChartWindow->Zooming());
      BindChart(FChartWindow, FChartPopup);
      FChartWindow->OnMouseDown = [this](Chart::ChartMouse const &mouse) { FPress.Down(mouse.X, mouse.Y); };
      FFTSelectionPanel1->OnVisibilityChanged = [this](iViewSelection *selection, bool visible) {
         Guarded([&] { FLogic->SelectionVisibilityChanged(selection, visible); });
      };
      // Set before the call below, which applies the current gradient state again, now with this
      // flag on.
      FWallGradientsFollowPanel = true;
      SetGradientVisible(GradientVisible());
      ShowCommands();
      // Off until there is a model; SetGraphModel and the logic's SetOptionsEnabled switch it
      // afterwards.
      OptionsButton->Enable(false);
      SetHelpContext(this, RainflowView::HelpContext);
      SetHelpContext(HelpButton, RainflowView::HelpContext);
      BindThreeDKeys([this](bool down) { FLogic->PageKey(down); }, [this] { HelpButtonClick(); });
      // Destroy on a top-level window puts the deletion off until pending events are done, so code
      // that asked for the close can still return into a living form.
      Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { Destroy(); });
      // The window's first size holds what its sizer needs.
      wxSize const best = GetBestSize();
      SetSize(FromDIP(wxSize(std::max(best.GetWidth(), 900), std::max(best.GetHeight(), 600))));
      SetMinSize(best);
      FChartWindow->SetFocus();
   }

   // The model pointer is fetched first because it is needed after the logic is gone. Without a
   // model there is nobody to tell and nothing to release, and the rest is left out.
   TRainflowForm::~TRainflowForm()
   {
      // The chart window is a child and outlives this body, so its callback is cut before the
      // things it could use go away.
      FChartWindow->OnContextMenu = nullptr;
      PopupMenu = nullptr;
      iBaseGraphModel *const model = FLogic->GetGraphModel();
      if(model != nullptr)
         FFTSelectionPanel1->LeaveModel();
      // Out of the model and the files; the plots let go of their series
      // before the model goes.
      FLogic->Leave();
      FLogic.reset();
      if(model == nullptr)
         return;
      model->StopListening();
      // Asked before the announcement, whose listeners could change the answer. The model is
      // released here only if the controller did not hold it, and last of all, since the
      // announcement still passes it.
      bool const held = ControllerHolds(model);
      AnnounceClosing(model, ViewMessage::GraphWindowDestroyed);
      if(!held)
         model->Release();
   }

   // ---- building

   void TRainflowForm::BuildControls()
   {
      BuildToolBar();
      CreateStatusBar(1);
      Splitter1 = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3DSASH,
         "Splitter1");
      // Both sides are made as children of the splitter, which SplitVertically requires.
      wxPanel *const left = BuildLeftSide(Splitter1);
      wxWindow *const right = BuildChartSide(Splitter1);
      // Fitted first, so that the best width used for the sash below counts the finished contents.
      left->Fit();
      // The sash stops at the width of the folded selection panel, so dragging it cannot hide the
      // panel altogether.
      Splitter1->SetMinimumPaneSize(TSelectionPanelFold::FoldedWidth);
      Splitter1->SplitVertically(left, right, left->GetBestSize().GetWidth());
      // With gravity 0 the left side keeps its width when the window is resized, and the chart
      // takes the whole difference.
      Splitter1->SetSashGravity(0);
      auto *sizer = new wxBoxSizer(wxVERTICAL);
      sizer->Add(Splitter1, 1, wxEXPAND);
      SetSizer(sizer);

      // A second pointer to the same menu, not another menu; the destructor merely clears it.
      PopupMenu = FChartPopup;
   }

   wxPanel *TRainflowForm::BuildLeftSide(wxWindow *parent)
   {
      Panel1 = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "Panel1");
      FFTSelectionPanel1 = new TFFTSelectionPanel(Panel1);
      FFTSelectionPanel1->SetName("FFTSelectionPanel1");
      GradientPanel1 = new TGradientPanel(Panel1, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "GradientPanel1");
      GradientPanel1->SetStartColor(Chart::clSilver);
      GradientPanel1->SetMidColor(Chart::clBtnFace);
      GradientPanel1->SetStopColor(OptionsStopColor);
      GradientPanel1->SetUseGDIPlus(false);
      GradientGroupbox1 = new TGradientGroupbox(GradientPanel1, wxID_ANY, FormText("GradientGroupbox1", "Options"),
         wxDefaultPosition, wxDefaultSize, "GradientGroupbox1");
      wxWindow *const group = GradientGroupbox1;
      Label2 = new TTransparentLabel(group, wxID_ANY, FormText("Label2", "X"), wxDefaultPosition, wxDefaultSize, "Label2");
      RecordNumberEdit1 = new TWinSpinEdit(group, wxID_ANY);
      RecordNumberEdit1->SetName("RecordNumberEdit1");
      RecordNumberEdit1->SetIncrement(1);
      RecordNumberEdit1->SetText("0");
      OptionsButton = new wxButton(group, wxID_ANY, FormText("OptionsButton", "Options ..."), wxDefaultPosition,
         wxDefaultSize, 0, wxDefaultValidator, "OptionsButton");
      ClearButton = new wxButton(group, wxID_CLEAR, FormText("ClearButton", "Clear"), wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "ClearButton");
      HelpButton = new wxButton(group, wxID_HELP, "?", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator,
         "HelpButton");

      int const gap = FromDIP(6);
      auto *record = new wxBoxSizer(wxHORIZONTAL);
      record->Add(Label2, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
      record->Add(RecordNumberEdit1, 1, wxALIGN_CENTER_VERTICAL);
      auto *buttons = new wxBoxSizer(wxHORIZONTAL);
      buttons->Add(OptionsButton, 0, wxRIGHT, gap);
      buttons->Add(ClearButton, 0, wxRIGHT, gap);
      buttons->Add(HelpButton);
      auto *inside = new wxBoxSizer(wxVERTICAL);
      // The caption stands in the frame's top line: the controls go below it.
      inside->AddSpacer(GradientGroupbox1->CaptionHeight() + gap);
      inside->Add(record, 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
      inside->Add(buttons, 0, wxALL, gap);
      GradientGroupbox1->SetSizer(inside);
      auto *options = new wxBoxSizer(wxVERTICAL);
      options->Add(GradientGroupbox1, 0, wxEXPAND | wxALL, FromDIP(4));
      GradientPanel1->SetSizer(options);
      auto *column = new wxBoxSizer(wxVERTICAL);
      // Proportion 1 gives the selection panel all spare height, while the options below keep
      // their own.
      column->Add(FFTSelectionPanel1, 1, wxEXPAND);
      column->Add(GradientPanel1, 0, wxEXPAND);
      Panel1->SetSizer(column);

      // Set after the edit's first text, so writing "0" reports nothing. The callbacks look up
      // FLogic when they run, not now, while it is still null.
      RecordNumberEdit1->OnGetValueText = [this](std::int64_t row) { return FLogic->RecordValueText(row); };
      RecordNumberEdit1->OnChange = [this](wxObject *, int source) {
         // Two gates: FWriting drops what the form's own setters write, and the source test drops
         // every change that is neither SourceControl nor SourceTyped.
         if(FWriting || (source != TSpinEditCore::SourceControl && source != TSpinEditCore::SourceTyped))
            return;
         Guarded([&] { FLogic->RecordChanged(source, RecordNumberEdit1->GetValue(), RecordNumberEdit1->GetText()); });
      };
      OptionsButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Guarded([this] { GraphSettingsClick(); }); });
      ClearButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
         Guarded([this] {
            // The model is looked up at each click, since it may be missing or have been replaced.
            // Clearing goes straight to the model, not through the logic.
            if(iBaseGraphModel *const model = FLogic->GetGraphModel())
               model->ClearGraphSelections();
         });
      });
      HelpButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { HelpButtonClick(); });
      return Panel1;
   }

   wxWindow *TRainflowForm::BuildChartSide(wxWindow *parent)
   {
      auto *host = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ChartHost");
      BuildThreeDChart(host,
         {RainflowView::RotationBarStart, RainflowView::RotationBarMax,
            [this](int position) { FLogic->RotationChanged(position); }},
         {RainflowView::ElevationBarStart, RainflowView::ElevationBarMax,
            [this](int position) { FLogic->ElevationChanged(position); }});
      // These repeat the base class's pointers, so they are taken only after BuildThreeDChart.
      RotationScrollBar = RotationBar;
      VerticalRotationScrollBar = ElevationBar;
      return host;
   }

   // Fields left out of a record keep their defaults: the second command has neither caption nor
   // menu, only a hint, a picture and a tool entry. Picture names must be known to
   // GraphToolPicture, where "Options" leads to index 4 and "ModifySelection" to 18; a misspelt
   // one gives an empty bitmap.
   void TRainflowForm::BuildToolBar()
   {
      // The shared commands, then these.
      TGraphCommandRecord const own[] = {
         {.id = GraphSettings, .caption = {"Options1", "Options"}, .hint = {"GraphSettings", "Rainflow Histogram Options"},
            .picture = "Options", .menu = GraphCommand::ChartMenu, .tool = 40, .run = [this] { GraphSettingsClick(); }},
         {.id = RainflowInfoButton, .hint = {"RainflowInfoButton", "Modify Selection"}, .picture = "ModifySelection",
            .tool = 70, .run = [this] { RainflowInfoButtonClick(); }},
      };
      BuildCommands(FormContext, own);
      GraphToolBar = CommandTools();
   }

   // ---- the model

   void TRainflowForm::SetViewFile(iViewFile *file)
   {
      FLogic->SetViewFile(file);
   }

   // The panel leaves its old model before joining the new one, also when both are the same. A
   // null model detaches the panel and is still passed on, so the logic lets go too. The button is
   // set after the guarded call and so follows the logic's state even if that call failed.
   void TRainflowForm::SetGraphModel(iBaseGraphModel *model)
   {
      if(FFTSelectionPanel1->GetGraphModel() != nullptr)
         FFTSelectionPanel1->LeaveModel();
      if(model != nullptr)
      {
         FFTSelectionPanel1->SetGraphModel(model);
         model->Subscribe(FFTSelectionPanel1);
      }
      Guarded([&] { FLogic->SetGraphModel(model); });
      OptionsButton->Enable(FLogic->OptionsEnabled());
   }

   Chart::Chart &TRainflowForm::TeeChart() noexcept
   {
      return FChartWindow->GetChart();
   }

   // The logic is missing while the controls are being built and again once the destructor has
   // freed it, so a call at those times gets null.
   iBaseGraphModel *TRainflowForm::ActivatedModel()
   {
      return FLogic != nullptr ? FLogic->GetGraphModel() : nullptr;
   }

   void TRainflowForm::ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
   {
      // The boundary of the model's news: a failure is told, not thrown on.
      Guarded([&] { FLogic->ObserverNotify(Sender, ObsMessage, tag); });
   }

   // ---- what the logic shows

   void TRainflowForm::SetRecordBounds(std::uint32_t low, std::uint32_t high)
   {
      FWriting = true;
      RecordNumberEdit1->SetMin(low);
      // The upper bound never falls below the lower: 1 and 0 give a range of 1 to 1.
      RecordNumberEdit1->SetMax(std::max(low, high));
      FWriting = false;
   }

   void TRainflowForm::SetRecordValue(std::uint32_t row)
   {
      FWriting = true;
      RecordNumberEdit1->SetValue(row);
      FWriting = false;
   }

   // No FWriting here: a change reported by this write would still have to pass the source test in
   // OnChange.
   void TRainflowForm::SetTypedRecord(std::uint32_t row)
   {
      RecordNumberEdit1->BacksetValue(row);
   }

   void TRainflowForm::SetOptionsEnabled(bool enabled)
   {
      OptionsButton->Enable(enabled);
   }

   // The argument is not read; the call just makes ShowCommands bring the commands up to date.
   void TRainflowForm::SetUndoZoomEnabled(bool)
   {
      ShowCommands();
   }

   void TRainflowForm::CloseForm()
   {
      // Forced, so the close cannot be vetoed. The close handler runs at once but only schedules
      // the deletion, which lets the logic call this from its own methods.
      Close(true);
   }

   // ---- input

   void TRainflowForm::UndoZoomCommand()
   {
      FLogic->UndoZoomButtonClick();
   }

   std::string TRainflowForm::PrintCaption()
   {
      return getStr("RainFlowPlotwellPrintPreview", Context, "Plotwell Print Preview");
   }

   void TRainflowForm::GraphSettingsClick()
   {
      iBaseGraphModel *const model = FLogic->GetGraphModel();
      // Without a model or a selected selection there is nothing to set options for, and the click
      // does nothing.
      if(model == nullptr || model->GetSelectedSelection() == nullptr)
         return;
      Lifted([&] {
         TGraphPropertiesDialog dialog(this);
         dialog.SetGraphModel(model);
         // The window's title ends the caption: a window titled "Run 3" gives "Rainflow Histogram
         // Options - Run 3".
         dialog.SetTitle(Wx(getStr("RainFlowHistogramOptions", Context, "Rainflow Histogram Options - ")) + GetTitle());
         dialog.ShowModal();
      });
   }

   void TRainflowForm::RainflowInfoButtonClick()
   {
      iBaseGraphModel *const model = FLogic->GetGraphModel();
      if(model == nullptr)
         return;
      // A model without a file is given the controller's active one and keeps it after the dialog.
      // The second test is needed because there may be no controller, or no active file.
      if(model->GetViewFile() == nullptr)
         if(iViewController *const controller = ViewControl())
            model->SetViewFile(controller->GetActiveViewFile());
      if(model->GetViewFile() == nullptr)
         return;
      TSelectionDialogRequest request;
      request.Model = model;
      Lifted([&] { OpenSelectionDialog(ptRainflowHistogram, TSelectionDialog::Setup, request); });
   }

   // Serves both the "?" button and the help key bound in the constructor.
   void TRainflowForm::HelpButtonClick()
   {
      HelpShowContext(RainflowView::HelpContext);
   }
}
