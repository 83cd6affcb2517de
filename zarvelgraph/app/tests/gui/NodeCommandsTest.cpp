/*
 * Tries out what a user can do to nodes on the view: menu commands, dialogs, clicks that trace a
 * route, and drags. Events are built by hand and sent to the window's handlers, and the outcome is
 * read from the nodes, the log and the requests that reached the simulated server. For a menu
 * command the node has to be set first, because the handler takes it from the view. A modal dialog
 * is answered by a runner that must be installed before the command that opens it. Replies come in
 * while events are pumped, so results that depend on the server are waited for.
 */
#include "zarvelgraph/app/tests/gui/AppFixture.h"

#include "zarvelgraph/app/ComponentList.h"
#include "zarvelgraph/app/IntEntryDialog.h"
#include "zarvelgraph/app/NodeDialogEvents.h"
#include "zarvelgraph/app/NodeFinderDialog.h"
#include "zarvelgraph/app/PingDialog.h"
#include "zarvelgraph/app/ServerLink.h"
#include "zarvelgraph/app/SettingsDialog.h"
#include "settings/panel/MyGrid.h"
#include "settings/panel/MySpinCtrl.h"
#include "tools/tdwlsim/Protocol.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/dcscreen.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "testsupport/BuildPaths.h"

using namespace app_tests;

namespace
{
   // Routers 1, 5 and 12 in a row; routers 30 and 31 joined only through
   // leaf 20; the server's own router; an operator at level 1500.
   tdwlsim::Scenario node_scenario()
   {
      auto rtn = tdwlsim::read_scenario_file(testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/nodecommands.xml"));
      // Changes the scenario file plans for a later time would alter the network in the middle of
      // a test.
      rtn.timed_changes.clear();
      return rtn;
   }

   // "label" or "label (grey)" per item, "-" per separator.
   std::vector<std::string> items_of(wxMenu &menu)
   {
      std::vector<std::string> rtn;
      for(wxMenuItem const *item: menu.GetMenuItems())
      {
         if(item->IsSeparator())
            rtn.emplace_back("-");
         else
            rtn.push_back(std::string(item->GetItemLabelText().utf8_str()) + (item->IsEnabled() ? "" : " (grey)"));
      }
      return rtn;
   }

   // Answers the address question with the value and OK.
   ModalRunner enter_address(char const *value)
   {
      // The runner keeps the pointer and not the text, so the text has to live until the dialog is
      // shown; the callers pass literals.
      return [value](wxDialog &shown) {
         // A cast to a reference throws if some other dialog turns up, so the wrong question is
         // not answered by accident.
         auto &entry = dynamic_cast<IntEntryDialog &>(shown);
         // SetValue sends a text event as typing does, so the dialog checks the value before OK is
         // pressed.
         entry.get_spin()->get_text_part()->SetValue(value);
         wxCommandEvent ok(wxEVT_BUTTON, entry.get_ok_button()->GetId());
         ok.SetEventObject(entry.get_ok_button());
         entry.get_ok_button()->GetEventHandler()->ProcessEvent(ok);
         // The runner takes the place of a modal loop; the code that the OK handler left in the
         // dialog is what the view gets back.
         return entry.GetReturnCode();
      };
   }

   // left_down is the state of the button during the event: true for the press and for moves while
   // dragging, false for the release.
   wxMouseEvent mouse(wxEventType type, wxPoint const &at, bool left_down)
   {
      wxMouseEvent rtn(type);
      rtn.SetPosition(at);
      rtn.SetLeftDown(left_down);
      return rtn;
   }
}

// Opens the Hub network and acts on its nodes by address. An ASSERT that fails in a helper leaves
// only that helper, so the test itself goes on.
class NodeCommands: public AppFixture
{
protected:
   // The Hub network on the view, with every node and link.
   void open_hub(std::function<void(tdwlsim::Scenario &)> const &change = {})
   {
      // The change is made before the server starts, so that it already holds for the first query,
      // such as the one for the interface version.
      auto scenario = node_scenario();
      if(change)
         change(scenario);
      start_server(scenario);
      open_frame();
      // All six nodes and five links have to be there, as the tests look nodes up by address and
      // expect them to exist.
      ASSERT_TRUE(pump_until([&] { return canvas->is_tracker_started() && count_nodes() == 6 && count_links() == 5; }))
         << count_nodes() << " " << count_links();
   }

   void choose_router(char const *name)
   {
      // SetStringSelection sends no event, so the handler is called directly afterwards.
      ASSERT_TRUE(frame->get_router_choice()->SetStringSelection(name));
      wxCommandEvent choice;
      frame->on_router_choice(choice);
   }

