#ifndef PLOTWELL_APP_WX_TESTS_GUI_PROGRAMWINDOWS_H
#define PLOTWELL_APP_WX_TESTS_GUI_PROGRAMWINDOWS_H

#include "plotwell/app/TViewController.h"
#include "plotwell/app/wx/DocumentWindows.h"
#include "plotwell/app/wx/GraphWindowFactory.h"
#include "plotwell/app/wx/MDIChild.h"
#include "plotwell/app/wx/MainForm.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/wx/GraphFormBase.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/QelMessageServices.h"

#include "platform/wx/WxMessagePump.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace mainform_tests
{
   // The real controller, readers, main window and document windows, as
   // the program has them; what the headless code says is kept in said.
   struct ProgramWindows
   {
      wxLogStderr *const log = new wxLogStderr;
      platform::WxMessagePump pump;
      testsupport::ScopedConfigHome home;
      std::vector<std::string> said;
      Plotwell::TGraphWindowFactory graphs;
      Plotwell::IntfPtr<Plotwell::TViewController> controller;
      std::unique_ptr<Plotwell::TMainForm, testsupport::WindowCloser> frame;
      std::unique_ptr<Plotwell::TDocumentWindowFactory> documents;

      ProgramWindows()
      {
         delete wxLog::SetActiveTarget(log);
         Plotwell::StartQelMessageServices();
         Plotwell::SetPlainMessageBox([this](std::string const &text) { said.push_back(text); });
         // One left by an earlier test would save its settings here, into a folder gone.
         EXPECT_EQ(Plotwell::ViewControl(), nullptr) << "an earlier test left its controller in the process-wide slot";
         controller = Plotwell::IntfPtr<Plotwell::TViewController>(
            new Plotwell::TViewController(graphs, (home.path() / "plotwell.ini").string()));
         Plotwell::SetViewControl(controller.get());
         frame.reset(new Plotwell::TMainForm(controller.get()));
         graphs.SetOwner(frame.get());
         documents = std::make_unique<Plotwell::TDocumentWindowFactory>(frame.get(), frame.get());
         controller->SetDocumentWindowFactory(documents.get());
         frame->SetClientSize(frame->FromDIP(wxSize(1000, 640)));
         frame->Show();
         EXPECT_TRUE(testsupport::pump_wx_until([this] { return frame->IsShownOnScreen(); }));
      }
      ~ProgramWindows()
      {
         Exit();
         Plotwell::StopQelMessageServices();
         Plotwell::SetPlainMessageBox(nullptr);
         wxLog::SetActiveTarget(nullptr);
         delete log;
      }
      ProgramWindows(ProgramWindows const &) = delete;
      ProgramWindows &operator=(ProgramWindows const &) = delete;

      // As the program ends: the windows, the frame, then the controller,
      // which writes the settings file.
      void Exit()
      {
         if(frame)
            CloseAll();
         frame.reset();
         if(controller)
            controller->SetDocumentWindowFactory(nullptr);
         // The process-wide slot holds it too.
         Plotwell::SetViewControl(nullptr);
         controller.reset();
      }

      void CloseAll()
      {
         wxAuiNotebook *const book = frame->GetNotebook();
         for(std::size_t i = book->GetPageCount(); i-- > 0;)
            book->GetPage(i)->Close(true);
         // Gone when the controller has heard so: the windows go after their pages.
         EXPECT_TRUE(testsupport::pump_wx_until([this, book] {
            return book->GetPageCount() == 0 && controller->OpenFileCount() == 0;
         }));
         EXPECT_EQ(controller->GetViewFileCount(), 0);
         testsupport::pump_wx();
      }

      std::string Path(std::string const &name) const { return (home.path() / name).string(); }

      // What the graph selector lists, in its order.
      std::vector<std::string> GraphEntries() const
      {
         std::vector<std::string> entries;
         for(unsigned i = 0; i < frame->GraphComboBox->GetCount(); ++i)
            entries.push_back(frame->GraphComboBox->GetString(i).utf8_string());
         return entries;
      }

      // A tool button pressed, when the user can press it.
      void Press(int id)
      {
         ASSERT_TRUE(frame->ToolBar()->GetToolEnabled(id)) << id;
         wxCommandEvent click(wxEVT_TOOL, id);
         click.SetEventObject(frame->ToolBar());
         frame->ProcessWindowEvent(click);
      }

      // The open graph window of that caption, once it shows.
      static Plotwell::TGraphFormBase *GraphWindow(std::string const &caption)
      {
         Plotwell::TGraphFormBase *found = nullptr;
         testsupport::pump_wx_until([&] {
            for(wxWindow *window: wxTopLevelWindows)
               if(auto *const graph = dynamic_cast<Plotwell::TGraphFormBase *>(window);
                  graph != nullptr && !graph->IsBeingDeleted() && graph->GetLabel() == caption
                  && graph->IsShownOnScreen())
                  found = graph;
            return found != nullptr;
         });
         return found;
      }

      static std::size_t GraphWindowCount()
      {
         return static_cast<std::size_t>(std::count_if(wxTopLevelWindows.begin(), wxTopLevelWindows.end(),
            [](wxWindow *window) { return dynamic_cast<Plotwell::TGraphFormBase *>(window) != nullptr; }));
      }

      static void Loaded(Plotwell::TMDIChild &form)
      {
         ASSERT_NE(form.GetViewFile(), nullptr);
         ASSERT_TRUE(testsupport::pump_wx_until([&] { return !form.GetViewFile()->GetLoading(); },
            std::chrono::seconds(60)));
         testsupport::pump_wx();
      }

      // The layout and the repaint the last change asked for.
      static void Settle(wxWindow &window)
      {
         window.Layout();
         testsupport::pump_wx();
         window.Refresh();
         window.Update();
         testsupport::pump_wx();
      }

      // The frame's client area as it shows now, in the screenshot folder.
      void Shoot(char const *name)
      {
         Settle(*frame);
         wxInitAllImageHandlers();
         wxFileName::Mkdir(APP_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
         EXPECT_TRUE(testsupport::client_picture(*frame).SaveFile(
            wxString(APP_SCREENSHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG));
      }
   };
}

#endif
