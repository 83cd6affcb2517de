#ifndef TDWLSIM_NODEANSWERS_H
#define TDWLSIM_NODEANSWERS_H

#include "tools/tdwlsim/DeviceConfig.h"

#include "core/StrUni.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tdwlsim
{
   // How the server fails a request instead of answering it.
   enum class Fault
   {
      none,
      close_session,  // session_ended on the request's session, reason 2
      reject,         // refused, as an unsupported message
      drop_connection // the whole connection goes
   };

   // What the server answers for one Zarvel node, on any router, to the
   // requests about it that come on a router session. A node without answers
   // is unknown to the server.
   struct NodeAnswers
   {
      // Ping: the server's outcome (1 answered); the byte count echoed (the
      // request's when not set); the two time stamps (nanoseconds since 1990).
      std::uint32_t ping_outcome = 1;
      std::optional<std::uint16_t> ping_bytes;
      std::int64_t ping_sent = 1000000000;
      std::int64_t ping_back = 1020000000;
      // Outcomes of the next pings, one taken by each, before ping_outcome
      // holds again.
      std::vector<std::uint32_t> ping_script;

      // A control message for the node: the server's outcome (1 carried) and
      // the value after the answer. The node answers an echo request with
      // echo_result (0 echoed, with the other node's ping round trip; 1 that
      // node unreachable, also when the server does not know it); any other
      // message with its own type and body.
      std::uint32_t control_outcome = 1;
      std::optional<std::uint8_t> echo_result;
      std::uint32_t control_value = 0;

      // Holding the communication resource: confirmations (517) sent, or
      // the failure reason (519) instead.
      std::uint32_t resource_confirmations = 1;
      std::optional<std::uint32_t> resource_failure;

      // The node's settings by name, as text; the outcomes of reading and
      // writing them (1 done; a write is kept only when done) and the value
      // after a write's outcome. Every write is recorded as it came.
      std::map<std::string, std::string> settings;
      std::uint32_t read_outcome = 1;
      std::uint32_t write_outcome = 1;
      std::uint32_t write_value = 0;
      std::vector<std::vector<std::pair<std::string, std::string>>> writes;

      // A node that answers the device-configuration protocol itself: its
      // control messages of types 15 to 19 go to this device.
      std::optional<DeviceConfig> device_config;

      // Applied to every request about the node in place of its answer.
      Fault fault = Fault::none;
      // Answers cut short after their transaction number.
      bool cut_answers = false;
   };

   // What the server answers to a device's search for neighbours.
   struct NeighbourSearch
   {
      Qel::StrUni device; // compared as the devices' names are
      // Starts told (1013), or the failure reason (1015) instead.
      std::uint32_t confirmations = 1;
      std::optional<std::uint32_t> failure;
      Fault fault = Fault::none;
      bool cut_answers = false;
   };
}

#endif
