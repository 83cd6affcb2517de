/*
 * Start builds the program's controller and windows around a scratch settings folder and hooks
 * them into the runtime's global services; Stop closes the open files, unhooks those services and
 * releases the frame and controller. The controller and the global setters receive plain pointers
 * to objects owned here, so ownership stays with this struct throughout. Messages meant for a
 * plain message box are gathered in said, where a test can read them.
 */
#ifndef PLOTWELL_APP_WX_TESTS_GUI_DATABASEWINDOWS_H
#define PLOTWELL_APP_WX_TESTS_GUI_DATABASEWINDOWS_H

#include "plotwell/app/wx/DatabaseLoginPrompt.h"
#include "plotwell/app/wx/DocumentWindows.h"
#include "plotwell/app/wx/GraphWindowFactory.h"
#include "plotwell/app/wx/MainForm.h"

#include "plotwell/app/TViewController.h"
#include "plotwell/graphs/chart/wx/WxBusyHandler.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/QelMessageServices.h"
#include "plotwell/runtime/TBusyScope.h"

#include "platform/wx/WxMessagePump.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <memory>
#include <string>
#include <vector>

namespace mainform_tests
{
   // The program's controller, main window, document windows and database
   // login prompt, as the program has them, for tests of database tables on
   // the private server of scripts/dbserver. Start once the test's database
   // is made; Stop in the test's TearDown.
   struct DatabaseWindows
   {
      // Owned by hand, because wxLog keeps only a pointer to its active target.
      wxLogStderr *const log = new wxLogStderr;
      platform::WxMessagePump pump;
      testsupport::ScopedConfigHome home;
      std::vector<std::string> said;
      Plotwell::TGraphWindowFactory graphs;
      Plotwell::IntfPtr<Plotwell::TViewController> controller;
      std::unique_ptr<Plotwell::TMainForm, testsupport::WindowCloser> frame;
      std::unique_ptr<Plotwell::TDocumentWindowFactory> documents;
      std::unique_ptr<Plotwell::TDatabaseLoginPrompt> login;
      std::unique_ptr<Plotwell::WxBusyHandler> busy;

      // SetActiveTarget hands back the previous target, which then belongs to the caller, hence
      // the delete.
      DatabaseWindows() { delete wxLog::SetActiveTarget(log); }
      ~DatabaseWindows()
      {
         // The target is detached before it is deleted, so that no later log call reaches a freed
         // object.
         wxLog::SetActiveTarget(nullptr);
         delete log;
      }
      DatabaseWindows(DatabaseWindows const &) = delete;
      DatabaseWindows &operator=(DatabaseWindows const &) = delete;

      void Start()
      {
         using namespace Plotwell;
         StartQelMessageServices();
         busy = std::make_unique<WxBusyHandler>();
         SetBusyHandler(busy.get());
         // The handler captures this, so Stop has to replace it before the struct goes.
         SetPlainMessageBox([this](std::string const &text) { said.push_back(text); });
         controller = IntfPtr<TViewController>(new TViewController(graphs, (home.path() / "plotwell.ini").string()));
         SetViewControl(controller.get());
         frame.reset(new TMainForm(controller.get()));
         documents = std::make_unique<TDocumentWindowFactory>(frame.get(), frame.get());
         controller->SetDocumentWindowFactory(documents.get());
         login = std::make_unique<TDatabaseLoginPrompt>(frame.get());
         controller->SetDatabaseLoginPrompt(login.get());
         frame->SetClientSize(frame->FromDIP(wxSize(1000, 640)));
         frame->Show();
         EXPECT_TRUE(testsupport::pump_wx_until([this] { return frame->IsShownOnScreen(); }));
      }

      void Stop()
      {
         using namespace Plotwell;
         // Without a controller there is nothing to undo, so Stop may follow a missing Start or an
         // earlier Stop.
         if(!controller)
            return;
         frame->CloseAll();
         // Files finish closing through events, so the loop must run while the frame still exists.
         EXPECT_TRUE(testsupport::pump_wx_until([this] { return controller->OpenFileCount() == 0; }));
         frame.reset();
         controller->SetDocumentWindowFactory(nullptr);
         controller->SetDatabaseLoginPrompt(nullptr);
         SetViewControl(nullptr);
         controller.reset();
         // The global pointer is cleared first, as the next line destroys the handler.
         SetBusyHandler(nullptr);
         busy.reset();
         StopQelMessageServices();
         SetPlainMessageBox(nullptr);
      }
   };
}

#endif
