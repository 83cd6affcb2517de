#include "core/Blowfish.h"

#include "core/RegistryManager.h"
#include "platform/Trace.h"

#include "testsupport/ConfigHome.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace Qel;

using testsupport::ScopedConfigHome;

namespace
{
   std::string hex_of(StrBin const &bytes)
   {
      StrAsc text;
      text.append_hex(bytes.contents(), bytes.length());
      std::string rtn;
      for(char c: std::string(text.c_str()))
         if(c != ' ')
            rtn += c;
      return rtn;
   }

   StrBin bytes_of(char const *hex)
   {
      StrBin rtn;
      for(std::size_t i = 0; hex[i] && hex[i + 1]; i += 2)
         rtn.append(static_cast<unsigned char>(std::stoul(std::string(hex + i, 2), nullptr, 16)));
      return rtn;
   }

   // Swaps the bytes within each 4-byte half.
   StrBin halves_reversed(StrBin const &in)
   {
      StrBin rtn;
      for(std::uint32_t i = 0; i + 4 <= in.length(); i += 4)
         for(int k = 3; k >= 0; --k)
            rtn.append(in.contents()[i + k]);
      return rtn;
   }

   // Points the registry store and the key's environment variable at a
   // fresh, empty state for the life of the object.
   class KeySources: public ScopedConfigHome
   {
   public:
      KeySources()
      {
         keep("QEL_PASSWORD_KEY");
         unsetenv("QEL_PASSWORD_KEY");
      }
   };

   std::vector<std::string> traced;
   void capture(char const *line) { traced.emplace_back(line); }
}

