/*
 * Connects a blocking TCP socket to a port on the loopback interface and moves whole messages over
 * it. read_some is the one place that takes bytes from the socket: it feeds them to the frame
 * parser and queues the finished messages in ready. receive hands these out in order of arrival,
 * while wait_closed reads on until the stream ends.
 */
#include "tools/tdwlsim/tests/RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace tdwlsim::testing
{
   RawClient::RawClient(std::uint16_t port)
   {
      fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(port);
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if(fd < 0 || connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
         throw std::runtime_error("cannot connect to the simulator");
   }

   RawClient::~RawClient()
   {
      if(fd >= 0)
         close(fd);
   }

   void RawClient::send_raw(Bytes const &bytes)
   {
      std::size_t done = 0;
      while(done < bytes.size())
      {
         // One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a peer
         // that has gone into an error return; otherwise SIGPIPE would end the test program.
         ssize_t const sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
         if(sent <= 0)
            throw std::runtime_error("send to the simulator failed");
         done += static_cast<std::size_t>(sent);
      }
   }

   bool RawClient::read_some(std::chrono::milliseconds timeout)
   {
      pollfd watch{fd, POLLIN, 0};
      if(ended || poll(&watch, 1, static_cast<int>(timeout.count())) <= 0)
         return false;
      std::uint8_t buffer[4096];
      ssize_t const got = recv(fd, buffer, sizeof(buffer), 0);
      ++reads;
      // Zero is the peer's orderly close and a negative value an error; either one sets ended,
      // which stops later calls before they poll.
      if(got <= 0)
      {
         ended = true;
         return false;
      }
      if(parser.failed())
         return true; // only waiting for the end now
      std::vector<FrameParser::Frame> frames;
      if(!parser.feed(buffer, static_cast<std::size_t>(got), frames))
         throw std::runtime_error("the simulator sent a bad frame: " + parser.get_error());
      for(auto &frame: frames)
         ready.push_back(std::move(frame.message));
      return true;
   }

   std::optional<Message> RawClient::receive(std::chrono::milliseconds timeout)
   {
      auto const deadline = std::chrono::steady_clock::now() + timeout;
      while(ready.empty())
      {
         auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
         // One read may bring only part of a frame, so the wait is repeated with what is left of
         // the one deadline.
         if(left.count() <= 0 || !read_some(left))
            return std::nullopt;
      }
      Message message = std::move(ready.front());
      ready.pop_front();
      return message;
   }

   bool RawClient::wait_closed(std::chrono::milliseconds timeout)
   {
      auto const deadline = std::chrono::steady_clock::now() + timeout;
      while(!ended)
      {
         auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
         if(left.count() <= 0)
            return false;
         read_some(left);
      }
      return true;
   }
}
