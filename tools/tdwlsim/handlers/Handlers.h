#ifndef TDWLSIM_HANDLERS_HANDLERS_H
#define TDWLSIM_HANDLERS_HANDLERS_H

namespace tdwlsim
{
   class Server;
}

// The server side of the client transactions, one file per family, each
// registered through Server::set_handler. A new family adds its file here
// and its line to add_all; the server itself keeps only the session layer.
namespace tdwlsim::handlers
{
   // The interface query, both logons and the shared session.
   void add_logon(Server &server);

   // The Zarvel routers: listing them (both forms) with their later
   // changes, opening a router's session, resetting its routes.
   void add_routers(Server &server);

   // Every family, as a new server gets them.
   void add_all(Server &server);
}

#endif
