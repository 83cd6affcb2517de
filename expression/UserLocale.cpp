/*
 * Keeps the reader of the user's locale in one atomic function pointer, so it can be swapped while
 * other threads are calling it.
 */
#include "expression/UserLocale.h"

#include "core/Languages.h"

#include <atomic>

namespace Qel::Expression
{
   namespace
   {
      std::locale library_user_locale()
      {
         std::locale rtn;
         get_locale(rtn, user_default_locale_id);
         return rtn;
      }

      std::atomic<UserLocaleSource> user_locale_source{ &library_user_locale };
   }

   std::locale get_user_locale()
   {
      return user_locale_source.load()();
   }

   UserLocaleSource set_user_locale_source(UserLocaleSource source)
   {
      // Null becomes the default reader before the exchange, so get_user_locale has no null to
      // test for.
      return user_locale_source.exchange(source == nullptr ? &library_user_locale : source);
   }
}
