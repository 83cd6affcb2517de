/*
 * Drives the editor of a repeated setting and its two dialogs: the list of levels and the dialog
 * for a single level. No dialog waits for a person. A Script supplies a runner that takes the
 * place of showing a dialog modally, and its steps fill in fields, press a button and return the
 * result. Clicks and keys are events processed on the spot, so the effect, nested dialogs
 * included, is complete when the helper returns. The tests then compare the grid, the editor's
 * text and the setting itself.
 */
#include "settings/panel/tests/gui/EditorHost.h"

#include "settings/panel/ModalCounter.h"
#include "settings/panel/MyButton.h"
#include "settings/panel/MyGrid.h"
#include "settings/panel/MyHtmlWindow.h"
#include "settings/panel/MySpinCtrl.h"
#include "settings/panel/MyTextCtrl.h"
#include "settings/panel/paneltunewright2/DlgRepeatLevel.h"
#include "settings/panel/paneltunewright2/DlgRepeatingLevels.h"
#include "settings/panel/paneltunewright2/IntegerEditor.h"
#include "settings/panel/paneltunewright2/RepeatingEditor.h"
#include "settings/panel/paneltunewright2/StringEditor.h"

#include "settings/model/SettingsManager.h"

#include "testsupport/ScratchDir.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/stattext.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace editor_host;
using namespace PanelTunewright2;

namespace
{
   // A repeated setting of the given levels, each a name, a password and a
   // port, levels numbered as when read from the device.
   SharedPtr<Setting> users(std::vector<std::string> const &names, char const *attributes = "")
   {
      // Starts without levels. The extra attributes land inside the setting's opening tag, so they
      // must be written as XML attributes.
      auto empty = make_setting(std::string(R"(<setting name="Users" id="30" repeat-count="8" min-repeat-count="1" )") +
         attributes + R"(><string name="Name" length="10"><description>Who logs in</description></string>)"
                      R"(<string name="Pass" length="10" password="true"/><uint2 name="Port"/></setting>)");
      // A level has three components, so level i starts at index i * 3. For the second name that
      // gives components 3, 4 and 5, with port 101.
      for(std::size_t i = 0; i < names.size(); ++i)
      {
         empty->add_level();
         empty->get_comp(std::uint32_t(i * 3))->input_str(names[i].c_str());
         empty->get_comp(std::uint32_t(i * 3 + 1))->input_str("secret");
         empty->get_comp(std::uint32_t(i * 3 + 2))->set_uint2(std::uint16_t(100 + i));
      }
      // The levels go over into a fresh setting of the same description, and the read-only state
      // is set on it separately.
      SharedPtr<Setting> rtn(new Setting(empty->get_desc()));
      rtn->copy(*empty);
      rtn->set_read_only(empty->get_read_only());
      // Filling in the values counts as a change. Clearing the mark lets has_changed tell only
      // what the test does later.
      rtn->clear_changed();
      return rtn;
   }

   // The cell texts of one column from the first row to the last, so a single comparison checks
   // both the number and the order of the levels.
   std::vector<std::string> column(DlgRepeatingLevels &dialog, int col)
   {
      std::vector<std::string> rtn;
      for(int row = 0; row < dialog.get_grid()->GetNumberRows(); ++row)
         rtn.push_back(dialog.get_grid()->GetCellValue(row, col).utf8_string());
      return rtn;
   }

   // The handlers run inside ProcessEvent, so a dialog opened by the button has come and gone when
   // this returns.
   void click(wxButton *button)
   {
      wxCommandEvent event(wxEVT_BUTTON, button->GetId());
      event.SetEventObject(button);
      button->GetEventHandler()->ProcessEvent(event);
   }

   // A key's command, as the accelerator table gives it.
   void key_command(wxDialog &dialog, int id)
   {
      wxCommandEvent event(wxEVT_MENU, id);
      event.SetEventObject(&dialog);
      dialog.GetEventHandler()->ProcessEvent(event);
   }

