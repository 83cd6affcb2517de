// The communication resource of a device, on its device session: the hold
// (356) and the older request to keep the device connected (273). A hold
// granted is kept in the session's state until the session ends or a timed
// change ends the device's holds.
#include "tools/tdwlsim/handlers/Handlers.h"

#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"
#include "tools/tdwlsim/handlers/SessionDevice.h"

namespace tdwlsim::handlers
{
   namespace
   {
      namespace type = protocol::type;

      // The two values of connect_outcome that on_keep_connected acts on: 1 leaves a hold in the
      // session and 4 adds a text to the answer. Other outcomes go out as the bare number.
      constexpr std::uint32_t connected = 1;
      constexpr std::uint32_t unreachable = 4;

      std::uint8_t wire_bool(bool value)
      { return value ? 1 : 0; }

      // The device's answers, or nothing when the request has no device to
      // ask about (then it has been answered already).
      std::optional<CommResource> device_answers(Exchange &exchange)
      {
         // The answers are copied out of the callback, so the handlers can go on using them after
         // with_session_device has returned. Empty means the callback did not run, and the caller
         // must then send nothing more.
         std::optional<CommResource> rtn;
         with_session_device(exchange, [&](Device const &device) { rtn = device.comm_resource; });
         return rtn;
      }

      // Reads the whole session state, changes the hold and writes it back, so the other fields
      // survive. The state has room for one hold: a second grant replaces the first, whichever of
      // the two requests made it.
      void record_hold(Exchange &exchange, ResourceHold const &hold)
      {
         SessionState session = exchange.get_session();
         session.hold = hold;
         exchange.set_session(session);
      }

      void on_hold(Exchange &exchange)
      {
         ByteReader body(exchange.get_request().body);
         auto const transaction = body.u4();
         auto const option = body.u4();
         auto const answers = device_answers(exchange);
         if(!answers)
            return;
         // A body too short for both numbers is refused like a scenario failure. With 4 bytes the
         // transaction is echoed, with fewer it is 0; the failure code is 0 unless the scenario
         // sets one.
         if(!transaction || !option || answers->hold_failure)
         {
            exchange.reply(type::device_released,
               ByteWriter().u4(transaction.value_or(0)).u4(answers->hold_failure.value_or(0)).take());
            return;
         }
         // The device's holds_ended number is stored as the hold's epoch. A hold granted at 2
         // counts while the device still says 2 and is over once it says 3, without the session
         // being touched.
         record_hold(exchange, ResourceHold{type::hold_device, *transaction, *option, answers->holds_ended});
         exchange.reply(type::device_held);
      }

      void on_keep_connected(Exchange &exchange)
      {
         ByteReader body(exchange.get_request().body);
         auto const transaction = body.u4();
         auto const option = body.u4();
         // The flags must be present, but their values do not change the answer.
         auto const flag_b = body.u1();
         auto const flag_a = body.u1();
         auto const answers = device_answers(exchange);
         if(!answers)
            return;
         if(!transaction || !option || !flag_b || !flag_a)
         {
            exchange.reply(type::connection_kept, ByteWriter().u4(transaction.value_or(0)).u4(0).take());
            return;
         }
         // Goes out before connection_kept, and only if the scenario sets at least one of the two
         // states; the unset one is sent as 0.
         if(answers->connect_shut_down || answers->connect_state)
            exchange.reply(type::connection_state, ByteWriter()
               .u4(*transaction)
               .u1(wire_bool(answers->connect_shut_down.value_or(false)))
               .u1(wire_bool(answers->connect_state.value_or(false)))
               .take());
         ByteWriter out;
         out.u4(*transaction).u4(answers->connect_outcome);
         if(answers->connect_outcome == unreachable)
            out.wstr(answers->connect_text);
         if(answers->connect_outcome == connected)
            record_hold(exchange, ResourceHold{type::keep_connected, *transaction, *option, answers->holds_ended});
         exchange.reply(type::connection_kept, out.take());
      }

      // Holds of a device whose holds have just been ended hear why.
      void on_scenario_change(Scenario const &before, Scenario const &after, Broadcast &broadcast)
      {
         broadcast.for_each_session([&](std::uint32_t connection, std::uint32_t session, SessionState const &state) {
            if(!state.device || !state.hold)
               return;
            auto const *was = before.find_device(*state.device);
            auto const *is = after.find_device(*state.device);
            // Sends only on the change that ends this hold: at epoch 2, a step from 2 to 3 is
            // told, a later one from 3 to 4 is not. The stale hold stays in the session state, so
            // without the first test it would be told again.
            if(was == nullptr || is == nullptr || was->comm_resource.holds_ended != state.hold->epoch ||
               is->comm_resource.holds_ended == state.hold->epoch)
               return;
            if(state.hold->request_type == type::hold_device)
               broadcast.send(connection, session, type::device_released,
                  ByteWriter().u4(state.hold->transaction).u4(is->comm_resource.end_reason).take());
            else
               broadcast.send(connection, session, type::connection_state,
                  ByteWriter().u4(state.hold->transaction).u1(wire_bool(true)).u1(wire_bool(false)).take());
         });
      }
   }

   std::optional<ResourceHold> resource_hold(Server const &server, std::uint32_t session, std::uint32_t connection)
   {
      auto const state = server.session_state(session, connection);
      if(!state || !state->hold || !state->device)
         return std::nullopt;
      // The scenario is held in a local variable because device points into it.
      auto const scenario = server.get_scenario();
      auto const *device = scenario.find_device(*state->device);
      // Session state can still carry a hold that has ended, so it counts only while the epochs
      // match.
      if(device == nullptr || device->comm_resource.holds_ended != state->hold->epoch)
         return std::nullopt;
      return state->hold;
   }

   void add_comm_resource(Server &server)
   {
      server.set_handler(type::hold_device, on_hold);
      server.set_handler(type::keep_connected, on_keep_connected);
      server.add_watcher(on_scenario_change);
   }
}
