/*
 * Drives the editors through simulated typing, picks, clicks and focus events, and compares the
 * control, the marker beside it, the stored component value and the host's records. The tests
 * build a setting from XML, add editors to a Host in a fresh frame and then act on the controls. A
 * marker is empty for an untouched value, "*" for an accepted change and a red message for a
 * refused one. A refused edit leaves the component's value as it was, whereas a password that
 * lacks its confirmation is already stored.
 */
#include "settings/panel/tests/gui/EditorHost.h"

#include "settings/panel/MyButton.h"
#include "settings/panel/MyChoice.h"
#include "settings/panel/MyIp6AddressCtrl.h"
#include "settings/panel/MyIpAddressCtrl.h"
#include "settings/panel/MySpinCtrl.h"
#include "settings/panel/MyTextCtrl.h"
#include "settings/panel/paneltunewright2/BoolEditor.h"
#include "settings/panel/paneltunewright2/ChoiceEditor.h"
#include "settings/panel/paneltunewright2/EnumEditor.h"
#include "settings/panel/paneltunewright2/FloatEditor.h"
#include "settings/panel/paneltunewright2/IntegerEditor.h"
#include "settings/panel/paneltunewright2/IpAddr6Editor.h"
#include "settings/panel/paneltunewright2/IpAddrEditor.h"
#include "settings/panel/paneltunewright2/StringEditor.h"

#include "settings/components/settingcomp/CompIpAddr6.h"

#include "expression/UserLocale.h"

#include "testsupport/ScratchDir.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/stattext.h>

#include <fstream>
#include <locale>
#include <memory>
#include <string>

#include <sys/stat.h>

using namespace editor_host;
using namespace PanelTunewright2;

namespace
{
   class Editors: public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         frame.reset(new wxFrame(nullptr, wxID_ANY, "editors", wxDefaultPosition, wxSize(500, 400)));
         host = new Host(frame.get());
      }

      void TearDown() override
      {
         frame.reset();
      }

      static std::string marker_of(CompEditorBase const *editor)
      { return editor->get_marker()->GetLabel().utf8_string(); }

      static bool marker_red(CompEditorBase const *editor)
      { return editor->get_marker()->GetForegroundColour() == *wxRED; }

      // As the user typing: the field tells of the change.
      static void type(wxTextCtrl *field, char const *text)
      { field->SetValue(wxString::FromUTF8(text)); }

      // Sends the event straight to the window's handler, so the test does not depend on the
      // window manager really moving the focus.
      static void lose_focus(wxWindow *window)
      {
         wxFocusEvent event(wxEVT_KILL_FOCUS, window->GetId());
         event.SetEventObject(window);
         window->GetEventHandler()->ProcessEvent(event);
      }

      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame;
      // A child window of the frame, which destroys it; the pointer must not be used after
      // TearDown.
      Host *host = nullptr;
   };

   // A locale whose numbers use a decimal comma.
   std::locale comma_locale()
   {
      // Only the decimal point differs from the classic locale; std::numpunct itself groups no
      // digits.
      struct comma: std::numpunct<char>
      {
         char do_decimal_point() const override { return ','; }
      };
      // The locale takes over the facet and deletes it with the last locale that uses it, so the
      // new needs no delete.
      return std::locale(std::locale::classic(), new comma);
   }

   // Installs a locale source for its own lifetime and puts the former one back at the end of the
   // scope, also when a failed ASSERT returns early. Otherwise later tests would read and show
   // numbers with a comma.
   struct LocaleGuard
   {
      explicit LocaleGuard(Qel::Expression::UserLocaleSource source):
         previous(Qel::Expression::set_user_locale_source(source))
      { }
      ~LocaleGuard()
      { Qel::Expression::set_user_locale_source(previous); }
      Qel::Expression::UserLocaleSource previous;
   };
}