   // The level dialog's editor of the component at that position.
   template <class Editor>
   Editor *level_editor(wxDialog &dialog, std::size_t index)
   {
      // The cast to a reference throws if the script is out of step and another dialog is open.
      // The index counts editors, not components: where a hidden bit field has no editor, the ones
      // behind it move up by one.
      auto &level = dynamic_cast<DlgRepeatLevel &>(dialog);
      return dynamic_cast<Editor *>(level.get_editors().at(index).get_rep());
   }

   // Each dialog the code under test shows goes to the next step, in turn.
   struct Script
   {
      std::vector<std::function<int(wxDialog &)>> steps;
      // Shared by all runners taken from this script, so at the end it tells how many dialogs were
      // shown.
      std::size_t next = 0;

      ModalRunner runner()
      {
         // The runner keeps a pointer to the script, which must therefore live as long as a dialog
         // may be opened through it.
         return [this](wxDialog &dialog) {
            EXPECT_TRUE(ModalCounter::is_any_open());
            // A dialog too many fails the test and is cancelled, so the code under test can go on
            // instead of waiting for input.
            if(next >= steps.size())
            {
               ADD_FAILURE() << "an unexpected dialog: " << dialog.GetTitle();
               return int(wxID_CANCEL);
            }
            // The counter moves on before the step runs. A step that opens another dialog thus
            // hands that one to the following step.
            return steps[next++](dialog);
         };
      }
   };

   // Presses the button with that id and gives back the dialog's return code, which the runner
   // passes on as the modal result. The dialog must have such a button, since the pointer is used
   // unchecked.
   int press(wxDialog &dialog, wxWindowID id)
   {
      click(dynamic_cast<wxButton *>(dialog.FindWindow(id)));
      EXPECT_FALSE(dialog.IsShown());
      return dialog.GetReturnCode();
   }

   class Repeating: public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         // Parent of the host and of the dialogs that the tests make.
         frame.reset(new wxFrame(nullptr, wxID_ANY, "repeating", wxDefaultPosition, wxSize(500, 400)));
         host = new Host(frame.get());
      }

      void TearDown() override
      {
         // Takes the host with it, so host must not be used afterwards.
         frame.reset();
      }

      // The caller's pointer closes the dialog at the end of its scope, which comes before
      // TearDown closes the parent frame.
      std::unique_ptr<DlgRepeatingLevels, testsupport::WindowCloser> levels(SharedPtr<Setting> const &setting)
      { return std::unique_ptr<DlgRepeatingLevels, testsupport::WindowCloser>(new DlgRepeatingLevels(frame.get(), setting)); }

      // The text beside an editor: empty when there is nothing to report, "*" for a change, or an
      // error message.
      static std::string marker_of(CompEditorBase const *editor)
      { return editor->get_marker()->GetLabel().utf8_string(); }

      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame;
      Host *host = nullptr;
   };
}

TEST_F(Repeating, TheEditorShowsEveryLevelWithPasswordsMasked)
{
   auto setting = users({"ann", "bob"});
   auto *editor = host->add<RepeatingEditor>(setting, Host::no_comp);
   ASSERT_NE(editor->get_button(), nullptr);
   EXPECT_EQ(editor->get_button()->GetLabel(), "...");
   EXPECT_TRUE(editor->get_text()->IsMultiLine());
   EXPECT_FALSE(editor->get_text()->IsEditable());
   // The first component starts at the margin and the others are set in by one blank, one to a
   // line. An empty line parts the levels.
   EXPECT_EQ(editor->get_text()->GetValue().utf8_string(), "ann\n ******\n 100\n\nbob\n ******\n 101\n");
   EXPECT_EQ(marker_of(editor), "") << "showing a value reports nothing";
   EXPECT_EQ(editor->get_name(), "Users");

   // The same setting marked read-only, to compare with the editor above on the same host.
   auto read_only = users({"ann"}, R"(read-only="true")");
   auto *fixed = host->add<RepeatingEditor>(read_only, Host::no_comp);
   EXPECT_EQ(fixed->get_button(), nullptr) << "a read-only setting cannot be edited";
   EXPECT_EQ(fixed->get_text()->GetValue().utf8_string(), "ann\n ******\n 100\n");
}

