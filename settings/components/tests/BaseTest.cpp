#include "Support.h"

#include "settings/components/settingcomp/CompScalar.h"
#include "settings/components/settingcomp/Factory.h"
#include "settings/components/settingcomp/InvalidComponentConversion.h"

#include "testsupport/Exceptions.h"
#include "testsupport/ProcessLocale.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace support;
using Qel::Prydon::SettingComp::Factory;
using Qel::Prydon::SettingComp::InvalidComponentConversion;
using testsupport::what_of;

TEST(DescBase, ElementWithoutAttributesGivesEmptyFields)
{
   auto desc = desc_of("<uint2/>");
   EXPECT_EQ("", text(desc->get_name()));
   EXPECT_EQ("", text(desc->get_format_prefix()));
   EXPECT_EQ("", text(desc->get_format_postfix()));
   EXPECT_EQ("", text(desc->get_description()));
   EXPECT_FALSE(desc->get_read_only());
   EXPECT_FALSE(desc->get_description_is_url());
   EXPECT_TRUE(desc->get_validate_rules().empty());
}

TEST(DescBase, CommonAttributes)
{
   auto desc = desc_of(R"(<uint2 name="Baud" format-prefix="[" format-postfix="]" READ-ONLY="TRUE">)"
                       R"(<description>Speed</description><enable-expr>A &gt; 1</enable-expr></uint2>)");
   EXPECT_EQ("Baud", text(desc->get_name()));
   EXPECT_EQ("[", text(desc->get_format_prefix()));
   EXPECT_EQ("]", text(desc->get_format_postfix()));
   EXPECT_TRUE(desc->get_read_only());
   EXPECT_EQ("<b>Baud</b>\n<p>Speed</p>", text(desc->get_description()));
   EXPECT_EQ("A > 1", text(desc->get_enable_expr()));
   EXPECT_EQ(R"(Unable to interpret attribute as boolean)", what_of([] { desc_of(R"(<uint2 read-only="yes"/>)"); }));
   EXPECT_FALSE(desc_of(R"(<uint2 read-only="0"/>)")->get_read_only());
   EXPECT_TRUE(desc_of(R"(<uint2 read-only="1"/>)")->get_read_only());
}

TEST(DescBase, DescriptionUrlJoinsTheFolderWithOneSlash)
{
   struct Case
   {
      char const *folder;
      char const *href;
      char const *expected;
   } const cases[] = {
      { "/lib", "help.htm", "/lib/help.htm" },
      { "/lib/", "help.htm", "/lib/help.htm" },
      { "", "help.htm", "/help.htm" },
      { "/lib", "sub\\help.htm", "/lib/sub/help.htm" },
   };
   for(auto const &c: cases)
   {
      auto desc = desc_of(std::string("<uint2 name=\"Baud\"><description-url href=\"") + c.href + "\"/></uint2>", c.folder);
      EXPECT_EQ(c.expected, text(desc->get_description())) << c.folder;
      EXPECT_TRUE(desc->get_description_is_url());
   }
   // A later plain description replaces the text but the url mark stays.
   auto desc = desc_of(R"(<uint2 name="B"><description-url href="h.htm"/><description>T</description></uint2>)", "/l");
   EXPECT_EQ("<b>B</b>\n<p>T</p>", text(desc->get_description()));
   EXPECT_TRUE(desc->get_description_is_url());
}

TEST(DescBase, ValidateRulesInOrderFromTheFirstValidateOnly)
{
   auto desc = desc_of(
      "<int4 name=\"n\"><validate>"
      "<rule><predicate>n &lt; 0</predicate><message>negative</message></rule>"
      "<other/>"
      "<rule><predicate>n &gt; 9</predicate></rule>"
      "</validate><validate><rule><predicate>x</predicate><message>y</message></rule></validate></int4>");
   auto const &rules = desc->get_validate_rules();
   ASSERT_EQ(2u, rules.size());
   EXPECT_EQ("n < 0", text(rules.front().predicate));
   EXPECT_EQ("negative", text(rules.front().message));
   EXPECT_EQ("n > 9", text(rules.back().predicate));
   EXPECT_EQ("", text(rules.back().message));
}