TEST_F(Editors, APasswordNeedsItsConfirmation)
{
   // The XML asks for multi-line as well, to show that the password flag wins over it.
   auto setting = make_setting(
      R"(<setting name="Login" id="1"><string name="Pass" length="20" password="true" multi-line="true"/></setting>)");
   auto *editor = host->add<StringEditor>(setting, 0);
   // An ASSERT, because the confirmation field is dereferenced further down.
   ASSERT_NE(editor->get_confirm(), nullptr);
   EXPECT_FALSE(editor->get_text()->IsMultiLine()) << "a password is single-line";
   EXPECT_FALSE(editor->get_multi_line());
   EXPECT_TRUE(editor->get_text()->HasFlag(wxTE_PASSWORD));
   EXPECT_TRUE(editor->get_confirm()->HasFlag(wxTE_PASSWORD));

   type(editor->get_text(), "secret");
   EXPECT_EQ(marker_of(editor), "Password value does not match its confirmation value");
   EXPECT_TRUE(marker_red(editor));
   EXPECT_TRUE(editor->get_has_error());
   EXPECT_FALSE(host->can_commit());
   EXPECT_EQ(setting->get_comp(0)->format_str(), "secret") << "stored before the comparison";

   // Only the confirmation changes here, yet the marker becomes "*": the password stored by the
   // first edit still counts as a change.
   type(editor->get_confirm(), "secret");
   EXPECT_EQ(marker_of(editor), "*");
   EXPECT_FALSE(marker_red(editor));
   EXPECT_FALSE(editor->get_has_error());
   EXPECT_TRUE(host->can_commit());
}

TEST_F(Editors, AStringKeepsToItsLengthAndShowsValuesQuietly)
{
   auto setting = make_setting(R"(<setting name="Station" id="2"><string name="Name" length="8"/></setting>)");
   setting->get_comp(0)->input_str("abc");
   // Makes "abc" the loaded value; without this the setting would count as changed before the
   // editor is even shown.
   setting->clear_changed();
   auto *editor = host->add<StringEditor>(setting, 0);
   EXPECT_EQ(editor->get_text()->GetValue(), "abc");
   EXPECT_EQ(marker_of(editor), "") << "show_value marks nothing";
   EXPECT_TRUE(host->auto_refresh);
   EXPECT_EQ(host->changes, 0);
   EXPECT_EQ(editor->get_confirm(), nullptr);
   EXPECT_EQ(editor->get_browse_button(), nullptr);

   editor->get_text()->SetValue(wxEmptyString);
   // One character at a time, so that the ninth meets a field that already holds its eight. What
   // is left must be the first eight, not an empty or cut value.
   for(char const *typed: {"1", "2", "3", "4", "5", "6", "7", "8", "9"})
      editor->get_text()->WriteText(typed);
   EXPECT_EQ(editor->get_text()->GetValue(), "12345678") << "the ninth character is refused";
   EXPECT_EQ(setting->get_comp(0)->format_str(), "12345678");
   EXPECT_FALSE(host->auto_refresh) << "an edit stops the timed refresh";
   EXPECT_GT(host->changes, 0);
}

// "..." reads a chosen file into the string; what cannot be read (a pipe,
// a missing file, a cancelled choice) leaves it as it was.
TEST_F(Editors, TheBrowseButtonReadsAPlainFileIntoTheString)
{
   testsupport::ScratchDir scratch;
   // Writes the content and returns the path. The stream is a temporary that closes at the end of
   // its statement, so the file is complete when the editor opens it.
   auto file = [&](char const *name, std::string const &content) {
      std::string const path = (scratch.path() / name).string();
      std::ofstream(path, std::ios::binary) << content;
      return wxString::FromUTF8(path);
   };
   // Opening a pipe for reading blocks until somebody writes to it. Nobody does here, so an editor
   // that opened it in the ordinary way would hang the test.
   std::string const pipe = (scratch.path() / "pipe").string();
   ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
   auto setting = make_setting(R"(<setting name="Station" id="2"><string name="Notes" length="16" browse="true"/></setting>)");
   setting->get_comp(0)->input_str("old");
   setting->clear_changed();
   auto *editor = host->add<Answered<StringEditor>>(setting, 0);
   ASSERT_NE(editor->get_browse_button(), nullptr);
   EXPECT_EQ(editor->get_browse_button()->GetLabel(), "...");
   // A button event is a command event: it travels from the button up to its parents, and the
   // editor sits on the handler chain of the host.
   auto click = [&] {
      wxCommandEvent event(wxEVT_BUTTON, editor->get_browse_button()->GetId());
      event.SetEventObject(editor->get_browse_button());
      editor->get_browse_button()->GetEventHandler()->ProcessEvent(event);
   };

   struct Case
   {
      char const *what;
      int answer;
      wxString path;
   };
   // The cancelled case names a readable file, so only the answer keeps its text out. The missing
   // case creates gone.txt but asks for gone.txt.missing, which does not exist.
   for(Case const &unread: {Case{"cancelled", wxID_CANCEL, file("cancelled.txt", "not taken")},
          Case{"missing", wxID_OK, file("gone.txt", "") + ".missing"}, Case{"a pipe", wxID_OK, wxString::FromUTF8(pipe)}})
   {
      editor->answer = unread.answer;
      editor->path = unread.path;
      int const shown = editor->shown;
      click();
      // Shows that the click did reach the file choice; without this the checks below would also
      // pass for a button that does nothing.
      EXPECT_EQ(editor->shown, shown + 1) << unread.what;
      EXPECT_EQ(editor->get_text()->GetValue(), "old") << unread.what;
      EXPECT_FALSE(setting->has_changed()) << unread.what;
      EXPECT_EQ(marker_of(editor), "") << unread.what;
   }

   editor->answer = wxID_OK;
   editor->path = file("notes.txt", "from a file");
   click();
   EXPECT_EQ(editor->message, "Notes");
   // Both were noted inside choose_file: while the user chooses, a modal window is counted as open
   // and the timed refresh is off.
   EXPECT_TRUE(editor->counted);
   EXPECT_FALSE(editor->refresh_during);
   EXPECT_EQ(editor->get_text()->GetValue(), "from a file");
   EXPECT_EQ(setting->get_comp(0)->format_str(), "from a file");
   EXPECT_EQ(marker_of(editor), "*");

   // longer than the string may be: refused as a typed text is, the value
   // stays
   editor->path = file("long.txt", std::string(17, 'x'));
   click();
   EXPECT_EQ(marker_of(editor), "Invalid value for Notes");
   EXPECT_TRUE(marker_red(editor));
   EXPECT_EQ(setting->get_comp(0)->format_str(), "from a file");
   EXPECT_EQ(editor->get_text()->GetValue(), "from a file");
}

