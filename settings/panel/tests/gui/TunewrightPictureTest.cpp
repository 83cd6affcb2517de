#include "settings/panel/tests/gui/PanelFixture.h"
#include "settings/panel/tests/gui/WindowPicture.h"

#include "settings/panel/MyTextCtrl.h"
#include "settings/panel/paneltunewright2/StringEditor.h"

#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>

using namespace panel_fixture;

// The panel with an edited value ("*"), a rejected one (red) and a failed
// rule (the red block), drawn into a PNG (copied to the file that
// SETTINGS_PANEL_PNG names, for a look by eye).
TEST_F(PanelTest, Picture)
{
   session->device.settings[6].value = tdwlsim::Bytes{0};
   open(library_xml(true, 30, 1,
      "<setting name=\"Secret\" id=\"6\" sort-order=\"15\" tab-name=\"More\">"
      "<string name=\"Password\" length=\"16\" password=\"true\"/></setting>"));
   frame->Show();
   ASSERT_TRUE(testsupport::pump_wx_until([&] { return frame->IsShownOnScreen(); }));
   panel->get_notebook()->SetSelection(1);
   auto text_of = [&](std::uint16_t id, std::int32_t pos) {
      return dynamic_cast<IntegerEditor *>(editor_of(id, pos))->get_spin()->get_text_part();
   };
   text_of(5, 0)->SetValue("10");
   text_of(2, 0)->SetValue("12");
   auto *password = dynamic_cast<StringEditor *>(editor_of(6, 0));
   ASSERT_NE(password, nullptr);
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
   ASSERT_TRUE(window_picture::save_png(panel, file, "SETTINGS_PANEL_PNG"));
   EXPECT_GT(std::filesystem::file_size(file), 0u);
}
