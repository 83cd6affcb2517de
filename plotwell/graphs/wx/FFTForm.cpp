/*
 * Builds the window that charts FFT or histogram results and wires its controls to TFFTFormLogic,
 * which does the work. A user's move runs from a control's event through a lambda into the logic;
 * the logic answers through the iFFTFormView methods, which write the controls while FWriting is
 * set, so that handlers testing it drop the echo. SetGraphModel chooses the hint, help context and
 * combined-axis box from the logic's histogram state, so the graph type belongs before the model.
 * The destructor undoes the subscriptions first, then drops the logic, and lets go of the model
 * last.
 */
#include "plotwell/graphs/wx/FFTForm.h"

#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/SelectionDialogs.h"
#include "plotwell/graphs/THistogramAxis.h"
#include "plotwell/graphs/chart/wx/ChartClipboard.h"
#include "plotwell/graphs/chart/wx/ChartPrintout.h"
#include "plotwell/graphs/chart/wx/ChartWindow.h"
#include "plotwell/graphs/wx/FFTPropertiesDialog.h"
#include "plotwell/graphs/wx/FFTSelectionPanel.h"
#include "plotwell/graphs/wx/ViewChartExportForm.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/Trace.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/runtime/wx/WxFormWalker.h"
#include "plotwell/widgets/wx/GradientPanel.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/QelUpDown.h"
#include "plotwell/widgets/wx/WinSpinEdit.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <algorithm>
#include <exception>

namespace Plotwell
{
   namespace
   {
      // The second argument of each string lookup in this file; a change here moves all of them to
      // another context at once.
      char const *const Context = "FFTUnit";
      // The number of plots' up-down reaches as far as its arrows count.
      constexpr std::int16_t LargestPlotStep = 32767;

      // FromUTF8 gives an empty string when the bytes are not valid UTF-8, so a badly encoded text
      // shows as blank.
      wxString Wx(std::string const &text) { return wxString::FromUTF8(text); }
      wxString Text(char const *id, char const *fallback) { return Wx(getStr(id, Context, fallback)); }
   }

