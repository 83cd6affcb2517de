#ifndef PLOTWELL_GRAPHS_WX_GRAPHFORMBASE_H
#define PLOTWELL_GRAPHS_WX_GRAPHFORMBASE_H

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/interfaces/iGraphForm.h"
#include "plotwell/graphs/ChartPress.h"
#include "plotwell/graphs/GraphCommands.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/Guarded.h"
#include "plotwell/runtime/TSubject.h"
#include "plotwell/runtime/iSubject.h"
#include "plotwell/runtime/wx/QelForm.h"

#include <wx/frame.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class wxMenu;
class wxScrollBar;
class wxToolBar;

namespace platform
{
   class CommandBar;
}

namespace Plotwell
{
   class iBaseGraphModel;

   namespace Chart
   {
      class ChartWindow;
      struct ChartMouse;
   }

   // Window message 1998: the line graph window shows itself and comes to
   // the front. The shell posts it to the window's handle.
   constexpr std::uint32_t WM_GRAPHACTIVATE = 1998;
   wxDECLARE_EVENT(EVT_GRAPH_ACTIVATE, wxCommandEvent);
   // Queues message 1998 for the window.
   void PostGraphActivate(wxWindow *window);

   // The base of every graph window: the model's window (iGraphForm) and a
   // subject of its own that tells the controller when it is activated
   // (186) and when it closes (190, then 70); hidden and shown with all
   // graphs (93, 94); dropping off the top while its dialogs, preview and
   // export are open; the gradients shown or not, the choice kept by the
   // controller; a pop-up menu on a right release where the right button
   // went down, never after a drag; the mouse wheel swallowed. GUI thread
   // only.
   class TGraphFormBase: public TQelForm<wxFrame>, public TStaticInterfacedObject, public virtual iGraphForm,
                         public virtual iSubject
   {
   public:
      // The shared commands' tools by the names the windows gave them.
      enum TSharedTool : int
      {
         CopyToClipboard = GraphCommand::Copy,
         PrintPreviewButton = GraphCommand::Print,
         SaveDataButton = GraphCommand::Export,
         ShowTableButton = GraphCommand::ShowTable,
         GradientButton = GraphCommand::Gradient,
         UndoZoomButton = GraphCommand::UndoZoom
      };

      explicit TGraphFormBase(wxWindow *parent, wxString const &title = wxString());
      ~TGraphFormBase() override;

      // iGraphForm
      void BringToFront() override;
      void Show() override;
      bool Show(bool show) override { return TQelForm<wxFrame>::Show(show); }
      void SetStayOnTop(bool value) override;
      // The chart the window made (BindChart); none before.
      Chart::Chart *GetChart() override;
      wxWindow *GetWHandle() override { return this; }

      // iSubject: the window's own subject.
      void Subscribe(iObserver *Observer) override { FSubject.Subscribe(Observer); }
      void UnSubscribe(iObserver *Observer) override { FSubject.UnSubscribe(Observer); }
      void NotifySubscribers(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override
      {
         FSubject.NotifySubscribers(Sender, ObsMessage, tag);
      }

      // 93 and 94: without moving or sizing; shown, forced to the front.
      void HideForm();
      void ShowForm();

      bool GradientVisible() const noexcept { return FGradientVisible; }
      // The chart's panel, back wall and legend gradients together.
      void SetGradientVisible(bool value);
      // The gradient tool: toggles, and the controller keeps the choice.
      void GradientButtonClick();

      // Runs a dialog (or a preview, or an export) with the window off the
      // top meanwhile, when graph windows stay on top.
      void Lifted(std::function<void()> const &run);

      // The window caption and the chart's title.
      void SetCaption(std::string const &caption);
      void SetChartTitle(std::string const &title);

      // Runs a command by its id as its tool or menu item would; false: the
      // window has no such command.
      bool RunCommand(int id);

   protected:
      // The tool bar (the frame's own when tools is null) and the chart's
      // pop-up menu from the shared commands less left_out, then the
      // window's own rows; every command runs guarded. context: the
      // window's texts. The ids are named for the form walker by their
      // hints' ids.
      void BuildCommands(char const *context, std::span<TGraphCommandRecord const> own, std::span<int const> left_out = {},
         wxToolBar *tools = nullptr);
      // The tools as the state says: enabled, and the pictures it switches.
      void ShowCommandState(TGraphCommandState const &state);
      wxToolBar *CommandTools() const noexcept { return FCommandTools; }
      // The shared commands' work; a window with another picture of its
      // own (a wind rose) does its own.
      virtual void CopyCommand() { CopyChart(); }
      virtual void PrintCommand() { PreviewChart(PrintCaption()); }
      virtual void ExportCommand();
      virtual void ShowTableCommand() { ShowTable(); }
      virtual void GradientCommand() { GradientButtonClick(); }
      virtual void UndoZoomCommand() {}
      // The print preview's caption, in the window's texts.
      virtual std::string PrintCaption() { return "Plotwell Print Preview"; }

      // The chart window the base's mouse rules bind to; the derived window
      // calls it once it made its chart.
      void BindChart(Chart::ChartWindow *chart, wxMenu *popup);
      // The model a window's activation names (186); none: nothing is told.
      virtual iBaseGraphModel *ActivatedModel() = 0;
      // The gradient tool's picture changed.
      // By default: the left and bottom walls follow the panel where the
      // window asks it, and the gradient tool shows the picture for visible.
      virtual void GradientShown(bool visible);
      // The state the window's logic keeps for its tools; none by default.
      virtual TGraphCommandState *CommandState() { return nullptr; }
      // The tools as the logic's state says.
      void ShowCommands();
      // The left and bottom walls' gradients follow the panel's.
      bool FWallGradientsFollowPanel = false;
      // The left and bottom walls' gradients as the panel's.
      void ShowWallGradients();
      // The gradient tool's picture for visible, kept in the state and shown.
      void ShowGradientPicture(TGraphCommandState &state, bool visible);
      // The chart on the clipboard as a picture of the chart window's size.
      void CopyChart();
      // The print preview of the chart (the window off the top meanwhile);
      // the chart is drawn again once the preview closes.
      void PreviewChart(std::string const &caption);
      // The controller brings the main window forward.
      void ShowTable();
      // The chart window in host with the 3-D view's elevation bar at its
      // right and its rotation bar below, each from its start over 0 to its
      // maximum; a bar moved tells its Moved.
      struct TThreeDBar
      {
         int Start, Maximum;
         std::function<void(int position)> Moved;
      };
      void BuildThreeDChart(wxWindow *host, TThreeDBar rotation, TThreeDBar elevation);
      wxScrollBar *RotationBar = nullptr;
      wxScrollBar *ElevationBar = nullptr;
      // The keys of a window with a 3-D chart, before its controls see them:
      // Page Up and Page Down on the 3-D zoom (down true for Page Down),
      // F1 the window's help; each is taken.
      void BindThreeDKeys(std::function<void(bool down)> page_key, std::function<void()> help);
      // Messages 190 and then last (70, or the FFT window's 54) through the
      // subject, with the window: a derived window's destructor calls it at
      // its place in its order of leaving.
      void AnnounceClosing(iBaseGraphModel *model, std::uint32_t last = ViewMessage::FileClosing);
      // Whether the controller's list holds the model: it frees its own on
      // hearing 190, so the window must not free it as well.
      static bool ControllerHolds(iBaseGraphModel *model);

      Chart::ChartWindow *FChartWindow = nullptr;
      wxMenu *FChartPopup = nullptr;
      TChartPress FPress;

   private:
      void Activated();

      TSubject FSubject;
      std::vector<TGraphCommandRecord> FCommandTable;
      std::unique_ptr<platform::CommandBar> FCommands;
      wxToolBar *FCommandTools = nullptr;
      std::unique_ptr<wxMenu> FCommandPopup;
      bool FGradientVisible = false;
      bool FAnnounced = false;
   };
}

#endif
