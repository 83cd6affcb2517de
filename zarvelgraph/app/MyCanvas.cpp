#include "zarvelgraph/app/MyCanvas.h"

#include "zarvelgraph/app/AppServices.h"
#include "zarvelgraph/app/ConnectEvent.h"
#include "zarvelgraph/app/DlgLogin.h"
#include "zarvelgraph/app/FrameIds.h"
#include "zarvelgraph/app/MyFrame.h"
#include "zarvelgraph/app/MyNode.h"
#include "zarvelgraph/app/MyStatusBar.h"
#include "zarvelgraph/app/ViewStrings.h"
#include "zarvelgraph/app/logic/LayoutExchange.h"
#include "zarvelgraph/canvas/MyLink.h"

#include "messaging/Router.h"
#include "messaging/SocketConnection.h"

#include "core/FileUtils.h"
#include "core/LocalStringLoader.h"
#include "core/RegistryManager.h"
#include "core/wx/OwxStringStream.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace
{
   Qel::LocalStringLoader::default_type const view_rows[] = {
      {1, "Unable to create working directory \"", "error_create_work_dir1", 0},
      {2, "\" because: ", "error_create_work_dir2", 0},
      {3, "Directory Creation Error", "error_create_work_dir3", 0},
      {4, "Edit Settings", "context_show_settings", 0},
      {5, "Ping Node", "context_ping_node", 0},
      {6, "Verify Routing Table", "context_verify_routing_table", 0},
      {7, "Reset Node", "context_reset_node", 0},
      {8, "Change Zarvel Address", "context_change_zarvel_address", 0},
      {9, "Search For Neighbors", "context_search_for_neighbours", 0},
      {10, "Broadcast Reset", "context_broadcast_reset", 0},
      {11, "Unlock Position", "context_unlock_pos", 0},
      {12, "Zarvel Links Enumerate Transaction is not supported by the current server.",
       "error_links_enum_not_supported", 0},
      {13, "Version Conflict", "error_version_conflict", 0},
      {14, "link deleted from ", "log_link_deleted", 0},
      {15, " to ", "log_link_to", 0},
      {16, "static ", "link_static", 0},
      {17, "dynamic ", "link_dynamic", 0},
      {18, "link added from ", "log_link_added", 0},
      {19, "router)", "router", 0},
      {20, "leaf)", "leaf", 0},
      {21, " with ", "with", 0},
      {22, " from ", nullptr, 0},
      {23, "link changed from ", "log_link_changed", 0},
      {24, " msec", "units_msec", 0},
      {25, "link filtered out from ", "log_link_filtered", 0},
      {26, "Zarvel Routers Enumerate Transaction not supported by current server.", "routers_enum_not_supported", 0},
      {27, "Zarvel Graph - ", "title", 0},
      {28, "Total Route Time (", "log_total_router_time", 0},
      {29, "Failed to start broadcast reset: ", "log_broadcast_reset_failed", 0},
      {30, "Failed to start broadcast reset: Transaction already pending", "log_broadcast_pending", 0},
      {31, "Broadcast reset succeeded", "broadcast_reset_succeeded", 0},
      {32, "Broadcast reset failed: invalid logon", "reset_error_invalid_login", 0},
      {33, "Broadcast reset failed: invalid router id", "reset_error_invalid_router", 0},
      {34, "Broadcast reset failed: server permissions denied", "reset_error_permission_denied", 0},
      {35, "Broadcast reset failed: server session failed", "reset_error_session_failed", 0},
      {36, "Broadcast reset failed: communication failed", "reset_error_comm_failed", 0},
      {37, "Broadcast reset failed: unsupported", "reset_error_unsupported", 0},
      {38, "Broadcast reset failed: invalid zarvel address", "reset_error_invalid_zarvel_address", 0},
      {39, "Broadcast reset failed: unknown", "reset_error_unknown", 0},
      {40, "----- FILTER LINKS: ", "log_filter", 0},
      {41, "Show Static Links", "log_filter_static", 0},
      {42, "Show Dynamic Links", "log_filter_dynamic", 0},
      {43, "Show All Links", "log_filter_all", 0},
      {44, "Change Server Address...", "change_server_address", 0},
      {45, "Enter new server Zarvel Address", "enter_new_server_address", 0},
      {46, "Setting creating failed", "setting_create_failed", 0},
      {47, "Failed to set server address: ", "failed_to_set_server_address", 0},
      {48, "Change server address succeeded", "change_address_success", 0},
      {49, "Change server address failed: session failed", "change_error_session_failed", 0},
      {50, "Change server address failed: invalid logon", "change_error_invalid_logon", 0},
      {51, "Change server address failed: server security blocked", "change_error_server_security", 0},
      {52, "Change server address failed: unsupported transaction", "change_error_unsupported", 0},
      {53, "Change server address failed: unsupported setting", "change_error_bad_setting", 0},
      {54, "Change server address failed: invalid value", "change_error_bad_value", 0},
      {55, "Change server address failed: read only", "change_error_read_only", 0},
      {56, "Change server address failed: network locked", "change_error_network_locked", 0},
      {57, "Change server address failed: unknown failure", "change_error_unknown", 0},
      {58, "Change server address failed: invalid device name", "change_error_invalid_device_name", 0},
      {59, "Layout program could not be started: ", "layout_not_started", 0},
      {60, "Layout program did not end within 30 seconds", "layout_not_ended", 0},
      {61, "Layout program failed with exit code ", "layout_exit_code", 0},
      {0, nullptr, nullptr, 0}};
   Qel::LocalStringLoader const view_strings(
      ZarvelGraph::product_name, ZarvelGraph::strings_version, "MyCanvas", view_rows);

   Qel::StrAsc decimal(std::uint64_t value)
   { return std::to_string(value).c_str(); }
}

