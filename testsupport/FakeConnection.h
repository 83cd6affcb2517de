#ifndef TESTSUPPORT_FAKECONNECTION_H
#define TESTSUPPORT_FAKECONNECTION_H

#include "messaging/ClientBase.h"
#include "messaging/Connection.h"
#include "messaging/Message.h"
#include "messaging/Node.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// For tests that link messaging: a connection, nodes and a client that keep
// what passes through them.
namespace testsupport
{
   using Bytes = std::vector<unsigned char>;

   // A connection that keeps what is sent through it.
   class FakeConnection: public Qel::Messaging::Connection
   {
   public:
      void open() override
      { ++opens; }
      void close() override
      { ++closes; }
      void send(Qel::Messaging::Message &message) override
      { sent.emplace_back(message.get_storage(), message.get_storage() + message.length()); }

      int opens = 0;
      int closes = 0;
      std::vector<Bytes> sent;
   };

   inline Qel::Messaging::Message make_message(
      std::uint32_t session, std::uint32_t type, std::initializer_list<std::uint32_t> words = {})
   {
      Qel::Messaging::Message message(session, type);
      for(auto word: words)
         message.add_uint4(word, true);
      return message;
   }

   inline Bytes bytes_of(Qel::Messaging::Message const &message)
   { return Bytes(message.get_storage(), message.get_storage() + message.length()); }

   // Everything the nodes of a test hear, in order.
   struct Heard
   {
      std::uint32_t session;
      std::string what; // "closed" or "message"
      std::uint32_t value; // the reason, or the message type
      std::string text;  // the reason text, or the body's first u4 in decimal
      bool operator==(Heard const &) const = default;
   };

   class RecordingNode: public Qel::Messaging::Node
   {
   public:
      explicit RecordingNode(std::vector<Heard> &log):
         log(log)
      { }

      void on_session_closed(
         Qel::Messaging::Router *, std::uint32_t session_no, std::uint32_t reason,
         Qel::StrAsc const &reason_text) override
      { log.push_back(Heard{session_no, "closed", reason, reason_text.c_str()}); }

      void on_message(Qel::Messaging::Router *, Qel::Messaging::Message &message) override
      {
         std::uint32_t first = 0;
         std::string text = message.try_read_uint4(first) ? std::to_string(first) : "";
         log.push_back(Heard{message.get_session_no(), "message", message.get_message_type(), text});
         if(on_message_action)
            on_message_action();
      }

      std::vector<Heard> &log;
      std::function<void()> on_message_action;
   };

   // A client that counts its starts and keeps its failures.
   class RecordingClient: public Ivra::ClientBase
   {
   public:
      void set_account(wchar_t const *name, wchar_t const *password)
      {
         set_logon_name(Qel::StrUni(name));
         set_logon_password(Qel::StrUni(password));
      }
      void on_started() override
      { ++started; }
      void on_failure(std::uint32_t failure) override
      { failures.push_back(failure); }

      int started = 0;
      std::vector<std::uint32_t> failures;
   };
}

#endif
