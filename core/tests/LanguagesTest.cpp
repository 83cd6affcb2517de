/*
 * Checks the lookups between language ids, short codes, locale names and display names, then the
 * creation and caching of std::locale objects. The lookup tests are tables of cases whose failure
 * text names the input, with ids in hex. The locale tests accept machines that lack a given
 * locale, because a failed creation yields the classic locale.
 */
#include "core/Languages.h"

#include "testsupport/EnvGuard.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
   // Uses the stored length rather than the terminator, so a wrong length also shows up as a
   // difference.
   std::string text(Qel::StrAsc const &s) { return std::string(s.c_str(), s.length()); }
}

TEST(Languages, IdFromCode)
{
   struct Case { char const *code; std::uint32_t id; };
   // Matching ignores case and accepts a hyphen or an underscore, but the whole code must match:
   // "en-" and "en-USA" give 0 instead of falling back to "en".
   Case const cases[] = {
      { "en_US", 1033 }, { "EN-us", 1033 }, { "en-US", 1033 },
      { "de", 7 },          // the first of its two rows
      { "pt", 22 }, { "pt-BR", 0x0416 }, { "de-CH", 0x0807 },
      { "ms-BN", 0x083E },
      { "sr", 26 }, { "hr", 26 },
      { "az-LATIN", 0x042C }, { "zh_tw", 0x0404 },
      { "zz", 0 }, { "", 0 }, { "en-", 0 }, { "e", 0 }, { "en-USA", 0 },
   };
   for(auto const &c : cases)
      EXPECT_EQ(Qel::language_id_from_code(c.code), c.id) << c.code;
}

TEST(Languages, CodeAndLocaleNameFallBackToTheFirstRowOfTheLanguage)
{
   struct Case { std::uint32_t id; char const *code; char const *locale; };
   // When an id has no row, the low 10 bits select the language: 0x3C09 & 0x3FF is 9, English.
   // Code and locale name are separate results, so "af" can come with an empty locale name.
   Case const cases[] = {
      { 0x0409, "en-US", "english-us" },
      { 0x2C09, "en-TT", "english" },
      { 0x3C09, "en", "english" },        // no row of its own
      { 0x0810, "it-CH", "italian-swiss" },
      { 0x0436, "af", "" },
      { 0x0007, "de", "german" },
      { 0x0407, "de", "german" },
      { 0x0416, "pt-BR", "portuguese_brazil" },
      { 0x041A, "hr", "" },               // 26 is Croatian first
      { 0x0C04, "zh-HK", "chinese" },
      { 0x0004, "zh-TW", "chinese-traditional" }, // no neutral row: the first row
      { 0x0000, "", "" },
      { 0x03FF, "", "" },
      { 0x0403 + 0x10000, "ca", "" },     // an unlisted sublanguage
   };
   for(auto const &c : cases)
   {
      EXPECT_EQ(text(Qel::language_code_for(c.id)), c.code) << std::hex << c.id;
      EXPECT_EQ(text(Qel::locale_name_for(c.id)), c.locale) << std::hex << c.id;
   }
}

TEST(Languages, SystemLocaleNames)
{
   struct Case { std::uint32_t id; char const *name; };
   // An id without a system name of its own takes that of its language: 0x0C07 has primary
   // language 7 and becomes de_DE, and 0x1809 becomes en_GB. An empty result means that the
   // language has no entry.
   Case const cases[] = {
      { 0x0409, "en_US.UTF-8" }, { 0x0809, "en_GB.UTF-8" }, { 0x1809, "en_GB.UTF-8" },
      { 0x0807, "de_CH.UTF-8" }, { 0x0C07, "de_DE.UTF-8" }, { 0x0416, "pt_BR.UTF-8" },
      { 0x0414, "nb_NO.UTF-8" }, { 0x0804, "zh_CN.UTF-8" }, { 0x0C04, "zh_CN.UTF-8" },
      { 0x0436, "" }, { 0x03FF, "" },
   };
   for(auto const &c : cases)
      EXPECT_EQ(text(Qel::system_locale_name_for(c.id)), c.name) << std::hex << c.id;
}

