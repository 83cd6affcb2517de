/*
 * Tests how neighbouring bitfields of one repeat level share a single word. The level_of helper
 * makes the components in order and hands each the one before it, which is how a field joins the
 * run already begun. The first field of a run carries the word on the wire and the others add no
 * bytes, so a level has to be read and written in its own order. The tests cover placement, word
 * width, value checks and copying.
 */
#include "Support.h"

#include "settings/components/settingcomp/Bitfield.h"

#include "core/MsgExcept.h"
#include "testsupport/Exceptions.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace support;
using Qel::Prydon::SettingComp::Bitfield;
using Qel::Prydon::SettingComp::BitfieldDesc;
using testsupport::what_of;

namespace
{
   // The components of one repeat level, each handed the one before it.
   std::vector<Qel::SharedPtr<CompBase>> level_of(std::vector<std::string> const &xmls)
   {
      std::vector<Qel::SharedPtr<CompBase>> rtn;
      // Null for the first component, which therefore has no run to join and starts one.
      Qel::SharedPtr<CompBase> previous;
      for(auto const &xml: xmls)
      {
         auto desc = desc_of(xml);
         previous = desc->make_component(desc, previous);
         rtn.push_back(previous);
      }
      return rtn;
   }

   std::string field(char const *name, int size, bool reverse = false)
   {
      return std::string("<bitfield name=\"") + name + "\" size=\"" + std::to_string(size) + "\"" +
         (reverse ? " reverse=\"true\"" : "") + "/>";
   }

   // A component that is no bitfield makes the reference cast throw std::bad_cast.
   std::uint32_t shift_of(Qel::SharedPtr<CompBase> const &comp)
   { return dynamic_cast<Bitfield const &>(*comp).get_shift(); }
}

TEST(Bitfield, Placement)
{
   // Without reverse the first field takes the highest bits, so its shift is the total size of the
   // fields after it: 4 + 1 = 5 for A, 1 for B and 0 for C. A shift is final only once the whole
   // run has been made.
   auto plain = level_of({ field("A", 3), field("B", 4), field("C", 1) });
   EXPECT_EQ(5u, shift_of(plain[0]));
   EXPECT_EQ(1u, shift_of(plain[1]));
   EXPECT_EQ(0u, shift_of(plain[2]));
   // With reverse the run fills from the lowest bit, so a shift is the total size of the fields
   // before it: 0, then 3, then 3 + 4 = 7.
   auto reversed = level_of({ field("A", 3, true), field("B", 4, true), field("C", 1, true) });
   EXPECT_EQ(0u, shift_of(reversed[0]));
   EXPECT_EQ(3u, shift_of(reversed[1]));
   EXPECT_EQ(7u, shift_of(reversed[2]));
}

TEST(Bitfield, RunSharesOneWordCarriedByItsFirstField)
{
   auto level = level_of({ field("A", 3), field("B", 4), field("C", 1) });
   Qel::SharedPtr<Message> message(message_of({ 0xB5 }));  // 101 1010 1
   for(auto &comp: level)
      comp->read(message);
   // All three fields were read, yet only one byte was taken from the message.
   EXPECT_EQ(0u, message->remaining());
   EXPECT_EQ(5u, level[0]->get_uint4());
   EXPECT_EQ(10u, level[1]->get_uint4());
   EXPECT_EQ(1u, level[2]->get_uint4());
   EXPECT_EQ("10", format(*level[1], false));
   // B's middle bits become 0011 while A and C keep theirs: 101 0011 1 is 0xA7.
   level[1]->set_uint4(3);
   Qel::SharedPtr<Message> out(new Message);
   for(auto &comp: level)
      comp->write(out);
   EXPECT_EQ((std::vector<std::uint8_t>{ 0xA7 }), body_of(*out));
}

TEST(Bitfield, WordWidthFollowsTheRunsBits)
{
   struct Case
   {
      std::vector<int> sizes;
      std::size_t bytes;
   } const cases[] = { { { 0 }, 1 }, { { 8 }, 1 }, { { 8, 1 }, 2 }, { { 16 }, 2 }, { { 16, 1 }, 4 }, { { 31, 1 }, 4 } };
   // The word grows from 1 to 2 to 4 bytes as the run passes 8 and 16 bits. A field of size 0
   // still takes one byte.
   for(auto const &c: cases)
   {
      std::vector<std::string> xmls;
      for(int size: c.sizes)
         xmls.push_back(field("f", size));
      auto level = level_of(xmls);
      EXPECT_EQ(c.bytes, written(*level[0]).size()) << c.sizes.size();
      for(std::size_t i = 1; i < level.size(); ++i)
         EXPECT_TRUE(written(*level[i]).empty());
   }
   // The run's total of 33 bits is over the limit of 32. The next check is a different one: a
   // single field of 32 bits is already refused by its description.
   EXPECT_EQ("Unsupported bitfield_size", what_of([] { level_of({ field("a", 31), field("b", 1), field("c", 1) }); }));
   EXPECT_EQ("unsupported bitfield size", what_of([] { desc_of(field("a", 32)); }));
}

