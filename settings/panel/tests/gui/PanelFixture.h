/*
 * Sets up a settings panel against a simulated device, so that a test can look at its chooser,
 * pages and editors. SetUp fills the device with values for the catalog of library_xml and makes
 * the frame; open or open_demo then builds the library, manager and panel. The session holds
 * requests back, so after the start they have to be answered and the posted events delivered
 * before the panel has anything to show. The remaining helpers read the panel's state into plain
 * strings and vectors that are easy to compare.
 */
#ifndef SETTINGS_PANEL_TESTS_GUI_PANELFIXTURE_H
#define SETTINGS_PANEL_TESTS_GUI_PANELFIXTURE_H

// The settings panel in a frame, given a manager of a small library that
// starts on the held session.

#include "settings/panel/tests/gui/PanelSession.h"

#include "settings/panel/MyButton.h"
#include "settings/panel/MyChoice.h"
#include "settings/panel/MyHtmlWindow.h"
#include "settings/panel/MySpinCtrl.h"
#include "settings/panel/paneltunewright2/CompEditorBase.h"
#include "settings/panel/paneltunewright2/IntegerEditor.h"
#include "settings/panel/paneltunewright2/SettingsPanel.h"
#include "settings/panel/paneltunewright2/Tunewright.h"
#include "settings/panel/paneltunewright2/event_session_ended.h"
#include "settings/panel/paneltunewright2/event_setting_changed.h"

#include "settings/model/LibraryManager.h"
#include "settings/model/SettingsManager.h"

#include "tools/tdwlsim/ScenarioReader.h"
#include "tools/tdwlsim/Wire.h"

#include "testsupport/DispatchFixture.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/splitter.h>

#include <memory>
#include <string>
#include <vector>
#include "testsupport/BuildPaths.h"

namespace panel_fixture
{
   using namespace panel_support;
   using namespace PanelTunewright2;
   using Qel::Prydon::SettingsManager;

   // The cast keeps the bit pattern, so -1 is written as 0xFFFFFFFF.
   inline tdwlsim::Bytes int4_value(std::int32_t value)
   { return tdwlsim::ByteWriter().u4(static_cast<std::uint32_t>(value)).take(); }

   // Settings in this order once sorted: Pair (tab "More"), Alpha (no
   // tab), Gone (not shown), Bits (tab "more": the same page), Other (no tab,
   // a component named as one of Pair's); then the extra settings.
   inline std::string library_xml(
      bool tabs, std::uint16_t device_type = 30, std::uint8_t major = 1, std::string const &extra = "")
   {
      // The two spellings differ in case alone, which is what puts Pair and Bits on one page. With
      // tabs false both strings are empty and no setting names a tab.
      std::string const more = tabs ? " tab-name=\"More\"" : "";
      std::string const more_lower = tabs ? " tab-name=\"more\"" : "";
      // Alpha is written before Pair although its sort-order is higher, 20 against 10, so the
      // order in the panel shows that sorting took place. The default device type and major
      // version are those SetUp gives the device.
      return "<device-description device-type=\"" + std::to_string(device_type) +
         "\" model-no=\"CR6\"><setting-catalog major-version=\"" + std::to_string(major) + "\">"
         "<setting name=\"Alpha\" id=\"2\" sort-order=\"20\"><int4 name=\"a\">"
         "<validate><rule><predicate>value &gt; 10</predicate><message>Alpha too big</message></rule></validate>"
         "</int4></setting>"
         "<setting name=\"Pair\" id=\"1\" sort-order=\"10\"" + more + "><int4 name=\"x\"/><int4 name=\"y\"/></setting>"
         "<setting name=\"Gone\" id=\"3\" sort-order=\"25\" displayable=\"false\"><int4 name=\"g\"/></setting>"
         "<setting name=\"Bits\" id=\"4\" sort-order=\"30\"" + more_lower + "><bitfield name=\"lo\" size=\"8\"/>"
         "<bitfield name=\"secret\" size=\"8\" hidden=\"true\"/><bitfield name=\"hi\" size=\"16\"/></setting>"
         "<setting name=\"Other\" id=\"5\" sort-order=\"40\"><int4 name=\"x\"/></setting>" +
         extra + "</setting-catalog></device-description>";
   }

   class PanelTest: public testsupport::DispatchFixture
   {
   protected:
      // Runs before the test body, which still has to call open or open_demo; until then there is
      // a frame but no panel.
      void SetUp() override
      {
         DispatchFixture::SetUp();
         session.bind(new HeldSession);
         auto &device = session->device;
         device.device_type = 30;
         device.major_version = 1;
         // Pair has two components, so its value is both numbers one after the other: x is 3 and y
         // is 4.
         device.settings[1].value = tdwlsim::ByteWriter().u4(3).u4(4).take();
         // Below the bound of 10 in Alpha's validation rule.
         device.settings[2].value = int4_value(7);
         device.settings[3].value = int4_value(0);
         // The fields of Bits take 8, 8 and 16 bits, together the 32 bits of this one value.
         device.settings[4].value = int4_value(0);
         device.settings[5].value = int4_value(9);
         frame.reset(new wxFrame(nullptr, wxID_ANY, "panel", wxDefaultPosition, wxSize(600, 600)));
      }

