/*
 * Encrypts known blocks and compares the result, as hex digits, with published Blowfish vectors,
 * then decrypts it again. Helpers convert between hex text and bytes and reverse the byte order
 * inside each half block, which lets one set of vectors serve both settings of the byte order
 * flag. Further tests fix the limit on the key length and the zero padding of data that doesn't
 * fill its last block.
 */
#include "core/Blowfish.h"

#include "core/StrAsc.h"

#include <gtest/gtest.h>

#include <string>

using namespace Qel;

namespace
{
   // Spaces in the hex text are dropped so that the result can be compared with the unbroken
   // digits of the vectors.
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

   // Digits are taken in pairs and a single one left at the end is ignored. hex[i] is tested
   // first, so hex[i + 1] is at most the terminator.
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
      // 01234567 becomes 67452301. Bytes after the last full group of four are dropped, so the
      // input has to be a multiple of four long.
      StrBin rtn;
      for(std::uint32_t i = 0; i + 4 <= in.length(); i += 4)
         for(int k = 3; k >= 0; --k)
            rtn.append(in.contents()[i + k]);
      return rtn;
   }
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
      // This replaces the contents of out, so it has to come after the decryption above, which
      // reads them.
      codec.encrypt(out, swapped.contents(), swapped.length(), false);
      EXPECT_EQ(hex_of(halves_reversed(out)), c.cipher) << c.key;
   }

   // Zeros read the same in either byte order, so only the output shows the flag here: 4ef99745
   // 6198dd78 is written as 4597f94e 78dd9861.
   StrBin const zeros = bytes_of("0000000000000000");
   Blowfish const codec(zeros.contents(), zeros.length());
   StrBin out;
   codec.encrypt(out, zeros.contents(), zeros.length(), false);
   EXPECT_EQ(hex_of(out), "4597f94e78dd9861");

   // The block functions work in place on two 32-bit words, so no byte order is involved and the
   // words equal the published vector directly.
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
   // Blowfish mixes the key into 18 subkeys of 32 bits, which takes 72 bytes. The seven extra
   // bytes of the longer key therefore change nothing.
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
   // The lengths lie on and around the block limits: 7 grows to 8, 9 to 16 and 19 to 24, while 0,
   // 8 and 16 stay as they are, since a full block gets no extra one.
   for(std::uint32_t length: {0u, 1u, 7u, 8u, 9u, 16u, 19u})
   {
      StrBin cipher;
      cipher.append(static_cast<unsigned char>(1));   // the output is replaced
      codec.encrypt(cipher, input.data(), length, false);
      EXPECT_EQ(cipher.length(), blowfish_padded_length(length)) << length;
      StrBin plain;
      codec.decrypt(plain, cipher.contents(), cipher.length(), false);
      std::string expected = input.substr(0, length);
      // Decryption keeps the padding, because the cipher text doesn't tell it from data. A caller
      // who needs the exact length has to store it separately.
      expected.resize(blowfish_padded_length(length), '\0');
      EXPECT_EQ(std::string(reinterpret_cast<char const *>(plain.contents()), plain.length()), expected) << length;
   }
   EXPECT_EQ(blowfish_padded_length(0), 0u);
   EXPECT_EQ(blowfish_padded_length(8), 8u);
   EXPECT_EQ(blowfish_padded_length(9), 16u);
}
