#include "plotwell/runtime/wx/QelForm.h"

#include "plotwell/runtime/TMemIniFile.h"
#include "testsupport/wx/ToolkitComplaints.h"
#include "testsupport/wx/WindowManager.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/aui/tabmdi.h>
#include <wx/artprov.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <wx/display.h>

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
   using Form = Plotwell::TQelForm<wxFrame>;

   TEST(QelForm, AfterFormShowRunsOnceThoughShownAgain)
   {
      std::unique_ptr<Form, testsupport::WindowCloser> form(new Form(nullptr, wxID_ANY, "After show"));
      int fired = 0;
      form->OnAfterFormShow = [&](wxObject *sender) {
         EXPECT_EQ(sender, form.get());
         EXPECT_TRUE(form->IsShown());
         ++fired;
      };
      form->Show(true);
      EXPECT_EQ(fired, 0) << "posted, not called during the show";
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return fired == 1; }));
      form->Hide();
      form->Show(true);
      testsupport::pump_wx();
      testsupport::pump_wx();
      EXPECT_EQ(fired, 1);
      EXPECT_TRUE(form->SizeState().AfterFormShowFired());
   }

   TEST(QelForm, OnlyTheFirstFormIsTheMainForm)
   {
      // Whether an earlier test of this process made a form or not, the mark
      // is taken now: no form made after it is the main form.
      Plotwell::TQelFormState::ClaimMainForm();
      std::unique_ptr<Form, testsupport::WindowCloser> first(new Form(nullptr, wxID_ANY, "a"));
      std::unique_ptr<Plotwell::TQelForm<wxDialog>, testsupport::WindowCloser> second(
         new Plotwell::TQelForm<wxDialog>(nullptr, wxID_ANY, "b"));
      EXPECT_FALSE(first->isMainform);
      EXPECT_FALSE(second->isMainform);
   }

   TEST(QelForm, MinimizeOnFirstShowIsUsedUpByTheFirstShow)
   {
      std::unique_ptr<Form, testsupport::WindowCloser> form(new Form(nullptr, wxID_ANY, "Minimised"));
      form->minimizeOnFirstShow = true;
      form->Show(true);
      // Whether the desktop iconises it is the window manager's affair.
      EXPECT_FALSE(form->minimizeOnFirstShow);
   }

   TEST(QelForm, MdiParentAndChildFramesAreForms)
   {
      using Parent = Plotwell::TQelForm<wxAuiMDIParentFrame>;
      using Child = Plotwell::TQelForm<wxAuiMDIChildFrame>;
      std::unique_ptr<Parent, testsupport::WindowCloser> parent(new Parent(nullptr, wxID_ANY, "Main"));
      parent->Show(true);
      testsupport::pump_wx();
      // A child made in a parent on screen, and one made under the busy
      // cursor, as a table opens: neither is asked what only a top-level
      // window can answer.
      testsupport::ToolkitComplaints complaints;
      auto *child = new Child(parent.get(), wxID_ANY, "Table");
      int fired = 0;
      child->OnAfterFormShow = [&](wxObject *) { ++fired; };
      child->Show(true);
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return fired == 1; }));
      Child *busy = nullptr;
      {
         wxBusyCursor const hourglass;
         busy = new Child(parent.get(), wxID_ANY, "Busy");
         busy->Show(true);
         testsupport::pump_wx();
      }
      EXPECT_EQ(complaints.lines(), std::vector<std::string>());
      // The children leave their notebook before the parent goes.
      busy->Destroy();
      child->Destroy();
      testsupport::pump_wx();
   }

   // The toolkit tells of no size or place a window had from the start.
   TEST(QelForm, AFormNeverMovedSavesWhereItStands)
   {
      std::unique_ptr<Form, testsupport::WindowCloser> form(
         new Form(nullptr, wxID_ANY, "Still", wxPoint(30, 40), wxSize(400, 300)));
      form->Show(true);
      Plotwell::TMemIniFile ini;
      form->SaveSizeInfo(&ini, "Still");
      EXPECT_EQ(ini.ReadInteger("Still", "left", -1), 30);
      EXPECT_EQ(ini.ReadInteger("Still", "top", -1), 40);
      EXPECT_EQ(ini.ReadInteger("Still", "width", -1), 400);
      EXPECT_EQ(ini.ReadInteger("Still", "height", -1), 300);
   }

   // As a user maximises, restores and iconises under a window manager:
   // each step waits until the window shows what was asked of it.
   TEST(QelForm, UnderAWindowManagerTheNormalBoundsOutliveMaximisingAndIconising)
   {
      testsupport::WindowManager const manager;
      ASSERT_TRUE(manager.is_running()) << "no window manager: openbox comes with scripts/setup";
      std::unique_ptr<Form, testsupport::WindowCloser> form(
         new Form(nullptr, wxID_ANY, "States", wxDefaultPosition, wxSize(400, 300)));
      std::vector<std::string> events;
      form->OnNormalize = [&](wxObject *) { events.push_back("Normalize"); };
      form->OnMinimize = [&](wxObject *) { events.push_back("Minimize"); };
      form->OnMaximize = [&](wxObject *) { events.push_back("Maximize"); };
      form->OnRestore = [&](wxObject *) { events.push_back("Restore"); };
      int painted = 0;
      int moved = 0;
      wxSize reported;
      form->Bind(wxEVT_PAINT, [&](wxPaintEvent &e) {
         ++painted;
         e.Skip();
      });
      form->Bind(wxEVT_MOVE, [&](wxMoveEvent &e) {
         ++moved;
         e.Skip();
      });
      form->Bind(wxEVT_SIZE, [&](wxSizeEvent &e) {
         reported = e.GetSize();
         e.Skip();
      });
      auto const until = [](auto done) { return testsupport::pump_wx_until(done); };
      auto const text = [](wxRect const &r) {
         return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x"
            + std::to_string(r.height);
      };

      // Mapped once it is painted. The toolkit learns the manager's frame
      // around it (its client is then the smaller) and may grow the window
      // to keep its client's size: settled once the window system reported
      // the size the toolkit asked for.
      form->Show(true);
      ASSERT_TRUE(until([&] {
         return painted > 0 && form->GetClientSize() != form->GetSize() && reported == form->GetSize();
      })) << painted << " paints, " << text(form->GetRect());
      // Placed by the manager; then where the user drags it.
      moved = 0;
      form->Move(150, 120);
      ASSERT_TRUE(until([&] { return moved > 0 && form->GetPosition() == wxPoint(150, 120); }));
      wxRect const normal = form->GetRect();
      events.clear();

      wxSize const desktop = wxDisplay(form.get()).GetClientArea().GetSize();
      form->Maximize(true);
      ASSERT_TRUE(until([&] { return form->IsMaximized() && form->GetSize() == desktop; })) << text(form->GetRect());
      Plotwell::TMemIniFile ini;
      form->SaveSizeInfo(&ini, "Main");
      EXPECT_EQ(ini.ReadInteger("Main", "left", -1), 150);
      EXPECT_EQ(ini.ReadInteger("Main", "top", -1), 120);
      EXPECT_EQ(ini.ReadInteger("Main", "width", -1), normal.width);
      EXPECT_EQ(ini.ReadInteger("Main", "height", -1), normal.height);
      EXPECT_EQ(ini.ReadInteger("Main", "WindowState", -1), 2);

      form->Maximize(false);
      ASSERT_TRUE(until([&] { return !form->IsMaximized() && form->GetRect() == normal; })) << text(form->GetRect());
      form->Iconize(true);
      ASSERT_TRUE(until([&] { return form->IsIconized(); }));
      // Maximised while iconised, it stays iconised until brought back.
      form->Maximize(true);
      ASSERT_TRUE(until([&] { return form->IsMaximized(); }));
      EXPECT_TRUE(form->IsIconized());
      form->Iconize(false);
      ASSERT_TRUE(until([&] { return !form->IsIconized() && form->GetSize() == desktop; })) << text(form->GetRect());
      EXPECT_EQ(events, (std::vector<std::string>{"Maximize", "Normalize", "Minimize", "Maximize", "Restore"}));

      form->SaveSizeInfo(&ini, "Main");
      EXPECT_EQ(ini.ReadInteger("Main", "left", -1), 150);
      EXPECT_EQ(ini.ReadInteger("Main", "width", -1), normal.width);
      EXPECT_EQ(ini.ReadInteger("Main", "WindowState", -1), 2);
   }

   // A window manager places a new window as it likes, whatever the program
   // asked before it showed: a form shown at stored bounds comes to their
   // place all the same, and keeps it for the next start.
   TEST(QelForm, UnderAWindowManagerAFormComesBackToItsStoredPlace)
   {
      testsupport::WindowManager const manager;
      ASSERT_TRUE(manager.is_running()) << "no window manager: openbox comes with scripts/setup";
      for(int i = 0; i < 10; ++i)
         testsupport::pump_wx();
      Plotwell::TMemIniFile ini;
      ini.WriteInteger("Placed", "left", 210);
      ini.WriteInteger("Placed", "top", 170);
      ini.WriteInteger("Placed", "width", 500);
      ini.WriteInteger("Placed", "height", 400);
      ini.WriteInteger("Placed", "WindowState", 0);
      std::unique_ptr<Form, testsupport::WindowCloser> form(new Form(nullptr, wxID_ANY, "Placed"));
      // with a menu bar, as the main window: its bars come back as it shows
      auto *const menus = new wxMenuBar;
      menus->Append(new wxMenu, "&File");
      form->SetMenuBar(menus);
      int painted = 0;
      form->Bind(wxEVT_PAINT, [&](wxPaintEvent &e) {
         ++painted;
         e.Skip();
      });
      form->LoadSizeInfo(&ini, "Placed");
      form->Show(true);
      // Mapped and framed by the manager, then moved to its place.
      ASSERT_TRUE(testsupport::pump_wx_until([&] {
         return painted > 0 && form->GetClientSize() != form->GetSize() && form->GetPosition() == wxPoint(210, 170);
      })) << form->GetPosition().x << "," << form->GetPosition().y;
      for(int i = 0; i < 10; ++i)
         testsupport::pump_wx();
      EXPECT_EQ(form->GetPosition(), wxPoint(210, 170));
      Plotwell::TMemIniFile saved;
      form->SaveSizeInfo(&saved, "Placed");
      EXPECT_EQ(saved.ReadInteger("Placed", "left", -1), 210);
      EXPECT_EQ(saved.ReadInteger("Placed", "top", -1), 170);
   }

   // The pointer put at a place of the screen, as the user leaves it.
   bool WarpPointer(int x, int y)
   {
      Display *const display = XOpenDisplay(nullptr);
      if(display == nullptr)
         return false;
      XWarpPointer(display, 0L, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
      XSync(display, 0);
      XCloseDisplay(display);
      return true;
   }

   // A mouse resting where a frame's tool appears visits that tool; the
   // status line, empty before, is empty again when the visit ends.
   TEST(QelForm, AToolVisitedByARestingPointerLeavesTheStatusLineAsItWas)
   {
      std::unique_ptr<Form, testsupport::WindowCloser> form(
         new Form(nullptr, wxID_ANY, "Resting pointer", wxPoint(200, 200), wxSize(400, 300)));
      wxBitmap const art = wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_TOOLBAR, wxSize(16, 16));
      wxToolBar *const tools = form->CreateToolBar();
      for(int i = 0; i < 6; ++i)
         tools->AddTool(wxID_HIGHEST + i, "Tool", art);
      tools->Realize();
      form->CreateStatusBar(1);
      int visits = 0;
      tools->Bind(wxEVT_TOOL_ENTER, [&](wxCommandEvent &event) {
         if(event.GetSelection() != wxID_ANY)
            ++visits;
         event.Skip();
      });
      ASSERT_TRUE(WarpPointer(200 + 20, 200 + 12));
      testsupport::pump_wx();
      form->Show(true);
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return form->IsShownOnScreen() && visits > 0; }))
         << "the pointer rests on the first tool";
      // A tool made unusable under the pointer ends the visit.
      tools->EnableTool(wxID_HIGHEST, false);
      for(int i = 0; i < 10; ++i)
         testsupport::pump_wx();
      EXPECT_EQ(form->GetStatusBar()->GetStatusText(0).length(), 0u);
      // Away before the window goes, so that no tip of the tool comes late.
      ASSERT_TRUE(WarpPointer(5, 5));
      for(int i = 0; i < 10; ++i)
         testsupport::pump_wx();
   }

   // A program's first window, shown at stored bounds under a window
   // manager: the toolkit places it once at two pixels by one while it
   // learns the manager's frame. Nothing of it is laid out below its
   // minimum meanwhile, and its bars are there once it shows.
   TEST(QelForm, UnderAWindowManagerTheFirstFrameShowsWithNothingBelowItsMinimum)
   {
      testsupport::WindowManager const manager;
      ASSERT_TRUE(manager.is_running()) << "no window manager: openbox comes with scripts/setup";
      // The toolkit hears of the manager's arrival.
      for(int i = 0; i < 10; ++i)
         testsupport::pump_wx();
      std::unique_ptr<Form, testsupport::WindowCloser> form(new Form(nullptr, wxID_ANY, "Bars"));
      auto *const menus = new wxMenuBar;
      auto *const file = new wxMenu;
      file->Append(wxID_OPEN, "&Open");
      menus->Append(file, "&File");
      form->SetMenuBar(menus);
      wxBitmap const art = wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_TOOLBAR, wxSize(16, 16));
      wxToolBar *const frameTools = form->CreateToolBar();
      for(int i = 0; i < 6; ++i)
         frameTools->AddTool(wxID_HIGHEST + i, "Tool", art);
      frameTools->Realize();
      form->CreateStatusBar(1);
      // A tool bar and a choice on a panel, as the main window has them.
      auto *const panel = new wxPanel(form.get());
      auto *const panelTools = new wxToolBar(panel, wxID_ANY);
      for(int i = 0; i < 6; ++i)
         panelTools->AddTool(wxID_HIGHEST + 10 + i, "Tool", art);
      panelTools->Realize();
      auto *const choice = new wxChoice(panel, wxID_ANY);
      choice->Append("Graph1");
      auto *const row = new wxBoxSizer(wxHORIZONTAL);
      row->Add(panelTools, 0, wxALIGN_CENTER_VERTICAL);
      row->Add(choice, 0, wxALIGN_CENTER_VERTICAL);
      panel->SetSizer(row);
      auto *const column = new wxBoxSizer(wxVERTICAL);
      column->Add(panel, 0, wxEXPAND);
      form->SetSizer(column);
      form->SetSize(640, 480);

      testsupport::ToolkitComplaints complaints;
      wxSize smallestTools = panelTools->GetBestSize();
      panelTools->Bind(wxEVT_SIZE, [&](wxSizeEvent &e) {
         smallestTools.DecTo(e.GetSize());
         e.Skip();
      });
      int painted = 0;
      panel->Bind(wxEVT_PAINT, [&](wxPaintEvent &e) {
         ++painted;
         e.Skip();
      });
      form->Show(true);
      // Settled once painted at the size it has on the desktop.
      ASSERT_TRUE(testsupport::pump_wx_until([&] {
         return painted > 0 && menus->IsShown() && frameTools->IsShown() && form->GetStatusBar()->IsShown()
            && form->GetClientSize().GetWidth() > 100;
      }));
      testsupport::pump_wx();
      EXPECT_EQ(complaints.lines(), std::vector<std::string>());
      wxSize const best = panelTools->GetBestSize();
      EXPECT_GE(smallestTools.GetWidth(), best.GetWidth());
      EXPECT_GE(smallestTools.GetHeight(), best.GetHeight());
   }
}
