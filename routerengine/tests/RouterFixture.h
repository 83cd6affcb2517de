/*
 * Gives the router tests a common ground: a node with address 1, two in-memory ports on one test
 * bed, and helpers that build messages and read them back. Tests feed the router through
 * incoming() and command() and then look at the queue, the ports' lists or the messages kept by
 * the router. Time passes only when a test runs the bed.
 */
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
      // Recorded before the base class handles it, so seen also holds messages the base rejects.
      // The handle keeps each one alive for later checks.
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
      // The body may be empty, in which case the length is 0 and the data pointer may be null.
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
      // Source and priority are left alone: the router fills in the source when sending, and a
      // test that cares about priority sets it. The type and number are the first two bytes, with
      // the rest appended after them.
      Qel::SharedPtr<ZvCtrlMessage> m(new ZvCtrlMessage);
      m->set_message_type(type);
      m->set_transaction_number(number);
      m->set_destination(destination);
      for(std::uint8_t b: rest)
         m->add_byte(b);
      return m;
   }

   // Makes a copy, so the result can be compared whole with an expected list and outlives the
   // message.
   inline Bytes bytes_of(Message const &m)
   {
      return Bytes(m.get_storage(), m.get_storage() + m.length());
   }

   // Joins parts with quote, comma, quote, as between quoted log fields: a and b give a","b. The
   // outer quotes are left off. An empty first part gets no separator after it, because the text
   // is then still empty.
   inline std::string sep(std::initializer_list<std::string> parts)
   {
      std::string rtn;
      for(std::string const &p: parts)
         rtn += (rtn.empty() ? "" : "\",\"") + p;
      return rtn;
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
         // The returned handle keeps the probe alive after the router has closed it, so a test can
         // still read its failures.
         Qel::SharedPtr<zarvelnet::ProbeTran> p(
            new zarvelnet::ProbeTran(&router, bed.timer(), priority, destination, time_out));
         router.add_transaction(p);
         return p;
      }

      bool is_open(Qel::SharedPtr<zarvelnet::ProbeTran> const &p) const
      {
         // Looks the probe up by number and destination together, the way the router's table is
         // keyed.
         return router.get_transactions().count(Qel::Zarvel::ZarvelTran::key_of(p->get_transaction_no(), p->get_destination())) != 0;
      }

      // The order of these members matters. The router uses the bed's timer and the ports use the
      // bed's wire and the router, so they are built in this order and destroyed in reverse.
      zarvelnet::TestBed bed;
      SeeingRouter router{bed.timer(), 7};
      zarvelnet::InMemoryPort p1{bed.wire, router, "p1"};
      zarvelnet::InMemoryPort p2{bed.wire, router, "p2"};
   };
}

#endif
