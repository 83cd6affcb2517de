#ifndef TDWLSIM_TESTS_RAWCLIENT_H
#define TDWLSIM_TESTS_RAWCLIENT_H

#include "tools/tdwlsim/Wire.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

namespace tdwlsim::testing
{
   // A blocking loopback client that speaks only the framing, for testing the
   // server without the client library.
   class RawClient
   {
   public:
      explicit RawClient(std::uint16_t port);
      ~RawClient();
      RawClient(RawClient const &) = delete;
      RawClient &operator=(RawClient const &) = delete;

      void send_raw(Bytes const &bytes);
      void send(std::uint32_t session, std::uint32_t type, Bytes const &body = {})
      { send_raw(make_frame(session, type, body)); }

      // The next message, or nothing when none came in time or the stream
      // ended. Throws std::runtime_error once the server sent a bad frame.
      std::optional<Message> receive(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
      // True when the server closed the connection within the time.
      bool wait_closed(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
      // How many reads took bytes from the socket.
      std::size_t read_calls() const
      { return reads; }

   private:
      bool read_some(std::chrono::milliseconds timeout);

      int fd = -1;
      FrameParser parser;
      std::deque<Message> ready;
      bool ended = false;
      std::size_t reads = 0;
   };
}

#endif