namespace ViewStrings
{
   wxString text(std::uint32_t id)
   { return make_wxString(view_strings.get_string(id)); }
}

using ViewStrings::text;

MyCanvas::MyCanvas(ZarvelGraph::MyFrame *frame_, Qel::SharedPtr<Qel::LoginManager> login_store_, wxWindow *parent):
   CanvasBase(parent, -1),
   login_store(login_store_),
   layout_wanted(false),
   connect_timer(0),
   tracker_timer(0),
   layout_timer(0),
   closing(false),
   route_shown(false),
   show_metrics(false),
   graph_scale(0),
   broadcast_pending(false),
   graph_width(0),
   graph_height(0),
   last_mouse_x(0),
   last_mouse_y(0),
   frame(frame_),
   link_filter(0),
   tracker_started(false),
   router_timer(0),
   sweep_timer(0),
   busy(false),
   layout_failure_told(false),
   layout_count(0),
   connection_attempts(0),
   retry_ms(default_retry_ms)
{
   if(login_store.get_rep() == nullptr)
      throw Qel::SharedPtrException<Qel::LoginManager>();
   try
   {
      Qel::get_work_dir(work_dir, ZarvelGraph::product_name, ZarvelGraph::work_dir_version);
      if(work_dir.length() == 0 || work_dir.last() != '/')
         work_dir += '/';
      Qel::create_directory_path(work_dir.c_str());
      // two instances never share their graph files
      std::string pattern = std::string(work_dir.c_str()) + "layout-XXXXXX";
      if(mkdtemp(pattern.data()) == nullptr)
         throw std::system_error(errno, std::generic_category(), "Unable to create the layout directory");
      layout_dir = pattern.c_str();
      layout_dir += '/';
   }
   catch(std::exception &e)
   {
      wxString const message = text(1) + make_wxString(work_dir) + text(2) + wxString::FromUTF8(e.what());
      wxMessageBox(message, text(3), wxOK | wxICON_ERROR, this);
      throw std::runtime_error(std::string(message.utf8_str()));
   }

   wxFont const font(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxString());
   SetFont(font);
   auto const attributes = GraphLayout::make_dot_attributes(
      GetFont().GetPointSize(), make_StrAsc(GetFont().GetFaceName()));
   dot_graph_attributes = attributes.graph;
   dot_node_attributes = attributes.node;
   dot_edge_attributes = attributes.edge;

   Qel::StrAsc beside;
   Qel::get_program_path(beside);
   beside += "/dot";
   std::error_code error;
   layout_program = std::filesystem::exists(beside.c_str(), error) ? beside : Qel::StrAsc("dot");

   SetBackgroundColour(*wxWHITE);
   show_pan_buttons(true);
   expand_overview(true);
}

MyCanvas::~MyCanvas()
{
   auto &services = ZarvelGraph::AppServices::get();
   if(services.timer.get_rep() != nullptr)
   {
      services.timer->disarm(connect_timer);
      services.timer->disarm(tracker_timer);
   }
   closing = true;
   end_busy();
   tracker = decltype(tracker)();
   routers_enumerator = decltype(routers_enumerator)();
   layout_runner = decltype(layout_runner)();
   selected_node = previous_node = menu_node = std::nullopt;
   resetter = decltype(resetter)();
   server_setting_setter = decltype(server_setting_setter)();
   device_setting_setter = decltype(device_setting_setter)();
   if(HasCapture())
      ReleaseMouse();
   clear_shapes();
   std::error_code error;
   if(layout_dir.length() != 0)
      std::filesystem::remove_all(layout_dir.c_str(), error);
}

