#include "settings/panel/tests/gui/EditorHost.h"

#include "settings/panel/ModalCounter.h"
#include "settings/panel/MyButton.h"
#include "settings/panel/paneltunewright2/MakeEditor.h"
#include "settings/panel/paneltunewright2/RepeatingEditor.h"
#include "settings/panel/paneltunewright2/TlsCertificateEditor.h"
#include "settings/panel/paneltunewright2/TlsKeyEditor.h"

#include "testsupport/ScratchDir.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <fstream>
#include <memory>
#include <string>

using namespace editor_host;
using namespace PanelTunewright2;

namespace
{
   std::string const key_pem = "-----BEGIN RSA PRIVATE KEY-----\r\nAAECAwQFBgcICQ==\r\n-----END RSA PRIVATE KEY-----\r\n";
   std::string const certificate_pem = "-----BEGIN CERTIFICATE-----\nCgsMDQ4P\n-----END CERTIFICATE-----\n";

   class TlsEditors: public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         frame.reset(new wxFrame(nullptr, wxID_ANY, "tls", wxDefaultPosition, wxSize(500, 400)));
         host = new Host(frame.get());
         setting = make_setting(R"(<setting name="Security" id="20"><tls-private-key name="Key">)"
                                R"(<description>The device's key</description></tls-private-key>)"
                                R"(<tls-certificate name="Chain"/></setting>)");
      }

      void TearDown() override
      {
         frame.reset();
      }

      std::string file(char const *name, std::string const &content)
      {
         std::filesystem::path const path = scratch / name;
         std::ofstream(path, std::ios::binary) << content;
         return path.string();
      }

      static std::string marker_of(CompEditorBase const *editor)
      { return editor->get_marker()->GetLabel().utf8_string(); }

      static bool marker_red(CompEditorBase const *editor)
      { return editor->get_marker()->GetForegroundColour() == *wxRED; }

      static void click(wxButton *button)
      {
         wxCommandEvent event(wxEVT_BUTTON, button->GetId());
         event.SetEventObject(button);
         button->GetEventHandler()->ProcessEvent(event);
      }

      testsupport::ScratchDir scratch;
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame;
      Host *host = nullptr;
      SharedPtr<Setting> setting;
   };
}

TEST_F(TlsEditors, AKeyReadFromAFileWillBeSentAndCountsItsPemTextAfterARefresh)
{
   auto *editor = host->add<Answered<TlsKeyEditor>>(setting, 0);
   EXPECT_EQ(editor->get_set_button()->GetLabel(), "Set TLS Key ...");
   EXPECT_EQ(editor->get_clear_button()->GetLabel(), "Clear");
   EXPECT_EQ(marker_of(editor), "not set");
   EXPECT_FALSE(marker_red(editor));
   EXPECT_EQ(host->changes, 0);
   EXPECT_TRUE(host->auto_refresh) << "showing a value is no user change";

   editor->path = wxString::FromUTF8(file("device.key", key_pem));
   click(editor->get_set_button());
   EXPECT_EQ(editor->shown, 1);
   EXPECT_EQ(editor->message, "Key") << "the component's name";
   EXPECT_TRUE(editor->counted) << "counted as a modal dialog";
   EXPECT_FALSE(editor->refresh_during);
   EXPECT_EQ(marker_of(editor), "will send " + editor->path.utf8_string());
   EXPECT_FALSE(marker_red(editor));
   EXPECT_TRUE(setting->has_changed());
   EXPECT_GT(host->changes, 0);
   EXPECT_FALSE(host->auto_refresh);

   // the device's own form of the key, line ends and all, is what is counted
   std::uint32_t const length = setting->get_comp(0)->format_str().length();
   ASSERT_GT(length, 0u);
   editor->show_value();
   EXPECT_EQ(marker_of(editor), "specified with " + std::to_string(length) + " bytes");
}

TEST_F(TlsEditors, ACertificateFileInTheKeyEditorIsRefusedAndTheKeyKept)
{
   setting->get_comp(0)->input_str(key_pem.c_str());
   setting->clear_changed();
   Qel::StrAsc const before = setting->get_comp(0)->format_str();
   auto *editor = host->add<Answered<TlsKeyEditor>>(setting, 0);
   editor->path = wxString::FromUTF8(file("chain.pem", certificate_pem));
   click(editor->get_set_button());
   EXPECT_EQ(marker_of(editor), "an RSA private key PEM file not specified");
   EXPECT_TRUE(marker_red(editor));
   EXPECT_TRUE(editor->get_has_error());
   EXPECT_FALSE(host->can_commit());
   EXPECT_EQ(setting->get_comp(0)->format_str(), before);
   EXPECT_FALSE(setting->has_changed());

   // a good file clears the error again
   editor->path = wxString::FromUTF8(file("device.key", key_pem));
   click(editor->get_set_button());
   EXPECT_FALSE(editor->get_has_error());
   EXPECT_FALSE(marker_red(editor));
}

TEST_F(TlsEditors, ClearOnAnEmptyKeyStillMarksTheChange)
{
   auto *editor = host->add<Answered<TlsKeyEditor>>(setting, 0);
   ASSERT_FALSE(setting->has_changed());
   click(editor->get_clear_button());
   EXPECT_EQ(marker_of(editor), "not set");
   EXPECT_TRUE(setting->has_changed());
   EXPECT_GT(host->changes, 0);
   EXPECT_FALSE(host->auto_refresh);
   EXPECT_EQ(editor->shown, 0) << "no file dialog";
}

