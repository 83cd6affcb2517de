/*
 * Runs one session with the launcher as a small state machine: start opens it and sends the
 * registration, an accepting reply makes it registered, and finish brings it back to standby.
 * Incoming messages enter at on_message, which passes them by type to a handler, and the handler
 * calls the client and answers the launcher. The client may destroy the communicator from inside
 * such a call, which is what the instance checks after the callbacks are for. A close the client
 * neither accepts nor refuses at once is remembered in close_pending until allow_close answers it.
 */
#include "messaging/ToolbarCommunicator.h"

#include "messaging/Message.h"
#include "messaging/MessageTypes.h"

#include "core/Trace.h"

#include <stdexcept>

namespace Qel
{
   namespace
   {
      namespace types = Messaging::ToolbarTypes;
      namespace forwarded = ForwardedToolbarMessage;

      enum order_type : std::uint32_t
      {
         order_hide = 0,
         order_restore = 1,
         order_show = 2
      };

      // The byte that answers an order: 255 when the client did it, 0 when it did not or the order
      // is unknown.
      constexpr std::uint8_t order_done = 255;
      constexpr std::uint8_t order_not_done = 0;
      // The word that answers a close request: 0 agrees to close, 1 refuses.
      constexpr std::uint32_t closing = 0;
      constexpr std::uint32_t staying = 1;
   }

   ToolbarCommunicator::ToolbarCommunicator():
      session(0),
      last_transaction(0),
      client(nullptr),
      state(state_standby),
      server_port(0),
      mode_equals_2(false),
      mode_is_1_or_2(false),
      close_pending(false)
   { }

   ToolbarCommunicator::~ToolbarCommunicator()
   { finish(); }

   void ToolbarCommunicator::set_application_name(StrAsc const &name)
   {
      // The name goes out once, in the registration that start sends, so a change during a session
      // would not reach the launcher.
      if(state != state_standby)
         throw exc_invalid_state();
      application_name = name;
   }

   // The client is a plain pointer that the communicator does not own, so it has to be checked
   // before it is called through.
   bool ToolbarCommunicator::client_is_live() const
   { return InstanceValidator::is_valid_instance<ToolbarCommunicatorClient>(client); }

   void ToolbarCommunicator::start(ToolbarCommunicatorClient *client_, SharedPtr<Messaging::Router> router_)
   {
      if(state != state_standby)
         throw exc_invalid_state();
      if(!InstanceValidator::is_valid_instance<ToolbarCommunicatorClient>(client_))
         throw std::invalid_argument("ToolbarCommunicatorClient::Invalid client pointer");
      if(router_.get_rep() == nullptr)
         throw std::invalid_argument("Invalid router");
      client = client_;
      router = router_;
      // If this throws, state is still standby and start may be called again. A session number of
      // 0 means that none was opened, here and in finish.
      session = router->open_session(this);
      if(session == 0)
         throw std::invalid_argument("Invalid router");
      Messaging::Message registration(session, types::register_application);
      registration.add_astr(application_name);
      router->send(registration);
      state = state_registering;
   }

   void ToolbarCommunicator::forward(StrAsc const &target, forwarded::ForwardedMessage const &message)
   {
      if(state != state_registered)
         throw exc_invalid_state();
      Messaging::Message request(session, types::forward);
      request.add_astr(target);
      // Numbers the requests 1, 2, 3 and so on; finish does not reset the count, so it runs on
      // over later sessions.
      request.add_uint4(++last_transaction, true);
      request.add_uint4(message.get_kind(), true);
      // The payload follows the kind and depends on the class: a number and a text, or a file
      // name. A message of another class goes out with its kind alone.
      if(auto const *fastcap = dynamic_cast<forwarded::FastcapConnectMessage const *>(&message))
      {
         request.add_uint4(fastcap->value, true);
         request.add_astr(fastcap->text);
      }
      else if(auto const *gauger = dynamic_cast<forwarded::GaugerFileOpenMessage const *>(&message))
         request.add_astr(gauger->file_name);
      if(router.get_rep() != nullptr)
         router->send(request);
   }

