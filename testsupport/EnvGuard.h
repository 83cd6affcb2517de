#ifndef TESTSUPPORT_ENVGUARD_H
#define TESTSUPPORT_ENVGUARD_H

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <stdlib.h>

namespace testsupport
{
   // Sets (or, given null, clears) an environment variable for one test and
   // puts the old value back.
   class EnvGuard
   {
   public:
      EnvGuard(char const *name_, char const *value): name(name_)
      {
         if(char const *old = std::getenv(name_))
            saved = old;
         if(value)
            ::setenv(name_, value, 1);
         else
            ::unsetenv(name_);
         ::tzset();
      }
      ~EnvGuard()
      {
         if(saved)
            ::setenv(name.c_str(), saved->c_str(), 1);
         else
            ::unsetenv(name.c_str());
         ::tzset();
      }
      EnvGuard(EnvGuard const &) = delete;
      EnvGuard &operator=(EnvGuard const &) = delete;

   private:
      std::string name;
      std::optional<std::string> saved;
   };

   // The zone the C library reads local time in.
   struct ZoneGuard: EnvGuard
   {
      explicit ZoneGuard(char const *zone): EnvGuard("TZ", zone) {}
   };

   // The locale of the environment, which gives the user's date order.
   struct LocaleGuard: EnvGuard
   {
      explicit LocaleGuard(char const *name): EnvGuard("LC_ALL", name) {}
   };
}

#endif