TEST_F(Repeating, TheFocusSelectsTheSettingThenShowsTheFirstComponentsHelp)
{
   auto *editor = host->add<RepeatingEditor>(users({"ann"}), Host::no_comp);
   // Sent to the host under the button's id, which stands in for the button gaining the focus.
   wxCommandEvent focus(wxEVT_COMMAND_SET_FOCUS, editor->get_button()->GetId());
   host->GetEventHandler()->ProcessEvent(focus);
   // Fatal, because the next line reads the first entry.
   ASSERT_EQ(host->selected.size(), 1u);
   EXPECT_EQ(host->selected[0], editor);
   ASSERT_EQ(host->helps.size(), 1u);
   EXPECT_NE(host->helps[0].find("Who logs in"), std::string::npos) << host->helps[0];
}

TEST_F(Repeating, TheButtonsKeepTheLevelsWithinTheirCounts)
{
   struct Case
   {
      std::vector<std::string> names;
      char const *attributes;
      bool add, edit, remove;
   };
   // The setting allows one to eight levels. One level cannot be deleted, eight leave no room for
   // another, and two permit everything. Without a level there is nothing to edit or delete, so
   // only adding is left.
   Case const cases[] = {
      {{"ann"}, "", true, true, false},
      {{"a", "b", "c", "d", "e", "f", "g", "h"}, "", false, true, true},
      {{"ann", "bob"}, "", true, true, true},
      {{}, R"(min-repeat-count="0" x="")", true, false, false},
   };
   for(Case const &c: cases)
   {
      auto setting = users(c.names);
      // This setting is written without a minimum count, so that having no level is a permitted
      // state.
      if(c.names.empty())
         setting = make_setting(R"(<setting name="Users" id="30" repeat-count="8"><string name="Name" length="10"/>)"
                                R"(</setting>)");
      auto dialog = levels(setting);
      std::string const what = std::to_string(c.names.size()) + " levels";
      EXPECT_EQ(dialog->get_grid()->GetNumberRows(), int(c.names.size())) << what;
      EXPECT_EQ(dialog->get_add_button()->IsEnabled(), c.add) << what;
      EXPECT_EQ(dialog->get_edit_button()->IsEnabled(), c.edit) << what;
      EXPECT_EQ(dialog->get_delete_button()->IsEnabled(), c.remove) << what;
   }
}

TEST_F(Repeating, TheGridListsTheLevelsUnderTheComponentNamesAndHidesPasswords)
{
   auto dialog = levels(users({"ann", "bob"}));
   EXPECT_EQ(dialog->GetTitle(), "Users");
   // The ids are part of what is checked: the grid and its three buttons keep these numbers.
   EXPECT_EQ(dialog->get_grid()->GetId(), 9774);
   EXPECT_EQ(dialog->get_add_button()->GetId(), 9775);
   EXPECT_EQ(dialog->get_edit_button()->GetId(), 9776);
   EXPECT_EQ(dialog->get_delete_button()->GetId(), 9777);
   EXPECT_EQ(dialog->get_add_button()->GetLabel(), "&Add");
   EXPECT_EQ(dialog->get_ok_button()->GetId(), wxID_OK);
   ASSERT_EQ(dialog->get_grid()->GetNumberCols(), 3);
   EXPECT_EQ(dialog->get_grid()->GetColLabelValue(1), "Pass");
   EXPECT_EQ(column(*dialog, 0), (std::vector<std::string>{"ann", "bob"}));
   // The stored password is "secret"; the grid must not show it.
   EXPECT_EQ(column(*dialog, 1), (std::vector<std::string>{"******", "******"}));
   EXPECT_EQ(column(*dialog, 2), (std::vector<std::string>{"100", "101"}));

   // a cell's help is its component's description
   dialog->get_grid()->SetGridCursor(1, 0);
   EXPECT_NE(dialog->get_help()->ToText().Find("Who logs in"), wxNOT_FOUND);
}

