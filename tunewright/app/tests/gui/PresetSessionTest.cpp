// Tunewright on tdwlsim's small network presets, as a user meets a field
// network: the station's window opens its settings, one is changed and
// applied, and the device and the window's next session read it back.
#include "tunewright/app/tests/gui/DlgSessionFixture.h"

#include "settings/panel/HtmlPrinter.h"
#include "settings/panel/MyButton.h"
#include "settings/panel/MySpinCtrl.h"
#include "settings/panel/paneltunewright2/IntegerEditor.h"
#include "settings/panel/paneltunewright2/Tunewright.h"
#include "tools/tdwlsim/Presets.h"

#include <wx/textctrl.h>

#include <string>

using namespace dlg_session_fixture;

namespace
{
   // The presets' station, node 1 of the router "Field".
   constexpr std::uint16_t station_node = 1;
   // The demo model's "Measurement" interval, an integer of 60.
   constexpr std::uint16_t interval_setting = 10;

   // Stands in for the printing service in these tests: both calls do nothing and answer false.
   class NoPrinter: public PanelTunewright2::HtmlPrinter
   {
   public:
      bool print_text(wxString const &, wxString const &) override { return false; }
      bool preview_text(wxString const &, wxString const &) override { return false; }
   };

   class PresetSession: public DlgSessionTest, public ::testing::WithParamInterface<char const *>
   {
   protected:
      // The test parameter picks the preset, so the same test body runs against each entry of
      // SmallPresets.
      tdwlsim::Scenario scenario() const override { return tdwlsim::preset_scenario(GetParam()); }

      void SetUp() override
      {
         DlgSessionTest::SetUp();
         use_demo_library();
         // The services get the address of a fixture member, which stays valid for the whole test
         // body.
         AppServices::get().printing = &printer;
      }

      // What the station's device holds for the setting once applied.
      bool applied(std::int32_t value)
      {
         // Polls for up to 30 seconds, because the value reaches the device some time after the
         // click. A setting missing from the applied values counts as not yet applied.
         return pump_wx_until(
            [&] {
               // The callback hands its result out through done, which relies on update_scenario
               // running it before returning.
               bool done = false;
               server->update_scenario([&](tdwlsim::Scenario &s) {
                  auto const &held = s.node_answers[station_node].device_config->get_applied();
                  auto const found = held.find(interval_setting);
                  // The device holds raw bytes, so the number is encoded as a four-byte value
                  // before comparing; the check for end comes first because found may point at
                  // nothing.
                  done = found != held.end() && found->second == tdwlsim::ByteWriter().u4(value).take();
               });
               return done;
            },
            std::chrono::seconds(30));
      }

      NoPrinter printer;
   };

   char const *const SmallPresets[] = {"nodes-10", "nodes-100", "islands", "churn"};
}

TEST_P(PresetSession, TheStationsSettingOpensChangesAppliesAndReadsBack)
{
   std::size_t nodes = 0;
   server->update_scenario([&](tdwlsim::Scenario &s) { nodes = s.routers.front().nodes.size(); });
   // Compares the running server with a freshly built preset, so a server started on another
   // scenario shows here.
   EXPECT_EQ(nodes, tdwlsim::preset_scenario(GetParam()).routers.front().nodes.size()) << "the preset's network";
   auto *const dialog = open(L"Stn1");
   ASSERT_NE(dialog, nullptr);
   int asked = 0;
   // Answers a modal box with Cancel instead of waiting for a user, and counts it; the test ends
   // by requiring that none came up.
   dialog->set_modal_runner([&](wxDialog &) {
      ++asked;
      return wxID_CANCEL;
   });
   auto *const panel = dialog->get_panel();
   ASSERT_TRUE(pump_wx_until([&] { return !panel->get_editors().empty() && panel->IsEnabled(); }, std::chrono::seconds(30)))
      << dialog->get_help_text();
   ASSERT_NE(dialog->get_manager()->get_setting(interval_setting).get_rep(), nullptr);
   EXPECT_EQ(dialog->get_manager()->get_setting(interval_setting)->get_comp_int4(0), 60) << "the device's own value";

   // Typed into the interval's editor, as the user does.
   PanelTunewright2::IntegerEditor *interval = nullptr;
   // The cast yields null for an editor of another kind, so the assertion below catches both a
   // missing editor and an unsuitable one.
   for(auto const &editor: panel->get_editors())
      if(editor->get_setting()->get_desc()->get_identifier() == interval_setting)
         interval = dynamic_cast<PanelTunewright2::IntegerEditor *>(editor.get_rep());
   ASSERT_NE(interval, nullptr) << "no editor of the interval";
   // SetValue sends a text event as typing does, which is how the manager can learn of the change
   // from 60 to 75.
   interval->get_spin()->get_text_part()->SetValue("75");
   ASSERT_TRUE(dialog->get_manager()->has_changes());

   // Kept only to be compared with the later manager, never to be dereferenced.
   auto const *const old = dialog->get_manager().get_rep();
   MyButton *const apply = panel->get_apply_button();
   ASSERT_TRUE(apply->IsEnabled());
   wxCommandEvent click(wxEVT_BUTTON, apply->GetId());
   // An event built by hand carries no sender until it is set here.
   click.SetEventObject(apply);
   apply->GetEventHandler()->ProcessEvent(click);

   ASSERT_TRUE(applied(75)) << dialog->get_help_text();
   // The window goes on with a new session, which reads the device anew.
   ASSERT_TRUE(pump_wx_until(
      [&] {
         auto const manager = dialog->get_manager();
         // The old manager could still be ready just after the click, so readiness alone would not
         // prove a new session; between the two there may be none.
         return manager.get_rep() != nullptr && manager.get_rep() != old &&
            manager->get_state() == Qel::Prydon::SettingsManager::state_ready && panel->IsEnabled() &&
            !panel->get_editors().empty();
      },
      std::chrono::seconds(30)))
      << dialog->get_help_text();
   EXPECT_EQ(dialog->get_help_text(), "The setting changes have been saved");
   EXPECT_EQ(dialog->get_manager()->get_setting(interval_setting)->get_comp_int4(0), 75) << "read back";
   EXPECT_FALSE(dialog->get_manager()->has_changes());
   EXPECT_EQ(asked, 0);
}

INSTANTIATE_TEST_SUITE_P(SmallPresets, PresetSession, ::testing::ValuesIn(SmallPresets),
   [](::testing::TestParamInfo<char const *> const &info) {
      // Test names may hold only letters, digits and underscores, so "nodes-10" becomes
      // "nodes_10".
      std::string name = info.param;
      for(char &ch: name)
         if(ch == '-')
            ch = '_';
      return name;
   });
