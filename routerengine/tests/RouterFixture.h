#ifndef ROUTERENGINE_TESTS_ROUTERFIXTURE_H
#define ROUTERENGINE_TESTS_ROUTERFIXTURE_H

#include "routerengine/Router.h"

#include "tools/zarvelnet/HookRouter.h"
#include "tools/zarvelnet/InMemoryPort.h"
#include "tools/zarvelnet/ProbeTran.h"
#include "tools/zarvelnet/TestBed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace routertest
{
   using Qel::Zarvel::Message;
   using Qel::Zarvel::ZvCtrlMessage;
   using message_handle = Qel::SharedPtr<Message>;
   using Bytes = std::vector<std::uint8_t>;

   // A router that also keeps every message delivered to it.
   class SeeingRouter: public zarvelnet::HookRouter
   {
   public:
      using HookRouter::HookRouter;
      bool on_message(message_handle const &message) override
      {
         seen.push_back(message);
         return HookRouter::on_message(message);
      }
      std::vector<message_handle> seen;
   };

   // A message as a port hands it in: its bytes, protocol and addresses.
   inline message_handle incoming(
      std::uint32_t protocol, std::uint16_t source, std::uint16_t destination, Bytes const &body,
      std::uint8_t hops = 0, std::uint16_t physical_source = 0)
   {
      message_handle m(new Message(body.data(), std::uint32_t(body.size()), 0, true));
      m->set_protocol(protocol);
      m->set_source(source);
      m->set_destination(destination);
      m->set_hop_count(hops);
      m->set_physical_source(physical_source);
      return m;
   }

   // A control message the node itself sends.
   inline Qel::SharedPtr<ZvCtrlMessage> command(
      std::uint16_t destination, std::uint8_t type, std::uint8_t number = 0, Bytes const &rest = {})
   {
      Qel::SharedPtr<ZvCtrlMessage> m(new ZvCtrlMessage);
      m->set_message_type(type);
      m->set_transaction_number(number);
      m->set_destination(destination);
      for(std::uint8_t b: rest)
         m->add_byte(b);
      return m;
   }

   inline Bytes bytes_of(Message const &m)
   {
      return Bytes(m.get_storage(), m.get_storage() + m.length());
   }

   inline std::string sep(std::initializer_list<std::string> parts)
   {
      std::string rtn;
      for(std::string const &p: parts)
         rtn += (rtn.empty() ? "" : "\",\"") + p;
      return rtn;
   }

   // The messages of that control type among those given, oldest first.
   inline std::vector<message_handle> of_type(std::vector<message_handle> const &messages, std::uint8_t type)
   {
      std::vector<message_handle> rtn;
      for(auto const &m: messages)
      {
         if(m->get_protocol() == 0 && m->length() >= 2 && m->get_storage()[0] == type)
            rtn.push_back(m);
      }
      return rtn;
   }

   // Whether the router's transaction log has the line.
   inline bool logged(zarvelnet::HookRouter const &router, std::string const &line)
   {
      for(auto const &l: router.tran_log)
      {
         if(l == line)
            return true;
      }
      return false;
   }

   // Node 1 with two in-memory ports and no peers.
   class RouterFixture: public ::testing::Test
   {
   protected:
      RouterFixture()
      {
         router.set_own_address(1);
      }

      // A probe added to the router.
      Qel::SharedPtr<zarvelnet::ProbeTran> probe(
         std::uint16_t destination, std::uint32_t time_out = 1000, std::uint32_t priority = 2)
      {
         Qel::SharedPtr<zarvelnet::ProbeTran> p(
            new zarvelnet::ProbeTran(&router, bed.timer(), priority, destination, time_out));
         router.add_transaction(p);
         return p;
      }

      // A static route whose next hop has been heard twice (a neighbour that
      // needs no hello), so that the focus comes without a hello first.
      void heard_route(std::uint16_t destination, zarvelnet::InMemoryPort &port, std::uint16_t neighbour)
      {
         router.add_static_route(destination, &port, neighbour);
         router.on_neighbour_heard(&port, neighbour, false);
         router.on_neighbour_heard(&port, neighbour, false);
      }

      // A neighbour confirmed by two hellos (a router from the second) and
      // heard since, so that it needs no hello.
      void confirmed(zarvelnet::InMemoryPort &port, std::uint16_t address, bool is_router)
      {
         router.on_neighbour_info(&port, address, is_router, 1, 60);
         router.on_neighbour_info(&port, address, is_router, 1, 60);
         router.on_neighbour_heard(&port, address, false);
      }

      // A control message from a neighbour (source and physical source the
      // same) arriving on the port for this node.
      void arrive(zarvelnet::InMemoryPort &port, std::uint16_t from, Bytes const &body)
      {
         router.on_port_message(&port, incoming(0, from, 1, body, 0, from));
      }

      // The type and number bytes of the last message of that type the port
      // collected, and the bytes after them; fails the test when there is none.
      Bytes last_sent(zarvelnet::InMemoryPort &port, std::uint8_t type)
      {
         bed.settle();
         auto const found = of_type(port.sent, type);
         EXPECT_FALSE(found.empty()) << "no message of type " << int(type);
         return found.empty() ? Bytes{} : bytes_of(*found.back());
      }

      bool is_open(Qel::SharedPtr<zarvelnet::ProbeTran> const &p) const
      {
         return router.get_transactions().count(Qel::Zarvel::ZarvelTran::key_of(p->get_transaction_no(), p->get_destination())) != 0;
      }

      zarvelnet::TestBed bed;
      SeeingRouter router{bed.timer(), 7};
      zarvelnet::InMemoryPort p1{bed.wire, router, "p1"};
      zarvelnet::InMemoryPort p2{bed.wire, router, "p2"};
   };
}

#endif
