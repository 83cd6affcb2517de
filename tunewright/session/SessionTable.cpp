/*
 * Keeps one live session per key and turns lines of the sessions file into started or restarted
 * ones. Each line goes through Session's parser to open, which decides between a first start and a
 * renewed one.
 */
#include "tunewright/session/SessionTable.h"

#include <exception>
#include <new>

namespace Tunewright
{
   void SessionTable::take_sessions_file(SessionsFile const &file)
   {
      for(auto const &line: file.take_lines())
      {
         Qel::SharedPtr<Session> session;
         try
         {
            session.bind(new Session(line.c_str(), true));
         }
         catch(std::bad_alloc const &)
         {
            // Lack of memory is no fault of the line, so it must not be skipped as one; the
            // general handler below would catch it too.
            throw;
         }
         catch(std::exception const &)
         {
            continue;
         }
         open(session);
      }
   }

   void SessionTable::open(Qel::SharedPtr<Session> session)
   {
      auto const found = sessions.find(session->get_key());
      if(found != sessions.end())
      {
         found->second->start(session.get_rep());
         return;
      }
      sessions[session->get_key()] = session;
      session->start();
   }

   Qel::SharedPtr<Session> SessionTable::find(Qel::StrAsc const &key) const
   {
      auto const found = sessions.find(key);
      return found == sessions.end() ? Qel::SharedPtr<Session>() : found->second;
   }

   bool SessionTable::erase(Qel::StrAsc const &key)
   { return sessions.erase(key) != 0; }
}
