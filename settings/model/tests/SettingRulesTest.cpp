// The settings manager's validation rules over a loaded device.
#include "settings/model/SettingsManager.h"
#include "settings/model/ValidateFactory.h"

#include "settings/model/tests/DeviceSession.h"
#include "settings/model/tests/ModelSupport.h"
#include "settings/model/tests/SessionSupport.h"

#include "expression/ExpressionHandler.h"
#include "testsupport/DispatchFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace model_support;
using Qel::Prydon::SettingsManager;
using tdwlsim::Bytes;

namespace
{
   // The predicate goes into the XML unescaped, so callers write &gt; and &lt; themselves; a bare
   // < would break the document.
   std::string rule(std::string const &predicate, std::string const &message)
   { return "<rule><predicate>" + predicate + "</predicate><message>" + message + "</message></rule>"; }

   // CompValue, CompVal and compvalue ask for the same component in three spellings, and each must
   // fire. Unknown names setting 99, which this catalogue does not define: its first rule then
   // yields no message, and neither does "value = 0", although the loaded value is 0. Broken puts
   // an unparsable predicate between two good ones, to show how far a parse failure reaches.
   std::string const rules_xml =
      "<device-description device-type=\"40\" model-no=\"R1\"><setting-catalog major-version=\"1\">"
      "<setting name=\"Pair\" id=\"7\" sort-order=\"1\"><int4 name=\"x\"/><int4 name=\"y\"/></setting>"
      "<setting name=\"One\" id=\"2\" sort-order=\"2\"><string name=\"s\" length=\"20\"/></setting>"
      "<setting name=\"Checks\" id=\"3\" sort-order=\"3\"><int4 name=\"c\"><validate>" +
      rule("CompValue(7, 1) &gt; 5", "cv") + rule("CompVal(7, 1) &gt; 5", "cv2") + rule("compvalue(7, 1) &gt; 5", "cv3") +
      rule("SettingVal(2) &lt;&gt; $\"x\"", "sv") + rule("value &gt; 10", "big") +
      "</validate></int4></setting>"
      "<setting name=\"Unknown\" id=\"4\" sort-order=\"4\"><int4 name=\"u\"><validate>" +
      rule("CompValue(99, 0) &gt; 0", "never") + rule("value = 0", "after") +
      "</validate></int4></setting>"
      "<setting name=\"Broken\" id=\"5\" sort-order=\"5\"><int4 name=\"b\"><validate>" +
      rule("value &gt; 0", "b1") + rule("value &gt; (", "b2") + rule("value &gt; 0", "b3") +
      "</validate></int4></setting>"
      "<setting name=\"Flag\" id=\"6\" sort-order=\"6\"><bool name=\"f\"><validate>" +
      rule("value = $\"1\"", "flag text") + "</validate></bool></setting>"
      "</setting-catalog></device-description>";

   class RulesTest: public testsupport::DispatchFixture
   {
   protected:
      void SetUp() override
      {
         DispatchFixture::SetUp();
         auto &d = session->device;
         d.device_type = 40;
         d.major_version = 1;
         // Component values lie back to back in the setting's bytes, so Pair loads as x = 4 and y
         // = 9; CompValue(7, 1) therefore reads 9.
         Bytes pair = int4_bytes(4);
         for(auto b: int4_bytes(9))
            pair.push_back(b);
         d.settings[7].value = pair;
         d.settings[2].value = text_bytes("hello");
         d.settings[3].value = int4_bytes(12);
         d.settings[4].value = int4_bytes(0);
         d.settings[5].value = int4_bytes(1);
         d.settings[6].value = Bytes{1};
         manager->start(session, 0);
         // start() only begins the load. The settings exist once the posted events have run, so
         // the state is checked after delivery.
         ASSERT_TRUE(testsupport::deliver_posted());
         ASSERT_EQ(manager->get_state(), SettingsManager::state_ready);
      }

      std::vector<std::string> check()
      {
         // The vector starts with a stale entry on purpose: check_rules must clear it, or "left
         // over" would head every expected list.
         SettingsManager::messages_type messages{"left over"};
         bool const none = manager->check_rules(messages);
         std::vector<std::string> rtn;
         for(auto const &m: messages)
            rtn.push_back(text(m));
         // The return value and the list must agree: true exactly when no message was produced.
         EXPECT_EQ(none, rtn.empty());
         return rtn;
      }

      Qel::SharedPtr<DeviceSession> session{new DeviceSession};
      Qel::SharedPtr<SettingsManager> manager{new SettingsManager(cr6_library(rules_xml))};
   };
}

TEST_F(RulesTest, TheFiredRulesGiveTheirMessagesInOrder)
{
   using Lines = std::vector<std::string>;
   // the second rule of Broken does not parse: the first check evaluates none
   // of its rules, later checks the first one only; Unknown drops out
   EXPECT_EQ(check(), (Lines{"cv", "cv2", "cv3", "sv", "big", "flag text"}));
   // Same values as before, yet "b1" is new, since 1 > 0 holds and that rule is now evaluated. The
   // result thus depends on how many checks ran earlier, so the order of these calls matters.
   EXPECT_EQ(check(), (Lines{"cv", "cv2", "cv3", "sv", "big", "b1", "flag text"}));
   // Both new values sit exactly on their limits: 10 > 10 and 5 > 5 are false, which silences
   // "big" and the three CompValue spellings.
   manager->get_setting(3)->set_comp_int4(0, 10);
   manager->get_setting(7)->set_comp_int4(1, 5);
   EXPECT_EQ(check(), (Lines{"sv", "b1", "flag text"}));
   manager->get_setting(5)->set_comp_int4(0, 0);
   manager->get_setting(6)->get_comp(0)->input_str("0");
   EXPECT_EQ(check(), Lines{"sv"}) << "a text compared with a text";
}

TEST_F(RulesTest, SettingValIsThePlainTextForm)
{
   // The factory works on the manager, and the handler on the factory, through plain pointers.
   // Declaring the handler last destroys it first.
   Qel::Prydon::ValidateFactory factory(manager.get_rep());
   Qel::Expression::ExpressionHandler handler(&factory);
   handler.parse(Qel::StrUni(L"SettingVal(7)"));
   auto const result = handler.evaluate();
   // The expected text is formatted with false, the plain form; a two-component setting makes this
   // a test of separators too.
   EXPECT_EQ(text(result->get_val_string()), format(*manager->get_setting(7), false));
   handler.parse(Qel::StrUni(L"SettingValue(2)"));
   EXPECT_EQ(text(handler.evaluate()->get_val_string()), format(*manager->get_setting(2), false));
   handler.parse(Qel::StrUni(L"CompValue(7, 0) + CompVal(7, 1)"));
   // The components are added as numbers, 4 + 9 = 13, and not joined as text.
   EXPECT_EQ(handler.evaluate()->get_val_int8(), 13);
}
