// The Zarvel routers family: listing the routers in either form and telling
// the listing sessions of routers that come and go, opening a router's
// session (which takes the logon of the session that asked), and resetting a
// router's routes on that session.
#include "tools/tdwlsim/handlers/Handlers.h"

#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"

#include <optional>

namespace tdwlsim::handlers
{
   namespace
   {
      namespace type = protocol::type;
      namespace change = protocol::router_change;
      namespace outcome = protocol::router_outcome;

      // Second field of the routers_v1 reply, between the transaction and the router count; a
      // listing that is refused does not carry it.
      constexpr std::uint32_t listed = 1;
      // Highest node that on_reset accepts: 4095 itself passes, 4096 gives bad_address.
      constexpr std::uint16_t broadcast_node = 4095;
      // Last resort in open_router, used when neither the router nor the asking session has an
      // access level.
      constexpr std::uint32_t default_router_access = 5000;

      // The body holds only the reason, without the request's transaction.
      void refuse_unsupported(Exchange &exchange)
      { exchange.reply(type::refused, ByteWriter().u4(protocol::refusal::unsupported).take()); }

      // Followings are kept per request type, so a second listing of the same type replaces the
      // transaction: after listings with 7 and then 9, later notices carry 9.
      void follow(Exchange &exchange, std::uint32_t request, std::uint32_t transaction)
      {
         // This is a copy, so the new entry takes effect only through set_session.
         SessionState session = exchange.get_session();
         session.follows[request] = transaction;
         exchange.set_session(session);
      }

      // The listing and the following are one step, so no change falls
      // between them.
      void on_list_by_address(Exchange &exchange)
      {
         // A body too short for a transaction is still answered, with transaction 0.
         auto const transaction = ByteReader(exchange.get_request().body).u4().value_or(0);
         exchange.with_scenario([&](Scenario &scenario) {
            // The scenario's routers go either by address or by name. The two listings test this
            // the opposite way round, so a given scenario answers one and refuses the other.
            if(scenario.names_routers())
            {
               refuse_unsupported(exchange);
               return;
            }
            ByteWriter reply;
            // With transaction 7 and routers at addresses 1 and 2 the body reads 7, 1, 2 as u4,
            // then 1, 2 as u2.
            reply.u4(transaction).u4(listed).u4(static_cast<std::uint32_t>(scenario.routers.size()));
            for(auto const &router: scenario.routers)
               reply.u2(router.address);
            exchange.reply(type::routers_v1, reply.take());
            follow(exchange, type::list_routers_v1, transaction);
         });
      }

      // Sends one notice per router, in the same layout as the later change notices, and then
      // routers_listed to mark the end. A scenario without routers gives routers_listed alone. As
      // with the listing by address, listing and following happen inside one with_scenario.
      void on_list_by_name(Exchange &exchange)
      {
         auto const transaction = ByteReader(exchange.get_request().body).u4().value_or(0);
         exchange.with_scenario([&](Scenario &scenario) {
            if(!scenario.names_routers())
            {
               refuse_unsupported(exchange);
               return;
            }
            for(auto const &router: scenario.routers)
               exchange.reply(type::router_notice, ByteWriter().u4(transaction).u4(change::appeared).wstr(router.name).take());
            exchange.reply(type::routers_listed, ByteWriter().u4(transaction).take());
            follow(exchange, type::list_routers, transaction);
         });
      }

      // Attaches the router session to the router with the logon of the
      // session that asked, then tells it its access and address.
      void open_router(
         Exchange &exchange, std::uint32_t reply_type, std::uint32_t transaction, std::uint32_t router_session,
         ZarvelRouter const &router)
      {
         SessionState const asking = exchange.get_session();
         // The logon is shared before the router session's state is read below; a copy read
         // earlier would put the old state back when it is set.
         exchange.share_logon(router_session);
         SessionState session = exchange.get_session(router_session);
         // The session keeps the router's name even when it was opened by address. Later requests
         // look the name up again, so they notice a router that has gone.
         session.router = router.name;
         exchange.set_session(router_session, session);
         // The outcome answers the asking session, while the access and location that follow go to
         // the router session.
         exchange.reply(reply_type, ByteWriter().u4(transaction).u4(outcome::opened).take());
         // The router's own level wins, then the asking session's, then the default: with none on
         // the router and 3000 on the asking session the result is 3000, with neither it is 5000.
         std::uint32_t const access = router.access_level.value_or(asking.access_level.value_or(default_router_access));
         exchange.send(router_session, type::router_access, ByteWriter().u4(access).take());
         exchange.send(router_session, type::router_location, ByteWriter().u2(router.address).take());
      }

