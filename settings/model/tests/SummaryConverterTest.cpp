/*
 * Checks convert_summary, which turns a summary of one catalogue version of a device type into a
 * summary of another version, against small invented device descriptions. The two tests that
 * convert write the files table into a LibraryDir, build a source summary with source_of, and
 * compare either the result, flattened to text by values_of, or the message of the exception. The
 * last test needs no library: it looks up registered string tables and their English rows. A new
 * conversion case needs its device type and source version in the files table.
 */
#include "settings/model/SummaryConverterBase.h"

#include "settings/model/tests/SummarySupport.h"

#include "core/LocalStringLoader.h"
#include "core/MsgExcept.h"

#include "testsupport/Exceptions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace summary_support;
using Qel::Prydon::convert_summary;
using testsupport::what_of;

namespace
{
   // A setting with one text component that bears the setting's own name. The name goes into the
   // XML unescaped, so it must hold no quotes or markup characters.
   std::string string_setting(int id, std::string const &name)
   { return "<setting id=\"" + std::to_string(id) + "\" name=\"" + name + "\"><string name=\"" + name + "\" length=\"16\"/></setting>"; }

   // A conversion needs a catalogue for its source and one for its target, so the devices have two
   // each, except Lone, where version 5 is absent. The differences within a pair matter: Quernby
   // has setting 9 only in version 2 and setting 10 only in version 3, and swaps the order of 3
   // and 4; Vantrel's setting 57 shrinks from three components to two. Other has both versions,
   // but no conversion is expected for it.
   std::map<std::string, std::string> const files = {
      { "quernby.dd",
        device("Quernby", 1,
           catalog(2, uint4_setting(3, "Mode", "Mode") + uint4_setting(9, "Old", "Old") + uint4_setting(4, "Gain", "Gain")) +
              catalog(3, uint4_setting(4, "Gain", "Gain") + uint4_setting(3, "Mode", "Mode") + uint4_setting(10, "New", "New"))) },
      { "pelbrook.dd",
        device("Pelbrook", 3,
           catalog(2, string_setting(2, "Mode") + uint4_setting(5, "Other", "Other")) +
              catalog(3, string_setting(2, "Mode") + uint4_setting(5, "Other", "Other"))) },
      { "vantrel.dd",
        device("Vantrel", 15,
           catalog(4, uint4_setting(56, "First", "a,b,c") + uint4_setting(57, "Second", "a,b,c") + uint4_setting(1, "Plain", "p")) +
              catalog(5, uint4_setting(56, "First", "a,b,c") + uint4_setting(57, "Second", "a,b") + uint4_setting(1, "Plain", "p"))) },
      { "ashwick.dd",
        device("Ashwick", 14,
           catalog(7, uint4_setting(0, "Mode", "Mode") + uint4_setting(1, "Address", "Address") + uint4_setting(6, "Flag", "Flag") +
              string_setting(2, "Name")) +
              catalog(8, uint4_setting(0, "Mode", "Mode") + uint4_setting(1, "Address", "Address") + uint4_setting(6, "Flag", "Flag") +
                 string_setting(2, "Name"))) },
      { "tanager.dd",
        device("Tanager", 22, catalog(0, string_setting(1, "Name") + uint4_setting(2, "Pair", "x,y")) +
           catalog(1, string_setting(1, "Name") + uint4_setting(2, "Pair", "x,y"))) },
      { "other.dd", device("Other", 5, catalog(1, uint4_setting(1, "A", "a")) + catalog(2, uint4_setting(1, "A", "a"))) },
      { "lone.dd", device("Lone", 12, catalog(4, uint4_setting(1, "A", "a"))) },
   };

   // Values of one source setting: numbers by component, or one text.
   struct Source
   {
      // Has to name a setting of the source version's catalogue, since the setting is made from
      // there.
      std::uint16_t id;
      // An empty list makes source_of use the text instead.
      std::vector<std::int32_t> numbers;
      // Read only when numbers is empty, and then parsed into component 0.
      std::string text;
   };

   // Adds the settings in the order of values. The expected lists follow that order, not the
   // catalogue's.
   SharedPtr<ConfigSummary> source_of(LibraryDir &lib, std::uint16_t type, std::uint8_t major, std::vector<Source> const &values)
   {
      SharedPtr<ConfigSummary> rtn(new ConfigSummary(lib.library, type, major));
      for(auto const &value: values)
      {
         auto setting = setting_of(*rtn, value.id);
         if(!value.numbers.empty())
         {
            // The position in the list is the component index, so a case may give no more numbers
            // than the catalogue gives components: three for Vantrel's 56 in version 4.
            for(std::uint32_t i = 0; i < value.numbers.size(); ++i)
               setting->set_comp_int4(i, value.numbers[i]);
         }
         else
            setting->get_comp(0)->input_str(value.text.c_str());
      }
      return rtn;
   }

