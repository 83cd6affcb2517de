/*
 * Compares the 16-bit signature, the CRC-32 and the 7-bit sum with known values, with zlib and
 * with each other. Memory and file forms are given the same generated bytes and must agree. Much
 * of the checking concerns running values: a result can be passed in as the start of the next
 * call, so data split over several calls gives the same sum as one pass. Empty input, null streams
 * and negative counts have to hand back the starting value.
 */
#include "core/Checksums.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{
   unsigned char const abc[] = {'a', 'b', 'c'};

   // Both this library function and the tested one are called crc32 in the global namespace. The
   // argument types choose: zlib takes the running value first, the tested one takes the bytes
   // first and the previous value last.
   std::uint32_t zlib_crc(void const *bytes, std::uint32_t length)
   {
      uLong const start = ::crc32(0uL, Z_NULL, 0u);
      return static_cast<std::uint32_t>(::crc32(start, static_cast<Bytef const *>(bytes), length));
   }

   struct FileCloser { void operator()(std::FILE *f) const { std::fclose(f); } };
   using File = std::unique_ptr<std::FILE, FileCloser>;

   // The rewind puts the position at the first byte, and the change from writing to reading needs
   // it as well. The result is null when no temporary file can be made, which is why callers
   // assert it.
   File file_with(std::vector<unsigned char> const &bytes)
   {
      File f(std::tmpfile());
      if(f && !bytes.empty())
         std::fwrite(bytes.data(), 1, bytes.size(), f.get());
      if(f)
         std::rewind(f.get());
      return f;
   }

   // The step of 131 is odd, so all 256 byte values occur before the pattern repeats. A piece left
   // out or read twice is then likely to change the sum.
   std::vector<unsigned char> pattern_bytes(std::size_t count)
   {
      std::vector<unsigned char> v(count);
      for(std::size_t i = 0; i < count; ++i)
         v[i] = static_cast<unsigned char>((i * 131u + 7u) & 0xFFu);
      return v;
   }
}

TEST(Signature, KnownValuesAndNullifier)
{
   EXPECT_EQ(Qel::calc_signature(abc, 0, 0xAAAA), 0xAAAA);
   EXPECT_EQ(Qel::calc_signature(abc, 3, 0xAAAA), 0xCC5C);
   EXPECT_EQ(Qel::calc_sig_nullifier(0xCC5C), 0x7CA4);

   // The nullifier goes behind the data with its high byte first, and the signature over data and
   // nullifier together is 0.
   unsigned char const nullified[] = {'a', 'b', 'c', 0x7C, 0xA4};
   EXPECT_EQ(Qel::calc_signature(nullified, 5, 0xAAAA), 0);

   // Continuing from an earlier result is the same as one pass.
   std::uint16_t const first = Qel::calc_signature(abc, 1);
   // The first part was computed without a start value, so reaching 0xCC5C also shows that the
   // default is 0xAAAA.
   EXPECT_EQ(Qel::calc_signature(abc + 1, 2, first), 0xCC5C);
}

TEST(Signature, NullifierZeroesAnySignature)
{
   auto data = pattern_bytes(300);
   for(std::uint32_t len : {1u, 2u, 17u, 255u, 300u})
   {
      // Carrying on from sig over the two tail bytes equals one pass over data and tail, so the
      // data needn't be copied to append them.
      std::uint16_t const sig = Qel::calc_signature(data.data(), len);
      std::uint16_t const null = Qel::calc_sig_nullifier(sig);
      unsigned char const tail[] = {static_cast<unsigned char>(null >> 8), static_cast<unsigned char>(null & 0xFF)};
      EXPECT_EQ(Qel::calc_signature(tail, 2, sig), 0) << "length " << len;
   }
}

TEST(Signature, CheckSignature)
{
   // The last two bytes are the expected signature, high byte first, of everything before them.
   // Two bytes AA AA pass because the signature of no data is the start value itself. Fewer than
   // two bytes can't hold a signature and fail.
   unsigned char const good[] = {'a', 'b', 'c', 0xCC, 0x5C};
   unsigned char const swapped[] = {'a', 'b', 'c', 0x5C, 0xCC};
   unsigned char const seed_only[] = {0xAA, 0xAA};
   EXPECT_TRUE(Qel::check_signature(good, 5));
   EXPECT_FALSE(Qel::check_signature(swapped, 5));
   EXPECT_TRUE(Qel::check_signature(seed_only, 2));
   EXPECT_FALSE(Qel::check_signature(good, 1));
   EXPECT_FALSE(Qel::check_signature(good, 0));
}

