/*
 * Carries out the behaviour graph windows share: commands on the tool bar and pop-up menu,
 * gradients, copying, previewing and exporting the chart, and the news sent to subscribers. A
 * derived window builds its controls after the base is constructed, and until it has made its
 * chart most chart methods here do nothing. A command runs from the table BuildCommands fills,
 * through a virtual method a derived window may replace, to the work on the chart or the
 * controller. Tool states travel the other way, from the derived window's command state to the
 * tool bar. The controller keeps the settings that outlive a window, so it is asked at the start
 * and told when the user switches the gradients.
 */
#include "plotwell/graphs/wx/GraphFormBase.h"

#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/graphs/StayOnTopLift.h"
#include "plotwell/graphs/chart/wx/ChartClipboard.h"
#include "plotwell/graphs/chart/wx/ChartPrintout.h"
#include "plotwell/graphs/chart/wx/ChartWindow.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/graphs/wx/GraphToolPictures.h"
#include "plotwell/graphs/wx/ViewChartExportForm.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/wx/WxFormWalker.h"

#include "platform/wx/CommandBar.h"


#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <algorithm>

namespace Plotwell
{
   wxDEFINE_EVENT(EVT_GRAPH_ACTIVATE, wxCommandEvent);

   // Only queues the event and returns, so the window comes forward later, when its event loop
   // reaches the handler bound in the constructor. wxQueueEvent takes ownership of the event,
   // which is why nothing deletes it here.
   void PostGraphActivate(wxWindow *window)
   {
      if(window == nullptr)
         return;
      auto *const event = new wxCommandEvent(EVT_GRAPH_ACTIVATE);
      event->SetInt(static_cast<int>(WM_GRAPHACTIVATE));
      wxQueueEvent(window, event);
   }

   TGraphFormBase::TGraphFormBase(wxWindow *parent, wxString const &title):
      TQelForm<wxFrame>(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE)
   {
      // Only the flag is taken over, as no chart exists yet; the gradients of a chart follow it
      // once SetGradientVisible runs. Without a controller they start hidden.
      if(iViewController *const controller = ViewControl())
         FGradientVisible = controller->GetGraphGradientEnabled();
      // Losing the activation is not reported. Skip leaves the frame its default handling of
      // activation, such as giving the focus back to a child.
      Bind(wxEVT_ACTIVATE, [this](wxActivateEvent &event) {
         if(event.GetActive())
            Activated();
         event.Skip();
      });
      Bind(EVT_GRAPH_ACTIVATE, [this](wxCommandEvent &) {
         Show();
         BringToFront();
      });
   }

   // Defined here, where CommandBar and wxMenu are complete types; the header only declares them,
   // and the unique_ptr members need the full types to delete them.
   TGraphFormBase::~TGraphFormBase() = default;

