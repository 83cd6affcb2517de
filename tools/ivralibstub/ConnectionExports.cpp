// The loopback connection's exports: each connection is a TCP connection to
// the server on the loopback port IVRALIBSTUB_PORT names. Buffers go out
// with the TCP framing's length in front; frames that come in are handed to
// the connection callback, without their length, from a thread per
// connection, and the server closing is reported as kind 2.
#include "tools/ivralibstub/Exports.h"
#include "platform/Mutex.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
   // The framing's own limit: a longer frame ends the connection.
   constexpr std::uint32_t max_frame = 16u << 20;

   std::atomic<std::uint32_t> buffers_deleted{0};

   struct Connection
   {
      std::uint32_t id = 0;
      int fd = -1;
      ivralibstub::ConnectionCallback callback = nullptr;
      platform::Mutex write_lock;
      bool ended = false;   // by the client: no kind 2 then
      std::thread reader;
   };

   // Made at first use and deleted by the module's end (end_all), which needs
   // it whatever order the static destructors run in. Left alive, it would
   // be lost each time the module is unloaded.
   struct State
   {
      platform::Mutex lock;
      std::map<std::uint32_t, std::shared_ptr<Connection>> connections QEL_GUARDED_BY(lock);
      std::uint32_t last_id QEL_GUARDED_BY(lock) = 0;
   };

   State *&state_pointer()
   {
      static State *s = new State;
      return s;
   }

   State &state()
   {
      return *state_pointer();
   }

   bool read_all(int fd, std::uint8_t *into, std::size_t count)
   {
      while(count > 0)
      {
         ssize_t const got = ::recv(fd, into, count, 0);
         if(got < 0 && errno == EINTR)
            continue;
         if(got <= 0)
            return false;
         into += got;
         count -= static_cast<std::size_t>(got);
      }
      return true;
   }

   bool write_all(int fd, std::uint8_t const *from, std::size_t count)
   {
      while(count > 0)
      {
         ssize_t const put = ::send(fd, from, count, MSG_NOSIGNAL);
         if(put < 0 && errno == EINTR)
            continue;
         if(put <= 0)
            return false;
         from += put;
         count -= static_cast<std::size_t>(put);
      }
      return true;
   }

   void read_frames(Connection *connection)
   {
      for(;;)
      {
         std::uint8_t head[4];
         if(!read_all(connection->fd, head, sizeof head))
            break;
         std::uint32_t const length = std::uint32_t{head[0]} << 24 | std::uint32_t{head[1]} << 16 |
            std::uint32_t{head[2]} << 8 | head[3];
         if(length < 8 || length > max_frame)
            break;
         auto *buffer = static_cast<std::uint8_t *>(std::malloc(length));
         if(buffer == nullptr || !read_all(connection->fd, buffer, length))
         {
            std::free(buffer);
            break;
         }
         connection->callback(connection->id, 1, length, buffer);
      }
      bool ended;
      {
         platform::LockGuard guard(connection->write_lock);
         ended = connection->ended;
      }
      if(!ended)
         connection->callback(connection->id, 2, 0, nullptr);
   }

   std::shared_ptr<Connection> find(std::uint32_t id)
   {
      platform::LockGuard guard(state().lock);
      auto const found = state().connections.find(id);
      return found != state().connections.end() ? found->second : nullptr;
   }

   void end(std::shared_ptr<Connection> const &connection)
   {
      {
         platform::LockGuard guard(connection->write_lock);
         connection->ended = true;
      }
      ::shutdown(connection->fd, SHUT_RDWR);
      if(connection->reader.joinable() && connection->reader.get_id() != std::this_thread::get_id())
         connection->reader.join();
      ::close(connection->fd);
      connection->fd = -1;
   }

   // Threads must not outlive the code they run.
   __attribute__((destructor)) void end_all()
   {
      std::map<std::uint32_t, std::shared_ptr<Connection>> left;
      {
         platform::LockGuard guard(state().lock);
         left.swap(state().connections);
      }
      for(auto &entry: left)
         end(entry.second);
      delete std::exchange(state_pointer(), nullptr);
   }
}

IVRALIBSTUB_EXPORT std::uint32_t ivra_start_connection(ivralibstub::ConnectionCallback callback)
{
   if(callback == nullptr || ivralibstub::start_fails())
      return 0;
   char *rest = nullptr;
   unsigned long const port = std::strtoul(ivralibstub::setting("IVRALIBSTUB_PORT"), &rest, 10);
   if(port == 0 || port > 65535 || rest == nullptr || *rest != '\0')
      return 0;
   int const fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
   if(fd < 0)
      return 0;
   sockaddr_in address{};
   address.sin_family = AF_INET;
   address.sin_port = htons(static_cast<std::uint16_t>(port));
   address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   if(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
   {
      ::close(fd);
      return 0;
   }
   auto connection = std::make_shared<Connection>();
   connection->fd = fd;
   connection->callback = callback;
   {
      platform::LockGuard guard(state().lock);
      connection->id = ++state().last_id;
      state().connections[connection->id] = connection;
   }
   connection->reader = std::thread(read_frames, connection.get());
   return connection->id;
}

IVRALIBSTUB_EXPORT void ivra_messaging_call_forward(
   std::uint32_t id, std::int32_t kind, std::uint32_t count, std::uint8_t const *buffer)
{
   std::shared_ptr<Connection> const connection = find(id);
   if(connection == nullptr)
      return;
   if(kind == 2)
   {
      {
         platform::LockGuard guard(state().lock);
         state().connections.erase(id);
      }
      end(connection);
      return;
   }
   if(kind != 1 || buffer == nullptr || count < 8 || count > max_frame)
      return;
   std::vector<std::uint8_t> frame{
      static_cast<std::uint8_t>(count >> 24), static_cast<std::uint8_t>(count >> 16),
      static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count)};
   frame.insert(frame.end(), buffer, buffer + count);
   platform::LockGuard guard(connection->write_lock);
   if(!connection->ended)
      write_all(connection->fd, frame.data(), frame.size());
}

IVRALIBSTUB_EXPORT void ivra_messaging_buffer_delete(std::uint8_t *buffer)
{
   if(buffer != nullptr)
      ++buffers_deleted;
   std::free(buffer);
}

// Not the maker's: how many buffers came back, for the client's tests.
IVRALIBSTUB_EXPORT std::uint32_t ivralibstub_buffers_deleted()
{
   return buffers_deleted;
}
