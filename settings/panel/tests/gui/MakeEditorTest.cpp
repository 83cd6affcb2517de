/*
 * Checks which editor class the free function make_editor picks for a component and what it hands
 * the new editor. MakingHost passes its own make_editor on to that function and gives it its list
 * of editors, so a test reads the outcome from get_editors(). editor_class turns the editor found
 * there into a short name, which a table of XML snippets can state as plain text. The hosts are
 * children of a frame that a smart pointer closes, so a test that stops early leaves no window
 * behind.
 */
#include "settings/panel/tests/gui/EditorHost.h"

#include "settings/panel/paneltunewright2/BoolEditor.h"
#include "settings/panel/paneltunewright2/ChoiceEditor.h"
#include "settings/panel/paneltunewright2/EnumEditor.h"
#include "settings/panel/paneltunewright2/FloatEditor.h"
#include "settings/panel/paneltunewright2/IntegerEditor.h"
#include "settings/panel/paneltunewright2/IpAddr6Editor.h"
#include "settings/panel/paneltunewright2/IpAddrEditor.h"
#include "settings/panel/paneltunewright2/MakeEditor.h"
#include "settings/panel/paneltunewright2/SsidEditor.h"
#include "settings/panel/paneltunewright2/StringEditor.h"

#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <memory>
#include <typeinfo>

using namespace editor_host;
using namespace PanelTunewright2;

namespace
{
   // A host that makes its editors the shared way.
   class MakingHost: public Host
   {
   public:
      using Host::Host;

      // never pushed: nothing to take off the handler chain
      ~MakingHost() override
      { editors.clear(); }

      // The member hides the free function of the same name, so the call has to be qualified. The
      // editors go into the list that the host inherits.
      void make_editor(SharedPtr<Setting> const &setting, SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp,
         std::int32_t comp_pos) override
      { PanelTunewright2::make_editor(this, editors, setting, comp, comp_pos); }
   };

   // Compares the exact dynamic type, so a class derived from one in the table would come out as
   // "other", not under its parent's name.
   char const *editor_class(CompEditorBase const *editor)
   {
      // typeid of a dereferenced null pointer throws std::bad_typeid, so null is handled before
      // the table is searched. "none" is also what the table of cases expects for a hidden bit
      // field.
      if(editor == nullptr)
         return "none";
      struct row
      {
         // A type_info cannot be copied, so the row refers to it. That is sound because these
         // objects last until the program ends.
         std::type_info const &type;
         char const *name;
      };
      static row const rows[] = {
         {typeid(StringEditor), "string"}, {typeid(IntegerEditor), "integer"}, {typeid(FloatEditor), "float"},
         {typeid(EnumEditor), "enum"}, {typeid(BoolEditor), "bool"}, {typeid(ChoiceEditor), "choice"},
         {typeid(IpAddrEditor), "ipaddr"}, {typeid(IpAddr6Editor), "ipaddr6"}, {typeid(SsidEditor), "ssid"},
      };
      for(auto const &r: rows)
         if(typeid(*editor) == r.type)
            return r.name;
      // No case expects this word, so an editor of an unlisted class fails the comparison and the
      // message shows "other".
      return "other";
   }
}