   // Gives one string per setting, in the summary's own order: setting 56 with components 9, 6 and
   // 7 becomes "56:9|6|7". Comparing these lists therefore catches wrong values, lost or extra
   // settings and a changed order at once.
   std::vector<std::string> values_of(ConfigSummary const &summary)
   {
      std::vector<std::string> rtn;
      for(auto const &setting: summary)
         rtn.push_back(std::to_string(setting->get_desc()->get_identifier()) + ":" + plain(*setting));
      return rtn;
   }
}

TEST(SummaryConverter, Conversions)
{
   LibraryDir lib(files);
   struct Case
   {
      char const *what;
      std::uint16_t type;
      std::uint8_t from;
      std::uint8_t to;
      std::vector<Source> source;
      // One "id:value" string per setting of the result, in the form values_of makes.
      std::vector<std::string> expected;
   };
   // Quernby's Mode turns 5 into 8 and 3 into 6 but keeps 2; Gain keeps its 3, setting 9 is
   // dropped and 10 is not made up. Pelbrook does the same kind of step on text: "4" gives "6",
   // "3" stays. Vantrel raises a leading 6 to 9 but not the 6 in second place, and 57 loses its
   // third number. From 8 to 7, Ashwick's Mode 3 becomes 4 only when setting 6 holds 1, even if 6
   // comes later in the summary; upwards it stays 3. Tanager passes unchanged.
   std::vector<Case> const cases = {
      { "quernby 5", 1, 2, 3, { { 3, { 5 }, "" }, { 9, { 1 }, "" }, { 4, { 6 }, "" } }, { "3:8", "4:6" } },
      { "quernby 2", 1, 2, 3, { { 3, { 2 }, "" } }, { "3:2" } },
      { "quernby 3", 1, 2, 3, { { 3, { 3 }, "" }, { 4, { 3 }, "" } }, { "3:6", "4:3" } },
      { "pelbrook 4", 3, 2, 3, { { 2, {}, "4" }, { 5, { 4 }, "" } }, { "2:6", "5:4" } },
      { "pelbrook 3", 3, 2, 3, { { 2, {}, "3" } }, { "2:3" } },
      { "vantrel 6", 15, 4, 5, { { 56, { 6, 6, 7 }, "" }, { 57, { 6, 8, 9 }, "" }, { 1, { 6 }, "" } },
        { "56:9|6|7", "57:9|8", "1:6" } },
      { "vantrel 5", 15, 4, 5, { { 56, { 5, 1, 2 }, "" }, { 57, { 0, 1, 2 }, "" } }, { "56:5|1|2", "57:0|1" } },
      { "ashwick 3 and 1", 14, 8, 7, { { 0, { 3 }, "" }, { 1, { 8 }, "" }, { 6, { 1 }, "" }, { 2, {}, "cove" } },
        { "0:4", "1:8", "6:1", "2:cove" } },
      { "ashwick 3 and 0", 14, 8, 7, { { 6, { 0 }, "" }, { 0, { 3 }, "" }, { 1, { 7 }, "" } }, { "6:0", "0:3", "1:7" } },
      { "ashwick without 6", 14, 8, 7, { { 0, { 3 }, "" } }, { "0:3" } },
      { "ashwick up", 14, 7, 8, { { 0, { 3 }, "" }, { 1, { 9 }, "" }, { 6, { 1 }, "" } }, { "0:3", "1:9", "6:1" } },
      { "tanager", 22, 0, 1, { { 2, { 4, 5 }, "" }, { 1, {}, "a b" } }, { "2:4|5", "1:a b" } },
   };
   for(auto const &c: cases)
   {
      auto source = source_of(lib, c.type, c.from, c.source);
      // Read just before the call, so that the result's time stamp can be required to be no
      // earlier than the conversion.
      Qel::LgrDate const before = Qel::LgrDate::system();
      SharedPtr<ConfigSummary> result;
      // An ASSERT, because the checks below dereference result, which stays empty if the
      // conversion throws. A failure here ends the whole test, not just this case.
      ASSERT_EQ(what_of([&] { result = convert_summary(*source, c.to); }), "(nothing thrown)") << c.what;
      EXPECT_EQ(values_of(*result), c.expected) << c.what;
      EXPECT_EQ(result->get_major_version(), c.to) << c.what;
      EXPECT_EQ(result->get_minor_version(), 255) << c.what;
      EXPECT_EQ(result->get_serial_no(), 0u) << c.what;
      EXPECT_EQ(result->get_device_type(), c.type) << c.what;
      EXPECT_GE(result->get_time_stamp(), before) << c.what;
      for(auto const &setting: *result)
      {
         EXPECT_EQ(setting->get_major_version(), c.to) << c.what;
         // Compares the representations, not the contents: the setting has to share the descriptor
         // held by the result's own catalogue, so one still tied to the source's catalogue fails.
         EXPECT_EQ(setting->get_desc().get_rep(), result->get_catalog()->find_setting_id(setting->get_desc()->get_identifier())->get_rep());
      }
      // the source is left alone
      EXPECT_EQ(source->get_major_version(), c.from) << c.what;
   }
}

