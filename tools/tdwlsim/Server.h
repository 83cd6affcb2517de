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

   // What a handler of a further transaction gets: the request and a way to
   // answer on the same connection.
   class Exchange
   {
   public:
      std::uint32_t get_connection() const
      { return connection; }
      Message const &get_request() const
      { return request; }
      Scenario &get_scenario();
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
   // speaks the client protocol's framing, sessions and logons. It runs on a
   // thread of its own (start) or on the calling thread (run). Every public
   // operation is safe to call from any thread; handlers run on the server's
   // thread and must use only their Exchange.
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
      void set_handler(std::uint32_t type, Handler handler);

      // Faults. Writes at most this many bytes at a time, a few milliseconds
      // apart (0: as much as the socket takes).
      void set_split_writes(std::size_t bytes);
      void send_message(
         std::uint32_t session, std::uint32_t type, Bytes const &body = {}, std::uint32_t connection = latest);
      void send_raw(Bytes const &bytes, std::uint32_t connection = latest);
      // A bare length field, as a frame too short to hold a message header.
      void send_frame_length(std::uint32_t length, std::uint32_t connection = latest);
      // Type 3: the server closed the session for the reason.
      void close_session(std::uint32_t session, std::uint32_t reason, std::uint32_t connection = latest);
      // Type 4: the server rejects a message on the session.
      void reject(std::uint32_t session, std::uint32_t code, Bytes const &rejected = {}, std::uint32_t connection = latest);
      void drop_connection(std::uint32_t connection = latest);

   private:
      friend class Exchange;
      struct Session;
      struct Connection;
      using Clock = std::chrono::steady_clock;

      void serve();
      // Fills the poll set; the milliseconds to the next paced write, or -1.
      int collect(std::vector<pollfd> &fds, std::vector<std::uint32_t> &ids);
      void step(bool block);
      void on_loop_ready();
      void sync_watches();
      void accept_all();
      void read_from(Connection &connection);
      void write_to(Connection &connection);
      void close_connection(std::uint32_t id);
      void handle(Connection &connection, Message const &message);
      void handle_plain_logon(Connection &connection, Session &session, Message const &message);
      void handle_challenge_request(Connection &connection, Session &session, Message const &message);
      void handle_challenge_reply(Connection &connection, Session &session, Message const &message);
      void handle_clone(Connection &connection, Session &session, Message const &message);
      void accept_logon(Connection &connection, std::uint32_t session_number, Session &session, Account const &account);
      void queue(Connection &connection, Bytes const &bytes);
      void queue_message(Connection &connection, std::uint32_t session, std::uint32_t type, Bytes const &body);
      Connection *find(std::uint32_t id);
      Connection const *find(std::uint32_t id) const;
      void changed();
      void wake() noexcept;

      mutable std::recursive_mutex lock;
      mutable std::condition_variable_any change;
      Scenario scenario;
      std::map<std::uint32_t, Handler> handlers;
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
