// The frame's node list, launcher link and about box, against the simulated
// server and launcher.
#include "zarvelgraph/app/tests/gui/AppFixture.h"
#include "zarvelgraph/app/tests/gui/DialogFixture.h"

#include "zarvelgraph/app/AboutBox.h"
#include "zarvelgraph/app/ComponentList.h"
#include "zarvelgraph/app/DlgLogin.h"
#include "zarvelgraph/app/ServerLink.h"
#include "zarvelgraph/app/TransparentLabel.h"

#include "testsupport/EnvGuard.h"
#include "tools/launchersim/Launcher.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Wire.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <utility>
#include <optional>
#include <string>
#include <vector>

using namespace app_tests;
using ZarvelGraph::ComponentList;

namespace
{
   class FrameParts: public AppFixture
   {
   protected:
      void TearDown() override
      {
         close_frame();
         launcher.reset();
         AppFixture::TearDown();
      }

      long item_of(std::uint16_t address)
      { return list()->FindItem(-1, static_cast<wxUIntPtr>(address)); }

      int image_at(long item)
      {
         wxListItem info;
         info.SetId(item);
         info.SetMask(wxLIST_MASK_IMAGE);
         list()->GetItem(info);
         return info.GetImage();
      }

      ComponentList *list()
      { return frame->get_node_list(); }

      std::unique_ptr<launchersim::Launcher> launcher;
   };
}

TEST_F(FrameParts, NodeListShowsTheDrawnNetworkAndFollowsTheSelection)
{
   start_server();
   open_frame();
   ASSERT_TRUE(pump_until([&] { return north_is_shown() && list()->GetItemCount() == 11; }));
   // The tracked router, stations of the node-list types, and one whose
   // type has no icon of its own.
   EXPECT_EQ(list()->image_of(ComponentList::key_router), image_at(item_of(4094)));
   EXPECT_EQ(list()->image_of(43), image_at(item_of(1)));
   EXPECT_EQ(list()->image_of(44), image_at(item_of(2)));
   EXPECT_EQ(list()->image_of(47), image_at(item_of(8)));
   EXPECT_EQ(list()->image_of(46), image_at(item_of(9)));
   EXPECT_EQ(" [1] N01 ", list()->GetItemText(item_of(1)));

   wxCommandEvent sort(wxEVT_CHECKBOX, ZarvelGraph::id_sort_by_name);
   sort.SetInt(1);
   frame->GetEventHandler()->ProcessEvent(sort);
   EXPECT_EQ("N01  [1] ", list()->GetItemText(0));
   EXPECT_EQ("N01  [1] ", list()->GetItemText(item_of(1)));

   canvas->set_selected_node(canvas->find_node(5));
   EXPECT_EQ(wxLIST_STATE_SELECTED, list()->GetItemState(item_of(5), wxLIST_STATE_SELECTED));
   // clearing the view's selection leaves the list's entry highlighted
   canvas->set_selected_node(nullptr);
   EXPECT_EQ(canvas->get_selected_node(), nullptr);
   EXPECT_EQ(item_of(5), list()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));

   // The list's selection goes to the view, which tells the list again.
   wxListEvent chosen(wxEVT_LIST_ITEM_SELECTED, list()->GetId());
   chosen.m_itemIndex = item_of(7);
   list()->GetEventHandler()->ProcessEvent(chosen);
   EXPECT_EQ(std::optional<std::uint16_t>(7), list()->get_selected_node());
}