TEST_F(Repeating, AddInsertsBelowTheCursorOrFirstWithoutLevels)
{
   Script script;
   // Builds a step that types a name into the level dialog and confirms it. The inner function
   // copies the pointer, which is fine for string literals.
   auto name_it = [](char const *name) {
      return [name](wxDialog &dialog) {
         auto *level = dynamic_cast<DlgRepeatLevel *>(&dialog);
         EXPECT_NE(level, nullptr);
         // The dialog edits a setting that holds just the new level, not the whole list.
         EXPECT_EQ(level->get_setting()->get_levels(), 1u) << "one new level";
         level_editor<StringEditor>(dialog, 0)->get_text()->SetValue(name);
         return press(dialog, wxID_OK);
      };
   };
   script.steps = {name_it("new"), name_it("first")};

   auto setting = users({"a", "b", "c", "d"});
   auto dialog = levels(setting);
   dialog->set_modal_runner(script.runner());
   // The cursor is on "b" in row 1, so the new level must appear as row 2 and push "c" and "d"
   // down.
   dialog->get_grid()->SetGridCursor(1, 0);
   click(dialog->get_add_button());
   EXPECT_EQ(column(*dialog, 0), (std::vector<std::string>{"a", "b", "new", "c", "d"}));
   // A copy of the row under the cursor would show 101 here.
   EXPECT_EQ(column(*dialog, 2)[2], "0") << "a new level starts from the defaults";

   // Without levels there is no row to insert below, and the new level becomes the first.
   auto empty = make_setting(
      R"(<setting name="Users" id="30" repeat-count="8"><string name="Name" length="10"/></setting>)");
   auto none = levels(empty);
   // A second runner from the same script, which goes on with the second step.
   none->set_modal_runner(script.runner());
   click(none->get_add_button());
   EXPECT_EQ(column(*none, 0), (std::vector<std::string>{"first"}));
   EXPECT_EQ(script.next, 2u);
}

TEST_F(Repeating, EditOpensTheCursorsLevelFocusedOnItsColumnAndCancelKeepsTheGrid)
{
   Script script;
   bool focused = false;
   script.steps = {
      [&](wxDialog &dialog) {
         // Shown for real, because a hidden window cannot take the focus.
         dialog.Show();
         auto *port = level_editor<IntegerEditor>(dialog, 2);
         // Component 2 of the single level is the port, and 101 belongs to bob in row 1.
         EXPECT_EQ(dynamic_cast<DlgRepeatLevel &>(dialog).get_setting()->get_comp(2)->get_uint2(), 101u)
            << "the cursor's level";
         // Showing and focusing may need the event loop, so both are waited for before the focus
         // is examined.
         testsupport::pump_wx_until([&] { return dialog.IsShownOnScreen(); });
         testsupport::pump_wx_until([&] { return wxWindow::FindFocus() != nullptr; });
         // The focus may be on a window inside the spin control, so the search climbs through the
         // parents until it meets the control or runs out.
         for(wxWindow *focus = wxWindow::FindFocus(); focus != nullptr && !focused; focus = focus->GetParent())
            focused = focus == port->get_spin();
         // a changed value, thrown away
         level_editor<StringEditor>(dialog, 0)->get_text()->SetValue("zed");
         return press(dialog, wxID_CANCEL);
      },
      [&](wxDialog &dialog) {
         level_editor<StringEditor>(dialog, 0)->get_text()->SetValue("bee");
         return press(dialog, wxID_OK);
      },
   };
   auto setting = users({"ann", "bob"});
   auto dialog = levels(setting);
   dialog->set_modal_runner(script.runner());
   // Row 1 picks the level and column 2 the component that should get the focus.
   dialog->get_grid()->SetGridCursor(1, 2);
   click(dialog->get_edit_button());
   EXPECT_TRUE(focused);
   // The name typed before Cancel, "zed", must not have reached the grid.
   EXPECT_EQ(column(*dialog, 0), (std::vector<std::string>{"ann", "bob"}));

   // a double click edits the cell clicked
   wxGridEvent twice(dialog->get_grid()->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, dialog->get_grid(), 1, 0);
   dialog->get_grid()->GetEventHandler()->ProcessEvent(twice);
   EXPECT_EQ(column(*dialog, 0), (std::vector<std::string>{"ann", "bee"}));
   // Changing the name leaves the ports alone, so the level was replaced in its place.
   EXPECT_EQ(column(*dialog, 2), (std::vector<std::string>{"100", "101"}));
   EXPECT_EQ(script.next, 2u);
}