TEST_F(Editors, AStringEditorClearsItsErrorOnAReloadTheFloatEditorKeepsIt)
{
   auto setting = make_setting(R"(<setting name="S" id="3"><string name="Digits" length="10" validate="[0-9]*"/>)"
                               R"(<float name="f" min="0" max="10"/></setting>)");
   auto *text = host->add<StringEditor>(setting, 0);
   auto *number = host->add<FloatEditor>(setting, 1);

   // The pattern [0-9]* allows digits only, so "x" is refused and never gets into the component.
   type(text->get_text(), "x");
   EXPECT_TRUE(text->get_has_error());
   type(number->get_text(), "11");
   EXPECT_EQ(marker_of(number), "f is out of range");
   EXPECT_TRUE(marker_red(number));

   // Stands for a reload from the device. The string editor drops its error with it, while the
   // float editor holds on to its own although the component still has a valid value.
   text->show_value();
   number->show_value();
   EXPECT_FALSE(text->get_has_error());
   EXPECT_EQ(marker_of(text), "") << "the refused edit changed nothing; the reload clears its text";
   EXPECT_EQ(marker_of(number), "f is out of range") << "the float editor keeps its red text";
   EXPECT_TRUE(number->get_has_error());

   // An accepted number ends the float editor's error: 5 lies between 0 and 10, so it is stored
   // and "*" replaces the red text.
   type(number->get_text(), "5");
   EXPECT_EQ(marker_of(number), "*");
   EXPECT_FALSE(marker_red(number));
   EXPECT_EQ(setting->get_comp(1)->get_double(), 5.0);
}

TEST_F(Editors, AFloatWithoutANumberIsRefused)
{
   auto setting = make_setting(R"(<setting name="S" id="4"><float name="f"/></setting>)");
   setting->get_comp(0)->set_double(2.5);
   auto *editor = host->add<FloatEditor>(setting, 0);
   struct Case
   {
      char const *typed;
      bool refused;
   };
   // A lone "-" is the start of a number but not one yet. The XML gives f no min or max, and
   // infinities and NAN count as numbers, so they leave no error.
   Case const cases[] = {{"abc", true}, {"", true}, {"-", true}, {"7", false}, {"INF", false}, {"NAN", false},
      {"-INF", false}};
   for(Case const &c: cases)
   {
      // Each case starts again from 2.5, so an accepted number such as 7 cannot spill over into
      // the check of a later one.
      setting->get_comp(0)->set_double(2.5);
      type(editor->get_text(), c.typed);
      if(c.refused)
      {
         EXPECT_EQ(marker_of(editor), "Invalid value for f") << c.typed;
         EXPECT_EQ(setting->get_comp(0)->get_double(), 2.5) << "value kept for " << c.typed;
      }
      else
         EXPECT_FALSE(editor->get_has_error()) << c.typed;
   }
}

