/*
 * Checks the conversions between raw bytes and numbers for several compact formats: two-byte Fp2,
 * four-byte Fp4, three-byte Fs3, the mixed two- and four-byte Fsf, plain integers in both byte
 * orders, and time stamps. Most tests run a table of words, written as hexadecimal numbers,
 * through small helpers that lay them out with the high byte first. Expected values include the
 * awkward ones: negative zero, infinities, NaN, rounding at a range's edge and input that is too
 * short. Where a conversion refuses its input, the tests also look at whether the caller's output
 * was left alone.
 */
#include "core/NumberFormats.h"

#include "core/MsgExcept.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace
{
   // Wraps the array so that it can be returned by value and stored in the case tables, which a
   // bare array cannot.
   struct Bytes
   {
      unsigned char b[4];
   };

   // High byte first. The two bytes after the word are zero and serve as filler for readers that
   // are given a count of two.
   Bytes word(std::uint32_t w)
   { return { { static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w), 0, 0 } }; }

   Bytes words(std::uint32_t w, std::uint32_t w2)
   {
      return { { static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w),
                 static_cast<unsigned char>(w2 >> 8), static_cast<unsigned char>(w2) } };
   }

   std::uint32_t fp2_of(double value)
   {
      unsigned char b[2];
      Qel::float_to_fp2(value, b);
      return (b[0] << 8) | b[1];
   }

   std::string fp2_text(std::uint32_t w)
   {
      Qel::StrAsc text;
      Bytes const b = word(w);
      return Qel::fp2_to_text(text, b.b);
   }

   // The first byte is widened before the shift, because a set top bit would not fit an int when
   // shifted by 24. The other shifts stay within an int.
   std::uint32_t fp4_of(float value)
   {
      unsigned char b[4];
      Qel::float_to_fp4(value, b);
      return (std::uint32_t(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
   }

   float fp4_value(std::uint32_t v)
   {
      unsigned char const b[4] = { static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                   static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v) };
      return Qel::fp4_to_float(b);
   }
}

// The top bit is the sign, the next two count the decimals, and the low 13 hold the magnitude. The
// encoder uses as many decimals as the magnitude allows: 12.5 becomes 1250 with two decimals,
// which is 0x4000 + 0x04E2 = 0x44E2, while 1234.5 has room for none and rounds to 1235, 0x04D3.
// Values too large are held at 7999, and both zeros give the same word.
TEST(Fp2, EncodesByMagnitudeRange)
{
   struct Case { double value; std::uint32_t word; };
   Case const cases[] = {
      { 7.9996, 0x7F40 },   // rounds up to 8000 with three decimals
      { 12345.0, 0x1F3F },  // held at 7999
      { -0.5, 0xE1F4 },
      { -0.0, 0x6000 },
      { 0.0, 0x6000 },
      { 2.0625, 0x680F },   // 2062.5 rounds half up
      { 12.5, 0x44E2 },
      { 125.5, 0x24E7 },
      { 1234.5, 0x04D3 },
      { 0.0625, 0x603F },
      { 12.344999999, 0x44D2 },
      { 7998.6, 0x1F3F },
      { 7999.0, 0x1F3F },
      { -8000.0, 0x9F3F },
      { 1e300, 0x1F3F },
   };
   for(auto const &c : cases)
      EXPECT_EQ(fp2_of(c.value), c.word) << c.value;
   // These three words have no decimals and a magnitude of 8190 or 8191, which no finite value
   // reaches because of the limit at 7999.
   EXPECT_EQ(fp2_of(std::numeric_limits<double>::quiet_NaN()), 0x9FFEu);
   EXPECT_EQ(fp2_of(std::numeric_limits<double>::infinity()), 0x1FFFu);
   EXPECT_EQ(fp2_of(-std::numeric_limits<double>::infinity()), 0x9FFFu);
}

