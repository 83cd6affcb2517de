#ifndef MESSAGING_SOCKETCONNECTION_H
#define MESSAGING_SOCKETCONNECTION_H

#include "messaging/Connection.h"
#include "messaging/FrameReader.h"
#include "messaging/MessageWindow.h"

#include "core/ByteQueue.h"
#include "core/SocketAddress.h"
#include "core/StrAsc.h"
#include "platform/ThreadOwner.h"

#include <cstdint>
#include <memory>

namespace platform
{
   class MessageLoop;
}

namespace Qel::Win32
{
   // The TCP transport under a router: frames outgoing messages with a u4
   // big-endian length and reassembles incoming frames. The socket never
   // blocks and no thread touches it: the GUI thread's loop watches it and
   // posts its read, write, connect and close notifications to this
   // connection's hidden window, one batch at a time. Made, used and
   // destroyed on the GUI thread, whose message loop it watches with: the
   // operations below throw std::logic_error when called from another.
   //
   // One read notification reads at most max_read_per_note bytes and hands
   // each block read to the frame reader at once, so a peer that floods
   // holds neither the loop nor more than a frame and a block of memory; the
   // rest waits in the socket for the loop's next turn. It reads no more
   // blocks once it has taken max_frames_per_note frames, so that a flood of
   // small frames (heartbeats) gives other events their turn as soon.
   class SocketConnection: public Messaging::Connection, public MessageWindow
   {
   public:
      // Notification kinds in the low word of a notification's lparam; the
      // high word carries the error code.
      enum notification_type : std::uint32_t
      {
         note_read = 0x01,
         note_write = 0x02,
         note_connect = 0x10,
         note_close = 0x20
      };

      static constexpr std::uint32_t read_block = 2048;
      static constexpr std::uint32_t max_read_per_note = 1u << 20;
      static constexpr std::uint32_t max_frames_per_note = 4096;

      // Client side: nothing is resolved until open.
      SocketConnection(StrAsc const &host, std::uint16_t port);
      // Server side, around an accepted socket, which it owns from here.
      // Throws OsException "Socket select error" when it cannot be watched.
      explicit SocketConnection(int accepted_socket);
      ~SocketConnection() override;

      // Client side: the old socket, the queues and the framing state are
      // dropped first; then resolve and connect (OsException "name resolution
      // failed", "socket creation failure", "connect failure" when no address
      // is left). Server side: marks the connection connected.
      void open() override;
      void close() override;
      // Queues the frame and sends what the socket takes.
      void send(Messaging::Message &message) override;
      // "host:port" of the peer, an IPv6 host in square brackets; empty
      // without a connected socket.
      StrAsc get_remote_address() override;

      std::intptr_t on_message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) override;

      // The registered number of the socket notification ("WM_SockSelect").
      static std::uint32_t socket_message();

      bool is_connected() const noexcept
      { return connected; }
      bool is_write_blocked() const noexcept
      { return write_blocked; }
      std::uint32_t pending_output()
      { return output.size(); }
      // Received bytes not yet taken as frames.
      std::uint32_t pending_input()
      { return input.size(); }
      // The socket's descriptor, -1 without one.
      int get_socket() const noexcept
      { return socket; }

   private:
      void connect_next();
      void on_connected();
      void on_receive(std::uint32_t error);
      void flush();
      void report_loss();
      void close_socket();
      void update_watch();
      void on_socket_ready(std::uint32_t generation, unsigned ready);
      void post_notification(std::uint32_t event, std::uint32_t error);

      int socket;
      StrAsc host;
      std::uint16_t port;
      bool server_side;
      bool write_blocked;
      bool connected;
      bool connecting;
      // A stream with a bad frame is read no further: its boundaries are lost.
      bool stream_broken;
      ByteQueue output;
      ByteQueue input;
      Messaging::FrameReader reader;
      SocketAddress::addresses_type addresses;
      // Tells notifications of this socket from those of one closed before.
      std::uint32_t generation;
      // Notifications posted and not yet handled; the socket is not watched
      // meanwhile, since the loop would report the same readiness again.
      std::uint32_t notes_in_flight;
      std::shared_ptr<platform::MessageLoop> loop;
      platform::ThreadOwner const owner;
   };
}

#endif
