/*
 * Checks how one language is preferred over another and where the user's language comes from: a
 * nonzero registry value first, then LC_ALL, then LANG, and 1033 if none of them helps. The second
 * test changes process-wide settings step by step, so its later checks depend on the writes before
 * them.
 */
#include "core/LanguageChoice.h"

#include "core/RegistryManager.h"

#include "testsupport/ConfigHome.h"

#include <gtest/gtest.h>

TEST(LanguageChoice, IsBetterLanguage)
{
   // The low 10 bits of an id are the primary language: 2057, 1033 and 3081 all give 9, while 1031
   // gives 7. A current value of 0 means that nothing has been chosen yet.
   struct { std::uint32_t wanted, candidate, current; bool expected; } const cases[] = {
      { 2057, 1033, 0, true },     // first of the wanted primary language
      { 2057, 2057, 1033, true },  // the wanted language itself
      { 2057, 1033, 2057, false }, // never back from the wanted one
      { 2057, 2057, 2057, false }, // the same language twice
      { 2057, 3081, 1033, false }, // another sublanguage after the first
      { 1031, 1033, 0, false },    // another primary language
      { 1031, 1031, 0, true },
      { 1031, 1031, 1033, true },  // primary differs from the current one
      { 1033, 1033, 1031, true },
   };
   for(auto const &c: cases)
   {
      EXPECT_EQ(Qel::is_better_language(c.wanted, c.candidate, c.current), c.expected)
         << c.wanted << " " << c.candidate << " " << c.current;
   }
}

TEST(LanguageChoice, UserLanguageFromRegistryThenEnvironment)
{
   testsupport::ScopedConfigHome home;
   home.keep("LC_ALL");
   home.keep("LANG");
   // An empty LC_ALL passes the choice on to LANG, but "POSIX" settles it at 1033. Text from the
   // dot or at sign onwards does not count.
   struct { char const *lc_all; char const *lang; std::uint32_t expected; } const cases[] = {
      { nullptr, nullptr, 1033 },
      { nullptr, "C", 1033 },
      { "POSIX", "de_DE.UTF-8", 1033 },
      { "", "de_CH.UTF-8", 0x0807 },
      { "en_GB.UTF-8@euro", "de_CH.UTF-8", 2057 },
      { nullptr, "de_DE.UTF-8", 7 },
      { nullptr, "zz_ZZ", 1033 },
      { nullptr, "pt_BR", 1046 },
   };
   for(auto const &c: cases)
   {
      // A null entry must go to unsetenv, because setenv needs a real string.
      if(c.lc_all)
         setenv("LC_ALL", c.lc_all, 1);
      else
         unsetenv("LC_ALL");
      if(c.lang)
         setenv("LANG", c.lang, 1);
      else
         unsetenv("LANG");
      EXPECT_EQ(Qel::get_user_language_id(), c.expected)
         << (c.lc_all ? c.lc_all : "-") << " " << (c.lang ? c.lang : "-");
   }

   unsetenv("LC_ALL");
   setenv("LANG", "de_CH", 1);
   ASSERT_TRUE(Qel::Win32::write_registry_dword(1036, "Language", Qel::Win32::HKEY_CURRENT_USER));
   EXPECT_EQ(Qel::get_user_language_id(), 1036u);
   // A stored 0 counts as no choice, so LANG decides again and de_CH gives 0x0807.
   ASSERT_TRUE(Qel::Win32::write_registry_dword(0, "Language", Qel::Win32::HKEY_CURRENT_USER));
   EXPECT_EQ(Qel::get_user_language_id(), 0x0807u);

   // This must run before the write below, since it expects no stored value.
   EXPECT_STREQ(Qel::get_installed_languages().c_str(), "");
   ASSERT_TRUE(Qel::Win32::write_registry_string(
      "/opt/lang", "Languages", "SOFTWARE\\Brenmoor Instruments", Qel::Win32::HKEY_LOCAL_MACHINE));
   EXPECT_STREQ(Qel::get_installed_languages().c_str(), "/opt/lang");
}
