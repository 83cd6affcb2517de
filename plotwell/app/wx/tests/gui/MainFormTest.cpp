#include "plotwell/app/wx/MainForm.h"

#include "plotwell/runtime/TMemIniFile.h"
#include "plotwell/widgets/wx/GradientPanel.h"

#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/statusbr.h>

#include <memory>
#include <vector>

namespace
{
   using namespace Plotwell;
   using Id = TMainForm;

   struct MainFormTest: ::testing::Test
   {
      std::unique_ptr<TMainForm, testsupport::WindowCloser> form{new TMainForm};
      // A failing toolkit call logs to the terminal, never to a box nobody answers.
      wxLogStderr *const log = new wxLogStderr;
      MainFormTest() { delete wxLog::SetActiveTarget(log); }
      ~MainFormTest() override { wxLog::SetActiveTarget(nullptr); delete log; }

      void ShowIt()
      {
         form->Show();
         EXPECT_TRUE(testsupport::pump_wx_until([this] { return form->IsShownOnScreen(); }));
      }
      bool ItemOn(int id) { return form->GetMenuBar()->FindItem(id)->IsEnabled(); }
      bool ToolOn(int id) { return form->ToolBar()->GetToolEnabled(id); }
   };

   TEST_F(MainFormTest, CaptionMenusToolBarAndStatusPanel)
   {
      ShowIt();
      EXPECT_EQ(form->GetTitle(), "Plotwell 4.2");
      wxMenuBar *const bar = form->GetMenuBar();
      ASSERT_EQ(bar->GetMenuCount(), 5u);
      std::vector<wxString> const menus = {"&File", "&Edit", "&View", "&Window", "&Help"};
      for(std::size_t i = 0; i < menus.size(); ++i)
         EXPECT_EQ(bar->GetMenuLabel(i), menus[i]);
      EXPECT_EQ(bar->FindItem(Id::idOpen)->GetAccel()->ToString(), "Ctrl+O");
      EXPECT_EQ(bar->FindItem(Id::idFind)->GetAccel()->ToString(), "Ctrl+F");
      EXPECT_EQ(bar->FindItem(Id::idHelp)->GetItemLabelText(), "Plotwell Help");
      EXPECT_EQ(bar->FindItem(Id::idAbout)->GetItemLabelText(), "About Plotwell");

      EXPECT_EQ(form->ToolBar()->GetToolsCount(), 16u) << "eleven buttons and five separators";
      EXPECT_EQ(form->ToolBar()->GetToolShortHelp(Id::idRefresh), "Refresh current file");
      EXPECT_EQ(form->GetStatusBar()->GetFieldsCount(), 1);

      // The first size holds the Part's client area and what the sizer needs.
      wxSize const client = form->GetClientSize();
      EXPECT_GE(client.GetWidth(), 894);
      EXPECT_GE(client.GetHeight(), 605);
      EXPECT_GE(form->GetSize().GetWidth(), form->GetBestSize().GetWidth());
      EXPECT_EQ(form->ToolPanel()->GetPosition().y, 0);
   }

   TEST_F(MainFormTest, EmptyFrameDisablesFileCommandsThenFollowsTheState)
   {
      ShowIt();
      for(int id: {Id::idCopy, Id::idRefresh, Id::idPrint, Id::idPrintPreview, Id::idGraph})
         EXPECT_FALSE(ToolOn(id)) << id;
      for(int id: {Id::idClose, Id::idCloseAll, Id::idFont, Id::idAutosizeColumns})
         EXPECT_FALSE(ItemOn(id)) << id;
      EXPECT_TRUE(ToolOn(Id::idOpen));
      EXPECT_TRUE(ItemOn(Id::idCascade));
      EXPECT_TRUE(ItemOn(Id::idDatabase));

      TMainFormState state;
      state.ActiveWindow = TWindowKind::Table;
      state.OpenFileCount = 1;
      state.HasActiveFile = true;
      state.ActiveFileHasTimeStamp = state.ActiveFileGraphable = true;
      state.SelectionCount = 1;
      form->StateSource = [&state] { return state; };
      form->UpdateButtons();
      form->UpdateControls();
      for(int id: {Id::idCopy, Id::idRefresh, Id::idPrint, Id::idGraph, Id::idClearSelections})
         EXPECT_TRUE(ToolOn(id)) << id;
      for(int id: {Id::idClose, Id::idCloseAll, Id::idFont, Id::idAutosizeColumns, Id::idPrint})
         EXPECT_TRUE(ItemOn(id)) << id;
      EXPECT_FALSE(ToolOn(Id::idStayOnTop));
      EXPECT_FALSE(ItemOn(Id::idArrayDefinitions));
   }

