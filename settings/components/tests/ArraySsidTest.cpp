/*
 * Tests the float array and the ssid component through the support helpers, which build a
 * component from an XML snippet, feed it bytes or text and collect what it writes. The array tests
 * go from the wire layout to refused reads and then to text input, and check that a failed read or
 * input leaves the old value in place. The ssid tests check the description's attributes first,
 * then how a name is cut, trimmed and compared.
 */
#include "Support.h"

#include "settings/components/settingcomp/CompSsid.h"
#include "settings/components/settingcomp/CompSsidDesc.h"
#include "settings/components/settingcomp/MdFloatArray.h"

#include "testsupport/Exceptions.h"

#include <gtest/gtest.h>

using namespace support;
using Qel::Prydon::SettingComp::MdFloatArray;
using testsupport::what_of;

namespace
{
   // Appends to bytes, so the caller lays down the dimension words first. The floats go through a
   // Message, which spares the tests hand-written IEEE bytes.
   void add_floats(std::vector<std::uint8_t> &bytes, std::vector<float> const &values)
   {
      Message m;
      for(float v: values)
         m.add_ieee4(v, true);
      auto body = body_of(m);
      bytes.insert(bytes.end(), body.begin(), body.end());
   }

   // The cast is to a reference, so a component of another class throws std::bad_cast instead of
   // giving a null pointer.
   std::vector<std::uint32_t> dims_of(CompBase const &comp)
   { return dynamic_cast<MdFloatArray const &>(comp).get_dimensions(); }

   std::vector<float> values_of(CompBase const &comp)
   { return dynamic_cast<MdFloatArray const &>(comp).get_values(); }
}

TEST(MdFloatArray, FormatAndWire)
{
   auto comp = comp_of("<md-float-array name=\"a\"/>");
   EXPECT_EQ(19u, comp->get_type());
   // A new array has no dimensions and no values, so only the zero word that ends the dimension
   // list is written.
   EXPECT_EQ((std::vector<std::uint8_t>{ 0, 0, 0, 0 }), written(*comp));
   EXPECT_EQ("", format(*comp, true));
   // Dimensions are big-endian 4-byte words, outermost first, ended by a zero word: 2, 3, 0
   // announces 2 * 3 = 6 floats.
   std::vector<std::uint8_t> bytes{ 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0 };
   add_floats(bytes, { 1, 2, 3, 4, 5, 6 });
   read_from(*comp, bytes);
   EXPECT_EQ("[[1 2 3]\r\n[4 5 6]]", text(comp->format_str()));
   EXPECT_EQ(L"[[1 2 3]\r\n[4 5 6]]", format_wide(*comp, true));
   EXPECT_EQ(bytes, written(*comp));

   // With no size before the ending zero, exactly one value follows. Its text has no brackets, and
   // input refuses that same text.
   std::vector<std::uint8_t> scalar{ 0, 0, 0, 0 };
   add_floats(scalar, { 0.1f });
   read_from(*comp, scalar);
   EXPECT_EQ(" 0.1", text(comp->format_str()));
   EXPECT_EQ("array syntax error", what_of([&] { comp->input_str(" 0.1"); }));
}

TEST(MdFloatArray, ReadRefusesAShapeLargerThanTheMessage)
{
   auto comp = comp_of("<md-float-array/>");
   comp->input_str("[1 2]");
   // The two sizes multiply to nearly 2^63 values. At four bytes each the byte count no longer
   // fits 64 bits, so a plain product could wrap to a small number.
   std::vector<std::uint8_t> huge{ 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0 };
   EXPECT_THROW(read_from(*comp, huge), Stream::ReadException);
   // The shape promises three floats but only two follow.
   std::vector<std::uint8_t> short_values{ 0, 0, 0, 3, 0, 0, 0, 0 };
   add_floats(short_values, { 1, 2 });
   EXPECT_THROW(read_from(*comp, short_values), Stream::ReadException);
   EXPECT_EQ("[1 2]", text(comp->format_str()));
}

TEST(MdFloatArray, InputRoundTrips)
{
   auto comp = comp_of("<md-float-array/>");
   for(char const *text_form: { "[1 2 3]", "[[1 2 3]\r\n[4 5 6]]", "[[[1 2]\r\n[3 4]]\r\n[[5 6]\r\n[7 8]]]", "[-1.5 INF NAN]" })
   {
      comp->input_str(text_form);
      EXPECT_EQ(text_form, text(comp->format_str()));
   }
   // Extra blanks between tokens are skipped, and what follows the last closing bracket is
   // ignored.
   comp->input_str(" [ [ 1 2 ] [ 3 4 ] ] trailing");
   EXPECT_EQ((std::vector<std::uint32_t>{ 2, 2 }), dims_of(*comp));
   // Ragged rows pass while the product of the first sizes matches.
   comp->input_str("[[1 2] [3 4] [5 6 7] [8]]");
   // The rows hold 2 + 2 + 3 + 1 = 8 values, which equals 4 rows times the 2 values of the first
   // row.
   EXPECT_EQ((std::vector<std::uint32_t>{ 4, 2 }), dims_of(*comp));
   EXPECT_EQ(8u, values_of(*comp).size());
}

