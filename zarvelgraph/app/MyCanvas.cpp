/*
 * Runs the network view's connection to its server and keeps the graph model in step with it. A
 * timer leads to connect, which asks for a login or uses the stored one; start_connection then
 * clears the old view and starts the routers enumerator, whose on_started in turn starts the
 * tracker for the selected router. Failures come back through on_failure, on_tracker_failed or a
 * caught exception, and arm a timer for another try or ask for the login again. Timer ids are kept
 * in fields where 0 means none, and onOneShotFired tells the timers apart by them.
 */
#include "zarvelgraph/app/MyCanvas.h"

#include "zarvelgraph/app/AppServices.h"
#include "zarvelgraph/app/ConnectEvent.h"
#include "zarvelgraph/app/DlgLogin.h"
#include "zarvelgraph/app/FrameIds.h"
#include "zarvelgraph/app/MyNode.h"
#include "zarvelgraph/app/MyStatusBar.h"
#include "zarvelgraph/app/ViewFrame.h"
#include "zarvelgraph/app/ViewStrings.h"
#include "zarvelgraph/app/logic/ConnectionFailure.h"
#include "zarvelgraph/app/logic/LayoutExchange.h"
#include "zarvelgraph/app/logic/ViewText.h"

#include "messaging/Router.h"
#include "messaging/SocketConnection.h"

#include "core/FileUtils.h"
#include "core/OsException.h"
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
   Qel::StrAsc decimal(std::uint64_t value)
   { return std::to_string(value).c_str(); }
}

namespace ViewStrings
{
   wxString text(std::uint32_t id)
   { return make_wxString(ZarvelGraph::view_text(id)); }
}

using ViewStrings::text;

// Throws when there is no login store or no layout directory, so a canvas that exists has both. It
// makes no connection yet: that waits for start.
MyCanvas::MyCanvas(ZarvelGraph::ViewFrame *frame_, Qel::SharedPtr<Qel::LoginManager> login_store_, wxWindow *parent):
   CanvasBase(parent, -1),
   login_store(login_store_),
   connect_timer(0),
   tracker_timer(0),
   broadcast_pending(false),
   last_mouse_x(0),
   last_mouse_y(0),
   frame(frame_),
   tracker_started(false),
   router_timer(0),
   busy(false),
   connection_attempts(0),
   retry_ms(default_retry_ms),
   model(ZarvelGraph::AppServices::get().timer)
{
   if(login_store.get_rep() == nullptr)
      throw Qel::SharedPtrException<Qel::LoginManager>();
   model_connection = model.connect(this);
   // Lets the model ask whether a node's dialog is on screen. An address without a node answers
   // no.
   model.set_hold_query([this](std::uint16_t address) {
      MyNode *const node = find_node(address);
      return node != nullptr && node->has_shown_dialog();
   });
   Qel::StrAsc layout_dir;
   try
   {
      Qel::get_work_dir(work_dir, ZarvelGraph::product_name, ZarvelGraph::work_dir_version);
      // The length is tested first because last() needs a character to look at. The slash lets
      // file names be appended directly.
      if(work_dir.length() == 0 || work_dir.last() != '/')
         work_dir += '/';
      Qel::create_directory_path(work_dir.c_str());
      // two instances never share their graph files
      std::string pattern = std::string(work_dir.c_str()) + "layout-XXXXXX";
      // mkdtemp replaces the six X's in place with a unique ending and creates the directory, so
      // it needs a writable buffer rather than a constant string.
      if(mkdtemp(pattern.data()) == nullptr)
         throw std::system_error(errno, std::generic_category(), "Unable to create the layout directory");
      layout_dir = pattern.c_str();
      layout_dir += '/';
   }
   catch(std::exception &e)
   {
      // The text is shown here and also carried by the exception, which stops the construction.
      wxString const message = text(1) + make_wxString(work_dir) + text(2) + wxString::FromUTF8(Qel::readable_error(e).c_str());
      wxMessageBox(message, text(3), wxOK | wxICON_ERROR, this);
      throw std::runtime_error(std::string(message.utf8_str()));
   }

   wxFont const font(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxString());
   SetFont(font);
   // The layout is given the size and face the canvas really got, so the font has to be set before
   // this.
   model.set_dot_attributes(
      GraphLayout::make_dot_attributes(GetFont().GetPointSize(), make_StrAsc(GetFont().GetFaceName())));

   Qel::StrAsc beside;
   Qel::get_program_path(beside);
   beside += "/dot";
   std::error_code error;
   // A dot program next to our own is preferred; otherwise the plain name is used. The error code
   // makes exists return false instead of throwing when the path cannot be examined.
   model.set_layout_files(layout_dir, std::filesystem::exists(beside.c_str(), error) ? beside : Qel::StrAsc("dot"));
   // a large network keeps dot busy for many seconds: the window stays live
   model.set_layout_thread(true);

   SetBackgroundColour(*wxWHITE);
   show_pan_buttons(true);
   expand_overview(true);
   Bind(wxEVT_MOUSEWHEEL, &MyCanvas::on_wheel_zoom, this);
}

