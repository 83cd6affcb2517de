/*
 * Checks MD5 digests against fixed hex strings, then checks that the way input is fed in does not
 * alter the result. Each digest goes through init, any number of updates and final, in that order,
 * on a context of its own.
 */
#include "core/MD5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
   // Taking the array by reference keeps its length of 16 in the type, which the loop needs.
   std::string hex(unsigned char const (&digest)[16])
   {
      std::string rtn;
      // Two hex digits and the terminating null.
      char buf[3];
      for(unsigned char b : digest)
      {
         std::snprintf(buf, sizeof(buf), "%02x", b);
         rtn += buf;
      }
      return rtn;
   }

   std::string digest_of(std::string const &text)
   {
      Qel::MD5_CTX ctx;
      Qel::MD5Init(&ctx);
      Qel::MD5Update(&ctx, text.data(), static_cast<std::int32_t>(text.size()));
      unsigned char digest[16];
      Qel::MD5Final(&ctx, digest);
      return hex(digest);
   }
}

TEST(MD5, KnownDigests)
{
   struct Case { std::string input; char const *digest; };
   // Padding adds one byte and an eight-byte length: 55 + 1 + 8 = 64 just fills a block, while 56
   // spills into a second one.
   Case const cases[] = {
      { "", "d41d8cd98f00b204e9800998ecf8427e" },
      { "a", "0cc175b9c0f1b6a831c399e269772661" },
      { "abc", "900150983cd24fb0d6963f7d28e17f72" },
      { "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
      { "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b" },
      { "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f" },
      { "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
        "57edf4a22be3c955ac49da2e2107b67a" },
      // Lengths around the padding boundary: one or two extra blocks.
      { std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65" },
      { std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218" },
      { std::string(64, 'a'), "014842d480b571495a4a0363793f7367" },
   };
   for(auto const &c : cases)
      EXPECT_EQ(digest_of(c.input), c.digest) << "length " << c.input.size();
}

TEST(MD5, PiecewiseUpdatesMatchOneCall)
{
   std::string const text(200, 'q');
   // The sizes lie on, just below and just above the 64-byte block, so updates end inside a block
   // as well as at its edge.
   for(std::size_t split : { std::size_t(1), std::size_t(3), std::size_t(63), std::size_t(64), std::size_t(65) })
   {
      Qel::MD5_CTX ctx;
      Qel::MD5Init(&ctx);
      for(std::size_t pos = 0; pos < text.size(); pos += split)
      {
         // The last piece may be shorter: 200 bytes in steps of 63 leave 11.
         std::size_t const n = std::min(split, text.size() - pos);
         Qel::MD5Update(&ctx, text.data() + pos, static_cast<std::int32_t>(n));
      }
      unsigned char digest[16];
      Qel::MD5Final(&ctx, digest);
      EXPECT_EQ(hex(digest), digest_of(text)) << "split " << split;
   }
}

// Lengths of -5 and 0 must add neither bytes nor length, so the result is the plain digest of
// "abc".
TEST(MD5, NonPositiveLengthLeavesContextUnchanged)
{
   Qel::MD5_CTX ctx;
   Qel::MD5Init(&ctx);
   Qel::MD5Update(&ctx, "abc", -5);
   Qel::MD5Update(&ctx, "abc", 0);
   Qel::MD5Update(&ctx, "abc", 3);
   unsigned char digest[16];
   Qel::MD5Final(&ctx, digest);
   EXPECT_EQ(hex(digest), "900150983cd24fb0d6963f7d28e17f72");
}
