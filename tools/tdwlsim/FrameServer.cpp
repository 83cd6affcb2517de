/*
 * Serves framed messages over TCP on the loopback address. All work happens in turns of step:
 * poll, accept, read frames, write queued output, hand each message to take, run the jobs that are
 * due. Turns are driven by an own thread, by the caller of run, or by a message loop that watches
 * the same descriptors. One mutex guards connections, jobs, limits and records, while jobs run
 * with it released so that they can call back into the server. Other threads leave work under the
 * mutex and end a running poll through an eventfd.
 */
#include "tools/tdwlsim/FrameServer.h"

#include "platform/MessageLoop.h"
#include "platform/Mutex.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <system_error>
#include <unistd.h>

namespace tdwlsim
{
   namespace
   {
      // Rest after each piece while split_writes is on, so that a client is likely to see the
      // pieces arrive separately.
      constexpr auto split_pause = std::chrono::milliseconds(3);

      [[noreturn]] void throw_errno(char const *what)
      { throw std::system_error(errno, std::generic_category(), what); }
   }

   // One client, owning its descriptor. A descriptor of -1 marks a connection made by
   // add_unconnected: polling, logon timeout and the output limit pass it by, and its output stays
   // until take_output fetches it.
   struct FrameServer::Connection
   {
      std::uint32_t id = 0;
      int fd = -1;
      FrameParser parser;
      Bytes output;
      Clock::time_point next_write{};
      Clock::time_point accepted{};
      bool logged_on = false;
      // Its output overflowed: closed at the next turn.
      bool doomed = false;

      ~Connection()
      {
         if(fd >= 0)
            ::close(fd);
      }
   };

   FrameServer::FrameServer()
   {
      // Non-blocking, so a read with no wake pending returns at once instead of stalling the turn.
      wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
      if(wake_fd < 0)
         throw_errno("eventfd");
   }

   FrameServer::~FrameServer()
   {
      // The serving thread has to be gone before the descriptors it polls are closed.
      stop();
      if(listen_fd >= 0)
         ::close(listen_fd);
      ::close(wake_fd);
   }