   MyNode &node(std::uint16_t address)
   {
      // Looked up again on each call, so a test gets the node the view has at that moment, also
      // after others were removed.
      MyNode *const rtn = canvas->find_node(address);
      EXPECT_NE(rtn, nullptr) << address;
      return *rtn;
   }

   std::vector<std::string> menu_of(std::uint16_t address)
   {
      // The menu is filled but never shown, so its items can be read without the loop of an open
      // menu.
      wxMenu menu;
      canvas->add_node_menu_items(menu, &node(address));
      return items_of(menu);
   }

   // As when the item is chosen in the menu of the node.
   void command(std::uint16_t address, int id)
   {
      // The view forgets the node once a command has used it, so it is set anew for each one. A
      // node that is not on the view fails here.
      ASSERT_TRUE(canvas->set_menu_node(address));
      wxCommandEvent event(wxEVT_MENU, id);
      canvas->GetEventHandler()->ProcessEvent(event);
   }
};

TEST_F(NodeCommands, MenuOfTheRootAtFullLevelHasEveryItem)
{
   open_hub();
   // Only a locked node is offered "Unlock Position", so the root is locked to get the longest
   // menu.
   node(1).set_locked(true, false);
   EXPECT_EQ(menu_of(1), (std::vector<std::string>{"Edit Settings", "Ping Node", "Verify Routing Table", "Reset Node",
                            "-", "Change Zarvel Address", "Search For Neighbors", "Broadcast Reset", "-",
                            "Unlock Position"}));
   // a leaf, unlocked: no router items, no unlock
   EXPECT_EQ(menu_of(20), (std::vector<std::string>{"Edit Settings", "Ping Node", "Verify Routing Table", "Reset Node"}));
   // an ordinary router is no root either
   EXPECT_EQ(menu_of(5), menu_of(20));
}

TEST_F(NodeCommands, BelowEveryLevelOnlyUnlockIsOffered)
{
   // The account is chosen before the frame opens, because the access level comes with the logon.
   user = L"operator";
   password = L"operator";
   open_hub();
   // Makes sure that the lower level is really in force; otherwise grey items would prove nothing
   // about it.
   ASSERT_EQ(canvas->get_routers_enumerator()->get_access_level(), 1500u);
   node(1).set_locked(true, false);
   // Items the level does not allow stay in the menu in grey. Unlocking is not tied to the level
   // and remains enabled.
   EXPECT_EQ(menu_of(1), (std::vector<std::string>{"Edit Settings (grey)", "Ping Node (grey)",
                            "Verify Routing Table (grey)", "Reset Node (grey)", "-", "Change Zarvel Address (grey)",
                            "Search For Neighbors (grey)", "Broadcast Reset (grey)", "-", "Unlock Position"}));
}

TEST_F(NodeCommands, OlderServersHaveNoVerify)
{
   // An item the server cannot carry out is left out altogether, unlike one the user's level
   // forbids, which is greyed.
   open_hub([](tdwlsim::Scenario &scenario) { scenario.interface_version = L"1.3.6.4"; });
   EXPECT_EQ(menu_of(5), (std::vector<std::string>{"Edit Settings", "Ping Node", "Reset Node"}));
}

TEST_F(NodeCommands, TheNodeListsMenuActsOnItsNode)
{
   open_hub();
   // Two nodes are locked and one is chosen for the menu, so that a command which unlocked both,
   // or the wrong one, would be noticed.
   node(12).set_locked(true, true);
   node(5).set_locked(true, true);
   ASSERT_TRUE(canvas->set_menu_node(12));
   // the list hands its menu's command to the view
   wxCommandEvent event(wxEVT_MENU, MyCanvas::id_unlock_position);
   // Sent to the list and not to the canvas: the test passes only if the list lets the command
   // through to the view.
   frame->get_node_list()->GetEventHandler()->ProcessEvent(event);
   ASSERT_TRUE(pump_until([&] { return !node(12).get_locked(); }));
   // The border shows the lock: 3 wide while locked, 1 otherwise.
   EXPECT_EQ(node(12).get_border_width(), 1);
   EXPECT_TRUE(node(5).get_locked());
   // the command used up the menu's node
   EXPECT_EQ(canvas->get_menu_node(), nullptr);
}

TEST_F(NodeCommands, EditSettingsShowsTheNodesDialogWhichWithoutALibraryStartsNothing)
{
   open_hub();
   // The dialog belongs to the node and is not modal, so no runner is needed and it is still open
   // when the command returns.
   command(5, MyCanvas::id_edit_settings);
   EXPECT_EQ(times_logged("device settings are not available"), 0u);
   SettingsDialog *const dialog = node(5).get_settings_dialog();
   ASSERT_NE(dialog, nullptr);
   EXPECT_TRUE(dialog->IsShown());
   testsupport::pump_wx();
   // Without a library there is neither a manager nor an enumerator, yet the dialog opens and the
   // log has no complaint.
   EXPECT_EQ(dialog->get_manager(), nullptr);
   EXPECT_EQ(dialog->get_enumerator(), nullptr);
   // An open dialog keeps its node from being removed, which would otherwise take the dialog's
   // owner away.
   EXPECT_FALSE(node(5).can_remove());
}

TEST_F(NodeCommands, ClicksSelectTwoNodesAndLogTheRouteBetweenThem)
{
   open_hub();
   // The view remembers two nodes, the selected one and the one before it. The second click fills
   // both places and so asks for the route from 1 to 12.
   canvas->on_node_clicked(&node(1));
   canvas->on_node_clicked(&node(12));
   // The route goes by way of 5 and adds up the link costs: 250 from 1 to 5 and 500 from 5 to 12
   // make 750.
   EXPECT_EQ(times_logged("Total Route Time (1 to 12) = 750 msec"), 1u);
   EXPECT_EQ(node(1).get_fill_colour(), *wxCYAN);
   EXPECT_EQ(node(12).get_fill_colour(), *wxCYAN);
   for(auto ends: {std::pair{1, 5}, std::pair{5, 12}})
   {
      MyLink *const link = canvas->find_link(ends.first, ends.second);
      EXPECT_EQ(link->get_border_colour(), *wxCYAN) << ends.first << "-" << ends.second;
      EXPECT_EQ(link->get_border_width(), 3);
   }
   // The link from 1 to 30 is not on the route and keeps its normal width.
   EXPECT_EQ(canvas->find_link(1, 30)->get_border_width(), 1);
   // the same node again changes nothing
   canvas->on_node_clicked(&node(12));
   EXPECT_EQ(times_logged("Total Route Time"), 1u);
   // The pair moves on by one: 12 becomes the previous node and 5 the selected one. Node 1 drops
   // out, and its colour and its link go back to normal.
   canvas->on_node_clicked(&node(5));
   EXPECT_EQ(times_logged("Total Route Time (12 to 5) = 500 msec"), 1u);
   EXPECT_EQ(node(1).get_fill_colour(), *wxGREEN) << "the root's normal colour";
   EXPECT_EQ(canvas->find_link(1, 5)->get_border_width(), 1);
   EXPECT_EQ(canvas->find_link(5, 12)->get_border_colour(), *wxCYAN);
   // only through a leaf: no route, nothing logged, no highlight
   canvas->on_node_clicked(&node(30));
   canvas->on_node_clicked(&node(31));
   EXPECT_EQ(times_logged("Total Route Time (30 to 31)"), 0u);
   // Goes over all links, so that a highlight left from an earlier pair is found too.
   for(auto const &shape: canvas->get_shapes())
   {
      if(auto *link = dynamic_cast<MyLink *>(shape.get_rep()); link != nullptr)
      {
         EXPECT_EQ(link->get_border_width(), 1);
      }
   }
   EXPECT_EQ(node(5).get_fill_colour(), *wxWHITE);
   // a release on the empty canvas clears both
   canvas->on_left_up_empty(1, 1);
   EXPECT_EQ(canvas->get_selected_node(), nullptr);
   EXPECT_EQ(canvas->get_previous_node(), nullptr);
   EXPECT_EQ(node(30).get_fill_colour(), *wxWHITE);
   EXPECT_EQ(node(31).get_fill_colour(), *wxWHITE);
}

TEST_F(NodeCommands, ANodeWithAnOpenPingDialogOutlivesItsLinkUntilTheSweep)
{
   open_hub();
   command(31, MyCanvas::id_ping_node);
   ASSERT_NE(node(31).get_ping_dialog(), nullptr);
   EXPECT_TRUE(node(31).get_ping_dialog()->IsShown());
   server->update_scenario([](tdwlsim::Scenario &scenario) {
      // This is the only link of node 31, so once it has gone nothing but the open dialog keeps
      // the node on the view.
      std::erase_if(scenario.routers[0].links, [](tdwlsim::ZarvelLink const &link) { return link.joins(20, 31); });
   });
   ASSERT_TRUE(pump_until([&] { return logged("link deleted from 20 to 31"); }));
   ASSERT_NE(canvas->find_node(31), nullptr) << "its dialog keeps it";
   // Leaves 31 selected and 5 as the previous node, so that the removal has to repair the
   // selection.
   canvas->on_node_clicked(&node(5));
   canvas->on_node_clicked(&node(31));
   ASSERT_EQ(canvas->get_selected_node(), &node(31));
   // closing the dialog hands it back to the node, which destroys it; the
   // sweep, armed when the link went, then takes the node (its 5 s are the
   // model's test, on a hand-set clock: here it is fired at once)
   node(31).get_ping_dialog()->Close();
   // The node lets go of the dialog while events are handled, not inside Close(), hence the wait.
   ASSERT_TRUE(pump_until([&] { return node(31).get_ping_dialog() == nullptr; }));
   // An id other than 0 means that the sweep is armed. It is needed to fire exactly this timer by
   // hand.
   std::uint32_t const sweep = canvas->get_model().get_sweep_timer();
   ASSERT_NE(sweep, 0u);
   ASSERT_NE(canvas->find_node(31), nullptr);
   canvas->get_model().onOneShotFired(sweep);
   EXPECT_EQ(canvas->find_node(31), nullptr);
   // With the selected node gone, the previous one moves up into its place and leaves its own
   // place empty.
   EXPECT_EQ(canvas->get_selected_node(), &node(5));
   EXPECT_EQ(canvas->get_previous_node(), nullptr);
   // One more click shows that the repaired pair works: the route is traced from 5, with nothing
   // left of node 31.
   canvas->on_node_clicked(&node(12));
   EXPECT_EQ(canvas->get_selected_node(), &node(12));
   EXPECT_EQ(canvas->get_previous_node(), &node(5));
   EXPECT_EQ(times_logged("Total Route Time (5 to 12) = 500 msec"), 1u);
}

TEST_F(NodeCommands, AResetIsLoggedAndASecondOneWhileItRunsIsRefused)
{
   open_hub();
   // No events are handled between the two calls, so the first reset is still under way when the
   // second is tried.
   node(5).reset_node(true);
   node(5).reset_node(true);
   EXPECT_EQ(times_logged("Failed to start resetting router: Transaction already pending"), 1u);
   ASSERT_TRUE(pump_until([&] { return logged("Reset node succeeded"); }));
   EXPECT_FALSE(node(5).is_resetting());
   command(5, MyCanvas::id_verify_routing);
   ASSERT_TRUE(pump_until([&] { return logged("Verify Routing Tables succeeded"); }));
   auto const requests = server->received_of_type(tdwlsim::protocol::type::reset_routes);
   // Verifying uses the same request type as resetting. The two requests are the first reset and
   // the verification; the refused reset sent none.
   ASSERT_EQ(requests.size(), 2u);
}

TEST_F(NodeCommands, ASecondBroadcastResetWhileOneIsPendingIsRefused)
{
   open_hub();
   // the 513 is held back: the first reset stays pending
   server->set_handler(tdwlsim::protocol::type::reset_routes, [](tdwlsim::Exchange &) { });
   command(1, MyCanvas::id_broadcast_reset);
   // Waits until the request has reached the server, which proves that the reset was sent and is
   // unanswered, not merely queued.
   ASSERT_TRUE(pump_until(
      [&] { return !server->received_of_type(tdwlsim::protocol::type::reset_routes).empty(); }));
   EXPECT_TRUE(canvas->is_broadcast_pending());
   command(1, MyCanvas::id_broadcast_reset);
   EXPECT_EQ(times_logged("Failed to start broadcast reset: Transaction already pending"), 1u);
   auto const request = server->received_of_type(tdwlsim::protocol::type::reset_routes).at(0);
   // transaction, node 4095, reset
   ASSERT_EQ(request.message.body.size(), 7u);
   // The address stands in bytes 4 and 5, high byte first: 0x0F * 256 + 0xFF = 4095, which
   // addresses all nodes and not node 1 from the menu.
   EXPECT_EQ(request.message.body[4], 0x0F);
   EXPECT_EQ(request.message.body[5], 0xFF);
}

TEST_F(NodeCommands, TheServersRouterChangesTheServerSetting)
{
   open_hub();
   choose_router("__global__");
   // The old network stays on the view until the new one arrives, so its root and its single link
   // are waited for.
   ASSERT_TRUE(pump_until([&] { return canvas->find_node(4094) != nullptr && count_links() == 1; }));
   canvas->set_modal_runner([](wxDialog &dialog) {
      auto &entry = dynamic_cast<IntEntryDialog &>(dialog);
      EXPECT_EQ(entry.GetTitle(), "Change Server Address...");
      // The question starts out with the present address of the node.
      EXPECT_EQ(entry.get_spin()->get_text_part()->GetValue(), "4094");
      // 4095 is the address a broadcast goes to, so no node may take it: OK goes grey as the text
      // changes and comes back with a valid value.
      entry.get_spin()->get_text_part()->SetValue("4095");
      EXPECT_FALSE(entry.get_ok_button()->IsEnabled());
      entry.get_spin()->get_text_part()->SetValue("12");
      EXPECT_TRUE(entry.get_ok_button()->IsEnabled());
      wxCommandEvent ok(wxEVT_BUTTON, entry.get_ok_button()->GetId());
      ok.SetEventObject(entry.get_ok_button());
      entry.get_ok_button()->GetEventHandler()->ProcessEvent(ok);
      return entry.GetReturnCode();
   });
   command(4094, MyCanvas::id_change_address);
   ASSERT_TRUE(pump_until([&] { return logged("Change server address succeeded"); }));
   ASSERT_EQ(server->received_of_type(tdwlsim::protocol::type::change_server_settings).size(), 1u);
   // The server's own address is kept among its settings, so no device may receive a request.
   EXPECT_TRUE(server->received_of_type(tdwlsim::protocol::type::change_device_settings).empty());
   EXPECT_EQ(server->get_scenario().server_settings[11].value, tdwlsim::ByteWriter().u2(12).take());
}

TEST_F(NodeCommands, AnotherRouterChangesItsDeviceSettingAndCancelDoesNothing)
{
   open_hub();
   // Answers as if Cancel had been pressed, without touching the dialog.
   canvas->set_modal_runner([](wxDialog &) { return wxID_CANCEL; });
   command(1, MyCanvas::id_change_address);
   // The condition is never true, so events are handled for the full 300 ms. A request sent by
   // mistake would have that time to arrive.
   pump_until([] { return false; }, 300ms);
   EXPECT_EQ(times_logged("Change server address"), 0u);
   EXPECT_TRUE(server->received_of_type(tdwlsim::protocol::type::change_device_settings).empty());

   canvas->set_modal_runner(enter_address("12"));
   command(1, MyCanvas::id_change_address);
   ASSERT_TRUE(pump_until([&] { return logged("Change server address succeeded"); }));
   EXPECT_EQ(server->received_of_type(tdwlsim::protocol::type::change_device_settings).size(), 1u);
   EXPECT_TRUE(server->received_of_type(tdwlsim::protocol::type::change_server_settings).empty());
   auto const scenario = server->get_scenario();
   // The new address is found in the settings of the device named like the network, and not in
   // those of the server as for the server's own router.
   EXPECT_EQ(scenario.find_device(L"Hub")->settings.at(79).value, tdwlsim::ByteWriter().u2(12).take());
   // a leaf or an ordinary router is not asked
   command(5, MyCanvas::id_change_address);
   EXPECT_EQ(server->received_of_type(tdwlsim::protocol::type::change_device_settings).size(), 1u);
}

TEST_F(NodeCommands, APingRunOfThreeEndsWithItsStatistics)
{
   open_hub([](tdwlsim::Scenario &scenario) {
      tdwlsim::NodeAnswers answers;
      // One scripted answer for each of the three pings; the lines expected further down are one
      // reply and two failures.
      answers.ping_script = {1, 4, 4};
      scenario.node_answers[5] = answers;
   });
   command(5, MyCanvas::id_ping_node);
   auto *dialog = node(5).get_ping_dialog();
   ASSERT_NE(dialog, nullptr);
   dialog->get_count()->get_text_part()->SetValue("3");
   // With no delay the pings follow one another at once, which keeps the run short.
   dialog->get_delay()->get_text_part()->SetValue("0");
   wxCommandEvent start(wxEVT_BUTTON, ZarvelGraph::PingDialog::id_start);
   start.SetEventObject(dialog->get_start());
   dialog->get_start()->GetEventHandler()->ProcessEvent(start);
   ASSERT_TRUE(node(5).is_pinging());
   // a second start while it runs is refused
   EXPECT_FALSE(node(5).start_ping(3, 12, 0, false, 0));
   EXPECT_TRUE(logged("Failed to start pinging: Ping transaction in progress."));
   ASSERT_TRUE(pump_until([&] { return logged("Ping statistics for 5"); }));
   EXPECT_FALSE(node(5).is_pinging());
   EXPECT_EQ(times_logged("Reply from 5: bytes=12 time=20 msec"), 1u);
   EXPECT_EQ(times_logged("Pinging 5  Ping failed: "), 2u);
   // Two lost of three are 66.7 percent, told as 67. The times count replies only, so the single
   // one of 20 ms is minimum, maximum and average alike.
   EXPECT_TRUE(logged("Sent = 3,   Received = 1,   Lost = 2 (67% loss),\n"));
   EXPECT_TRUE(logged("Minimum = 20ms,   Maximum = 20ms,   Average = 20ms"));
   // the dialog has the same lines and knows the run ended
   ASSERT_TRUE(pump_until([&] { return !dialog->is_running() && dialog->get_grid()->GetNumberRows() >= 5; }));
   // Three requests for three pings: the start that was refused sent nothing.
   EXPECT_EQ(server->received_of_type(tdwlsim::protocol::type::ping_node).size(), 3u);
}

TEST_F(NodeCommands, AKeptConnectionIsHeldForTheRunAndLetGoAfter)
{
   open_hub([](tdwlsim::Scenario &scenario) { scenario.node_answers[12] = tdwlsim::NodeAnswers(); });
   // The fourth argument asks for the connection to be kept; the run holds it from the start and
   // gives it back at its end.
   EXPECT_TRUE(node(12).start_ping(2, 12, 0, true, 0));
   EXPECT_TRUE(node(12).holds_comm_resource());
   ASSERT_TRUE(pump_until([&] { return logged("Ping statistics for 12"); }));
   EXPECT_TRUE(logged("Started managing router connection."));
   EXPECT_EQ(times_logged("Reply from 12"), 2u);
   EXPECT_FALSE(node(12).holds_comm_resource());
   // until stopped: it goes on until the stop, which still tells the statistics
   EXPECT_TRUE(node(12).start_ping(MyNode::until_stopped, 12, 0, false, 0));
   // Two of these replies belong to the first run, so five mean that the endless one has had at
   // least three.
   ASSERT_TRUE(pump_until([&] { return times_logged("Reply from 12") >= 5; }));
   node(12).stop_ping();
   EXPECT_FALSE(node(12).is_pinging());
   // One set of statistics for each run: stopping writes them at once, without waiting for a
   // further reply.
   EXPECT_EQ(times_logged("Ping statistics for 12"), 2u);
}

TEST_F(NodeCommands, TheSearchDialogListsTheNetworksOwnName)
{
   open_hub();
   command(1, MyCanvas::id_search_neighbours);
   auto *dialog = node(1).get_search_dialog();
   ASSERT_NE(dialog, nullptr);
   EXPECT_TRUE(dialog->IsShown());
   // For a router other than the server's own there is one port to choose, under the name of the
   // network.
   ASSERT_EQ(dialog->get_ports()->GetCount(), 1u);
   EXPECT_EQ(dialog->get_ports()->GetString(0), "Hub");
   EXPECT_FALSE(node(1).can_remove());
   dialog->Close();
   ASSERT_TRUE(pump_until([&] { return node(1).get_search_dialog() == nullptr; }));
}

TEST_F(NodeCommands, DraggingTheEmptyCanvasPansAndTheViewIsKeptPerNetwork)
{
   open_hub();
   // At scale 2 a pixel and a world unit differ, so a pan that forgot to convert would be caught.
   canvas->set_scale(2.0);
   auto const before = canvas->get_origin();
   // far right and below every node
   wxPoint const empty(canvas->GetClientSize().x - 5, canvas->GetClientSize().y - 5);
   // The drag pans only if it starts on no shape; on a node it would move the node.
   ASSERT_EQ(canvas->shape_at(empty.x, empty.y, true).get_rep(), nullptr);
   // Takes the event by value, because ProcessEvent needs an object it can change and the events
   // passed in are temporaries.
   auto send = [&](wxMouseEvent event) { canvas->GetEventHandler()->ProcessEvent(event); };
   send(mouse(wxEVT_LEFT_DOWN, empty, true));
   send(mouse(wxEVT_MOTION, empty - wxPoint(40, 20), true));
   send(mouse(wxEVT_LEFT_UP, empty - wxPoint(40, 20), false));
   // The pointer goes 40 pixels left and 20 up. At scale 2 that is 20 and 10 world units, and the
   // origin moves the opposite way, so both are added.
   EXPECT_DOUBLE_EQ(canvas->get_origin().x, before.x + 20);
   EXPECT_DOUBLE_EQ(canvas->get_origin().y, before.y + 10);
   // A mouse capture kept after the release would go on drawing all mouse input to the canvas.
   EXPECT_FALSE(canvas->HasCapture());
   auto &config = *services().config;
   EXPECT_DOUBLE_EQ(config.get_origin_x("Hub"), before.x + 20);
   EXPECT_DOUBLE_EQ(config.get_scale_factor("Hub"), 2.0);
   // another network has its own view; coming back restores this one
   choose_router("__global__");
   ASSERT_TRUE(pump_until([&] { return canvas->find_node(4094) != nullptr; }));
   // Nothing has been stored for this network yet, so it opens at scale 1 and does not take over
   // the 2 of the other.
   EXPECT_DOUBLE_EQ(canvas->get_scale(), 1.0);
   choose_router("Hub");
   ASSERT_TRUE(pump_until([&] { return canvas->find_node(12) != nullptr; }));
   EXPECT_DOUBLE_EQ(canvas->get_scale(), 2.0);
   EXPECT_DOUBLE_EQ(canvas->get_origin().x, before.x + 20);
   EXPECT_DOUBLE_EQ(canvas->get_origin().y, before.y + 10);
}

TEST_F(NodeCommands, ADroppedNodeIsLockedAndKeepsItsPlaceUntilUnlocked)
{
   open_hub();
   // node values are kept under the chosen network
   services().config->router_selection = "Hub";
   std::uint32_t const layouts = canvas->get_layout_count();
   canvas->schedule_layout();
   // Waits for a layout that really placed the nodes; before it they could lie on top of one
   // another, and the press might take hold of the wrong one.
   ASSERT_TRUE(pump_until([&] { return canvas->get_layout_count() > layouts && canvas->get_graph_width() > 0; }));
   MyNode &moved = node(12);
   // Three pixels inside the corner of the box, so that the press surely lands on the node.
   wxPoint const at = moved.get_screen_rect().GetPosition() + wxPoint(3, 3);
   auto send = [&](wxMouseEvent event) { canvas->GetEventHandler()->ProcessEvent(event); };
   send(mouse(wxEVT_LEFT_DOWN, at, true));
   send(mouse(wxEVT_MOTION, at + wxPoint(1, 1), true));
   send(mouse(wxEVT_MOTION, at + wxPoint(60, 40), true));
   send(mouse(wxEVT_LEFT_UP, at + wxPoint(60, 40), false));
   EXPECT_TRUE(moved.get_locked());
   EXPECT_EQ(moved.get_border_width(), 3);
   auto const dropped = moved.get_position();
   // No layout is asked for here: the drop itself brings one about, and that layout has to leave
   // the locked node where it was put.
   std::uint32_t const next = canvas->get_layout_count();
   ASSERT_TRUE(pump_until([&] { return canvas->get_layout_count() > next; }));
   EXPECT_EQ(moved.get_position(), dropped);
   // Starts as false, so a setting that was never stored fails the check.
   bool stored = false;
   services().config->get_node_bool(stored, 12, "is-locked");
   EXPECT_TRUE(stored);
   command(12, MyCanvas::id_unlock_position);
   EXPECT_FALSE(moved.get_locked());
   EXPECT_EQ(moved.get_border_width(), 1);
}

TEST_F(NodeCommands, WithHopMetricsOffNoCostIsDrawnButTheLayoutHasIt)
{
   open_hub();
   // Draws the shapes into a bitmap in memory, so the comparison does not depend on what covers
   // the window on the screen.
   auto picture = [&](bool metrics) {
      canvas->set_show_metrics(metrics);
      wxBitmap bitmap(canvas->GetClientSize());
      {
         // The context has its own block because a bitmap must not be read while a context still
         // has it selected.
         wxMemoryDC dc(bitmap);
         dc.SetBackground(*wxWHITE_BRUSH);
         // A new bitmap has undefined contents; without the clearing two pictures could differ for
         // that reason alone.
         dc.Clear();
         canvas->draw_shapes(dc);
      }
      return bitmap.ConvertToImage();
   };
   std::uint32_t const layouts = canvas->get_layout_count();
   canvas->schedule_layout();
   ASSERT_TRUE(pump_until([&] { return canvas->get_layout_count() > layouts && canvas->get_graph_width() > 0; }));
   wxImage const without = picture(false);
   wxImage const with = picture(true);
   ASSERT_EQ(without.GetSize(), with.GetSize());
   // Three bytes a pixel, red, green and blue. The sizes were compared first, so neither buffer is
   // read past its end.
   EXPECT_NE(std::memcmp(without.GetData(), with.GetData(), 3 * with.GetWidth() * with.GetHeight()), 0);
   // Switched off again before the file is written, so that the costs found in it are there in
   // spite of the setting.
   canvas->set_show_metrics(false);
   ASSERT_TRUE(canvas->write_dot_file());
   std::string const dot = testsupport::read_file(std::string(canvas->get_layout_dir().c_str()) + "temp.dot");
   EXPECT_NE(dot.find("label = \"250\""), std::string::npos);
   EXPECT_NE(dot.find("label = \"500\""), std::string::npos);
}

TEST_F(NodeCommands, OnTheServersRouterTheSearchOffersTheServersPorts)
{
   open_hub();
   choose_router("__global__");
   // The node and the port names come in separate replies, so both are waited for before the
   // dialog is opened.
   ASSERT_TRUE(pump_until([&] {
      return canvas->find_node(4094) != nullptr && frame->get_server_link().get_port_names().size() == 2;
   }));
   command(4094, MyCanvas::id_search_neighbours);
   auto *dialog = node(4094).get_search_dialog();
   ASSERT_NE(dialog, nullptr);
   ASSERT_EQ(dialog->get_ports()->GetCount(), 2u);
   EXPECT_EQ(dialog->get_ports()->GetString(0), "TCP Port");
   EXPECT_EQ(dialog->get_ports()->GetString(1), "Serial Port 1");
}

// The locked root's menu as the user sees it, taken from the screen while it
// is open; with ZARVELGRAPH_SCREENSHOT_DIR set it is kept there as
// node_menu.png.
TEST_F(NodeCommands, TheRootsMenuAsTheUserSeesIt)
{
   if(wxDisplayDepth() < 24)
      GTEST_SKIP() << "the screen has " << wxDisplayDepth() << " bits a pixel";
   open_hub();
   MyNode &root = node(1);
   root.set_locked(true, false);
   frame->Raise();
   // Gives the window system 300 ms to bring the frame to the front, as the picture is taken from
   // the screen.
   pump_until([] { return false; }, 300ms);
   wxPoint const at = root.get_screen_rect().GetPosition() + wxPoint(5, 5);
   wxImage picture;
   int ticks = 0;
   wxTimer timer;
   // popup_node_menu returns only when the menu has closed, so the picture and the closing have to
   // come from a timer that runs meanwhile.
   timer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
      // the window system shows the menu when it gets round to it
      if(++ticks == 10)
      {
         picture = testsupport::screen_picture(*frame);
      }
      // At 50 ms a tick the picture is taken after about 500 ms, and Escape follows in the same
      // tick. It is sent again every ten ticks, should one press not close the menu.
      if(ticks >= 10 && ticks % 10 == 0)
         wxUIActionSimulator().Char(WXK_ESCAPE);
   });
   timer.Start(50);
   canvas->popup_node_menu(&root, at);
   timer.Stop();
   ASSERT_TRUE(picture.IsOk());
   if(char const *dir = std::getenv("ZARVELGRAPH_SCREENSHOT_DIR"))
   {
      // Saving as PNG needs its handler. It is added only if there is none yet, and wxImage then
      // owns it.
      if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
         wxImage::AddHandler(new wxPNGHandler);
      EXPECT_TRUE(picture.SaveFile(wxString::FromUTF8(dir) + "/node_menu.png", wxBITMAP_TYPE_PNG));
   }
}