TEST(Fp2, DecodesToFloatAndText)
{
   // The text keeps all the decimals the word asks for and has no zero before the point, so 0x6005
   // gives ".005" and 0x7F40 gives "8.000". Magnitude 8191 means infinity only without decimals:
   // 0x7FFF, with three, is the ordinary number 8.191.
   struct Case { std::uint32_t word; float value; char const *text; };
   Case const cases[] = {
      { 0x6005, 0.005f, ".005" },
      { 0x8000, 0.0f, "0" },        // sign with zero magnitude: no sign anywhere
      { 0xE000, 0.0f, ".000" },
      { 0x2001, 0.1f, ".1" },
      { 0x7F40, 8.0f, "8.000" },
      { 0xE1F4, -0.5f, "-.500" },
      { 0x1F3F, 7999.0f, "7999" },
      { 0x7FFF, 8.191f, "8.191" },
   };
   for(auto const &c : cases)
   {
      Bytes const b = word(c.word);
      float const value = Qel::fp2_to_float(b.b);
      EXPECT_EQ(value, c.value) << std::hex << c.word;
      // -0.0 equals 0.0, so the comparison above would let a negative zero pass. The sign has to
      // be tested on its own.
      EXPECT_FALSE(std::signbit(value) && value == 0) << std::hex << c.word;
      EXPECT_EQ(fp2_text(c.word), c.text) << std::hex << c.word;
   }

   Bytes const plus_inf = word(0x1FFF), minus_inf = word(0x9FFF), nan = word(0x9FFE);
   EXPECT_EQ(Qel::fp2_to_float(plus_inf.b), std::numeric_limits<float>::infinity());
   EXPECT_EQ(Qel::fp2_to_float(minus_inf.b), -std::numeric_limits<float>::infinity());
   EXPECT_TRUE(std::isnan(Qel::fp2_to_float(nan.b)));
   EXPECT_EQ(fp2_text(0x1FFF), "+INF");
   EXPECT_EQ(fp2_text(0x9FFF), "-INF");
   EXPECT_EQ(fp2_text(0x9FFE), "NaN");
}

TEST(Fp2, EveryWordSurvivesTheRoundTripThroughFloat)
{
   // Words the encoder produces come back unchanged once decoded; the others
   // (magnitudes above 8000, or a value with fewer decimals than its range
   // would get) land on the encoder's own form of the same value.
   for(std::uint32_t w = 0; w <= 0xFFFF; ++w)
   {
      Bytes const b = word(w);
      float const value = Qel::fp2_to_float(b.b);
      // The encoder picks its own number of decimals, so this word may differ from w: 0x7FFF
      // decodes to 8.191, which is encoded again with two decimals as 8.19.
      std::uint32_t const again = fp2_of(value);
      Bytes const b2 = word(again);
      float const value2 = Qel::fp2_to_float(b2.b);
      if(std::isnan(value))
      {
         ASSERT_TRUE(std::isnan(value2)) << std::hex << w;
      }
      else if(std::fabs(value) < 7999)
      {
         // The allowance covers a lost decimal: from 8 upwards two decimals remain, so the error
         // is at most 0.005 in 8, under one in a thousand. Values from 7999 up are left out, since
         // the encoder holds them at its limit.
         ASSERT_NEAR(value2, value, std::fabs(value) * 1e-3 + 1e-6) << std::hex << w;
      }
      // One pass is enough to settle: a word the encoder itself has made must come back exactly.
      ASSERT_EQ(fp2_of(value2), again) << std::hex << w;
   }
}