   void ToolbarCommunicator::allow_close()
   {
      if(!close_pending)
         return;
      // Cleared before the reply goes out, so one waiting request gets one answer and a second
      // call does nothing.
      close_pending = false;
      send_close_reply(closing);
   }

   void ToolbarCommunicator::send_close_reply(std::uint32_t answer)
   {
      if(router.get_rep() == nullptr)
         return;
      Messaging::Message reply(session, types::close_reply);
      reply.add_uint4(answer, true);
      router->send(reply);
   }

   void ToolbarCommunicator::finish()
   {
      // Makes repeated calls harmless, such as the destructor's after an earlier finish.
      if(state == state_standby)
         return;
      if(router.get_rep() != nullptr && session != 0)
         router->close_session(session);
      session = 0;
      state = state_standby;
   }

   void ToolbarCommunicator::on_session_closed(Messaging::Router *, std::uint32_t, std::uint32_t, StrAsc const &)
   {
      if(client_is_live())
      {
         // The client hears of the loss before anything is reset, so get_state and get_session
         // still give the old values inside this call.
         client->on_failure(this, ToolbarCommunicatorClient::failure_session_lost);
         // the client may have taken the communicator with it
         if(!InstanceValidator::is_valid_instance<ToolbarCommunicator>(this))
            return;
      }
      // the router has forgotten the session already
      session = 0;
      // With session at 0, finish skips close_session and only resets the state.
      finish();
   }

   void ToolbarCommunicator::on_message(Messaging::Router *from, Messaging::Message &message)
   {
      // This check covers the handlers below, which make their first call to the client without
      // one of their own.
      if(!client_is_live())
      {
         finish();
         return;
      }
      switch(message.get_message_type())
      {
      case types::registration_reply:
         on_registration_reply(message);
         break;
      case types::order:
         on_order(from, message);
         break;
      case types::close_request:
         on_close_request(from);
         break;
      case types::forwarded:
         on_forwarded(from, message);
         break;
      default:
         break;
      }
   }

   void ToolbarCommunicator::on_registration_reply(Messaging::Message &message)
   {
      bool accepted = false;
      StrAsc working_directory;
      // A missing flag counts as a refusal, just like a false one. The session is left open here;
      // ending it takes a finish.
      if(!message.try_read_bool(accepted) || !accepted)
      {
         client->on_failure(this, ToolbarCommunicatorClient::failure_registration_refused);
         return;
      }
      // a reply cut short inside its fields is no acceptance
      std::uint16_t port = default_server_port;
      // These defaults stand when the reply ends after the working directory: port 6789 and both
      // mode flags true. A longer reply must hold the whole tail, and its mode decides: 1 gives
      // false and true, 2 gives true and true, 3 gives false and false.
      bool equals_2 = true;
      bool is_1_or_2 = true;
      bool sound = message.try_read_astr(working_directory);
      if(sound && message.remaining() > 0)
      {
         StrAsc host;
         StrUni first, second;
         std::uint32_t full_port = 0;
         std::uint32_t mode = 0;
         sound = message.try_read_astr(host) && message.try_read_uint4(full_port) && message.try_read_wstr(first) &&
            message.try_read_wstr(second) && message.try_read_uint4(mode);
         // The port travels as four bytes and its low 16 bits are kept, so 70000 would become
         // 4464.
         port = static_cast<std::uint16_t>(full_port & 0xFFFF);
         equals_2 = mode == 2;
         is_1_or_2 = mode == 1 || mode == 2;
      }
      // The fields have gone into locals so far, so a reply cut short leaves the port and the mode
      // flags as they were.
      if(!sound)
      {
         trace("ToolbarCommunicator: a registration reply cut short was taken as a refusal");
         client->on_failure(this, ToolbarCommunicatorClient::failure_registration_refused);
         return;
      }
      // The port, flags and state from this reply are not set yet during this call; the client can
      // rely on them from on_registered.
      client->on_working_directory(this, working_directory);
      if(!InstanceValidator::is_valid_instance<ToolbarCommunicator>(this) || !client_is_live())
         return;
      server_port = port;
      mode_equals_2 = equals_2;
      mode_is_1_or_2 = is_1_or_2;
      state = state_registered;
      client->on_registered(this);
   }