TEST_F(TlsEditors, TheCertificateEditorReadsCertificatesAndRefusesAKey)
{
   auto *editor = host->add<Answered<TlsCertificateEditor>>(setting, 1);
   EXPECT_EQ(editor->get_set_button()->GetLabel(), "Set TLS Certificate ...");
   EXPECT_EQ(marker_of(editor), "not set");

   editor->path = wxString::FromUTF8(file("device.key", key_pem));
   click(editor->get_set_button());
   EXPECT_EQ(marker_of(editor), "wrong type of PEM file");
   EXPECT_TRUE(marker_red(editor));
   EXPECT_EQ(editor->message, "Chain");

   editor->path = wxString::FromUTF8(file("chain.pem", certificate_pem + certificate_pem));
   click(editor->get_set_button());
   EXPECT_EQ(marker_of(editor), "will send " + editor->path.utf8_string());
   EXPECT_FALSE(editor->get_has_error());
   EXPECT_TRUE(setting->has_changed());

   click(editor->get_clear_button());
   EXPECT_EQ(marker_of(editor), "not set");
   EXPECT_EQ(setting->get_comp(1)->format_str().length(), 0u);
}

TEST_F(TlsEditors, CancelledOrUnreadableFilesLeaveEverythingAsItWas)
{
   struct Case
   {
      char const *what;
      int answer;
      std::string path;
      char const *marker;
      bool error;
   };
   std::string const big = file("big.key", key_pem + std::string(70000, 'A'));
   std::filesystem::create_directory(scratch / "folder");
   Case const cases[] = {
      {"cancelled", wxID_CANCEL, file("device.key", key_pem), "not set", false},
      {"missing", wxID_OK, (scratch / "gone.key").string(), "not set", false},
      {"a folder", wxID_OK, (scratch / "folder").string(), "not set", false},
      {"too large", wxID_OK, big, "Key is out of range", true},
   };
   for(Case const &c: cases)
   {
      auto *editor = host->add<Answered<TlsKeyEditor>>(setting, 0);
      host->auto_refresh = true;
      editor->answer = c.answer;
      editor->path = wxString::FromUTF8(c.path);
      click(editor->get_set_button());
      EXPECT_EQ(editor->shown, 1) << c.what;
      EXPECT_EQ(marker_of(editor), c.marker) << c.what;
      EXPECT_EQ(editor->get_has_error(), c.error) << c.what;
      EXPECT_EQ(setting->get_comp(0)->format_str().length(), 0u) << c.what;
      EXPECT_FALSE(setting->has_changed()) << c.what;
      EXPECT_EQ(host->auto_refresh, !c.error) << c.what << ": the refresh comes back unless a change was reported";
      if(!c.error)
      {
         EXPECT_EQ(host->changes, 0) << c.what;
      }
   }
   EXPECT_FALSE(ModalCounter::is_any_open());
}

TEST_F(TlsEditors, FocusShowsHelpWithoutMovingTheChooser)
{
   auto *editor = host->add<Answered<TlsKeyEditor>>(setting, 0);
   for(wxButton *button: {static_cast<wxButton *>(editor->get_set_button()),
          static_cast<wxButton *>(editor->get_clear_button())})
   {
      wxCommandEvent focus(wxEVT_COMMAND_SET_FOCUS, button->GetId());
      host->GetEventHandler()->ProcessEvent(focus);
   }
   ASSERT_EQ(host->helps.size(), 2u);
   EXPECT_NE(host->helps[0].find("The device's key"), std::string::npos) << host->helps[0];
   EXPECT_EQ(host->helps[1], host->helps[0]);
   EXPECT_TRUE(host->selected.empty());

   editor->enable(false);
   EXPECT_FALSE(editor->get_set_button()->IsEnabled());
   EXPECT_FALSE(editor->get_clear_button()->IsEnabled());
}

// The shared editor making gives these types their editors whether or not
// anything is read-only, and a repeated setting its levels editor.
TEST(MakeEditorRows, TlsTypesAndRepeatedSettings)
{
   std::unique_ptr<wxFrame, testsupport::WindowCloser> frame(new wxFrame(nullptr, wxID_ANY, "make"));
   for(char const *read_only: {"", R"( read-only="true")"})
   {
      auto setting = make_setting(std::string(R"(<setting name="S" id="4")") + read_only +
         R"(><tls-private-key name="k"/><tls-certificate name="c"/></setting>)");
      auto repeated = make_setting(std::string(R"(<setting name="R" id="5" repeat-count="3")") + read_only +
         R"(><int4 name="n"/></setting>)");
      Host *host = new Host(frame.get());
      TunewrightBase::editors_type editors;
      make_editor(host, editors, setting, setting->get_comp(0), 0);
      make_editor(host, editors, setting, setting->get_comp(1), 1);
      make_editor(host, editors, repeated, SharedPtr<Qel::Prydon::SettingComp::CompBase>(), 0);
      ASSERT_EQ(editors.size(), 3u);
      EXPECT_NE(dynamic_cast<TlsKeyEditor *>(editors[0].get_rep()), nullptr) << read_only;
      EXPECT_NE(dynamic_cast<TlsCertificateEditor *>(editors[1].get_rep()), nullptr) << read_only;
      EXPECT_NE(dynamic_cast<RepeatingEditor *>(editors[2].get_rep()), nullptr) << read_only;
      EXPECT_EQ(editors[2]->get_comp().get_rep(), nullptr);
   }
}
