#ifndef ZARVELGRAPH_APP_CONNECTIONSTATUS_H
#define ZARVELGRAPH_APP_CONNECTIONSTATUS_H

#include "core/StrAsc.h"

#include <cstdint>

namespace ZarvelGraph
{
   // Where the connection to the server is shown (the frame's status bar);
   // the login dialog reports to it while it works.
   class ConnectionStatus
   {
   public:
      enum state_type : std::int32_t
      {
         state_connecting = 0,
         state_connected = 1,
         state_disconnected = 2
      };

      virtual ~ConnectionStatus() = default;
      virtual std::int32_t get_state() const = 0;
      virtual void set_status(std::int32_t state, Qel::StrAsc const &text) = 0;
   };
}

#endif
