#ifndef PLATFORM_STALETEMPORARIES_H
#define PLATFORM_STALETEMPORARIES_H

#include <chrono>
#include <string>

namespace platform
{
   // Removes the temporary files that saves of path made with mkstemp and
   // did not get to rename, because they were killed: the regular files of
   // the user beside it named path + "." + six letters or digits, last
   // changed at least min_age ago. A caller that holds the file's lock
   // passes 0 (no save is under way); one that holds none passes an age no
   // save takes, so that another program's save in progress keeps its file.
   // How many went.
   int remove_stale_temporaries(std::string const &path, std::chrono::seconds min_age);
}

#endif
