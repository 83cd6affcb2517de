#ifndef TDWLSIM_DEVICECONFIG_H
#define TDWLSIM_DEVICECONFIG_H

#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Wire.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tdwlsim
{
   // A device that answers the device-configuration protocol itself: its
   // type and versions, its security code and its settings as value bytes.
   // Writes are held until the apply action; long values travel in pieces
   // both ways. Not thread-safe: the server calls it under its scenario lock.
   class DeviceConfig
   {
   public:
      struct Value
      {
         Bytes value;
         bool read_only = false;
         std::optional<Bytes> default_value;
      };

      // How a request is failed instead of answered.
      enum class Fault
      {
         none,
         no_answer,  // nothing comes back
         short_body, // the reply's body is empty
         outcome     // the reply carries forced_outcome as its first byte
      };

      struct Reply
      {
         std::uint8_t type = 0;
         Bytes body;
      };

      std::uint16_t device_type = 0;
      std::uint8_t major_version = 0;
      std::uint8_t minor_version = 0;
      std::uint16_t security_code = 0;
      std::map<std::uint16_t, Value> settings;
      // Value bytes one get-settings reply carries at most; the rest sets
      // the more flag.
      std::size_t reply_budget = protocol::device_config::max_piece;
      // Another settings client holds the device: writes and the apply are
      // refused.
      bool locked = false;
      Fault fault = Fault::none;
      std::uint8_t forced_outcome = 0;

      // What a wireless survey (control action 6) writes into the setting
      // that reports the networks seen: the first list at once, the second
      // (when given) from the reads_to_second-th read of that setting on.
      struct Survey
      {
         std::uint16_t pick_id = 0;
         Bytes first;
         std::optional<Bytes> second;
         std::uint32_t reads_to_second = 1;
      };
      std::optional<Survey> survey;

      // A setting whose value changes by itself: step i of the time the
      // device has run (counted in periods) stores values[i % size] once,
      // so a write applied within a step is seen until the next one.
      struct Cycle
      {
         std::uint16_t id = 0;
         std::chrono::milliseconds period{1000};
         std::vector<Bytes> values;
      };
      std::vector<Cycle> cycles;

      // The reply to a request of the type (15 to 19) and body, or none,
      // when the device has run for elapsed. Any body is safe: what does
      // not read gives a refusal.
      std::optional<Reply> answer(std::uint8_t type, Bytes const &body,
                                  std::chrono::milliseconds elapsed = std::chrono::milliseconds(0));

      // What the last apply stored, and how many writes wait for one.
      std::map<std::uint16_t, Bytes> const &get_applied() const
      { return applied; }
      std::size_t pending_writes() const
      { return staged.size(); }

   private:
      Bytes on_get_settings(ByteReader &in);
      Bytes on_set_settings(ByteReader &in);
      Bytes on_get_fragment(ByteReader &in);
      Bytes on_set_fragment(ByteReader &in);
      Bytes on_control(ByteReader &in);
      // A write (or its last piece) arrived for id.
      std::uint8_t take_value(std::uint16_t id, Bytes value);
      // Stores the cycles' values of the step elapsed falls in.
      void step_cycles(std::chrono::milliseconds elapsed);

      // reads of the survey's setting since the last survey; none before one
      std::optional<std::uint32_t> survey_reads;
      // per cycle, the step last stored
      std::map<std::size_t, std::int64_t> cycle_steps;
      std::map<std::uint16_t, Bytes> staged;
      std::map<std::uint16_t, Bytes> applied;
      // the value arriving in pieces
      std::optional<std::uint16_t> incoming_id;
      Bytes incoming;
   };
}

#endif
