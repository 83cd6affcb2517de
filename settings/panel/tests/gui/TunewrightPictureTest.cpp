/*
 * Both tests open the settings panel, type into its editors through their text controls and save
 * the window as a PNG in a scratch directory. They wait until the frame is on screen, make their
 * edits, and pump the event loop before they check markers, rule messages and the picture. The
 * first builds its library from XML with an extra password setting; the second uses the demo model
 * and finds its page by caption.
 */
#include "settings/panel/tests/gui/PanelFixture.h"
#include "settings/panel/tests/gui/WindowPicture.h"

#include "settings/panel/MyTextCtrl.h"
#include "settings/panel/paneltunewright2/FloatEditor.h"
#include "settings/panel/paneltunewright2/StringEditor.h"

#include "tools/tdwlsim/ScenarioReader.h"

#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>

namespace
{
   // Gives null for a null editor or one of another kind, so that the caller can assert on the
   // result before typing.
   wxTextCtrl *integer_text(PanelTunewright2::CompEditorBase *editor)
   {
      auto *integer = dynamic_cast<PanelTunewright2::IntegerEditor *>(editor);
      return integer == nullptr ? nullptr : integer->get_spin()->get_text_part();
   }
}

using namespace panel_fixture;

// The panel with an edited value ("*"), a rejected one (red) and a failed
// rule (the red block), drawn into a PNG (copied to the file that
// SETTINGS_PANEL_PNG names, for a look by eye).
TEST_F(PanelTest, Picture)
{
   // The device needs a value for setting 6, which the extra XML below declares, before open
   // starts the session.
   session->device.settings[6].value = tdwlsim::Bytes{0};
   open(library_xml(true, 30, 1,
      "<setting name=\"Secret\" id=\"6\" sort-order=\"15\" tab-name=\"More\">"
      "<string name=\"Password\" length=\"16\" password=\"true\"/></setting>"));
   frame->Show();
   ASSERT_TRUE(testsupport::pump_wx_until([&] { return frame->IsShownOnScreen(); }));
   // Index 1 is the page with the editors of settings 2 and 5; the password is on page 0, which is
   // selected again for the picture.
   panel->get_notebook()->SetSelection(1);
   auto text_of = [&](std::uint16_t id, std::int32_t pos) {
      return dynamic_cast<IntegerEditor *>(editor_of(id, pos))->get_spin()->get_text_part();
   };
   text_of(5, 0)->SetValue("10");
   // 12 breaks the rule on setting 2 and accounts for the single rule message expected below.
   text_of(2, 0)->SetValue("12");
   auto *password = dynamic_cast<StringEditor *>(editor_of(6, 0));
   ASSERT_NE(password, nullptr);
   // Filling this one field leaves the password unconfirmed, which puts the editor in error.
   password->get_text()->SetValue("abc");
   panel->get_notebook()->SetSelection(0);
   for(int i = 0; i < 20; ++i)
      testsupport::pump_wx();
   EXPECT_EQ(editor_of(5, 0)->get_marker()->GetLabel(), "*");
   EXPECT_TRUE(password->get_has_error()) << "not confirmed";
   EXPECT_EQ(password->get_marker()->GetForegroundColour(), *wxRED);
   EXPECT_EQ(panel->get_rule_messages().size(), 1u);

   SettingsPanel *first = panel->get_pages().front();
   EXPECT_GT(first->GetVirtualSize().GetHeight(), first->GetClientSize().GetHeight()) << "the page scrolls";
   testsupport::ScratchDir scratch;
   std::filesystem::path const file = scratch.path() / "panel.png";
   // Asserted first because file_size throws when the file does not exist.
   ASSERT_TRUE(window_picture::save_png(panel, file, "SETTINGS_PANEL_PNG"));
   EXPECT_GT(std::filesystem::file_size(file), 0u);
}

// The demo model as the simulated server's demo device (node 11) serves it:
// on its Measurement page an edited value ("*") and a rejected one (red),
// and a blank station name that fails its rule (the red block). Copied to
// the file that SETTINGS_PANEL_DEMO_PNG names.
TEST_F(PanelTest, DemoPicture)
{
   open_demo();
   // A fatal assertion returns just from the function it stands in, so a failure within open_demo
   // has to be caught here.
   if(HasFatalFailure())
      return;
   frame->SetSize(wxSize(760, 640));
   frame->Show();
   ASSERT_TRUE(testsupport::pump_wx_until([&] { return frame->IsShownOnScreen(); }));

   std::vector<std::string> const captions = page_captions();
   EXPECT_EQ(captions, (std::vector<std::string>{"Main", "Measurement", "Communications", "Users", "Advanced"}));
   auto const measurement = std::find(captions.begin(), captions.end(), "Measurement");
   ASSERT_NE(measurement, captions.end());

   auto *name = dynamic_cast<StringEditor *>(editor_of(2, 0));
   ASSERT_NE(name, nullptr);
   name->get_text()->SetValue(" ");
   wxTextCtrl *scan = integer_text(editor_of(10, 0));
   auto *offset = dynamic_cast<FloatEditor *>(editor_of(12, 0));
   ASSERT_NE(scan, nullptr);
   ASSERT_NE(offset, nullptr);
   scan->SetValue("120");
   offset->get_text()->SetValue("warm");
   // The distance from the start of the captions is the notebook index, here 1.
   panel->get_notebook()->SetSelection(static_cast<std::size_t>(measurement - captions.begin()));
   for(int i = 0; i < 20; ++i)
      testsupport::pump_wx();

   EXPECT_EQ(editor_of(10, 0)->get_marker()->GetLabel(), "*");
   EXPECT_TRUE(offset->get_has_error()) << "no number";
   EXPECT_EQ(offset->get_marker()->GetForegroundColour(), *wxRED);
   EXPECT_EQ(panel->get_rule_messages().size(), 1u);
   EXPECT_NE(panel->make_help_page().find("<font color=\"red\">"), std::string::npos);
   EXPECT_FALSE(panel->get_apply_button()->IsEnabled());

   testsupport::ScratchDir scratch;
   std::filesystem::path const file = scratch.path() / "demo-panel.png";
   ASSERT_TRUE(window_picture::save_png(panel, file, "SETTINGS_PANEL_DEMO_PNG"));
   EXPECT_GT(std::filesystem::file_size(file), 0u);
}