TEST(CompBase, NewComponentStateAndReadOnly)
{
   auto plain = comp_of("<uint1 name=\"a\"/>");
   EXPECT_TRUE(plain->has_changed());
   EXPECT_FALSE(plain->is_read_only());
   plain->set_read_only(true);
   EXPECT_TRUE(plain->is_read_only());
   EXPECT_EQ(0u, plain->get_repeat_level());
   EXPECT_EQ(255, plain->get_minor_version());
   EXPECT_EQ(255, plain->get_major_version());

   auto marked = comp_of("<uint1 read-only=\"true\"/>");
   EXPECT_TRUE(marked->is_read_only());
   marked->set_read_only(false);
   EXPECT_TRUE(marked->is_read_only());
}

TEST(CompBase, NullDescriptionIsRefused)
{
   using Scalar = Qel::Prydon::SettingComp::CompScalar<std::uint8_t>;
   std::string const what = what_of([] { Scalar comp{ Qel::SharedPtr<DescBase>() }; });
   EXPECT_EQ(0u, what.find("attempt to reference null pointer of type ")) << what;
   EXPECT_NE(std::string::npos, what.find("DescBase")) << what;
}

TEST(CompBase, WrongDescriptionClassIsABadCast)
{
   using Scalar = Qel::Prydon::SettingComp::CompScalar<std::uint16_t>;
   auto desc = desc_of("<uint1/>");
   EXPECT_EQ("bad cast", what_of([&] { Scalar comp(desc); }));
}

TEST(CompBase, CopyFromNeedsTheSameDescriptionObject)
{
   auto desc = desc_of("<int4/>");
   auto a = comp_of(desc);
   auto b = comp_of(desc);
   auto other = comp_of("<int4/>");
   a->set_int4(5);
   b->set_changed(false);
   b->copy_from(*a);
   EXPECT_EQ(5, b->get_int4());
   EXPECT_TRUE(b->has_changed());
   EXPECT_EQ("Cannot copy unrelated component types", what_of([&] { other->copy_from(*a); }));
}

TEST(CompBase, FormatStrUsesAPointWhateverTheLocale)
{
   testsupport::ProcessLocaleGuard guard("de_DE.UTF-8");
   std::locale::global(guard.available() ? std::locale("de_DE.UTF-8") : std::locale::classic());
   auto comp = comp_of("<float/>");
   comp->set_float(1.5f);
   EXPECT_EQ("1.5", text(comp->format_str()));
   std::locale::global(std::locale::classic());
}

TEST(Factory, KeywordsTypeCodesAndCase)
{
   struct Case
   {
      wchar_t const *keyword;
      std::uint32_t code;
   } const cases[] = {
      { L"int1", 4 }, { L"uint1", 1 }, { L"int2", 5 }, { L"uint2", 2 }, { L"int4", 6 }, { L"uint4", 3 },
      { L"float", 8 }, { L"double", 9 }, { L"bool", 7 }, { L"serial-no", 22 }, { L"UINT1", 1 },
      { L"Serial-No", 22 },
   };
   Factory factory;
   for(auto const &c: cases)
   {
      auto desc = factory.create_desc(c.keyword);
      ASSERT_NE(nullptr, desc.get_rep()) << c.keyword;
      EXPECT_EQ(c.code, desc->get_type()) << c.keyword;
   }
   for(wchar_t const *bad: { L"", L"float8", L"uint", L"int1 ", L"strings" })
      EXPECT_EQ(nullptr, factory.create_desc(bad).get_rep()) << bad;
}

TEST(CompBase, UnsupportedConversionText)
{
   InvalidComponentConversion e;
   EXPECT_STREQ("Unsupported setting component conversion", e.what());
}
