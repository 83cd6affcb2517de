/*
 * Gives the GUI tests of the database forms their common ground: a fixture tied to a running test
 * server, connection strings for it, and helpers that press buttons, fire combo box events, answer
 * message forms and save pictures. Click and Fire send their event straight to the control, so its
 * handlers have finished when the helper returns. The data source and the login come from
 * environment variables.
 */
#ifndef PLOTWELL_DATAFILES_DATABASE_WX_TESTS_GUI_DBFIXTURE_H
#define PLOTWELL_DATAFILES_DATABASE_WX_TESTS_GUI_DBFIXTURE_H

#include "plotwell/datafiles/database/TSQLConnectionString.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/runtime/wx/QelMessageForm.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/stattext.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace dbtest
{
   // An unset variable reads as empty, because building a std::string from a null pointer is
   // undefined.
   inline std::string Env(char const *Name)
   {
      char const *value = std::getenv(Name);
      return value ? value : "";
   }

   // The private server of scripts/dbserver: its data source lies in the
   // temporary odbc.ini the environment names. Messages show as the
   // program shows them, in the viewer's message form.
   class ServerTest: public ::testing::Test
   {
   protected:
      testsupport::ScopedConfigHome home;
      std::string dsn = Env("PLOTWELL_TEST_DSN");
      std::string user = Env("PLOTWELL_TEST_USER");
      std::string password = Env("PLOTWELL_TEST_PASSWORD");

      void SetUp() override
      {
         // A missing variable fails here, and GoogleTest then skips the test body but still runs
         // TearDown.
         for(auto name: {"ODBCSYSINI", "ODBCINI", "PLOTWELL_TEST_DSN", "PLOTWELL_TEST_USER", "PLOTWELL_TEST_PASSWORD"})
            ASSERT_FALSE(Env(name).empty()) << name << " is not set: start the server with scripts/dbserver";
         Plotwell::ShowPlainMessagesInDialogs();
         Plotwell::SetHelpViewer([](Plotwell::THelpCommand, std::int32_t, std::string const &) {});
      }
      void TearDown() override
      {
         // Both hooks outlive the fixture, so they are emptied lest they reach into the next test.
         Plotwell::SetPlainMessageBox({});
         Plotwell::SetHelpViewer({});
      }

      // An empty Database stands for no choice, which the login form shows as its default entry.
      Plotwell::TMySQLConnectionString Login(std::string const &Password, std::string const &Database = "twdb_test")
      {
         Plotwell::TMySQLConnectionString shown(dsn);
         shown.UserID = user;
         shown.Password = Password;
         shown.InitialCatalog = Database;
         return shown;
      }
   };

   inline void Click(wxButton *Button)
   {
      ASSERT_NE(Button, nullptr);
      wxCommandEvent click(wxEVT_BUTTON, Button->GetId());
      click.SetEventObject(Button);
      Button->ProcessWindowEvent(click);
   }

   // Either kind of combo box the forms have.
   template <class Combo>
   void Fire(Combo *Box, wxEventType Type)
   {
      wxCommandEvent event(Type, Box->GetId());
      event.SetEventObject(Box);
      // SetSelection sends no event of its own, so a test selects first and then fires; the event
      // carries the index as a real one would.
      event.SetInt(Box->GetSelection());
      Box->ProcessWindowEvent(event);
   }

   template <class Combo>
   std::vector<std::string> Entries(Combo const *Box)
   {
      std::vector<std::string> entries;
      for(unsigned i = 0; i < Box->GetCount(); ++i)
         entries.push_back(Box->GetString(i).utf8_string());
      return entries;
   }

   // A driver that reads the message form's text and presses its OK.
   inline testsupport::ModalAnswers::Driver Message(std::vector<std::string> *Texts)
   {
      // Texts has to outlive the driver, which runs later, when the dialog comes up.
      return [Texts](wxDialog &dialog) {
         auto *const form = dynamic_cast<Plotwell::TQelMessageForm *>(&dialog);
         ASSERT_NE(form, nullptr) << "a message was expected, not \"" << dialog.GetTitle() << "\"";
         Texts->push_back(form->Message->GetLabel().utf8_string());
         Click(dynamic_cast<wxButton *>(dialog.FindWindow("OK")));
      };
   }

   inline void SavePicture(wxWindow &Window, char const *Name)
   {
      Window.Refresh();
      Window.Update();
      // The condition is never true, so events are handled for the full 300 milliseconds and the
      // window gets time to paint.
      testsupport::pump_wx_until([] { return false; }, std::chrono::milliseconds(300));
      wxInitAllImageHandlers();
      // wxPATH_MKDIR_FULL creates missing parent directories and accepts one that is already
      // there.
      wxFileName::Mkdir(DATABASE_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
      EXPECT_TRUE(testsupport::client_picture(Window).SaveFile(
         wxString(DATABASE_SCREENSHOT_DIR) + "/" + Name + ".png", wxBITMAP_TYPE_PNG));
   }
}

#endif
