#ifndef TDWLSIM_HANDLERS_SESSIONDEVICE_H
#define TDWLSIM_HANDLERS_SESSIONDEVICE_H

#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Scenario.h"
#include "tools/tdwlsim/Server.h"

namespace tdwlsim::handlers
{
   // Runs work on the scenario's device of the exchange's session, while
   // with_scenario holds the scenario. A session attached to no device is
   // refused as an unsupported transaction, one whose device has gone is
   // closed as "object missing": false then, and work did not run.
   template <class Work>
   bool with_session_device(Exchange &exchange, Work &&work)
   {
      auto const name = exchange.get_session().device;
      if(!name)
      {
         exchange.reply(protocol::type::refused, ByteWriter().u4(protocol::refusal::unsupported).take());
         return false;
      }
      bool known = false;
      exchange.with_scenario([&](Scenario &scenario) {
         if(Device *device = scenario.find_device(*name))
         {
            known = true;
            work(*device);
         }
      });
      if(!known)
         exchange.close_session(exchange.get_request().session, protocol::end_reason::object_missing);
      return known;
   }
}

#endif
