/*
 * Drives a Setting through its life: built from a parsed description, filled from a message or
 * from text, changed level by level, copied and written back. Components lie in one flat sequence,
 * so with two per level the component c of level n has index 2n + c. The description's repeat
 * count caps the levels. Inputs that fail are expected to leave the earlier components in place.
 * Whether two settings are related depends on sharing one description object, so tests that copy
 * between settings build them from the same desc.
 */
#include "settings/model/Setting.h"

#include "settings/model/tests/ModelSupport.h"

#include "settings/components/Message.h"

#include "core/MsgExcept.h"

#include "testsupport/Exceptions.h"

#include <gtest/gtest.h>

#include <vector>

using namespace model_support;
using Qel::Prydon::Message;
using testsupport::what_of;

namespace
{
   // Two components a level and three levels at most, so a full setting holds six components.
   std::string const pair_xml =
      "<setting name=\"Pair\" id=\"1\" repeat-count=\"3\"><int4 name=\"a\"/><int4 name=\"b\"/></setting>";
   std::string const single_xml = "<setting name=\"One\" id=\"2\"><int4 name=\"a\"/></setting>";

   // A reply whose remaining bytes are the given big-endian 32-bit values.
   SharedPtr<Message> message_of(std::vector<std::int32_t> const &values)
   {
      // Three bytes come before the values; the values must start at the fourth, or the levels
      // read would be shifted.
      std::vector<std::uint8_t> bytes{ 0xF2, 143, 0 };
      for(std::int32_t v: values)
      {
         // The cast keeps the bits of a negative value and makes the right shifts well defined.
         // 258, for example, is appended as 0, 0, 1, 2.
         auto const u = std::uint32_t(v);
         for(int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(std::uint8_t(u >> shift));
      }
      return SharedPtr<Message>(new Message(bytes.data(), std::uint32_t(bytes.size()), true));
   }

   // Filling through input_text leaves the setting marked as changed, which several tests count
   // on. Pass the same desc to get settings that may be copied to one another.
   SharedPtr<Setting> setting_of(SharedPtr<SettingDesc> const &desc, std::string const &plain)
   {
      SharedPtr<Setting> setting(new Setting(desc));
      setting->input_text(plain.c_str(), false);
      return setting;
   }
}

// A setting that does not repeat is born with its single level, and that new component counts as a
// change. One that repeats starts empty and so unchanged.
TEST(Setting, Construction)
{
   Setting single(setting_desc(single_xml));
   EXPECT_EQ(single.comps_size(), 1u);
   // the setting's own mark starts clear; a new component is changed
   EXPECT_TRUE(single.has_changed());
   // This clears the component's mark as well as the setting's own; otherwise the next check would
   // still see the new component.
   single.clear_changed();
   EXPECT_FALSE(single.has_changed());
   EXPECT_EQ(single.get_major_version(), 255);
   EXPECT_EQ((*single.comps_begin())->get_major_version(), 255);

   Setting pair(setting_desc(pair_xml));
   EXPECT_EQ(pair.comps_size(), 0u);
   EXPECT_FALSE(pair.has_changed());

   Setting read_only(setting_desc("<setting id=\"3\" read-only=\"1\"><int4 name=\"a\"/></setting>"));
   EXPECT_TRUE(read_only.get_read_only());
   EXPECT_TRUE((*read_only.comps_begin())->is_read_only());
   // A null description is refused at construction, so the other methods can rely on having one.
   EXPECT_THROW(Setting(SharedPtr<SettingDesc>()), Qel::SharedPtrException<SettingDesc>);
}

TEST(Setting, ReadLevelsFromAMessage)
{
   auto desc = setting_desc(pair_xml);
   Setting setting(desc);
   setting.set_versions(2, 5);
   // Four values at two per level make two levels. Reading from the device's message leaves no
   // change mark, unlike input from text.
   setting.read(message_of({ 1, 2, 3, 4 }));
   EXPECT_EQ(levels_of(setting), "1,2|3,4");
   EXPECT_FALSE(setting.has_changed());
   EXPECT_EQ((*setting.comps_begin())->get_minor_version(), 5);

   // four levels of a setting that repeats three times
   std::string const error = what_of([&] { setting.read(message_of({ 5, 6, 7, 8, 9, 10, 11, 12 })); });
   EXPECT_EQ(error, "Too many values specified for the Pair setting.");
   // The failed read throws without touching what was there: the old two levels remain.
   EXPECT_EQ(levels_of(setting), "1,2|3,4");

   setting.read(message_of({}));
   EXPECT_EQ(setting.comps_size(), 0u);

   Setting single(setting_desc(single_xml));
   auto const first = *single.comps_begin();
   // Without a repeat count the second value, 43, is ignored and no error is raised, in contrast
   // to the repeating setting above.
   single.read(message_of({ 42, 43 }));
   EXPECT_EQ(levels_of(single), "42");
   EXPECT_EQ(single.comps_begin()->get_rep(), first.get_rep());  // reused
   single.read(message_of({}));
   EXPECT_EQ(single.comps_size(), 0u);

   // a short value fails and keeps the components
   Setting again(desc);
   again.read(message_of({ 1, 2 }));
   // After the three leading bytes come 0, 0, 0, 9, a whole value, and then only two bytes of the
   // next. The 9 that was read must not replace the 1.
   std::vector<std::uint8_t> bytes{ 0xF2, 143, 0, 0, 0, 0, 9, 0, 0 };
   EXPECT_ANY_THROW(again.read(SharedPtr<Message>(new Message(bytes.data(), std::uint32_t(bytes.size()), true))));
   EXPECT_EQ(levels_of(again), "1,2");
}

// Two kinds of marks are involved: write() clears those of the components, while the setting's own
// mark, set by the text input, needs clear_changed(). has_changed() reports either one.
TEST(Setting, WriteClearsComponentMarks)
{
   auto setting = setting_of(setting_desc(pair_xml), "1\n 2\n 3\n 4\n");
   EXPECT_TRUE(setting->has_changed());
   SharedPtr<Message> message(new Message);
   setting->write(message);
   for(auto it = setting->comps_begin(); it != setting->comps_end(); ++it)
      EXPECT_FALSE((*it)->has_changed());
   EXPECT_TRUE(setting->has_changed());  // the setting's own mark stays
   setting->clear_changed();
   EXPECT_FALSE(setting->has_changed());
   // Four int4 components at four bytes each follow the header.
   EXPECT_EQ(message->length(), Message::header_size + 16);
}

TEST(Setting, Levels)
{
   auto desc = setting_desc(pair_xml);
   auto setting = setting_of(desc, "1\n 2\n 3\n 4\n");
   // The argument places the new level instead of appending it: index 2, which held 3, now holds
   // 1. Removing level 0 further down brings back 1,2|3,4.
   setting->add_level(0);
   EXPECT_EQ(setting->comps_size(), 6u);
   EXPECT_EQ(text(setting->get_comp(2)->format_str()), "1");
   // at the repeat count nothing more is added
   setting->add_level();
   EXPECT_EQ(setting->comps_size(), 6u);

   // Levels 0 to 2 exist, so 3 is just past the end, and 0xFFFFFFFF would wrap to 0 if one were
   // added to it. Both must be ignored.
   setting->remove_level(3);
   setting->remove_level(0xFFFFFFFF);
   EXPECT_EQ(setting->comps_size(), 6u);
   setting->remove_level(0);
   EXPECT_EQ(levels_of(*setting), "1,2|3,4");

   // Without an argument a level is added too, filling the setting again up to its repeat count of
   // 3.
   setting->add_level();
   EXPECT_EQ(setting->comps_size(), 6u);
   EXPECT_EQ(setting->get_levels(), 3u);
}

TEST(Setting, ReadOnlySettingIsNeverChanged)
{
   // The setting and its component both carry marks here, yet a read-only setting reports no
   // change. The marks are hidden and not erased: they count again once read-only is lifted.
   auto setting = setting_of(setting_desc(single_xml), "5");
   setting->set_read_only(true);
   (*setting->comps_begin())->set_changed(true);
   EXPECT_FALSE(setting->has_changed());
   EXPECT_TRUE((*setting->comps_begin())->is_read_only());
   setting->set_read_only(false);
   EXPECT_TRUE(setting->has_changed());
}

TEST(Setting, FindComp)
{
   auto desc = setting_desc(pair_xml);
   auto setting = setting_of(desc, "1\n 2\n");
   // The arguments are the component's position within a level, then the level.
   auto it = setting->find_comp(1, 0);
   ASSERT_TRUE(it != setting->comps_end());
   EXPECT_EQ(text((*it)->format_str()), "2");

   // a missing level is appended
   it = setting->find_comp(1, 1);
   ASSERT_TRUE(it != setting->comps_end());
   EXPECT_EQ(setting->comps_size(), 4u);
   EXPECT_EQ((*it)->get_repeat_level(), 1u);
   // Position 1 of level 1 is flat index 1 * 2 + 1 = 3, and the iterator must refer to that same
   // object.
   EXPECT_EQ(it->get_rep(), setting->get_comp(3).get_rep());

   // Position 2 does not exist in a two-component level, so this lookup must not append a level as
   // the previous one did.
   EXPECT_TRUE(setting->find_comp(2, 0) == setting->comps_end());
   EXPECT_EQ(setting->comps_size(), 4u);
}

TEST(Setting, CopyLevel)
{
   auto desc = setting_desc(pair_xml);
   auto setting = setting_of(desc, "1\n 2\n 3\n 4\n");
   auto temp = setting_of(desc, "8\n 9\n");
   // The target level comes before the source level. Target 2 equals the current level count, so
   // the level is created, and its values land at indexes 4 and 5.
   setting->copy_level(*temp, 2, 0);
   EXPECT_EQ(setting->get_levels(), 3u);
   EXPECT_EQ(text(setting->get_comp(4)->format_str()), "8");
   EXPECT_EQ(text(setting->get_comp(5)->format_str()), "9");
   EXPECT_TRUE(setting->get_comp(5)->has_changed());

   // past the repeat count the copy stops
   setting->copy_level(*temp, 3, 0);
   EXPECT_EQ(setting->get_levels(), 3u);

   // Temp has level 0 only. A missing source level throws, whereas a target past the repeat count
   // is quietly skipped.
   EXPECT_EQ(what_of([&] { setting->copy_level(*temp, 0, 2); }), "invalid source level specified");
   // The XML is the same but parsed a second time. The match is on the description object, so
   // equal text is not enough.
   auto other = setting_of(setting_desc(pair_xml), "1\n 2\n");
   EXPECT_EQ(what_of([&] { setting->copy_level(*other, 0, 0); }), "setting descriptions don't match");
}

TEST(Setting, Copies)
{
   auto desc = setting_desc(pair_xml);
   auto setting = setting_of(desc, "1\n 2\n 3\n 4\n");
   setting->set_versions(3, 1);

   Setting copy(*setting);
   EXPECT_EQ(levels_of(copy), "1,2|3,4");
   EXPECT_EQ(format(copy, true), format(*setting, true));
   EXPECT_EQ(copy.get_major_version(), 3);
   // The copy has components of its own, so editing one setting leaves the other alone.
   EXPECT_NE(copy.get_comp(0).get_rep(), setting->get_comp(0).get_rep());

   // This constructor takes a single level, which becomes level 0 of the new setting; a level that
   // is not there gives an empty setting.
   Setting level(*setting, 1);
   EXPECT_EQ(levels_of(level), "3,4");
   EXPECT_EQ(Setting(*setting, 2).comps_size(), 0u);

   auto clone = setting->clone();
   EXPECT_EQ(levels_of(*clone), "1,2|3,4");
   EXPECT_TRUE(clone->has_changed());

   Setting target(desc);
   // Unlike the copy constructor, copy() brings over the values only and keeps the target's own
   // versions.
   target.copy(*setting);
   EXPECT_EQ(levels_of(target), "1,2|3,4");
   EXPECT_EQ(target.get_comp(0)->get_major_version(), 255);  // this setting's versions

   Setting unrelated(setting_desc(pair_xml));
   EXPECT_EQ(what_of([&] { unrelated.copy(*setting); }), "Cannot copy unrelated settings");
   EXPECT_THROW(unrelated.copy(*setting), Qel::MsgExcept);
}

TEST(Setting, ComponentAccess)
{
   auto setting = setting_of(setting_desc(pair_xml), "1\n 2\n");
   EXPECT_EQ(setting->get_comp_int4(1), 2);
   EXPECT_EQ(text(setting->get_comp_str(0)), "1");
   EXPECT_FLOAT_EQ(setting->get_comp_float(0), 1.0f);
   setting->set_comp_int4(0, 7);
   EXPECT_EQ(setting->get_comp_int4(0), 7);
   // Two kinds of failure for one bad index: get_comp checks it and throws invalid_argument, while
   // the typed accessors surface the container's out_of_range. Callers that catch one will not
   // catch the other.
   EXPECT_EQ(what_of([&] { setting->get_comp(2); }), "Setting component subscript failure");
   EXPECT_THROW(setting->get_comp(2), std::invalid_argument);
   EXPECT_EQ(what_of([&] { setting->get_comp_int4(2); }), "invalid deque<T> subscript");
   EXPECT_THROW(setting->set_comp_int4(2, 1), std::out_of_range);
   EXPECT_FALSE(setting->has_password_comp());
}

TEST(Setting, WithoutComponents)
{
   // An element the description does not know yields no component, so a level has size zero.
   // Adding, copying, reading and looking up must all return without adding anything, although the
   // repeat count would allow four levels.
   auto desc = setting_desc("<setting id=\"1\" repeat-count=\"4\"><unknown/></setting>");
   ASSERT_EQ(desc->comps_size(), 0u);
   Setting setting(desc);
   setting.add_level();
   setting.copy_level(setting, 2, 0);
   EXPECT_EQ(setting.comps_size(), 0u);
   setting.input_text("1 2 3", false);
   EXPECT_EQ(setting.comps_size(), 0u);
   setting.read(message_of({ 1, 2 }));
   EXPECT_EQ(setting.comps_size(), 0u);
   EXPECT_TRUE(setting.find_comp(0, 0) == setting.comps_end());
   EXPECT_EQ(format(setting, false), "");
}
