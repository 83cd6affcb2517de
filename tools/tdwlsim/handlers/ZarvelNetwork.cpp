// The network of a Zarvel router, on a session attached to it: the nodes it
// knows, and its links, listed and then followed as they change.
#include "tools/tdwlsim/handlers/Handlers.h"

#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"

#include <optional>

namespace tdwlsim::handlers
{
   namespace
   {
      namespace type = protocol::type;
      namespace link_change = protocol::link_change;

      // Answers with the reason alone; the request's transaction is not repeated.
      void refuse_unsupported(Exchange &exchange)
      { exchange.reply(type::refused, ByteWriter().u4(protocol::refusal::unsupported).take()); }

      // Appends one link as 18 bytes and returns the same writer, so a caller can go on with take.
      // The device ids are not part of the link but are looked up in the scenario, which must
      // therefore be the one the router belongs to.
      ByteWriter &add_link(ByteWriter &out, Scenario const &scenario, ZarvelRouter const &router, ZarvelLink const &link)
      {
         return out.u2(link.node1)
            .u4(scenario.device_id_at(router, link.node1))
            .u1(link.node1_is_router ? 1 : 0)
            .u2(link.node2)
            .u4(scenario.device_id_at(router, link.node2))
            .u1(link.node2_is_router ? 1 : 0)
            .u4(link.response_time);
      }

      // Runs answer with the router of the request's session; a session
      // attached to no router has asked for no transaction of this family,
      // and one whose router is gone is ended.
      template <class Answer>
      void on_router_session(Exchange &exchange, Answer const &answer)
      {
         // The session holds the router's name, not the router, so each request finds it afresh in
         // the current scenario.
         SessionState const session = exchange.get_session();
         if(!session.router)
         {
            refuse_unsupported(exchange);
            return;
         }
         auto const transaction = ByteReader(exchange.get_request().body).u4().value_or(0);
         // Carries the outcome of the lookup out of with_scenario, so that the session is closed
         // after the scenario is let go. When it stays false, answer did not run and no reply was
         // sent.
         bool known = false;
         exchange.with_scenario([&](Scenario &scenario) {
            if(auto const *router = scenario.find_router(*session.router))
            {
               known = true;
               answer(scenario, *router, transaction);
            }
         });
         if(!known)
            exchange.close_session(exchange.get_request().session, protocol::end_reason::object_missing);
      }

      // A router without nodes still gets a reply, with a count of 0.
      void on_list_nodes(Exchange &exchange)
      {
         on_router_session(exchange, [&](Scenario const &, ZarvelRouter const &router, std::uint32_t transaction) {
            ByteWriter reply;
            reply.u4(transaction).u4(static_cast<std::uint32_t>(router.nodes.size()));
            for(auto const &node: router.nodes)
               reply.u2(node.address).u2(node.via_address).u4(node.response_time).wstr(node.device);
            exchange.reply(type::nodes_listed, reply.take());
         });
      }

      // The listing and the following are one step, so no change falls
      // between them.
      void on_follow_links(Exchange &exchange)
      {
         on_router_session(exchange, [&](Scenario const &scenario, ZarvelRouter const &router, std::uint32_t transaction) {
            ByteWriter reply;
            reply.u4(transaction).u4(static_cast<std::uint32_t>(router.links.size()));
            for(auto const &link: router.links)
               add_link(reply, scenario, router, link);
            exchange.reply(type::links_listed, reply.take());
            SessionState session = exchange.get_session();
            // The transaction is kept because every later link notice, and the final links_ended,
            // begins with it. Listing again replaces it.
            session.follows[type::follow_links] = transaction;
            exchange.set_session(session);
         });
      }

      // Finds the link between the same two nodes, whatever its response time or router flags;
      // those are left to same_link.
      ZarvelLink const *find_link(ZarvelRouter const &router, ZarvelLink const &like)
      {
         for(auto const &link: router.links)
            if(link.joins(like.node1, like.node2))
               return &link;
         return nullptr;
      }

      // Expects two links that join the same nodes, as find_link pairs them, and compares the
      // rest.
      bool same_link(ZarvelLink const &a, ZarvelLink const &b)
      {
         // the ends may be given in either order
         bool const straight = a.node1 == b.node1;
         // When the ends are swapped the flags must be compared crosswise: node 1 as router with
         // node 2 as plain node equals node 2 as plain node with node 1 as router, given equal
         // response times.
         bool const a1 = a.node1_is_router;
         bool const a2 = a.node2_is_router;
         return a.response_time == b.response_time &&
            (straight ? a1 == b.node1_is_router && a2 == b.node2_is_router
                      : a1 == b.node2_is_router && a2 == b.node1_is_router);
      }

      // One link change, with the link already written out, so only the transaction and the kind
      // have to be put before it for a session.
      struct Notice
      {
         std::uint16_t kind;
         Bytes link;
      };

      // The links of the router that came, went or changed.
      std::vector<Notice> link_notices(Scenario const &before, Scenario const &after, ZarvelRouter const &was, ZarvelRouter const &is)
      {
         std::vector<Notice> notices;
         for(auto const &link: was.links)
            if(find_link(is, link) == nullptr)
            {
               // A deleted link is written from the earlier scenario and router, where its device
               // ids belong; the later scenario may no longer have those devices.
               ByteWriter out;
               notices.push_back({link_change::deleted, add_link(out, before, was, link).take()});
            }
         for(auto const &link: is.links)
         {
            // No earlier link between these nodes means added; one that differs in response time
            // or router flags means changed. A link whose ends were merely swapped gives no
            // notice.
            auto const *old = find_link(was, link);
            if(old == nullptr || !same_link(*old, link))
            {
               ByteWriter out;
               notices.push_back({old == nullptr ? link_change::added : link_change::changed, add_link(out, after, is, link).take()});
            }
         }
         return notices;
      }

      // Tells every session that follows a router's links of their changes,
      // and ends the following when the router is gone.
      void on_scenario_change(Scenario const &before, Scenario const &after, Broadcast &broadcast)
      {
         broadcast.for_each_session([&](std::uint32_t connection, std::uint32_t session, SessionState const &state) {
            // A session needs both the following and a router; the router's name selects what is
            // compared for it.
            auto const follows = state.follows.find(type::follow_links);
            if(follows == state.follows.end() || !state.router)
               return;
            auto const *was = before.find_router(*state.router);
            auto const *is = after.find_router(*state.router);
            // Without an earlier router there is nothing to compare with. This also keeps
            // links_ended from being repeated at the next change, when the router is missing from
            // both scenarios.
            if(was == nullptr)
               return;
            if(is == nullptr)
            {
               broadcast.send(connection, session, type::links_ended, ByteWriter().u4(follows->second).take());
               return;
            }
            // The notices are worked out per session because each may be attached to a different
            // router. Deleted links come first, then added and changed ones.
            for(auto const &notice: link_notices(before, after, *was, *is))
               broadcast.send(connection, session, type::link_notice,
                  ByteWriter().u4(follows->second).u2(notice.kind).raw(notice.link).take());
         });
      }
   }

   // The watcher acts on what on_follow_links records, so the two must be registered together for
   // link changes to reach a session.
   void add_zarvel_network(Server &server)
   {
      server.set_handler(type::list_nodes, on_list_nodes);
      server.set_handler(type::follow_links, on_follow_links);
      server.add_watcher(on_scenario_change);
   }
}
