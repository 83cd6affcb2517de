#ifndef TDWLSIM_SERVER_H
#define TDWLSIM_SERVER_H

#include "tools/tdwlsim/Scenario.h"
#include "tools/tdwlsim/Wire.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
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
      // The request's session as it stands (a fresh one when it is gone).
      SessionState get_session() const;
      // Stores a session of the request's connection.
      void set_session(std::uint32_t session, SessionState const &state);
      void set_session(SessionState const &state)
      { set_session(request.session, state); }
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

      // Bounds that keep a client that misbehaves, floods or never reads
      // from taking the server down with it.
      struct Limits
      {
         // A connection on which no session has logged on is closed this long
         // after it was accepted (0: never).
         std::chrono::milliseconds logon_timeout = std::chrono::seconds(120);
         // Connections beyond this many are accepted and closed at once.
         std::size_t max_connections = 256;
         // A connection whose unsent output would grow beyond this is closed:
         // its client does not read.
         std::size_t max_unsent = 32u << 20;
         // Received messages kept for received(), the oldest dropped first
         // (0: every one).
         std::size_t record_limit = 0;
      };

      // While descriptors run out, the listener rests this long (or until a
      // connection closes) before it accepts again.
      static constexpr std::chrono::milliseconds accept_retry{100};
      // One connection's reads in one turn of the loop, so that a client that
      // floods cannot hold the server or grow what it has yet to handle.
      static constexpr std::size_t max_read_per_turn = 1u << 20;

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

      void set_limits(Limits const &limits);
      Limits get_limits() const;
      // Connections closed at once for the connection cap.
      std::uint32_t turned_away() const;
      // The send and receive buffer sizes asked for on accepted sockets (0:
      // the system's), so that a test can make a blocked write certain.
      void set_socket_buffers(int bytes);

      // For tests and fuzzing: a connection without a socket. Messages given
      // to inject are handled as if they had arrived on it, on the calling
      // thread; what the server sends on it waits in take_output.
      std::uint32_t add_unconnected();
      void inject(std::uint32_t connection, Message const &message);
      Bytes take_output(std::uint32_t connection);

      void update_scenario(std::function<void(Scenario &)> const &change);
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
      // Fills the poll set; the milliseconds to the next paced write or
      // deadline, or -1.
      int collect(std::vector<pollfd> &fds, std::vector<std::uint32_t> &ids);
      // The next logon time-out or end of the listener's rest, if any.
      std::optional<Clock::time_point> next_deadline() const;
      // Closes the connections whose time is up or whose output overflowed,
      // and ends the listener's rest when it is over.
      void sweep();
      bool accepting() const;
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
      std::deque<Received> records;
      std::uint32_t last_connection = 0;
      std::uint32_t refused_connections = 0;
      std::size_t split_writes = 0;
      Limits limits;
      int socket_buffers = 0;
      // Out of descriptors: the listener is not watched until then.
      std::optional<Clock::time_point> accept_paused_until;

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