TEST_F(FrameParts, LauncherNamingTheServerPortConnectsWithoutSelectServer)
{
   tdwlsim::Scenario scenario(demo_scenario());
   // The launcher's logon has no user name.
   scenario.accounts.push_back(tdwlsim::Account{Qel::StrUni(), Qel::StrUni(), std::nullopt});
   start_server(scenario);
   launcher = start_launcher_on_server();
   open_frame();
   ASSERT_TRUE(pump_until([&] { return north_is_shown(); }));
   ASSERT_TRUE(launcher->registered().has_value());
   EXPECT_EQ("ZarvelGraph", launcher->registered()->name);
   EXPECT_EQ(ZarvelGraph::ServerLink::mode_launcher_port, frame->get_server_link().get_connection_mode());
   EXPECT_EQ(nullptr, frame->GetMenuBar()->FindItem(ZarvelGraph::id_select_server));
   EXPECT_EQ("localhost:" + std::to_string(port), logins->get_default_login().server.c_str());
}

TEST_F(FrameParts, AboutBoxNamesTheServerOnceLoggedOn)
{
   start_server();
   open_frame();
   ASSERT_TRUE(pump_until([&] { return north_is_shown(); }));
   std::optional<std::string> server_label;
   frame->CallAfter([&] {
      for(wxWindow *window: wxTopLevelWindows)
      {
         if(auto *box = dynamic_cast<ZarvelGraph::AboutBox *>(window); box != nullptr)
         {
            if(box->get_server_label() != nullptr)
               server_label = box->get_server_label()->get_label().utf8_string();
            box->EndModal(wxID_OK);
         }
      }
   });
   wxCommandEvent about(wxEVT_MENU, wxID_ABOUT);
   frame->GetEventHandler()->ProcessEvent(about);
   EXPECT_EQ(std::optional<std::string>("Demo Tidewell"), server_label);
}

