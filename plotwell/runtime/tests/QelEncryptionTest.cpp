/*
 * The Blowfish block functions are checked against published vectors, then the password functions
 * built on them against the block functions, fixed cipher texts and round trips. EncryptPassword
 * pads the text to whole 8-byte blocks and enciphers it under a default key; DecryptPassword
 * reverses this and cuts the result at the first control character. The last tests fix what
 * happens with input that is not a whole number of blocks.
 */
#include "plotwell/runtime/QelEncryption.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Plotwell;

namespace
{
   std::vector<unsigned char> Bytes(std::string const &hex)
   {
      // Reads two digits per byte; an odd digit at the end would be dropped, so the hex strings
      // need an even length.
      std::vector<unsigned char> out;
      for(std::size_t i = 0; i + 1 < hex.size(); i += 2)
         out.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
      return out;
   }

   std::string Hex(std::string const &bytes)
   {
      static char const digits[] = "0123456789ABCDEF";
      std::string out;
      // Taking the bytes as unsigned matters: a negative char shifted right would index outside
      // the digits.
      for(unsigned char c: bytes)
      {
         out += digits[c >> 4];
         out += digits[c & 15];
      }
      return out;
   }

   std::uint32_t Word(std::vector<unsigned char> const &b, std::size_t at)
   {
      // Big-endian, so 01 23 45 67 becomes 0x01234567. Four bytes must be present from the given
      // position.
      return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
   }
}

