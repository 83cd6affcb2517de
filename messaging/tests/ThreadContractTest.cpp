// The GUI-thread classes refuse calls from other threads by name.
#include "messaging/ClientBase.h"
#include "messaging/Router.h"
#include "messaging/SocketConnection.h"
#include "messaging/Win32Dispatch.h"

#include "testsupport/DispatchFixture.h"
#include "testsupport/FakeConnection.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

using namespace testsupport;

namespace
{
   // The method named in the logic_error a call on another thread throws, or
   // "(nothing)" / "(other)".
   std::string refused_elsewhere(std::function<void()> const &call)
   {
      // This value survives only when the call returns without throwing, so a method that serves a
      // foreign thread shows up as "(nothing)" in the failed comparison.
      std::string rtn = "(nothing)";
      // The exception has to be caught inside the thread, because one that leaves a std::thread's
      // function ends the whole program. Joining at once keeps the captured references alive and
      // makes rtn safe to read afterwards.
      std::thread([&] {
         try
         {
            call();
         }
         catch(std::logic_error const &e)
         {
            rtn = e.what();
            // Only the method's name is kept: "Qel::Messaging::Router::send called from a thread
            // other than its owner's" becomes "Qel::Messaging::Router::send". A logic_error with
            // any other text is returned whole, so the comparison fails and shows that text.
            auto const end = rtn.find(" called from a thread other than its owner's");
            if(end != std::string::npos)
               rtn.resize(end);
         }
         catch(...)
         {
            rtn = "(other)";
         }
      }).join();
      return rtn;
   }

   using ThreadContract = DispatchFixture;
}

TEST_F(ThreadContract, TheRouterBelongsToItsThread)
{
   // The test never deletes this pointer. It hands it to the router and keeps it just to look at
   // what reaches the connection.
   auto *connection = new FakeConnection;
   Qel::Messaging::Router router(connection);
   std::vector<Heard> log;
   RecordingNode node(log);
   auto message = make_message(1, 600);
   EXPECT_EQ(refused_elsewhere([&] { router.open_session(&node); }), "Qel::Messaging::Router::open_session");
   EXPECT_EQ(refused_elsewhere([&] { router.close_session(1); }), "Qel::Messaging::Router::close_session");
   EXPECT_EQ(refused_elsewhere([&] { router.send(message); }), "Qel::Messaging::Router::send");
   EXPECT_EQ(refused_elsewhere([&] { router.on_connection_message(message); }),
             "Qel::Messaging::Router::on_connection_message");
   EXPECT_EQ(refused_elsewhere([&] { router.on_connection_closed(false); }),
             "Qel::Messaging::Router::on_connection_closed");
   EXPECT_EQ(refused_elsewhere([&] { router.get_remote_address(); }), "Qel::Messaging::Router::get_remote_address");
   // A refusal must come before any effect: after six refused calls the connection has neither
   // been opened nor sent anything.
   EXPECT_EQ(connection->opens, 0);
   EXPECT_TRUE(connection->sent.empty());
   // Number 1 also shows that the refused open_session above used up no session number.
   EXPECT_EQ(router.open_session(&node), 1u) << "its own thread is served";
}

TEST_F(ThreadContract, TheSocketConnectionBelongsToItsThread)
{
   // The connection is never opened on this thread either, so each refusal below is met on an
   // unopened connection and needs no listener at the address.
   auto *connection = new Qel::Win32::SocketConnection("127.0.0.1", 1);
   Qel::Messaging::Router router(connection);
   auto message = make_message(1, 600);
   EXPECT_EQ(refused_elsewhere([&] { connection->open(); }), "Qel::Win32::SocketConnection::open");
   EXPECT_EQ(refused_elsewhere([&] { connection->send(message); }), "Qel::Win32::SocketConnection::send");
   EXPECT_EQ(refused_elsewhere([&] { connection->close(); }), "Qel::Win32::SocketConnection::close");
   EXPECT_EQ(refused_elsewhere([&] { connection->get_remote_address(); }),
             "Qel::Win32::SocketConnection::get_remote_address");
   EXPECT_EQ(refused_elsewhere([&] {
                connection->on_message(Qel::Win32::SocketConnection::socket_message(), 0, Qel::Win32::SocketConnection::note_read);
             }),
             "Qel::Win32::SocketConnection::on_message");
   // The refused send must not leave its bytes queued for a later open.
   EXPECT_EQ(connection->pending_output(), 0u);
}

TEST_F(ThreadContract, TheDispatcherDeliversOnItsThreadOnly)
{
   Qel::Win32Dispatch dispatch;
   EXPECT_EQ(refused_elsewhere([&] { dispatch.on_message(Qel::Win32Dispatch::dispatch_message(), 0, 0); }),
             "Qel::Win32Dispatch::on_message");
   // The same arguments are accepted here, so the refusal above came from the thread and not from
   // the message.
   EXPECT_EQ(dispatch.on_message(Qel::Win32Dispatch::dispatch_message(), 0, 0), 0);
}

// Every server transaction (mappers, enumerators, setters, the settings
// model's sessions) is a client: its state machine runs on the GUI thread.
TEST_F(ThreadContract, AClientBelongsToItsThread)
{
   auto *connection = new FakeConnection;
   Qel::SharedPtr<Qel::Messaging::Router> router(new Qel::Messaging::Router(connection));
   // Two clients are needed because start has two forms, one taking a router and one taking
   // another client. Both report the same name when refused.
   RecordingClient client;
   RecordingClient other;
   EXPECT_EQ(refused_elsewhere([&] { client.set_logon_name(Qel::StrUni(L"admin")); }),
             "Ivra::ClientBase::set_logon_name");
   EXPECT_EQ(refused_elsewhere([&] { client.set_logon_password(Qel::StrUni(L"ab")); }),
             "Ivra::ClientBase::set_logon_password");
   EXPECT_EQ(refused_elsewhere([&] { client.set_application_name(Qel::StrUni(L"app")); }),
             "Ivra::ClientBase::set_application_name");
   EXPECT_EQ(refused_elsewhere([&] { client.start(router); }), "Ivra::ClientBase::start");
   EXPECT_EQ(refused_elsewhere([&] { client.start(&other); }), "Ivra::ClientBase::start");
   // The refused setters and starts must leave the client as it was built: on standby, without a
   // logon name, and with no session opened on the router.
   EXPECT_EQ(client.get_state(), Ivra::ClientBase::state_standby);
   EXPECT_EQ(client.get_logon_name().length(), 0u);
   EXPECT_EQ(router->session_count(), 0u);
   EXPECT_TRUE(connection->sent.empty());
   client.start(router);
   EXPECT_NE(client.get_state(), Ivra::ClientBase::state_standby) << "its own thread is served";
   // Ends the started run while the router and both clients still exist.
   client.finish();
}