   // Port 0 lets the system choose, and getsockname then tells which port it was. The new socket
   // is fully set up before the old one is closed, so a failure leaves the previous listener in
   // place.
   void FrameServer::listen(std::uint16_t wanted_port)
   {
      platform::LockGuard guard(lock);
      int const fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if(fd < 0)
         throw_errno("socket");
      int const on = 1;
      setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(wanted_port);
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      socklen_t length = sizeof(address);
      if(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || ::listen(fd, 16) != 0 ||
         getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
      {
         // Saved first, because close may overwrite errno.
         int const error = errno;
         ::close(fd);
         throw std::system_error(error, std::generic_category(), "listen");
      }
      if(listen_fd >= 0)
         ::close(listen_fd);
      listen_fd = fd;
      port = ntohs(address.sin_port);
   }

   void FrameServer::start()
   {
      if(listen_fd < 0)
         listen();
      if(thread.joinable())
         return;
      // Cleared before the thread exists; left over from an earlier stop, it would end serve
      // before its first turn.
      stopping = false;
      thread = std::thread([this] { serve(); });
   }

   void FrameServer::run()
   {
      if(listen_fd < 0)
         listen();
      serve();
   }

   void FrameServer::request_stop() noexcept
   {
      // Set before the wake, so that the turn the wake ends finds it.
      stopping = true;
      wake();
   }

   void FrameServer::stop()
   {
      request_stop();
      // When stop is called from a job on the serving thread, joining would mean waiting for
      // itself.
      if(thread.joinable() && thread.get_id() != std::this_thread::get_id())
         thread.join();
      // Done while the connections still hold their descriptors, so that what the loop is told to
      // forget is still open.
      detach_from_loop();
      platform::LockGuard guard(lock);
      while(!connections.empty())
         close_connection(connections.begin()->first);
      changed();
   }

   void FrameServer::wake() noexcept
   {
      // An eventfd adds up what is written, so several wakes before the next turn are cleared by
      // one read. A write that fails because the counter is full loses nothing: the descriptor is
      // readable already.
      std::uint64_t const one = 1;
      [[maybe_unused]] auto const rcd = ::write(wake_fd, &one, sizeof(one));
   }

   // Needed after changes that a wait_until predicate may look at; waiters sleep until this or
   // their deadline.
   void FrameServer::changed()
   { change.notify_all(); }

   void FrameServer::serve()
   {
      while(!stopping)
         step(true);
   }

   // The earliest moment at which a turn is due without any traffic: the end of an accept pause,
   // the first job, a held-back piece of output or a logon deadline. Output that may go now is
   // left out, as POLLOUT covers it; counted here, it would make poll return at once for as long
   // as the client's socket is full. The caller holds the lock.
   std::optional<FrameServer::Clock::time_point> FrameServer::next_wake(Clock::time_point now) const
   {
      std::optional<Clock::time_point> rtn = accept_paused_until;
      auto const earlier = [&rtn](Clock::time_point when) {
         if(!rtn || when < *rtn)
            rtn = when;
      };
      if(!jobs.empty())
         earlier(jobs.begin()->first);
      for(auto const &[id, connection]: connections)
      {
         if(connection->fd < 0)
            continue;
         if(!connection->output.empty() && connection->next_write > now)
            earlier(connection->next_write);
         if(limits.logon_timeout.count() > 0 && !connection->logged_on)
            earlier(connection->accepted + limits.logon_timeout);
      }
      return rtn;
   }

   // Fills fds with the wake descriptor at 0, the listener at 1 and the connections from 2, so
   // ids[i] belongs to fds[i + 2]; step relies on this. Returns poll's timeout in milliseconds, -1
   // for none.
   int FrameServer::collect(std::vector<pollfd> &fds, std::vector<std::uint32_t> &ids)
   {
      fds.clear();
      ids.clear();
      fds.push_back(pollfd{wake_fd, POLLIN, 0});
      platform::LockGuard guard(lock);
      // a negative descriptor is left out by poll
      fds.push_back(pollfd{accepting() ? listen_fd : -1, POLLIN, 0});
      auto const now = Clock::now();
      for(auto &[id, connection]: connections)
      {
         if(connection->fd < 0)
            continue;
         short events = POLLIN;
         if(!connection->output.empty() && connection->next_write <= now)
            events |= POLLOUT;
         fds.push_back(pollfd{connection->fd, events, 0});
         ids.push_back(id);
      }
      auto const next = next_wake(now);
      if(!next)
         return -1;
      if(*next <= now)
         return 0;
      // Rounded up: 0.4 ms left becomes 1. Rounded down it would be 0, and poll would spin until
      // the moment had passed.
      return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*next - now).count());
   }

   // One turn. The poll runs without the lock, so other threads can queue output meanwhile, and
   // what it reported is checked again afterwards. Without block it just looks at what is ready,
   // for use from a message loop.
   void FrameServer::step(bool block)
   {
      std::vector<pollfd> fds;
      std::vector<std::uint32_t> ids;
      int const timeout = collect(fds, ids);
      int const count = poll(fds.data(), fds.size(), block ? timeout : 0);
      if(count < 0)
      {
         if(errno == EINTR)
            return;
         throw_errno("poll");
      }
      // Cleared before the shared state is examined, so a wake that comes later stays pending for
      // the next poll.
      if(fds[0].revents & POLLIN)
      {
         std::uint64_t value;
         [[maybe_unused]] auto const rcd = ::read(wake_fd, &value, sizeof(value));
      }
      std::vector<Arrival> arrivals;
      std::vector<std::uint32_t> ending;
      {
         platform::LockGuard guard(lock);
         // First, so that connections closed here make room for those accepted next.
         sweep();
         if(fds[1].fd >= 0 && (fds[1].revents & POLLIN))
            accept_all();
         // Connections are looked up by id, since one may have been closed since the poll or by
         // the sweep; a pointer kept from before could dangle.
         for(std::size_t i = 0; i < ids.size(); ++i)
         {
            auto const revents = fds[i + 2].revents;
            if(revents & (POLLIN | POLLERR | POLLHUP))
               if(auto *connection = find(ids[i]))
                  if(!read_from(*connection, arrivals))
                  {
                     ending.push_back(ids[i]);
                     continue;
                  }
            // Tried whether or not POLLOUT was reported: write_to checks for itself what is due,
            // and a full socket just makes it return.
            if(auto *connection = find(ids[i]))
               write_to(*connection);
         }
      }
      // Outside the lock, because jobs run in there. Messages of a connection that is ending are
      // still handled before it is closed below.
      for(auto &arrival: arrivals)
         dispatch(arrival);
      if(!ending.empty())
      {
         // what the last messages of an ending connection were answered is lost with it
         platform::LockGuard guard(lock);
         for(auto const id: ending)
            close_connection(id);
      }
      run_due_jobs();
   }

   // Takes the due jobs out under the lock and runs them after releasing it, so a job may schedule
   // another; that one waits for the next turn even if it is due already. A waiter can see
   // scheduled_jobs reach zero before the jobs have run.
   void FrameServer::run_due_jobs()
   {
      std::vector<std::function<void()>> due;
      {
         platform::LockGuard guard(lock);
         auto const now = Clock::now();
         while(!jobs.empty() && jobs.begin()->first <= now)
         {
            due.push_back(std::move(jobs.begin()->second));
            jobs.erase(jobs.begin());
         }
         if(!due.empty())
            changed();
      }
      for(auto &job: due)
         job();
   }

   void FrameServer::schedule(Clock::time_point when, std::function<void()> job)
   {
      {
         platform::LockGuard guard(lock);
         jobs.emplace(when, std::move(job));
         changed();
      }
      // The new job may be due before the current wait ends: a loop needs its timer set again, a
      // polling thread needs its poll cut short.
      if(loop)
         sync_watches();
      else
         wake();
   }

   std::size_t FrameServer::scheduled_jobs() const
   {
      platform::LockGuard guard(lock);
      return jobs.size();
   }

   // Makes the calling thread's message loop drive the server. A server with a thread of its own
   // is refused, since two drivers would take turns on the same connections at once.
   void FrameServer::attach_to_loop()
   {
      if(thread.joinable())
         throw std::logic_error("tdwlsim: the server runs on its own thread already");
      if(listen_fd < 0)
         listen();
      if(loop)
         return;
      timer_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
      if(timer_fd < 0)
         throw_errno("timerfd_create");
      loop = platform::MessageLoop::current();
      sync_watches();
   }

   void FrameServer::detach_from_loop()
   {
      if(!loop)
         return;
      for(auto const &entry: watched)
         loop->unwatch_fd(entry.first);
      watched.clear();
      loop.reset();
      ::close(timer_fd);
      timer_fd = -1;
   }

   // One callback for all descriptors: the step polls again without waiting to find out which are
   // ready. The timer is read here, as step knows nothing of it and it would stay readable;
   // watches are renewed because the turn may have changed output, connections and deadlines.
   void FrameServer::on_loop_ready()
   {
      std::uint64_t expirations;
      [[maybe_unused]] auto const rcd = ::read(timer_fd, &expirations, sizeof(expirations));
      step(false);
      sync_watches();
   }

   // Brings the loop's watches and the timer in line with the state: works out the wanted
   // descriptors under the lock, then tells the loop of the differences.
   void FrameServer::sync_watches()
   {
      if(!loop)
         return;
      std::map<int, unsigned> wanted{{wake_fd, platform::fd_read}, {timer_fd, platform::fd_read}};
      std::optional<Clock::time_point> next;
      {
         platform::LockGuard guard(lock);
         if(accepting())
            wanted[listen_fd] = platform::fd_read;
         auto const now = Clock::now();
         for(auto const &[id, connection]: connections)
         {
            if(connection->fd < 0)
               continue;
            unsigned events = platform::fd_read;
            if(!connection->output.empty() && connection->next_write <= now)
               events |= platform::fd_write;
            wanted[connection->fd] = events;
         }
         next = next_wake(now);
      }
      itimerspec when{};
      if(next)
      {
         // A timer value of zero would disarm the timer, so a moment already past is raised to 100
         // microseconds. A wait of 2.5 s is split into 2 s and 500000000 ns. With nothing due, the
         // zero is left in place and the timer stays off.
         auto const wait = std::max<Clock::duration>(*next - Clock::now(), std::chrono::microseconds(100));
         auto const ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
         when.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
         when.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
      }
      timerfd_settime(timer_fd, 0, &when, nullptr);
      for(auto const &entry: watched)
         if(wanted.count(entry.first) == 0)
            loop->unwatch_fd(entry.first);
      for(auto const &[fd, events]: wanted)
      {
         auto const found = watched.find(fd);
         if(found == watched.end() || found->second != events)
            loop->watch_fd(fd, events, [this](int, unsigned) { on_loop_ready(); });
      }
      watched = std::move(wanted);
   }

   bool FrameServer::accepting() const
   { return !accept_paused_until.has_value(); }

   void FrameServer::sweep()
   {
      auto const now = Clock::now();
      if(accept_paused_until && *accept_paused_until <= now)
         accept_paused_until.reset();
      // Collected first, because close_connection erases from the map this loop walks through.
      std::vector<std::uint32_t> ending;
      for(auto const &[id, connection]: connections)
      {
         bool const timed_out = limits.logon_timeout.count() > 0 && connection->fd >= 0 && !connection->logged_on &&
            connection->accepted + limits.logon_timeout <= now;
         if(timed_out || connection->doomed)
            ending.push_back(id);
      }
      for(auto const id: ending)
         close_connection(id);
   }

   void FrameServer::accept_all()
   {
      // Runs until the non-blocking listener has no one left waiting, which ends it through the
      // error branch.
      while(true)
      {
         int const fd = accept4(listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
         if(fd < 0)
         {
            int const error = errno;
            // These concern a signal or the one client that was waiting, so the next can be tried
            // at once.
            if(error == EINTR || error == ECONNABORTED || error == EPROTO)
               continue;
            // The listener would be reported ready again at once: rest it
            // until a connection closes or the retry is due.
            if(error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM)
               accept_paused_until = Clock::now() + accept_retry;
            return;
         }
         // Accepted and closed rather than left alone, so the client sees the connection end
         // instead of waiting in the backlog.
         if(connections.size() >= limits.max_connections)
         {
            ::close(fd);
            ++refused_connections;
            changed();
            continue;
         }
         int const on = 1;
         // Small frames then leave at once; otherwise the system might hold back pieces of a split
         // write and join them.
         setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
         if(socket_buffers > 0)
         {
            setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &socket_buffers, sizeof(socket_buffers));
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &socket_buffers, sizeof(socket_buffers));
         }
         auto connection = std::make_unique<Connection>();
         // Ids rise and the map is sorted by them, which is why find can take the last entry as
         // the latest connection.
         connection->id = ++last_connection;
         connection->fd = fd;
         // Holds until mark_logged_on raises it to the full length.
         connection->parser.set_max_length(limits.pre_logon_frame_length);
         connection->accepted = Clock::now();
         connections[connection->id] = std::move(connection);
         changed();
      }
   }

   // False means the connection is to end: the peer closed it, the socket failed or the frames
   // lost their bounds. Frames completed before that are in arrivals all the same and get
   // dispatched.
   bool FrameServer::read_from(Connection &connection, std::vector<Arrival> &arrivals)
   {
      std::uint8_t buffer[4096];
      // what is left is read on the next turn: the socket stays readable
      for(std::size_t taken = 0; taken < max_read_per_turn;)
      {
         ssize_t const got = recv(connection.fd, buffer, sizeof(buffer), 0);
         if(got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return false;
         if(got < 0)
         {
            if(errno == EINTR)
               continue;
            return true;
         }
         taken += static_cast<std::size_t>(got);
         std::vector<FrameParser::Frame> frames;
         bool const sound = connection.parser.feed(buffer, static_cast<std::size_t>(got), frames);
         for(auto &frame: frames)
            arrivals.push_back(Arrival{connection.id, std::move(frame)});
         // a peer that sends a bad length has lost the frame boundaries
         if(!sound)
            return false;
      }
      return true;
   }

   // Sends until the output is empty, the socket is full or a pause begins. A failed send closes
   // the connection and destroys it, so a caller must not use its reference afterwards.
   void FrameServer::write_to(Connection &connection)
   {
      if(connection.fd < 0 || connection.doomed)
         return;
      auto const now = Clock::now();
      while(!connection.output.empty() && connection.next_write <= now)
      {
         std::size_t offered = connection.output.size();
         // With split_writes at 3, eight bytes go out as 3, 3 and 2. One piece goes per call, as
         // next_write then lies past the now taken at the start.
         if(split_writes > 0)
            offered = std::min(offered, split_writes);
         // Without the flag, writing to a connection the peer has closed would raise SIGPIPE and
         // could end the process.
         ssize_t const sent = ::send(connection.fd, connection.output.data(), offered, MSG_NOSIGNAL);
         if(sent < 0)
         {
            if(errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
               return;
            close_connection(connection.id);
            return;
         }
         connection.output.erase(connection.output.begin(), connection.output.begin() + sent);
         if(split_writes > 0)
            connection.next_write = now + split_pause;
      }
   }

   // Callers hold the lock. Erasing the entry destroys the Connection and with it closes the
   // descriptor. An unknown id is ignored, so closing twice does no harm.
   void FrameServer::close_connection(std::uint32_t id)
   {
      // A descriptor number closed here may come back at once for a client
      // socket watched by the same loop: stop watching it first.
      auto const found = connections.find(id);
      if(found == connections.end())
         return;
      if(loop && found->second->fd >= 0)
      {
         loop->unwatch_fd(found->second->fd);
         watched.erase(found->second->fd);
      }
      connections.erase(found);
      // a descriptor is free again
      accept_paused_until.reset();
      // Called with the lock held and after the removal, so a lookup of id from there finds
      // nothing.
      on_closed(id);
      // the serving thread may be polling the closed descriptor
      wake();
      changed();
   }

   FrameServer::Connection *FrameServer::find(std::uint32_t id)
   {
      if(id == latest)
         return connections.empty() ? nullptr : connections.rbegin()->second.get();
      auto const found = connections.find(id);
      return found == connections.end() ? nullptr : found->second.get();
   }

   FrameServer::Connection const *FrameServer::find(std::uint32_t id) const
   { return const_cast<FrameServer *>(this)->find(id); }

   // Turns latest into the id of an actual connection, for callers that must keep to the same one
   // when newer clients arrive; 0 means there is none.
   std::uint32_t FrameServer::live_connection(std::uint32_t id) const
   {
      platform::LockGuard guard(lock);
      auto const *found = find(id);
      return found == nullptr ? 0 : found->id;
   }

   std::vector<std::uint32_t> FrameServer::connection_ids() const
   {
      platform::LockGuard guard(lock);
      std::vector<std::uint32_t> rtn;
      for(auto const &entry: connections)
         rtn.push_back(entry.first);
      return rtn;
   }

   // Appends output for a later turn to send. With max_unsent at 100 and 90 bytes waiting, 20 more
   // doom the connection: its output is discarded and sweep closes it. Unconnected ones are
   // exempt, as no socket drains them.
   void FrameServer::queue(Connection &connection, Bytes const &bytes)
   {
      if(connection.doomed)
         return;
      // Closed at the next turn rather than here: callers still hold the connection.
      if(connection.fd >= 0 && connection.output.size() + bytes.size() > limits.max_unsent)
      {
         connection.doomed = true;
         connection.output.clear();
         connection.output.shrink_to_fit();
      }
      else
         connection.output.insert(connection.output.end(), bytes.begin(), bytes.end());
      wake();
   }

   void FrameServer::mark_logged_on(std::uint32_t connection_id)
   {
      platform::LockGuard guard(lock);
      if(auto *connection = find(connection_id))
      {
         connection->logged_on = true;
         connection->parser.set_max_length(FrameParser::max_frame_length);
      }
   }

   // True says that the connection was found, not that the bytes were sent or even kept, since
   // queue may have doomed it.
   bool FrameServer::queue_message(std::uint32_t connection_id, std::uint32_t session, std::uint32_t type, Bytes const &body)
   {
      platform::LockGuard guard(lock);
      auto *connection = find(connection_id);
      if(connection == nullptr)
         return false;
      queue(*connection, make_frame(session, type, body));
      return true;
   }

   // Records the message, then asks take for the reaction while the lock is held and runs the
   // returned job after releasing it. A message whose connection has gone is recorded but gets no
   // reaction.
   void FrameServer::dispatch(Arrival &arrival)
   {
      std::function<void()> job;
      {
         platform::LockGuard guard(lock);
         records.push_back(Received{arrival.connection, arrival.frame.message, std::move(arrival.frame.frame)});
         // The oldest records go first; a limit of 0 keeps them all.
         if(limits.record_limit > 0)
            while(records.size() > limits.record_limit)
               records.pop_front();
         changed();
         // the arrival outlives the job; the record may not (clear_received)
         if(find(arrival.connection) != nullptr)
            job = take(arrival.connection, arrival.frame.message);
      }
      if(job)
         job();
   }

   // A copy, so the caller can go through it while further messages arrive.
   std::vector<FrameServer::Received> FrameServer::received() const
   {
      platform::LockGuard guard(lock);
      return std::vector<Received>(records.begin(), records.end());
   }

   std::vector<FrameServer::Received> FrameServer::received_of_type(std::uint32_t type) const
   {
      platform::LockGuard guard(lock);
      std::vector<Received> result;
      std::copy_if(records.begin(), records.end(), std::back_inserter(result), [type](Received const &record) {
         return record.message.type == type;
      });
      return result;
   }

   void FrameServer::clear_received()
   {
      platform::LockGuard guard(lock);
      records.clear();
   }

   std::size_t FrameServer::live_connections() const
   {
      platform::LockGuard guard(lock);
      return connections.size();
   }

   // Counts ids handed out: closed connections stay in the number, and those of add_unconnected
   // are included.
   std::uint32_t FrameServer::accepted_connections() const
   {
      platform::LockGuard guard(lock);
      return last_connection;
   }

   // The predicate runs with the lock held, before the first wait and after each wake-up, and once
   // more when time runs out. The deadline is fixed at the start, so frequent changes do not
   // lengthen the wait.
   bool FrameServer::wait_until(std::function<bool()> const &predicate, std::chrono::milliseconds timeout) const
   {
      // The waits take the mutex itself, so the analysis sees it held.
      platform::LockGuard guard(lock);
      auto const deadline = std::chrono::steady_clock::now() + timeout;
      while(!predicate())
         if(change.wait_until(lock, deadline) == std::cv_status::timeout)
            return predicate();
      return true;
   }

   void FrameServer::set_limits(Limits const &limits_)
   {
      platform::LockGuard guard(lock);
      limits = limits_;
      // The logon timeout may have changed, so the wait has to be worked out anew. Frame lengths
      // of connections already accepted stay as they were.
      wake();
   }

   FrameServer::Limits FrameServer::get_limits() const
   {
      platform::LockGuard guard(lock);
      return limits;
   }

   std::uint32_t FrameServer::turned_away() const
   {
      platform::LockGuard guard(lock);
      return refused_connections;
   }

   // Takes effect for connections accepted from now on; 0 leaves the system's sizes.
   void FrameServer::set_socket_buffers(int bytes)
   {
      platform::LockGuard guard(lock);
      socket_buffers = bytes;
   }

   // Makes a connection without a socket, for use with inject and take_output, and returns its id.
   std::uint32_t FrameServer::add_unconnected()
   {
      platform::LockGuard guard(lock);
      auto connection = std::make_unique<Connection>();
      connection->id = ++last_connection;
      connection->accepted = Clock::now();
      connections[connection->id] = std::move(connection);
      changed();
      return last_connection;
   }

   // Handles a message as if it had come from the connection, on the calling thread. The frame
   // bytes are built from the message so that the record is complete.
   void FrameServer::inject(std::uint32_t connection, Message const &message)
   {
      Arrival arrival{connection, FrameParser::Frame{message, make_frame(message.session, message.type, message.body)}};
      dispatch(arrival);
   }

   // The swap empties the queue, so each byte is handed out once.
   Bytes FrameServer::take_output(std::uint32_t connection_id)
   {
      platform::LockGuard guard(lock);
      Bytes rtn;
      if(auto *connection = find(connection_id))
         rtn.swap(connection->output);
      return rtn;
   }

   void FrameServer::set_split_writes(std::size_t bytes)
   {
      platform::LockGuard guard(lock);
      split_writes = bytes;
   }

   void FrameServer::send_message(std::uint32_t session, std::uint32_t type, Bytes const &body, std::uint32_t connection_id)
   { queue_message(connection_id, session, type, body); }

   void FrameServer::send_raw(Bytes const &bytes, std::uint32_t connection_id)
   {
      platform::LockGuard guard(lock);
      if(auto *connection = find(connection_id))
         queue(*connection, bytes);
   }

   // Queues the four bytes of a length and nothing after them, so a test can announce any length,
   // whatever follows.
   void FrameServer::send_frame_length(std::uint32_t length, std::uint32_t connection_id)
   { send_raw(ByteWriter().u4(length).take(), connection_id); }

   void FrameServer::drop_connection(std::uint32_t connection_id)
   {
      platform::LockGuard guard(lock);
      // The found connection's own id is passed on, because connection_id may be latest, which
      // close_connection does not resolve.
      if(auto *connection = find(connection_id))
         close_connection(connection->id);
   }
}
