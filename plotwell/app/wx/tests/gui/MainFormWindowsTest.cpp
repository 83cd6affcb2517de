#include "plotwell/app/wx/tests/gui/MainFormStandIns.h"

#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/wx/QelHelp.h"

#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include "plotwell/widgets/wx/GradientPanel.h"

#include <wx/aui/auibook.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using namespace mainform_tests;

   // A table's file that counts its reloads.
   class ReloadingFile: public testsupport::plotwell::MemoryViewFile
   {
   public:
      using MemoryViewFile::MemoryViewFile;
      void Reload() override { ++reloads; }
      bool GetLoading() override { return loading; }
      int reloads = 0;
      bool loading = false;
   };

   struct MainFormWindowsTest: ::testing::Test
   {
      OpeningController controller;
      std::unique_ptr<TMainForm, testsupport::WindowCloser> form{new TMainForm(&controller)};
      std::vector<std::string> closed;
      std::vector<std::string> shown;

      MainFormWindowsTest()
      {
         SetPlainMessageBox([this](std::string const &text) { shown.push_back(text); });
         form->Show();
         EXPECT_TRUE(testsupport::pump_wx_until([this] { return form->IsShownOnScreen(); }));
      }
      ~MainFormWindowsTest() override { SetPlainMessageBox(nullptr); }

      DocumentStandIn *Document(std::string const &name, TWindowKind kind = TWindowKind::Table,
         iViewFile *file = nullptr)
      {
         auto *const document = new DocumentStandIn(form.get(), name, closed, kind, file);
         testsupport::pump_wx();
         return document;
      }
      // The tab groups the pages stand in.
      std::set<wxAuiTabCtrl *> Groups()
      {
         std::set<wxAuiTabCtrl *> groups;
         wxAuiNotebook *const book = form->GetNotebook();
         for(std::size_t i = 0; i < book->GetPageCount(); ++i)
         {
            wxAuiTabCtrl *group = nullptr;
            int index = 0;
            if(book->FindTab(book->GetPage(i), &group, &index))
               groups.insert(group);
         }
         return groups;
      }
      std::vector<wxString> WindowItems()
      {
         std::vector<wxString> items;
         wxMenu *const menu = form->WindowMenu();
         for(std::size_t i = 0; i < menu->GetMenuItemCount(); ++i)
            items.push_back(menu->FindItemByPosition(i)->GetItemLabel());
         return items;
      }
   };

   // Tiling gives each window a pane; Cascade brings them back into one
   // group of tabs, in their order, the active one still active.
   TEST_F(MainFormWindowsTest, TileGivesEachWindowAPaneAndCascadeOneGroup)
   {
      Document("one");
      Document("two");
      DocumentStandIn *const three = Document("three");
      ASSERT_EQ(Groups().size(), 1u);
      for(wxOrientation orient: {wxHORIZONTAL, wxVERTICAL})
      {
         form->Tile(orient);
         testsupport::pump_wx();
         EXPECT_EQ(Groups().size(), 3u) << orient;
         wxAuiNotebook *const book = form->GetNotebook();
         ASSERT_EQ(book->GetPageCount(), 3u);
         // The panes share the frame alike, give or take their borders.
         auto extent = [orient, book](std::size_t page) {
            wxSize const size = book->GetPage(page)->GetSize();
            return orient == wxHORIZONTAL ? size.GetHeight() : size.GetWidth();
         };
         int const whole = orient == wxHORIZONTAL ? book->GetClientSize().GetHeight() : book->GetClientSize().GetWidth();
         for(std::size_t page = 0; page < 3; ++page)
            EXPECT_NEAR(extent(page), whole / 3, whole / 10) << orient << " page " << page;
      }
      form->SetActiveChild(three);
      Command(*form, TMainForm::idCascade);
      testsupport::pump_wx();
      EXPECT_EQ(Groups().size(), 1u);
      wxAuiNotebook *const book = form->GetNotebook();
      ASSERT_EQ(book->GetPageCount(), 3u);
      EXPECT_EQ(book->GetPageText(0), "one");
      EXPECT_EQ(book->GetPageText(2), "three");
      EXPECT_EQ(form->GetActiveChild(), three);
      EXPECT_TRUE(closed.empty());
   }

   // The Window menu lists the windows after its own items, the active one
   // ticked; choosing one makes it the active window.
   TEST_F(MainFormWindowsTest, TheWindowMenuListsTheWindowsAndBringsOneForward)
   {
      form->UpdateWindowMenu();
      EXPECT_EQ(WindowItems(), (std::vector<wxString>{"&Cascade", "Tile &Horizontally", "Tile &Vertically"}));

      DocumentStandIn *const first = Document("/d/a&b.dat");
      Document("/d/second.txt", TWindowKind::Text);
      wxMenuEvent open(wxEVT_MENU_OPEN, 0, form->WindowMenu());
      form->ProcessWindowEvent(open);
      EXPECT_EQ(WindowItems(), (std::vector<wxString>{"&Cascade", "Tile &Horizontally", "Tile &Vertically", "",
                                  "&1 /d/a&&b.dat", "&2 /d/second.txt"}));
      wxMenu *const menu = form->WindowMenu();
      EXPECT_FALSE(menu->FindItemByPosition(4)->IsChecked());
      EXPECT_TRUE(menu->FindItemByPosition(5)->IsChecked());

      Command(*form, menu->FindItemByPosition(4)->GetId());
      testsupport::pump_wx();
      EXPECT_EQ(form->GetActiveChild(), first);

      // A window gone since the menu was built is passed over.
      int const second_item = menu->FindItemByPosition(5)->GetId();
      form->GetActiveChild()->Close(false);
      form->GetNotebook()->GetPage(0)->Close(false);
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return form->GetNotebook()->GetPageCount() == 0; }));
      Command(*form, second_item);
      form->UpdateWindowMenu();
      EXPECT_EQ(WindowItems().size(), 3u);
   }

   // Refresh reloads a table's file unless it is loading, reloads a text
   // view and leaves a hex view as it is.
   TEST_F(MainFormWindowsTest, RefreshReloadsATablesFileOrATextView)
   {
      ReloadingFile file("/d/table.dat");
      DocumentStandIn *const table = Document("table", TWindowKind::Table, &file);
      Command(*form, TMainForm::idRefresh);
      EXPECT_EQ(file.reloads, 1);
      EXPECT_EQ(table->reloads, 0);
      file.loading = true;
      Command(*form, TMainForm::idRefresh);
      EXPECT_EQ(file.reloads, 1);

      DocumentStandIn *const text = Document("text", TWindowKind::Text);
      Command(*form, TMainForm::idRefresh);
      EXPECT_EQ(text->reloads, 1);
      DocumentStandIn *const hex = Document("hex", TWindowKind::Hex);
      form->SetActiveChild(hex);
      Command(*form, TMainForm::idRefresh);
      EXPECT_EQ(hex->reloads, 0);
      EXPECT_EQ(file.reloads, 1);
   }

   // F8 runs the active table's record-number test, whose text the message
   // dialog shows; another window's F8 does nothing; F12 stays the frame's.
   TEST_F(MainFormWindowsTest, F8TellsTheActiveTablesRecordBreaks)
   {
      ReloadingFile file("/d/table.dat");
      file.SetLines(4);
      file.record = [](std::uint32_t row) { return row == 4 ? 9u : row; };
      DocumentStandIn *const table = Document("table", TWindowKind::Table, &file);
      Press(*form, WXK_F8);
      EXPECT_EQ(shown, std::vector<std::string>{"Break at row 4 record number 3\r\n"});
      // Pressed in a control of the table, the frame still sees it first,
      // and once.
      Press(*new wxTextCtrl(table, wxID_ANY), WXK_F8);
      EXPECT_EQ(shown.size(), 2u);
      shown.resize(1);

      Document("text", TWindowKind::Text);
      Press(*form, WXK_F8);
      Press(*form, WXK_F12);
      EXPECT_EQ(shown.size(), 1u);
      form->SetActiveChild(table);
      Press(*form, WXK_F8);
      EXPECT_EQ(shown.size(), 2u);
   }

   // F1, the Help item's key, opens the help at its index wherever the
   // focus is; so does the item.
   TEST_F(MainFormWindowsTest, F1OpensTheHelpIndex)
   {
      std::vector<THelpCommand> asked;
      SetHelpViewer([&asked](THelpCommand command, std::int32_t, std::string const &) { asked.push_back(command); });
      DocumentStandIn *const table = Document("table");
      SetHelpContext(table, 700);
      auto *const inside = new wxTextCtrl(table, wxID_ANY);
      inside->SetFocus();
      Press(*inside, WXK_F1);
      Press(*form, WXK_F1);
      Command(*form, TMainForm::idHelp);
      SetHelpViewer(nullptr);
      EXPECT_EQ(asked, (std::vector<THelpCommand>(3, THelpCommand::Index)));
   }

   // The commands follow the active window and the controller's files.
   TEST_F(MainFormWindowsTest, TheCommandsFollowTheActiveWindowAndTheOpenFiles)
   {
      ReloadingFile file("/d/table.dat");
      file.SetHasTimeStamp(true);
      DocumentStandIn *const table = Document("table", TWindowKind::Table, &file);
      DocumentStandIn *const text = Document("text", TWindowKind::Text);
      controller.open_windows = 2;
      controller.active = &file;
      form->SetActiveChild(text);
      form->UpdateButtons();
      form->UpdateControls();
      EXPECT_TRUE(form->Commands().Enabled(TMainForm::idClose));
      EXPECT_TRUE(form->Commands().Enabled(TMainForm::idRefresh));
      EXPECT_FALSE(form->Commands().Enabled(TMainForm::idAutosizeColumns));
      EXPECT_FALSE(form->Commands().Enabled(TMainForm::idNewLineGraph));

      form->SetActiveChild(table);
      form->UpdateButtons();
      EXPECT_TRUE(form->Commands().Enabled(TMainForm::idAutosizeColumns));
      EXPECT_EQ(form->Commands().Enabled(TMainForm::idNewLineGraph), file.GetGraphable());
      EXPECT_TRUE(form->SelectorPanel()->IsShown());
   }

   // Three document windows tiled side by side under the tool bar, the
   // status panel telling of background work; the picture is for a person
   // to look at.
   TEST_F(MainFormWindowsTest, ScreenshotOfTiledDocuments)
   {
      StartGradientSupport();
      for(char const *name: {"/data/CR1000_Table1.dat", "/data/notes.txt", "/data/CR1000_Table2.dat"})
      {
         DocumentStandIn *const document = Document(name);
         auto *const text = new wxTextCtrl(document, wxID_ANY,
            wxString::Format("%s\n\nTIMESTAMP,RECORD,BattV\n2024-05-01 00:00:00,1,12.71", name), wxDefaultPosition,
            wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY);
         auto *const sizer = new wxBoxSizer(wxVERTICAL);
         sizer->Add(text, 1, wxEXPAND);
         document->SetSizer(sizer);
      }
      controller.open_windows = 3;
      form->UpdateButtons();
      form->UpdateControls();
      form->ShowProgress("Indexing notes.txt: 1200 lines");
      form->Tile(wxVERTICAL);
      form->Refresh();
      form->Update();
      testsupport::pump_wx();
      ASSERT_EQ(Groups().size(), 3u);
      EXPECT_TRUE(form->ToolBar()->GetToolEnabled(TMainForm::idCascadeButton));
      wxInitAllImageHandlers();
      wxFileName::Mkdir(APP_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
      // Read through the window: the screen may still show an earlier
      // test's frame.
      EXPECT_TRUE(testsupport::client_picture(*form).SaveFile(
         wxString(APP_SCREENSHOT_DIR) + "/main-form-tiled.png", wxBITMAP_TYPE_PNG));
      ResetGradientSupport();
   }
}
