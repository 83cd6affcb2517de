#include "tools/tdwlsim/Server.h"

#include "platform/MessageLoop.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/handlers/Handlers.h"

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
      constexpr auto split_pause = std::chrono::milliseconds(3);

      [[noreturn]] void throw_errno(char const *what)
      { throw std::system_error(errno, std::generic_category(), what); }
   }

   struct Server::Connection
   {
      std::uint32_t id = 0;
      int fd = -1;
      FrameParser parser;
      Bytes output;
      Clock::time_point next_write{};
      Clock::time_point accepted{};
      bool logged_on_once = false;
      // Its output overflowed: closed at the next turn.
      bool doomed = false;
      std::map<std::uint32_t, SessionState> sessions;

      ~Connection()
      {
         if(fd >= 0)
            ::close(fd);
      }
   };

   void Exchange::with_scenario(std::function<void(Scenario &)> const &use)
   {
      std::lock_guard guard(server.lock);
      use(server.scenario);
   }

   SessionState Exchange::get_session() const
   {
      std::lock_guard guard(server.lock);
      if(auto const *found = server.find(connection))
      {
         auto const session = found->sessions.find(request.session);
         if(session != found->sessions.end())
            return session->second;
      }
      return SessionState();
   }

   void Exchange::set_session(std::uint32_t session, SessionState const &state)
   {
      std::lock_guard guard(server.lock);
      if(auto *found = server.find(connection))
      {
         found->sessions[session] = state;
         if(state.logged_on)
            found->logged_on_once = true;
         server.changed();
      }
   }

   void Exchange::reply(std::uint32_t type, Bytes const &body)
   { send(request.session, type, body); }

   void Exchange::send(std::uint32_t session, std::uint32_t type, Bytes const &body)
   {
      std::lock_guard guard(server.lock);
      if(auto *found = server.find(connection))
         server.queue_message(*found, session, type, body);
   }

   Server::Server(Scenario scenario_):
      scenario(std::move(scenario_))
   {
      wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
      if(wake_fd < 0)
         throw_errno("eventfd");
      handlers::add_all(*this);
   }

   Server::~Server()
   {
      stop();
      if(listen_fd >= 0)
         ::close(listen_fd);
      ::close(wake_fd);
   }

   void Server::listen(std::uint16_t wanted_port)
   {
      std::lock_guard guard(lock);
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
         int const error = errno;
         ::close(fd);
         throw std::system_error(error, std::generic_category(), "listen");
      }
      if(listen_fd >= 0)
         ::close(listen_fd);
      listen_fd = fd;
      port = ntohs(address.sin_port);
   }

   void Server::start()
   {
      if(listen_fd < 0)
         listen();
      if(thread.joinable())
         return;
      stopping = false;
      thread = std::thread([this] { serve(); });
   }

   void Server::run()
   {
      if(listen_fd < 0)
         listen();
      serve();
   }

   void Server::request_stop() noexcept
   {
      stopping = true;
      wake();
   }

   void Server::stop()
   {
      request_stop();
      if(thread.joinable() && thread.get_id() != std::this_thread::get_id())
         thread.join();
      detach_from_loop();
      std::lock_guard guard(lock);
      connections.clear();
      changed();
   }

   void Server::wake() noexcept
   {
      std::uint64_t const one = 1;
      [[maybe_unused]] auto const rcd = ::write(wake_fd, &one, sizeof(one));
   }

   void Server::changed()
   { change.notify_all(); }

   void Server::serve()
   {
      while(!stopping)
         step(true);
   }

   int Server::collect(std::vector<pollfd> &fds, std::vector<std::uint32_t> &ids)
   {
      int timeout = -1;
      fds.clear();
      ids.clear();
      fds.push_back(pollfd{wake_fd, POLLIN, 0});
      std::lock_guard guard(lock);
      // a negative descriptor is left out by poll
      fds.push_back(pollfd{accepting() ? listen_fd : -1, POLLIN, 0});
      auto const now = Clock::now();
      if(auto const deadline = next_deadline())
      {
         auto const wait = std::chrono::ceil<std::chrono::milliseconds>(std::max(*deadline - now, Clock::duration::zero()));
         timeout = int(wait.count());
      }
      for(auto &[id, connection]: connections)
      {
         if(connection->fd < 0)
            continue;
         short events = POLLIN;
         if(!connection->output.empty())
         {
            if(connection->next_write <= now)
               events |= POLLOUT;
            else
            {
               auto const wait = std::chrono::ceil<std::chrono::milliseconds>(connection->next_write - now);
               timeout = timeout < 0 ? int(wait.count()) : std::min(timeout, int(wait.count()));
            }
         }
         fds.push_back(pollfd{connection->fd, events, 0});
         ids.push_back(id);
      }
      return timeout;
   }

   void Server::step(bool block)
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
      if(fds[0].revents & POLLIN)
      {
         std::uint64_t value;
         [[maybe_unused]] auto const rcd = ::read(wake_fd, &value, sizeof(value));
      }
      std::vector<Arrival> arrivals;
      std::vector<std::uint32_t> ending;
      {
         std::lock_guard guard(lock);
         sweep();
         if(fds[1].fd >= 0 && (fds[1].revents & POLLIN))
            accept_all();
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
            if(auto *connection = find(ids[i]))
               write_to(*connection);
         }
      }
      for(auto &arrival: arrivals)
         dispatch(arrival);
      if(!ending.empty())
      {
         // what the last messages of an ending connection were answered is lost with it
         std::lock_guard guard(lock);
         for(auto const id: ending)
            close_connection(id);
      }
   }

   void Server::attach_to_loop()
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

   void Server::detach_from_loop()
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

   void Server::on_loop_ready()
   {
      std::uint64_t expirations;
      [[maybe_unused]] auto const rcd = ::read(timer_fd, &expirations, sizeof(expirations));
      step(false);
      sync_watches();
   }

   void Server::sync_watches()
   {
      if(!loop)
         return;
      std::map<int, unsigned> wanted{{wake_fd, platform::fd_read}, {timer_fd, platform::fd_read}};
      std::optional<Clock::time_point> next_write;
      {
         std::lock_guard guard(lock);
         if(accepting())
            wanted[listen_fd] = platform::fd_read;
         next_write = next_deadline();
         auto const now = Clock::now();
         for(auto const &[id, connection]: connections)
         {
            if(connection->fd < 0)
               continue;
            unsigned events = platform::fd_read;
            if(!connection->output.empty())
            {
               if(connection->next_write <= now)
                  events |= platform::fd_write;
               else if(!next_write || connection->next_write < *next_write)
                  next_write = connection->next_write;
            }
            wanted[connection->fd] = events;
         }
      }
      itimerspec when{};
      if(next_write)
      {
         auto const wait = std::max<Clock::duration>(*next_write - Clock::now(), std::chrono::microseconds(100));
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

   bool Server::accepting() const
   {
      return !accept_paused_until.has_value();
   }

   std::optional<Server::Clock::time_point> Server::next_deadline() const
   {
      std::optional<Clock::time_point> rtn = accept_paused_until;
      if(limits.logon_timeout.count() > 0)
      {
         for(auto const &[id, connection]: connections)
         {
            if(connection->fd < 0 || connection->logged_on_once)
               continue;
            auto const due = connection->accepted + limits.logon_timeout;
            if(!rtn || due < *rtn)
               rtn = due;
         }
      }
      return rtn;
   }

   void Server::sweep()
   {
      auto const now = Clock::now();
      if(accept_paused_until && *accept_paused_until <= now)
         accept_paused_until.reset();
      std::vector<std::uint32_t> ending;
      for(auto const &[id, connection]: connections)
      {
         bool const timed_out = limits.logon_timeout.count() > 0 && connection->fd >= 0 &&
            !connection->logged_on_once && connection->accepted + limits.logon_timeout <= now;
         if(timed_out || connection->doomed)
            ending.push_back(id);
      }
      for(auto const id: ending)
         close_connection(id);
   }

   void Server::accept_all()
   {
      while(true)
      {
         int const fd = accept4(listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
         if(fd < 0)
         {
            int const error = errno;
            if(error == EINTR || error == ECONNABORTED || error == EPROTO)
               continue;
            // The listener would be reported ready again at once: rest it
            // until a connection closes or the retry is due.
            if(error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM)
               accept_paused_until = Clock::now() + accept_retry;
            return;
         }
         if(connections.size() >= limits.max_connections)
         {
            ::close(fd);
            ++refused_connections;
            changed();
            continue;
         }
         int const on = 1;
         setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
         if(socket_buffers > 0)
         {
            setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &socket_buffers, sizeof(socket_buffers));
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &socket_buffers, sizeof(socket_buffers));
         }
         auto connection = std::make_unique<Connection>();
         connection->id = ++last_connection;
         connection->fd = fd;
         connection->accepted = Clock::now();
         connections[connection->id] = std::move(connection);
         changed();
      }
   }

   bool Server::read_from(Connection &connection, std::vector<Arrival> &arrivals)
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

   void Server::write_to(Connection &connection)
   {
      if(connection.fd < 0 || connection.doomed)
         return;
      auto const now = Clock::now();
      while(!connection.output.empty() && connection.next_write <= now)
      {
         std::size_t offered = connection.output.size();
         if(split_writes > 0)
            offered = std::min(offered, split_writes);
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

   void Server::close_connection(std::uint32_t id)
   {
      // A descriptor number closed here may come back at once for a client
      // socket watched by the same loop: stop watching it first.
      auto const found = connections.find(id);
      if(loop && found != connections.end())
      {
         loop->unwatch_fd(found->second->fd);
         watched.erase(found->second->fd);
      }
      connections.erase(id);
      // a descriptor is free again
      accept_paused_until.reset();
      // the serving thread may be polling the closed descriptor
      wake();
      changed();
   }

   Server::Connection *Server::find(std::uint32_t id)
   {
      if(id == latest)
         return connections.empty() ? nullptr : connections.rbegin()->second.get();
      auto const found = connections.find(id);
      return found == connections.end() ? nullptr : found->second.get();
   }

   Server::Connection const *Server::find(std::uint32_t id) const
   { return const_cast<Server *>(this)->find(id); }

   void Server::queue(Connection &connection, Bytes const &bytes)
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

   void Server::queue_message(Connection &connection, std::uint32_t session, std::uint32_t type, Bytes const &body)
   { queue(connection, make_frame(session, type, body)); }

   void Server::dispatch(Arrival &arrival)
   {
      Message const &message = arrival.frame.message;
      Handler handler;
      {
         std::lock_guard guard(lock);
         records.push_back(Received{arrival.connection, message, std::move(arrival.frame.frame)});
         if(limits.record_limit > 0)
            while(records.size() > limits.record_limit)
               records.pop_front();
         changed();
         if(auto *connection = find(arrival.connection))
            handler = route(*connection, message);
      }
      if(handler)
      {
         Exchange exchange(*this, arrival.connection, message);
         handler(exchange);
      }
   }

   Server::Handler Server::route(Connection &connection, Message const &message)
   {
      namespace type = protocol::type;
      if(message.session == 0)
         return {}; // heartbeats
      switch(message.type)
      {
      case type::end_session:
      case type::session_ended:
         connection.sessions.erase(message.session);
         changed();
         return {};
      case type::refused:
         return {};
      default:
         break;
      }
      // sessions open on first use
      auto const &session = connection.sessions[message.session];
      auto const found = handlers.find(message.type);
      if(found != handlers.end() && (session.logged_on || found->second.admits == Admits::any_session))
         return found->second.handler;
      if(!session.logged_on)
      {
         Bytes const whole = make_frame(message.session, message.type, message.body);
         Bytes const rejected(whole.begin() + 4, whole.end());
         queue_message(
            connection, message.session, type::refused,
            ByteWriter().u4(protocol::refusal::unknown_session).u4(static_cast<std::uint32_t>(rejected.size())).raw(rejected).take());
      }
      else
         queue_message(connection, message.session, type::refused, ByteWriter().u4(protocol::refusal::unsupported).take());
      return {};
   }

   std::vector<Server::Received> Server::received() const
   {
      std::lock_guard guard(lock);
      return std::vector<Received>(records.begin(), records.end());
   }

   std::vector<Server::Received> Server::received_of_type(std::uint32_t type) const
   {
      std::lock_guard guard(lock);
      std::vector<Received> result;
      std::copy_if(records.begin(), records.end(), std::back_inserter(result), [type](Received const &record) {
         return record.message.type == type;
      });
      return result;
   }

   void Server::clear_received()
   {
      std::lock_guard guard(lock);
      records.clear();
   }

   std::size_t Server::live_connections() const
   {
      std::lock_guard guard(lock);
      return connections.size();
   }

   std::uint32_t Server::accepted_connections() const
   {
      std::lock_guard guard(lock);
      return last_connection;
   }

   std::vector<std::uint32_t> Server::open_sessions(std::uint32_t connection_id) const
   {
      std::lock_guard guard(lock);
      std::vector<std::uint32_t> result;
      if(auto const *connection = find(connection_id))
         for(auto const &entry: connection->sessions)
            result.push_back(entry.first);
      return result;
   }

   bool Server::is_logged_on(std::uint32_t session, std::uint32_t connection_id) const
   {
      std::lock_guard guard(lock);
      auto const *connection = find(connection_id);
      if(connection == nullptr)
         return false;
      auto const found = connection->sessions.find(session);
      return found != connection->sessions.end() && found->second.logged_on;
   }

   bool Server::wait_until(std::function<bool()> const &predicate, std::chrono::milliseconds timeout) const
   {
      std::unique_lock guard(lock);
      return change.wait_for(guard, timeout, predicate);
   }

   void Server::set_limits(Limits const &limits_)
   {
      std::lock_guard guard(lock);
      limits = limits_;
      wake();
   }

   Server::Limits Server::get_limits() const
   {
      std::lock_guard guard(lock);
      return limits;
   }

   std::uint32_t Server::turned_away() const
   {
      std::lock_guard guard(lock);
      return refused_connections;
   }

   void Server::set_socket_buffers(int bytes)
   {
      std::lock_guard guard(lock);
      socket_buffers = bytes;
   }

   std::uint32_t Server::add_unconnected()
   {
      std::lock_guard guard(lock);
      auto connection = std::make_unique<Connection>();
      connection->id = ++last_connection;
      connection->accepted = Clock::now();
      connections[connection->id] = std::move(connection);
      changed();
      return last_connection;
   }

   void Server::inject(std::uint32_t connection, Message const &message)
   {
      Arrival arrival{connection, FrameParser::Frame{message, make_frame(message.session, message.type, message.body)}};
      dispatch(arrival);
   }

   Bytes Server::take_output(std::uint32_t connection_id)
   {
      std::lock_guard guard(lock);
      Bytes rtn;
      if(auto *connection = find(connection_id))
         rtn.swap(connection->output);
      return rtn;
   }

   void Server::update_scenario(std::function<void(Scenario &)> const &update)
   {
      std::lock_guard guard(lock);
      update(scenario);
   }

   void Server::set_handler(std::uint32_t type, Handler handler, Admits admits)
   {
      std::lock_guard guard(lock);
      handlers[type] = Registered{std::move(handler), admits};
   }

   void Server::set_split_writes(std::size_t bytes)
   {
      std::lock_guard guard(lock);
      split_writes = bytes;
   }

   void Server::send_message(std::uint32_t session, std::uint32_t type, Bytes const &body, std::uint32_t connection_id)
   {
      std::lock_guard guard(lock);
      if(auto *connection = find(connection_id))
         queue_message(*connection, session, type, body);
   }

   void Server::send_raw(Bytes const &bytes, std::uint32_t connection_id)
   {
      std::lock_guard guard(lock);
      if(auto *connection = find(connection_id))
         queue(*connection, bytes);
   }

   void Server::send_frame_length(std::uint32_t length, std::uint32_t connection_id)
   { send_raw(ByteWriter().u4(length).take(), connection_id); }

   void Server::close_session(std::uint32_t session, std::uint32_t reason, std::uint32_t connection_id)
   {
      std::lock_guard guard(lock);
      if(auto *connection = find(connection_id))
      {
         connection->sessions.erase(session);
         queue_message(*connection, session, protocol::type::session_ended, ByteWriter().u4(reason).take());
         changed();
      }
   }

   void Server::reject(std::uint32_t session, std::uint32_t code, Bytes const &rejected, std::uint32_t connection_id)
   {
      ByteWriter body;
      body.u4(code);
      if(code == protocol::refusal::unknown_session)
         body.u4(static_cast<std::uint32_t>(rejected.size())).raw(rejected);
      std::lock_guard guard(lock);
      if(auto *connection = find(connection_id))
      {
         if(code == protocol::refusal::unknown_session)
            connection->sessions.erase(session);
         queue_message(*connection, session, protocol::type::refused, body.take());
      }
   }

   void Server::drop_connection(std::uint32_t connection_id)
   {
      std::lock_guard guard(lock);
      if(auto *connection = find(connection_id))
         close_connection(connection->id);
   }
}
