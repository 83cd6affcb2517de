#ifndef MESSAGING_ZARVEL_PORTBASE_H
#define MESSAGING_ZARVEL_PORTBASE_H

#include "messaging/InstanceValidator.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>

namespace Qel::Zarvel
{
   class Message;

   // A link of the router engine to its neighbours: serial line, radio,
   // socket. The router never owns a port; before each use it checks that
   // the port is still registered. Every call comes from the router's thread.
   class PortBase: public Qel::InstanceValidator
   {
   public:
      ~PortBase() override = default;

      // A message for that neighbour waits; the port collects it later with
      // the router's get_next_port_message.
      virtual void on_message_ready(std::uint16_t physical_address, std::uint32_t priority) = 0;

      // Transmit at once (broadcasts and port-directed requests).
      virtual void send_now(Qel::SharedPtr<Message> message) = 0;

      // A message announced for that neighbour was withdrawn.
      virtual void on_message_cancelled(std::uint16_t physical_address) = 0;

      // Seconds.
      virtual std::uint16_t get_beacon_interval() = 0;
      virtual std::uint16_t get_verify_interval() = 0;

      // Milliseconds a neighbour on this port may take to answer.
      virtual std::uint32_t get_worst_case_response() = 0;

      // The port's hop metric (0 to 7), written into metric.
      virtual std::uint8_t &get_hop_metric(std::uint8_t &metric) = 0;

      virtual bool link_needs_closing() = 0;
      virtual bool link_is_open() = 0;
      virtual bool link_is_up() = 0;

      // While true no hello is started for the port's neighbours.
      virtual bool verification_blocked() = 0;

      virtual void on_goodbye(std::uint16_t physical_address) = 0;

      virtual bool accepts_neighbour(std::uint16_t address) = 0;

      // True when messages queued for the port never expire and time-outs
      // through it are capped.
      virtual bool limits_time_out() = 0;

      virtual void on_destination_query(std::uint16_t own_address, std::uint16_t destination) = 0;

      virtual Qel::StrAsc &get_name(Qel::StrAsc &name) = 0;
   };
}

#endif
