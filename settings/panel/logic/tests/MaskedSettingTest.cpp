#include "settings/panel/logic/MaskedSetting.h"

#include "settings/model/Setting.h"
#include "settings/model/SettingDesc.h"

#include "core/OStrAscStream.h"
#include "core/xml/Element.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using Qel::SharedPtr;
using Qel::Prydon::Setting;

namespace
{
   SharedPtr<Setting> make_setting(std::string const &xml)
   {
      SharedPtr<Qel::Xml::Element> elem(new Qel::Xml::Element(L"x"));
      std::istringstream in(xml);
      elem->input(in);
      SharedPtr<Qel::Prydon::SettingDesc> desc(new Qel::Prydon::SettingDesc);
      desc->read_xml(*elem, "");
      return SharedPtr<Setting>(new Setting(desc));
   }
}

// A secret keeps only its length in characters, not in bytes; anything
// else shows as it is.
TEST(MaskedSetting, ComponentsShowSecretsAsOneStarPerCharacter)
{
   auto setting = make_setting(R"(<setting name="S" id="1"><string name="User" length="10"/>)"
                               R"(<string name="Pass" length="10" password="true"/>)"
                               R"(<tls-private-key name="Key"/><uint2 name="Port"/></setting>)");
   setting->get_comp(0)->input_str("ann");
   setting->get_comp(1)->input_str("\xC3\xA9t\xC3\xA9");
   setting->get_comp(2)->input_str("-----BEGIN RSA PRIVATE KEY-----\nAAEC\n-----END RSA PRIVATE KEY-----\n");
   setting->get_comp(3)->set_uint2(80);
   struct Case
   {
      std::uint32_t index;
      bool secret;
      std::string shown;
   };
   std::uint32_t const key_length = setting->get_comp(2)->format_str().length();
   Case const cases[] = {
      {0, false, "ann"},
      {1, true, "***"},
      {2, true, std::string(key_length, '*')},
      {3, false, "80"},
   };
   for(Case const &c: cases)
   {
      auto const &comp = *setting->get_comp(c.index);
      EXPECT_EQ(comp.is_secret(), c.secret) << c.index;
      EXPECT_EQ(std::string(masked_component_text(comp).c_str()), c.shown) << c.index;
   }
   EXPECT_TRUE(has_secret(*setting));
   Qel::OStrAscStream whole;
   format_setting_masked(*setting, whole, false);
   std::string const text = whole.str().c_str();
   EXPECT_NE(text.find("ann"), std::string::npos) << text;
   EXPECT_NE(text.find("***"), std::string::npos) << text;
   EXPECT_EQ(text.find("t\xC3\xA9"), std::string::npos) << text;
   EXPECT_EQ(text.find("AAEC"), std::string::npos) << text;
   EXPECT_EQ(std::string(setting->get_comp(1)->format_str().c_str()), "\xC3\xA9t\xC3\xA9") << "the setting is untouched";
}