// The editor class follows the component's type; the types marked so turn
// into a text field when the component or the whole setting is read-only;
// a hidden bit field gets none at all.
TEST(MakeEditor, PicksTheClassByTypeAndReadOnly)
{
   // One component as XML, with the class expected while it can be edited and the class expected
   // when it cannot. read_only serves for both ways of being read-only.
   struct Case
   {
      char const *comp;
      char const *editable;
      char const *read_only;
   };
   Case const cases[] = {
      {R"(<uint1 name="c"/>)", "integer", "string"},
      {R"(<int4 name="c"/>)", "integer", "string"},
      {R"(<bitfield name="c" size="3"/>)", "integer", "string"},
      {R"(<bitfield name="c" size="3" hidden="true"/>)", "none", "none"},
      {R"(<float name="c"/>)", "float", "string"},
      {R"(<double name="c"/>)", "float", "string"},
      {R"(<enum name="c"><item name="A" value="1"/></enum>)", "enum", "string"},
      {R"(<enumi2 name="c"><item name="A" value="1"/></enumi2>)", "enum", "string"},
      {R"(<bool name="c"/>)", "bool", "string"},
      {R"(<ipaddr name="c"/>)", "ipaddr", "string"},
      {R"(<ipaddr6 name="c"/>)", "ipaddr6", "string"},
      {R"(<choice name="c" length="4"><item name="A" value="a"/></choice>)", "choice", "choice"},
      {R"(<ssid name="c" pick="9" ssid-pos="0" dbm-pos="1" encrypted-pos="2"/>)", "ssid", "ssid"},
      {R"(<string name="c" length="8"/>)", "string", "string"},
   };
   // Parent of the hosts made below; it lives through the whole table.
   std::unique_ptr<wxFrame, testsupport::WindowCloser> frame(new wxFrame(nullptr, wxID_ANY, "make"));
   for(auto const &c: cases)
   {
      for(int how = 0; how < 3; ++how)
      {
         // 0: editable; 1: the setting read-only; 2: the component read-only
         std::string comp = c.comp;
         // Puts the attribute before the first blank, right behind the tag name: <int4 name="c"/>
         // becomes <int4 read-only="true" name="c"/>. For an enum or a choice that blank is in the
         // outer tag, so the items inside stay as they are. A snippet therefore needs at least one
         // attribute.
         if(how == 2)
            comp.insert(comp.find(' '), " read-only=\"true\"");
         // Wraps the component in a setting of its own, so it is component 0. Only round 1 marks
         // the setting itself.
         auto setting = make_setting(std::string("<setting name=\"S\" id=\"4\"") +
            (how == 1 ? " read-only=\"true\"" : "") + ">" + comp + "</setting>");
         auto *host = new MakingHost(frame.get());
         host->make_editor(setting, setting->get_comp(0), 0);
         // Fatal, because front() below would hide a second editor. An empty list is allowed, as
         // that is how a component without an editor shows.
         ASSERT_LE(host->get_editors().size(), 1u);
         CompEditorBase const *made =
            host->get_editors().empty() ? nullptr : host->get_editors().front().get_rep();
         EXPECT_STREQ(editor_class(made), how == 0 ? c.editable : c.read_only) << comp << " how " << how;
         if(made != nullptr)
         {
            // Compares addresses: the editor must work on the very component and setting it was
            // given, not on equal copies.
            EXPECT_EQ(made->get_comp().get_rep(), setting->get_comp(0).get_rep());
            EXPECT_EQ(made->get_setting().get_rep(), setting.get_rep());
            EXPECT_EQ(made->get_panel(), host);
         }
         // Takes the host away before the next round, so the frame does not gather one host for
         // each of the 42 combinations.
         host->Destroy();
      }
   }
}

// Without a component a setting of one level is shown as one text; the
// position is kept, and each call appends.
TEST(MakeEditor, WholeSettingAndOrder)
{
   std::unique_ptr<wxFrame, testsupport::WindowCloser> frame(new wxFrame(nullptr, wxID_ANY, "make"));
   auto *host = new MakingHost(frame.get());
   auto setting = make_setting(R"(<setting name="S" id="4"><int4 name="a"/><int4 name="b"/></setting>)");
   // The null component asks for an editor of the whole setting.
   host->make_editor(setting, SharedPtr<Qel::Prydon::SettingComp::CompBase>(), 0);
   host->make_editor(setting, setting->get_comp(1), 1);
   // Fatal, since the lines below index both entries.
   ASSERT_EQ(host->get_editors().size(), 2u);
   EXPECT_STREQ(editor_class(host->get_editors()[0].get_rep()), "string");
   // The editor of a whole setting has no component to point to and takes the name of the setting,
   // "S".
   EXPECT_EQ(host->get_editors()[0]->get_comp().get_rep(), nullptr);
   EXPECT_EQ(host->get_editors()[0]->get_name(), "S");
   EXPECT_STREQ(editor_class(host->get_editors()[1].get_rep()), "integer");
   // The component is b, the second one, and the position passed in comes back unchanged.
   EXPECT_EQ(host->get_editors()[1]->get_comp_pos(), 1);
   host->Destroy();
}