TEST_F(Repeating, TheKeysGiveTheCommandsWithinTheButtonsLimits)
{
   auto setting = users({"ann", "bob"});
   auto dialog = levels(setting);
   dialog->get_grid()->SetGridCursor(0, 0);
   // The command goes to the dialog itself, as a key would send it, and not through the button.
   key_command(*dialog, DlgRepeatingLevels::id_delete);
   EXPECT_EQ(column(*dialog, 0), (std::vector<std::string>{"bob"}));
   // One level is left, which is the minimum. If the button were still enabled, the next check
   // would prove nothing.
   ASSERT_FALSE(dialog->get_delete_button()->IsEnabled());
   key_command(*dialog, DlgRepeatingLevels::id_delete);
   EXPECT_EQ(column(*dialog, 0), (std::vector<std::string>{"bob"})) << "the minimum holds for the key too";

   Script script;
   // Both dialogs are cancelled; what counts is that each command opened one.
   script.steps = {[](wxDialog &dialog) { return press(dialog, wxID_CANCEL); },
      [](wxDialog &dialog) { return press(dialog, wxID_CANCEL); }};
   dialog->set_modal_runner(script.runner());
   key_command(*dialog, DlgRepeatingLevels::id_add);
   key_command(*dialog, DlgRepeatingLevels::id_edit);
   EXPECT_EQ(script.next, 2u) << "Insert adds, Enter edits";
}

TEST_F(Repeating, CancelLeavesThePanelsSettingOkCopiesBackEvenWithoutChange)
{
   auto setting = users({"ann", "bob"});
   auto *editor = host->add<RepeatingEditor>(setting, Host::no_comp);
   Script script;
   // Starts as true, so the check below fails if the step never runs.
   bool refresh_during = true;
   // The first step is the list of levels. Its click on Add opens the level dialog, which takes
   // the second step while the first is still running. The third belongs to the second click on
   // the editor's button.
   script.steps = {
      [&](wxDialog &dialog) {
         auto &levels_dialog = dynamic_cast<DlgRepeatingLevels &>(dialog);
         refresh_during = host->auto_refresh;
         EXPECT_NE(levels_dialog.get_setting().get_rep(), setting.get_rep()) << "a copy";
         // Deleting "ann" leaves "bob" alone, and the added level goes below it. Together the two
         // clicks change both content and order, which Cancel then has to discard.
         levels_dialog.get_grid()->SetGridCursor(0, 0);
         click(levels_dialog.get_delete_button());
         click(levels_dialog.get_add_button());
         EXPECT_EQ(column(levels_dialog, 0), (std::vector<std::string>{"bob", "cy"}));
         return press(dialog, wxID_CANCEL);
      },
      [](wxDialog &dialog) {
         level_editor<StringEditor>(dialog, 0)->get_text()->SetValue("cy");
         return press(dialog, wxID_OK);
      },
      [](wxDialog &dialog) { return press(dialog, wxID_OK); },
   };
   editor->set_modal_runner(script.runner());
   click(editor->get_button());
   EXPECT_FALSE(refresh_during) << "no timed refresh while the levels are edited";
   EXPECT_TRUE(host->auto_refresh) << "and back afterwards";
   // The setting has its two levels again in the old order, is not marked as changed, and the host
   // has heard of no change.
   EXPECT_EQ(setting->get_levels(), 2u);
   EXPECT_EQ(setting->get_comp(0)->format_str(), "ann");
   EXPECT_FALSE(setting->has_changed());
   EXPECT_EQ(host->changes, 0);
   EXPECT_EQ(marker_of(editor), "");

   // Opened again and confirmed untouched. The values stay the same, yet the setting counts as
   // changed.
   click(editor->get_button());
   EXPECT_EQ(script.next, 3u);
   EXPECT_TRUE(setting->has_changed()) << "copied back";
   EXPECT_EQ(setting->get_comp(0)->format_str(), "ann");
   EXPECT_EQ(marker_of(editor), "*");
   EXPECT_GT(host->changes, 0);
   EXPECT_FALSE(host->auto_refresh) << "a user change";
   EXPECT_EQ(editor->get_text()->GetValue().utf8_string(), "ann\n ******\n 100\n\nbob\n ******\n 101\n");
   // The count of open dialogs has to return to zero, or the program would go on believing that
   // one is open.
   EXPECT_FALSE(ModalCounter::is_any_open());
}

