/*
 * Hands a logon to the login manager and turns most failures into a text for the caller instead of
 * an exception.
 */
#include "zarvelgraph/app/logic/RememberLogin.h"

#include "core/OsException.h"
#include "core/Trace.h"

#include <exception>
#include <new>

namespace ZarvelGraph
{
   // An empty result means add_login returned without throwing.
   Qel::StrAsc remember_login(Qel::LoginManager &logins, Qel::StrAsc const &server, Qel::StrUni const &user_name,
      Qel::StrUni const &password, bool save, bool automatic)
   {
      try
      {
         logins.add_login(server, user_name, password, save, automatic);
         return Qel::StrAsc();
      }
      catch(std::bad_alloc const &)
      {
         // Must stay ahead of the std::exception handler, its base class, which would otherwise
         // catch it and allocate strings with memory short.
         throw;
      }
      catch(std::exception const &e)
      {
         Qel::StrAsc const rtn =
            "The logon is not remembered in " + logins.get_file_name() + ": " + Qel::readable_error(e);
         Qel::trace("ZarvelGraph: %s", rtn.c_str());
         return rtn;
      }
   }
}
