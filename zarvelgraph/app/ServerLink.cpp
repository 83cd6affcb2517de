/*
 * Decides which server the graph view connects to and tells the view by posting a connect event.
 * The choice comes from the login dialog or from a launcher reached over a loopback socket whose
 * port is read from the environment; connection_mode records which of the two holds. Both
 * on_registered and on_select_server end in post_connect_event. start_network_mapper then runs a
 * mapper on the view's enumeration client, and its reports refill port_names.
 */
#include "zarvelgraph/app/ServerLink.h"
#include "zarvelgraph/app/logic/RememberLogin.h"

#include "zarvelgraph/app/ConnectEvent.h"
#include "zarvelgraph/app/ConnectionStatus.h"
#include "zarvelgraph/app/DlgLogin.h"
#include "zarvelgraph/app/FailureReport.h"
#include "zarvelgraph/app/FrameIds.h"
#include "zarvelgraph/app/logic/LauncherPort.h"

#include "messaging/Router.h"
#include "messaging/SocketConnection.h"

#include "core/OStrAscStream.h"
#include "core/OsException.h"
#include "core/Trace.h"
#include "core/wx/OwxStringStream.h"

#include <wx/toplevel.h>

#include <cstdlib>
#include <exception>

namespace ZarvelGraph
{
   namespace
   {
      char const launcher_host[] = "127.0.0.1";
      char const application_name[] = "ZarvelGraph";
   }

   bool ServerLink::is_port_type(std::uint32_t type)
   { return type == 36 || type == 49 || type == 50 || type == 59; }

   // The host is kept as a bare pointer and used by later calls, so it must outlive this object.
   // The mode changes only when the launcher registers.
   ServerLink::ServerLink(ServerLinkHost *host_, Qel::SharedPtr<Qel::LoginManager> logins_):
      host(host_),
      logins(logins_),
      connection_mode(mode_user_choice)
   { }

   ServerLink::~ServerLink()
   {
      // Either member may never have been bound, so each is tested. Both were started with this
      // object as their client, so they are finished while it still exists.
      if(mapper.get_rep() != nullptr)
         mapper->finish();
      if(toolbar.get_rep() != nullptr)
         toolbar->finish();
   }

   bool ServerLink::start_launcher_link()
   {
      char const *const text = std::getenv(port_variable);
      if(text == nullptr)
         return false;
      std::optional<std::uint16_t> const port = launcher_port(text);
      if(!port)
      {
         Qel::trace("ZarvelGraph:  Toolbar Port too long");
         report_link_problem("The launcher's port \"" + wxString::FromUTF8(text) + "\" is too long; no launcher link");
         return false;
      }
      try
      {
         // Bound before the socket is made, so it stays bound when a later step throws, and the
         // destructor then calls finish() on it.
         toolbar.bind(new Qel::ToolbarCommunicator);
         auto *const connection = new Qel::Win32::SocketConnection(launcher_host, *port);
         Qel::trace("ZarvelGraph:  Toolbar Port = %i", static_cast<int>(*port));
         Qel::SharedPtr<Qel::Messaging::Router> router(new Qel::Messaging::Router(connection));
         toolbar->set_application_name(application_name);
         toolbar->start(this, router);
      }
      catch(std::exception &e)
      {
         Qel::trace("Toolbar Comm Exception %s", e.what());
         report_link_problem("The launcher link could not be set up: " + wxString::FromUTF8(Qel::readable_error(e).c_str()));
      }
      return true;
   }

   void ServerLink::report_link_problem(wxString const &line)
   {
      host->log_line(line);
      // The status bar may be absent; the log line above is written either way.
      if(ConnectionStatus *const status = host->get_status())
         status->set_status(ConnectionStatus::state_disconnected, logins->get_default_login().server);
   }

   // The launcher's answer fixes the mode. In the user's mode the login store is left alone;
   // otherwise the server becomes localhost with the launcher's port, such as "localhost:5000",
   // and is recorded as a login before the view is told.
   void ServerLink::on_registered(Qel::ToolbarCommunicator *communicator)
   {
      if(communicator->get_mode_equals_2())
         connection_mode = mode_user_choice;
      else
      {
         connection_mode = mode_launcher_port;
         Qel::OStrAscStream server;
         server << "localhost:" << communicator->get_server_port();
         // A server the store knows keeps its account: the launcher names
         // only the port, and an empty logon in its place would be stored
         // over the user's.
         Qel::LoginManager::login_type launched(server.str(), Qel::StrUni(), Qel::StrUni(), true);
         for(auto const &login: *logins)
         {
            if(login == launched)
            {
               // The stored account is copied first because remember_login writes the whole entry.
               // save comes out false only for a login that has a user name and was stored with
               // save off.
               launched.user_name = login.user_name;
               launched.password = login.password;
               // an account the user chose not to remember stays unwritten
               launched.save = login.save || login.user_name.length() == 0;
               break;
            }
         }
         Qel::StrAsc const not_remembered =
            remember_login(*logins, launched.server, launched.user_name, launched.password, launched.save, true);
         if(not_remembered.length() != 0)
            host->log_line(make_wxString(not_remembered));
      }
      // The client is null because no login dialog ran here.
      post_connect_event(Qel::SharedPtr<Ivra::ClientBase>());
   }