TEST_F(Repeating, AnOkAfterEditsChangesThePanelsSettingAndItsText)
{
   auto setting = users({"ann", "bob"});
   auto *editor = host->add<RepeatingEditor>(setting, Host::no_comp);
   Script script;
   script.steps = {
      [](wxDialog &dialog) {
         auto &levels_dialog = dynamic_cast<DlgRepeatingLevels &>(dialog);
         // The cursor is on the last level, so the new one goes to the end.
         levels_dialog.get_grid()->SetGridCursor(1, 0);
         click(levels_dialog.get_add_button());
         return press(dialog, wxID_OK);
      },
      [](wxDialog &dialog) {
         level_editor<StringEditor>(dialog, 0)->get_text()->SetValue("cy");
         return press(dialog, wxID_OK);
      },
   };
   editor->set_modal_runner(script.runner());
   click(editor->get_button());
   EXPECT_EQ(setting->get_levels(), 3u);
   // The third level starts at component 2 * 3 = 6, its name.
   EXPECT_EQ(setting->get_comp(6)->format_str(), "cy");
   // The new level has no password, so its line holds just the leading blank and no mask, and its
   // port is the default 0.
   EXPECT_EQ(editor->get_text()->GetValue().utf8_string(), "ann\n ******\n 100\n\nbob\n ******\n 101\n\ncy\n \n 0\n");
}

// The level dialog stands in for the panel: every component enabled, help
// in its own pane, OK enabled by a change, no editor for a hidden bit field.
TEST_F(Repeating, TheLevelDialogShowsEveryComponentButAHiddenBitField)
{
   // Four components, the second of them hidden. The two enable expressions ask for another
   // setting's value and for the component's own position.
   auto setting = make_setting(R"(<setting name="Ports" id="31" repeat-count="4"><uint2 name="Number"/>)"
                               R"(<bitfield name="Flags" size="2" hidden="true"/>)"
                               R"(<string name="Label" length="8" enable-expr="SettingVal(1) = 0">)"
                               R"(<description>What it is called</description></string>)"
                               R"(<uint1 name="Index" enable-expr="CompPos() = 3"/></setting>)");
   setting->add_level();
   // A setting of its own made from level 0, which is what the level dialog works on.
   SharedPtr<Setting> level(new Setting(*setting, 0));
   level->clear_changed();
   {
      // On the stack and in a block of its own, so it is destroyed before the checks that follow
      // the block.
      DlgRepeatLevel dialog(frame.get(), level, 2);
      EXPECT_EQ(dialog.GetTitle(), "Ports");
      EXPECT_EQ(dialog.GetName(), "dialog");
      ASSERT_EQ(dialog.get_editors().size(), 3u) << "no editor for the hidden bit field";
      // The second editor belongs to component 2, as component 1 is the hidden one.
      EXPECT_EQ(dialog.get_editors()[1]->get_comp_pos(), 2);
      EXPECT_EQ(dialog.get_ok_button()->GetId(), wxID_OK);
      EXPECT_EQ(dialog.get_ok_button()->GetLabel(), "&Ok");
      EXPECT_EQ(dialog.get_cancel_button()->GetId(), wxID_CANCEL);
      EXPECT_EQ(dialog.get_manager().get_rep(), nullptr);
      // There is no panel behind this dialog to refresh, so the request is turned down and the
      // state stays false.
      EXPECT_FALSE(dialog.set_auto_refresh(true));
      EXPECT_FALSE(dialog.get_auto_refresh());
      EXPECT_TRUE(dialog.can_commit()) << "no editor in error";

      // the expressions are never applied here; the one without a manager
      // would leave its component enabled anyway, CompPos still works
      dialog.check_enabled();
      auto *label = dynamic_cast<StringEditor *>(dialog.get_editors()[1].get_rep());
      // Fatal, because the pointer is used from here to the end of the block.
      ASSERT_NE(label, nullptr);
      EXPECT_TRUE(label->get_text()->IsEnabled());
      EXPECT_TRUE(label->is_enabled());
      EXPECT_TRUE(dialog.get_editors()[2]->is_enabled()) << "CompPos is 3";

      wxCommandEvent focus(wxEVT_COMMAND_SET_FOCUS, label->get_text()->GetId());
      label->get_text()->GetEventHandler()->ProcessEvent(focus);
      EXPECT_NE(dialog.get_help()->ToText().Find("What it is called"), wxNOT_FOUND);

      // a help file is shown when it exists; a missing one changes nothing
      testsupport::ScratchDir scratch;
      // The temporary stream closes at the end of this statement, so the text is on disk before
      // the dialog reads it.
      std::ofstream(scratch / "help.html") << "<html><body>From the file</body></html>";
      dialog.show_help((scratch / "help.html").string().c_str(), true);
      EXPECT_NE(dialog.get_help()->ToText().Find("From the file"), wxNOT_FOUND);
      dialog.show_help((scratch / "gone.html").string().c_str(), true);
      EXPECT_NE(dialog.get_help()->ToText().Find("From the file"), wxNOT_FOUND);

      // SetValue sends a text event, as typing does, and that event is what enables OK.
      label->get_text()->SetValue("uplink");
      EXPECT_TRUE(dialog.get_ok_button()->IsEnabled());
      EXPECT_EQ(std::string(level->get_comp(2)->format_str().c_str()), "uplink") << "edited in place";
   }
   // The setting outlives its dialog and still has the hidden component.
   EXPECT_EQ(level.get_rep()->comps_size(), 4u);
   // The dialog must leave no event handler pushed on its parent frame.
   EXPECT_EQ(frame->GetEventHandler(), frame.get());
}

