/*
 * Puts a line graph window around a TGraphFormLogic: it builds the tool bar, selection panel,
 * graph width group, chart and scroll bar, and leaves the decisions to the logic. Input goes one
 * way, from control handlers into FLogic. Display goes the other way: Changed is told which part
 * is stale, and the matching Show method reads the logic's state into the controls. FWriting is
 * set while fields are filled, so such writes do not return as user edits. The controls are built
 * before FLogic exists, so code reached that early tests it for null. The destructor unhooks the
 * window from the model and its files in a fixed order.
 */
#include "plotwell/graphs/wx/GraphForm.h"

#include "plotwell/interfaces/iGraphModel.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/chart/wx/ChartClipboard.h"
#include "plotwell/graphs/chart/wx/ChartPrintout.h"
#include "plotwell/graphs/chart/wx/ChartWindow.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/graphs/chart/wx/SystemColours.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/graphs/wx/GraphToolPictures.h"
#include "plotwell/graphs/wx/ViewChartExportForm.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/runtime/wx/WxFormWalker.h"
#include "plotwell/widgets/wx/GradientGroupBox.h"
#include "plotwell/widgets/wx/GradientPanel.h"
#include "plotwell/widgets/wx/GraphPropertiesForm.h"
#include "plotwell/widgets/wx/SelectionPanel.h"
#include "plotwell/widgets/wx/StatisticsForm.h"
#include "plotwell/widgets/wx/TQelIntervalPicker.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace Plotwell
{
   namespace
   {
      // The scope under which getStr looks up this window's texts; the commands of the tool bar
      // are built with it as well.
      char const *const Context = "GraphForm";
      constexpr int StatusPanelWidth = 150;
      // Only suggestions: NumberComboBox is editable, so the logic can also be handed counts that
      // are not listed here.
      char const *const RecordItems[] = {"100", "250", "500", "750", "1000", "1500", "2000", "2500", "5000", "10000",
         "15000", "30000", "45000", "50000"};

      wxString Wx(std::string const &text) { return wxString::FromUTF8(text); }
      wxString Text(char const *id, char const *fallback) { return Wx(getStr(id, Context, fallback)); }

   }

   // The order matters: the logic is made from the chart window, its cursor and its zooming, so
   // BuildControls comes first. The Show methods read FLogic without a test and therefore come
   // after it.
   TGraphForm::TGraphForm(wxWindow *parent): TGraphFormBase(parent)
   {
      SetName("GraphForm");
      SetHelpContext(this, HelpContextNumber);
      BuildControls();
      // The logic sees the window only as iGraphFormView, so it can ask for a refresh or a dialog
      // without knowing the controls.
      iGraphFormView &view = *this;
      FLogic = std::make_unique<TGraphFormLogic>(view, FChartWindow->GetChart(), FChartWindow->Cursor(),
         FChartWindow->Zooming());
      BindChart(FChartWindow, FChartPopup);
      FChartWindow->OnMouseDown = [this](Chart::ChartMouse const &mouse) { FPress.Down(mouse.X, mouse.Y); };
      FChartWindow->OnClick = [this](Chart::ChartMouse const &mouse) { FLogic->ChartClick(mouse.X, mouse.Y); };
      // Skip lets the chart window handle its own resize too. The margins are percentages of the
      // width, so each new width needs them worked out again.
      FChartWindow->Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
         event.Skip();
         KeepLabelRoom();
      });
      SelectionPanel->HostForm = this;
      SelectionPanel->ChartZoomed = [this] { return FLogic->Zoomed(); };
      // GradientShown drops whatever it is told before FLogic exists, so the current setting is
      // applied once more now that the logic can take the picture.
      SetGradientVisible(GradientVisible());
      ShowCommands();
      ShowGraphWidth();
      ShowAxisList();
      ShowScrollBar();
      Bind(wxEVT_CHAR_HOOK, &TGraphForm::OnCharHook, this);
      // A refusal by the logic counts only while the event can be vetoed. A forced close, such as
      // the one CloseForm sends, reaches Destroy whatever CanClose says.
      Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
         // Not while undo nudges the scroll bar.
         if(!FLogic->CanClose() && event.CanVeto())
         {
            event.Veto();
            return;
         }
         Destroy();
      });
      // The window's first size holds what its sizer needs.
      wxSize const best = GetBestSize();
      SetSize(FromDIP(wxSize(std::max(best.GetWidth(), 900), std::max(best.GetHeight(), 560))));
      SetMinSize(best);
      // The chart knows its width before the first series is loaded to it.
      Layout();
      wxSize const chart_size = FChartWindow->GetClientSize();
      FChartWindow->GetChart().SetSize(chart_size.GetWidth(), chart_size.GetHeight());
   }

   // Without a model there is nothing to unhook, and the body ends early. Otherwise the
   // subscriptions go first, then the closing is announced, then the logic drops the model, and
   // only then may the model be released. The model pointer must not be used after that, while the
   // files gathered in firsts still are.
   TGraphForm::~TGraphForm()
   {
      // The child windows outlive this body, because the wx base class destroys them later, so the
      // callback that leads back here is taken off first.
      FChartWindow->OnContextMenu = nullptr;
      PopupMenu = nullptr;
      FLogic->BeginClose();
      iGraphModel *const model = FLogic->GetGraphModel();
      if(model == nullptr)
         return;
      model->UnSubscribe(this);
      SelectionPanel->LeaveModel();
      model->StopListening();
      // The first file of every band loses its selected selection at the end.
      std::vector<iViewFile *> firsts;
      // Gathered while the model can still be asked for its axes; the list is needed again after
      // the model may have been released.
      for(std::int32_t i = 0, count = model->GetAxisCount(); i < count; ++i)
         if(iAxisModel *const axis = model->GetAxis(i); axis != nullptr && axis->GetViewfileCount() > 0)
            firsts.push_back(axis->GetViewFile(0));
      iViewController *const controller = ViewControl();
      if(controller != nullptr)
      {
         // One file can be reached by several of these routes: as a listed file, the active one,
         // the first of a band or the model's own. UnSubscribe therefore has to accept a repeated
         // call for the same file.
         for(std::int32_t i = 0, count = controller->GetViewFileCount(); i < count; ++i)
            if(iViewFile *const file = controller->GetViewFile(i))
               file->UnSubscribe(this);
         if(iViewFile *const active = controller->GetActiveViewFile())
            active->UnSubscribe(this);
      }
      for(iViewFile *const file: firsts)
         file->UnSubscribe(this);
      // The file the window was made over, even one the controller does not list.
      if(iViewFile *const file = model->GetViewFile())
         file->UnSubscribe(this);
      // Asked before the closing is announced and the logic lets go, and kept for the decision
      // below: a model the controller holds is left alone, any other is released here.
      bool const held = ControllerHolds(model);
      AnnounceClosing(model);
      FLogic->SetGraphModel(nullptr);
      if(!held)
         model->Release();
      if(controller != nullptr)
         controller->SetSelectionHolder(nullptr);
      // Comes last on purpose: the window no longer listens to these files and the logic has no
      // model, so clearing the selection does not come back as news to a closing window.
      for(iViewFile *const file: firsts)
         file->SetSelectedSelection(nullptr);
   }

   // ---- building

   void TGraphForm::BuildControls()
   {
      // Windows are made with plain new and never deleted here, because a wx parent destroys its
      // children and a window owns the sizer set on it.
      BuildToolBar();
      CreateStatusBar(1);
      Splitter1 = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3DSASH);
      Splitter1->SetName("Splitter1");
      auto *left = new wxPanel(Splitter1, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "LeftHostPanel");
      SelectionPanel = new TSelectionPanel(left);
      wxPanel *const width = BuildGraphWidth(left);
      auto *left_sizer = new wxBoxSizer(wxVERTICAL);
      // Proportion 1 gives the selection panel all the spare height; the graph width group, with
      // 0, keeps the height PlaceGraphWidth worked out.
      left_sizer->Add(SelectionPanel, 1, wxEXPAND);
      left_sizer->Add(width, 0, wxEXPAND);
      left->SetSizer(left_sizer);

      FChartHost = new wxPanel(Splitter1, wxID_ANY);
      FChartWindow = new Chart::ChartWindow(FChartHost);
      FChartWindow->SetName("Chart");
      ScrollBar = new wxScrollBar(FChartHost, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL, wxDefaultValidator,
         "ScrollBar");
      // One gesture can raise more than one of these events, for example a page step followed by a
      // change. OnScrollBar compares positions, so a repeat does not reach the logic.
      for(wxEventTypeTag<wxScrollEvent> const &type: {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_CHANGED, wxEVT_SCROLL_LINEUP,
             wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM})
         ScrollBar->Bind(type, &TGraphForm::OnScrollBar, this);
      auto *chart_sizer = new wxBoxSizer(wxVERTICAL);
      chart_sizer->Add(FChartWindow, 1, wxEXPAND);
      chart_sizer->Add(ScrollBar, 0, wxEXPAND);
      FChartHost->SetSizer(chart_sizer);

      // Fitted before the split, because the first sash position is the left side's best width.
      left->Fit();
      // The smallest pane is as wide as the folded selection panel, so the sash can follow it when
      // it folds.
      Splitter1->SetMinimumPaneSize(TSelectionPanelFold::FoldedWidth);
      Splitter1->SplitVertically(left, FChartHost, left->GetBestSize().GetWidth());
      // With gravity 0 the left side keeps its width when the window is resized, and the chart
      // takes the whole difference.
      Splitter1->SetSashGravity(0);
      auto *sizer = new wxBoxSizer(wxVERTICAL);
      sizer->Add(Splitter1, 1, wxEXPAND);
      SetSizer(sizer);

      PopupMenu = FChartPopup;
   }

   wxPanel *TGraphForm::BuildGraphWidth(wxWindow *parent)
   {
      GradientPanel1 = new TGradientPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "GradientPanel1");
      GraphWidthGroupbox = new TGradientGroupbox(GradientPanel1, wxID_ANY, Text("GraphWidthCaption", "Graph Width"),
         wxDefaultPosition, wxDefaultSize, "GraphWidthGroupbox");
      wxWindow *const group = GraphWidthGroupbox;
      AxisComboBox = new wxComboBox(group, wxID_ANY, "Default", wxDefaultPosition, wxDefaultSize, 0, nullptr,
         wxCB_READONLY, wxDefaultValidator, "AxisComboBox");
      // A placeholder until ShowAxisList clears the list and fills it with the logic's names.
      AxisComboBox->Append("Default");
      Label1 = new TTransparentLabel(group, wxID_ANY, "Time", wxDefaultPosition, wxDefaultSize, "Label1");
      GraphIntervalPicker = new TQelIntervalPicker(group, wxID_ANY, "GraphIntervalPicker");
      GraphIntervalPicker->Rules().setCaptions(TTimeUnit::tuMillisecond, "ms");
      Label2 = new TTransparentLabel(group, wxID_ANY, "Records", wxDefaultPosition, wxDefaultSize, "Label2");
      wxArrayString records;
      for(char const *item: RecordItems)
         records.Add(item);
      // Style 0 leaves the field editable, unlike the read-only axis list, which is why its keys
      // pass through OnRecordKey.
      NumberComboBox = new wxComboBox(group, wxID_ANY, "100", wxDefaultPosition, wxDefaultSize, records, 0,
         wxDefaultValidator, "NumberComboBox");
      ApplyButton = new wxButton(group, wxID_APPLY, "Apply", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "ApplyButton");
      OptionsButton = new wxButton(group, wxID_ANY, "Options ...", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "OptionsButton");
      Button2 = new wxButton(group, wxID_CLEAR, "Clear", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "Button2");
      HelpButton = new wxButton(group, wxID_HELP, "?", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator,
         "HelpButton");

      // The three field handlers below forward a change only when FWriting is off; otherwise a
      // value shown by ShowGraphWidth or ShowAxisList would be taken for the user's edit.
      GraphIntervalPicker->Rules().OnChange = [this] {
         if(!FWriting)
            FLogic->IntervalEdited(GraphIntervalPicker->getInterval());
      };
      // Serves typing and picking alike. A pick may raise both events, and the logic then gets the
      // same text twice.
      auto record_edited = [this](wxCommandEvent &) {
         if(!FWriting)
            FLogic->RecordTextEdited(NumberComboBox->GetValue().utf8_string());
      };
      NumberComboBox->Bind(wxEVT_TEXT, record_edited);
      NumberComboBox->Bind(wxEVT_COMBOBOX, record_edited);
      NumberComboBox->Bind(wxEVT_CHAR, &TGraphForm::OnRecordKey, this);
      AxisComboBox->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent &) {
         if(!FWriting)
            FLogic->AxisComboBoxChange(AxisComboBox->GetSelection());
      });
      ApplyButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Guarded([this] { FLogic->ApplyButtonClick(); }); });
      OptionsButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Guarded([this] { GraphSettingsClick(); }); });
      Button2->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Guarded([this] { FLogic->ClearButtonClick(); }); });
      HelpButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { HelpButtonClick(); });
      SetHelpContext(HelpButton, HelpContextNumber);

      auto *sizer = new wxBoxSizer(wxVERTICAL);
      sizer->Add(GraphWidthGroupbox, 0, wxEXPAND | wxALL, FromDIP(4));
      GradientPanel1->SetSizer(sizer);
      // The group's controls are positioned by hand, not by a sizer, so they must all exist before
      // this call.
      PlaceGraphWidth();
      return GradientPanel1;
   }

   // Runs once while the window is built and again whenever the axis list appears or disappears.
   // Everything is measured from the controls' best sizes, so the group fits the desktop's font
   // and theme.
   void TGraphForm::PlaceGraphWidth()
   {
      // There is no logic yet during the first call, which counts as a hidden axis list.
      bool const listed = FLogic != nullptr && FLogic->AxisListVisible();
      int const label = Label1->GetBestSize().GetHeight();
      int const picker = GraphIntervalPicker->GetBestSize().GetHeight();
      int const combo = NumberComboBox->GetBestSize().GetHeight();
      int const axis = AxisComboBox->GetBestSize().GetHeight();
      int const caption = GraphWidthGroupbox->CaptionHeight();
      // The designed rows spread as far as the desktop's fields need.
      double const scale = std::max({1.0, (label + 2) / 15.0, (picker + 2) / 25.0, (label + 2) / 16.0,
         (caption + 4) / 21.0, listed ? (axis + caption + 6) / 48.0 : 0.0, (axis + 2) / 27.0});
      TGraphWidthTops const tops = GraphWidthTops(listed, scale);
      int const left = FromDIP(8);
      AxisComboBox->Show(listed);
      // The list sits directly above the time label with a gap of 2 pixels: with the label at 60
      // and a box 28 high, its top is at 30.
      if(listed)
         AxisComboBox->SetPosition(wxPoint(left, tops.TimeLabel - axis - 2));
      Label1->SetPosition(wxPoint(left, tops.TimeLabel));
      GraphIntervalPicker->SetSize(wxRect(wxPoint(left, tops.Interval), GraphIntervalPicker->GetBestSize()));
      Label2->SetPosition(wxPoint(left, tops.RecordsLabel));
      wxSize const records(std::max(NumberComboBox->GetBestSize().GetWidth(), FromDIP(100)), combo);
      NumberComboBox->SetSize(wxRect(wxPoint(left, tops.Records), records));
      wxSize const apply = ApplyButton->GetBestSize();
      ApplyButton->SetSize(wxRect(wxPoint(left + records.GetWidth() + FromDIP(6), tops.Apply), apply));
      // The button row starts below the taller of the records field and Apply. With the records at
      // 110, heights of 28 and 32 and a gap of 6, it starts at 148.
      int const row = tops.Records + std::max(combo, apply.GetHeight()) + FromDIP(6);
      wxSize const options = OptionsButton->GetBestSize();
      wxSize const clear = Button2->GetBestSize();
      wxSize const help = HelpButton->GetBestSize();
      OptionsButton->SetSize(wxRect(wxPoint(left, row), options));
      Button2->SetSize(wxRect(wxPoint(left + options.GetWidth() + FromDIP(6), row), clear));
      HelpButton->SetSize(wxRect(wxPoint(left + options.GetWidth() + clear.GetWidth() + FromDIP(12), row), help));
      // Only shown children count, so a hidden axis list does not widen the group.
      int right = 0;
      for(wxWindow *const child: GraphWidthGroupbox->GetChildren())
         if(child->IsShown())
            right = std::max(right, child->GetRect().GetRight());
      int const bottom = row + std::max({options.GetHeight(), clear.GetHeight(), help.GetHeight()});
      // The left margin is repeated on the right: children reaching to 210 with a margin of 8 give
      // a group 218 wide.
      wxSize const group(right + left, bottom + FromDIP(8));
      // The sizer of GradientPanel1 goes by the minimum size, so without it the Fit below would
      // not follow the hand-placed controls.
      GraphWidthGroupbox->SetMinSize(group);
      GraphWidthGroupbox->SetSize(group);
      GradientPanel1->Layout();
      GradientPanel1->Fit();
      // The group grows with the axis list: the left side makes room for it.
      if(wxWindow *const host = GradientPanel1->GetParent())
         host->Layout();
   }

   void TGraphForm::BuildToolBar()
   {
      // The shared commands, then these; the logic's state enables each.
      TGraphCommandRecord const own[] = {
         {.id = StatisticsButton, .hint = {"StatisticsButton", "Statistics"}, .picture = "Statistics", .tool = 5,
            .enabled = EnabledIn<StatisticsButton>, .run = [this] { StatisticsButtonClick(); }},
         {.id = ScrollLockButton, .hint = {"ScrollLockButton", "Lock Scrolling"}, .picture = "Unlocked", .tool = 35,
            .enabled = EnabledIn<ScrollLockButton>, .run = [this] { FLogic->ScrollLockButtonClick(); }},
         {.id = GraphSettings, .caption = {"Options", "Options"}, .hint = {"GraphSettings", "Line Graph Options"},
            .picture = "Options", .menu = GraphCommand::ChartMenu, .tool = 40, .enabled = EnabledIn<GraphSettings>,
            .run = [this] { GraphSettingsClick(); }},
         {.id = CursorButton, .hint = {"CursorButton", "Show/Hide Graph Cursor"}, .picture = "CursorHidden", .tool = 55,
            .enabled = EnabledIn<CursorButton>, .run = [this] { FLogic->CursorButtonClick(); }},
         {.id = CommonAxisButton, .hint = {"CommonAxisButton", "Common/Independent Axes"}, .picture = "CommonAxes",
            .tool = 65, .enabled = EnabledIn<CommonAxisButton>, .run = [this] { FLogic->CommonAxisButtonClick(); }},
         {.id = SynchronizeButton, .hint = {"SynchronizeButton", "Synchronize Axes"}, .picture = "NotSynchronized",
            .tool = 70, .enabled = EnabledIn<SynchronizeButton>, .run = [this] { FLogic->SynchronizeButtonClick(); }},
      };
      // The run callbacks read FLogic only when a command is carried out, which lets the tool bar
      // be built before the logic exists. The tool bar can be fetched only after the commands are
      // built.
      BuildCommands(Context, own);
      GraphToolBar = CommandTools();
   }

   // ---- the model

   void TGraphForm::KeepLabelRoom()
   {
      // The value axes stand at the plot's edges and label outside it: the
      // side margins hold a label and the axis title, whatever the width.
      wxClientDC dc(FChartWindow);
      // The text is measured in the chart window's own font, with a sample standing for a long
      // label.
      dc.SetFont(FChartWindow->GetFont());
      wxSize const text = dc.GetTextExtent("-0000.0000");
      // The width holds the label; the text height added to it leaves a strip for the axis title,
      // and 4 pixels are spare.
      int const room = text.GetWidth() + text.GetHeight() + 4;
      int const width = FChartWindow->GetClientSize().GetWidth();
      // A window not yet laid out may have no width, and the division below needs one.
      if(width <= 0)
         return;
      // A room of 90 in a chart 900 wide gives 10 percent; at a width of 300 it would be 30, which
      // is cut to 25. The cap leaves at least half the width between the two side margins.
      double const percent = std::min(100.0 * room / width, 25.0);
      Chart::Chart &chart = FChartWindow->GetChart();
      chart.SetMargin(0, percent);
      chart.SetMargin(2, percent);
   }

   // Hands the model to the logic only; the selection panel gets it in ModelAttached, so the two
   // are not to be set separately.
   void TGraphForm::SetGraphModel(iGraphModel *model)
   {
      FLogic->SetGraphModel(model);
   }

   // Null means either that the logic does not exist yet or that it has no model.
   iBaseGraphModel *TGraphForm::ActivatedModel()
   {
      return FLogic != nullptr ? FLogic->GetGraphModel() : nullptr;
   }

   void TGraphForm::ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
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

   void TGraphForm::ModelAttached(iGraphModel *model)
   {
      // The panel leaves the earlier model before it takes the next, so it is never tied to two. A
      // null model stops after that and leaves the panel empty.
      if(SelectionPanel->GetGraphModel() != nullptr)
         SelectionPanel->LeaveModel();
      if(model == nullptr)
         return;
      // The panel knows its model before it is subscribed, so the first news already finds the
      // model set.
      SelectionPanel->SetGraphModel(model);
      model->Subscribe(SelectionPanel);
   }

   // ---- what the logic shows

   void TGraphForm::Changed(TGraphViewPart part)
   {
      // There is no default case, so a compiler can warn when a new part is added without a branch
      // here.
      switch(part)
      {
      case TGraphViewPart::ScrollBar:
         ShowScrollBar();
         return;
      case TGraphViewPart::Commands:
         ShowCommands();
         return;
      case TGraphViewPart::GraphWidth:
         ShowGraphWidth();
         return;
      case TGraphViewPart::AxisList:
         ShowAxisList();
         return;
      case TGraphViewPart::StatusPanels:
         ShowStatusPanels();
         return;
      }
   }

   void TGraphForm::ShowScrollBar()
   {
      TScrollBar const &bar = FLogic->ScrollBar();
      // With Min 10, Max 50 and Position 20 the range is 40: the bar gets position 10 and a range
      // of 41, and its thumb can travel from 0 to 40. A Max below Min gives a range of 0, which
      // leaves the bar a single position.
      int const range = std::max(bar.Max - bar.Min, 0);
      // Steps from Min to Max: the toolkit's bar runs from 0 and its thumb
      // takes one step.
      ScrollBar->SetScrollbar(bar.Position - bar.Min, 1, range + 1, std::max(bar.LargeChange, 1));
   }

   void TGraphForm::ShowCommands()
   {
      // The command records cover the tools and menus; the export entry of the chart's popup and
      // the controls of the graph width group are not among them and are enabled one by one.
      ShowCommandState(FLogic->Commands());
      FChartPopup->Enable(PopupExport, FLogic->Enabled(TGraphCommand::SaveData));
      ApplyButton->Enable(FLogic->Enabled(TGraphCommand::Apply));
      OptionsButton->Enable(FLogic->Enabled(TGraphCommand::Options));
      GraphIntervalPicker->Enable(FLogic->Enabled(TGraphCommand::IntervalPicker));
   }

   void TGraphForm::ShowGraphWidth()
   {
      // FWriting is a plain flag, not a count: ShowGraphWidth and ShowAxisList must not run inside
      // each other's writing, or the inner one would clear it too early.
      FWriting = true;
      GraphIntervalPicker->setInterval(FLogic->PickerInterval());
      NumberComboBox->ChangeValue(Wx(FLogic->RecordText()));
      FWriting = false;
   }

   void TGraphForm::ShowAxisList()
   {
      FWriting = true;
      AxisComboBox->Clear();
      for(std::string const &name: FLogic->AxisItemNames())
         AxisComboBox->Append(Wx(name));
      // After Clear nothing is selected, and an index of -1 or one past the end of the list leaves
      // it so.
      if(FLogic->AxisItemIndex() >= 0 && static_cast<unsigned>(FLogic->AxisItemIndex()) < AxisComboBox->GetCount())
         AxisComboBox->SetSelection(FLogic->AxisItemIndex());
      FWriting = false;
      // IsShown is the box's own flag, even while the window itself is hidden, so the group is
      // laid out again only when the list really appears or goes.
      if(AxisComboBox->IsShown() != FLogic->AxisListVisible())
         PlaceGraphWidth();
   }

   void TGraphForm::ShowStatusPanels()
   {
      wxStatusBar *const status = GetStatusBar();
      std::vector<std::string> const &texts = FLogic->StatusTexts();
      // The bar keeps at least one field, even when the logic has no texts.
      int const count = std::max(static_cast<int>(texts.size()), 1);
      if(status->GetFieldsCount() != count)
      {
         std::vector<int> widths(static_cast<std::size_t>(count), FromDIP(StatusPanelWidth));
         status->SetFieldsCount(count, widths.data());
      }
      // Only a text that differs is written, which spares the bar a redraw on frequent updates.
      for(std::size_t i = 0; i < texts.size(); ++i)
         if(status->GetStatusText(static_cast<int>(i)) != Wx(texts[i]))
            status->SetStatusText(Wx(texts[i]), static_cast<int>(i));
   }

   bool TGraphForm::AskExcessiveRecords(std::string const &text)
   {
      // Anything other than OK, closing the message included, counts as a refusal.
      return Chart::DialogRunner::Message(this, text, "WARNING", wxOK | wxCANCEL | wxICON_WARNING) == wxOK;
   }

   void TGraphForm::ProcessMessages()
   {
      // The grids repaint meanwhile; the user's input waits.
      if(wxEventLoopBase *const loop = wxEventLoopBase::GetActive())
         loop->YieldFor(wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_USER_INPUT);
   }

   void TGraphForm::FocusScrollBar()
   {
      ScrollBar->SetFocus();
   }

   bool TGraphForm::IntervalPickerFocused()
   {
      // The focus usually lies in a control inside the picker, not on the picker itself, so the
      // search climbs through the parents.
      for(wxWindow *focus = wxWindow::FindFocus(); focus != nullptr; focus = focus->GetParent())
         if(focus == GraphIntervalPicker)
            return true;
      return false;
   }

   bool TGraphForm::EditFieldFocused()
   {
      // The same climb, with the records field counted as well; a combo box may hold its focus in
      // an inner text control.
      for(wxWindow *focus = wxWindow::FindFocus(); focus != nullptr; focus = focus->GetParent())
         if(focus == GraphIntervalPicker || focus == NumberComboBox)
            return true;
      return false;
   }

   TChartPoint TGraphForm::MousePosition()
   {
      // Relative to the chart window's client area, so the values are negative or beyond its size
      // while the mouse is outside it.
      wxPoint const at = FChartWindow->ScreenToClient(wxGetMousePosition());
      return {at.x, at.y};
   }

   void TGraphForm::CloseForm()
   {
      Close(true);
   }

   void TGraphForm::GradientShown(bool visible)
   {
      if(FLogic != nullptr)
         FLogic->SetImage(TGraphCommand::Gradient, visible ? GraphImage::GradientShown : GraphImage::GradientHidden);
   }

   // ---- input

   void TGraphForm::OnScrollBar(wxScrollEvent &event)
   {
      // The reverse of ShowScrollBar: with Min 10, a bar position of 10 means 20. A position the
      // logic already has is dropped, which absorbs the repeated events of one gesture.
      int const position = event.GetPosition() + FLogic->ScrollBar().Min;
      if(position != FLogic->ScrollBar().Position)
         FLogic->ScrollBarScrolled(position);
   }

   void TGraphForm::OnRecordKey(wxKeyEvent &event)
   {
      int const key = event.GetKeyCode();
      // Keys that move or leave the field are no characters.
      if(key == WXK_TAB || key == WXK_DELETE || key >= WXK_START || TGraphFormLogic::RecordKeyAllowed(key))
         event.Skip();
   }

   // The hook sees a key before the focused control does. The logic answers whether it used the
   // key, and an unused one is skipped, so Home or an arrow can still move the caret in a field.
   void TGraphForm::OnCharHook(wxKeyEvent &event)
   {
      TGraphKey key{};
      switch(event.GetKeyCode())
      {
      case WXK_PAGEUP:
         key = TGraphKey::PageUp;
         break;
      case WXK_PAGEDOWN:
         key = TGraphKey::PageDown;
         break;
      case WXK_LEFT:
         key = TGraphKey::Left;
         break;
      case WXK_RIGHT:
         key = TGraphKey::Right;
         break;
      case WXK_HOME:
      case WXK_NUMPAD_HOME:
         key = TGraphKey::Home;
         break;
      case WXK_END:
      case WXK_NUMPAD_END:
         key = TGraphKey::End;
         break;
      case WXK_F6:
         key = TGraphKey::F6;
         break;
      case WXK_F8:
         key = TGraphKey::F8;
         break;
      case WXK_F9:
         key = TGraphKey::F9;
         break;
      default:
         event.Skip();
         return;
      }
      bool consumed = false;
      try
      {
         consumed = FLogic->KeyDown(key);
      }
      catch(std::exception const &error)
      {
         // A key whose handling failed counts as used, so that the focused control does not act on
         // it as well.
         consumed = true;
         ShowPlainMessage(error.what());
      }
      if(!consumed)
         event.Skip();
   }

   void TGraphForm::UndoZoomCommand()
   {
      FLogic->UndoZoomButtonClick();
   }

   std::string TGraphForm::PrintCaption()
   {
      return getStr("LineGraphPrintPreviewCaption", Context, "Print Preview");
   }

   // ---- commands

   void TGraphForm::StatisticsButtonClick()
   {
      iGraphModel *const model = FLogic->GetGraphModel();
      if(model == nullptr)
         return;
      Lifted([&] {
         TStatisticsForm form(this);
         form.SetGraphModel(model);
         form.SetTitle(GetTitle() + " Statistics");
         // Giving the form its model can already make it ask to be closed; in that case it is
         // never shown.
         if(!form.CloseAsked())
            form.ShowModal();
      });
   }

   void TGraphForm::GraphSettingsClick()
   {
      iGraphModel *const model = FLogic->GetGraphModel();
      // The dialog needs a selected selection that has a series; without one the command does
      // nothing.
      iViewSelection *const selected = model != nullptr ? model->GetSelectedSelection() : nullptr;
      if(selected == nullptr || selected->GetSeries() == nullptr)
         return;
      Lifted([&] {
         // The zoom is undone before the dialog opens and is not restored afterwards, even when
         // the user cancels.
         if(FLogic->Zoomed())
            FLogic->UndoZoomButtonClick();
         TGraphPropertiesForm form(this);
         form.SetBackgroundColour(Chart::WxColour(Chart::ColorToRGB(Chart::ActiveStyle().ToolBarGradientBase)));
         form.SetGraphModel(model);
         form.SetTitle(Text("LineGraphOptionsCaption", "Line Graph Options - ") + GetTitle());
         int const result = form.ShowModal();
         // Cancel is treated like OK, because the form's flag, not the button, tells whether the
         // plotting options changed while it was open.
         if((result == wxID_OK || result == wxID_CANCEL) && form.FPlottingOptionsChanged)
         {
            model->NotifySubscribers(this, ViewMessage::GraphPropertiesApplied, 0);
            // The loop runs over its own list, so subscribers that change the model's selections
            // during SelectionChanged do not disturb it.
            for(IntfPtr<iViewSelection> const &selection: TSelectionList(model->GetSelections()))
               model->SelectionChanged(selection.get());
         }
      });
   }

   void TGraphForm::HelpButtonClick()
   {
      HelpShowContext(HelpContextNumber);
   }
}
