/*
 * Drives the main window through its selector, buttons, menu items and table keys, then compares
 * what the selector lists, what the controller holds and which graph windows exist. The tests run
 * over files generated for each case, and much of the work finishes in the event loop, so they
 * pump events until a state is reached before they check it. Two groups stand out: graphs being
 * opened, chosen, kept on top and closed, and files without data that are announced and then
 * closed after a delay.
 */
#include "plotwell/app/wx/tests/gui/ProgramWindows.h"

#include "plotwell/app/ShellMessages.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/graphs/wx/GraphForm.h"
#include "plotwell/graphs/wx/GraphFormBase.h"
#include "plotwell/graphs/wx/XYGraphForm.h"
#include "plotwell/widgets/ViewGridModel.h"
#include "plotwell/widgets/wx/GradientPanel.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"

#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/ToolkitComplaints.h"
#include "testsupport/wx/WindowManager.h"

#include "tools/datagen/Toa5Writer.h"

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using namespace mainform_tests;
   using Id = TMainForm;
   using testsupport::plotwell::MemoryViewFile;

   // Compared whole with what the message box receives, so a change of the program's wording has
   // to be made here too.
   std::string const NoDataText = "This file contains no data and will be closed.";

   // The graph selector and the graph commands of the main window over the
   // real controller, readers, tables and graph windows.
   struct GraphSelectorTest: ::testing::Test, ProgramWindows
   {
      // Writes a generated file under the fixture's folder and returns its full path. The flaw
      // defaults to none; a file with a header and no records takes both zero lines and the
      // header_only flaw.
      std::string Toa5(char const *name, std::uint64_t lines, Datagen::Toa5Flaw flaw = Datagen::Toa5Flaw::none)
      {
         Datagen::Toa5Options options;
         options.lines = lines;
         options.flaw = flaw;
         std::string const path = Path(name);
         Datagen::write_toa5(path, options);
         return path;
      }

      // Opened as the open commands do, loaded to its end.
      TMDIChild *OpenTable(std::string path)
      {
         frame->CreateMDIChild(path, vmGrid);
         // The new window is expected to be the active one. If that is no table the cast gives
         // null, which the callers assert against.
         auto *const table = dynamic_cast<TMDIChild *>(frame->ActiveViewForm());
         if(table != nullptr)
            Loaded(*table);
         return table;
      }

      // The user picks an entry of the selector.
      void Choose(int index)
      {
         // SetSelection on a wx choice sends no event, so the choice event is sent by hand to make
         // the frame act on it.
         frame->GraphComboBox->SetSelection(index);
         testsupport::click(frame->GraphComboBox, wxEVT_CHOICE);
      }

      // The id has to belong to the menu bar. A disabled item fails the test and leaves this
      // helper early, but the calling test runs on.
      void Menu(int id)
      {
         wxMenuItem *const item = frame->GetMenuBar()->FindItem(id);
         ASSERT_TRUE(item->IsEnabled()) << id;
         // A real click flips a checkable item before its event is sent. The event made here does
         // not, so the tick is flipped first and the handler finds the state it would meet in use.
         if(item->IsCheckable())
            item->Check(!item->IsChecked());
         wxCommandEvent click(wxEVT_MENU, id);
         click.SetEventObject(frame.get());
         // The handler runs within this call, so callers can check the result at once.
         frame->ProcessWindowEvent(click);
      }

      bool Checked(int id) const { return frame->GetMenuBar()->FindItem(id)->IsChecked(); }

      std::string SelectedName() const
      {
         // A null model gives "(none)", which keeps it apart from the controller's own model for
         // no graph, the one GetNone returns.
         iBaseGraphModel *const model = controller->GetGraphModel();
         return model != nullptr ? model->GetName() : std::string("(none)");
      }

      // A key pressed in the table's grid, the window's key preview first.
      static void Key(TMDIChild &table, int key, bool ctrl)
      {
         // Only the hook event is sent, and it travels from the grid up through its parents. No
         // key-down or character event follows, so a shortcut has to be handled at the hook to
         // pass. Letters are given as capitals, the key codes wx uses for them.
         wxKeyEvent hook(wxEVT_CHAR_HOOK);
         hook.m_keyCode = key;
         hook.SetControlDown(ctrl);
         hook.SetEventObject(table.QelViewGrid);
         table.QelViewGrid->ProcessWindowEvent(hook);
      }
   };

   TEST_F(GraphSelectorTest, TwoPressesWithoutASelectionOpenGraph1AndGraph2AndChoosingNoneDisablesGoTo)
   {
      TMDIChild *const table = OpenTable(Toa5("CR1000_Table1.dat", 40));
      ASSERT_NE(table, nullptr);
      EXPECT_EQ(frame->SelectedGraphLabel->GetLabel(), "   Selected Graph:  ");
      EXPECT_EQ(frame->GotoGraphButton->GetToolTipText(), "Bring the selected graph to the front");
      EXPECT_EQ(GraphEntries(), (std::vector<std::string>{"None"}));

      // Nothing is selected in the grid, yet the command still opens a window; the graph simply
      // starts without selections, which the loop over the models confirms.
      Press(Id::idNewLineGraph);
      TGraphFormBase *const first = GraphWindow("Graph1");
      ASSERT_NE(first, nullptr);
      Press(Id::idNewLineGraph);
      TGraphFormBase *const second = GraphWindow("Graph2");
      ASSERT_NE(second, nullptr);
      EXPECT_TRUE(dynamic_cast<TGraphForm *>(first) != nullptr && dynamic_cast<TGraphForm *>(second) != nullptr);
      EXPECT_EQ(GraphEntries(), (std::vector<std::string>{"None", "Graph1", "Graph2"}));
      for(iBaseGraphModel *model: controller->GetGraphModelList())
         EXPECT_TRUE(model->GetSelections().empty()) << model->GetName();
      // Entry 0 is "None", so the second graph stands at index 2.
      EXPECT_EQ(frame->GraphComboBox->GetSelection(), 2) << "204 selects the new graph";
      EXPECT_EQ(SelectedName(), "Graph2");

      Choose(1);
      EXPECT_EQ(SelectedName(), "Graph1");
      EXPECT_TRUE(frame->GotoGraphButton->IsEnabled());
      EXPECT_EQ(controller->GetActiveViewFile(), table->GetViewFile());
      EXPECT_TRUE(frame->SelectedGraphLabel->IsEnabled());
      // The selector, its label and the go-to button lie in the frame's panel.
      wxRect const panel = frame->SelectorPanel()->GetScreenRect();
      // The casts give the list one element type, since the three parts are of different classes.
      for(wxWindow *const part: {static_cast<wxWindow *>(frame->SelectedGraphLabel),
             static_cast<wxWindow *>(frame->GraphComboBox), static_cast<wxWindow *>(frame->GotoGraphButton)})
         EXPECT_TRUE(panel.Contains(part->GetScreenRect())) << part->GetName();
      // A selector narrower than its best size would cut off its longest entry.
      EXPECT_GE(frame->GraphComboBox->GetSize().GetWidth(), frame->GraphComboBox->GetBestSize().GetWidth());

      // The positions are taken before "None" is chosen, to show afterwards that the choice moved
      // neither window.
      wxPoint const at_first = first->GetPosition();
      wxPoint const at_second = second->GetPosition();
      Choose(0);
      // Choosing "None" leaves the controller with a model, its own for no graph, and not with a
      // null pointer.
      EXPECT_EQ(controller->GetGraphModel(), controller->GetNone());
      EXPECT_FALSE(frame->GotoGraphButton->IsEnabled());
      // A hide or move still waiting in the queue would show only after the events are handled.
      testsupport::pump_wx();
      EXPECT_TRUE(first->IsShownOnScreen() && second->IsShownOnScreen()) << "the graphs stay where they are";
      EXPECT_EQ(first->GetPosition(), at_first);
      EXPECT_EQ(second->GetPosition(), at_second);

      // The go-to button applies the entry again: Graph2 comes forward.
      frame->GraphComboBox->SetSelection(2);
      // The entry was set without an event, so the controller still holds "None" here. The buttons
      // are refreshed directly, and the go-to button becomes enabled from the entry alone; the
      // click then makes Graph2 the controller's model.
      frame->UpdateButtons();
      ASSERT_TRUE(frame->GotoGraphButton->IsEnabled());
      testsupport::click(frame->GotoGraphButton);
      EXPECT_EQ(SelectedName(), "Graph2");
   }

   // As on a desktop: the window manager runs before the program's first
   // window. One that comes later leaves the toolkit to learn the frame's
   // borders anew at a graph window's first show, which it shows first at
   // a width of two pixels, below what the graph's tool bar needs.
   struct DesktopDisplay
   {
      // Runs for as long as this object lives.
      testsupport::WindowManager manager;
   };
   // The order of the bases matters: DesktopDisplay is built first and destroyed last, so the
   // window manager is there before the frame is made and until after it is gone.
   struct GraphSelectorOnDesktop: DesktopDisplay, GraphSelectorTest
   {
   };

   // The frame with two graphs open, "Graph1" chosen, under a window
   // manager that keeps what each window shows; the toolkit has nothing
   // to complain of.
   TEST_F(GraphSelectorOnDesktop, Screenshot)
   {
      // Made before the first table is opened, so that complaints from opening the table and
      // graphs are caught as well.
      testsupport::ToolkitComplaints complaints;
      ASSERT_NE(OpenTable(Toa5("CR1000_Table1.dat", 40)), nullptr);
      Press(Id::idNewLineGraph);
      Press(Id::idNewLineGraph);
      ASSERT_NE(GraphWindow("Graph2"), nullptr);
      Choose(1);
      ASSERT_EQ(SelectedName(), "Graph1");
      // The graphs small, right of the frame, out of the picture.
      int const right = frame->GetScreenRect().GetRight() + 8;
      // The graphs are stacked 240 pixels apart and are 200 high: the first starts at 0 and the
      // second at 240, which leaves 40 between them.
      int top = 0;
      for(char const *caption: {"Graph1", "Graph2"})
      {
         GraphWindow(caption)->SetSize(right, top, 240, 200);
         top += 240;
      }
      // The window manager carries out moves in its own time, so the new places are read from the
      // screen until neither graph overlaps the frame.
      ASSERT_TRUE(testsupport::pump_wx_until([&] {
         wxRect const shown = frame->GetScreenRect();
         return !shown.Intersects(GraphWindow("Graph1")->GetScreenRect())
            && !shown.Intersects(GraphWindow("Graph2")->GetScreenRect());
      }));
      // Until the frame has drawn again where they lay: no black at the tool bar's corner.
      ASSERT_TRUE(testsupport::pump_wx_until([&] {
         Settle(*frame);
         wxImage const tools = testsupport::client_picture(*frame->ToolBar());
         // The three channels must add up to more than 384. A black pixel gives 0 and keeps
         // waiting; a light grey of 240 gives 720 and passes.
         return tools.GetRed(2, 2) + tools.GetGreen(2, 2) + tools.GetBlue(2, 2) > 3 * 0x80;
      }));
      Shoot("graph-selector.png");
      EXPECT_EQ(complaints.lines(), std::vector<std::string>());
   }

   TEST_F(GraphSelectorTest, CtrlGAndCtrlLInATableOpenALineGraphEach)
   {
      TMDIChild *const table = OpenTable(Toa5("CR1000_Table1.dat", 40));
      ASSERT_NE(table, nullptr);
      // Both keys make the same kind of graph, and the second takes the next number from the same
      // count.
      Key(*table, 'G', true);
      EXPECT_NE(GraphWindow("Graph1"), nullptr);
      Key(*table, 'L', true);
      EXPECT_NE(GraphWindow("Graph2"), nullptr);
      EXPECT_EQ(GraphEntries(), (std::vector<std::string>{"None", "Graph1", "Graph2"}));
   }

   TEST_F(GraphSelectorTest, ANewLineGraphTakesTheGridsSelectionsAndResetClearsThem)
   {
      TMDIChild *const table = OpenTable(Toa5("CR1000_Table1.dat", 40));
      ASSERT_NE(table, nullptr);
      iViewFile *const file = table->GetViewFile();
      iBaseGraphModel *const none = controller->GetNone();
      // While no graph is chosen the grid puts its selections into the "None" model, so adding one
      // there stands for a selection made in the grid.
      ASSERT_EQ(table->QelViewGrid->Model().GetSelectionHolder(), none);
      none->AddSelection(none->NewSelection(file, 3, 1, 20));

      Press(Id::idNewLineGraph);
      ASSERT_NE(GraphWindow("Graph1"), nullptr);
      iBaseGraphModel *const graph = controller->GetGraphModel();
      ASSERT_EQ(graph->GetName(), "Graph1");
      EXPECT_EQ(graph->GetSelections().size(), 1u) << "the selection moved into the graph";
      // The graph having one and "None" having nothing shows a move, where a copy would leave one
      // in each.
      EXPECT_TRUE(none->GetSelections().empty());
      EXPECT_EQ(table->GetSelectionHolder(), nullptr);

      // Reset: "None" is selected and its selections of the table's file go.
      none->AddSelection(none->NewSelection(file, 4, 5, 10));
      // The selection was added without the frame's part in it, so events are handled and the
      // buttons refreshed before the command is pressed.
      testsupport::pump_wx();
      frame->UpdateButtons();
      Press(Id::idClearSelections);
      EXPECT_EQ(frame->GraphComboBox->GetSelection(), 0);
      EXPECT_EQ(controller->GetGraphModel(), none);
      EXPECT_TRUE(none->GetSelections().empty());
      EXPECT_EQ(graph->GetSelections().size(), 1u) << "the graph keeps its own";
      iViewSelection *const selected = file->GetSelectedSelection();
      // The file may have no selected selection, or one the graph owns. Anything else would be one
      // that the reset has just removed.
      EXPECT_TRUE(selected == nullptr || graph->ContainsSelection(selected)) << "none of the cleared ones";
   }

   TEST_F(GraphSelectorTest, ClosingTheGraphThatStaysOnTopTurnsStayOnTopOffAndRemovesItsEntry)
   {
      ASSERT_NE(OpenTable(Toa5("CR1000_Table1.dat", 40)), nullptr);
      Press(Id::idNewLineGraph);
      ASSERT_NE(GraphWindow("Graph1"), nullptr);
      Press(Id::idNewLineGraph);
      // The weak reference turns null when the window is destroyed, which lets the test wait for
      // that without touching a dead window.
      wxWeakRef<TGraphFormBase> second = GraphWindow("Graph2");
      ASSERT_TRUE(second);
      // Image 16 is the button's off state and 17 its on state, as the checks below pair them with
      // the controller's flag.
      EXPECT_EQ(frame->StayOnTopImage(), 16);
      EXPECT_FALSE(Checked(Id::idKeepGraphOnTop));

      Choose(2);
      Press(Id::idStayOnTop);
      EXPECT_TRUE(controller->GetStayOnTop());
      EXPECT_EQ(frame->StayOnTopImage(), 17);
      EXPECT_TRUE(Checked(Id::idKeepGraphOnTop));
      EXPECT_TRUE(second->HasFlag(wxSTAY_ON_TOP));

      // A forced close cannot be vetoed, but wx destroys a top-level window later, from the event
      // loop, hence the wait.
      second->Close(true);
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return !second; }));
      EXPECT_FALSE(controller->GetStayOnTop());
      EXPECT_EQ(frame->StayOnTopImage(), 16);
      EXPECT_FALSE(Checked(Id::idKeepGraphOnTop));
      EXPECT_EQ(GraphEntries(), (std::vector<std::string>{"None", "Graph1"}));
      TGraphFormBase *const first = GraphWindow("Graph1");
      ASSERT_NE(first, nullptr);
      // The remaining graph must not inherit the flag from the one that closed.
      EXPECT_FALSE(first->HasFlag(wxSTAY_ON_TOP));
      // Which entry is chosen after the close is left open; the selector and the controller only
      // have to agree on it.
      EXPECT_EQ(frame->GraphComboBox->GetString(frame->GraphComboBox->GetSelection()),
         wxString::FromUTF8(SelectedName()));

      // "Keep Graph On Top" is the same switch.
      Choose(1);
      Menu(Id::idKeepGraphOnTop);
      EXPECT_TRUE(controller->GetStayOnTop());
      EXPECT_TRUE(first->HasFlag(wxSTAY_ON_TOP));
      EXPECT_TRUE(Checked(Id::idKeepGraphOnTop));
      EXPECT_EQ(frame->StayOnTopImage(), 17);
      Menu(Id::idKeepGraphOnTop);
      EXPECT_FALSE(controller->GetStayOnTop());
      EXPECT_FALSE(first->HasFlag(wxSTAY_ON_TOP));
      EXPECT_FALSE(Checked(Id::idKeepGraphOnTop));

      // Keeping the tables on top turns the graph's off, and the ticks follow (211, 212).
      Menu(Id::idKeepGraphOnTop);
      ASSERT_TRUE(controller->GetStayOnTop());
      Menu(Id::idKeepDataOnTop);
      EXPECT_TRUE(controller->GetTableStayOnTop());
      EXPECT_TRUE(Checked(Id::idKeepDataOnTop));
      EXPECT_FALSE(controller->GetStayOnTop());
      EXPECT_FALSE(Checked(Id::idKeepGraphOnTop));
      EXPECT_EQ(frame->StayOnTopImage(), 16);
      // Switches the tables' flag off again, so the next step starts with neither kind kept on
      // top.
      Menu(Id::idKeepDataOnTop);
      EXPECT_FALSE(Checked(Id::idKeepDataOnTop));

      // Asked to show the main window (92), the graph stops staying on top.
      Menu(Id::idKeepGraphOnTop);
      ASSERT_TRUE(controller->GetStayOnTop());
      controller->ShowMainForm();
      EXPECT_FALSE(controller->GetStayOnTop());
      EXPECT_EQ(frame->StayOnTopImage(), 16);
      EXPECT_FALSE(first->HasFlag(wxSTAY_ON_TOP));
   }

   TEST_F(GraphSelectorTest, AHeaderOnlyToa5IsToldAndItsWindowClosesAfterTheDelay)
   {
      std::string const path = Toa5("header_only.dat", 0, Datagen::Toa5Flaw::header_only);
      std::vector<std::string> told;
      // Takes the place of the fixture's own handler, so these messages go to told and not to
      // said.
      SetPlainMessageBox([&](std::string const &text) {
         told.push_back(text);
         // The close waits for its delay: the name waits for it.
         EXPECT_TRUE(frame->NoDataFiles().empty());
      });
      std::string name = path;
      frame->CreateMDIChild(name, vmGrid);
      // The message comes first and the close later, so they are awaited in turn. Waiting only for
      // zero open files could end before the file had been opened.
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return !told.empty(); }));
      EXPECT_EQ(told, (std::vector<std::string>{NoDataText}));
      ASSERT_TRUE(testsupport::pump_wx_until([&] {
         return controller->OpenFileCount() == 0 && frame->GetNotebook()->GetPageCount() == 0;
      }));
      EXPECT_TRUE(frame->NoDataFiles().empty());
      // Counted again after the close, since closing must not announce the file a second time.
      EXPECT_EQ(told.size(), 1u);
   }

   TEST_F(GraphSelectorTest, TwoHeaderOnlyFilesBothClose)
   {
      std::vector<std::string> told;
      SetPlainMessageBox([&](std::string const &text) { told.push_back(text); });
      for(char const *name: {"first.dat", "second.dat"})
      {
         std::string path = Toa5(name, 0, Datagen::Toa5Flaw::header_only);
         // The second file is opened without waiting for the first to close, so their loads and
         // closes may overlap.
         frame->CreateMDIChild(path, vmGrid);
      }
      ASSERT_TRUE(testsupport::pump_wx_until([&] {
         return controller->OpenFileCount() == 0 && frame->GetNotebook()->GetPageCount() == 0;
      })) << controller->OpenFileCount() << " windows still open";
      // Both messages have the same text, so this checks that there are two of them and not which
      // file came first.
      EXPECT_EQ(told, (std::vector<std::string>{NoDataText, NoDataText}));
      EXPECT_TRUE(frame->NoDataFiles().empty());
   }

   // The second no-data message before the first close ran: each waits its
   // turn, and the first window, announced as closing, closes too.
   TEST_F(GraphSelectorTest, ASecondNoDataFileWithinTheDelayDoesNotKeepTheFirstOpen)
   {
      // Both files have five lines and load normally, so neither would be closed without the
      // notices sent below.
      std::string const first = Toa5("first.dat", 5);
      std::string const second = Toa5("second.dat", 5);
      ASSERT_NE(OpenTable(first), nullptr);
      ASSERT_NE(OpenTable(second), nullptr);
      ASSERT_EQ(controller->OpenFileCount(), 2);
      std::vector<std::string> told;
      SetPlainMessageBox([&](std::string const &text) { told.push_back(text); });
      // What each file would say had it come without lines, one right after
      // the other.
      for(std::string const &name: {first, second})
      {
         MemoryViewFile empty(name);
         empty.SetLines(0);
         // The tag carries an address as a number. The file is first cast to TObject, so that the
         // address is that of its TObject part, which may differ from the start of the whole
         // object.
         frame->ObserverNotify(controller.get(), ViewMessage::FileLoaded,
            reinterpret_cast<TObserverTag>(static_cast<TObject *>(&empty)));
      }
      EXPECT_EQ(told, (std::vector<std::string>{NoDataText, NoDataText}));
      // No events have run since the notices, so both names are still queued, in the order they
      // were announced.
      EXPECT_EQ(frame->NoDataFiles(), (std::deque<std::string>{first, second}));
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return controller->OpenFileCount() == 0; }))
         << controller->OpenFileCount() << " windows still open";
      EXPECT_TRUE(frame->NoDataFiles().empty());
   }

   TEST_F(GraphSelectorTest, AFileWithLinesStaysOpenAndAProblemOfItsHeaderIsShown)
   {
      std::vector<std::string> told;
      SetPlainMessageBox([&](std::string const &text) { told.push_back(text); });
      ASSERT_NE(OpenTable(Toa5("CR1000_Table1.dat", 5)), nullptr);
      // Without this wait the checks for silence could pass merely because the frame had not yet
      // dealt with the load.
      EXPECT_TRUE(testsupport::pump_wx_until([&] { return frame->UpdatedOnce(); }));
      EXPECT_TRUE(frame->NoDataFiles().empty());
      EXPECT_TRUE(told.empty());
      EXPECT_EQ(controller->OpenFileCount(), 1);
      // What a reader tells of its header is shown as it is.
      std::string const problem = "The header of the file cannot be read.";
      // Here the tag is the address of the text itself, so problem has to live until the call
      // returns.
      controller->NotifySubscribers(nullptr, ViewFileMessage::HeaderUnreadable,
         reinterpret_cast<TObserverTag>(problem.c_str()));
      EXPECT_EQ(told, (std::vector<std::string>{problem}));
   }

   TEST_F(GraphSelectorTest, ClosingTheProgramWithGraphWindowsOpen)
   {
      ASSERT_NE(OpenTable(Toa5("CR1000_Table1.dat", 40)), nullptr);
      Press(Id::idNewLineGraph);
      ASSERT_NE(GraphWindow("Graph1"), nullptr);
      Press(Id::idNewLineGraph);
      ASSERT_NE(GraphWindow("Graph2"), nullptr);
      // Made through the controller because the menu command refuses an XY plot without two
      // selected columns. It is named "XY Plot3" as all kinds of graph share one count.
      controller->CreateNewXYGraph(controller->GetActiveViewFile(), nullptr);
      ASSERT_NE(GraphWindow("XY Plot3"), nullptr);
      Choose(2);
      // Graph2 is kept on top so that the frame is also closed with that switch on.
      Press(Id::idStayOnTop);
      ASSERT_TRUE(controller->GetStayOnTop());

      // As Exit: the frame closes and goes with its windows, then the
      // controller.
      wxWeakRef<TMainForm> gone = frame.get();
      // A closed frame is destroyed by wx itself, so the smart pointer gives it up first;
      // otherwise it would be deleted twice.
      TMainForm *const closing = frame.release();
      // An unforced close may be vetoed, so a true result shows that no window objected.
      EXPECT_TRUE(closing->Close(false));
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return !gone; }));
      EXPECT_EQ(GraphWindowCount(), 0u);
      EXPECT_EQ(controller->OpenFileCount(), 0);
      // The list may still hold the model for no graph; a graph's model has to go with its window.
      for(iBaseGraphModel *model: controller->GetGraphModelList())
         EXPECT_EQ(model, controller->GetNone()) << model->GetName() << " outlived its window";
      // Comes last, since the graph list and the file count are read from the controller up to
      // here.
      Exit();
   }
}
