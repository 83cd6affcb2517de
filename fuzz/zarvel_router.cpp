// Messages from outside into a router with two ports (one joined to a second
// router), ciphers and open transactions, between steps of a hand-set clock.
// Each input byte picks the next step. Nothing may leave on_port_message, and
// the queue stays highest priority first.
#include "tools/zarvelnet/HookRouter.h"
#include "tools/zarvelnet/InMemoryPort.h"
#include "tools/zarvelnet/ProbeTran.h"
#include "tools/zarvelnet/TestBed.h"
#include "tools/zarvelnet/TestCipher.h"

#include "core/Checksums.h"
#include "core/MsgExcept.h"
#include "core/StrBin.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
   using Qel::SharedPtr;
   using Qel::Zarvel::Message;

   // Reading past the end gives zeros, so a step cut short still completes, and the main loop ends
   // because each step takes at least its own byte.
   class Input
   {
   public:
      Input(std::uint8_t const *data_, std::size_t size_): data(data_), size(size_) {}
      bool empty() const { return pos >= size; }
      std::uint8_t byte() { return pos < size ? data[pos++] : 0; }
      std::uint16_t word() { return static_cast<std::uint16_t>((byte() << 8) | byte()); }

   private:
      std::uint8_t const *data;
      std::size_t size;
      std::size_t pos = 0;
   };

   // Three quarters of the byte values choose a known address, so that most messages meet a route,
   // a cipher or a router; byte 10 gives known[4], which is 99. The others take a further word cut
   // to 12 bits, 0 to 4095.
   std::uint16_t pick_address(Input &in)
   {
      static std::uint16_t const known[] = {1, 2, 5, 4095, 99, 0};
      std::uint8_t const b = in.byte();
      return b < 192 ? known[b % 6] : static_cast<std::uint16_t>(in.word() & 0x0FFF);
   }

   // Equal priorities may follow one another; only a rise from one message to the next breaks the
   // order. The flag spares the first message, which has none before it.
   void check_order(Qel::Zarvel::Router const &router)
   {
      std::int32_t last = 0;
      bool first = true;
      for(auto const &m: router.get_pending_messages())
      {
         auto const priority = static_cast<std::int32_t>(m->get_priority());
         if(!first && priority > last)
            std::abort();
         last = priority;
         first = false;
      }
   }

   void deliver(Qel::Zarvel::Router &router, zarvelnet::InMemoryPort &port, SharedPtr<Message> const &m)
   {
      try
      {
         router.on_port_message(&port, m);
      }
      catch(...)
      {
         std::abort();
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size > 4096)
      return 0;
   Input in(data, size);
   // The bed comes first because the routers use its timer and the ports its wire: locals are
   // destroyed in reverse order, so it outlives them.
   zarvelnet::TestBed bed;
   zarvelnet::HookRouter a{bed.timer(), 1};
   zarvelnet::HookRouter b{bed.timer(), 2};
   zarvelnet::InMemoryPort p1{bed.wire, a, "p1"};
   zarvelnet::InMemoryPort p2{bed.wire, a, "p2"};
   zarvelnet::InMemoryPort pb{bed.wire, b, "pb"};
   p1.keep_sent = p2.keep_sent = pb.keep_sent = false;
   a.set_own_address(1);
   b.set_own_address(2);
   p1.join(pb);
   a.add_static_route(2, &p1, 2);
   a.add_static_route(5, &p2, 50);
   b.add_static_route(1, &pb, 1);
   // A message for 5 that reaches b goes back to a, which sends it out by p2, a port joined to no
   // other.
   b.add_static_route(5, &pb, 1);
   SharedPtr<zarvelnet::TestCipher> const shared(new zarvelnet::TestCipher("fuzz", 3));
   a.set_cipher(4095, SharedPtr<Qel::Zarvel::CipherBase>(shared));
   // Both routers get equal but separate ciphers for 4095, so neither works on the other's object.
   // The envelope in case 3 is sealed with the same arguments.
   b.set_cipher(4095, SharedPtr<Qel::Zarvel::CipherBase>(new zarvelnet::TestCipher("fuzz", 3)));
   a.set_cipher(5, SharedPtr<Qel::Zarvel::CipherBase>(new zarvelnet::TestCipher("five", 4)));
   std::vector<SharedPtr<zarvelnet::ProbeTran>> probes;

   while(!in.empty())
   {
      std::uint8_t const op = in.byte();
      // The remainder picks the step, and bits 0x10 and 0x20 of the same byte choose variants
      // within it: 50 (0x32) is step 0 with protocol 3 forced and delivery by p2.
      switch(op % 10)
      {
      case 0:
      case 1:
      case 2:
      {
         // A message as a port hands it in.
         std::uint8_t const len = in.byte() % 48;
         std::vector<std::uint8_t> body(len);
         for(auto &x: body)
            x = in.byte();
         SharedPtr<Message> m(new Message(body.data(), len, 0, true));
         m->set_protocol(op & 0x10 ? 3 : in.byte() % 4);
         m->set_source(pick_address(in));
         m->set_destination(pick_address(in));
         m->set_hop_count(in.byte() & 0x0F);
         m->set_physical_source(pick_address(in));
         m->set_priority(in.byte() % 4);
         deliver(a, op & 0x20 ? p2 : p1, m);
         break;
      }
      case 3:
      {
         // A well-sealed envelope around fuzzed plain bytes.
         std::uint8_t const len = in.byte() % 40;
         std::vector<std::uint8_t> plain(len);
         for(auto &x: plain)
            x = in.byte();
         std::uint8_t const inner = in.byte() % 4;
         SharedPtr<Message> m(new Message(0));
         // The head is five bytes: the inner value in the high half of the first with 3 in the low
         // half, then the length and the signature of the plain bytes, two each.
         m->add_byte(static_cast<std::uint8_t>((inner << 4) | 3));
         m->add_uint2(len, true);
         m->add_uint2(Qel::calc_signature(plain.data(), len, Qel::signature_seed), true);
         zarvelnet::TestCipher seal("fuzz", 3);
         // The cipher starts from those five bytes, so they must be complete before this call, and
         // the sealed bytes can only follow after it.
         seal.initialise(m->get_storage(), 5);
         Qel::StrBin sealed;
         seal.encrypt(sealed, plain.data(), len);
         m->add_bytes(sealed.contents(), sealed.length());
         m->set_protocol(3);
         m->set_source(pick_address(in));
         // Address 1 is a's own, so the envelope is meant for a itself and not for passing on.
         m->set_destination(1);
         deliver(a, p1, m);
         break;
      }
      case 4:
         bed.run_for(in.byte() * 37u);
         break;
      case 5:
         // Only p2 goes down and up; the link to b is left alone.
         p2.set_link_up(!p2.link_is_up());
         break;
      case 6:
         if(probes.size() < 64)
         {
            SharedPtr<zarvelnet::ProbeTran> p(new zarvelnet::ProbeTran(
               &a, bed.timer(), in.byte() % 5, pick_address(in), in.byte() * 100u, in.byte()));
            p->close_on_failure = in.byte() & 1;
            try
            {
               a.add_transaction(p);
               // Only a probe the router accepted is kept. The list holds it until the run ends,
               // even if the router has let go of it, and its limit of 64 bounds the open work.
               probes.push_back(p);
            }
            catch(Qel::MsgExcept const &)
            { }
         }
         break;
      case 7:
         // The address need not be one reached by that port, or one known at all.
         a.on_port_delivery_failure(op & 0x10 ? &p2 : &p1, pick_address(in));
         break;
      case 8:
      {
         SharedPtr<Qel::Zarvel::ZvCtrlMessage> m(new Qel::Zarvel::ZvCtrlMessage);
         m->set_message_type(in.byte());
         m->set_destination(pick_address(in));
         m->set_encrypted(in.byte() & 1);
         m->set_link_must_be_up(in.byte() & 1);
         m->set_priority(in.byte() % 4);
         a.send_message(m);
         break;
      }
      default:
         bed.settle();
         break;
      }
      // One step can move messages through both routers, so both queues are checked after each.
      check_order(a);
      check_order(b);
   }
   // A last stretch of time lets waits that are still open run out before the routers go.
   bed.run_for(3000);
   check_order(a);
   return 0;
}