TEST_F(Editors, AFloatReadsTheUsersDecimalComma)
{
   // Has to be in place before the editor is added, because add calls show_value, which already
   // formats 0.25 with the comma.
   LocaleGuard const guard([] { return comma_locale(); });
   auto setting = make_setting(R"(<setting name="S" id="5"><double name="d"/></setting>)");
   setting->get_comp(0)->set_double(0.25);
   auto *editor = host->add<FloatEditor>(setting, 0);
   EXPECT_EQ(editor->get_text()->GetValue(), "0,25");
   type(editor->get_text(), "1,5");
   // 1.5 is exact in binary, so a plain comparison will do.
   EXPECT_EQ(setting->get_comp(0)->get_double(), 1.5);
}

TEST_F(Editors, AnIntegerSpinIsHeldToThirtyTwoBits)
{
   auto setting = make_setting(R"(<setting name="S" id="6"><uint4 name="u" max="4294967295"/>)"
                               R"(<int4 name="r" min="-10" max="10"/></setting>)");
   setting->get_comp(1)->set_int4(-3);
   setting->clear_changed();
   auto *wide = host->add<IntegerEditor>(setting, 0);
   auto *ranged = host->add<IntegerEditor>(setting, 1);
   // The XML allows up to 4294967295, which is 2^32 - 1, but the spin control stops at 2^31 - 1,
   // the largest signed 32-bit number.
   EXPECT_EQ(wide->get_spin()->get_maximum(), 2147483647);
   EXPECT_EQ(wide->get_spin()->get_minimum(), 0);
   EXPECT_EQ(ranged->get_spin()->get_minimum(), -10);
   EXPECT_EQ(ranged->get_spin()->get_value(), -3);
   EXPECT_EQ(marker_of(ranged), "");

   // Goes through the text part of the control, as typing does, so the control's own range check
   // takes part.
   ranged->get_spin()->get_text_part()->SetValue("7");
   EXPECT_EQ(setting->get_comp(1)->get_int4(), 7);
   EXPECT_EQ(marker_of(ranged), "*");
   // 70 is above the maximum of 10, so the 7 from the edit before stays in the component.
   ranged->get_spin()->get_text_part()->SetValue("70");
   EXPECT_EQ(setting->get_comp(1)->get_int4(), 7) << "not accepted by the spin control, not stored";
}

TEST_F(Editors, EnumerationsListWhatTheDeviceVersionKnows)
{
   auto setting = make_setting(R"(<setting name="S" id="7"><enum name="Mode">)"
                               R"(<item name="old" value="1"/><item name="mid" value="2" min-minor="3"/>)"
                               R"(<item name="new" value="3" min-minor="4"/></enum>)"
                               R"(<enumi2 name="Sign"><item name="minus" value="-1"/><item name="plus" value="1"/>)"
                               R"(</enumi2></setting>)");
   // At minor version 3 the item "mid" is listed, as its min-minor is 3, and "new" with 4 is not.
   // The version has to be set before add, which builds the list.
   setting->set_versions(1, 3);
   // The sign has to survive the two-byte storage: read as unsigned, -1 would be 65535 and match
   // no item.
   setting->get_comp(1)->set_int2(-1);
   setting->clear_changed();
   auto *mode = host->add<EnumEditor>(setting, 0);
   auto *sign = host->add<EnumEditor>(setting, 1);
   EXPECT_EQ(mode->get_choice()->GetCount(), 2u) << "min-minor 4 hidden at minor 3";
   // find_value returns a position in the list, and -1 when the key is absent. Below, -1 is the
   // key that is looked up, and the 0 that comes back is its position.
   EXPECT_EQ(mode->get_choice()->find_value(3), -1);
   EXPECT_EQ(sign->get_choice()->find_value(-1), 0) << "an enumi2 -1 is listed as -1";
   EXPECT_EQ(sign->get_choice()->get_selected_key(), -1);
   EXPECT_EQ(sign->get_choice()->GetSelection(), 0) << "and selected";

   // SetSelection sends no event in wxWidgets, so the pick has to be sent by hand before the
   // editor can take notice of it.
   sign->get_choice()->SetSelection(1);
   wxCommandEvent picked(wxEVT_CHOICE, sign->get_choice()->GetId());
   sign->get_choice()->GetEventHandler()->ProcessEvent(picked);
   EXPECT_EQ(setting->get_comp(1)->get_int2(), 1);
   EXPECT_EQ(marker_of(sign), "*");

   // set_versions is not called for this setting, so it keeps the version it was made with.
   auto fresh = make_setting(R"(<setting name="S" id="8"><enum name="Mode">)"
                             R"(<item name="old" value="1"/><item name="new" value="3" min-minor="4"/></enum></setting>)");
   auto *all = host->add<EnumEditor>(fresh, 0);
   EXPECT_EQ(all->get_choice()->GetCount(), 2u) << "an unknown version (255) sees every item";
}

