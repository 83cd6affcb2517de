/*
 * Builds the XY plot window and passes work between its controls, the chart and the logic object,
 * FLogic. The user's choices in the lists and buttons go to FLogic, which answers through the
 * private view overrides that fill the lists and update the series panel. The model's news takes
 * the same way in, through ObserverNotify. The panel and FLogic share one chart and one series
 * list, so the controls have to exist before FLogic is made, and the destructor has to cut these
 * ties in order before FLogic goes.
 */
#include "plotwell/graphs/wx/XYGraphForm.h"

#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/graphs/SelectionPanelGeometry.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/wx/ChartWindow.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/graphs/wx/ViewChartExportForm.h"
#include "plotwell/graphs/wx/XYGraphPropertiesForm.h"
#include "plotwell/graphs/wx/XYSeriesPanel.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/runtime/wx/WxFormWalker.h"
#include "plotwell/widgets/wx/GradientPanel.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      // Doubles as the window's name and as the lookup context for the captions; the print caption
      // is looked up under the other context.
      char const *const FormContext = "XYGraphForm";
      char const *const Context = "XYGraphUnit";
      // Device-independent pixels: FromDIP scales it, so at 200 % it becomes 350.
      constexpr int LeftWidth = 175;

      wxString Wx(std::string const &text) { return wxString::FromUTF8(text); }
      wxString FormText(char const *id, char const *fallback) { return Wx(getStr(id, FormContext, fallback)); }
   }

   TXYGraphForm::TXYGraphForm(wxWindow *parent): TGraphFormBase(parent, "XY Plot")
   {
      SetName(FormContext);
      // Has to come before FLogic is made, because FLogic takes a reference to the chart inside
      // FChartWindow, which is created here.
      BuildControls();
      // The view interface is a private base, so the conversion has to be made here, inside the
      // class; make_unique could not do it.
      iXYGraphFormView &view = *this;
      FLogic = std::make_unique<TXYGraphFormLogic>(view, *this, FChartWindow->GetChart());
      XYSeriesPanel->SetChart(&FChartWindow->GetChart());
      // The panel gets the address of a list that lives in FLogic, so the destructor must take it
      // back before it resets FLogic.
      XYSeriesPanel->SetSeriesList(&FLogic->SeriesList());
      BindChart(FChartWindow, FChartPopup);
      FChartWindow->OnMouseDown = [this](Chart::ChartMouse const &mouse) { FPress.Down(mouse.X, mouse.Y); };
      Chart::ZoomPanTool &zoom = FChartWindow->Zooming();
      // Undo Zoom can be used only after a zoom. The flag lives in the logic's command state,
      // which CommandState() hands to the base, so ShowCommands has to follow each change.
      zoom.OnZoom = [this] {
         FLogic->Commands().Enable(GraphCommand::UndoZoom, true);
         ShowCommands();
      };
      zoom.OnUndoZoom = [this] {
         FLogic->Commands().Enable(GraphCommand::UndoZoom, false);
         ShowCommands();
      };
      FChartWindow->Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
         // Skipped so that the chart window's own size handling still runs.
         event.Skip();
         if(!FLabelRoomKept)
            KeepLabelRoom();
      });
      FWallGradientsFollowPanel = true;
      SetGradientVisible(GradientVisible());
      ShowCommands();
      SetHelpContext(this, XYView::HelpContext);
      SetHelpContext(HelpButton, XYView::HelpContext);
      // The hook sees a key before the focused control does. Every key but F1 is skipped, or the
      // lists and buttons would get no keyboard input.
      Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &event) {
         if(event.GetKeyCode() == WXK_F1)
            HelpButtonClick();
         else
            event.Skip();
      });
      // wxWidgets puts off the deletion of a top-level window, so code that called Close can still
      // return through this object.
      Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { Destroy(); });
      // The client the design gives it, or what its sizer needs here.
      SetClientSize(FromDIP(wxSize(712, 530)));
      wxSize const best = GetBestSize();
      wxSize const size = GetSize();
      // Each dimension takes the larger value on its own: a window of 728 by 569 with a best size
      // of 760 by 500 becomes 760 by 569.
      SetSize(std::max(size.GetWidth(), best.GetWidth()), std::max(size.GetHeight(), best.GetHeight()));
      SetMinSize(best);
      FChartWindow->SetFocus();
   }

   TXYGraphForm::~TXYGraphForm()
   {
      // These callbacks capture this window, and the zoom ones use FLogic. The chart window is a
      // child that outlives this destructor's body, so they are cleared before FLogic goes.
      FChartWindow->OnContextMenu = nullptr;
      FChartWindow->Zooming().OnZoom = nullptr;
      FChartWindow->Zooming().OnUndoZoom = nullptr;
      PopupMenu = nullptr;
      // Kept in a local because the model is still needed after FLogic has been reset.
      iBaseGraphModel *const model = FLogic->GetGraphModel();
      if(model != nullptr)
         model->StopListening();
      // The panel forgets the pairs before they go with their series.
      XYSeriesPanel->SetGraphModel(nullptr);
      XYSeriesPanel->SetSeriesList(nullptr);
      FLogic->Leave();
      FLogic.reset();
      if(model == nullptr)
         return;
      // Asked before the announcement, so the answer does not depend on what the observers do
      // about it. Only a model that the controller did not hold is released here.
      bool const held = ControllerHolds(model);
      AnnounceClosing(model, ViewMessage::GraphWindowDestroyed);
      if(!held)
         model->Release();
   }

   // ---- building

   void TXYGraphForm::BuildControls()
   {
      BuildToolBar();
      Splitter1 = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3DSASH,
         "Splitter1");
      wxPanel *const left = BuildLeftSide(Splitter1);
      FChartWindow = new Chart::ChartWindow(Splitter1);
      FChartWindow->SetName("Chart");
      left->Fit();
      // A minimum of zero would let the user drag the sash to the edge and so remove a pane.
      Splitter1->SetMinimumPaneSize(TSelectionPanelFold::FoldedWidth);
      Splitter1->SplitVertically(left, FChartWindow, std::max(left->GetBestSize().GetWidth(), FromDIP(LeftWidth)));
      // With gravity 0 the left pane keeps its width when the window is resized, and the chart
      // takes up the whole difference.
      Splitter1->SetSashGravity(0);
      auto *sizer = new wxBoxSizer(wxVERTICAL);
      sizer->Add(Splitter1, 1, wxEXPAND);
      SetSizer(sizer);

      PopupMenu = FChartPopup;
   }

   // Called before FLogic exists. The series panel takes the spare height of the column, while the
   // group below it keeps its own height.
   wxPanel *TXYGraphForm::BuildLeftSide(wxWindow *parent)
   {
      Panel2 = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "Panel2");
      XYSeriesPanel = new TXYSeriesPanel(Panel2);
      GradientPanel1 = new TGradientPanel(Panel2, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
         "GradientPanel1");
      GradientPanel1->SetStartColor(Chart::clBtnHighlight);
      GradientPanel1->SetMidColor(Chart::clBtnFace);
      GradientPanel1->SetStopColor(Chart::clBtnShadow);
      GradientPanel1->SetUseGDIPlus(false);
      wxWindow *const group = GradientPanel1;
      // The numbers run against the order on screen: Label2 belongs to the X list and Label1 to
      // the Y list.
      Label2 = new TTransparentLabel(group, wxID_ANY, FormText("Label2", "X:"), wxDefaultPosition, wxDefaultSize, "Label2");
      Label1 = new TTransparentLabel(group, wxID_ANY, FormText("Label1", "Y:"), wxDefaultPosition, wxDefaultSize, "Label1");
      // The single entry both lists start with; FillLists clears it.
      wxString const design = FormText("SelectInDataFile", "Select in data file");
      XMarginComboBox = new wxChoice(group, wxID_ANY, wxDefaultPosition, wxDefaultSize, 1, &design, 0, wxDefaultValidator,
         "XMarginComboBox");
      YMarginComboBox = new wxChoice(group, wxID_ANY, wxDefaultPosition, wxDefaultSize, 1, &design, 0, wxDefaultValidator,
         "YMarginComboBox");
      OptionsButton = new wxButton(group, wxID_ANY, FormText("OptionsButton", "Options ..."), wxDefaultPosition,
         wxDefaultSize, 0, wxDefaultValidator, "OptionsButton");
      Button2 = new wxButton(group, wxID_CLEAR, FormText("Button2", "Clear"), wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "Button2");
      HelpButton = new wxButton(group, wxID_HELP, "?", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator,
         "HelpButton");

      int const gap = FromDIP(6);
      auto *lists = new wxFlexGridSizer(2, gap, gap);
      lists->AddGrowableCol(1);
      lists->Add(Label2, 0, wxALIGN_CENTER_VERTICAL);
      lists->Add(XMarginComboBox, 1, wxEXPAND);
      lists->Add(Label1, 0, wxALIGN_CENTER_VERTICAL);
      lists->Add(YMarginComboBox, 1, wxEXPAND);
      auto *buttons = new wxBoxSizer(wxHORIZONTAL);
      buttons->Add(OptionsButton, 0, wxRIGHT, gap);
      buttons->Add(Button2, 0, wxRIGHT, gap);
      buttons->Add(HelpButton);
      auto *inside = new wxBoxSizer(wxVERTICAL);
      inside->Add(lists, 0, wxEXPAND | wxALL, gap);
      inside->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
      GradientPanel1->SetSizer(inside);
      auto *column = new wxBoxSizer(wxVERTICAL);
      column->Add(XYSeriesPanel, 1, wxEXPAND);
      column->Add(GradientPanel1, 0, wxEXPAND);
      Panel2->SetSizer(column);

      // The handlers read FLogic when they run, not when they are bound, so binding them before it
      // is made does no harm. What they pass on is a position in the list as FillLists filled it.
      XMarginComboBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) {
         Guarded([this] { FLogic->XListChanged(XMarginComboBox->GetSelection()); });
      });
      YMarginComboBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) {
         Guarded([this] { FLogic->YListChanged(YMarginComboBox->GetSelection()); });
      });
      OptionsButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Guarded([this] { GraphSettingsClick(); }); });
      Button2->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Guarded([this] { Button2Click(); }); });
      HelpButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { HelpButtonClick(); });
      return Panel2;
   }

   void TXYGraphForm::BuildToolBar()
   {
      // The shared commands, then this.
      TGraphCommandRecord const own[] = {
         {.id = GraphSettings, .caption = {"Options1", "Options"}, .hint = {"GraphSettings", "XY Plot Options"},
            .picture = "Options", .menu = GraphCommand::ChartMenu, .tool = 40, .run = [this] { GraphSettingsClick(); }},
      };
      // The own command's id is GraphCommand::FirstOwn, which keeps it apart from the shared ids.
      BuildCommands(FormContext, own);
      GraphToolBar = CommandTools();
   }

   void TXYGraphForm::KeepLabelRoom()
   {
      // The left axis labels outside the plot: its first margin holds a
      // label. Later the margins are the user's (the options dialog).
      int const width = FChartWindow->GetClientSize().GetWidth();
      // Without a width there is nothing to divide by. FLabelRoomKept stays false, so the next
      // size event tries again.
      if(width <= 0)
         return;
      wxClientDC dc(FChartWindow);
      dc.SetFont(FChartWindow->GetFont());
      wxSize const text = dc.GetTextExtent("-0000.00");
      // The label's width plus 6 pixels as a percentage of the window, capped at 25. A 50 pixel
      // label in a 560 pixel window gives 100 * 56 / 560 = 10; in a 200 pixel window it would be
      // 28 and becomes 25.
      double const percent = std::min(100.0 * (text.GetWidth() + 6) / width, 25.0);
      Chart::Chart &chart = FChartWindow->GetChart();
      // Only ever widens the margin; one that is already larger stays.
      if(chart.Margin(0) < percent)
         chart.SetMargin(0, percent);
      FLabelRoomKept = true;
   }

   // ---- the model

   void TXYGraphForm::SetGraphModel(iBaseGraphModel *model)
   {
      // The logic gets the model before the panel does; the destructor goes the other way and
      // takes it from the panel first.
      FLogic->SetGraphModel(model);
      XYSeriesPanel->SetGraphModel(model);
   }

   Chart::Chart &TXYGraphForm::TeeChart() noexcept
   {
      return FChartWindow->GetChart();
   }

   // FLogic is null while the controls are being built and again at the end of the destructor, so
   // a call at those times gets null.
   iBaseGraphModel *TXYGraphForm::ActivatedModel()
   {
      return FLogic != nullptr ? FLogic->GetGraphModel() : nullptr;
   }

   void TXYGraphForm::ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
   {
      // The boundary of the model's news: a failure is told, not thrown on.
      Guarded([&] { FLogic->ObserverNotify(Sender, ObsMessage, tag); });
   }

   // ---- what the logic shows

   void TXYGraphForm::FillLists(std::vector<std::string> const &names)
   {
      // Both lists get the same names in the same order, so an index means the same selection in
      // either. Clear also drops the current choice, which SelectListItems has to set again.
      for(wxChoice *list: {XMarginComboBox, YMarginComboBox})
      {
         list->Clear();
         for(std::string const &name: names)
            list->Append(Wx(name));
      }
   }

   // An index outside the list shows no choice: with 3 names, both -1 and 3 become wxNOT_FOUND.
   // SetSelection sends no choice event, so the logic is not called back.
   void TXYGraphForm::SelectListItems(int x_index, int y_index)
   {
      auto select = [](wxChoice *list, int index) {
         list->SetSelection(index >= 0 && index < static_cast<int>(list->GetCount()) ? index : wxNOT_FOUND);
      };
      select(XMarginComboBox, x_index);
      select(YMarginComboBox, y_index);
   }

   bool TXYGraphForm::AskExcessiveRecords(std::string const &text)
   {
      // Anything but OK, such as Cancel, counts as a no.
      return Chart::DialogRunner::Message(this, text, "WARNING", wxOK | wxCANCEL | wxICON_WARNING) == wxOK;
   }

   void TXYGraphForm::SeriesListChanged()
   {
      // The address is the same as before; the call is there to tell the panel that the list's
      // contents have changed.
      XYSeriesPanel->SetSeriesList(&FLogic->SeriesList());
   }

   void TXYGraphForm::SelectedSeriesChanged(TXYSeriesHolder *holder)
   {
      XYSeriesPanel->SelectedSeriesChanged(holder);
   }

   void TXYGraphForm::DeleteSeriesHolder(TXYSeriesHolder *holder)
   {
      // Takes the holder out of the panel only; it is not freed here.
      XYSeriesPanel->RemoveSelection(holder);
   }

   void TXYGraphForm::CloseForm()
   {
      // Forced, so the close cannot be refused; it ends in the close handler's Destroy.
      Close(true);
   }

   // ---- input

   void TXYGraphForm::UndoZoomCommand()
   {
      FChartWindow->UndoZoom();
   }

   std::string TXYGraphForm::PrintCaption()
   {
      return getStr("XYPlotPrintPreviewCaption", Context, "Plotwell Print Preview");
   }

   void TXYGraphForm::GraphSettingsClick()
   {
      Chart::Series *const series = FLogic->GetSelectedSeries();
      if(series == nullptr)
         return;
      iBaseGraphModel *const model = FLogic->GetGraphModel();
      Lifted([&] {
         TXYGraphPropertiesForm dialog(this);
         // The model goes first: SetGraphModel stores the settings that a cancel puts back, and
         // SetSeries may then already adjust the axes.
         dialog.SetGraphModel(model);
         dialog.SetSeries(series);
         dialog.SetTitle(FormText("XYPlotOptionsCaption", "XY Plot Options - ") + GetTitle());
         dialog.ShowModal();
      });
   }

   void TXYGraphForm::Button2Click()
   {
      FLogic->ClearSeries();
   }

   void TXYGraphForm::HelpButtonClick()
   {
      HelpShowContext(XYView::HelpContext);
   }
}
