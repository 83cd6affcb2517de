#ifndef ZARVELGRAPH_APP_LOGIC_REMEMBERLOGIN_H
#define ZARVELGRAPH_APP_LOGIC_REMEMBERLOGIN_H

#include "core/LoginManager.h"
#include "core/StrAsc.h"
#include "core/StrUni.h"

namespace ZarvelGraph
{
   // Records the logon in the store (LoginManager::add_login). A store that
   // cannot be written never stops the logon, which goes on with what was
   // given: the text that tells the failure comes back, else an empty one.
   Qel::StrAsc remember_login(Qel::LoginManager &logins, Qel::StrAsc const &server, Qel::StrUni const &user_name,
      Qel::StrUni const &password, bool save, bool automatic);
}

#endif
