/*
 * Checks that passwords are turned into lower-case hex text of their Blowfish-encrypted UTF-8
 * bytes and back again. The key comes from the registry, then from the environment, then from a
 * built-in default. The codec is keyed on first use and keeps that key until reset_password_codec,
 * so each test first creates a KeySources object, which clears the sources and resets the codec.
 * Expected ciphertexts come from a separate Blowfish object with the same key, not from stored
 * text.
 */
#include "core/PasswordCoding.h"
#include "core/Ascii.h"

#include "core/Blowfish.h"
#include "core/RegistryManager.h"
#include "core/StrBin.h"
#include "platform/Trace.h"

#include "testsupport/ConfigHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace Qel;

namespace
{
   std::string hex_of(StrBin const &bytes)
   {
      std::string rtn;
      // Room for two hex digits and the terminator that snprintf adds.
      char two[3];
      for(std::uint32_t i = 0; i < bytes.length(); ++i)
      {
         std::snprintf(two, sizeof(two), "%02x", bytes.contents()[i]);
         rtn += two;
      }
      return rtn;
   }

   // Points the registry store and the key's environment variable at a
   // fresh, empty state for the life of the object, with a codec keyed on
   // its next use.
   class KeySources: public testsupport::ScopedConfigHome
   {
   public:
      KeySources()
      {
         keep("QEL_PASSWORD_KEY");
         unsetenv("QEL_PASSWORD_KEY");
         // Reset last, so that the next use finds the variable already gone.
         reset_password_codec();
      }
      // Runs before the base class destructor and drops a codec keyed with this test's key, so a
      // later test cannot inherit it.
      ~KeySources()
      { reset_password_codec(); }
   };

   // The sink is a plain function with no context argument, so the lines go to a variable at
   // namespace scope. Tests clear it before they count.
   std::vector<std::string> traced;
   void capture(char const *line) { traced.emplace_back(line); }
}

TEST(PasswordCoding, RoundTripsThroughHexText)
{
   KeySources const sources;
   struct Case { std::wstring password; std::size_t digits; };
   // The digits are twice the bytes after rounding up to whole blocks of eight. Eight bytes fill
   // one block and give 16 digits, with no extra padding block; nine need two blocks and give 32.
   // An empty password stays empty.
   Case const cases[] = {
      {L"", 0},
      {L"abcdefgh", 16},
      {L"abcdefghi", 32},
      {L"p\u00e4ssw\u00f6rd", 32},         // 10 UTF-8 bytes
      {L"\u20ac\xd83d\xde00", 32},          // a surrogate pair: 3 + 6 bytes
   };
   for(auto const &c: cases)
   {
      StrUni const password(c.password.c_str());
      StrAsc encoded;
      encode_password(encoded, password);
      EXPECT_EQ(encoded.length(), c.digits);
      for(std::uint32_t i = 0; i < encoded.length(); ++i)
         EXPECT_TRUE(Qel::Ascii::is_hex_digit(encoded[i]) && !Qel::Ascii::is_upper(encoded[i]));
      StrAsc decoded;
      // The return value is the text of the first argument, so a caller can use the call directly
      // in an expression.
      EXPECT_STREQ(decode_password(decoded, encoded), decoded.c_str());
      StrUni back;
      back.set_utf8(decoded);
      EXPECT_TRUE(back.compare(password, true) == 0);
   }
}

TEST(PasswordCoding, UsesTheDefaultKeyAndSkipsSeparatorsWhenDecoding)
{
   KeySources const sources;
   StrAsc encoded;
   encode_password(encoded, StrUni(L"secret"));
   // An independent codec with the default key shows that the fallback is used when neither source
   // holds one.
   Blowfish const codec("K2WM5RQX", 8);
   StrBin expected;
   codec.encrypt(expected, "secret", 6, false);
   EXPECT_EQ(std::string(encoded.c_str()), hex_of(expected));

   std::string spaced;
   // Takes two digits at a time, with blanks and hyphens in turn between the pairs and the first
   // digit of each pair in upper case: a1b2c3 becomes A1 B2-C3.
   for(std::uint32_t i = 0; i < encoded.length(); i += 2)
   {
      spaced += i ? (i % 4 ? " " : "-") : "";
      spaced += Qel::Ascii::to_upper(encoded[i]);
      spaced += encoded[i + 1];
   }
   spaced += "f";   // an unpaired final digit is dropped
   StrAsc decoded;
   decode_password(decoded, StrAsc(spaced.c_str()));
   EXPECT_STREQ(decoded.c_str(), "secret");
   // The variable still holds the former result here, and empty input must replace it.
   EXPECT_STREQ(decode_password(decoded, StrAsc("")), "");
}