   TEST_F(MainFormTest, RecentFilesNewestFirstAndAClickOpensTheEntryAsItIs)
   {
      std::vector<TRecentEntry> const entries = {{"/d/old.dat", vmGrid}, {"/d/a&b=c.dat", vmText}};
      form->LoadRecentDocuments(entries);
      wxMenu *const menu = form->RecentFilesMenu();
      ASSERT_EQ(menu->GetMenuItemCount(), 2u);
      EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "/d/a&b=c.dat");
      EXPECT_EQ(menu->FindItemByPosition(1)->GetItemLabelText(), "/d/old.dat");

      std::vector<TRecentEntry> asked;
      form->OnOpenRecent = [&asked](TRecentEntry const &e) { asked.push_back(e); };
      wxCommandEvent click(wxEVT_MENU, menu->FindItemByPosition(0)->GetId());
      form->ProcessWindowEvent(click);
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0], entries[1]);

      // A rebuild replaces the items instead of adding to them.
      form->LoadRecentDocuments({entries[0]});
      EXPECT_EQ(menu->GetMenuItemCount(), 1u);
   }

   TEST(MainFormSectionTest, AFrameMovedAndClosedComesBackThereAndMinimisedComesBackNormal)
   {
      TMemIniFile ini;
      bool closing = false;
      {
         auto *const form = new TMainForm;
         form->inifile = &ini;
         form->OnClosing = [&closing] { closing = true; };
         form->Show();
         ASSERT_TRUE(testsupport::pump_wx_until([form] { return form->IsShownOnScreen(); }));
         form->Move(140, 110);
         ASSERT_TRUE(testsupport::pump_wx_until([form] { return form->GetPosition() == wxPoint(140, 110); }));
         wxSize const size = form->GetSize();
         EXPECT_TRUE(form->Close(false));
         testsupport::pump_wx();
         EXPECT_TRUE(closing);
         EXPECT_EQ(ini.ReadInteger("MainForm", "left", -1), 140);
         EXPECT_EQ(ini.ReadInteger("MainForm", "top", -1), 110);
         EXPECT_EQ(ini.ReadInteger("MainForm", "width", -1), size.GetWidth());
         EXPECT_EQ(ini.ReadInteger("MainForm", "height", -1), size.GetHeight());
      }
      ini.WriteInteger("MainForm", "WindowState", window_state::minimised);
      std::unique_ptr<TMainForm, testsupport::WindowCloser> again{new TMainForm};
      again->inifile = &ini;
      again->Show();
      ASSERT_TRUE(testsupport::pump_wx_until([&again] { return again->IsShownOnScreen(); }));
      EXPECT_TRUE(testsupport::pump_wx_until([&again] { return again->GetPosition() == wxPoint(140, 110); }))
         << again->GetPosition().x << "," << again->GetPosition().y;
      EXPECT_FALSE(again->IsIconized());
   }

   TEST_F(MainFormTest, ShowProgressFillsAndEmptiesTheStatusPanel)
   {
      form->ShowProgress("Loading 40%");
      EXPECT_EQ(form->GetStatusBar()->GetStatusText(0), "Loading 40%");
      form->ShowProgress("");
      EXPECT_EQ(form->GetStatusBar()->GetStatusText(0), "");
   }

   TEST_F(MainFormTest, Screenshot)
   {
      StartGradientSupport();
      form->LoadRecentDocuments({{"/data/CR1000_Table1.dat", vmGrid}});
      form->ShowProgress("Loading 40%");
      ShowIt();
      form->Refresh();
      form->Update();
      testsupport::pump_wx();
      wxImage const picture = testsupport::client_picture(*form);
      // The gradient panel lies along the top: its first row is silver.
      wxImage const panel = testsupport::client_picture(*form->ToolPanel());
      EXPECT_NEAR(panel.GetRed(panel.GetWidth() - 3, 1), 0xC0, 16);
      wxInitAllImageHandlers();
      wxFileName::Mkdir(APP_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
      EXPECT_TRUE(testsupport::screen_picture(*form).SaveFile(
         wxString(APP_SCREENSHOT_DIR) + "/main-form.png", wxBITMAP_TYPE_PNG));
      ResetGradientSupport();
   }
}
