/*
 * Takes a client from the logon to a session attached to a named router. A start checks and
 * advances the state and hands over to the client base; on_started opens the second session and
 * asks for the attachment, by name or, for older interfaces, by address. The reply comes through
 * on_message to on_attach_reply, which either makes the router ready or reports a failure and
 * finishes. Failures of the logon, of either session and of the attachment all end in
 * on_router_failure. The state moves from standby through starting and requested to ready, and
 * only finish brings it back to standby.
 */
#include "messaging/zvrouter/ZvRouterBase.h"

#include "messaging/ClientTransaction.h"
#include "messaging/MessageTypes.h"
#include "messaging/Router.h"

#include "core/VersionNumber.h"

#include <stdexcept>

namespace Ivra::ZvRouter
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;

      // by client-base failure, from 1
      std::uint32_t const by_client_failure[] = {
         ZvRouterBase::router_failure_invalid_logon, ZvRouterBase::router_failure_session_failed,
         ZvRouterBase::router_failure_unsupported, ZvRouterBase::router_failure_security_blocked};

      // The last interface that names routers by address.
      VersionNumber const last_address_version("1.3.4.7");

      // Values of the second field of an attach reply; a value other than these two is reported as
      // router_failure_unknown.
      constexpr std::uint32_t attached = 1;
      constexpr std::uint32_t router_refused = 2;

      // Leading decimal digits, as a standard conversion reads them: none
      // give 0, too many saturate.
      std::uint32_t decimal_value(Qel::StrUni const &text)
      {
         std::uint32_t rtn = 0;
         std::uint32_t i = 0;
         // Only spaces and tabs are skipped. A sign is not a digit, so "-5" gives 0, while "12ab"
         // gives 12.
         while(i < text.length() && (text[i] == L' ' || text[i] == L'\t'))
            ++i;
         for(; i < text.length() && text[i] >= L'0' && text[i] <= L'9'; ++i)
         {
            std::uint32_t const digit = static_cast<std::uint32_t>(text[i] - L'0');
            // Tests before multiplying, so the sum cannot wrap. With rtn at 429496729 a digit 5
            // still fits and gives 4294967295; a digit 6 saturates.
            if(rtn > (0xFFFFFFFFu - digit) / 10)
               return 0xFFFFFFFFu;
            rtn = rtn * 10 + digit;
         }
         return rtn;
      }
   }

   // The access level of 5000 holds until the server sends another one, and finish does not reset
   // it.
   ZvRouterBase::ZvRouterBase():
      router_access_level(5000),
      router_session(0),
      router_state(router_state_standby),
      router_address(0),
      finishing_after_refusal(false)
   { }

   ZvRouterBase::~ZvRouterBase()
   { ZvRouterBase::finish(); }

   void ZvRouterBase::set_router_name(Qel::StrUni const &name)
   {
      // The name is read again in on_started, so it must not change once a start is under way.
      if(router_state != router_state_standby)
         throw exc_invalid_state();
      router_name = name;
   }

   void ZvRouterBase::check_start()
   {
      if(router_state != router_state_standby)
         throw exc_invalid_state();
      if(router_name.length() == 0)
         throw std::invalid_argument("Zarvel Router name not specified");
      // Set before the base start runs, so another start is refused from here until finish.
      router_state = router_state_starting;
   }

   void ZvRouterBase::start(Qel::SharedPtr<Qel::Messaging::Router> router)
   {
      check_start();
      ClientBase::start(router);
   }

   void ZvRouterBase::start(ClientBase *other_client, bool re_logon)
   {
      check_start();
      ClientBase::start(other_client, re_logon);
   }

   void ZvRouterBase::finish()
   {
      auto const &router = get_router();
      // The session is closed while the router is still at hand, before the base finishes. Without
      // a session there is nothing to close, which also makes a repeated finish harmless at this
      // point.
      if(router.get_rep() != nullptr && router_session != 0)
         router->close_session(router_session);
      router_session = 0;
      router_address = 0;
      router_state = router_state_standby;
      ClientBase::finish();
   }

   void ZvRouterBase::on_started()
   {
      // Set before the request goes out, because on_message accepts an attach reply only in this
      // state.
      router_state = router_state_requested;
      router_session = get_router()->open_session(this);
      if(router_session == 0)
      {
         // no session can be opened beside the logon's: the link is gone
         on_router_failure(router_failure_session_failed);
         return;
      }
      if(get_interface_version() > last_address_version)
      {
         // The new session's number travels as a field of the request, which tells the server
         // which session to attach to the router.
         auto request = new_message(types::router_attach);
         request.add_uint4(next_transaction(), true);
         request.add_wstr(router_name);
         request.add_uint4(router_session, true);
         send_request(request);
      }
      else
      {
         // Only the low 16 bits are kept: "70000" becomes 4464, and a name without leading digits
         // becomes 0. The address is readable from here on, before the server has confirmed the
         // attachment.
         router_address = static_cast<std::uint16_t>(decimal_value(router_name) & 0xFFFF);
         auto request = new_message(types::router_attach_by_address);
         request.add_uint4(next_transaction(), true);
         request.add_uint2(router_address, true);
         request.add_uint4(router_session, true);
         send_request(request);
      }
   }

   void ZvRouterBase::on_session_closed(
      Qel::Messaging::Router *router, std::uint32_t session_no, std::uint32_t reason, Qel::StrAsc const &reason_text)
   {
      // The test against 0 keeps a close with session number 0 from being taken for the router
      // session when none is open.
      if(router_session != 0 && session_no == router_session)
      {
         // Cleared before the report, so that a finish called from the failure handler does not
         // close the session a second time.
         router_session = 0;
         on_router_failure(router_failure_session_failed);
      }
      else
         ClientBase::on_session_closed(router, session_no, reason, reason_text);
   }

   void ZvRouterBase::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      auto const type = message.get_message_type();
      // An attach reply in any other state falls through to the base.
      if(router_state == router_state_requested && (type == types::router_attach_reply || type == types::router_attach_by_address_reply))
         on_attach_reply(message);
      else if(type == types::router_address)
      {
         std::uint16_t address = 0;
         if(message.try_read_uint2(address))
         {
            // The address is stored whenever it comes, but on_router_address is called only once
            // the router is ready; one that arrives earlier can be read with get_router_address.
            router_address = address;
            if(router_state == router_state_ready)
               on_router_address(router_address);
         }
      }
      else if(type == types::router_access_level)
      {
         message.rewind();
         message.try_read_uint4(router_access_level);
      }
      else
         ClientBase::on_message(router, message);
   }

   void ZvRouterBase::on_attach_reply(Qel::Messaging::Message &message)
   {
      answer_heard();
      std::uint32_t transaction = 0;
      std::uint32_t outcome = 0;
      // a reply too short to say "attached" is an unexpected one
      if(!message.try_read_uint4(transaction) || !message.try_read_uint4(outcome))
         outcome = 0;
      if(outcome == attached)
      {
         // Set before the call, so the derived client already sees a ready router in
         // on_router_ready.
         router_state = router_state_ready;
         on_router_ready();
         return;
      }
      // The failure is reported first, while session and address are still in place. The flag is
      // raised only around the finish made here, so a derived class can tell it from a finish
      // called by its user.
      on_router_failure(outcome == router_refused ? router_failure_invalid_router : router_failure_unknown);
      finishing_after_refusal = true;
      finish();
      finishing_after_refusal = false;
   }

   // The table starts at failure 1: failure 3 takes by_client_failure[2],
   // router_failure_unsupported, and one outside the table becomes router_failure_unknown.
   void ZvRouterBase::on_failure(std::uint32_t failure)
   { on_router_failure(outcome_by_code(failure, 1, by_client_failure, router_failure_unknown)); }

   void ZvRouterBase::on_session_failure()
   { on_router_failure(router_failure_session_failed); }
}