// The layout is a sign bit, a seven-bit exponent offset by 64, and a 24-bit fraction whose leading
// one is stored. 1.0 is 0.5 times 2 to the 1st, hence exponent 65 (0x41) and fraction 0x800000;
// -2.0 is 0.5 times 2 to the 2nd with the sign set, hence 0xC2800000.
TEST(Fp4, ConvertsBothWays)
{
   struct Case { float value; std::uint32_t word; };
   Case const cases[] = {
      { 1.0f, 0x41800000 },
      { 0.5f, 0x40800000 },
      { -2.0f, 0xC2800000 },
      { 0.0f, 0x00000000 },
      { 0x1p-64f, 0x01800000 },       // smallest accepted exponent
      { 0x1.fffffcp62f, 0x7FFFFFFE },  // largest accepted value
      { -0x1.fffffcp62f, 0xFFFFFFFE },
   };
   for(auto const &c : cases)
   {
      EXPECT_EQ(fp4_of(c.value), c.word) << c.value;
      EXPECT_EQ(fp4_value(c.word), c.value) << c.value;
   }
   unsigned char b[4];
   Qel::float_to_fp4(-2.0f, b);
   EXPECT_EQ(b[0], 0xC2);
   EXPECT_EQ(b[1], 0x80);
   EXPECT_EQ(b[2], 0x00);
   EXPECT_EQ(b[3], 0x00);

   // The largest exponent with a full fraction is reserved for infinity, in either sign. The
   // largest finite word is therefore one lower, 0x7FFFFFFE.
   EXPECT_EQ(fp4_value(0x7FFFFFFF), std::numeric_limits<float>::infinity());
   EXPECT_EQ(fp4_value(0xFFFFFFFF), -std::numeric_limits<float>::infinity());
}