// The order matters: the model is told of the closing first, the tracker is released before the
// enumerator it was started with, and the layout is stopped before its directory is removed.
MyCanvas::~MyCanvas()
{
   auto &services = ZarvelGraph::AppServices::get();
   // The application may have released the timer service already, and timers() would then
   // dereference an empty pointer.
   if(services.timer.get_rep() != nullptr)
   {
      services.timer->disarm(connect_timer);
      services.timer->disarm(tracker_timer);
   }
   model.set_closing();
   end_busy();
   model.release_tracker();
   routers_enumerator = decltype(routers_enumerator)();
   menu_node = std::nullopt;
   resetter = decltype(resetter)();
   server_setting_setter = decltype(server_setting_setter)();
   device_setting_setter = decltype(device_setting_setter)();
   if(HasCapture())
      ReleaseMouse();
   model_connection.disconnect();
   // the program must not outlive its files
   model.stop_layout();
   node_shapes.clear();
   link_shapes.clear();
   clear_shapes();
   std::error_code error;
   // Without a layout directory there is nothing to remove. The error code keeps a failed removal
   // from throwing out of the destructor.
   if(model.get_layout_dir().length() != 0)
      std::filesystem::remove_all(model.get_layout_dir().c_str(), error);
}

OneShot &MyCanvas::timers()
{
   auto &timer = ZarvelGraph::AppServices::get().timer;
   return *timer;
}

// Connecting is left to a timer because connect may open a modal dialog, which would otherwise
// hold up the caller.
void MyCanvas::start()
{
   connect_timer = timers().arm(this, 10);
   model.start_layout_timer();
}

void MyCanvas::set_closing()
{
   model.set_closing();
}

void MyCanvas::cancel_connect_timers()
{
   timers().disarm(connect_timer);
   timers().disarm(tracker_timer);
}

// The port is named only when it is not the default: alpha on a non-default port 5000 reads
// alpha:5000.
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

// The toolkit counts nested calls for the busy cursor. The flag allows one at a time, so a single
// end_busy restores the pointer however often this was called.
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

Qel::StrAsc MyCanvas::add_log_at(Qel::LgrDate const &time, wxString const &line)
{
   return frame == nullptr ? Qel::StrAsc() : frame->add_log_at(time, line);
}

PanelTunewright2::HtmlPrinter *MyCanvas::get_panel_printer()
{
   return frame == nullptr ? nullptr : frame->get_panel_printer();
}

std::vector<Qel::StrUni> MyCanvas::get_port_names()
{
   if(frame != nullptr)
      return frame->get_port_names();
   return {};
}

// Once a tracker has started, a lost connection is renewed with the stored login and no dialog.
// Cancelling the dialog arms no timer, so nothing is retried from here.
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
   ZarvelGraph::DlgLogin dialog(status_bar, login_store, ZarvelGraph::program_title, frame->get_frame());
   if(dialog.ShowModal() == wxID_OK)
      start_connection(Qel::SharedPtr<Ivra::ClientBase>(dialog.estimator));
   else
      status_bar->set_status(MyStatusBar::state_disconnected, server);
}