OneShot &MyCanvas::timers()
{
   auto &timer = ZarvelGraph::AppServices::get().timer;
   return *timer;
}

void MyCanvas::start()
{
   connect_timer = timers().arm(this, 10);
   layout_timer = timers().arm(this, layout_delay_ms);
}

void MyCanvas::set_closing()
{
   closing = true;
}

void MyCanvas::cancel_connect_timers()
{
   timers().disarm(connect_timer);
   timers().disarm(tracker_timer);
}

Qel::StrAsc MyCanvas::server_text() const
{
   Qel::StrAsc rtn = login_store->get_default_host();
   if(login_store->get_default_port() != Qel::LoginManager::default_port)
   {
      rtn += ":";
      rtn += decimal(login_store->get_default_port());
   }
   return rtn;
}

void MyCanvas::begin_busy()
{
   if(!busy)
   {
      wxBeginBusyCursor();
      busy = true;
   }
}

void MyCanvas::end_busy()
{
   if(busy)
   {
      wxEndBusyCursor();
      busy = false;
   }
}

void MyCanvas::log(wxString const &line)
{
   if(frame != nullptr)
      frame->add_log(line);
}

void MyCanvas::connect()
{
   if(login_store->automatic || tracker_started)
   {
      start_connection(Qel::SharedPtr<Ivra::ClientBase>());
      return;
   }
   Qel::StrAsc const server(login_store->get_default_login().server);
   MyStatusBar *const status_bar = frame->get_status_bar();
   status_bar->set_status(MyStatusBar::state_disconnected, server);
   ZarvelGraph::DlgLogin dialog(status_bar, login_store, ZarvelGraph::program_title, frame);
   if(dialog.ShowModal() == wxID_OK)
      start_connection(Qel::SharedPtr<Ivra::ClientBase>(dialog.estimator));
   else
      status_bar->set_status(MyStatusBar::state_disconnected, server);
}

void MyCanvas::start_connection(Qel::SharedPtr<Ivra::ClientBase> client)
{
   frame->get_status_bar()->set_status(MyStatusBar::state_connecting, server_text());
   begin_busy();
   reset_graph();
   frame->clear_routers();
   frame->clear_log();
   try
   {
      routers_enumerator.bind(new Ivra::Tdwl::ZarvelRoutersEnumerator);
      if(client.get_rep() == nullptr)
      {
         routers_enumerator->set_logon_name(login_store->get_default_user_name());
         routers_enumerator->set_logon_password(login_store->get_default_password());
         routers_enumerator->set_application_name(Qel::StrUni(ZarvelGraph::product_name));
         router_timer = timers().arm(this, 50);
      }
      else
         routers_enumerator->start(this, client.get_rep());
   }
   catch(std::exception &)
   {
      end_busy();
      connect_timer = 0;
      tracker_timer = 0;
      connect();
   }
}

void MyCanvas::create_router()
{
   ++connection_attempts;
   try
   {
      Qel::SharedPtr<Qel::Messaging::Router> router(new Qel::Messaging::Router(
         new Qel::Win32::SocketConnection(login_store->get_default_host(), login_store->get_default_port())));
      routers_enumerator->start(this, router);
   }
   catch(std::exception &)
   {
      end_busy();
      connect_timer = 0;
      tracker_timer = 0;
      if(!automatic_logon())
         connect();
      else
      {
         frame->get_status_bar()->set_status(MyStatusBar::state_disconnected, login_store->get_default_login().server);
         connect_timer = timers().arm(this, retry_ms);
      }
   }
}

wxString MyCanvas::get_selected_router()
{
   return frame->get_selected_router();
}

void MyCanvas::receive(Qel::SharedPtr<Qel::Event> &event)
{
   if(event->get_type() != ConnectEvent::event_id)
      return;
   auto *connect_event = static_cast<ConnectEvent *>(event.get_rep());
   if(connect_event->client.get_rep() != nullptr)
      start_connection(connect_event->client);
   else
      connect();
}

void MyCanvas::onOneShotFired(std::uint32_t id)
{
   if(id == 0)
      return;
   if(id == connect_timer)
   {
      connect_timer = 0;
      connect();
   }
   else if(id == tracker_timer)
   {
      tracker_timer = 0;
      start_tracker();
   }
   else if(id == layout_timer)
   {
      layout_timer = 0;
      do_layout();
   }
   else if(id == router_timer)
      create_router();
   else if(id == sweep_timer)
   {
      sweep_timer = 0;
      sweep();
   }
}

