#ifndef TUNEWRIGHT_SESSION_SESSIONTABLE_H
#define TUNEWRIGHT_SESSION_SESSIONTABLE_H

#include "tunewright/session/Session.h"
#include "tunewright/session/SessionsFile.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstddef>
#include <map>

namespace Tunewright
{
   // The sessions the program shows, one per key (server and station, the
   // letter case ignored, as StrAsc compares). GUI thread only.
   class SessionTable
   {
   public:
      using sessions_type = std::map<Qel::StrAsc, Qel::SharedPtr<Session>>;

      // Takes the lines of the sessions file: each valid line starts a new
      // session, or starts again (brings forward) the one of its key; a line
      // that makes no session is skipped without a word.
      void take_sessions_file(SessionsFile const &file);
      // Adds a session or starts the one of its key again, handing it this
      // one's command line.
      void open(Qel::SharedPtr<Session> session);

      Qel::SharedPtr<Session> find(Qel::StrAsc const &key) const;
      // False when the key was not there.
      bool erase(Qel::StrAsc const &key);
      std::size_t size() const noexcept
      { return sessions.size(); }
      bool empty() const noexcept
      { return sessions.empty(); }
      void clear()
      { sessions.clear(); }

   private:
      sessions_type sessions;
   };
}

#endif