   TFFTForm::TFFTForm(wxWindow *parent): TGraphFormBase(parent, "FFT")
   {
      TMethodTrace const traced(this, "procedure tfftform.formcreate(sender: tobject)");
      SetName("FFTForm");
      BuildControls();
      // iFFTFormView is a private base, so the conversion has to be made here, inside the class;
      // make_unique could not make it from *this.
      iFFTFormView &view = *this;
      // The logic is handed the chart and the zooming of FChartWindow, so the controls must be
      // built before this. The handlers bound in BuildControls use FLogic only when an event
      // fires, which is why they may be bound while it is still null.
      FLogic = std::make_unique<TFFTFormLogic>(view, *this, FChartWindow->GetChart(), FChartWindow->Zooming());
      SetupChart();
      BindChart(FChartWindow, FChartPopup);
      FChartWindow->OnMouseDown = [this](Chart::ChartMouse const &mouse) { FPress.Down(mouse.X, mouse.Y); };
      // The panel's New undoes the zoom first.
      FFTSelectionPanel1->OnNewButtonClick = [this](wxObject *) { FLogic->UndoZoomButtonClick(); };
      SetGradientVisible(GradientVisible());
      ShowCommands();
      // Hidden until SetGraphModel knows whether this is a histogram, and shown for that kind
      // only.
      CombinedAxisCheckBox->Hide();
      SetHelpContext(this, FFTHelpContext);
      SetHelpContext(HelpButton, FFTHelpContext);
      BindThreeDKeys([this](bool down) { FLogic->PageKey(down); }, [this] { HelpButtonClick(); });
      // Destroy puts off deleting a top-level window until pending events are handled, so this
      // handler ends on a live object. The event is not skipped, so no further close handler runs
      // after it.
      Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { Destroy(); });
      // Brings the controls in line with the logic while there is no model yet; SetGraphModel
      // repeats it once there is one.
      FLogic->ReflectSettingState();
      // The window's first size holds what its sizer needs.
      wxSize const best = GetBestSize();
      SetSize(FromDIP(wxSize(std::max(best.GetWidth(), 900), std::max(best.GetHeight(), 600))));
      SetMinSize(best);
      FChartWindow->SetFocus();
   }

   // The order matters: observers are taken off while the logic can still name the model and the
   // file, the logic goes next, and the model is announced as closing and released last.
   TFFTForm::~TFFTForm()
   {
      TMethodTrace const traced(this, "procedure tfftform.formdestroy(sender: tobject)");
      FChartWindow->OnContextMenu = nullptr;
      PopupMenu = nullptr;
      // Kept in a local because the logic is gone by the time the model is needed again at the
      // end.
      iBaseGraphModel *const model = FLogic->GetGraphModel();
      if(model != nullptr)
      {
         model->UnSubscribe(this);
         FFTSelectionPanel1->LeaveModel();
      }
      if(iViewFile *const file = FLogic->GetViewFile())
         file->UnSubscribe(this);
      // The logic forgets the file only after the window has unsubscribed from it, since the
      // pointer for that comes from the logic.
      FLogic->SetViewFile(nullptr);
      iViewController *const controller = ViewControl();
      // The window is taken off each file the controller lists, not just the current one, so that
      // none of them is left with a pointer to a destroyed window.
      if(controller != nullptr)
         for(std::int32_t i = 0, count = controller->GetViewFileCount(); i < count; ++i)
            if(iViewFile *const file = controller->GetViewFile(i))
               file->UnSubscribe(this);
      // The axes let go of the selections' series before the model goes.
      FLogic.reset();
      if(model == nullptr)
         return;
      // Reached only with a model. The panel and the window have unsubscribed by now, so the
      // closing news below does not come back to either of them through the model.
      model->StopListening();
      // Asked before the announcement, so that the release below depends on who held the model
      // before anyone reacted to the news.
      bool const held = ControllerHolds(model);
      AnnounceClosing(model, ViewMessage::GraphWindowDestroyed);
      // Ownership rule: a model the controller holds stays with the controller; one it does not
      // hold is the window's to release.
      if(!held)
         model->Release();
   }

   // ---- building

   void TFFTForm::BuildControls()
   {
      BuildToolBar();
      // The panel at the left folds to a strip: the chart side takes the room.
      FFTSelectionPanel1 = new TFFTSelectionPanel(this);
      auto *right = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "RightHostPanel");
      wxPanel *const options = BuildOptions(right);
      FChartHost = new wxPanel(right, wxID_ANY);
      // Each bar comes with its start position, its maximum and the call that passes a new
      // position to the logic. The lambdas look FLogic up when they run, so they may be made
      // before it exists.
      BuildThreeDChart(FChartHost,
         {FFTView::RotationBarStart, FFTView::RotationBarMax, [this](int position) { FLogic->RotationChanged(position); }},
         {FFTView::ElevationBarStart, FFTView::ElevationBarMax, [this](int position) { FLogic->ElevationChanged(position); }});
      // The bars are the base's; these members are second names for the same windows, not further
      // controls.
      RotationScrollBar = RotationBar;
      VerticalRotationScrollBar = ElevationBar;
      // Shown in 3-D view only.
      RotationScrollBar->Hide();
      // ReflectSettingState shows both bars again once the logic reports an axis in 3-D view.
      VerticalRotationScrollBar->Hide();

      auto *right_sizer = new wxBoxSizer(wxVERTICAL);
      right_sizer->Add(options, 0, wxEXPAND);
      right_sizer->Add(FChartHost, 1, wxEXPAND);
      right->SetSizer(right_sizer);
      auto *sizer = new wxBoxSizer(wxHORIZONTAL);
      // Proportion 0 keeps the panel at its own width, and proportion 1 below gives the rest of
      // the window to the chart side.
      sizer->Add(FFTSelectionPanel1, 0, wxEXPAND);
      sizer->Add(right, 1, wxEXPAND);
      SetSizer(sizer);

      PopupMenu = FChartPopup;
   }

   // Creates the option controls, gives them starting values, lays them out and only then attaches
   // the handlers. That order matters because FLogic is still null here: a starting value reported
   // to a handler would call through a null pointer.
   wxPanel *TFFTForm::BuildOptions(wxWindow *parent)
   {
      OptionsPanel = new TGradientPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "GradientPanel1");
      OptionsPanel->UseFormColours();
      wxWindow *const host = OptionsPanel;
      Label2 = new TTransparentLabel(host, wxID_ANY, Text("Label2", "Record"), wxDefaultPosition, wxDefaultSize, "Label2");
      RecordNumberEdit1 = new TWinSpinEdit(host, wxID_ANY);
      RecordNumberEdit1->SetName("RecordNumberEdit1");
      // A range of 1 to 1 holds the record at 1 until the logic sends real bounds through
      // SetRecordBounds.
      RecordNumberEdit1->SetMin(1);
      RecordNumberEdit1->SetMax(1);
      RecordNumberEdit1->SetValue(1);
      ThreeDViewCheckbox = new wxCheckBox(host, wxID_ANY, Text("ThreeDViewCheckbox", "3D View"), wxDefaultPosition,
         wxDefaultSize, 0, wxDefaultValidator, "ThreeDViewCheckbox");
      Label1 = new TTransparentLabel(host, wxID_ANY, Text("Label1", "Number of Plots:"), wxDefaultPosition, wxDefaultSize,
         "Label1");
      NumberOfPlotsNumberEdit = new TQelNumberEdit(host, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0,
         "NumberOfPlotsNumberEdit");
      NumberOfPlotsNumberEdit->setAllowFloat(false);
      NumberOfPlotsNumberEdit->setMinValue(1);
      // The largest signed 32-bit value. The arrows below stop at 32767, so a count of 40000 can
      // be typed but not reached by clicking.
      NumberOfPlotsNumberEdit->setMaxValue(2147483647);
      NumberOfPlotsNumberEdit->setText("1");
      // Wide enough for seven digits, measured in the field's own font; -1 leaves the height to
      // the control.
      NumberOfPlotsNumberEdit->SetMinSize(
         wxSize(NumberOfPlotsNumberEdit->GetSizeFromTextSize(NumberOfPlotsNumberEdit->GetTextExtent("0000000")).GetWidth(), -1));
      QelUpDown1 = new TQelUpDown(host, wxID_ANY);
      QelUpDown1->SetName("QelUpDown1");
      QelUpDown1->SetMin(1);
      QelUpDown1->SetMax(LargestPlotStep);
      QelUpDown1->SetWrap(false);
      QelUpDown1->SetAssociate(NumberOfPlotsNumberEdit);
      QelUpDown1->SetPosition(std::int16_t{1});
      wxString const kinds[] = {Text("SeriesArea", "Area"), Text("SeriesHistogram", "Histogram"), Text("SeriesLine", "Line"),
         Text("SeriesBar", "Bar")};
      SeriesTypeComboBox = new wxChoice(host, wxID_ANY, wxDefaultPosition, wxDefaultSize, 4, kinds, 0, wxDefaultValidator,
         "SeriesTypeComboBox");
      // Index 1 is Histogram in the list above.
      SeriesTypeComboBox->SetSelection(1);
      CombinedAxisCheckBox = new wxCheckBox(host, wxID_ANY, Text("CombinedAxisCheckBox", "Combined Axis"), wxDefaultPosition,
         wxDefaultSize, 0, wxDefaultValidator, "CombinedAxisCheckBox");
      auto *mode = new wxStaticBoxSizer(wxHORIZONTAL, host, Text("GroupBox2", "X-Axis Mode"));
      mode->GetStaticBox()->SetName("GroupBox2");
      // wxRB_GROUP opens a new group and the next button joins it, so setting either one clears
      // the other.
      ShowValuesRadioButton = new wxRadioButton(mode->GetStaticBox(), wxID_ANY, Text("ShowValuesRadioButton", "Show Ranges"),
         wxDefaultPosition, wxDefaultSize, wxRB_GROUP, wxDefaultValidator, "ShowValuesRadioButton");
      ViewBinsRadioButton = new wxRadioButton(mode->GetStaticBox(), wxID_ANY, Text("ViewBinsRadioButton", "View Bins"),
         wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ViewBinsRadioButton");
      ViewBinsRadioButton->SetValue(true);
      mode->Add(ShowValuesRadioButton, 0, wxALL, FromDIP(4));
      mode->Add(ViewBinsRadioButton, 0, wxALL, FromDIP(4));
      OptionsButton = new wxButton(host, wxID_ANY, Text("OptionsButton", "Options ..."), wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "OptionsButton");
      Button2 = new wxButton(host, wxID_CLEAR, Text("Button2", "Clear"), wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "Button2");
      HelpButton = new wxButton(host, wxID_HELP, "?", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator,
         "HelpButton");

      int const gap = FromDIP(6);
      auto *first = new wxBoxSizer(wxHORIZONTAL);
      first->Add(Label2, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
      first->Add(RecordNumberEdit1, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2 * gap);
      first->Add(ThreeDViewCheckbox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2 * gap);
      first->Add(Label1, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
      first->Add(NumberOfPlotsNumberEdit, 0, wxALIGN_CENTER_VERTICAL);
      first->Add(QelUpDown1, 0, wxEXPAND);
      auto *second = new wxBoxSizer(wxHORIZONTAL);
      second->Add(SeriesTypeComboBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
      second->Add(CombinedAxisCheckBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2 * gap);
      second->Add(OptionsButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
      second->Add(Button2, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
      second->Add(HelpButton, 0, wxALIGN_CENTER_VERTICAL);
      auto *rows = new wxBoxSizer(wxVERTICAL);
      rows->Add(first, 0, wxBOTTOM, gap);
      rows->Add(second, 0);
      auto *all = new wxBoxSizer(wxHORIZONTAL);
      all->Add(rows, 0, wxALL, gap);
      all->Add(mode, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, gap);
      OptionsPanel->SetSizer(all);

      // The field counts in row numbers, while the text shown for a row comes from the logic.
      RecordNumberEdit1->OnGetValueText = [this](std::int64_t row) { return FLogic->RecordValueText(row); };
      RecordNumberEdit1->OnChange = [this](wxObject *, int source) {
         // Two filters: FWriting drops changes the window made itself, and the source test lets
         // only control and typed changes through. The logic then gets the source, the number and
         // the raw text together.
         if(FWriting || (source != TSpinEditCore::SourceControl && source != TSpinEditCore::SourceTyped))
            return;
         Guarded([&] { FLogic->RecordChanged(source, RecordNumberEdit1->GetValue(), RecordNumberEdit1->GetText()); });
      };
      // Leaving the field writes back the typed record at once.
      RecordNumberEdit1->Edit()->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent &event) {
         // Focus events must be skipped, or the native control misses its own handling of losing
         // the focus.
         event.Skip();
         FLogic->RecordEditExit();
      });
      NumberOfPlotsNumberEdit->OnChange = [this](wxObject *) {
         if(!FWriting)
            FLogic->NumberOfPlotsChanged(NumberOfPlotsNumberEdit->Value());
      };
      ThreeDViewCheckbox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &event) {
         // No FWriting test is needed here, because wxCheckBox::SetValue sends no event: what
         // arrives is the user's click.
         Guarded([&] { FLogic->ThreeDViewClick(event.IsChecked()); });
      });
      SeriesTypeComboBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) {
         if(!FWriting)
            Guarded([this] { FLogic->SeriesTypeChange(SeriesTypeComboBox->GetSelection()); });
      });
      CombinedAxisCheckBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) { Guarded([this] { CombineHistogramsClick(); }); });
      ShowValuesRadioButton->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent &) {
         // True stands for ranges on the X axis; the other button sends false for bin numbers.
         if(!FWriting)
            FLogic->ShowValuesClick(true);
      });
      ViewBinsRadioButton->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent &) {
         if(!FWriting)
            FLogic->ShowValuesClick(false);
      });
      OptionsButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Guarded([this] { GraphSettingsClick(); }); });
      Button2->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Guarded([this] { FLogic->ClearButtonClick(); }); });
      HelpButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { HelpButtonClick(); });
      return OptionsPanel;
   }

   // Ties each of the window's own command ids to its texts, its picture and the method it runs.
   // The records are local to this method, while their run lambdas capture the window and read its
   // state at the time of the click.
   void TFFTForm::BuildToolBar()
   {
      // The shared commands, then these.
      TGraphCommandRecord const own[] = {
         {.id = GraphSettings, .caption = {"Options1", "Options"}, .hint = {"GraphSettings", "Graph Options"},
            .picture = "Options", .menu = GraphCommand::ChartMenu, .tool = 40, .run = [this] { GraphSettingsClick(); }},
         {.id = FFTInfoButton, .hint = {"FFTInfoButton", "Modify Selection"}, .picture = "ModifySelection", .tool = 70,
            .run = [this] { FFTInfoButtonClick(); }},
         {.id = CombineHistograms, .hint = {"CombineHistograms", ""}, .picture = "Combine", .tool = 90,
            .run = [this] { CombineHistogramsClick(); }},
      };
      BuildCommands(Context, own);
      // Fetched after BuildCommands has set the commands up; SetGraphModel later uses it to change
      // the hint of the options tool.
      GraphToolBar = CommandTools();
   }

   // Gives the chart its fixed starting look. The chart begins flat, yet the 3-D angles are set as
   // well, so that the first switch to 3-D view finds a usable position.
   void TFFTForm::SetupChart()
   {
      Chart::Chart &chart = FChartWindow->GetChart();
      // Held to the end of the method, so that the settings below fall within one update.
      Chart::Chart::UpdateScope const once(chart);
      chart.View3D.View3D = false;
      chart.ChartLegend.Visible = false;
      chart.Title.Visible = false;
      // In order left, top, right, bottom: 13 on the side of the left axis and 7 on the others.
      chart.SetMargins(Margins[0], Margins[1], Margins[2], Margins[3]);
      // The part before the semicolon formats positive values and the part after it negative ones:
      // 1234.5 shows as 1,234.50 and -1234.5 as (1,234.50).
      chart.LeftAxis().ValueFormat = "#,##0.00;(#,##0.00)";
      chart.BottomAxis().LabelsMultiLine = true;
      chart.View3D.Rotation = FFTView::Rotation;
      chart.View3D.Elevation = FFTView::Elevation;
      chart.View3D.Perspective = FFTView::Perspective;
      chart.View3D.Zoom = FFTView::Zoom;
      chart.View3D.Orthogonal = false;
      chart.Zoom.Animated = true;
      chart.Zoom.ZoomPen.Style = Chart::PenStyle::Dot;
   }

   // ---- the model

   void TFFTForm::SetGraphType(TProcessType value)
   {
      // The logic learns the type before the title changes. The title has two forms only, so a
      // type other than ptHistogram is captioned FFT.
      FLogic->SetGraphType(value);
      SetCaption(value == ptHistogram ? getStr("HistogramCaption", Context, "Histogram") : getStr("FFTCaption", Context, "FFT"));
   }

   void TFFTForm::SetViewFile(iViewFile *file)
   {
      FLogic->SetViewFile(file);
   }

   // Swaps the model in the panel first and in the logic second, then refits what depends on the
   // kind of graph. Null is allowed: the panel leaves its old model, takes no new one, and the
   // logic is told of the null.
   void TFFTForm::SetGraphModel(iBaseGraphModel *model)
   {
      TMethodTrace const traced(this, "procedure tfftform.setgraphmodel(value: ibasegraphmodel)");
      // The panel must leave the old model before it is given another.
      if(FFTSelectionPanel1->GetGraphModel() != nullptr)
         FFTSelectionPanel1->LeaveModel();
      if(model != nullptr)
      {
         FFTSelectionPanel1->SetGraphModel(model);
         // This subscribes the panel alone, as an observer separate from the window.
         model->Subscribe(FFTSelectionPanel1);
      }
      Guarded([&] { FLogic->SetGraphModel(model); });
      // Read after the logic has the new model, so that help, hint and combined-axis box agree
      // with what is now shown.
      bool const histogram = FLogic->IsHistogram();
      int const context = HelpContextNumber();
      SetHelpContext(this, context);
      SetHelpContext(HelpButton, context);
      wxString const hint = histogram ? Text("HistogramOptionsBtnHint", "Histogram Options") : Text("fftOptionsBtnHint", "FFT Options");
      GraphToolBar->SetToolShortHelp(GraphSettings, hint);
      CombinedAxisCheckBox->Show(histogram);
      // Show does not lay out by itself. A hidden box takes no room in its sizer, so the row has
      // to be arranged again when it appears or goes.
      OptionsPanel->Layout();
      FLogic->ReflectSettingState();
   }

   int TFFTForm::HelpContextNumber() const noexcept
   {
      return FLogic->IsHistogram() ? HistogramHelpContext : FFTHelpContext;
   }

   // FLogic is null until the constructor has made it and again after the destructor has reset it;
   // a question from the base in those spans gets null instead of a crash.
   iBaseGraphModel *TFFTForm::ActivatedModel()
   {
      return FLogic != nullptr ? FLogic->GetGraphModel() : nullptr;
   }

   // Only exceptions derived from std::exception are turned into a message here.
   void TFFTForm::ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
   {
      // The boundary of the model's news: a failure is told, not thrown on.
      try
      {
         FLogic->ObserverNotify(Sender, ObsMessage, tag);
      }
      catch(std::exception const &error)
      {
         ShowPlainMessage(error.what());
      }
   }

   // ---- what the logic shows

   void TFFTForm::ReflectSettingState(TFFTSettingState const &state)
   {
      // A plain flag, not a counter. SetRecordBounds and SetRecordValue clear it when they finish,
      // so calling either before the end of this block would let the remaining writes pass for
      // user input.
      FWriting = true;
      if(state.HasSelection)
         RecordNumberEdit1->SetValue(state.RecordRow);
      // Without an axis the box is disabled but keeps its last value, as do the plot count and the
      // series kind.
      ThreeDViewCheckbox->Enable(state.HasAxis);
      if(state.HasAxis)
      {
         ThreeDViewCheckbox->SetValue(state.ThreeDView);
         NumberOfPlotsNumberEdit->setValue(state.ThreeDCount);
         SeriesTypeComboBox->SetSelection(state.SeriesIndex);
      }
      // Both conditions are needed: an axis in flat view leaves the plot count and its arrows
      // disabled and the two bars hidden.
      bool const three_d = state.HasAxis && state.ThreeDView;
      NumberOfPlotsNumberEdit->Enable(three_d);
      QelUpDown1->Enable(three_d);
      (state.ShowValues ? ShowValuesRadioButton : ViewBinsRadioButton)->SetValue(true);
      OptionsButton->Enable(state.OptionsEnabled);
      SeriesTypeComboBox->Enable(state.OptionsEnabled);
      RecordNumberEdit1->Enable(state.OptionsEnabled);
      FWriting = false;
      // The bars are shown and hidden together, so one stands for both. The test keeps the chart
      // host from being laid out again on each refresh when nothing changed.
      if(RotationScrollBar->IsShown() != three_d)
      {
         RotationScrollBar->Show(three_d);
         VerticalRotationScrollBar->Show(three_d);
         FChartHost->Layout();
      }
   }

   void TFFTForm::SetRecordBounds(std::uint32_t low, std::uint32_t high)
   {
      FWriting = true;
      RecordNumberEdit1->SetMin(low);
      // The upper bound never falls below the lower: bounds of 1 and 0 become the range 1 to 1
      // rather than an inverted one.
      RecordNumberEdit1->SetMax(std::max(low, high));
      FWriting = false;
   }

   void TFFTForm::SetRecordValue(std::uint32_t row)
   {
      FWriting = true;
      RecordNumberEdit1->SetValue(row);
      FWriting = false;
   }

   // The argument is not used: ShowCommands refreshes the commands as a whole, and the logic's
   // state of them is there through CommandState.
   void TFFTForm::SetUndoZoomEnabled(bool)
   {
      ShowCommands();
   }

   void TFFTForm::SetPanelCombined(bool combined)
   {
      FFTSelectionPanel1->SetUsingCombinedAxis(combined);
   }

   // True forces the close, so it cannot be refused; the close handler bound in the constructor
   // then destroys the window.
   void TFFTForm::CloseForm()
   {
      Close(true);
   }

   // ---- input

   void TFFTForm::UndoZoomCommand()
   {
      FLogic->UndoZoomButtonClick();
   }

   std::string TFFTForm::PrintCaption()
   {
      return getStr("fftPlotwellPrintPreview", Context, "Plotwell Print Preview");
   }

   void TFFTForm::GraphSettingsClick()
   {
      iBaseGraphModel *const model = FLogic->GetGraphModel();
      iViewSelection *const selected = model != nullptr ? model->GetSelectedSelection() : nullptr;
      // With no model or no selection this is asked for null; whatever the cause, no axis means no
      // dialog.
      THistogramAxis *const axis = FLogic->GetAxisFor(selected);
      if(axis == nullptr)
         return;
      bool const histogram = FLogic->IsHistogram();
      Lifted([&] {
         // Lives on the stack, which suits a modal dialog: ShowModal returns before the scope
         // ends. The model has to be set before it is shown, since that call fills the controls
         // and stores the settings Cancel needs.
         TFFTPropertiesDialog dialog;
         dialog.SetGraphModel(model);
         dialog.SetHistogramAxis(axis);
         dialog.SetHelpContextNumber(histogram ? HistogramOptionsHelpContext : FFTOptionsHelpContext);
         // The kind of graph goes in front of the window's own title, as in "FFT Options - "
         // followed by that title.
         dialog.SetTitle((histogram ? Text("HistogramOptions", "Histogram Options - ") : Text("fftOptions", "FFT Options - "))
            + GetTitle());
         dialog.ShowModal();
      });
   }

   void TFFTForm::FFTInfoButtonClick()
   {
      // Comes before any check, so the zoom is undone even when no dialog opens.
      FLogic->UndoZoomButtonClick();
      iBaseGraphModel *const model = FLogic->GetGraphModel();
      if(model == nullptr)
         return;
      // A model without a file borrows the controller's active one.
      if(model->GetViewFile() == nullptr)
         if(iViewController *const controller = ViewControl())
            model->SetViewFile(controller->GetActiveViewFile());
      // Asked again because there may have been no controller, or no active file to borrow; the
      // dialog opens only for a model with a file.
      if(model->GetViewFile() == nullptr)
         return;
      TSelectionDialogRequest request;
      request.Model = model;
      Lifted([&] { OpenSelectionDialog(FLogic->IsHistogram() ? ptHistogram : ptFFT, TSelectionDialog::Setup, request); });
   }

   // The check box and the tool both end here, so the state is read from the box. When the box was
   // clicked it already holds its new value.
   void TFFTForm::CombineHistogramsClick()
   {
      FLogic->CombineHistogramsClick(CombinedAxisCheckBox->GetValue());
   }

   void TFFTForm::HelpButtonClick()
   {
      HelpShowContext(HelpContextNumber());
   }
}