void MyCanvas::on_router_added(Ivra::Tdwl::ZarvelRoutersEnumerator *, Qel::StrUni const &name)
{
   frame->on_router_added(name.to_utf8());
}

void MyCanvas::on_router_deleted(Ivra::Tdwl::ZarvelRoutersEnumerator *, Qel::StrUni const &name)
{
   frame->on_router_deleted(name.to_utf8());
}

void MyCanvas::on_started(Ivra::Tdwl::ZarvelRoutersEnumerator *)
{
   end_busy();
   frame->get_status_bar()->set_status(MyStatusBar::state_connected, server_text());
   start_tracker();
   frame->start_network_mapper();
}

void MyCanvas::on_failure(Ivra::Tdwl::ZarvelRoutersEnumerator *, std::uint32_t code)
{
   if(code == Ivra::Tdwl::ZarvelRoutersEnumeratorClient::failure_unsupported)
   {
      wxMessageBox(text(26), text(13), wxOK | wxICON_WARNING, nullptr);
      frame->Close(true);
      return;
   }
   end_busy();
   frame->get_status_bar()->set_status(MyStatusBar::state_disconnected, server_text());
   if(connect_timer != 0)
      timers().disarm(connect_timer);
   if(!automatic_logon() && !tracker_started)
      connect_timer = timers().arm(this, 50);
   else
      connect_timer = timers().arm(this, retry_ms);
   tracker_timer = 0;
   Refresh();
}

void MyCanvas::start_tracker()
{
   wxString const name = get_selected_router();
   if(name.empty())
   {
      reset_graph();
      return;
   }
   frame->SetTitle(text(27) + name);
   reset_graph();
   try
   {
      tracker.bind(new NetworkTracker);
      tracker->set_router_name(Qel::StrUni(make_StrAsc(name)));
      if(ZarvelGraph::AppServices::get().timer.get_rep() != nullptr)
         tracker->set_one_shot(ZarvelGraph::AppServices::get().timer);
      auto const &config = ZarvelGraph::AppServices::get().config;
      if(config.get_rep() != nullptr)
      {
         Qel::StrAsc const network = make_StrAsc(name);
         fit_after_layout = !config->has_scale_factor(network);
         CanvasBase::set_origin({config->get_origin_x(network), config->get_origin_y(network)});
         update_background();
         Refresh(false);
         set_scale(config->get_scale_factor(network));
      }
      frame->update_zoom_text();
      tracker->start(this, routers_enumerator.get_rep());
   }
   catch(std::exception &)
   {
      if(tracker_timer != 0)
         timers().disarm(tracker_timer);
      tracker_timer = timers().arm(this, retry_ms);
   }
}

void MyCanvas::reset_graph()
{
   selected_node = std::nullopt;
   previous_node = std::nullopt;
   menu_node = std::nullopt;
   clear_shapes();
   frame->refresh_node_list();
   layout_wanted = false;
}

void MyCanvas::on_failure(NetworkTracker *, std::uint32_t code)
{
   if(code == Ivra::ZvRouter::NetworkTrackerClient::failure_unsupported)
   {
      wxMessageBox(text(12), text(13), wxOK | wxICON_WARNING, nullptr);
      frame->Close(true);
      return;
   }
   if(tracker_timer != 0)
      timers().disarm(tracker_timer);
   tracker_timer = timers().arm(this, retry_ms);
}

void MyCanvas::list_nodes(std::vector<ZarvelGraph::NodeListEntry> &nodes)
{
   nodes.clear();
   for(auto const &shape: get_shapes())
   {
      auto const *const node = dynamic_cast<MyNode const *>(shape.get_rep());
      if(node == nullptr)
         continue;
      ZarvelGraph::NodeListEntry entry;
      MyNode::record_type const &record = node->get_record();
      entry.address = record.address;
      entry.is_router = record.is_tracked_router;
      if(record.device.get_rep() != nullptr)
      {
         entry.has_device = true;
         entry.name = record.device->get_name();
         entry.type = static_cast<std::int32_t>(record.device->get_type());
      }
      nodes.push_back(entry);
   }
}

wxEvtHandler *MyCanvas::get_command_handler()
{ return GetEventHandler(); }

void MyCanvas::prepare_draw(wxDC &)
{ }

void MyCanvas::on_right_up_empty(int, int)
{ }
