#ifndef TESTSUPPORT_FAKEROUTERFIXTURE_H
#define TESTSUPPORT_FAKEROUTERFIXTURE_H

#include "messaging/Message.h"
#include "messaging/Router.h"

#include "core/SharedPtr.h"
#include "testsupport/DispatchFixture.h"
#include "testsupport/FakeConnection.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace testsupport
{
   // For tests that link messaging: a router over a connection that keeps
   // what is sent, with the dispatcher installed.
   class FakeRouterFixture: public DispatchFixture
   {
   protected:
      void SetUp() override
      {
         DispatchFixture::SetUp();
         connection = new FakeConnection;
         router = Qel::SharedPtr<Qel::Messaging::Router>(new Qel::Messaging::Router(connection));
      }

      void TearDown() override
      {
         router = Qel::SharedPtr<Qel::Messaging::Router>();
         DispatchFixture::TearDown();
      }

      // As the connection hands a message to the router; then delivers what
      // that posts.
      void receive(Qel::Messaging::Message message)
      {
         router->on_connection_message(message);
         settle();
      }

      void settle()
      { ASSERT_TRUE(deliver_posted()); }

      // A message sent so far, read back.
      Qel::Messaging::Message sent(std::size_t index) const
      {
         auto const &bytes = connection->sent.at(index);
         return Qel::Messaging::Message(bytes.data(), static_cast<std::uint32_t>(bytes.size()), true);
      }

      FakeConnection *connection = nullptr;
      Qel::SharedPtr<Qel::Messaging::Router> router;
   };
}

#endif
