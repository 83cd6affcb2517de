#ifndef EXPRESSION_USERLOCALE_H
#define EXPRESSION_USERLOCALE_H

#include <locale>

namespace Qel::Expression
{
   // Where the engine reads the user's default locale (its decimal separator,
   // digit grouping and time names): by default the library's cached locale
   // of the user's default id. Safe to call from any thread.
   std::locale get_user_locale();

   // Replaces the reader of the user's locale (tests give a locale of their
   // own); null restores the default. Returns the reader it replaced.
   using UserLocaleSource = std::locale (*)();
   UserLocaleSource set_user_locale_source(UserLocaleSource source);
}

#endif