TEST(MdFloatArray, InputErrorsKeepTheValue)
{
   auto comp = comp_of("<md-float-array/>");
   comp->input_str("[7]");
   // Input sets this flag, so it is cleared here to show that none of the failing cases sets it
   // again.
   comp->set_changed(false);
   struct Case
   {
      char const *text;
      char const *what;
   } const cases[] = {
      { "[1 [2]]", "array dimensions conflict" },
      { "[[[1]] [2]]", "dimensions conflict" },
      { "[1 2", "array syntax error" },
      { "1 2]", "array syntax error" },
      { "[[1] 2 [3]]", "array syntax error" },
      { "[[1 2] [3]]", "array dimensions conflict" },
      { "[abc]", "invalid floating point conversion" },
      { "", "array syntax error" },
   };
   // In "[[1 2] [3]]" the first row gives the shape 2 by 2, but 3 values are not 4, hence the
   // conflict.
   for(auto const &c: cases)
      EXPECT_EQ(c.what, what_of([&] { comp->input_str(c.text); })) << c.text;
   EXPECT_EQ("[7]", text(comp->format_str()));
   EXPECT_FALSE(comp->has_changed());
   // Empty brackets are one dimension of size 0, not an array without dimensions. Two zero words
   // are written: the size, then the end of the list.
   comp->input_str("[]");
   EXPECT_EQ((std::vector<std::uint32_t>{ 0 }), dims_of(*comp));
   EXPECT_EQ("", text(comp->format_str()));
   EXPECT_EQ((std::vector<std::uint8_t>{ 0, 0, 0, 0, 0, 0, 0, 0 }), written(*comp));
   EXPECT_TRUE(comp->has_changed());
}

TEST(Ssid, Description)
{
   auto desc = desc_of("<ssid name=\"net\" pick=\"12\" ssid-pos=\"0\" dbm-pos=\"1\" encrypted-pos=\"2\"/>");
   auto const &sd = dynamic_cast<Qel::Prydon::SettingComp::CompSsidDesc const &>(*desc);
   EXPECT_EQ(20u, desc->get_type());
   EXPECT_EQ(12, sd.get_pick_id());
   EXPECT_EQ(1u, sd.get_dbm_pos());
   EXPECT_EQ(2u, sd.get_encrypted_pos());
   // A missing encrypted-pos is an error, with no default position to fall back on.
   EXPECT_EQ("Failed to get attribute \"encrypted-pos\" from element \"ssid\"",
             what_of([] { desc_of("<ssid pick=\"1\" ssid-pos=\"0\" dbm-pos=\"1\"/>"); }));
}

TEST(Ssid, LengthTextAndCase)
{
   auto comp = comp_of("<ssid pick=\"1\" ssid-pos=\"0\" dbm-pos=\"1\" encrypted-pos=\"2\"/>");
   EXPECT_EQ((std::vector<std::uint8_t>{ 0 }), written(*comp));
   // One byte over the limit: 32 are kept, and the ending zero makes 33 on the wire.
   std::string const name33(33, 'n');
   comp->input_str(name33.c_str());
   auto bytes = written(*comp);
   EXPECT_EQ(33u, bytes.size());
   EXPECT_EQ(0, bytes.back());
   EXPECT_EQ(std::string(32, 'n'), text(comp->format_str()));
   // A cut never splits a character.
   comp->input_str((std::string(31, 'a') + "\xc3\xa9").c_str());
   // The last character takes two bytes, so the text has 33. Cutting at 32 would keep half of it,
   // so the whole character goes: 31 bytes and the ending zero.
   EXPECT_EQ(32u, written(*comp).size());
   EXPECT_EQ(std::string(31, 'a'), text(comp->format_str()));

   // Blanks and line ends are trimmed at the end only, since a leading blank may be part of the
   // name.
   input(*comp, " Home Net \t\r\n", true);
   EXPECT_EQ(" Home Net", text(comp->format_str()));
   EXPECT_EQ(" Home Net\n", format(*comp, false));
   EXPECT_EQ(L" Home Net", format_wide(*comp, true));
   comp->set_changed(false);
   // A name that differs only in case counts as the same one: the stored spelling and the changed
   // flag both stay.
   comp->input_str(" HOME NET");
   EXPECT_EQ(" Home Net", text(comp->format_str()));
   EXPECT_FALSE(comp->has_changed());
   comp->input_str("Other");
   EXPECT_TRUE(comp->has_changed());
   EXPECT_THROW(comp->get_int4(), Qel::Prydon::SettingComp::InvalidComponentConversion);
}