TEST_F(FrameParts, TheLoginDialogComesUpInFrontOfTheFrameCentredOnIt)
{
   // sees each dialog as it is about to show and answers Cancel
   struct Seen: wxModalDialogHook
   {
      int Enter(wxDialog *dialog) override
      {
         wxRect const rect = dialog->GetScreenRect();
         parents.push_back(dialog->GetParent());
         centres.push_back(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
         return wxID_CANCEL;
      }
      void Exit(wxDialog *) override
      { }

      std::vector<wxWindow *> parents;
      std::vector<wxPoint> centres;
   } seen;
   port = 1;
   open_frame();
   canvas->cancel_connect_timers();
   ASSERT_TRUE(pump_until([&] { return frame->IsShownOnScreen(); }));
   logins->automatic = false;
   seen.Register();
   // the view's connection without an automatic logon, and Select Server
   canvas->connect();
   frame->get_server_link().on_select_server();
   seen.Unregister();
   wxRect const area = frame->GetScreenRect();
   wxPoint const middle(area.x + area.width / 2, area.y + area.height / 2);
   ASSERT_EQ(seen.parents.size(), 2u);
   for(std::size_t i = 0; i < seen.parents.size(); ++i)
   {
      EXPECT_EQ(seen.parents[i], frame) << i;
      EXPECT_LE(std::abs(seen.centres[i].x - middle.x), 1) << i;
      EXPECT_LE(std::abs(seen.centres[i].y - middle.y), 1) << i;
   }
}

namespace
{
   // Answers the login dialog as a user would: once it runs, types the
   // address and logon in and presses OK. A timer ends it should the logon
   // never end; a working one ends long before.
   struct LogsOnTo: wxModalDialogHook
   {
      explicit LogsOnTo(std::string address_): address(std::move(address_)) { }

      int Enter(wxDialog *dialog) override
      {
         auto *const login = dynamic_cast<ZarvelGraph::DlgLogin *>(dialog);
         if(login == nullptr)
            return wxID_CANCEL;
         ++shown;
         guard.Bind(wxEVT_TIMER, [login](wxTimerEvent &) { login->EndModal(wxID_ABORT); });
         guard.StartOnce(30000);
         login->CallAfter([this, login] {
            set_text(login, ZarvelGraph::DlgLogin::id_server, address);
            set_text(login, ZarvelGraph::DlgLogin::id_user_name, "admin");
            set_text(login, ZarvelGraph::DlgLogin::id_password, "admin");
            auto *const automatic = dynamic_cast<wxCheckBox *>(login->FindWindow(ZarvelGraph::DlgLogin::id_automatic));
            automatic->SetValue(true);
            wxCommandEvent ticked(wxEVT_CHECKBOX, ZarvelGraph::DlgLogin::id_automatic);
            ticked.SetInt(1);
            login->GetEventHandler()->ProcessEvent(ticked);
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            click.SetEventObject(login->FindWindow(wxID_OK));
            login->GetEventHandler()->ProcessEvent(click);
         });
         return wxID_NONE;
      }

      void Exit(wxDialog *) override
      { guard.Stop(); }

      static void set_text(wxWindow *dialog, int id, std::string const &value)
      {
         wxWindow *const window = dialog->FindWindow(id);
         if(auto *const combo = dynamic_cast<wxComboBox *>(window); combo != nullptr)
            combo->SetValue(value);
         else if(auto *const text = dynamic_cast<wxTextCtrl *>(window); text != nullptr)
            text->SetValue(value);
      }

      std::string address;
      int shown = 0;
      wxTimer guard;
   };
}

// Select Server, the dialog filled with another server's address and OK: the
// view follows that server's network, and a new start on the stored settings
// logs on to it and follows the router chosen there last.
TEST_F(FrameParts, SelectServerThenOkFollowsTheOtherServerAndTheNextStartItsStoredRouter)
{
   start_server();
   open_frame();
   ASSERT_TRUE(pump_until([&] { return north_is_shown(); }));

   // the second server has no North: its first router is South. It keeps the
   // demo's server settings: the login dialog's logon check ends only once
   // the server has named its clock setting (9) and told its time, as a
   // real server does; a scenario without it leaves the dialog waiting.
   tdwlsim::Scenario other_scenario(demo_scenario());
   std::erase_if(other_scenario.routers, [](auto const &router) { return router.name == Qel::StrUni(L"North"); });
   tdwlsim::Server other(other_scenario);
   other.start();
   std::string const other_address = "localhost:" + std::to_string(other.get_port());

   LogsOnTo answers(other_address);
   answers.Register();
   frame->CallAfter([&] {
      wxCommandEvent select(wxEVT_MENU, ZarvelGraph::id_select_server);
      frame->GetEventHandler()->ProcessEvent(select);
   });
   bool const followed = pump_until([&] {
      return canvas->is_tracker_started() && frame->GetTitle() == "Zarvel Graph - South" && count_nodes() > 0;
   });
   answers.Unregister();
   ASSERT_EQ(answers.shown, 1);
   ASSERT_TRUE(followed);
   EXPECT_EQ(other_address, logins->get_default_login().server.c_str());
   EXPECT_EQ(wxNOT_FOUND, frame->get_router_choice()->FindString("North"));
   EXPECT_FALSE(other.received_of_type(tdwlsim::protocol::type::logon_challenge_ask).empty() &&
      other.received_of_type(tdwlsim::protocol::type::logon_plain).empty());

   // East chosen on the second server, then the program ends and starts again
   ASSERT_TRUE(pump_until([&] { return frame->get_router_choice()->FindString("East") != wxNOT_FOUND; }));
   frame->get_router_choice()->SetStringSelection("East");
   wxCommandEvent choice(wxEVT_CHOICE, frame->get_router_choice()->GetId());
   frame->get_router_choice()->GetEventHandler()->ProcessEvent(choice);
   ASSERT_TRUE(pump_until([&] { return frame->GetTitle() == "Zarvel Graph - East"; }));
   frame->save_settings();
   services().config->save();
   close_frame();
   services().config = decltype(services().config)();
   // only the second server is there to follow
   server.reset();

   logins.bind(new Qel::LoginManager("Tidewell", "4.2"));
   logins->load();
   ASSERT_EQ(other_address, logins->get_default_login().server.c_str());
   ASSERT_TRUE(logins->automatic);
   ASSERT_TRUE(logins->get_default_login().save);
   open_frame_on_store();
   EXPECT_STREQ("East", services().config->router_selection.c_str());
   ASSERT_TRUE(pump_until([&] {
      return canvas->is_tracker_started() && frame->get_router_choice()->GetStringSelection() == "East";
   }));
   EXPECT_EQ(frame->GetTitle(), "Zarvel Graph - East");
}

namespace
{
   // Runs the toolkit's own event loop, as the program does, with no input
   // of a user, until something ends it (end_event_loop) or the limit has
   // passed.
   void run_event_loop(std::chrono::milliseconds limit = std::chrono::seconds(20))
   {
      wxGUIEventLoop loop;
      wxTimer stop;
      stop.Bind(wxEVT_TIMER, [&](wxTimerEvent &) { loop.Exit(); });
      stop.StartOnce(static_cast<int>(limit.count()));
      loop.Run();
   }

   void end_event_loop()
   {
      if(wxEventLoopBase *const loop = wxEventLoopBase::GetActive())
         loop->Exit();
   }
}

namespace
{
   // A frame linked to a launcher that names the server's port, its start
   // done, so that nothing else is due to wake the program.
   class LauncherOrders: public FrameParts
   {
   protected:
      void open_linked_frame()
      {
         start_server();
         launcher = start_launcher_on_server();
         // an order's answer has reached the launcher once the program is
         // done with it, so the answer may end the loop
         launcher->set_listener([](std::uint32_t, tdwlsim::Message const &message) {
            if(message.type == 1504)
               wxTheApp->CallAfter([] { end_event_loop(); });
         });
         open_frame();
         ASSERT_TRUE(pump_until([&] { return north_is_shown(); }));
         ASSERT_TRUE(pump_until([&] { return frame->IsShownOnScreen(); }));
         ASSERT_TRUE(wait_until_laid_out());
         dialog_tests::settle();
      }
   };
}

// The launcher's hide, show and restore are done and answered as they come,
// in the toolkit's own event loop with no other input.
TEST_F(LauncherOrders, HideShowAndRestoreActAtOnce)
{
   open_linked_frame();
   struct
   {
      std::uint32_t order;
      char const *name;
      bool shown;
   } const orders[] = {{0, "hide", false}, {2, "show", true}, {0, "hide", false}, {1, "restore", true}};
   std::size_t answered = 0;
   for(auto const &order: orders)
   {
      SCOPED_TRACE(order.name);
      ASSERT_TRUE(launcher->send_order(order.order));
      run_event_loop();
      ASSERT_EQ(launcher->received_of_type(1504).size(), ++answered) << "no answer";
      EXPECT_EQ(launcher->received_of_type(1504).back().message.body, tdwlsim::ByteWriter().u1(0xFF).take());
      EXPECT_EQ(frame->IsShown(), order.shown);
      // the window's mapping or unmapping has reached the toolkit before the
      // next order, as a user's orders come
      dialog_tests::settle();
      EXPECT_EQ(frame->IsShown(), order.shown);
   }
}

// The launcher's close ends the program, its answer sent, though nothing
// else happens in the program to wake it: the window it closed is
// destroyed at once.
TEST_F(LauncherOrders, ACloseEndsTheProgramAtOnce)
{
   open_linked_frame();
   bool gone = false;
   services().frame_gone = [&] {
      gone = true;
      end_event_loop();
   };
   ASSERT_TRUE(launcher->request_close());
   run_event_loop();
   services().frame_gone = nullptr;
   ASSERT_TRUE(gone) << "the frame is still there";
   frame = nullptr;
   canvas = nullptr;
   ASSERT_EQ(launcher->received_of_type(1506).size(), 1u);
   EXPECT_EQ(launcher->received_of_type(1506)[0].message.body, tdwlsim::ByteWriter().u4(0).take());
}
