#ifndef TESTSUPPORT_FILESIZELIMIT_H
#define TESTSUPPORT_FILESIZELIMIT_H

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport
{
   // Runs work in a child process that may write no file beyond limit
   // bytes; root is bound by it too, unlike file permissions. The child's
   // exit code is work's result (1 true, 0 false); -1 when it did not end
   // by itself.
   inline int run_with_file_size_limit(rlim_t limit, std::function<bool()> const &work)
   {
      pid_t const child = ::fork();
      if(child == 0)
      {
         std::signal(SIGXFSZ, SIG_IGN);   // a write past the limit fails instead
         rlimit const bound{limit, limit};
         ::setrlimit(RLIMIT_FSIZE, &bound);
         ::_exit(work() ? 1 : 0);
      }
      int status = 0;
      if(child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
         return -1;
      return WEXITSTATUS(status);
   }
}

#endif
