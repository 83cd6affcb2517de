#ifndef TDWLSIM_FRAMESERVER_H
#define TDWLSIM_FRAMESERVER_H

#include "tools/tdwlsim/Wire.h"
#include "platform/Mutex.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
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
   // A loopback TCP server of framed messages, the ground of the simulated
   // peers: it accepts connections, reassembles their frames, records every
   // message, queues what is sent (in paced pieces when asked to) and runs
   // jobs at their time. It serves on a thread of its own (start), on the
   // calling thread (run) or from that thread's message loop
   // (attach_to_loop). What the messages mean is the derived peer's: it is
   // handed each message through take.
   //
   // Every public operation is safe to call from any thread (while attached
   // to a loop, from the loop's thread only). One recursive lock guards all
   // state, the derived peer's included.
   class FrameServer
   {
   public:
      // Names "the newest live connection" where a connection is asked for.
      static constexpr std::uint32_t latest = 0;

      using Clock = std::chrono::steady_clock;

      struct Received
      {
         std::uint32_t connection;
         Message message;
         Bytes frame; // as it came, length field included
      };

      // Bounds that keep a client that misbehaves, floods or never reads
      // from taking the server down with it.
      struct Limits
      {
         // A connection that has not logged on is closed this long after it
         // was accepted (0: never).
         std::chrono::milliseconds logon_timeout = std::chrono::seconds(120);
         // Connections beyond this many are accepted and closed at once.
         std::size_t max_connections = 256;
         // A connection whose unsent output would grow beyond this is closed:
         // its client does not read.
         std::size_t max_unsent = 32u << 20;
         // Received messages kept for received(), the oldest dropped first
         // (0: every one).
         std::size_t record_limit = 0;
         // The largest frame a connection may send before it has logged on:
         // a logon needs a few KB, and a peer that never logs on must not
         // make the server buffer megabytes.
         std::uint32_t pre_logon_frame_length = FrameParser::pre_logon_frame_length;
      };

      // While descriptors run out, the listener rests this long (or until a
      // connection closes) before it accepts again.
      static constexpr std::chrono::milliseconds accept_retry{100};
      // One connection's reads in one turn of the loop, so that a client that
      // floods cannot hold the server or grow what it has yet to handle.
      static constexpr std::size_t max_read_per_turn = 1u << 20;

      FrameServer();
      // A derived peer stops the server in its own destructor, before its
      // part of the state goes.
      virtual ~FrameServer();
      FrameServer(FrameServer const &) = delete;
      FrameServer &operator=(FrameServer const &) = delete;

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

      // Waits (without pumping anything) until the predicate holds, checked
      // after every change of the server's state.
      bool wait_until(std::function<bool()> const &predicate, std::chrono::milliseconds timeout) const;

      // Runs the job on the serving thread once the time has come, with the
      // lock released.
      void schedule(Clock::time_point when, std::function<void()> job);
      std::size_t scheduled_jobs() const;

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

      // Faults. Writes at most this many bytes at a time, a few milliseconds
      // apart (0: as much as the socket takes).
      void set_split_writes(std::size_t bytes);
      void send_message(
         std::uint32_t session, std::uint32_t type, Bytes const &body = {}, std::uint32_t connection = latest);
      void send_raw(Bytes const &bytes, std::uint32_t connection = latest);
      // A bare length field, as a frame too short to hold a message header.
      void send_frame_length(std::uint32_t length, std::uint32_t connection = latest);
      void drop_connection(std::uint32_t connection = latest);

   protected:
      // With the lock held, once the message is recorded: what to do with it
      // on the serving thread with the lock released, if anything. The
      // message lives until that job has run.
      virtual std::function<void()> take(std::uint32_t connection, Message const &message) = 0;
      // With the lock held: the connection is gone.
      virtual void on_closed(std::uint32_t)
      { }

      platform::RecursiveMutex &mutex() const QEL_RETURN_CAPABILITY(lock)
      { return lock; }
      // Wakes wait_until; the lock is held.
      void changed();
      // The connection's id (latest resolved), 0 when it is not live.
      std::uint32_t live_connection(std::uint32_t connection) const;
      // Every live connection, ascending.
      std::vector<std::uint32_t> connection_ids() const;
      // The connection has logged on: the logon time-out no longer applies.
      void mark_logged_on(std::uint32_t connection);
      // Queues a message on a live connection; false when there is none.
      bool queue_message(std::uint32_t connection, std::uint32_t session, std::uint32_t type, Bytes const &body);

   private:
      struct Connection;
      struct Arrival
      {
         std::uint32_t connection;
         FrameParser::Frame frame;
      };

      void serve();
      // Fills the poll set; the milliseconds to the next paced write or job, or -1.
      int collect(std::vector<pollfd> &fds, std::vector<std::uint32_t> &ids);
      // Closes the connections whose logon time is up or whose output
      // overflowed, and ends the listener's rest when it is over.
      void sweep() QEL_REQUIRES(lock);
      bool accepting() const;
      void step(bool block);
      void run_due_jobs();
      void on_loop_ready();
      void sync_watches();
      void accept_all() QEL_REQUIRES(lock);
      // Takes what the peer sent; false when the connection is to end once
      // that is handled.
      bool read_from(Connection &connection, std::vector<Arrival> &arrivals);
      void write_to(Connection &connection) QEL_REQUIRES(lock);
      void close_connection(std::uint32_t id) QEL_REQUIRES(lock);
      void dispatch(Arrival &arrival);
      void queue(Connection &connection, Bytes const &bytes) QEL_REQUIRES(lock);
      Connection *find(std::uint32_t id) QEL_REQUIRES(lock);
      Connection const *find(std::uint32_t id) const QEL_REQUIRES(lock);
      // The earliest of the next paced write, the next job, the next logon
      // time-out and the end of the listener's rest; the lock is held.
      std::optional<Clock::time_point> next_wake(Clock::time_point now) const QEL_REQUIRES(lock);
      void wake() noexcept;

      mutable platform::RecursiveMutex lock;
      mutable std::condition_variable_any change;
      std::map<std::uint32_t, std::unique_ptr<Connection>> connections QEL_GUARDED_BY(lock);
      std::deque<Received> records QEL_GUARDED_BY(lock);
      std::multimap<Clock::time_point, std::function<void()>> jobs QEL_GUARDED_BY(lock);
      std::uint32_t last_connection QEL_GUARDED_BY(lock) = 0;
      std::uint32_t refused_connections QEL_GUARDED_BY(lock) = 0;
      std::size_t split_writes QEL_GUARDED_BY(lock) = 0;
      Limits limits QEL_GUARDED_BY(lock);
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
