/*
 * Runs a non-blocking TCP stream from a message loop. Readiness reaches on_socket_ready, which
 * posts notifications to the window; on_message then connects, flushes, reads or reports a loss to
 * the router. Outgoing frames wait in output until flush can send them, and incoming bytes pass
 * through input to the frame reader. The watch is derived from the state flags, so code that
 * changes them must reach update_watch afterwards. The generation number ties callbacks and posted
 * notifications to one socket, and those of an earlier socket are ignored.
 */
#include "messaging/SocketConnection.h"

#include "messaging/Message.h"
#include "messaging/MessageTypes.h"
#include "messaging/Router.h"

#include "core/MsgExcept.h"
#include "core/OsException.h"
#include "core/Trace.h"
#include "core/WinsockException.h"
#include "platform/MessageLoop.h"

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace Qel::Win32
{
   namespace
   {
      std::uint32_t const sock_select_message = platform::register_window_message("WM_SockSelect");

      constexpr std::uint32_t chunk_size = SocketConnection::read_block;

      // Fetches the pending error of the socket, which reading SO_ERROR also clears, so it can be
      // asked only once per failure. If the query itself fails, its errno stands in.
      std::uint32_t socket_error(int fd)
      {
         int error = 0;
         socklen_t length = sizeof(error);
         if(getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
         return static_cast<std::uint32_t>(error);
      }
   }

   std::uint32_t SocketConnection::socket_message()
   { return sock_select_message; }

   SocketConnection::SocketConnection(StrAsc const &host_, std::uint16_t port_):
      MessageWindow("Client Socket Connection"),
      socket(-1),
      host(host_),
      port(port_),
      server_side(false),
      write_blocked(false),
      connected(false),
      connecting(false),
      stream_broken(false),
      output(chunk_size, false),
      input(chunk_size, false),
      generation(0),
      notes_in_flight(0),
      loop(platform::MessageLoop::current())
   { }

   // Starts out connected and at generation 1, since the socket exists already and is watched
   // before the constructor returns.
   SocketConnection::SocketConnection(int accepted_socket):
      MessageWindow("Server Socket Connection"),
      socket(accepted_socket),
      port(0),
      server_side(true),
      write_blocked(false),
      connected(true),
      connecting(false),
      stream_broken(false),
      output(chunk_size, false),
      input(chunk_size, false),
      generation(1),
      notes_in_flight(0),
      loop(platform::MessageLoop::current())
   {
      int const flags = fcntl(socket, F_GETFL);
      if(flags < 0 || fcntl(socket, F_SETFL, flags | O_NONBLOCK) != 0)
      {
         ::close(socket);
         // The destructor does not run for an object whose constructor throws, so the descriptor
         // has to be closed here.
         socket = -1;
         throw OsException("Socket select error");
      }
      update_watch();
   }

   SocketConnection::~SocketConnection()
   {
      // The watch callback holds a bare this pointer, so the watch must end before the object
      // does.
      close_socket();
      addresses.clear();
   }

   void SocketConnection::open()
   {
      owner.check("Qel::Win32::SocketConnection::open");
      if(server_side)
      {
         connected = true;
         return;
      }
      // A socket left from an earlier connection would otherwise send its
      // late notifications to this window, and its bytes would be taken as
      // the start of the new stream.
      close_socket();
      connected = false;
      write_blocked = false;
      stream_broken = false;
      output.drop(output.size());
      input.drop(input.size());
      reader.reset();

      SocketAddress::resolve(addresses, host.length() != 0 ? host.c_str() : nullptr, port, false, false);
      if(addresses.empty())
         throw OsException(0u, "name resolution failed");
      // Returns with the connection made or still pending; in the second case a note_connect
      // notification settles it later.
      connect_next();
   }

   // Tries the remaining addresses in order, removing each before use, so a later call goes on
   // with the next one. It stops at the first connect that succeeds or is under way, and throws
   // only when the last address fails. Both open and a failed note_connect come here, and both
   // make sure that the list is not empty.
   void SocketConnection::connect_next()
   {
      while(!addresses.empty())
      {
         SocketAddress const address = addresses.front();
         addresses.pop_front();
         int const fd = ::socket(address.get_family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
         if(fd < 0)
         {
            if(addresses.empty())
               throw OsException("socket creation failure");
            continue;
         }
         int const on = 1;
         setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
         socket = fd;
         // The new socket gets its own number before a watch on it can be set.
         ++generation;
         if(::connect(fd, address.get_storage(), address.get_length()) == 0)
         {
            on_connected();
            return;
         }
         // Saved at once, because close_socket makes calls that can overwrite errno.
         int const error = errno;
         if(error == EINPROGRESS || error == EWOULDBLOCK)
         {
            // A pending connect shows its outcome as writability, which is what update_watch asks
            // for while this flag is set.
            connecting = true;
            update_watch();
            return;
         }
         close_socket();
         if(addresses.empty())
            throw OsException(static_cast<std::uint32_t>(error), "connect failure");
      }
   }

   void SocketConnection::on_connected()
   {
      connecting = false;
      connected = true;
      update_watch();
      // Sends the frames queued while the connect was pending; connected must be set by now, or
      // flush would send nothing.
      flush();
   }

   // Ends the connection without telling the router. Unsent output stays queued until a client's
   // next open drops it.
   void SocketConnection::close()
   {
      owner.check("Qel::Win32::SocketConnection::close");
      connected = false;
      close_socket();
   }

   // Leaves the connection without a socket and may be called when there is none. It does not
   // touch connected, which is left to the callers.
   void SocketConnection::close_socket()
   {
      if(socket >= 0)
      {
         // Unwatched while the descriptor is still ours: once closed, its number can be given to
         // another file.
         loop->unwatch_fd(socket);
         ::close(socket);
         socket = -1;
      }
      // Notifications already posted now carry an old number and will be ignored, so the count of
      // those in flight starts again from zero.
      ++generation;
      notes_in_flight = 0;
      connecting = false;
   }

   void SocketConnection::send(Messaging::Message &message)
   {
      owner.check("Qel::Win32::SocketConnection::send");
      std::uint32_t const length = message.length();
      // The length goes out high byte first and does not include these four bytes: a message of
      // 300 bytes is preceded by 0, 0, 1, 44.
      unsigned char const frame_length[4] = {
         static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
         static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
      output.push(frame_length, 4);
      output.push(message.get_storage(), length);
      flush();
   }

   // Sends queued bytes until the queue is empty or the socket takes less than offered. Bytes
   // leave the queue only after the socket accepts them: if 1500 of 2048 are taken, 548 stay at
   // the front for the next note_write.
   void SocketConnection::flush()
   {
      unsigned char send_buffer[chunk_size];
      while(!write_blocked && connected && socket >= 0 && !output.empty())
      {
         std::uint32_t const offered = output.copy(send_buffer, chunk_size);
         // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
         // SIGPIPE, which would end the process by default.
         ssize_t const sent = ::send(socket, send_buffer, offered, MSG_NOSIGNAL);
         if(sent >= 0)
            output.drop(static_cast<std::uint32_t>(sent));
         if(sent != static_cast<ssize_t>(offered))
         {
            // the loop tells us when the socket takes more, or that it failed
            write_blocked = true;
            update_watch();
         }
      }
      reset_heartbeat();
   }

   StrAsc SocketConnection::get_remote_address()
   {
      owner.check("Qel::Win32::SocketConnection::get_remote_address");
      StrAsc rtn;
      if(socket < 0)
         return rtn;
      sockaddr_storage peer;
      socklen_t length = sizeof(peer);
      // Fails while a connect is still pending, which gives the empty result too.
      if(getpeername(socket, reinterpret_cast<sockaddr *>(&peer), &length) != 0)
         return rtn;
      std::ostringstream text;
      text << SocketAddress(reinterpret_cast<sockaddr *>(&peer), length);
      rtn = text.str().c_str();
      return rtn;
   }

   // Works out from the current state which events to wait for, and replaces or removes the watch
   // accordingly. Nothing is watched while notifications are in flight, only writability during a
   // connect, and writability later only when a send fell short.
   void SocketConnection::update_watch()
   {
      if(socket < 0)
         return;
      unsigned events = 0;
      if(notes_in_flight == 0)
      {
         if(connecting)
            events = platform::fd_write;
         else if(connected || server_side)
         {
            if(!stream_broken)
               events |= platform::fd_read;
            if(write_blocked)
               events |= platform::fd_write;
         }
      }
      if(events == 0)
      {
         loop->unwatch_fd(socket);
         return;
      }
      // Captured by value, so a callback for this socket keeps its number after generation has
      // moved on.
      std::uint32_t const current = generation;
      loop->watch_fd(socket, events, [this, current](int, unsigned ready) { on_socket_ready(current, ready); });
   }

   void SocketConnection::post_notification(std::uint32_t event, std::uint32_t error)
   {
      try
      {
         // The event takes the low 16 bits and the error the high ones: note_connect with error
         // 111 becomes 0x006F0010.
         post(sock_select_message, generation, static_cast<std::intptr_t>(event | (error << 16)));
         // Counted only once posted. Counting a lost notification would leave the socket
         // unwatched, waiting for a message that cannot arrive.
         ++notes_in_flight;
      }
      catch(std::exception &e)
      {
         trace("Qel::Win32::SocketConnection -- notification lost: %s", e.what());
      }
   }

   void SocketConnection::on_socket_ready(std::uint32_t current, unsigned ready)
   {
      if(current != generation || socket < 0)
         return;
      // During a connect any readiness means it has finished; the socket error tells success, 0,
      // from failure.
      if(connecting)
         post_notification(note_connect, socket_error(socket));
      else
      {
         if(ready & platform::fd_write)
            post_notification(note_write, 0);
         if(ready & platform::fd_read)
            post_notification(note_read, 0);
         else if(ready & platform::fd_error)
            post_notification(note_close, socket_error(socket));
      }
      update_watch();
   }

   // Handles one posted notification. Stale ones return before the count is touched, since
   // close_socket has already reset it; the others lower the count first, so that the closing
   // update_watch can watch the socket again.
   std::intptr_t SocketConnection::on_message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
   {
      if(message != sock_select_message)
         return MessageWindow::on_message(message, wparam, lparam);
      owner.check("Qel::Win32::SocketConnection::on_message");
      if(wparam != generation)
         return 0; // a socket closed since
      if(notes_in_flight > 0)
         --notes_in_flight;
      if(!InstanceValidator::is_valid_instance<Messaging::Router>(router))
      {
         update_watch();
         return MessageWindow::on_message(message, wparam, lparam);
      }
      std::uint32_t const event = static_cast<std::uint32_t>(lparam) & 0xFFFF;
      std::uint32_t const error = (static_cast<std::uint32_t>(lparam) >> 16) & 0xFFFF;
      switch(event)
      {
      case note_connect:
         if(error != 0)
         {
            // Drops the failed socket before the next address is tried; the loss is reported only
            // when no address is left or connect_next throws.
            close_socket();
            if(addresses.empty())
               report_loss();
            else
            {
               try
               {
                  connect_next();
               }
               catch(std::exception &e)
               {
                  trace("Qel::Win32::SocketConnection -- connect failure: %s", e.what());
                  report_loss();
               }
            }
         }
         else
            on_connected();
         break;

      case note_write:
         if(error != 0)
            report_loss();
         else
         {
            // Must be cleared before flush, whose loop does not run while it is set.
            write_blocked = false;
            if(!output.empty())
               flush();
         }
         break;

      case note_read:
         on_receive(error);
         break;

      case note_close:
         // The socket is gone and connected is false before the router hears of the loss, so its
         // handler sees the final state.
         close_socket();
         connected = false;
         report_loss();
         break;
      }
      update_watch();
      return 0;
   }

   // Takes whole frames already queued before reading more from the socket, then reads block by
   // block within the byte and frame budgets.
   void SocketConnection::on_receive(std::uint32_t error)
   {
      try
      {
         if(error != 0)
            throw WinsockException("receive failure", static_cast<int>(error));
         if(socket < 0 || stream_broken)
            return;
         std::uint32_t frames = 0;
         auto const deliver = [this, &frames](Messaging::Message &message) {
            // Heartbeats count towards the frame budget but are not passed to the router.
            ++frames;
            if(message.get_message_type() != Messaging::MessageTypes::heartbeat)
               router->on_connection_message(message);
         };
         // Returns false when the reader stopped with whole frames still queued; reading then ends
         // and the posted note_read carries on from there.
         auto const parse = [&] {
            bool const more = reader.parse(input, deliver);
            // whole frames left in the queue: the socket may say nothing
            // more, so they are asked for here
            if(more)
               post_notification(note_read, 0);
            return !more;
         };
         if(!parse())
            return;
         unsigned char block[chunk_size];
         std::uint32_t taken = 0;
         // Each block goes to the reader as it comes, so a bad length ends
         // the reading at once. What is left past either budget is read on
         // the loop's next turn: the socket stays readable and is watched
         // again.
         while(socket >= 0 && taken < max_read_per_note && frames < max_frames_per_note)
         {
            ssize_t const got = ::recv(socket, block, chunk_size, 0);
            if(got > 0)
            {
               taken += static_cast<std::uint32_t>(got);
               input.push(block, static_cast<std::uint32_t>(got));
               if(!parse())
                  break;
               continue;
            }
            // the end of the stream is told like its own notification, after the data
            if(got == 0)
               post_notification(note_close, 0);
            else if(errno == EINTR)
               continue;
            else if(errno != EAGAIN && errno != EWOULDBLOCK)
               post_notification(note_close, static_cast<std::uint32_t>(errno));
            break;
         }
      }
      catch(std::exception &e)
      {
         trace("Qel::Win32::SocketConnection::onReceive -- connect failure: %s", e.what());
         // With error 0 the exception came from parsing or from a message handler, so the position
         // in the stream can no longer be relied on and reading stops for good on this socket.
         if(error == 0)
            stream_broken = true;
         report_loss();
      }
   }

   void SocketConnection::report_loss()
   {
      // Checked again although on_message did so, because router code may have run in between.
      if(InstanceValidator::is_valid_instance<Messaging::Router>(router))
         router->on_connection_closed(false);
   }
}