      void TearDown() override
      {
         // The panel goes with its frame while the session, the manager and the base fixture are
         // still in place. From here on the pointer panel must not be used.
         frame.reset();
         DispatchFixture::TearDown();
      }

      // The panel as the hosts make it, given a manager of the library
      // that then starts.
      void open(std::string const &xml, bool has_buttons = true)
      {
         SharedPtr<Qel::Prydon::LibraryManager> library(
            new Qel::Prydon::LibraryManager(xml.data(), xml.size(), "/lib"));
         manager.bind(new SettingsManager(library));
         // Made without a manager and given one in the next step, so the panel is already attached
         // when the manager starts and can follow the start from its beginning.
         panel = new Tunewright(frame.get(), SharedPtr<SettingsManager>(), &host, has_buttons, "/work", nullptr);
         panel->set_manager(manager);
         manager->start(session, 0);
         // Also answers requests that earlier answers give rise to. What the manager and the panel
         // post meanwhile waits for deliver_posted, so this order matters.
         session->answer_all();
         testsupport::deliver_posted();
      }

      // The panel on the demo model as the simulated server's demo device
      // (node 11, security code 1234) serves it.
      void open_demo()
      {
         auto scenario = tdwlsim::read_scenario_file(testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/demo.xml"));
         auto const answers = scenario.node_answers.find(11);
         // A failed ASSERT leaves this function alone: the test body goes on, and panel is still
         // null if nothing was opened before.
         ASSERT_NE(answers, scenario.node_answers.end());
         ASSERT_TRUE(answers->second.device_config.has_value());
         // Replaces the whole device, so none of the values from SetUp remain.
         session->device = *answers->second.device_config;
         SharedPtr<Qel::Prydon::LibraryManager> library(
            new Qel::Prydon::LibraryManager(testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/prydon/library/en/v2").c_str()));
         // This library is read from a directory, not from text in memory as in open.
         manager.bind(new SettingsManager(library));
         panel = new Tunewright(frame.get(), SharedPtr<SettingsManager>(), &host, true, "/work", nullptr);
         panel->set_manager(manager);
         manager->start(session, 1234);
         session->answer_all();
         testsupport::deliver_posted();
         // An empty editor list would make later checks fail in confusing ways, so a start that
         // did not work is reported here.
         ASSERT_FALSE(panel->get_editors().empty()) << "the demo device did not start";
      }

      // The chooser's entries from top to bottom, as UTF-8.
      std::vector<std::string> chooser_items() const
      {
         std::vector<std::string> rtn;
         for(unsigned i = 0; i < panel->get_chooser()->GetCount(); ++i)
            rtn.push_back(panel->get_chooser()->GetString(i).utf8_string());
         return rtn;
      }

      // The notebook's tab texts from left to right, as UTF-8.
      std::vector<std::string> page_captions() const
      {
         std::vector<std::string> rtn;
         for(std::size_t i = 0; i < panel->get_notebook()->GetPageCount(); ++i)
            rtn.push_back(panel->get_notebook()->GetPageText(i).utf8_string());
         return rtn;
      }

      // The editors' names on each page, pages in order.
      std::vector<std::vector<std::string>> page_editors() const
      {
         std::vector<std::vector<std::string>> rtn;
         for(auto const *page: panel->get_pages())
         {
            rtn.emplace_back();
            for(auto const &editor: page->get_editors())
               rtn.back().push_back(editor->get_name().utf8_string());
         }
         return rtn;
      }

      // Finds an editor by setting identifier and component position: with library_xml,
      // editor_of(1, 1) is the one for y of Pair. Gives null when no editor matches; the panel
      // keeps ownership.
      CompEditorBase *editor_of(std::uint16_t id, std::int32_t pos) const
      {
         for(auto const &editor: panel->get_editors())
            if(editor->get_setting()->get_desc()->get_identifier() == id && editor->get_comp_pos() == pos)
               return editor.get_rep();
         return nullptr;
      }

      // What the help pane shows, without the blanks around it.
      std::string pane_text() const
      { return panel->get_help_pane()->ToText().Trim().Trim(false).utf8_string(); }

      SharedPtr<HeldSession> session;
      SharedPtr<SettingsManager> manager;
      // The panel is given this object's address, so it has to outlive the panel. It does, as
      // TearDown closes the frame first.
      EventHost host;
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame;
      // Owned by the frame. Null until open or open_demo has run.
      Tunewright *panel = nullptr;
   };
}

#endif