   bool ServerLink::on_hide(Qel::ToolbarCommunicator *)
   {
      Qel::trace("ZarvelGraph::on_hide");
      // Hide() and Show() answer false when the window already was in that state, and the launcher
      // gets that answer.
      return host->get_frame()->Hide();
   }

   bool ServerLink::on_show(Qel::ToolbarCommunicator *)
   {
      Qel::trace("ZarvelGraph::on_show");
      return host->get_frame()->Show();
   }

   bool ServerLink::on_restore(Qel::ToolbarCommunicator *)
   {
      Qel::trace("ZarvelGraph::on_restore");
      wxTopLevelWindow *const frame = host->get_frame();
      frame->Show();
      if(frame->IsIconized())
         frame->Iconize(false);
      if(frame->IsActive())
         return true;
      // X11 lets a program only ask to come forward.
      frame->Raise();
      // Raise() may take effect late or not at all, so the user is signalled as well. The answer
      // is the state at this moment and can be false although the frame comes forward later.
      frame->RequestUserAttention();
      return frame->IsActive();
   }

   bool ServerLink::on_close(Qel::ToolbarCommunicator *)
   {
      Qel::trace("ZarvelGraph::on_close");
      // device settings not applied are asked about first; a Cancel keeps
      // the program running and the launcher is told so
      return host->close_asking();
   }

   // Every code but a refused registration is reported as a lost link.
   void ServerLink::on_failure(Qel::ToolbarCommunicator *, std::uint32_t failure)
   {
      Qel::trace("ZarvelGraph::on_failure");
      if(failure == failure_registration_refused)
         report_link_problem("The launcher refused to register ZarvelGraph");
      else
         report_link_problem("The link to the launcher has been lost");
   }

   void ServerLink::post_connect_event(Qel::SharedPtr<Ivra::ClientBase> client)
   {
      // The menu item is brought in line with the mode before the event is posted.
      host->show_select_server(connection_mode != mode_launcher_port);
      ConnectEvent::post_to(host->get_view_receiver(), client);
   }

   // No value means that the dialog did not end with OK, which on_select_server takes as "change
   // nothing".
   std::optional<Qel::SharedPtr<Ivra::ClientBase>> ServerLink::run_login_dialog()
   {
      DlgLogin dialog(host->get_status(), logins, program_title, host->get_frame());
      // The modal loop goes on handling events, so the connect timers are stopped before it
      // begins.
      host->cancel_connect_timers();
      int const result = dialog.ShowModal();
      host->clear_tracker_started();
      if(result != wxID_OK)
         return std::nullopt;
      return Qel::SharedPtr<Ivra::ClientBase>(dialog.estimator);
   }

   void ServerLink::on_select_server()
   {
      std::optional<Qel::SharedPtr<Ivra::ClientBase>> const client(run_login_dialog());
      if(!client)
         return;
      // The settings are switched first, so that the view handles the connect event with those of
      // the new server.
      host->reload_settings();
      post_connect_event(*client);
   }

   void ServerLink::on_status_double_click()
   {
      if(connection_mode != mode_launcher_port)
         on_select_server();
   }

   void ServerLink::start_network_mapper()
   {
      // Choosing the router may run the choice's handler, so the client is asked for only
      // afterwards.
      host->choose_saved_router();
      try
      {
         Ivra::ClientBase *const other = host->get_enumeration_client();
         if(other == nullptr)
            return;
         // The mapper of an earlier connection is finished before bind() replaces it. Without a
         // client this point is not reached and the old mapper stays.
         if(mapper.get_rep() != nullptr)
            mapper->finish();
         mapper.bind(new Ivra::Tdwl::NetworkMapper);
         mapper->start(this, other);
      }
      catch(std::exception &e)
      {
         // the port names stay those last notified; the next connection
         // starts the mapper again
         trace_failure("the network mapper's start", e);
      }
   }

   void ServerLink::on_failure(Ivra::Tdwl::NetworkMapper *, std::uint32_t)
   { }

   // Each notification begins a new list, which on_device then fills. Devices of types 36, 12 and
   // 59 after it leave two names, since 12 is not a port type.
   void ServerLink::on_notify(Ivra::Tdwl::NetworkMapper *, std::uint32_t, std::uint32_t, bool, std::uint32_t)
   { port_names.clear(); }

   void ServerLink::on_device(
      Ivra::Tdwl::NetworkMapper *, std::uint32_t type, std::uint32_t, Qel::StrUni const &name, std::uint32_t, bool)
   {
      if(is_port_type(type))
         port_names.push_back(name);
   }
}