// The demo's routers, as its user finds them: a search for neighbours and a
// change of address succeed on a router of its own and on the server's.
TEST_F(NodeCommands, OnTheDemoTheSearchAndTheAddressChangeSucceed)
{
   start_server(demo_scenario());
   open_frame();
   ASSERT_TRUE(pump_until([&] { return north_is_shown(); }));
   struct
   {
      char const *router;
      std::uint16_t address;
      char const *port;
   } const cases[] = {{"North", 4094, "North"}, {"__global__", 4091, "TCP Port"}};
   // Both rounds run in one session: the first on a router whose address is a device setting, the
   // second on the server's own.
   for(auto const &c: cases)
   {
      SCOPED_TRACE(c.router);
      choose_router(c.router);
      ASSERT_TRUE(pump_until([&] {
         return canvas->find_node(c.address) != nullptr && !frame->get_server_link().get_port_names().empty();
      }));
      command(c.address, MyCanvas::id_search_neighbours);
      auto *const dialog = node(c.address).get_search_dialog();
      ASSERT_NE(dialog, nullptr);
      ASSERT_GT(dialog->get_ports()->GetCount(), 0u);
      EXPECT_EQ(dialog->get_ports()->GetString(0), c.port);
      dialog->get_ports()->SetSelection(0);
      wxCommandEvent start(wxEVT_BUTTON, dialog->get_start()->GetId());
      start.SetEventObject(dialog->get_start());
      dialog->get_start()->GetEventHandler()->ProcessEvent(start);
      // Waits for either outcome, so that a failed search is reported at once and does not use up
      // the whole waiting time.
      ASSERT_TRUE(pump_until([&] {
         return logged(std::string("Search For Neighbors Started on ") + c.port) ||
            logged(std::string("Search For Neighbors Failed on ") + c.port);
      }));
      EXPECT_TRUE(logged(std::string("Search For Neighbors Started on ") + c.port));
      dialog->Close();

      // Counted from here, since the line of an earlier round may still be in the log.
      std::size_t const changed = times_logged("Change server address succeeded");
      canvas->set_modal_runner(enter_address("12"));
      command(c.address, MyCanvas::id_change_address);
      ASSERT_TRUE(pump_until([&] {
         return times_logged("Change server address succeeded") > changed || logged("Change server address failed");
      }));
      EXPECT_EQ(times_logged("Change server address succeeded"), changed + 1);
   }
   auto const scenario = server->get_scenario();
   // Both rounds entered 12, and each has to end up in its own place: the device named North and
   // the settings of the server.
   EXPECT_EQ(scenario.find_device(L"North")->settings.at(79).value, tdwlsim::ByteWriter().u2(12).take());
   EXPECT_EQ(scenario.server_settings.at(11).value, tdwlsim::ByteWriter().u2(12).take());
}
