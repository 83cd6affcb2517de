/*
 * Checks the line of text made for a refused, failed or lost server connection. One table pairs
 * the fields of a failure with the exact line expected, and a single loop fills a
 * ConnectionFailure from each row and compares the whole text. The rows vary the failure code, the
 * earlier connection state, the retry delay and the choice of server, so a changed wording shows
 * up beside the code that caused it.
 */
#include "zarvelgraph/app/logic/ConnectionFailure.h"

#include "messaging/tdwl/ZarvelRoutersEnumerator.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   using Client = Ivra::Tdwl::ZarvelRoutersEnumeratorClient;

   TEST(ConnectionFailureTest, SaysWhatHappenedAndWhatComesNext)
   {
      struct
      {
         std::uint32_t code;
         bool was_connected;
         // Milliseconds, told in seconds: 30000 reads as 30 seconds. With 0 no retry is announced,
         // and the line says that the login dialogue follows.
         std::uint32_t retry_ms;
         // Adds the Select Server hint to a refused logon that is tried again. A failed session
         // goes without the hint even when this is true.
         bool can_select_server;
         char const *line;
      } const cases[] = {
         {Client::failure_invalid_logon, false, 30000, true,
            "Logon to host:1 refused: the server did not recognise the user name or password; trying again in 30 "
            "seconds. File > Select Server logs on with another account."},
         // under the launcher there is no Select Server to point to
         {Client::failure_invalid_logon, false, 30000, false,
            "Logon to host:1 refused: the server did not recognise the user name or password; trying again in 30 "
            "seconds"},
         {Client::failure_invalid_logon, false, 0, true,
            "Logon to host:1 refused: the server did not recognise the user name or password; the login dialogue "
            "follows"},
         {Client::failure_session_failed, false, 30000, true,
            "Logon to host:1 failed: no connection, or the server did not answer the logon; trying again in 30 "
            "seconds"},
         {Client::failure_session_failed, true, 30000, true, "Connection to host:1 lost; trying again in 30 seconds"},
         {Client::failure_server_security_blocked, false, 30000, false,
            "Logon to host:1 failed: the server's security blocked the account; trying again in 30 seconds"},
         {Client::failure_unknown, true, 30000, false, "Logon to host:1 failed; trying again in 30 seconds"},
      };
      for(auto const &c: cases)
      {
         ZarvelGraph::ConnectionFailure failure;
         failure.code = c.code;
         failure.server = "host:1";
         failure.was_connected = c.was_connected;
         failure.retry_ms = c.retry_ms;
         failure.can_select_server = c.can_select_server;
         EXPECT_EQ(std::string(c.line), ZarvelGraph::connection_failure_line(failure).c_str()) << c.code;
      }
   }
}