TEST(Blowfish, AgreesWithPublishedVectors)
{
   struct Case { char const *key, *plain, *cipher; };
   Case const cases[] = {
      {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
      {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
      {"3000000000000000", "1000000000000001", "7d856f9a613063f2"},
      {"1111111111111111", "1111111111111111", "2466dd878b963c9d"},
      {"0123456789abcdef", "1111111111111111", "61f9c3802281b096"},
      {"fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
   };
   for(auto const &c: cases)
   {
      StrBin const key = bytes_of(c.key);
      StrBin const plain = bytes_of(c.plain);
      Blowfish const codec(key.contents(), key.length());
      StrBin out;
      codec.encrypt(out, plain.contents(), plain.length(), true);
      EXPECT_EQ(hex_of(out), c.cipher) << c.key;
      StrBin back;
      codec.decrypt(back, out.contents(), out.length(), true);
      EXPECT_EQ(hex_of(back), c.plain) << c.key;

      // With the flag clear the halves are read little-endian.
      StrBin const swapped = halves_reversed(plain);
      codec.encrypt(out, swapped.contents(), swapped.length(), false);
      EXPECT_EQ(hex_of(halves_reversed(out)), c.cipher) << c.key;
   }

   StrBin const zeros = bytes_of("0000000000000000");
   Blowfish const codec(zeros.contents(), zeros.length());
   StrBin out;
   codec.encrypt(out, zeros.contents(), zeros.length(), false);
   EXPECT_EQ(hex_of(out), "4597f94e78dd9861");

   std::uint32_t left = 0, right = 0;
   codec.encipher_block(left, right);
   EXPECT_EQ(left, 0x4ef99745u);
   EXPECT_EQ(right, 0x6198dd78u);
   codec.decipher_block(left, right);
   EXPECT_EQ(left, 0u);
   EXPECT_EQ(right, 0u);
}

TEST(Blowfish, LongKeysUseOnlyTheirFirst72Bytes)
{
   std::string const key72(72, 'k');
   std::string const longer = key72 + "ignored";
   Blowfish const a(key72.data(), 72);
   Blowfish const b(longer.data(), std::uint32_t(longer.size()));
   StrBin out_a, out_b;
   a.encrypt(out_a, "12345678", 8, false);
   b.encrypt(out_b, "12345678", 8, false);
   EXPECT_EQ(hex_of(out_a), hex_of(out_b));
}

TEST(Blowfish, EcbPadsTheLastBlockWithZeros)
{
   Blowfish const codec("K2WM5RQX", 8);
   std::string const input = "0123456789abcdefXYZ";
   for(std::uint32_t length: {0u, 1u, 7u, 8u, 9u, 16u, 19u})
   {
      StrBin cipher;
      cipher.append(static_cast<unsigned char>(1));   // the output is replaced
      codec.encrypt(cipher, input.data(), length, false);
      EXPECT_EQ(cipher.length(), blowfish_padded_length(length)) << length;
      StrBin plain;
      codec.decrypt(plain, cipher.contents(), cipher.length(), false);
      std::string expected = input.substr(0, length);
      expected.resize(blowfish_padded_length(length), '\0');
      EXPECT_EQ(std::string(reinterpret_cast<char const *>(plain.contents()), plain.length()), expected) << length;
   }
   EXPECT_EQ(blowfish_padded_length(0), 0u);
   EXPECT_EQ(blowfish_padded_length(8), 8u);
   EXPECT_EQ(blowfish_padded_length(9), 16u);
}

TEST(PasswordCoding, RoundTripsThroughHexText)
{
   KeySources const sources;
   struct Case { std::wstring password; std::size_t digits; };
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
         EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(encoded[i])) && !std::isupper(static_cast<unsigned char>(encoded[i])));
      StrAsc decoded;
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
   Blowfish const codec("K2WM5RQX", 8);
   StrBin expected;
   codec.encrypt(expected, "secret", 6, false);
   EXPECT_EQ(std::string(encoded.c_str()), hex_of(expected));

   std::string spaced;
   for(std::uint32_t i = 0; i < encoded.length(); i += 2)
   {
      spaced += i ? (i % 4 ? " " : "-") : "";
      spaced += char(std::toupper(encoded[i]));
      spaced += encoded[i + 1];
   }
   spaced += "f";   // an unpaired final digit is dropped
   StrAsc decoded;
   decode_password(decoded, StrAsc(spaced.c_str()));
   EXPECT_STREQ(decoded.c_str(), "secret");
   EXPECT_STREQ(decode_password(decoded, StrAsc("")), "");
}

TEST(PasswordCoding, KeySettingComesFromRegistryThenEnvironment)
{
   KeySources const sources;
   traced.clear();
   platform::set_trace_sink(capture);
   EXPECT_STREQ(password_key_setting().c_str(), "K2WM5RQX");

   setenv("QEL_PASSWORD_KEY", "ENVKEY12", 1);
   EXPECT_STREQ(password_key_setting().c_str(), "ENVKEY12");
   ASSERT_TRUE(Win32::write_registry_string("REGKEY34", "PasswordKey", Win32::registry_base_key, Win32::HKEY_LOCAL_MACHINE));
   EXPECT_STREQ(password_key_setting().c_str(), "REGKEY34");
   EXPECT_TRUE(traced.empty());

   struct Case { char const *registry, *env, *expected; std::size_t traces; };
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
   if(std::getenv("BLOWFISH_TEST_CHILD") == nullptr)
   {
      // Run again in a fresh process, so that the first use happens there,
      // on many threads at once.
      pid_t const child = fork();
      ASSERT_GE(child, 0);
      if(child == 0)
      {
         setenv("BLOWFISH_TEST_CHILD", "1", 1);
         execl("/proc/self/exe", "core_tests", "--gtest_filter=PasswordCoding.CodecIsKeyedOnceAcrossThreads",
            static_cast<char *>(nullptr));
         _exit(127);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      return;
   }
   KeySources const sources;
   setenv("QEL_PASSWORD_KEY", "THREADS1", 1);
   std::vector<std::string> results(8);
   std::vector<std::thread> threads;
   for(auto &result: results)
      threads.emplace_back([&result] {
         StrAsc encoded;
         encode_password(encoded, StrUni(L"same"));
         result = encoded.c_str();
      });
   for(auto &thread: threads)
      thread.join();
   Blowfish const codec("THREADS1", 8);
   StrBin expected;
   codec.encrypt(expected, "same", 4, false);
   for(auto const &result: results)
      EXPECT_EQ(result, hex_of(expected));
}
