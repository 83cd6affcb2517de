// The router's handling of arriving messages, fed through its public entry
// (the event its connection posts) without a socket: session ends (2, 3),
// rejections (4), other types, unrouted sessions, nodes that are gone or that
// throw. Each input byte picks a step. Checks what the router sends back.
#include "messaging/Connection.h"
#include "messaging/Message.h"
#include "messaging/Node.h"
#include "messaging/Router.h"

#include "core/SharedPtr.h"

#include "fuzz/ByteSource.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
   using Qel::Messaging::Message;
   using Qel::Messaging::Router;

   class KeptConnection: public Qel::Messaging::Connection
   {
   public:
      // Copies the bytes out at once, so the record stays valid after the router changes or frees
      // its message.
      void send(Message &message) override
      { sent.emplace_back(message.get_storage(), message.get_storage() + message.length()); }
      std::vector<std::vector<unsigned char>> sent;
   };

   class FuzzNode: public Qel::Messaging::Node
   {
   public:
      void on_session_closed(Router *, std::uint32_t, std::uint32_t, Qel::StrAsc const &) override
      { ++closed; }
      void on_message(Router *, Message &message) override
      {
         // A body shorter than four bytes just fails the read, and the result is ignored. The
         // throw comes after the read, so the router meets a node that fails with the message
         // partly used.
         std::uint32_t word = 0;
         message.try_read_uint4(word);
         if(throws)
            throw std::runtime_error("node failed");
      }
      bool throws = false;
      int closed = 0;
   };

   std::uint32_t u4_of(std::vector<unsigned char> const &bytes, std::size_t at)
   {
      // Reads the high byte first: 0, 0, 2, 88 gives 600. The caller must make sure that four
      // bytes exist from the given offset.
      return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) | (std::uint32_t(bytes[at + 2]) << 8) |
         std::uint32_t(bytes[at + 3]);
   }

   void arrive(Router &router, Message const &message)
   {
      // The event gets its own copy, so the caller can still compare the original with the reply.
      // The event goes straight to receive without being posted, hence the dispatched mark set by
      // hand; the shared pointer then holds it for the length of the call.
      Qel::SharedPtr<Message> copy(new Message(message, true));
      auto *event = new Qel::Messaging::RouterHelpers::ev_message_received_type(&router, copy);
      event->set_dispatched(true);
      Qel::SharedPtr<Qel::Event> held(event);
      router.receive(held);
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size > 4096)
      return 0;
   // keeps the connections' shared heartbeat timer from being made anew for every input
   static KeptConnection *const keeper = new KeptConnection;
   (void)keeper;
   fuzzing::ByteSource in{data, size};
   auto *connection = new KeptConnection;
   Router router(connection);
   // Declared after the router, so nodes still alive at the end are destroyed before it, possibly
   // with sessions open.
   std::unique_ptr<FuzzNode> nodes[3];
   for(auto &node: nodes)
      node = std::make_unique<FuzzNode>();

   while(in.more())
   {
      // The same byte picks the node, the action and, in its top bit, a variant. For example, 128
      // gives node 128 % 3 = 2 and action 32 % 6 = 2 with the top bit set: it removes node 2 if
      // present, and a second 128 makes it again.
      std::uint8_t const step = in.byte();
      FuzzNode *node = nodes[step % 3].get();
      switch((step >> 2) % 6)
      {
      case 0:
         // The slot may have been emptied by an earlier step.
         if(node)
            router.open_session(node);
         break;
      case 1:
         // The number is taken from the input, not from the sessions opened, so closing an unknown
         // session or the same one twice is also tried.
         router.close_session(in.byte() % 8);
         break;
      case 2:
         // a node goes, or comes back, or starts to throw
         if(!nodes[step % 3])
            nodes[step % 3] = std::make_unique<FuzzNode>();
         else if(step & 0x80)
            nodes[step % 3].reset();
         else
            nodes[step % 3]->throws = !nodes[step % 3]->throws;
         break;
      case 3:
      {
         Qel::SharedPtr<Qel::Event> lost(new Qel::Messaging::RouterHelpers::ev_conn_closed(&router, (step & 0x80) != 0));
         lost->set_dispatched(true);
         router.receive(lost);
         break;
      }
      default:
      {
         // Remainders 4 and 5 of the action both lead here, so arrivals get two of the six
         // choices.
         static std::uint32_t const types[] = {2, 3, 4, 600, 1, 5};
         std::uint32_t const session = in.byte() % 8;
         std::uint32_t const type = types[in.byte() % 6];
         Message message(session, type);
         std::size_t const body = in.byte() % 16;
         for(std::size_t i = 0; i < body && in.more(); ++i)
         {
            std::uint8_t const b = in.byte();
            message.add_bytes(&b, 1, false);
         }
         // Taken before the message arrives, because handling it may itself change the routing,
         // and the check concerns the state it met.
         bool const routed = router.is_routed(session);
         std::size_t const sent_before = connection->sent.size();
         arrive(router, message);
         if(!routed)
         {
            // answered as unknown, with what came, unless it was an end or a rejection
            bool const answered = type != 2 && type != 4;
            // Type 3 is answered on an unrouted session although type 2 is not. When no answer is
            // due, the count must stay the same; a routed session must likewise cause no sending.
            if(connection->sent.size() != sent_before + (answered ? 1 : 0))
               std::abort();
            if(answered)
            {
               auto const &reply = connection->sent.back();
               // The reply is four words, high byte first, then the whole message: session, type
               // 4, reason 3 and the length of what came. A message of length 13 thus gives 29
               // bytes with 13 at offset 12. The size is compared first, so the word reads cannot
               // run past the end.
               if(reply.size() != 16 + message.length() || u4_of(reply, 0) != session || u4_of(reply, 4) != 4 ||
                  u4_of(reply, 8) != 3 || u4_of(reply, 12) != message.length())
                  std::abort();
            }
         }
         else if(connection->sent.size() != sent_before)
            std::abort();
         break;
      }
      }
   }
   return 0;
}
