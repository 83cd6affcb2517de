#ifndef ROUTERENGINE_TRANECHO_H
#define ROUTERENGINE_TRANECHO_H

#include "routerengine/ZarvelTran.h"

#include "messaging/InstanceValidator.h"
#include "messaging/zarvel/PortBase.h"

#include "core/LgrDate.h"

#include <cstdint>

namespace Qel::Zarvel
{
   class TranEcho;

   // A local client of an echo; called only while it is registered.
   class TranEchoClient: public Qel::InstanceValidator
   {
   public:
      ~TranEchoClient() override = default;
      virtual void on_complete(TranEcho *echo, std::uint32_t outcome) = 0;
   };

   // Times the round trip to another node: a time-echo command with filler
   // bytes whose signature comes to zero, checked again in the answer. For a
   // remote requester (control type 20) the outcome goes back as 0x94.
   class TranEcho: public ZarvelTran
   {
   public:
      // Outcomes.
      static std::uint32_t constexpr outcome_success = 0;
      static std::uint32_t constexpr outcome_failed = 1;
      static std::uint32_t constexpr outcome_unreachable = 4;
      static std::uint32_t constexpr outcome_unsupported = 5;
      static std::uint32_t constexpr outcome_damaged = 6;

      // Size counts the command's bytes from its type to its nullifier. A
      // remote request has no client and names its requester; the requester's
      // physical address and port, when both are given, take the answer
      // straight back.
      TranEcho(
         Router *router, Qel::SharedPtr<OneShot> timer, std::uint32_t priority, std::uint16_t destination,
         TranEchoClient *client, std::uint16_t size, std::uint16_t requester, std::uint8_t requester_transaction,
         std::uint16_t requester_physical_address, PortBase *requester_port);

      void on_failure(std::uint32_t reason) override;
      void on_message_sent(Qel::SharedPtr<Message> const &message) override;
      void on_zvctrl_message(Qel::SharedPtr<ZvCtrlMessage> const &message) override;
      void start() override;
      void on_focus_start() override;
      void format_name(std::ostream &out) override;
      virtual void on_complete(std::uint32_t outcome);

      Qel::LgrDate const &get_sent_time() const { return sent_time; }
      Qel::LgrDate const &get_received_time() const { return received_time; }
      std::uint16_t get_size() const { return size; }

   private:
      std::uint16_t size;
      Qel::LgrDate sent_time;
      Qel::LgrDate received_time;
      TranEchoClient *client;
      std::uint16_t requester;
      std::uint8_t requester_transaction;
      std::uint16_t requester_physical_address;
      PortBase *requester_port;
      // Reported once: a failure after the answer finds nothing to report.
      bool completed = false;
   };
}

#endif