   void ToolbarCommunicator::on_order(Messaging::Router *from, Messaging::Message &message)
   {
      // Matches no order, so unless the read stores a known code the default case runs and the
      // answer is "not done".
      std::uint32_t order = 0xFFFFFFFF;
      message.try_read_uint4(order);
      // Kept because a finish called from the client's handler sets session to 0, while the reply
      // needs the number the order came under.
      std::uint32_t const session_no = session;
      bool done = false;
      switch(order)
      {
      case order_hide:
         done = client->on_hide(this);
         break;
      case order_restore:
         done = client->on_restore(this);
         break;
      case order_show:
         done = client->on_show(this);
         break;
      default:
         break;
      }
      // gone with its client, the communicator closed its session already
      if(!InstanceValidator::is_valid_instance<ToolbarCommunicator>(this))
         return;
      Messaging::Message reply(session_no, types::order_reply);
      reply.add_byte(done ? order_done : order_not_done);
      from->send(reply);
   }

   void ToolbarCommunicator::on_close_request(Messaging::Router *from)
   {
      // The receipt goes out before the client is asked, so it does not wait for however long
      // on_close takes.
      Messaging::Message received(session, types::close_request_received);
      from->send(received);
      bool const agreed = client->on_close(this);
      if(!InstanceValidator::is_valid_instance<ToolbarCommunicator>(this))
         return; // gone with its client: its finish closed the session
      if(!client_is_live())
      {
         finish();
         return;
      }
      if(router.get_rep() == nullptr)
         return;
      // Three outcomes: agreement answers 0 now, a refusal the client wants sent answers 1 now,
      // and otherwise nothing is sent until allow_close answers 0.
      if(agreed)
         send_close_reply(closing);
      else if(client->send_close_refusal(this))
         send_close_reply(staying);
      else
         close_pending = true;
   }

   void ToolbarCommunicator::on_forwarded(Messaging::Router *from, Messaging::Message &message)
   {
      StrAsc sender;
      std::uint32_t request_id = 0;
      std::uint32_t kind = 0;
      // All three header fields are needed. Without them, or with a kind not known below, the
      // request is dropped and no handed-over message is sent.
      if(!message.try_read_astr(sender) || !message.try_read_uint4(request_id) || !message.try_read_uint4(kind))
         return;
      std::unique_ptr<forwarded::ForwardedMessage> request;
      if(kind == forwarded::FastcapConnectMessage::kind)
      {
         std::uint32_t value = 0;
         StrAsc text;
         message.try_read_uint4(value);
         message.try_read_astr(text);
         request = std::make_unique<forwarded::FastcapConnectMessage>(value, text);
      }
      else if(kind == forwarded::GaugerFileOpenMessage::kind)
      {
         StrAsc file_name;
         message.try_read_astr(file_name);
         request = std::make_unique<forwarded::GaugerFileOpenMessage>(file_name);
      }
      else
         return;
      std::uint32_t const session_no = session;
      client->on_forwarded_message(this, std::move(request));
      if(!InstanceValidator::is_valid_instance<ToolbarCommunicator>(this))
         return;
      // Sent once the client's handler has returned, with the request's own number. It reports
      // delivery and not success, since the handler returns nothing.
      Messaging::Message handed_over(session_no, types::forwarded_handed_over);
      handed_over.add_uint4(request_id, true);
      from->send(handed_over);
   }
}
