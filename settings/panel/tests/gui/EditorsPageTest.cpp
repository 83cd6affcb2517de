/*
 * Puts nine editors on one page, brings two of them into an error and saves the window as a
 * picture, checking that the file is not empty and that the host holds them all. The order
 * matters: the values are stored before the editors are added, so that add shows them, and the
 * faulty texts are typed after that. The frame is then shown and events are pumped before the
 * picture is taken.
 */
#include "settings/panel/tests/gui/EditorHost.h"
#include "settings/panel/tests/gui/WindowPicture.h"

#include "settings/panel/paneltunewright2/BoolEditor.h"
#include "settings/panel/paneltunewright2/ChoiceEditor.h"
#include "settings/panel/paneltunewright2/EnumEditor.h"
#include "settings/panel/paneltunewright2/FloatEditor.h"
#include "settings/panel/paneltunewright2/IntegerEditor.h"
#include "settings/panel/paneltunewright2/IpAddr6Editor.h"
#include "settings/panel/paneltunewright2/IpAddrEditor.h"
#include "settings/panel/paneltunewright2/StringEditor.h"
#include "settings/panel/MyTextCtrl.h"

#include "testsupport/ScratchDir.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <filesystem>
#include <memory>

using namespace editor_host;
using namespace PanelTunewright2;

// One editor of each kind on a page, drawn into a PNG (copied to the file
// that EDITORS_PAGE_PNG names, for a look by eye).
TEST(EditorsPage, ShowsOneEditorOfEachKind)
{
   std::unique_ptr<wxFrame, testsupport::WindowCloser> frame(
      new wxFrame(nullptr, wxID_ANY, "editors", wxDefaultPosition, wxSize(460, 640)));
   auto *host = new Host(frame.get());
   auto setting = make_setting(
      R"(<setting name="All" id="1"><string name="Station name" length="16"/>)"
      R"(<string name="Password" length="16" password="true"/>)"
      R"(<uint2 name="Baud rate" max="1000"/><float name="Offset" min="0" max="10"/>)"
      R"(<enum name="Mode"><item name="Off" value="0"/><item name="On" value="1"/></enum>)"
      R"(<bool name="Enabled"/>)"
      R"(<choice name="Speed" length="4"><item name="Slow" value="s"/><item name="Fast" value="f"/></choice>)"
      R"(<ipaddr name="Gateway"/><ipaddr6 name="Prefix" include-net-size="true"/></setting>)");
   setting->get_comp(0)->input_str("North ridge");
   setting->get_comp(2)->set_int4(96);
   setting->get_comp(3)->set_double(2.5);
   // One byte for each dotted part, the highest first: 0xC0 is 192, 0xA8 is 168, then 1 and 1.
   setting->get_comp(7)->set_uint4(0xC0A80101);
   // Makes the values above count as loaded, not edited, so the editors start without a change
   // mark.
   setting->clear_changed();
   host->add<StringEditor>(setting, 0);
   auto *password = host->add<StringEditor>(setting, 1);
   host->add<IntegerEditor>(setting, 2);
   auto *offset = host->add<FloatEditor>(setting, 3);
   host->add<EnumEditor>(setting, 4);
   host->add<BoolEditor>(setting, 5);
   host->add<ChoiceEditor>(setting, 6);
   host->add<IpAddrEditor>(setting, 7);
   host->add<IpAddr6Editor>(setting, 8);
   // one mismatch and one range error, to show the red texts
   password->get_text()->SetValue("abc");
   // The maximum is 10, so 12 is out of range; the password's confirmation is still empty, so
   // "abc" does not match it.
   offset->get_text()->SetValue("12");
   frame->Show();
   host->Layout();
   testsupport::pump_wx_until([&] { return frame->IsShownOnScreen(); });
   // Being shown on screen does not mean being painted: these extra rounds let pending layout and
   // paint events run first.
   for(int i = 0; i < 20; ++i)
      testsupport::pump_wx();

   testsupport::ScratchDir scratch;
   std::filesystem::path const file = scratch.path() / "page.png";
   // Stops the test on failure, as file_size below throws for a file that does not exist.
   ASSERT_TRUE(window_picture::save_png(host, file, "EDITORS_PAGE_PNG"));
   EXPECT_GT(std::filesystem::file_size(file), 0u);
   EXPECT_EQ(host->get_editors().size(), 9u);
}