TEST_F(Editors, BooleansAndChoices)
{
   auto setting = make_setting(R"(<setting name="S" id="9"><bool name="On"/>)"
                               R"(<choice name="Speed" length="8"><item name="Slow" value="s"/>)"
                               R"(<item name="Fast" value="f"/></choice></setting>)");
   // The component stores an item's value, "f", while the list shows its name, "Fast".
   setting->get_comp(1)->input_str("f");
   setting->clear_changed();
   auto *flag = host->add<BoolEditor>(setting, 0);
   auto *speed = host->add<ChoiceEditor>(setting, 1);
   MyChoice *const list = flag->get_choice();
   ASSERT_EQ(list->GetCount(), 2u);
   EXPECT_EQ(list->GetString(0), "False");
   EXPECT_EQ(list->find_value(0), 0);
   EXPECT_EQ(list->GetString(1), "True");
   EXPECT_EQ(list->find_value(1), 1);
   EXPECT_EQ(list->GetSelection(), 0);
   EXPECT_EQ(speed->get_choice()->GetStringSelection(), "Fast");
   // The items of a choice have text values, not integer keys. They are listed under no_key, so
   // looking that up finds the first one, at position 0.
   EXPECT_EQ(speed->get_choice()->find_value(MyChoice::no_key), 0);

   list->SetSelection(1);
   wxCommandEvent picked(wxEVT_CHOICE, list->GetId());
   list->GetEventHandler()->ProcessEvent(picked);
   EXPECT_EQ(setting->get_comp(0)->get_int4(), 1);

   speed->get_choice()->SetSelection(0);
   wxCommandEvent chosen(wxEVT_CHOICE, speed->get_choice()->GetId());
   speed->get_choice()->GetEventHandler()->ProcessEvent(chosen);
   EXPECT_EQ(setting->get_comp(1)->format_str(), "s");
   EXPECT_EQ(marker_of(speed), "*");
}

TEST_F(Editors, Ipv4StoresAsTypedAndCompletesOnLeaving)
{
   auto setting = make_setting(R"(<setting name="Net" id="10"><ipaddr name="Gateway"/></setting>)");
   auto *editor = host->add<IpAddrEditor>(setting, 0);
   EXPECT_EQ(editor->get_control()->GetValue(), "0.0.0.0");
   EXPECT_FALSE(setting->has_changed()) << "show_value marks nothing";
   EXPECT_TRUE(host->auto_refresh);

   type(editor->get_control(), "10.1");
   EXPECT_EQ(setting->get_comp(0)->get_uint4(), 0x0A000001u);
   lose_focus(editor->get_control());
   EXPECT_EQ(editor->get_control()->GetValue(), "10.1.0.0");
   EXPECT_EQ(setting->get_comp(0)->get_uint4(), 0x0A010000u);

   // In turn: a part above 255, five parts instead of four, and a part of four digits. The value
   // from the completed text has to outlast them all.
   for(char const *refused: {"256.1.1.1", "1.2.3.4.5", "1.0001"})
   {
      type(editor->get_control(), refused);
      EXPECT_EQ(marker_of(editor), "Invalid value for Gateway") << refused;
      EXPECT_TRUE(editor->get_has_error());
      EXPECT_EQ(setting->get_comp(0)->get_uint4(), 0x0A010000u) << refused;
   }
   // An empty text stands for 0 here and is no error, unlike in the IPv6 editor, which refuses it
   // until the field is left.
   type(editor->get_control(), "");
   EXPECT_FALSE(editor->get_has_error());
   EXPECT_EQ(setting->get_comp(0)->get_uint4(), 0u);
}