// Clears what the last connection left and starts the next. A client that comes from the login
// dialog or an event is used directly; without one the stored name and password are set and
// create_router makes the socket from a timer 50 ms later.
void MyCanvas::start_connection(Qel::SharedPtr<Ivra::ClientBase> client)
{
   frame->get_status_bar()->set_status(MyStatusBar::state_connecting, server_text());
   begin_busy();
   reset_graph();
   frame->clear_routers();
   frame->clear_log();
   // The log has just been emptied, so the reason for the last failure is put back with its
   // original time.
   if(failure_line)
      frame->add_log_at(failure_line->first, failure_line->second);
   enumerator_started = false;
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

// When the user logs on by hand, a failure is logged with a retry time of 0 and the dialog comes
// back at once. With automatic logon the next try waits retry_ms.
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
      {
         // Logged before connect, which may stay in a modal dialog; the user can read the reason
         // meanwhile.
         log_connection_failure(Ivra::Tdwl::ZarvelRoutersEnumeratorClient::failure_session_failed, 0);
         connect();
      }
      else
      {
         frame->get_status_bar()->set_status(MyStatusBar::state_disconnected, login_store->get_default_login().server);
         connect_timer = timers().arm(this, retry_ms);
         log_connection_failure(Ivra::Tdwl::ZarvelRoutersEnumeratorClient::failure_session_failed, retry_ms);
      }
   }
}

wxString MyCanvas::get_selected_router()
{
   return frame->get_selected_router();
}

// The type is checked before the cast, as other events have another layout. An event without a
// client goes through connect, which may ask for a login.
void MyCanvas::receive(Qel::SharedPtr<Qel::Event> &event)
{
   if(event->get_type() != ConnectEvent::event_id)
      return;
   auto *connect_event = static_cast<ConnectEvent *>(event.get_rep());
   // a server chosen anew: what ended the previous connection is its own story
   failure_line = std::nullopt;
   if(connect_event->client.get_rep() != nullptr)
      start_connection(connect_event->client);
   else
      connect();
}

void MyCanvas::onOneShotFired(std::uint32_t id)
{
   // Idle timer fields hold 0, so an id of 0 would match one of them and start a connection.
   if(id == 0)
      return;
   if(id == connect_timer)
   {
      // Cleared before the call, since connect can arm the timer again and clearing afterwards
      // would lose the new id.
      connect_timer = 0;
      connect();
   }
   else if(id == tracker_timer)
   {
      tracker_timer = 0;
      start_tracker();
   }
   else if(id == router_timer)
      create_router();
}

void MyCanvas::on_router_added(Ivra::Tdwl::ZarvelRoutersEnumerator *, Qel::StrUni const &name)
{
   frame->on_router_added(name.to_utf8());
}

void MyCanvas::on_router_deleted(Ivra::Tdwl::ZarvelRoutersEnumerator *, Qel::StrUni const &name)
{
   frame->on_router_deleted(name.to_utf8());
}

// The connection stands, so the old failure line is dropped and will not reappear in the next
// cleared log.
void MyCanvas::on_started(Ivra::Tdwl::ZarvelRoutersEnumerator *)
{
   enumerator_started = true;
   failure_line = std::nullopt;
   end_busy();
   frame->get_status_bar()->set_status(MyStatusBar::state_connected, server_text());
   start_tracker();
   frame->start_network_mapper();
}

