#ifndef TESTSUPPORT_SIMULATORLOOPBACK_H
#define TESTSUPPORT_SIMULATORLOOPBACK_H

#include "messaging/Connection.h"
#include "messaging/Router.h"
#include "messaging/SocketConnection.h"
#include "testsupport/DispatchFixture.h"

#include "core/SharedPtr.h"
#include "platform/MessageLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace testsupport
{
   // For tests that link messaging and a simulated peer of tools/. A peer
   // serving on its own thread changes without waking our pump: pump in
   // short slices until the predicate holds.
   inline bool pump_for(
      std::function<bool()> const &predicate, std::chrono::milliseconds timeout = std::chrono::milliseconds(3000))
   {
      auto const deadline = std::chrono::steady_clock::now() + timeout;
      while(std::chrono::steady_clock::now() < deadline)
         if(platform::pump_until(predicate, std::chrono::milliseconds(10)))
            return true;
      return predicate();
   }

   // The client library against a simulated peer over loopback, the peer
   // serving in the mode of the test's parameter: on its own thread (false)
   // or from the test's own pump (true).
   template <class Simulator>
   class SimulatorLoopback: public DispatchFixture, public ::testing::WithParamInterface<bool>
   {
   protected:
      void TearDown() override
      {
         Qel::Messaging::Connection::set_heartbeat_interval(Qel::Messaging::Connection::heartbeat_interval);
         server.reset();
         DispatchFixture::TearDown();
      }

      template <class... Arguments>
      void start_server(Arguments &&...arguments)
      {
         server = std::make_unique<Simulator>(std::forward<Arguments>(arguments)...);
         if(GetParam())
            server->attach_to_loop();
         else
            server->start();
      }

      // A router over a connection to the peer, not yet opened.
      Qel::SharedPtr<Qel::Messaging::Router> make_router()
      {
         return Qel::SharedPtr<Qel::Messaging::Router>(
            new Qel::Messaging::Router(new Qel::Win32::SocketConnection("127.0.0.1", server->get_port())));
      }

      bool server_received(std::uint32_t type, std::size_t count = 1,
         std::chrono::milliseconds timeout = std::chrono::milliseconds(3000))
      {
         return pump_for([&] { return server->received_of_type(type).size() >= count; }, timeout);
      }

      std::unique_ptr<Simulator> server;
   };

   inline std::string serving_mode_name(::testing::TestParamInfo<bool> const &info)
   { return info.param ? "OnThePump" : "OnItsThread"; }
}

#endif