   void TGraphFormBase::BuildCommands(char const *context, std::span<TGraphCommandRecord const> own,
      std::span<int const> left_out, wxToolBar *tools)
   {
      // The table is kept as a member because ShowCommandState works out the enabled commands from
      // the same rows later.
      FCommandTable = GraphCommandTable(own, left_out);
      std::vector<TGraphCommandRecord> &table = FCommandTable;
      // Shared rows get their work here, the window's own rows keep the run they came with. The
      // calls go through this when the command runs, so a derived window's override is reached.
      for(TGraphCommandRecord &record: table)
         switch(record.id)
         {
         case GraphCommand::Copy: record.run = [this] { CopyCommand(); }; break;
         case GraphCommand::Print: record.run = [this] { PrintCommand(); }; break;
         case GraphCommand::Export: record.run = [this] { ExportCommand(); }; break;
         case GraphCommand::ShowTable: record.run = [this] { ShowTableCommand(); }; break;
         case GraphCommand::Gradient: record.run = [this] { GradientCommand(); }; break;
         case GraphCommand::UndoZoom: record.run = [this] { UndoZoomCommand(); }; break;
         default: break;
         }
      FCommands = std::make_unique<platform::CommandBar>(table, [context](platform::CommandText const &text) {
         return getStr(std::string(text.id), context, std::string(text.english));
      });
      if(tools == nullptr)
         tools = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, wxID_ANY, "GraphToolBar");
      FCommandTools = tools;
      // The size has to be set before the tools are added, and Realize has to follow them, or the
      // bar would not lay them out.
      tools->SetToolBitmapSize(wxSize(GraphToolPictureSize, GraphToolPictureSize));
      FCommands->fill_tool_bar(*tools, [](std::string_view picture) { return GraphToolPicture(picture); });
      tools->Realize();
      for(platform::CommandFace const *face: FCommands->tools())
         SetCommandName(this, face->id, std::string(face->hint.id));
      FCommandPopup = std::make_unique<wxMenu>();
      FCommands->fill_menu(*FCommandPopup, GraphCommand::ChartMenu);
      // FCommandPopup owns the menu and FChartPopup only borrows it. An empty menu leaves null, so
      // a right click opens nothing.
      FChartPopup = FCommandPopup->GetMenuItemCount() > 0 ? FCommandPopup.get() : nullptr;
      FCommands->bind(*this, [](std::function<void()> const &work) { Guarded(work); });
   }

   bool TGraphFormBase::RunCommand(int id)
   {
      return FCommands != nullptr && FCommands->run(id);
   }

   void TGraphFormBase::ShowCommandState(TGraphCommandState const &state)
   {
      if(FCommands == nullptr)
         return;
      // Enabling comes from the table and the state together, so a change in the state shows only
      // after this runs again.
      FCommands->apply(platform::enabled_commands(std::span<TGraphCommandRecord const>(FCommandTable), state), nullptr,
         FCommandTools);
      for(platform::CommandFace const *face: FCommands->tools())
      {
         // A negative or too large image number leaves the tool's present picture alone.
         int const image = state.Image(face->id);
         if(image >= 0 && static_cast<std::size_t>(image) < GraphToolPictures().size())
            FCommandTools->SetToolNormalBitmap(face->id, GraphToolPictures()[static_cast<std::size_t>(image)]);
      }
   }

   void TGraphFormBase::ExportCommand()
   {
      iBaseGraphModel *const model = ActivatedModel();
      Lifted([&] { DataExport(this, model, FChartWindow->GetChart()); });
   }

   void TGraphFormBase::BringToFront()
   {
      TQelForm<wxFrame>::BringToFront();
   }

   void TGraphFormBase::Show()
   {
      Show(true);
   }

   void TGraphFormBase::SetStayOnTop(bool value)
   {
      // The style is written only when the bit really changes, so asking twice for the same state
      // does not touch the window.
      long const style = GetWindowStyleFlag();
      long const wanted = value ? style | wxSTAY_ON_TOP : style & ~wxSTAY_ON_TOP;
      if(wanted != style)
         SetWindowStyleFlag(wanted);
   }

   Chart::Chart *TGraphFormBase::GetChart()
   {
      return FChartWindow != nullptr ? &FChartWindow->GetChart() : nullptr;
   }

   void TGraphFormBase::BuildThreeDChart(wxWindow *host, TThreeDBar rotation, TThreeDBar elevation)
   {
      FChartWindow = new Chart::ChartWindow(host);
      FChartWindow->SetName("Chart");
      RotationBar = new wxScrollBar(host, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL, wxDefaultValidator,
         "RotationScrollBar");
      // A scroll bar's last position is its range less its thumb. With a thumb of 1 the range must
      // be the maximum plus 1: a Maximum of 90 gives a range of 91 and positions 0 to 90.
      RotationBar->SetScrollbar(rotation.Start, 1, rotation.Maximum + 1, 10);
      ElevationBar = new wxScrollBar(host, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL, wxDefaultValidator,
         "VerticalRotationScrollBar");
      ElevationBar->SetScrollbar(elevation.Start, 1, elevation.Maximum + 1, 10);
      // Thumb tracking makes the view follow the drag, not just its end. One move can raise more
      // than one of these events, so Moved must bear hearing the same position again.
      for(wxEventTypeTag<wxScrollEvent> const &type: {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_CHANGED, wxEVT_SCROLL_LINEUP,
             wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM})
      {
         RotationBar->Bind(type, [moved = rotation.Moved](wxScrollEvent &event) { moved(event.GetPosition()); });
         ElevationBar->Bind(type, [moved = elevation.Moved](wxScrollEvent &event) { moved(event.GetPosition()); });
      }
      auto *across = new wxBoxSizer(wxHORIZONTAL);
      across->Add(FChartWindow, 1, wxEXPAND);
      across->Add(ElevationBar, 0, wxEXPAND);
      auto *sizer = new wxBoxSizer(wxVERTICAL);
      sizer->Add(across, 1, wxEXPAND);
      sizer->Add(RotationBar, 0, wxEXPAND);
      host->SetSizer(sizer);
   }

   void TGraphFormBase::BindThreeDKeys(std::function<void(bool down)> page_key, std::function<void()> help)
   {
      // The hook reaches the frame before the focused control gets the key. Returning without Skip
      // takes the key; other keys are skipped so that typing in the controls still works.
      Bind(wxEVT_CHAR_HOOK, [page_key = std::move(page_key), help = std::move(help)](wxKeyEvent &event) {
         switch(event.GetKeyCode())
         {
         case WXK_PAGEUP:
            page_key(false);
            return;
         case WXK_PAGEDOWN:
            page_key(true);
            return;
         case WXK_F1:
            help();
            return;
         default:
            event.Skip();
            return;
         }
      });
   }

   void TGraphFormBase::HideForm()
   {
      Hide();
   }

   void TGraphFormBase::ShowForm()
   {
      Show(true);
      ForceForegroundWindow(this);
   }

   void TGraphFormBase::Activated()
   {
      if(iBaseGraphModel *const model = ActivatedModel())
         FSubject.NotifySubscribers(this, ViewMessage::GraphActivated, InterfaceTag(model));
   }

   void TGraphFormBase::AnnounceClosing(iBaseGraphModel *model, std::uint32_t last)
   {
      // Set before the first message goes out, so a second call, even one made by a subscriber
      // while it is being told, sends nothing.
      if(FAnnounced)
         return;
      FAnnounced = true;
      FSubject.NotifySubscribers(this, ViewMessage::GraphWindowClosing, InterfaceTag(model));
      // The tag is now the window, not the model, which the controller may have freed on the
      // message before.
      FSubject.NotifySubscribers(this, last, InterfaceTag(static_cast<iGraphForm *>(this)));
   }

   bool TGraphFormBase::ControllerHolds(iBaseGraphModel *model)
   {
      iViewController *const controller = ViewControl();
      if(controller == nullptr)
         return false;
      TGraphModelList const &models = controller->GetGraphModelList();
      // Compares addresses only. Ask before AnnounceClosing, since afterwards the list may no
      // longer hold the model.
      return std::find(models.begin(), models.end(), model) != models.end();
   }

   void TGraphFormBase::SetGradientVisible(bool value)
   {
      FGradientVisible = value;
      if(Chart::Chart *const chart = GetChart())
      {
         // The scope ends before GradientShown is called, and the panel is set by then, which
         // ShowWallGradients relies on as it copies the panel's value to the other walls.
         Chart::Chart::UpdateScope scope(*chart);
         chart->PanelGradient.Visible = value;
         chart->BackWall.WallGradient.Visible = value;
         chart->ChartLegend.LegendGradient.Visible = value;
      }
      GradientShown(value);
   }

   void TGraphFormBase::ShowWallGradients()
   {
      if(Chart::Chart *const chart = GetChart())
      {
         Chart::Chart::UpdateScope const once(*chart);
         bool const panel = chart->PanelGradient.Visible;
         chart->LeftWall.WallGradient.Visible = panel;
         chart->BottomWall.WallGradient.Visible = panel;
      }
   }

   void TGraphFormBase::GradientShown(bool visible)
   {
      if(FWallGradientsFollowPanel)
         ShowWallGradients();
      if(TGraphCommandState *const state = CommandState())
         ShowGradientPicture(*state, visible);
   }

   void TGraphFormBase::ShowCommands()
   {
      if(TGraphCommandState *const state = CommandState())
         ShowCommandState(*state);
   }

   void TGraphFormBase::ShowGradientPicture(TGraphCommandState &state, bool visible)
   {
      // Kept in the state as well as shown, so a later ShowCommands does not bring the old picture
      // back.
      state.SetImage(GraphCommand::Gradient, visible ? GradientShownPicture : GradientHiddenPicture);
      ShowCommandState(state);
   }

   void TGraphFormBase::GradientButtonClick()
   {
      // Toggled first, so the controller receives the new value: from hidden, true is shown and
      // then stored.
      SetGradientVisible(!FGradientVisible);
      if(iViewController *const controller = ViewControl())
         controller->SetGraphGradientEnabled(FGradientVisible);
   }

   void TGraphFormBase::Lifted(std::function<void()> const &run)
   {
      // Lives until run returns or throws, so it suits work that is finished by then. PreviewChart
      // cannot use it, because its frame stays open after the call.
      TStayOnTopLift const lift(this);
      run();
   }

   void TGraphFormBase::SetCaption(std::string const &caption)
   {
      SetTitle(wxString::FromUTF8(caption));
   }

   void TGraphFormBase::SetChartTitle(std::string const &title)
   {
      if(Chart::Chart *const chart = GetChart())
         chart->Title.Text = title;
   }

   void TGraphFormBase::BindChart(Chart::ChartWindow *chart, wxMenu *popup)
   {
      // Replaces the menu BuildCommands stored, so the later of the two calls decides. The handler
      // reads FChartPopup at the click, not now.
      FChartWindow = chart;
      FChartPopup = popup;
      // The wheel neither scrolls nor zooms the chart.
      chart->OnMouseWheel = [](Chart::ChartMouse const &, int) {};
      chart->OnContextMenu = [this](Chart::ChartMouse const &mouse) {
         if(FChartPopup != nullptr && FPress.NearPress(mouse.X, mouse.Y))
            Chart::DialogRunner::PopupMenu(FChartWindow, *FChartPopup, wxPoint(mouse.X, mouse.Y));
      };
   }

   void TGraphFormBase::CopyChart()
   {
      if(FChartWindow == nullptr)
         return;
      wxSize const size = FChartWindow->GetClientSize();
      // A chart window without an area, 0 by 0, is copied as 1 by 1, so the picture never has an
      // empty side.
      Chart::CopyChartToClipboard(FChartWindow->GetChart(), std::max(size.GetWidth(), 1), std::max(size.GetHeight(), 1));
   }

   void TGraphFormBase::PreviewChart(std::string const &caption)
   {
      if(FChartWindow == nullptr)
         return;
      bool const lift = ViewControl() != nullptr && ViewControl()->GetStayOnTop();
      if(lift)
         SetStayOnTop(false);
      wxPreviewFrame *const preview = Chart::PreviewCharts(this, {&FChartWindow->GetChart()}, caption);
      if(preview == nullptr)
      {
         // No preview opened, so no closing will put the window back on top; it is done here.
         if(lift)
            SetStayOnTop(true);
         return;
      }
      // The preview holds the other windows until it closes.
      wxWeakRef<TGraphFormBase> self(this);
      // The graph window may be gone before the preview, hence the weak reference. Destroy events
      // also climb from the preview's children, and only the frame's own may restore the window.
      preview->Bind(wxEVT_DESTROY, [self, lift, preview](wxWindowDestroyEvent &event) {
         event.Skip();
         if(event.GetWindow() != preview || !self)
            return;
         if(lift)
            self->SetStayOnTop(true);
         self->FChartWindow->Refresh();
      });
   }

   void TGraphFormBase::ShowTable()
   {
      if(iViewController *const controller = ViewControl())
         controller->ShowMainForm();
   }
}
