// The Zarvel nodes family: requests about one node of a router's network on
// a router session (ping, a carried control message, holding the
// communication resource, the node's settings as text), and a device's
// search for neighbours on its device session; each answered as the
// scenario's answers for the node say, or failed by their fault.
#include "tools/tdwlsim/handlers/Handlers.h"

#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tdwlsim::handlers
{
   namespace
   {
      namespace type = protocol::type;

      // Outcome numbers placed in the answers. Done means success for ping, control and write
      // alike, while failure differs: a ping of a node without answers gives 5, the control and
      // settings requests give 3.
      constexpr std::uint32_t done = 1;
      constexpr std::uint32_t unknown_node_ping = 5;
      constexpr std::uint32_t unreachable = 3;
      // The failure on_hold reports when the body is short or the scenario has no answers for the
      // node.
      constexpr std::uint32_t link_failed = 4;
      constexpr std::uint8_t echo_request = 20;
      constexpr std::uint8_t echo_answered = 0;
      constexpr std::uint8_t echo_unreachable = 1;
      constexpr std::int64_t nsec_per_msec = 1000000;

      // A range test, so it relies on the device_config numbers from get_settings to control being
      // contiguous.
      bool is_device_config(std::uint8_t message_type)
      {
         return message_type >= protocol::device_config::get_settings && message_type <= protocol::device_config::control;
      }

      // Used when a request comes on a session without the router or device it needs.
      void refuse_unsupported(Exchange &exchange)
      { exchange.reply(type::refused, ByteWriter().u4(protocol::refusal::unsupported).take()); }

      // Writes a signed 64-bit number as two u4, high half first. The cast to unsigned keeps the
      // bit pattern of negative values: -1 becomes eight bytes of FF.
      ByteWriter &i8(ByteWriter &writer, std::int64_t value)
      {
         auto const bits = static_cast<std::uint64_t>(value);
         return writer.u4(static_cast<std::uint32_t>(bits >> 32)).u4(static_cast<std::uint32_t>(bits));
      }

      // False when the fault took the request's place.
      bool answers_at_all(Exchange &exchange, Fault fault)
      {
         switch(fault)
         {
         case Fault::close_session:
            exchange.close_session(exchange.get_request().session, protocol::end_reason::out_of_resources);
            return false;
         case Fault::reject:
            exchange.reject(protocol::refusal::unsupported);
            return false;
         case Fault::drop_connection:
            exchange.drop_connection();
            return false;
         case Fault::none:
            break;
         }
         return true;
      }

      // With cut set, the body is shortened to its first 4 bytes, which in these answers is the
      // transaction number, so the client gets a message that ends too early. Bodies of 4 bytes or
      // fewer go out as they are.
      void reply(Exchange &exchange, std::uint32_t reply_type, Bytes body, bool cut)
      {
         if(cut && body.size() > 4)
            body.resize(4);
         exchange.reply(reply_type, body);
      }

      // What a request about a node needs: the router session it came on
      // and the scenario's answers for the node, copied under the lock.
      struct About
      {
         std::optional<NodeAnswers> answers;
         // Held beside the answers so that a node without answers still reads as no fault and not
         // cut.
         Fault fault = Fault::none;
         bool cut = false;
      };

      // Common path of the node requests: checks for a router session, looks the node up, runs use
      // inside with_scenario and then acts on the node's fault. False means the request has been
      // dealt with and the caller must not reply.
      template <class Use>
      bool on_router_session(Exchange &exchange, std::uint16_t node, Use const &use)
      {
         if(!exchange.get_session().router)
         {
            refuse_unsupported(exchange);
            return false;
         }
         About about;
         exchange.with_scenario([&](Scenario &scenario) {
            // Looked up with find, so that asking about an unknown node does not add it to the
            // scenario. Callers pass node 0 when the body is too short to hold one.
            auto const found = scenario.node_answers.find(node);
            if(found != scenario.node_answers.end())
            {
               about.answers = found->second;
               about.fault = found->second.fault;
               about.cut = found->second.cut_answers;
            }
            // Runs for unknown nodes and for nodes with a fault as well, since the fault is acted
            // on only afterwards. A use that changes the scenario has to check for both itself.
            use(scenario, about);
         });
         return answers_at_all(exchange, about.fault);
      }

      void on_ping(Exchange &exchange)
      {
         ByteReader body(exchange.get_request().body);
         auto const transaction = body.u4();
         auto const node = body.u2();
         auto const size = body.u2();
         bool counts = false;
         About about;
         if(!on_router_session(exchange, node.value_or(0), [&](Scenario &scenario, About const &found) {
               counts = scenario.counts_ping_bytes();
               about = found;
               // Each ping takes the first outcome off the script in the scenario and uses it in
               // place of ping_outcome. With a script of 5, 1 the first ping reports 5, the second
               // 1, and later ones the plain ping_outcome.
               if(about.answers && !about.answers->ping_script.empty())
               {
                  auto &script = scenario.node_answers[node.value_or(0)].ping_script;
                  about.answers->ping_outcome = script.front();
                  script.erase(script.begin());
               }
            }))
            return;
         ByteWriter out;
         out.u4(transaction.value_or(0));
         std::uint32_t outcome = unknown_node_ping;
         std::int64_t sent = 0;
         std::int64_t back = 0;
         std::uint16_t bytes = 0;
         // Otherwise the defaults stand: outcome 5 with zero times and a zero byte count. An unset
         // ping_bytes means that the size asked for came back.
         if(transaction && node && size && about.answers)
         {
            outcome = about.answers->ping_outcome;
            sent = about.answers->ping_sent;
            back = about.answers->ping_back;
            bytes = about.answers->ping_bytes.value_or(*size);
         }
         out.u4(outcome);
         if(counts)
            out.u2(bytes);
         i8(i8(out, sent), back);
         // A successful ping carries a third 64-bit number, here 0. The answer is then 32 bytes,
         // or 34 with the byte count; a failed one is 24 or 26.
         if(outcome == done)
            i8(out, 0);
         reply(exchange, type::node_pinged, out.take(), about.cut);
      }

      // Answers a carried message in one of three ways: by the node's DeviceConfig, as an echo, or
      // by returning the content unchanged. A missing field or an unknown node gives the bare
      // outcome 3.
      void on_control(Exchange &exchange)
      {
         ByteReader body(exchange.get_request().body);
         auto const transaction = body.u4();
         auto const message_type = body.u1();
         // These unnamed reads, and the two u4 after the node, step over fields that are not used;
         // without them the node and the length would be read from the wrong place.
         body.u1();
         body.u1();
         auto const node = body.u2();
         body.u4();
         body.u4();
         auto const length = body.u4();
         std::optional<Bytes> content;
         // A length greater than what is left leaves content empty, which is answered as
         // unreachable below. A length of 0 is valid and gives empty content.
         if(length && *length <= body.remaining())
            content = body.raw(*length);
         About about;
         std::optional<NodeAnswers> echoed;
         std::optional<DeviceConfig::Reply> configured;
         bool configures = false;
         auto const elapsed = exchange.running_for();
         if(!on_router_session(exchange, node.value_or(0), [&](Scenario &scenario, About const &found) {
               about = found;
               // the device keeps what it was told, so it answers in place
               auto const here = scenario.node_answers.find(node.value_or(0));
               // The configuration answers only if the node has no fault and its control outcome
               // is done; otherwise its state must not change, because the client will not hear of
               // a success.
               if(content && message_type && here != scenario.node_answers.end() && here->second.device_config &&
                  is_device_config(*message_type) && here->second.fault == Fault::none &&
                  here->second.control_outcome == done)
               {
                  configures = true;
                  configured = here->second.device_config->answer(*message_type, *content, elapsed);
               }
               if(content && content->size() >= 2)
               {
                  // For an echo, the first two content bytes name the node to be reached, which
                  // may differ from the node carrying the message. It is looked up here because
                  // the scenario is at hand only inside this callback.
                  auto const echoed_node = ByteReader(*content).u2();
                  auto const other = scenario.node_answers.find(echoed_node.value_or(0));
                  if(other != scenario.node_answers.end())
                     echoed = other->second;
               }
            }))
            return;
         ByteWriter out;
         out.u4(transaction.value_or(0));
         if(!transaction || !message_type || !content || !about.answers)
         {
            out.u4(unreachable);
            reply(exchange, type::control_carried, out.take(), about.cut);
            return;
         }
         // Separate from configured, because an empty configured could mean either no
         // configuration message or a device that stayed silent.
         if(configures)
         {
            // a device that does not answer is a message the router could not deliver
            if(!configured)
               out.u4(unreachable);
            else
               out.u4(done).u1(configured->type).u1(static_cast<std::uint8_t>(*transaction))
                  .u4(static_cast<std::uint32_t>(configured->body.size())).raw(configured->body)
                  .u4(about.answers->control_value);
            reply(exchange, type::control_carried, out.take(), about.cut);
            return;
         }
         out.u4(about.answers->control_outcome);
         if(about.answers->control_outcome == done)
         {
            Bytes answer;
            if(*message_type == echo_request)
            {
               // A result set by the scenario wins; without one, the echo succeeds exactly when
               // the scenario has answers for the named node.
               std::uint8_t const result = about.answers->echo_result.value_or(echoed ? echo_answered : echo_unreachable);
               ByteWriter echo;
               echo.u1(result);
               // The round trip in whole milliseconds, rounded down: 12500000 between sent and
               // back gives 12. It is left out when a forced success names a node without answers.
               if(result == echo_answered && echoed)
                  echo.u4(static_cast<std::uint32_t>((echoed->ping_back - echoed->ping_sent) / nsec_per_msec));
               answer = echo.take();
            }
            else
               answer = *content;
            // Only the low byte of the transaction fits here: 0x1234 is sent as 0x34. The full
            // number is already at the head of the answer.
            out.u1(*message_type).u1(static_cast<std::uint8_t>(*transaction));
            out.u4(static_cast<std::uint32_t>(answer.size())).raw(answer);
            out.u4(about.answers->control_value);
         }
         reply(exchange, type::control_carried, out.take(), about.cut);
      }

      void on_hold(Exchange &exchange)
      {
         ByteReader body(exchange.get_request().body);
         auto const transaction = body.u4();
         auto const node = body.u2();
         auto const option = body.u4();
         About about;
         if(!on_router_session(exchange, node.value_or(0), [&](Scenario &, About const &found) { about = found; }))
            return;
         // Starts as a failure, and the scenario's own value replaces it once the request is
         // complete and the node known. An empty value then means the hold is granted.
         std::optional<std::uint32_t> failure = link_failed;
         std::uint32_t confirmations = 0;
         if(transaction && node && option && about.answers)
         {
            failure = about.answers->resource_failure;
            confirmations = about.answers->resource_confirmations;
         }
         if(failure)
         {
            reply(exchange, type::node_lost, ByteWriter().u4(transaction.value_or(0)).u4(*failure).take(), about.cut);
            return;
         }
         // Each confirmation is a message of its own without a body. With 0 confirmations the
         // client hears nothing, neither success nor failure.
         for(std::uint32_t i = 0; i < confirmations; ++i)
            exchange.reply(type::node_held);
      }

      // Name/value texts; nothing when the body does not read to its end.
      std::optional<std::vector<std::pair<std::string, std::string>>> read_pairs(ByteReader &body, bool with_values)
      {
         // A count larger than the items present gives nothing at all, not the items read so far.
         // Bytes after the last item are not looked at.
         auto const count = body.u4();
         if(!count)
            return std::nullopt;
         std::vector<std::pair<std::string, std::string>> rtn;
         // the count is the peer's word only: each item is read before it is kept
         for(std::uint32_t i = 0; i < *count; ++i)
         {
            auto name = body.text();
            if(!name)
               return std::nullopt;
            std::string value;
            // Without values the body holds names alone, and each pair gets an empty second text.
            if(with_values)
            {
               auto read = body.text();
               if(!read)
                  return std::nullopt;
               value = std::move(*read);
            }
            rtn.emplace_back(std::move(*name), std::move(value));
         }
         return rtn;
      }

      void on_read_settings(Exchange &exchange)
      {
         ByteReader body(exchange.get_request().body);
         auto const transaction = body.u4();
         auto const node = body.u2();
         auto const names = read_pairs(body, false);
         About about;
         if(!on_router_session(exchange, node.value_or(0), [&](Scenario &, About const &found) { about = found; }))
            return;
         ByteWriter out;
         out.u4(transaction.value_or(0));
         std::vector<std::pair<std::string, std::string>> settings;
         std::uint32_t outcome = unreachable;
         if(transaction && node && names && about.answers)
         {
            // The matching settings are sent whatever this outcome is; a caller's missing field or
            // an unknown node gives outcome 3 and a count of 0.
            outcome = about.answers->read_outcome;
            for(auto const &[name, value]: about.answers->settings)
            {
               // An empty list of names asks for every setting. Names the node does not have are
               // left out without an error, and the answer follows the order of the node's
               // settings, not of the request.
               bool asked = names->empty();
               for(auto const &wanted: *names)
                  asked = asked || wanted.first == name;
               if(asked)
                  settings.emplace_back(name, value);
            }
         }
         out.u4(outcome).u4(static_cast<std::uint32_t>(settings.size()));
         for(auto const &[name, value]: settings)
            out.text(name).text(value);
         reply(exchange, type::node_settings_read, out.take(), about.cut);
      }

      void on_write_settings(Exchange &exchange)
      {
         ByteReader body(exchange.get_request().body);
         auto const transaction = body.u4();
         auto const node = body.u2();
         auto const pairs = read_pairs(body, true);
         std::uint32_t outcome = unreachable;
         std::uint32_t value = 0;
         About about;
         if(!on_router_session(exchange, node.value_or(0), [&](Scenario &scenario, About const &found) {
               about = found;
               // The fault is tested here because on_router_session acts on it only after this
               // callback; without the test a rejected write would still change the node.
               if(!transaction || !node || !pairs || !found.answers || found.fault != Fault::none)
                  return;
               auto &answers = scenario.node_answers[*node];
               // Each complete write is recorded, even one the scenario answers with a failure.
               // The settings themselves change only on outcome 1, and a name given twice keeps
               // its last value.
               answers.writes.push_back(*pairs);
               outcome = answers.write_outcome;
               value = answers.write_value;
               if(outcome == done)
                  for(auto const &[name, text]: *pairs)
                     answers.settings[name] = text;
            }))
            return;
         reply(exchange, type::node_settings_written,
            ByteWriter().u4(transaction.value_or(0)).u4(outcome).u4(value).take(), about.cut);
      }

      // Works on the device of the session instead of a router's node, so it does not go through
      // on_router_session but follows the same order: look up in the scenario, act on the fault,
      // then answer.
      void on_search(Exchange &exchange)
      {
         auto const device = exchange.get_session().device;
         if(!device)
         {
            refuse_unsupported(exchange);
            return;
         }
         auto const transaction = ByteReader(exchange.get_request().body).u4();
         bool known = false;
         std::optional<NeighbourSearch> search;
         exchange.with_scenario([&](Scenario &scenario) {
            known = scenario.find_device(*device) != nullptr;
            if(auto const *found = scenario.find_search(*device))
               search = *found;
         });
         // The session was attached to a device that the scenario no longer has, so it is closed
         // instead of answered.
         if(!known)
         {
            exchange.close_session(exchange.get_request().session, protocol::end_reason::object_missing);
            return;
         }
         // A device without search answers of its own gets the defaults of NeighbourSearch.
         NeighbourSearch const answers = search.value_or(NeighbourSearch{});
         if(!answers_at_all(exchange, answers.fault))
            return;
         if(!transaction || answers.failure)
         {
            // A body without a transaction also ends here, with transaction 0 and, unless the
            // scenario sets a failure, code 0.
            Bytes out = ByteWriter().u4(transaction.value_or(0)).u4(answers.failure.value_or(0)).take();
            reply(exchange, type::search_failed, out, answers.cut_answers);
            return;
         }
         // As with on_hold, 0 confirmations leave the request without an answer.
         for(std::uint32_t i = 0; i < answers.confirmations; ++i)
            exchange.reply(type::search_started);
      }
   }

   // No watcher is added: these families answer requests and do not report later changes of the
   // scenario.
   void add_nodes(Server &server)
   {
      server.set_handler(type::ping_node, on_ping);
      server.set_handler(type::carry_control, on_control);
      server.set_handler(type::hold_node, on_hold);
      server.set_handler(type::read_node_settings, on_read_settings);
      server.set_handler(type::write_node_settings, on_write_settings);
      server.set_handler(type::search_neighbours, on_search);
   }
}
