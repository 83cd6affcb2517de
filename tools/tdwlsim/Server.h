#ifndef TDWLSIM_SERVER_H
#define TDWLSIM_SERVER_H

#include "tools/tdwlsim/Scenario.h"
#include "tools/tdwlsim/Wire.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct pollfd;

namespace platform
{
   class MessageLoop;
}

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
      // The device a device session is attached to.
      std::optional<Qel::StrUni> device;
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
      // Runs use on the scenario with the server's lock held.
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
      // Sends on the request's session.
      void reply(std::uint32_t type, Bytes const &body = {});
      void send(std::uint32_t session, std::uint32_t type, Bytes const &body = {});

   private:
      friend class Server;
      Exchange(Server &server, std::uint32_t connection, Message const &request):
         server(server), connection(connection), request(request)
      { }
      Server &server;
      std::uint32_t connection;
      Message const &request;
   };

   // The simulated Tidewell server: listens on the loopback interface and
   // speaks the client protocol's framing and sessions; the transactions,
   // logons included, are handlers (tools/tdwlsim/handlers/). It runs on a
   // thread of its own (start) or on the calling thread (run). Every public
   // operation is safe to call from any thread. Handlers run on the serving
   // thread, one message after the other, with the server's lock released.
   class Server
   {
   public:
      // Names "the newest live connection" where a connection is asked for.
      static constexpr std::uint32_t latest = 0;

      struct Received
      {
         std::uint32_t connection;
         Message message;
         Bytes frame; // as it came, length field included
      };

      using Handler = std::function<void(Exchange &exchange)>;

      // Which sessions a handler serves; the others are refused as unknown.
      enum class Admits
      {
         logged_on,
         any_session
      };

      explicit Server(Scenario scenario = {});
      ~Server();
      Server(Server const &) = delete;
      Server &operator=(Server const &) = delete;

      // Binds 127.0.0.1 (port 0: an ephemeral one). Throws std::system_error.
      void listen(std::uint16_t port = 0);
      std::uint16_t get_port() const
      { return port; }

      // listen() first when it was not called.
      void start();
      // Serves on the calling thread until stop is requested.
      void run();
      // Ends the serving thread and closes every connection.
      void stop();
      // Async-signal-safe: only wakes the loop with the request.
      void request_stop() noexcept;

      // Serves from the calling thread's message loop (platform::pump_until,
      // or the toolkit's loop) instead of a thread of its own, so that a test
      // runs client and server on one thread. Every public call must then
      // come from that thread. listen() first when it was not called.
      void attach_to_loop();
      void detach_from_loop();

      // Records of everything received, oldest first.
      std::vector<Received> received() const;
      std::vector<Received> received_of_type(std::uint32_t type) const;
      void clear_received();

      std::size_t live_connections() const;
      std::uint32_t accepted_connections() const;
      // Sessions the server holds open on a connection, ascending.
      std::vector<std::uint32_t> open_sessions(std::uint32_t connection = latest) const;
      bool is_logged_on(std::uint32_t session, std::uint32_t connection = latest) const;

      // Waits (without pumping anything) until the predicate holds, checked
      // after every change of the server's state.
      bool wait_until(std::function<bool()> const &predicate, std::chrono::milliseconds timeout) const;

      void update_scenario(std::function<void(Scenario &)> const &change);
      // A copy of the scenario as it stands.
      Scenario get_scenario() const;
      // Replaces the handler of the type (a new server has those of
      // handlers::add_all).
      void set_handler(std::uint32_t type, Handler handler, Admits admits = Admits::logged_on);

      // Faults. Writes at most this many bytes at a time, a few milliseconds
      // apart (0: as much as the socket takes).
      void set_split_writes(std::size_t bytes);
      void send_message(
         std::uint32_t session, std::uint32_t type, Bytes const &body = {}, std::uint32_t connection = latest);
      void send_raw(Bytes const &bytes, std::uint32_t connection = latest);
      // A bare length field, as a frame too short to hold a message header.
      void send_frame_length(std::uint32_t length, std::uint32_t connection = latest);
      // session_ended: the server closed the session for the reason.
      void close_session(std::uint32_t session, std::uint32_t reason, std::uint32_t connection = latest);
      // refused: the server rejects a message on the session.
      void reject(std::uint32_t session, std::uint32_t code, Bytes const &rejected = {}, std::uint32_t connection = latest);
      void drop_connection(std::uint32_t connection = latest);

   private:
      friend class Exchange;
      struct Connection;
      struct Registered
      {
         Handler handler;
         Admits admits;
      };
      struct Arrival
      {
         std::uint32_t connection;
         FrameParser::Frame frame;
      };
      using Clock = std::chrono::steady_clock;

      void serve();
      // Fills the poll set; the milliseconds to the next paced write, or -1.
      int collect(std::vector<pollfd> &fds, std::vector<std::uint32_t> &ids);
      void step(bool block);
      void on_loop_ready();
      void sync_watches();
      void accept_all();
      // Takes what the peer sent; false when the connection is to end once
      // that is handled.
      bool read_from(Connection &connection, std::vector<Arrival> &arrivals);
      void write_to(Connection &connection);
      void close_connection(std::uint32_t id);
      // Records and handles one message; its handler runs with the lock released.
      void dispatch(Arrival &arrival);
      // The session layer; the handler the message goes to, if any.
      Handler route(Connection &connection, Message const &message);
      void queue(Connection &connection, Bytes const &bytes);
      void queue_message(Connection &connection, std::uint32_t session, std::uint32_t type, Bytes const &body);
      Connection *find(std::uint32_t id);
      Connection const *find(std::uint32_t id) const;
      void changed();
      void wake() noexcept;

      mutable std::recursive_mutex lock;
      mutable std::condition_variable_any change;
      Scenario scenario;
      std::map<std::uint32_t, Registered> handlers;
      std::map<std::uint32_t, std::unique_ptr<Connection>> connections;
      std::vector<Received> records;
      std::uint32_t last_connection = 0;
      std::size_t split_writes = 0;

      int listen_fd = -1;
      int wake_fd = -1;
      std::uint16_t port = 0;
      std::atomic<bool> stopping{false};
      std::thread thread;
      // While attached to a message loop: what it watches for us.
      std::shared_ptr<platform::MessageLoop> loop;
      std::map<int, unsigned> watched;
      int timer_fd = -1;
   };
}

#endif