TEST(Fp4, RefusesWhatItCannotHoldAndWritesNothing)
{
   // The largest magnitudes below 2^63 would write the infinity words.
   float const refused[] = { 0x1p63f, -0x1p63f, 0x1.fffffep62f, -0x1.fffffep62f, -0.0f, 0x1p-65f, 1e-40f,
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN() };
   for(float value : refused)
   {
      // Known bytes, so that a partial write before the exception can be noticed.
      unsigned char b[4] = { 1, 2, 3, 4 };
      try
      {
         Qel::float_to_fp4(value, b);
         ADD_FAILURE() << "accepted " << value;
      }
      catch(std::out_of_range const &e)
      {
         EXPECT_STREQ(e.what(), "conversion to QelFp4 invalid");
      }
      EXPECT_EQ(b[0], 1);
      EXPECT_EQ(b[3], 4);
   }
   // The double version must apply the same limits, including the refusal of negative zero,
   // although plain 0.0 is accepted by the float version.
   double const refused_doubles[] = { 0x1p63, 1e300, -1e300, std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::quiet_NaN(), -0.0 };
   for(double value : refused_doubles)
   {
      unsigned char b[4];
      EXPECT_THROW(Qel::double_to_fp4(value, b), std::out_of_range) << value;
   }
   unsigned char b[4];
   // 0.1 has no exact binary form. The fraction has 24 bits, as many as a float's, so what comes
   // back is exactly 0.1f and not merely close to it.
   Qel::double_to_fp4(0.1, b);
   EXPECT_EQ(fp4_value((std::uint32_t(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3]), 0.1f);
}

TEST(Fp4, TextHasSevenSignificantDigits)
{
   struct Case { std::uint32_t word; char const *text; };
   Case const cases[] = {
      { 0x41800000, "1" },
      { 0xC2800000, "-2" },
      { 0x00000000, "0" },
      { 0x7FFFFFFF, "INF" },
      { 0xFFFFFFFF, "-INF" },
   };
   for(auto const &c : cases)
   {
      unsigned char const b[4] = { static_cast<unsigned char>(c.word >> 24), static_cast<unsigned char>(c.word >> 16),
                                   static_cast<unsigned char>(c.word >> 8), static_cast<unsigned char>(c.word) };
      Qel::StrAsc text;
      EXPECT_STREQ(Qel::fp4_to_text(text, b), c.text);
   }
   // A large value switches to an exponent of three digits. 0.1f is really slightly more than 0.1,
   // but the difference lies beyond the seventh digit and does not show.
   unsigned char b[4];
   Qel::float_to_fp4(1e10f, b);
   Qel::StrAsc text;
   EXPECT_STREQ(Qel::fp4_to_text(text, b), "1E+010");
   Qel::float_to_fp4(0.1f, b);
   EXPECT_STREQ(Qel::fp4_to_text(text, b), "0.1");
}

// The top bit is the sign, the next three count the decimals, and the low 20 hold the magnitude.
// In 0x31E240 the leading 3 means three decimals and 0x1E240 is 123456, giving 123.456. Unlike
// Fp2, a zero keeps its sign in the text as well as in the value.
TEST(Fs3, TextAndValues)
{
   struct Case { unsigned char b[3]; char const *text; double value; };
   Case const cases[] = {
      { { 0x31, 0xE2, 0x40 }, "123.456", 123.456 },
      { { 0x80, 0x00, 0x00 }, "-0", -0.0 },
      { { 0x90, 0x00, 0x00 }, "-.0", -0.0 },
      { { 0x00, 0x00, 0x00 }, "0", 0.0 },
      { { 0x70, 0x00, 0x05 }, ".0000005", 5e-7 },
      { { 0x8F, 0xFF, 0xFF }, "-1048575", -1048575.0 },
      { { 0xFF, 0xFF, 0xFF }, "-.1048575", -0.1048575 },
   };
   for(auto const &c : cases)
   {
      Qel::StrAsc text;
      EXPECT_STREQ(Qel::fs3_to_text(text, c.b), c.text);
      double const value = Qel::fs3_to_double(c.b);
      EXPECT_EQ(value, c.value) << c.text;
      // Tested separately because -0.0 and 0.0 compare equal.
      EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
      EXPECT_EQ(Qel::fs3_to_float(c.b), static_cast<float>(c.value)) << c.text;
   }
}

TEST(Fsf, WordKinds)
{
   // Six set bits at the top mark an array id, so the top bit matters there: 0xFD00 is an id but
   // 0x7D00 is not. Otherwise bits 10 to 12 decide: all set, as in 0x1C00, announces a four-byte
   // value, while 0x9BFF lacks bit 10 and is complete in two bytes.
   struct Case { std::uint32_t word; int kind; };
   Case const cases[] = {
      { 0xFC05, Qel::fsf_array_id },
      { 0xFFFF, Qel::fsf_array_id },
      { 0x7F00, Qel::fsf_not_first_7f },
      { 0x7D00, Qel::fsf_not_first_7d },
      { 0xFD00, Qel::fsf_array_id },
      { 0x0000, Qel::fsf_two_byte_value },
      { 0x9BFF, Qel::fsf_two_byte_value },
      { 0x3C00, Qel::fsf_not_first_3c },
      { 0xBC00, Qel::fsf_not_first_3c },
      { 0x1C00, Qel::fsf_four_byte_value },
      { 0x5C12, Qel::fsf_four_byte_value },
   };
   for(auto const &c : cases)
   {
      Bytes const b = word(c.word);
      EXPECT_EQ(Qel::fsf_word_kind(b.b), c.kind) << std::hex << c.word;
   }
}

TEST(Fsf, ToFloat)
{
   int kind = 0;
   Bytes b = word(0xFC05);
   // One byte is not even enough to tell the kind. The value is 0 then, so a caller must look at
   // kind before using it.
   EXPECT_EQ(Qel::fsf_to_float(b.b, 1, kind), 0.0f);
   EXPECT_EQ(kind, Qel::fsf_too_short);
   // An array id yields its number as the value: 0xFC05 gives 5.
   EXPECT_EQ(Qel::fsf_to_float(b.b, 2, kind), 5.0f);
   EXPECT_EQ(kind, Qel::fsf_array_id);

   // The first word announces four bytes but only two are offered, so this counts as too short
   // even though the word itself is readable.
   b = words(0x1C00, 0x0000);
   EXPECT_EQ(Qel::fsf_to_float(b.b, 2, kind), 0.0f);
   EXPECT_EQ(kind, Qel::fsf_too_short);

   // Four bytes: sign bit 14, decimals 1 (bit 15) + 2 (bits 8-9) = 3 -> 7,
   // magnitude 0x1_12_34 = 70196.
   b = words(0xDF12, 0x0134);
   EXPECT_FLOAT_EQ(Qel::fsf_to_float(b.b, 4, kind), -0.0070196f);
   EXPECT_EQ(kind, Qel::fsf_four_byte_value);

   b = word(0xC123);   // two bytes: sign, two decimals, 0x123 = 291
   EXPECT_FLOAT_EQ(Qel::fsf_to_float(b.b, 2, kind), -2.91f);
   EXPECT_EQ(kind, Qel::fsf_two_byte_value);

   b = word(0x8000);
   float const negative_zero = Qel::fsf_to_float(b.b, 2, kind);
   EXPECT_EQ(negative_zero, 0.0f);
   // The sign of a zero survives here, unlike in Fp2, and only signbit can show it.
   EXPECT_TRUE(std::signbit(negative_zero));

   // The value is again 0, so only kind sets this word apart from a real zero.
   b = word(0x7F00);
   EXPECT_EQ(Qel::fsf_to_float(b.b, 2, kind), 0.0f);
   EXPECT_EQ(kind, Qel::fsf_not_first_7f);
}

TEST(Fsf, ToTextAndDouble)
{
   // used reports how many bytes the value took, so that a caller can step to the next one. 0x7F00
   // gives empty text and 0.0 but still takes its two bytes.
   struct Case { Bytes b; std::uint32_t count; char const *text; std::uint32_t used; double value; };
   Case const cases[] = {
      { word(0x7F00), 2, "", 2, 0.0 },
      { word(0xFC05), 2, "5", 2, 5.0 },
      { word(0xC123), 2, "-2.91", 2, -2.91 },
      { word(0x8000), 2, "-0", 2, -0.0 },
      { words(0xDF12, 0x0134), 4, "-.0070196", 4, -0.0070196 },
      { words(0x1C00, 0xFE00), 4, "0", 4, 0.0 },
   };
   for(auto const &c : cases)
   {
      Qel::StrAsc text;
      std::uint32_t used = 99;
      EXPECT_STREQ(Qel::fsf_to_text(text, c.b.b, c.count, used), c.text);
      EXPECT_EQ(used, c.used);
      used = 99;
      EXPECT_EQ(Qel::fsf_to_double(c.b.b, c.count, used), c.value) << c.text;
      EXPECT_EQ(used, c.used);
   }

   struct Bad { Bytes b; std::uint32_t count; char const *message; };
   // The first two entries are cut off: three bytes do not complete a four-byte value. The other
   // two are words that cannot begin a value, and these throw, whereas 0x7F00 above does not.
   Bad const bad[] = {
      { word(0x0000), 1, "Not enough characters for FSF conversion" },
      { word(0x1C00), 3, "Not enough characters for FSF conversion" },
      { word(0x7D00), 2, "Need first two bytes of a four byte value" },
      { word(0x3C00), 2, "Need first two bytes of a four byte value" },
   };
   for(auto const &c : bad)
   {
      Qel::StrAsc text;
      // Text and count start with recognizable content, since a refused conversion must change
      // neither of them.
      text.assign("keep", 4);
      std::uint32_t used = 99;
      try
      {
         Qel::fsf_to_text(text, c.b.b, c.count, used);
         ADD_FAILURE() << "accepted " << c.message;
      }
      catch(Qel::MsgExcept const &e)
      {
         EXPECT_STREQ(e.what(), c.message);
      }
      EXPECT_STREQ(text.c_str(), "keep");
      EXPECT_EQ(used, 99u);
      EXPECT_THROW(Qel::fsf_to_double(c.b.b, c.count, used), Qel::MsgExcept);
   }
}

TEST(RawReaders, ByteOrders)
{
   // The first byte has its top bit set, so signed and unsigned readers differ when it comes
   // first: 0x8102 is 33026, or 33026 - 65536 = -32510 when signed. Read in the other order the
   // top byte is 0x08, and the signed result is positive.
   unsigned char const b[8] = { 0x81, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08 };
   EXPECT_EQ(Qel::read_uint1(b), 0x81);
   EXPECT_TRUE(Qel::read_bool1(b));
   EXPECT_EQ(Qel::read_uint2_msf(b), 0x8102);
   EXPECT_EQ(Qel::read_uint2_lsf(b), 0x0281);
   EXPECT_EQ(Qel::read_int2_msf(b), -32510);
   EXPECT_EQ(Qel::read_uint4_msf(b), 0x81020304u);
   EXPECT_EQ(Qel::read_uint4_lsf(b), 0x04030281u);
   EXPECT_EQ(Qel::read_int4_msf(b), static_cast<std::int32_t>(0x81020304u));
   EXPECT_EQ(Qel::read_uint8_msf(b), 0x8102030405060708ull);
   EXPECT_EQ(Qel::read_uint8_lsf(b), 0x0807060504030281ull);
   EXPECT_EQ(Qel::read_int8_msf(b), static_cast<std::int64_t>(0x8102030405060708ull));
   EXPECT_EQ(Qel::read_int8_lsf(b), 0x0807060504030281ll);
   // 1.0f is 0x3F800000 in IEEE form, stored once in each byte order.
   unsigned char const one_msf[4] = { 0x3F, 0x80, 0, 0 }, one_lsf[4] = { 0, 0, 0x80, 0x3F };
   EXPECT_EQ(Qel::read_ieee4_msf(one_msf), 1.0f);
   EXPECT_EQ(Qel::read_ieee4_lsf(one_lsf), 1.0f);
   unsigned char const two_lsf[8] = { 0, 0, 0, 0, 0, 0, 0, 0x40 };
   EXPECT_EQ(Qel::read_ieee8_lsf(two_lsf), 2.0);
}

TEST(TimeStamps, NanosecondsSince1990)
{
   // All bits set must read as the largest unsigned count, not as -1.
   unsigned char const sec[4] = { 0xFF, 0xFF, 0xFF, 0xFF };
   EXPECT_EQ(Qel::nsec_from_QelSec(sec), 4294967295ll * 1000000000);
   unsigned char const usec[6] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
   // The six-byte count is in steps of 10 microseconds, hence the factor 10000. Its largest value
   // still fits a signed 64-bit result.
   EXPECT_EQ(Qel::nsec_from_QelUSec(usec), 281474976710655ll * 10000);
   // One second before 1990 plus 999,999,999 nanoseconds: one nanosecond before.
   unsigned char const nsec[8] = { 0xFF, 0xFF, 0xFF, 0xFF, 0x3B, 0x9A, 0xC9, 0xFF };
   // The seconds are signed and the nanoseconds are added to them: -1000000000 + 999999999 = -1.
   EXPECT_EQ(Qel::nsec_from_QelNSec(nsec), -1);
   unsigned char const nsec_lsf[8] = { 0x02, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF };
   // Both halves have their low byte first, with the seconds still leading. The nanoseconds are
   // read as unsigned and added in full, even when they exceed a second.
   EXPECT_EQ(Qel::nsec_from_QelNSecLsf(nsec_lsf), 2000000000ll + 4294967295ll);
   unsigned char const most_negative[8] = { 0x80, 0, 0, 0, 0, 0, 0, 0 };
   // The most negative number of seconds must be widened to 64 bits before it is multiplied, or
   // the product would overflow.
   EXPECT_EQ(Qel::nsec_from_QelNSec(most_negative), -2147483648ll * 1000000000);
}
