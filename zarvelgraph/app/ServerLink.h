#ifndef ZARVELGRAPH_APP_SERVERLINK_H
#define ZARVELGRAPH_APP_SERVERLINK_H

#include "messaging/ClientBase.h"
#include "messaging/ToolbarCommunicator.h"
#include "messaging/tdwl/NetworkMapper.h"

#include "core/LoginManager.h"
#include "core/SharedPtr.h"
#include "core/StrAsc.h"
#include "core/StrUni.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

class wxTopLevelWindow;

namespace Qel
{
   class EventReceiver;
}

namespace ZarvelGraph
{
   class ConnectionStatus;

   // What the server link needs of the main frame and its graph view.
   class ServerLinkHost
   {
   public:
      virtual ~ServerLinkHost() = default;

      virtual wxTopLevelWindow *get_frame() = 0;
      // Closes the frame as File > Exit does; false when the user chose to
      // keep the program running.
      virtual bool close_asking() = 0;
      // The File menu's Select Server item: shown, or taken out.
      virtual void show_select_server(bool shown) = 0;
      // The graph view's event receiver; null once the view is gone.
      virtual Qel::EventReceiver *get_view_receiver() = 0;
      virtual ConnectionStatus *get_status() = 0;
      virtual void log_line(wxString const &line) = 0;

      // The graph view's side of Select Server.
      virtual void cancel_connect_timers() = 0;
      virtual void clear_tracker_started() = 0;
      // Saves the settings of the previous server and applies the new one's.
      virtual void reload_settings() = 0;
      // The saved router choice; selects it and runs the choice's handler
      // when the router list holds it (letter case ignored).
      virtual void choose_saved_router() = 0;
      // The graph view's logged-on router-enumeration client, or null.
      virtual Ivra::ClientBase *get_enumeration_client() = 0;
   };

   // The half of the main frame that decides which server the graph view
   // talks to: Select Server, the launcher link and the network map client
   // whose notifications name the server's port devices. GUI thread only.
   class ServerLink: public Qel::ToolbarCommunicatorClient, public Ivra::Tdwl::NetworkMapperClient
   {
   public:
      enum connection_mode_type : std::int32_t
      {
         mode_launcher_port = 1,
         mode_user_choice = 2
      };

      // Device types of the server's ports.
      static bool is_port_type(std::uint32_t type);

      // The environment variable the launcher names its port in.
      static constexpr char const *port_variable = "ToolbarPort";

      ServerLink(ServerLinkHost *host_, Qel::SharedPtr<Qel::LoginManager> logins_);
      ~ServerLink() override;

      // Sets up the launcher link when "ToolbarPort" is set; true when the
      // link then exists, and so the launcher's answer starts the view's
      // connection. Never throws.
      bool start_launcher_link();

      void on_select_server();
      void post_connect_event(Qel::SharedPtr<Ivra::ClientBase> client);
      void start_network_mapper();
      // The status bar's double click.
      void on_status_double_click();

      std::int32_t get_connection_mode() const
      { return connection_mode; }
      std::vector<Qel::StrUni> const &get_port_names() const
      { return port_names; }
      Qel::SharedPtr<Qel::ToolbarCommunicator> const &get_toolbar() const
      { return toolbar; }

      // The launcher's orders.
      void on_registered(Qel::ToolbarCommunicator *communicator) override;
      bool on_hide(Qel::ToolbarCommunicator *communicator) override;
      bool on_show(Qel::ToolbarCommunicator *communicator) override;
      bool on_restore(Qel::ToolbarCommunicator *communicator) override;
      bool on_close(Qel::ToolbarCommunicator *communicator) override;
      void on_failure(Qel::ToolbarCommunicator *communicator, std::uint32_t failure) override;

      // The network map.
      void on_failure(Ivra::Tdwl::NetworkMapper *mapper, std::uint32_t failure) override;
      void on_notify(Ivra::Tdwl::NetworkMapper *mapper, std::uint32_t net_map_version, std::uint32_t agent_tran_id,
         bool first, std::uint32_t count) override;
      void on_device(Ivra::Tdwl::NetworkMapper *mapper, std::uint32_t type, std::uint32_t id, Qel::StrUni const &name,
         std::uint32_t level, bool last) override;

   protected:
      // Shows the login dialog; the logged-on client when it ended with OK.
      virtual std::optional<Qel::SharedPtr<Ivra::ClientBase>> run_login_dialog();

   private:
      // A launcher link that cannot help: one log line and the red status bar.
      void report_link_problem(wxString const &line);

      ServerLinkHost *host;
      Qel::SharedPtr<Qel::LoginManager> logins;
      std::int32_t connection_mode;
      Qel::SharedPtr<Qel::ToolbarCommunicator> toolbar;
      Qel::SharedPtr<Ivra::Tdwl::NetworkMapper> mapper;
      std::vector<Qel::StrUni> port_names;
   };
}

#endif
