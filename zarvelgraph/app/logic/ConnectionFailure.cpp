/*
 * Joins text fragments picked by id into a single line: an opening, the server, the cause, then
 * the wait before the next try or the request for a logon. Flags worked out from the failure code
 * and was_connected choose the fragments.
 */
#include "zarvelgraph/app/logic/ConnectionFailure.h"

#include "zarvelgraph/app/logic/ViewText.h"

#include "messaging/tdwl/ZarvelRoutersEnumerator.h"

#include <string>

namespace ZarvelGraph
{
   namespace
   {
      // The ids run on from 63, so strid_refused is 64 and strid_asks_logon is 73; an entry put in
      // between moves all those after it.
      enum strid : std::uint32_t
      {
         strid_logon_to = 63,
         strid_refused,
         strid_no_answer,
         strid_connection_to,
         strid_lost,
         strid_blocked,
         strid_failed,
         strid_retry_in,
         strid_seconds,
         strid_select_server,
         strid_asks_logon
      };
   }

   Qel::StrAsc connection_failure_line(ConnectionFailure const &failure)
   {
      using Client = Ivra::Tdwl::ZarvelRoutersEnumeratorClient;
      bool const refused = failure.code == Client::failure_invalid_logon;
      // One code covers a server that gave no answer and a session that ended later; this flag
      // picks both the opening and the cause, so that the two fit together.
      bool const lost = failure.was_connected && failure.code == Client::failure_session_failed;
      Qel::StrAsc rtn = view_text(lost ? strid_connection_to : strid_logon_to);
      rtn += failure.server;
      switch(failure.code)
      {
      case Client::failure_invalid_logon:
         rtn += view_text(strid_refused);
         break;
      case Client::failure_session_failed:
         rtn += view_text(lost ? strid_lost : strid_no_answer);
         break;
      case Client::failure_server_security_blocked:
         rtn += view_text(strid_blocked);
         break;
      default:
         rtn += view_text(strid_failed);
         break;
      }
      if(failure.retry_ms == 0)
         rtn += view_text(strid_asks_logon);
      else
      {
         rtn += view_text(strid_retry_in);
         // Rounds up, so 1 ms reads as 1 and 1500 ms as 2.
         rtn += std::to_string((failure.retry_ms + 999) / 1000).c_str();
         rtn += view_text(strid_seconds);
      }
      // a retry with the same account is refused again: the user needs another way
      if(refused && failure.retry_ms != 0 && failure.can_select_server)
         rtn += view_text(strid_select_server);
      return rtn;
   }
}