TEST(Languages, DisplayName)
{
   struct Case { std::uint32_t id; char const *name; };
   // A neutral id such as 0x0009 yields the bare language name, without a country in parentheses.
   Case const cases[] = {
      { 1033, "English (United States)" },
      { 0x0009, "English" },
      { 0x0807, "German (Switzerland)" },
      { 0x0804, "Chinese (People's Republic of China)" },
      { 0x0436, "Afrikaans" },
      { 0x10409, "English (United States)" },   // only the low 16 bits count
      { 0x03FF, "" },
      { 0, "" },
   };
   for(auto const &c : cases)
      EXPECT_EQ(text(Qel::language_display_name(c.id)), c.name) << std::hex << c.id;
}

TEST(Languages, UserDefaultLanguageIdPrefersLcAll)
{
   struct Case { char const *lc_all; char const *lang; std::uint32_t id; };
   // A nonempty LC_ALL wins even when it is "C", which gives 1033 despite a German LANG. Encoding
   // and modifier suffixes are dropped before the lookup, so "sv_FI@euro" still finds 0x081D.
   Case const cases[] = {
      { "de_CH.UTF-8", "fr_FR.UTF-8", 0x0807 },
      { nullptr, "fr_FR.UTF-8", 0x040C },
      { "", "fr_CA.UTF-8", 0x0C0C },
      { nullptr, "de_AT.UTF-8", 7 },          // unlisted country: the language
      { nullptr, "sv_FI@euro", 0x081D },
      { nullptr, "de_DE.UTF-8", 0x0407 },
      { nullptr, "pt_PT", 0x0816 },
      { nullptr, "pl_PL.UTF-8", 21 },
      { nullptr, "C.UTF-8", 1033 },
      { nullptr, "POSIX", 1033 },
      { nullptr, "xx_YY", 1033 },
      { nullptr, nullptr, 1033 },
      { "C", "de_DE.UTF-8", 1033 },
   };
   for(auto const &c : cases)
   {
      // Both guards must have names: an unnamed temporary would be gone before the call that reads
      // the variables.
      testsupport::EnvGuard all("LC_ALL", c.lc_all);
      testsupport::EnvGuard lang("LANG", c.lang);
      EXPECT_EQ(Qel::user_default_language_id(), c.id)
         << (c.lc_all ? c.lc_all : "(unset)") << " / " << (c.lang ? c.lang : "(unset)");
   }
}

TEST(Locales, ClassicAndCachedUserDefault)
{
   std::locale classic;
   Qel::get_locale(classic, Qel::classic_locale_id);
   EXPECT_TRUE(classic == std::locale::classic());

   std::locale first, second;
   Qel::get_locale(first, Qel::user_default_locale_id);
   Qel::get_locale(second, Qel::user_default_locale_id);
   EXPECT_TRUE(first == second);
}

TEST(Locales, MissingLocaleFallsBackToClassicAndIsCached)
{
   // The std::locale constructor throws for an unknown name; make_locale has to turn that into the
   // classic locale.
   EXPECT_TRUE(Qel::make_locale("xx_NOWHERE.UTF-8") == std::locale::classic());
   {
      testsupport::EnvGuard all("LC_ALL", "xx_NOWHERE.UTF-8");
      // An empty or null name means the locale of the environment, so LC_ALL is first set to one
      // that cannot be created.
      EXPECT_TRUE(Qel::make_locale("") == std::locale::classic());
      EXPECT_TRUE(Qel::make_locale(nullptr) == std::locale::classic());
   }

   // Made or not on this machine, the answer is one locale, kept.
   std::locale a, b;
   Qel::get_locale(a, 0x0807);
   Qel::get_locale(b, 0x0807);
   EXPECT_TRUE(a == b);
   // Either outcome is allowed, as de_CH.UTF-8 may not be installed.
   EXPECT_TRUE(a.name() == "de_CH.UTF-8" || a == std::locale::classic()) << a.name();
}

TEST(Locales, ConcurrentCallersShareOneLocale)
{
   // The vector has its full size before the threads start, and each thread writes only its own
   // element, so the test itself needs no lock. The index is captured by value because the loop
   // keeps changing it.
   std::vector<std::locale> seen(8);
   std::vector<std::thread> threads;
   for(std::size_t i = 0; i < seen.size(); ++i)
      threads.emplace_back([&seen, i] { Qel::get_locale(seen[i], 0x040C); });
   // All threads must be joined before the results are read.
   for(auto &t : threads)
      t.join();
   for(auto const &l : seen)
      EXPECT_TRUE(l == seen[0]);
}