// The published vectors, the short keys among them taken cyclically.
TEST(QelEncryption, PublishedVectors)
{
   struct Vector
   {
      char const *Key, *Plain, *Cipher;
   };
   for(auto const &v: {Vector{"0000000000000000", "0000000000000000", "4EF997456198DD78"},
          Vector{"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
          Vector{"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
          Vector{"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
          Vector{"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
          Vector{"F0E1", "FEDCBA9876543210", "E91D21C1D961A6D6"}})
   {
      // A fresh state for each vector, as the key schedule depends on the key. The last two keys
      // are one and two bytes long.
      TBlowfishState state;
      auto key = Bytes(v.Key);
      Blowfish_Init(state, key.data(), key.size());
      auto plain = Bytes(v.Plain);
      auto cipher = Bytes(v.Cipher);
      std::uint32_t left = Word(plain, 0), right = Word(plain, 4);
      // Both halves are changed in place, so the decryption below starts from the cipher text just
      // checked and must lead back to the plain text.
      Blowfish_Encrypt(state, left, right);
      EXPECT_EQ(left, Word(cipher, 0)) << v.Key;
      EXPECT_EQ(right, Word(cipher, 4)) << v.Key;
      Blowfish_Decrypt(state, left, right);
      EXPECT_EQ(left, Word(plain, 0)) << v.Key;
      EXPECT_EQ(right, Word(plain, 4)) << v.Key;
   }
   TBlowfishState state;
   // Blowfish keys have at most 56 bytes. The buffer holds 57, so the oversized length does not
   // point past its end.
   unsigned char key[57] = {};
   EXPECT_THROW(Blowfish_Init(state, key, 0), std::invalid_argument);
   EXPECT_THROW(Blowfish_Init(state, key, 57), std::invalid_argument);
}

// A stored block holds each half little-endian: the published order swapped.
TEST(QelEncryption, StoredBlocksSwapTheBytesOfEachHalf)
{
   // Enciphers the same block by hand and compares. This holds only while the key here equals the
   // default key of EncryptPassword. Eight characters fill the block exactly, so no padding enters
   // the comparison.
   TBlowfishState state;
   std::string const key = "K2WM5RQX";
   Blowfish_Init(state, reinterpret_cast<unsigned char const *>(key.data()), key.size());
   std::string const plain = "abcdefgh";
   auto stored = EncryptPassword(plain);
   ASSERT_EQ(stored.size(), 8u);
   // Lowest byte first: "abcd" is read as 0x64636261.
   auto le = [](std::string const &s, std::size_t at) {
      auto b = reinterpret_cast<unsigned char const *>(s.data()) + at;
      return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
   };
   std::uint32_t left = le(plain, 0), right = le(plain, 4);
   Blowfish_Encrypt(state, left, right);
   EXPECT_EQ(left, le(stored, 0));
   EXPECT_EQ(right, le(stored, 4));
}

// Written down once under the default key: stored passwords must keep
// decrypting in every later build.
TEST(QelEncryption, FixedCipherTextsOfTheDefaultKey)
{
   struct Case
   {
      char const *Plain, *Stored;
   };
   // A round trip would still pass if key, padding or byte order changed in both directions at
   // once; these fixed texts would not. Empty text still gives one block, and ten characters give
   // two.
   for(auto const &c: {Case{"", "4F56065426D6A30C"}, Case{"secret", "0B3A55875A5AB194"}, Case{"0123456789", "F9FD147411D2DA1B03CE6206E260C283"}})
   {
      EXPECT_EQ(Hex(EncryptPassword(c.Plain)), c.Stored) << c.Plain;
      auto bytes = Bytes(c.Stored);
      EXPECT_EQ(DecryptPassword(std::string(bytes.begin(), bytes.end())), c.Plain);
   }
}

TEST(QelEncryption, LengthsAndRoundTrips)
{
   struct Case
   {
      std::size_t Length, Stored;
   };
   // The stored size is the length rounded up to a multiple of 8, with a minimum of one block: 9
   // gives 16, 17 gives 24.
   for(auto const &c: {Case{0, 8}, Case{1, 8}, Case{7, 8}, Case{8, 8}, Case{9, 16}, Case{16, 16}, Case{17, 24}})
   {
      std::string plain(c.Length, 'x');
      // Distinct letters make swapped or repeated blocks visible, and none is a control character
      // that would cut the result.
      for(std::size_t i = 0; i < plain.size(); ++i)
         plain[i] = static_cast<char>('A' + i);
      auto stored = EncryptPassword(plain);
      EXPECT_EQ(stored.size(), c.Stored) << c.Length;
      // Exactly 8 or 16 bytes have no padding and still come back whole.
      EXPECT_EQ(DecryptPassword(stored), plain) << c.Length;
   }
   // Bytes above 0x7F, here a UTF-8 letter, survive the cut. A tab does not: it ends the text, so
   // passwords with control characters do not come back whole.
   EXPECT_EQ(DecryptPassword(EncryptPassword("\xC3\xA9")), "\xC3\xA9");
   EXPECT_EQ(DecryptPassword(EncryptPassword("ab\tcd")), "ab");
   EXPECT_EQ(DecryptPassword(""), "");
}

TEST(QelEncryption, PartialBlocks)
{
   // Behind the two whole blocks of 20 bytes, 4 stay as they were.
   auto stored = EncryptPassword("0123456789abcdef") + "WXYZ";
   // The 16 characters leave no padding, so nothing cuts the result before the tail, which is
   // passed through undeciphered.
   EXPECT_EQ(DecryptPassword(stored), "0123456789abcdefWXYZ");
   // A padded first block cuts the result before the tail.
   EXPECT_EQ(DecryptPassword(EncryptPassword("abc") + "WXYZ"), "abc");
   // Shorter than a block: deciphered as a zero-padded block.
   std::string shortInput = "abc";
   // Three bytes plus five zeros make the full block.
   std::string padded = shortInput + std::string(5, '\0');
   EXPECT_EQ(DecryptPassword(shortInput), DecryptPassword(padded));
   // 0x1F lies just below the blank and ends the text. The literal is split because "cd" would
   // otherwise be read as further digits of the escape.
   EXPECT_EQ(GetValidCharacters(std::string("ab\x1f" "cd")), "ab");
   // The comparison has to be unsigned: as signed chars these bytes would be negative and count as
   // control characters.
   EXPECT_EQ(GetValidCharacters("\x80\xff"), "\x80\xff");
}
