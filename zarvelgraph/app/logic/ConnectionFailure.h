#ifndef ZARVELGRAPH_APP_LOGIC_CONNECTIONFAILURE_H
#define ZARVELGRAPH_APP_LOGIC_CONNECTIONFAILURE_H

#include "core/StrAsc.h"

#include <cstdint>

namespace ZarvelGraph
{
   // A connection to the server that failed or ended, as the event log
   // tells it.
   struct ConnectionFailure
   {
      // the routers enumerator's failure code
      std::uint32_t code = 0;
      // the server text the status bar shows
      Qel::StrAsc server;
      // the logon had succeeded and the routers were listed: the connection
      // was lost rather than refused
      bool was_connected = false;
      // the view tries again by itself after this long; 0: it asks for a logon
      std::uint32_t retry_ms = 0;
      // File > Select Server is there to choose another logon
      bool can_select_server = false;
   };

   // One log line: what happened, and what comes next.
   Qel::StrAsc connection_failure_line(ConnectionFailure const &failure);
}

#endif