TEST_F(Editors, Ipv6StoresATypedSizeOnlyWhereTheComponentKeepsOne)
{
   auto setting = make_setting(R"(<setting name="Net" id="11"><ipaddr6 name="With" include-net-size="true"/>)"
                               R"(<ipaddr6 name="Without"/></setting>)");
   auto *with = host->add<IpAddr6Editor>(setting, 0);
   auto *without = host->add<IpAddr6Editor>(setting, 1);
   // Looks at the last three characters only: with no size given, the component starts at 64. The
   // length counts characters and substr counts bytes, which agree because the text is ASCII.
   EXPECT_EQ(with->get_control()->GetValue().utf8_string().substr(with->get_control()->GetValue().length() - 3),
      "/64");

   type(with->get_control(), "fe80::1/48");
   // A reference to the live component, not a copy, so the check after the refused edit sees its
   // present state. The cast throws if the component is of another type.
   auto const &stored = dynamic_cast<Qel::Prydon::SettingComp::CompIpAddr6 &>(*setting->get_comp(0));
   EXPECT_EQ(stored.get_net_size(), 48u);
   EXPECT_EQ(std::string(stored.format_str().c_str()), "fe80::1/48");
   EXPECT_EQ(marker_of(with), "*");

   // An IPv6 address has 128 bits, so a net size of 200 is refused and the 48 stays.
   type(with->get_control(), "fe80::1/200");
   EXPECT_EQ(marker_of(with), "Invalid value for With");
   EXPECT_EQ(stored.get_net_size(), 48u);

   // The text is accepted and the address stored, but the 48 is dropped: the size stays 64 and
   // format_str leaves it out.
   type(without->get_control(), "fe80::2/48");
   auto const &plain = dynamic_cast<Qel::Prydon::SettingComp::CompIpAddr6 &>(*setting->get_comp(1));
   EXPECT_EQ(plain.get_net_size(), 64u);
   EXPECT_EQ(std::string(plain.format_str().c_str()), "fe80::2");

   // Three groups without a "::" do not make an address.
   type(without->get_control(), "1:2:3");
   EXPECT_EQ(marker_of(without), "Invalid value for Without");
   type(without->get_control(), "");
   EXPECT_TRUE(without->get_has_error()) << "an empty text is not complete";
   // Leaving the field fills the empty text in as "::0", which is a complete address and so clears
   // the error.
   lose_focus(without->get_control());
   EXPECT_EQ(without->get_control()->GetValue(), "::0");
   EXPECT_FALSE(without->get_has_error());
}

TEST_F(Editors, FocusShowsHelpAndSelectsTheSetting)
{
   auto setting = make_setting(
      R"(<setting name="S" id="12"><uint2 name="Rate"><description>How fast</description></uint2></setting>)");
   auto *editor = host->add<IntegerEditor>(setting, 0);
   // Sent to the host, not to the spin control: the editor is on the host's handler chain and
   // knows its own control by the id in the event.
   wxCommandEvent focus(wxEVT_COMMAND_SET_FOCUS, editor->get_spin()->GetId());
   host->GetEventHandler()->ProcessEvent(focus);
   ASSERT_EQ(host->helps.size(), 1u);
   EXPECT_NE(host->helps[0].find("How fast"), std::string::npos) << host->helps[0];
   ASSERT_EQ(host->selected.size(), 1u);
   EXPECT_EQ(host->selected[0], editor);
   // An id that is not the spin control's own, so the editor has to let the event pass.
   wxCommandEvent other(wxEVT_COMMAND_SET_FOCUS, editor->get_spin()->GetId() + 1000);
   host->GetEventHandler()->ProcessEvent(other);
   EXPECT_EQ(host->helps.size(), 1u) << "another control's focus is not this editor's";
}

TEST_F(Editors, AReadOnlySettingShowsItsWholeTextWithSecretsMasked)
{
   auto setting = make_setting(R"(<setting name="Login" id="13" read-only="true"><string name="User" length="10"/>)"
                               R"(<string name="Pass" length="10" password="true"/></setting>)");
   setting->get_comp(0)->input_str("ann");
   setting->get_comp(1)->input_str("abcd");
   auto *user = host->add<StringEditor>(setting, 0);
   auto *pass = host->add<StringEditor>(setting, 1);
   // Each editor of a read-only setting shows the text of the whole setting, so both fields hold
   // the same two lines, with the password "abcd" as stars.
   EXPECT_EQ(user->get_text()->GetValue(), "ann\n ****\n") << "the multi-line form";
   EXPECT_EQ(pass->get_text()->GetValue(), "ann\n ****\n");
   EXPECT_FALSE(user->get_text()->IsEditable());
   // No clear_changed follows the inputs above, so the empty marker comes from the setting being
   // read-only and not from a cleared flag.
   EXPECT_EQ(marker_of(user), "") << "a read-only setting never shows a change";
}
