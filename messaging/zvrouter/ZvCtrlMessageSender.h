#ifndef MESSAGING_ZVROUTER_ZVCTRLMESSAGESENDER_H
#define MESSAGING_ZVROUTER_ZVCTRLMESSAGESENDER_H

#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/InstanceValidator.h"
#include "messaging/zarvel/ZvCtrlMessage.h"
#include "messaging/zvrouter/RouterTransaction.h"

#include "core/SharedPtr.h"

#include <cstdint>

namespace Ivra::ZvRouter
{
   class ZvCtrlMessageSender;

   // Hears the one outcome of a control message, on the GUI thread.
   class ZvCtrlMessageSenderClient: public Qel::InstanceValidator
   {
   public:
      enum outcome_type : std::uint32_t
      {
         outcome_unknown = 0,
         outcome_success = 1,
         outcome_server_code_2 = 2,
         outcome_invalid_logon = 3,
         outcome_invalid_router = 4,
         outcome_security_blocked = 5,
         outcome_session_failed = 6,
         outcome_unreachable = 7, // server code 3
         outcome_server_code_4 = 8,
         outcome_server_code_5 = 9,
         outcome_unsupported_message = 10, // server code 6
         outcome_unsupported = 11
      };

      ~ZvCtrlMessageSenderClient() override = default;

      // The sender has been finished before this is called, so it may be
      // given a new command and started again from here. The answer is empty
      // unless the outcome is success; value is the reply's last field then.
      virtual void on_complete(
         ZvCtrlMessageSender *sender, std::uint32_t outcome, Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> &answer,
         std::uint32_t value) = 0;
   };

   namespace ZvCtrlMessageSenderHelpers
   {
      class event_complete: public ClientEvent<ZvCtrlMessageSender, ZvCtrlMessageSenderClient>
      {
      public:
         static std::uint32_t const event_id;
         event_complete(
            ZvCtrlMessageSender *sender, ZvCtrlMessageSenderClient *client, std::uint32_t outcome,
            Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> answer = {}, std::uint32_t value = 0);
         void notify() override;

         std::uint32_t const outcome;
         Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> answer;
         std::uint32_t const value;
      };
   }

   // Sends one Zarvel control message through one of the server's Zarvel
   // routers to a node and hands back the node's answer. GUI thread only.
   class ZvCtrlMessageSender: public RouterTransaction<ZvCtrlMessageSenderClient>
   {
   public:
      ZvCtrlMessageSender();
      ~ZvCtrlMessageSender() override;

      // exc_invalid_state unless standing by.
      void set_command(Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> command_);
      void set_retry_count(std::uint32_t count);
      Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> const &get_command() const noexcept
      { return command; }
      bool get_expect_response() const noexcept
      { return expect_response; }
      std::uint32_t get_timeout() const noexcept
      { return timeout; }
      std::uint32_t get_retry_count() const noexcept
      { return retry_count; }

      // The transaction's checks, then std::invalid_argument without a
      // command ("invalid command pointer" here, "Invalid command pointer"
      // for the shared logon, as the server's tools have always written
      // them), then the router base's.
      void start(ZvCtrlMessageSenderClient *client, Qel::SharedPtr<Qel::Messaging::Router> router);
      void start(ZvCtrlMessageSenderClient *client, ClientBase *other_client);

      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;
      void receive(Qel::SharedPtr<Qel::Event> &event) override;

      void on_router_ready() override;
      void on_router_failure(std::uint32_t failure) override;

   private:
      void check_command(char const *text) const;
      void on_reply(Qel::Messaging::Message &message);
      void post_complete(
         std::uint32_t outcome, Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> answer = {}, std::uint32_t value = 0);

      Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> command;
      bool expect_response;
      std::uint32_t timeout;
      std::uint32_t retry_count;
   };
}

#endif