TEST(SummaryConverter, Failures)
{
   LibraryDir lib(files);
   struct Case
   {
      char const *what;
      std::uint16_t type;
      std::uint8_t from;
      std::uint8_t to;
      std::vector<Source> source;
      std::string error;
   };
   // A conversion from 2 to 3 does not imply one from 3 to 2. Pelbrook has no catalogue 4 either,
   // yet the missing conversion is what gets reported; Lone fails on its absent catalogue 5
   // instead. Address 9 is refused from 8 to 7, where the Conversions cases let 7 and 8 through.
   // The text "x4" cannot be converted, and the message is then just the setting's name, Mode.
   std::vector<Case> const cases = {
      { "reverse", 1, 3, 2, {}, "There is no conversion defined between major version 3 and major version 2 for this device." },
      { "no converter for the type", 5, 1, 2, {},
        "There is no conversion defined between major version 1 and major version 2 for this device." },
      { "same direction, other target", 3, 2, 4, {},
        "There is no conversion defined between major version 2 and major version 4 for this device." },
      { "no target catalogue", 12, 4, 5, {}, "Unsupported major version" },
      { "incompatible address", 14, 8, 7, { { 0, { 3 }, "" }, { 1, { 9 }, "" } },
        "The summary is using an incompatible SDC address for this OS" },
      { "not a number", 3, 2, 3, { { 2, {}, "x4" } }, "Mode" },
   };
   for(auto const &c: cases)
   {
      auto source = source_of(lib, c.type, c.from, c.source);
      EXPECT_EQ(what_of([&] { convert_summary(*source, c.to); }), c.error) << c.what;
   }
   auto source = source_of(lib, 1, 3, {});
   // The loop compares only message texts; this pins down the exception's type as well.
   EXPECT_THROW(convert_summary(*source, 2), Qel::MsgExcept);
}

TEST(SummaryConverter, StringTables)
{
   struct Case
   {
      char const *section;
      std::uint32_t id;
      char const *english;
   } const cases[] = {
      { "Qel::Prydon::ConfigSummary", 1, "The setting, %1%, has a value that is out of range" },
      { "Qel::Prydon::ConfigSummary", 2, "Failed to read a setting: %1%" },
      { "Qel::Prydon::SummaryConverterBase", 1, "Unable to locate the source device type" },
      { "Qel::Prydon::SummaryConverterBase", 3, "The summary is using an incompatible SDC address for this OS" },
   };
   for(auto const &c: cases)
   {
      // Reset for each case, so a section found for one row cannot stand in for a missing one in
      // the next.
      Qel::LocalStringLoader const *found = nullptr;
      for(auto const *section: Qel::LocalStringLoader::registered())
      {
         // The std::string makes this a comparison of characters; two bare char pointers would be
         // compared by address.
         if(std::string(section->get_section().c_str()) == c.section)
            found = section;
      }
      ASSERT_NE(nullptr, found) << c.section;
      EXPECT_STREQ(found->get_product().c_str(), "ivratools");
      EXPECT_STREQ(found->get_version().c_str(), "1.9");
      EXPECT_STREQ(found->get_string(c.id).c_str(), c.english);
   }
   // Without arguments the row comes back with its %1% and %2% markers still in place; the
   // Failures cases see the same sentence with the versions filled in.
   EXPECT_STREQ(Qel::Prydon::SummaryConverterBase::get_string(2).c_str(),
      "There is no conversion defined between major version %1% and major version %2% for this device.");
}
