#ifndef TDWLSIM_SERVER_H
#define TDWLSIM_SERVER_H

#include "tools/tdwlsim/CommResource.h"
#include "tools/tdwlsim/FrameServer.h"
#include "tools/tdwlsim/Scenario.h"
#include "tools/tdwlsim/Wire.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tdwlsim
{
   class Server;

   // What the server keeps of one session of a connection.
   struct SessionState
   {
      bool logged_on = false;
      Qel::StrUni logon_name;
      std::optional<std::uint32_t> access_level;
      bool challenge_pending = false;
      std::uint8_t challenge[4] = {};
      // Requests whose changes the session follows: request type to the
      // transaction that asked.
      std::map<std::uint32_t, std::uint32_t> follows;
      // The Zarvel router a router session is attached to.
      std::optional<Qel::StrUni> router;
      // The device a device session is attached to.
      std::optional<Qel::StrUni> device;
      // The device's communication resource, while the session holds it.
      std::optional<ResourceHold> hold;
   };

   // What a handler of a transaction gets: the request and the server's state
   // on its connection. Every call takes the server's lock for itself, so a
   // handler may also call the server's public operations, or wait on a
   // thread that does.
   class Exchange
   {
   public:
      std::uint32_t get_connection() const
      { return connection; }
      Message const &get_request() const
      { return request; }
      // Runs use on the scenario with the server's lock held; what the
      // exchange does inside it is atomic with respect to scenario changes.
      void with_scenario(std::function<void(Scenario &)> const &use);
      // A session of the request's connection as it stands (a fresh one when
      // it is gone); the request's own by default.
      SessionState get_session() const
      { return get_session(request.session); }
      SessionState get_session(std::uint32_t session) const;
      // Stores a session of the request's connection.
      void set_session(std::uint32_t session, SessionState const &state);
      void set_session(SessionState const &state)
      { set_session(request.session, state); }
      // Gives the session the logon of the request's session, as a fresh
      // session of that account; false (and nothing changed) when the
      // request's session is not logged on.
      bool share_logon(std::uint32_t session);
      // Ends a session of the request's connection as Server::close_session does.
      void close_session(std::uint32_t session, std::uint32_t reason);
      // The server's fault calls on the request: refuse it, or drop its connection.
      void reject(std::uint32_t code);
      void drop_connection();
      // Sends on the request's session.
      void reply(std::uint32_t type, Bytes const &body = {});
      void send(std::uint32_t session, std::uint32_t type, Bytes const &body = {});
      // How long the server has run (Server::running_for).
      std::chrono::milliseconds running_for() const;

   private:
      friend class Server;
      Exchange(Server &server, std::uint32_t connection, Message const &request):
         server(server), connection(connection), request(request)
      { }
      Server &server;
      std::uint32_t connection;
      Message const &request;
   };

   // What a watcher of the scenario may do: look at the sessions and send.
   class Broadcast
   {
   public:
      using Visit = std::function<void(std::uint32_t connection, std::uint32_t session, SessionState const &state)>;
      void for_each_session(Visit const &visit) const;
      void send(std::uint32_t connection, std::uint32_t session, std::uint32_t type, Bytes const &body = {});

   private:
      friend class Server;
      explicit Broadcast(Server &server):
         server(server)
      { }
      Server &server;
   };

   // The simulated Tidewell server: the client protocol's sessions on the
   // framing of FrameServer; the transactions, logons included, are handlers
   // (tools/tdwlsim/handlers/). Handlers run on the serving thread, one
   // message after the other, with the server's lock released.
   class Server: public FrameServer
   {
   public:
      using Handler = std::function<void(Exchange &exchange)>;
      // Told of every change of the scenario with the server's lock held:
      // it may only look and send.
      using Watcher = std::function<void(Scenario const &before, Scenario const &after, Broadcast &broadcast)>;

      // Which sessions a handler serves; the others are refused as unknown.
      enum class Admits
      {
         logged_on,
         any_session
      };

      // The scenario's timed changes count from here.
      explicit Server(Scenario scenario = {});
      ~Server() override;

      // Sessions the server holds open on a connection, ascending.
      std::vector<std::uint32_t> open_sessions(std::uint32_t connection = latest) const;
      bool is_logged_on(std::uint32_t session, std::uint32_t connection = latest) const;
      std::optional<SessionState> session_state(std::uint32_t session, std::uint32_t connection = latest) const;

      // Changes the scenario now; the watchers hear of it.
      void update_scenario(std::function<void(Scenario &)> const &change);
      // Applies the change once its time, counted from now, has come.
      void schedule_change(TimedChange const &change);
      // A copy of the scenario as it stands.
      Scenario get_scenario() const;
      // The time since the server was made, which its devices' changing
      // values count in as the timed changes do.
      std::chrono::milliseconds running_for() const;

      // Replaces the handler of the type (a new server has those of
      // handlers::add_all).
      void set_handler(std::uint32_t type, Handler handler, Admits admits = Admits::logged_on);
      void add_watcher(Watcher watcher);

      // session_ended: the server closed the session for the reason.
      void close_session(std::uint32_t session, std::uint32_t reason, std::uint32_t connection = latest);
      // refused: the server rejects a message on the session.
      void reject(std::uint32_t session, std::uint32_t code, Bytes const &rejected = {}, std::uint32_t connection = latest);

   protected:
      std::function<void()> take(std::uint32_t connection, Message const &message) override;
      void on_closed(std::uint32_t connection) override;

   private:
      friend class Exchange;
      friend class Broadcast;
      struct Registered
      {
         Handler handler;
         Admits admits;
      };

      // The session layer; the handler the message goes to, if any.
      Handler route(std::uint32_t connection, Message const &message);

      Scenario scenario;
      Clock::time_point made;
      std::map<std::uint32_t, Registered> handlers;
      std::vector<Watcher> watchers;
      // Per live connection, its sessions.
      std::map<std::uint32_t, std::map<std::uint32_t, SessionState>> sessions;
   };
}

#endif