TEST(Signature, FileSignatureMatchesMemoryAcrossPieces)
{
   auto const data = pattern_bytes(1500);
   for(std::int64_t count : {std::int64_t(0), std::int64_t(3), std::int64_t(512), std::int64_t(513), std::int64_t(1500)})
   {
      File f = file_with(data);
      ASSERT_TRUE(f);
      EXPECT_EQ(Qel::calc_file_signature(f.get(), count, 0xAAAA),
                Qel::calc_signature(data.data(), static_cast<std::uint32_t>(count), 0xAAAA))
         << "count " << count;
      // Exactly count bytes are consumed, so a caller can read on from there.
      EXPECT_EQ(std::ftell(f.get()), count);
   }
}

TEST(Signature, FileSignatureOfShortStreamAndNegativeCount)
{
   auto const data = pattern_bytes(700);
   File f = file_with(data);
   ASSERT_TRUE(f);
   // A stream that ends early gives the signature of what it had, here 700 bytes, with no sign
   // that 5000 were asked for.
   EXPECT_EQ(Qel::calc_file_signature(f.get(), 5000, 0x1234), Qel::calc_signature(data.data(), 700, 0x1234));

   File g = file_with(data);
   ASSERT_TRUE(g);
   EXPECT_EQ(Qel::calc_file_signature(g.get(), -1, 0x1234), 0x1234);
   EXPECT_EQ(std::ftell(g.get()), 0);
   EXPECT_EQ(Qel::calc_file_signature(nullptr, 10, 0x1234), 0x1234);
}

TEST(Crc32, EqualsZlib)
{
   EXPECT_EQ(crc32(abc, 3, 0), zlib_crc(abc, 3));
   EXPECT_EQ(crc32(abc, 3), 0x352441C2u);

   auto const data = pattern_bytes(4096);
   for(std::uint32_t len : {1u, 15u, 16u, 1000u, 4096u})
      EXPECT_EQ(crc32(data.data(), len), zlib_crc(data.data(), len)) << "length " << len;
}

TEST(Crc32, ContinuesAcrossCallsAndEmptyKeepsPrevious)
{
   std::uint32_t const a = crc32(abc, 1, 0);
   EXPECT_EQ(crc32(abc + 1, 2, a), crc32(abc, 3, 0));
   EXPECT_EQ(crc32(abc, 0, 0), 0u);
   EXPECT_EQ(crc32(abc, 0, 0xDEADBEEFu), 0xDEADBEEFu);
   EXPECT_EQ(crc32_reverse(abc, 0, 0x12345678u), 0x12345678u);
}

TEST(Crc32, ReverseIsCrcOfReversedBytes)
{
   // The reverse form runs from the last byte to the first. Data in pieces therefore has to be
   // passed tail first: 'c' on its own, then "ab", which is taken as 'b' and 'a'.
   unsigned char const cba[] = {'c', 'b', 'a'};
   EXPECT_EQ(crc32_reverse(abc, 3, 0), crc32(cba, 3, 0));
   std::uint32_t const c = crc32_reverse(abc + 2, 1, 0);
   EXPECT_EQ(crc32_reverse(abc, 2, c), crc32(cba, 3, 0));
}

TEST(Crc32, OfFileFromPositionToEnd)
{
   auto const data = pattern_bytes(1000);
   File f = file_with(data);
   ASSERT_TRUE(f);
   EXPECT_EQ(Qel::crc32_of_file(f.get()), zlib_crc(data.data(), 1000));

   // Reading starts at the current position, so 700 of the 1000 bytes count. The first call left
   // the stream at its end, hence the seek.
   std::fseek(f.get(), 300, SEEK_SET);
   EXPECT_EQ(Qel::crc32_of_file(f.get()), zlib_crc(data.data() + 300, 700));

   File empty = file_with({});
   ASSERT_TRUE(empty);
   // An empty file and a null stream both give 0, so the result doesn't tell them apart.
   EXPECT_EQ(Qel::crc32_of_file(empty.get()), 0u);
   EXPECT_EQ(Qel::crc32_of_file(nullptr), 0u);
}

TEST(SevenBitSum, SumsLowBitsModulo8192)
{
   // 97 + 98 + 99 is 294. The top bit of each byte is masked off before adding, so 0xFF counts as
   // 127 and 0x80 as 0.
   EXPECT_EQ(Qel::calc_7bit_sum(abc, 3), 294);
   unsigned char const high[] = {0xFF, 0x80, 0x81};
   EXPECT_EQ(Qel::calc_7bit_sum(high, 3), 0x7F + 0 + 1);
   std::vector<unsigned char> many(100, 0x7F); // 12700 wraps past 8192
   EXPECT_EQ(Qel::calc_7bit_sum(many.data(), 100), 12700 - 8192);
   EXPECT_EQ(Qel::calc_7bit_sum(abc, 0), 0);
}