      // Shared by both forms of opening. The flag by_name decides which field is read from the
      // body and which kind of scenario is accepted; find then looks the router up, and is called
      // only once its own field is known to be present.
      template <class Find>
      void on_open(Exchange &exchange, bool by_name, std::uint32_t reply_type, Find const &find)
      {
         ByteReader body(exchange.get_request().body);
         auto const transaction = body.u4();
         std::optional<Qel::StrUni> name;
         std::optional<std::uint16_t> address;
         if(by_name)
            name = body.wstr();
         else
            address = body.u2();
         auto const router_session = body.u4();
         exchange.with_scenario([&](Scenario &scenario) {
            // The form is checked before the fields, so a request in the wrong form is refused
            // even when its body is incomplete.
            if(scenario.names_routers() != by_name)
            {
               refuse_unsupported(exchange);
               return;
            }
            std::uint32_t result = outcome::bad_request;
            ZarvelRouter const *router = nullptr;
            // The router session must be neither 0 nor the session that asks: a request on session
            // 3 that names session 3 gets bad_request, and no lookup is made.
            if(transaction && (name || address) && router_session && *router_session != 0 &&
               *router_session != exchange.get_request().session)
            {
               router = find(scenario, name, address);
               result = router ? outcome::opened : outcome::unknown_router;
            }
            // A router is found only after all the fields were checked, which is what allows
            // transaction and router_session to be dereferenced here.
            if(router)
               open_router(exchange, reply_type, *transaction, *router_session, *router);
            else
               exchange.reply(reply_type, ByteWriter().u4(transaction.value_or(0)).u4(result).take());
         });
      }

      void on_open_by_name(Exchange &exchange)
      {
         // Dereferencing name is allowed because on_open reads no address in this form, so its
         // check passes only with a name.
         on_open(exchange, true, type::router_opened, [](Scenario &scenario, auto const &name, auto const &) {
            return scenario.find_router(*name);
         });
      }

      void on_open_by_address(Exchange &exchange)
      {
         // The address is present here for the same reason: in this form on_open leaves name
         // empty.
         on_open(exchange, false, type::router_opened_v1, [](Scenario &scenario, auto const &, auto const &address) {
            return scenario.find_router_at(*address);
         });
      }

      void on_reset(Exchange &exchange)
      {
         SessionState const session = exchange.get_session();
         if(!session.router)
         {
            refuse_unsupported(exchange);
            return;
         }
         ByteReader body(exchange.get_request().body);
         auto const transaction = body.u4();
         auto const node = body.u2();
         auto const mode = body.u1();
         // Stands unless the lookup below replaces it, so a body that is cut short ends as
         // bad_address.
         std::uint32_t result = protocol::reset_result::bad_address;
         exchange.with_scenario([&](Scenario &scenario) {
            // The router is looked up before the fields count, so a missing router gives
            // unreachable whatever the body holds. Otherwise nodes 1 to 4095 give the result
            // stored with the router, and node 0 gives bad_address.
            auto const *router = scenario.find_router(*session.router);
            if(router == nullptr)
               result = protocol::reset_result::unreachable;
            else if(transaction && node && mode && *node != 0 && *node <= broadcast_node)
               result = router->reset_result;
         });
         exchange.reply(type::routes_reset, ByteWriter().u4(transaction.value_or(0)).u4(result).take());
      }

      // Routers are compared by name alone, so one that keeps its name but changes otherwise
      // counts as neither gone nor new.
      bool has_router_named(std::vector<ZarvelRouter> const &routers, Qel::StrUni const &name)
      {
         for(auto const &router: routers)
            if(router.name == name)
               return true;
         return false;
      }

      // Tells every listing session of the routers that came and went.
      void on_scenario_change(Scenario const &before, Scenario const &after, Broadcast &broadcast)
      {
         // Built once for all sessions. Vanished routers come before appeared ones, so a session
         // hears of a replaced router's end before its successor.
         std::vector<std::pair<std::uint32_t, ZarvelRouter>> notices;
         for(auto const &router: before.routers)
            if(!has_router_named(after.routers, router.name))
               notices.emplace_back(change::vanished, router);
         for(auto const &router: after.routers)
            if(!has_router_named(before.routers, router.name))
               notices.emplace_back(change::appeared, router);
         if(notices.empty())
            return;
         broadcast.for_each_session([&](std::uint32_t connection, std::uint32_t session, SessionState const &state) {
            // Each notice carries the transaction stored by follow, and the request type selects
            // name or address. Followings of other types share this map and match neither branch.
            for(auto const &[request, transaction]: state.follows)
               for(auto const &[kind, router]: notices)
               {
                  if(request == type::list_routers)
                     broadcast.send(connection, session, type::router_notice,
                        ByteWriter().u4(transaction).u4(kind).wstr(router.name).take());
                  else if(request == type::list_routers_v1)
                     broadcast.send(connection, session, type::router_notice_v1,
                        ByteWriter().u4(transaction).u4(kind).u2(router.address).take());
               }
         });
      }
   }

   // The watcher belongs with the two listing handlers: they record the followings, and it alone
   // sends the notices for them.
   void add_routers(Server &server)
   {
      server.set_handler(type::list_routers_v1, on_list_by_address);
      server.set_handler(type::list_routers, on_list_by_name);
      server.set_handler(type::open_router_v1, on_open_by_address);
      server.set_handler(type::open_router, on_open_by_name);
      server.set_handler(type::reset_routes, on_reset);
      server.add_watcher(on_scenario_change);
   }
}