// An unsupported server ends the program's frame, as trying again would not help. Otherwise one
// new attempt is armed: after 50 ms when the user will be asked for a login, after retry_ms when
// the stored one is used.
void MyCanvas::on_failure(Ivra::Tdwl::ZarvelRoutersEnumerator *, std::uint32_t code)
{
   if(code == Ivra::Tdwl::ZarvelRoutersEnumeratorClient::failure_unsupported)
   {
      wxMessageBox(text(26), text(13), wxOK | wxICON_WARNING, nullptr);
      frame->get_frame()->Close(true);
      return;
   }
   end_busy();
   frame->get_status_bar()->set_status(MyStatusBar::state_disconnected, server_text());
   // A pending attempt is dropped first, so that two do not run side by side.
   if(connect_timer != 0)
      timers().disarm(connect_timer);
   bool const asks_logon = !automatic_logon() && !tracker_started;
   connect_timer = timers().arm(this, asks_logon ? 50 : retry_ms);
   tracker_timer = 0;
   log_connection_failure(code, asks_logon ? 0 : retry_ms);
   Refresh();
}

// enumerator_started is still true here if the connection had been up, which lets the line tell a
// lost connection from one never made. Time and text are kept so that start_connection can repeat
// the line unchanged.
void MyCanvas::log_connection_failure(std::uint32_t code, std::uint32_t retry)
{
   ZarvelGraph::ConnectionFailure failure;
   failure.code = code;
   failure.server = server_text();
   failure.was_connected = enumerator_started;
   failure.retry_ms = retry;
   failure.can_select_server = frame->can_select_server();
   Qel::LgrDate const now = Qel::LgrDate::local();
   wxString const line = make_wxString(ZarvelGraph::connection_failure_line(failure));
   frame->add_log_at(now, line);
   failure_line.emplace(now, line);
}

// Follows the selected router; with none selected the graph is just emptied. The network's stored
// origin and scale are set before the model starts, so its first nodes appear in the view the user
// left.
void MyCanvas::start_tracker()
{
   wxString const name = get_selected_router();
   if(name.empty())
   {
      reset_graph();
      return;
   }
   frame->get_frame()->SetTitle(text(27) + name);
   reset_graph();
   try
   {
      auto const &config = ZarvelGraph::AppServices::get().config;
      if(config.get_rep() != nullptr)
      {
         Qel::StrAsc const network = make_StrAsc(name);
         // A network with no stored scale is fitted to the window after its layout instead.
         fit_after_layout = !config->has_scale_factor(network);
         CanvasBase::set_origin({config->get_origin_x(network), config->get_origin_y(network)});
         update_background();
         Refresh(false);
         set_scale(config->get_scale_factor(network));
      }
      frame->update_zoom_text();
      model.start_tracker(Qel::StrUni(make_StrAsc(name)), routers_enumerator.get_rep());
   }
   catch(std::exception &)
   {
      if(tracker_timer != 0)
         timers().disarm(tracker_timer);
      // The connection itself is kept; only the tracker is tried again.
      tracker_timer = timers().arm(this, retry_ms);
   }
}

// The node of the open menu is forgotten before the model drops its nodes. The list is refreshed
// last, so that it reads the emptied model.
void MyCanvas::reset_graph()
{
   menu_node = std::nullopt;
   model.reset();
   frame->refresh_node_list();
}

// From now on connect and on_failure no longer ask for a login.
void MyCanvas::on_tracker_started()
{
   tracker_started = true;
}

// A failed tracker does not touch the enumerator: after retry_ms the timer calls start_tracker
// again on the same connection.
void MyCanvas::on_tracker_failed(std::uint32_t code)
{
   if(code == Ivra::ZvRouter::NetworkTrackerClient::failure_unsupported)
   {
      wxMessageBox(text(12), text(13), wxOK | wxICON_WARNING, nullptr);
      frame->get_frame()->Close(true);
      return;
   }
   if(tracker_timer != 0)
      timers().disarm(tracker_timer);
   tracker_timer = timers().arm(this, retry_ms);
}

// Builds the list afresh from the model. A node whose device is not known yet keeps the entry's
// default name and type, so has_device must be looked at before them.
void MyCanvas::list_nodes(std::vector<ZarvelGraph::NodeListEntry> &nodes)
{
   nodes.clear();
   for(auto const &node: model.get_nodes())
   {
      ZarvelGraph::NodeListEntry entry;
      MyNode::record_type const &record = node.record;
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
