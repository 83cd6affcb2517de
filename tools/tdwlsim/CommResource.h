#ifndef TDWLSIM_COMMRESOURCE_H
#define TDWLSIM_COMMRESOURCE_H

#include "core/StrUni.h"

#include <cstdint>
#include <optional>

namespace tdwlsim
{
   // How the server answers a device session that asks to hold the device's
   // communication resource (356), or, as older servers did, to keep the
   // device connected (273).
   struct CommResource
   {
      // 356: held (357), or this reason of a failure (359) instead.
      std::optional<std::uint32_t> hold_failure;
      // 273: a state notice (274) first when either is set, then the
      // outcome (278), with the text for outcome 4.
      std::optional<bool> connect_shut_down;
      std::optional<bool> connect_state;
      std::uint32_t connect_outcome = 1;
      Qel::StrUni connect_text;
      // Holds taken before the count last rose are over; the reason goes
      // to their sessions.
      std::uint32_t holds_ended = 0;
      std::uint32_t end_reason = 0;
   };

   // A hold granted to a session; it ends with the session, or when the
   // device's holds_ended moves past its epoch.
   struct ResourceHold
   {
      std::uint32_t request_type = 0; // 356 or 273
      std::uint32_t transaction = 0;
      std::uint32_t option = 0;
      std::uint32_t epoch = 0;
   };
}

#endif
