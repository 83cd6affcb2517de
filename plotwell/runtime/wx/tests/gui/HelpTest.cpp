/*
 * Checks which help topic a request leads to, from a window, from an open menu and from the help
 * file's name. The fixture puts a recording viewer in place of the real one and listens to the
 * trace channel, so a test compares both the decision steps and the final request. Menu tests feed
 * synthetic menu and key events to a form, whose handlers run before the call returns. The viewer,
 * the trace clock and the help file are program-wide settings, so what a test sets it also puts
 * back.
 */
#include "plotwell/runtime/wx/QelHelp.h"

#include "plotwell/runtime/TTraceListener.h"
#include "plotwell/runtime/Trace.h"
#include "plotwell/runtime/wx/QelForm.h"
#include "testsupport/EnvGuard.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using namespace std::chrono_literals;

   std::atomic<std::uint32_t> fake_now{0};
   std::uint32_t fake_clock() { return fake_now.load(); }

   // The defaulted comparison lets a test compare whole lists of requests at once.
   struct Request
   {
      THelpCommand Command;
      std::int32_t Context;
      std::string Keyword;
      bool operator==(Request const &) const = default;
   };

   // The help requests and the trace lines of one test. The trace channel
   // is heard in a runtime folder of the test's own, on a hand clock moved
   // past any silence earlier tests left.
   struct Help: ::testing::Test
   {
      // The order of these members matters: the scratch folder exists before the variable names
      // it, and the listener, made in the constructor body, sees the variable already set.
      // Destruction runs the other way, so the listener goes before the folder.
      testsupport::ScratchDir scratch;
      testsupport::EnvGuard runtime{"XDG_RUNTIME_DIR", scratch.str().c_str()};
      std::vector<Request> asked;
      std::unique_ptr<TTraceListener> listener;

      Help()
      {
         SetTraceClock(fake_clock);
         // The value is carried on from test to test and never set back, so time only moves
         // forward for the trace code.
         fake_now += 100000;
         listener = std::make_unique<TTraceListener>("trace");
         SetHelpViewer([this](THelpCommand command, std::int32_t context, std::string const &keyword) {
            asked.push_back({command, context, keyword});
         });
      }
      ~Help() override
      {
         // The viewer holds this fixture's address and must not outlive it.
         SetHelpViewer({});
         SetTraceClock(nullptr);
      }

      // The lines traced so far: each was sent whole before trace returned.
      // The socket queues only a few: take them after every request.
      std::vector<std::string> Traced()
      {
         std::vector<std::string> lines;
         // A zero wait makes this take what is already queued and stop at the first empty answer.
         // A later call therefore returns just the lines of the request made since.
         while(auto line = listener->Receive(0ms))
            lines.push_back(*line);
         return lines;
      }
   };

   using MenuForm = TQelForm<wxFrame>;
   using MenuFormPtr = std::unique_ptr<MenuForm, testsupport::WindowCloser>;

   // The trace line expected for a window: its native handle, printed as a decimal number.
   std::string HandleLine(wxWindow *w)
   {
      return "iContextType = HELPINFO_WINDOW, hItemHandle =" + std::to_string(reinterpret_cast<std::uintptr_t>(w->GetHandle()));
   }

   TEST_F(Help, TheHelpKeyWalksUpToTheFirstContextOrKeyword)
   {
      // Without a working listener the lists below would come back empty and the failures would
      // mislead, so the test stops here.
      ASSERT_TRUE(listener->Listening());
      MenuFormPtr form(new MenuForm(nullptr, wxID_ANY, "Help"));
      auto *outer = new wxPanel(form.get());
      auto *inner = new wxPanel(outer);
      auto *button = new wxButton(inner, wxID_ANY, "Go");
      SetHelpContext(outer, 120);
      // An explicit 0 counts as no context. From the button the walk passes inner and ends at
      // outer, which gives 120.
      SetHelpContext(inner, 0);

      ShowHelpFrom(button);
      EXPECT_EQ(Traced(), (std::vector<std::string>{"WMHelp", HandleLine(button), "contextID =120", "helpKeyword=",
                             "HelpShowContext: contextID=120"}));

      // A keyword stops the walk too, and wins over a context beside it.
      SetHelpKeyword(inner, "Grid");
      ShowHelpFrom(button);
      // The walk now ends at inner, so the context traced is inner's 0 and not the 120 further up.
      EXPECT_EQ(Traced(), (std::vector<std::string>{"WMHelp", HandleLine(button), "contextID =0", "helpKeyword=Grid",
                             "HelpKeyword: HelpKeyword=Grid"}));
      SetHelpContext(inner, 9);
      ShowHelpFrom(button);
      EXPECT_EQ(Traced(), (std::vector<std::string>{"WMHelp", HandleLine(button), "contextID =9", "helpKeyword=Grid",
                             "HelpKeyword: HelpKeyword=Grid"}));

      // No window up the chain has either: nothing is shown.
      SetHelpKeyword(inner, "");
      SetHelpContext(inner, 0);
      SetHelpContext(outer, 0);
      ShowHelpFrom(button);
      EXPECT_EQ(Traced(), (std::vector<std::string>{"WMHelp", HandleLine(button), "control = nil"}));

      // Four calls but three requests: the last walk found nothing and never reached the viewer.
      EXPECT_EQ(asked, (std::vector<Request>{{THelpCommand::Context, 120, ""}, {THelpCommand::Keyword, 0, "Grid"},
                          {THelpCommand::Keyword, 0, "Grid"}}));
   }

   // The main menu: File (its own menu has no item), with Open (10) and
   // Recent (11, a submenu with one plain item 12); the pop-up menu:
   // Copy (20) and an item 10 of its own.
   struct Menus
   {
      // The menu bar passes to the form it is set on, and the two menus pass to the bar and to the
      // item that opens them. The pop-up menu is handed to no owner, so it is held here.
      wxMenuBar *bar = new wxMenuBar;
      wxMenu *file = new wxMenu;
      wxMenu *recent = new wxMenu;
      std::unique_ptr<wxMenu> popup = std::make_unique<wxMenu>();
      TQelMenuItem *open = nullptr;
      TQelMenuItem *recentItem = nullptr;
      TQelMenuItem *popupOpen = nullptr;

      Menus()
      {
         // A plain wx item has no help context of its own, so the lookup must fall back on the
         // item that opens its menu.
         recent->Append(12, "first.dat");
         open = new TQelMenuItem(file, 10, "&Open");
         open->HelpContext = 100;
         file->Append(open);
         recentItem = new TQelMenuItem(file, 11, "&Recent", "", wxITEM_NORMAL, recent);
         recentItem->HelpContext = 110;
         file->Append(recentItem);
         bar->Append(file, "&File");
         auto *copy = new TQelMenuItem(popup.get(), 20, "&Copy");
         copy->HelpContext = 200;
         popup->Append(copy);
         // Shares id 10 with Open in the main menu, to show which of the two is preferred.
         popupOpen = new TQelMenuItem(popup.get(), 10, "Open");
         popupOpen->HelpContext = 210;
         popup->Append(popupOpen);
      }
   };

   TEST(MenuHelp, AnItemIsFoundByIdThenByTheItemThatOpensItsMenuThenInThePopUpMenu)
   {
      MenuFormPtr form(new MenuForm(nullptr, wxID_ANY, "Menus"));
      Menus m;
      form->SetMenuBar(m.bar);
      struct Case
      {
         char const *what;
         int id;
         wxMenu const *menu;
         std::int32_t context;
      };
      // Item 12, for example, is found in Recent without a context, so the answer is the 110 of
      // the item that opens Recent. Id 10 gives 100 even when asked from the pop-up menu, because
      // the main menu is searched first.
      Case const cases[] = {
         {"an item of the main menu", 10, m.file, 100},
         {"a submenu's opener", 11, m.file, 110},
         {"a plain item: its menu's opener", 12, m.recent, 110},
         {"the main menu before the pop-up menu", 10, m.popup.get(), 100},
         {"only in the pop-up menu", 20, m.popup.get(), 200},
         {"a menu nobody opens: its own context", wxID_NONE, m.file, 0},
         {"an id nowhere", 99, nullptr, 0},
      };
      for(Case const &c: cases)
         EXPECT_EQ(MenuHelpContext(m.bar, m.popup.get(), c.id, c.menu), c.context) << c.what;
      // Without a context in the main menu, the pop-up menu's item of that id.
      m.open->HelpContext = 0;
      EXPECT_EQ(MenuHelpContext(m.bar, m.popup.get(), 10, m.file), 210);
      // Missing menus are allowed and give 0.
      EXPECT_EQ(MenuHelpContext(nullptr, nullptr, 10, nullptr), 0);
   }

   // Hands the form a menu event as wx would, without a real menu on the screen.
   void Send(wxWindow &form, wxEventType type, int id, wxMenu *menu)
   {
      wxMenuEvent event(type, id, menu);
      event.SetEventObject(&form);
      form.GetEventHandler()->ProcessEvent(event);
   }

   void PressF1(wxWindow &form)
   {
      wxKeyEvent key(wxEVT_CHAR_HOOK);
      key.m_keyCode = WXK_F1;
      key.SetEventObject(&form);
      form.GetEventHandler()->ProcessEvent(key);
   }

   TEST_F(Help, WhileAMenuIsOpenTheHelpKeyAsksForTheItemLastHighlighted)
   {
      MenuFormPtr form(new MenuForm(nullptr, wxID_ANY, "Menus"));
      Menus m;
      form->SetMenuBar(m.bar);
      form->PopupMenu = m.popup.get();
      // Differs from every context in the menus, so a 7 proves that the window was asked and not a
      // menu.
      SetHelpContext(form.get(), 7);

      auto const fromMenu = [](std::int32_t context) {
         return std::vector<std::string>{"WMHelp", "iContextType <> HELPINFO_WINDOW",
            "contextID =" + std::to_string(context), "helpKeyword=", "HelpShowContext: contextID=" + std::to_string(context)};
      };
      Send(*form, wxEVT_MENU_OPEN, 0, m.file);
      PressF1(*form);   // nothing highlighted yet: the menu itself
      // Unlike the walk over windows, a menu without a context still sends a request, with context
      // 0.
      EXPECT_EQ(Traced(), fromMenu(0));
      Send(*form, wxEVT_MENU_HIGHLIGHT, 10, m.file);
      // A highlight of no item must not erase the last real one; the key below still gets item
      // 10's 100.
      Send(*form, wxEVT_MENU_HIGHLIGHT, wxID_NONE, m.file);
      PressF1(*form);
      EXPECT_EQ(Traced(), fromMenu(100));
      Send(*form, wxEVT_MENU_OPEN, 0, m.recent);
      Send(*form, wxEVT_MENU_HIGHLIGHT, 12, m.recent);
      PressF1(*form);
      EXPECT_EQ(Traced(), fromMenu(110));

      // Every menu closed: the key is the focused window's again.
      Send(*form, wxEVT_MENU_CLOSE, 0, m.recent);
      Send(*form, wxEVT_MENU_CLOSE, 0, m.file);
      PressF1(*form);
      std::vector<std::string> const after = Traced();
      // Checked before the second line is read. That line ends in the handle of whichever window
      // was asked, so just its beginning is compared.
      ASSERT_EQ(after.size(), 5u);
      EXPECT_EQ(after[1].rfind("iContextType = HELPINFO_WINDOW", 0), 0u) << after[1];
      std::vector<Request> const contexts{{THelpCommand::Context, 0, ""}, {THelpCommand::Context, 100, ""},
         {THelpCommand::Context, 110, ""}, {THelpCommand::Context, 7, ""}};
      EXPECT_EQ(asked, contexts);
   }

   TEST(HelpFile, ACompiledHelpNameOpensTheBookBesideIt)
   {
      testsupport::ScratchDir scratch;
      std::string const chm = (scratch.path() / "Plotwell.chm").string();
      SetHelpFile(chm);
      EXPECT_EQ(HelpFile(), chm);
      EXPECT_EQ(HelpBook(), "") << "no book: nothing to open";
      // Without a book the requests do nothing, and nothing fails.
      HelpShowContext(3);
      HelpShowIndex();
      HelpShowTableOfContents();
      HelpShowKeyword("Grid");
      std::ofstream((scratch.path() / "Plotwell.htb").string()) << "";
      // The file is empty and the name was not set again, so the book is looked for when asked and
      // its existence is enough.
      EXPECT_EQ(HelpBook(), (scratch.path() / "Plotwell.htb").string());
      SetHelpFile({});
   }
}
