/*
 * Checks how an enable expression in a setting's XML turns an editor on or off, and what the
 * functions and values behind such expressions give. The fixture's first tests build a setting
 * with setting_xml, add integer editors to a Host and ask is_enabled. An expression that fails
 * leaves its component enabled, so a mistake in a description cannot lock a value away. The
 * remaining tests call the function objects and comp_value_operand directly, without an editor.
 */
#include "settings/panel/tests/gui/EditorHost.h"

#include "settings/panel/paneltunewright2/EnableExpressionTokenFactory.h"
#include "settings/panel/MySpinCtrl.h"
#include "settings/panel/paneltunewright2/IntegerEditor.h"

#include "expression/Operand.h"

#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <memory>
#include <stdexcept>

using namespace editor_host;
using namespace PanelTunewright2;

namespace
{
   // An empty expression leaves the enable-expr element out altogether. The text goes into the XML
   // unescaped, so a case may use ">" but not "<" or "&".
   std::string setting_xml(char const *first_expr, char const *second_expr = "")
   {
      std::string xml = R"(<setting name="S" id="1"><uint2 name="a">)";
      if(*first_expr != 0)
         xml += std::string("<enable-expr>") + first_expr + "</enable-expr>";
      xml += R"(</uint2><uint2 name="b">)";
      if(*second_expr != 0)
         xml += std::string("<enable-expr>") + second_expr + "</enable-expr>";
      return xml + "</uint2></setting>";
   }

   class EnableExpression: public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         frame.reset(new wxFrame(nullptr, wxID_ANY, "enabling"));
         host = new Host(frame.get());
      }

      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame;
      Host *host = nullptr;
   };
}

TEST_F(EnableExpression, FailuresLeaveTheComponentEnabled)
{
   struct Case
   {
      char const *expr;
      bool enabled;
   };
   // The setting has two components, so index 7 does not exist, and "1 +* (" cannot be parsed.
   // Note that 0.5 disables: it counts as 0, not as a number other than zero.
   Case const cases[] = {
      {"", true},
      {"CompValue(7)", true},
      {"SettingVal()", true},
      {"SettingVal(999)", true},
      {"CompValue(1, 0) = 0", true},
      {"1 +* (", true},
      {"0.5", false},
      {"0", false},
      {"2 > 1", true},
   };
   for(Case const &c: cases)
   {
      auto *editor = host->add<IntegerEditor>(make_setting(setting_xml(c.expr)), 0);
      EXPECT_EQ(editor->is_enabled(), c.enabled) << c.expr;
      // Asked twice, to catch an answer that differs once the expression has been evaluated or has
      // failed before.
      EXPECT_EQ(editor->is_enabled(), c.enabled) << "again: " << c.expr;
   }
}

TEST_F(EnableExpression, CompPosTellsTheComponentsApartInAnyCase)
{
   // The same condition on both components: positions count from 0, so it holds for the first and
   // fails for the second.
   auto setting = make_setting(setting_xml("compPOS() = 0", "COMPPOS() = 0"));
   auto *first = host->add<IntegerEditor>(setting, 0);
   auto *second = host->add<IntegerEditor>(setting, 1);
   // is_enabled gives the answer and check_enabled hands it on to the controls, so this has to
   // come before the spin controls are looked at.
   host->check_enabled();
   EXPECT_TRUE(first->is_enabled());
   EXPECT_FALSE(second->is_enabled());
   EXPECT_TRUE(first->get_spin()->IsEnabled());
   EXPECT_FALSE(second->get_spin()->IsEnabled());
}

TEST_F(EnableExpression, TheFunctionsFormatAndNameTheirArguments)
{
   // Formatting, argument names and the argument count need no editor, so a null pointer is enough
   // here.
   FuncSettingVal setting_val(nullptr);
   FuncCompValue comp_value(nullptr);
   FuncComponentPos comp_pos(nullptr);
   std::ostringstream out;
   setting_val.format(out);
   comp_value.format(out);
   comp_pos.format(out);
   EXPECT_EQ(out.str(), "SettingVal()CompValue()CompPos()");
   EXPECT_EQ(setting_val.get_argument_name(0), Qel::StrUni(L"id"));
   // Argument indexes count from 0, so 1 is the last of CompValue's two, while it is already past
   // the end for SettingVal.
   EXPECT_EQ(comp_value.get_argument_name(1), Qel::StrUni(L"comp_index"));
   EXPECT_THROW(setting_val.get_argument_name(1), std::invalid_argument);
   EXPECT_THROW(comp_pos.get_argument_name(0), std::invalid_argument);
   EXPECT_EQ(comp_value.get_argument_count(), 2);
}

TEST(CompValue, NumbersForNumericComponentsTextForTheOthers)
{
   auto setting = make_setting(R"(<setting name="S" id="2"><bool name="b"/>)"
                               R"(<enumi4 name="e"><item name="neg" value="-70000"/></enumi4>)"
                               R"(<string name="s" length="10"/>)"
                               R"(<choice name="c" length="4"><item name="Slow" value="s"/></choice>)"
                               R"(<ipaddr name="ip"/></setting>)");
   setting->get_comp(0)->set_int4(1);
   // Too large for 16 bits, so the check below shows that the whole signed 32-bit value arrives.
   setting->get_comp(1)->set_int4(-70000);
   setting->get_comp(2)->input_str("hello");
   setting->get_comp(3)->input_str("s");
   setting->get_comp(4)->set_uint4(0x0A000001);
   auto const boolean = comp_value_operand(*setting->get_comp(0));
   // Compares with the type of an operand made from a double, so the test need not name the type
   // itself.
   EXPECT_EQ(boolean->get_value_type(), Qel::Expression::Operand(1.0, Qel::LgrDate()).get_value_type());
   EXPECT_EQ(boolean->get_val_double(), 1.0);
   EXPECT_EQ(comp_value_operand(*setting->get_comp(1))->get_val_double(), -70000.0);
   EXPECT_EQ(std::string(comp_value_operand(*setting->get_comp(2))->get_val_string().c_str()), "hello");
   EXPECT_EQ(std::string(comp_value_operand(*setting->get_comp(3))->get_val_string().c_str()), "s");
   auto const address = comp_value_operand(*setting->get_comp(4));
   // The component is set as an integer, yet its operand is not a number: it carries the same text
   // as format_str.
   EXPECT_NE(address->get_value_type(), boolean->get_value_type());
   EXPECT_EQ(std::string(address->get_val_string().c_str()), std::string(setting->get_comp(4)->format_str().c_str()));
}