TEST(Bitfield, ANonFieldStartsANewRun)
{
   auto level = level_of({ field("A", 4), "<uint1/>", field("B", 4) });
   // Had B joined the run, A's shift would be 4. It stays 0, and B writes a byte of its own.
   EXPECT_EQ(0u, shift_of(level[0]));
   EXPECT_EQ(1u, written(*level[2]).size());
   auto first = level_of({ field("A", 4) });
   EXPECT_EQ(1u, written(*first[0]).size());
}

TEST(Bitfield, ValuesAndErrors)
{
   auto level = level_of({ field("F", 3), field("G", 2) });
   auto &f = *level[0];
   EXPECT_TRUE(f.has_range());
   std::ostringstream bounds;
   f.format_min(bounds);
   bounds << ' ';
   f.format_max(bounds);
   EXPECT_EQ("0 7", bounds.str());
   f.set_changed(false);
   // Text that is out of range has its own message, while the numeric setters throw one holding
   // just the field's name.
   EXPECT_EQ("bitfield value out of range", what_of([&] { f.input_str("8"); }));
   EXPECT_EQ("F", what_of([&] { f.set_uint4(8); }));
   EXPECT_EQ("F", what_of([&] { f.set_int2(-1); }));
   EXPECT_EQ("stream read error", what_of([&] { f.input_str("x"); }));
   EXPECT_THROW(f.input_str("x"), Qel::MsgExcept);
   // Converting such a double to an unsigned integer is undefined in C++, so the range has to be
   // tested on the double itself.
   for(double bad: { -1.0, 1e20, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
      EXPECT_EQ("F", what_of([&] { f.set_double(bad); })) << bad;
   EXPECT_FALSE(f.has_changed());
   // A fraction is cut off, not rounded.
   f.set_double(2.9);
   EXPECT_EQ(2u, f.get_uint4());
   f.input_str("3");
   EXPECT_EQ(3.0, f.get_double());
   EXPECT_EQ(3, f.get_int2());
   level[1]->set_uint4(3);
   EXPECT_EQ(3u, f.get_uint4());
   // F lies above the two bits of G, so the byte is 3 * 4 + 3 = 15.
   EXPECT_EQ((std::vector<std::uint8_t>{ 0x0F }), written(f));
   // A field without bits has 0 as its only value.
   auto zero = level_of({ field("Z", 0) });
   zero[0]->set_uint4(0);
   EXPECT_EQ("Z", what_of([&] { zero[0]->set_uint4(1); }));
}

TEST(Bitfield, CopyNeedsTheSameShift)
{
   auto a = level_of({ field("A", 3), field("B", 4) });
   auto b = level_of({ field("A", 3), field("B", 4) });
   auto c = level_of({ field("A", 3) });
   a[0]->set_uint4(6);
   // In both levels A has shift 4, so the copy is allowed. It moves only A's bits and leaves B at
   // 0. In the third level A stands alone with shift 0, and the copy is refused.
   b[0]->copy(*a[0]);
   EXPECT_EQ(6u, b[0]->get_uint4());
   EXPECT_EQ(0u, b[1]->get_uint4());
   EXPECT_EQ("Wrong bitfield shift value", what_of([&] { c[0]->copy(*a[0]); }));
}

TEST(Bitfield, HiddenAndDescription)
{
   auto desc = desc_of("<bitfield size=\"2\" hidden=\"1\"/>");
   auto const &bd = dynamic_cast<BitfieldDesc const &>(*desc);
   EXPECT_TRUE(bd.get_hidden());
   // Two bits hold at most 4 - 1 = 3.
   EXPECT_EQ(3u, bd.get_max_value());
   EXPECT_EQ(15u, desc->get_type());
   EXPECT_EQ("Failed to get attribute \"size\" from element \"bitfield\"", what_of([] { desc_of("<bitfield/>"); }));
   EXPECT_EQ("bad cast", what_of([] { auto d = desc_of("<uint1/>"); Bitfield b(d, Qel::SharedPtr<CompBase>()); }));
}