TEST(PasswordCoding, KeySettingComesFromRegistryThenEnvironment)
{
   KeySources const sources;
   traced.clear();
   // The sink is set before the first lookup, so the check for no traces below covers a missing
   // key as well as valid ones.
   platform::set_trace_sink(capture);
   EXPECT_STREQ(password_key_setting().c_str(), "K2WM5RQX");

   setenv("QEL_PASSWORD_KEY", "ENVKEY12", 1);
   // The setting is read afresh on each call, unlike the codec, which keeps its key.
   EXPECT_STREQ(password_key_setting().c_str(), "ENVKEY12");
   ASSERT_TRUE(Win32::write_registry_string("REGKEY34", "PasswordKey", Win32::registry_base_key, Win32::HKEY_LOCAL_MACHINE));
   EXPECT_STREQ(password_key_setting().c_str(), "REGKEY34");
   EXPECT_TRUE(traced.empty());

   struct Case { char const *registry, *env, *expected; std::size_t traces; };
   // A key needs exactly eight characters, and lower-case letters, a hyphen or non-ASCII bytes
   // rule it out. Each rejected key gives one trace and the search moves on to the next source. An
   // empty variable counts as not set and gives none, hence a single trace in the second case.
   Case const cases[] = {
      {"regkey34", "ENVKEY12", "ENVKEY12", 1},
      {"REGKEY3", "", "K2WM5RQX", 1},
      {"REGKEY345", "env", "K2WM5RQX", 2},
      {"REG-EY34", "ENVKEY1\xc3\xa9", "K2WM5RQX", 2},
   };
   for(auto const &c: cases)
   {
      traced.clear();
      Win32::write_registry_string(c.registry, "PasswordKey", Win32::registry_base_key, Win32::HKEY_LOCAL_MACHINE);
      setenv("QEL_PASSWORD_KEY", c.env, 1);
      EXPECT_STREQ(password_key_setting().c_str(), c.expected) << c.registry;
      EXPECT_EQ(traced.size(), c.traces) << c.registry;
      for(auto const &line: traced)
      {
         EXPECT_EQ(line.find(c.registry), std::string::npos) << "a key is never traced";
         // An empty string is found in every line at position 0, so the check would fail without
         // this condition.
         if(c.env[0])
         {
            EXPECT_EQ(line.find(c.env), std::string::npos) << "a key is never traced";
         }
      }
   }
   platform::set_trace_sink(nullptr);
}

TEST(PasswordCoding, CodecIsKeyedOnceAcrossThreads)
{
   KeySources const sources;
   // Set before the threads start, because changing the environment while other threads read it is
   // not thread-safe.
   setenv("QEL_PASSWORD_KEY", "THREADS1", 1);
   // the first use happens on many threads at once
   std::vector<std::string> results(8);
   // Each thread writes only its own element of results, which already has its full size, so no
   // lock is needed and the references stay valid.
   std::vector<std::thread> threads;
   for(auto &result: results)
      threads.emplace_back([&result] {
         StrAsc encoded;
         encode_password(encoded, StrUni(L"same"));
         result = encoded.c_str();
      });
   // The results may be read only after all threads have been joined.
   for(auto &thread: threads)
      thread.join();
   Blowfish const codec("THREADS1", 8);
   StrBin expected;
   codec.encrypt(expected, "same", 4, false);
   for(auto const &result: results)
      EXPECT_EQ(result, hex_of(expected));
}

TEST(PasswordCoding, AResetTakesTheKeySettingAsItStandsThen)
{
   KeySources const sources;
   StrAsc with_default;
   encode_password(with_default, StrUni(L"same"));
   // The codec already exists by now, so the new variable must not change the ciphertext until the
   // reset.
   setenv("QEL_PASSWORD_KEY", "OTHERKEY", 1);
   StrAsc still_default;
   encode_password(still_default, StrUni(L"same"));
   EXPECT_STREQ(still_default.c_str(), with_default.c_str()) << "the codec is keyed once";

   reset_password_codec();
   StrAsc with_other;
   encode_password(with_other, StrUni(L"same"));
   Blowfish const codec("OTHERKEY", 8);
   StrBin expected;
   codec.encrypt(expected, "same", 4, false);
   EXPECT_EQ(std::string(with_other.c_str()), hex_of(expected));
   StrAsc decoded;
   EXPECT_STREQ(decode_password(decoded, with_other), "same");
}