// A password that differs from its confirmation keeps the level dialog open,
// with the editor's message, whichever way OK is asked for.
TEST_F(Repeating, TheLevelDialogRefusesOkWhileAPasswordDiffersFromItsConfirmation)
{
   auto setting = users({"ann"});
   SharedPtr<Setting> level(new Setting(*setting, 0));
   level->clear_changed();
   DlgRepeatLevel dialog(frame.get(), level, 1);
   // Shown without being modal, so that IsShown can tell a refused OK from an accepted one.
   dialog.Show();
   auto *password = dynamic_cast<StringEditor *>(dialog.get_editors().at(1).get_rep());
   ASSERT_NE(password, nullptr);
   // A password field comes with a second field for its confirmation, and the rest of the test
   // needs it.
   ASSERT_NE(password->get_confirm(), nullptr);
   password->get_text()->SetValue("one");
   password->get_confirm()->SetValue("two");
   // "one" against "two": the dialog refuses to commit, disables OK, and the editor's marker
   // carries the reason.
   EXPECT_FALSE(dialog.can_commit());
   EXPECT_FALSE(dialog.get_ok_button()->IsEnabled());
   EXPECT_EQ(marker_of(password), "Password value does not match its confirmation value");
   // Sent straight to the dialog, so it arrives although the button is disabled. The refusal must
   // therefore come from the handler too.
   wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
   ok.SetEventObject(dialog.get_ok_button());
   dialog.GetEventHandler()->ProcessEvent(ok);
   EXPECT_TRUE(dialog.IsShown()) << "OK refused";

   // Now both fields hold "one", and the error clears without touching the password itself.
   password->get_confirm()->SetValue("one");
   EXPECT_TRUE(dialog.can_commit());
   EXPECT_TRUE(dialog.get_ok_button()->IsEnabled());
   // The same event that was refused above now closes the dialog.
   dialog.GetEventHandler()->ProcessEvent(ok);
   EXPECT_FALSE(dialog.IsShown());
}
