// The program's help book as built beside it, and the main window's F1.
#include "plotwell/app/wx/MainForm.h"

#include "plotwell/datafiles/wx/ArrayDefinitionForm.h"
#include "plotwell/datafiles/wx/CSVImportForm.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/FormatRules.h"
#include "plotwell/widgets/StatisticsTable.h"
#include "plotwell/widgets/wx/GraphPropertiesDialog.h"
#include "plotwell/widgets/wx/GraphPropertiesForm.h"
#include "plotwell/widgets/wx/SelectionForm.h"
#include "plotwell/widgets/wx/TRowSelectionDefinitionForm.h"
#include "plotwell/widgets/wx/TSelectionDefinitionForm.h"

#include "testsupport/BuildPaths.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpdata.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/notebook.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   // The help contexts the windows and dialogs ask for, and the page each
   // one opens.
   struct TContextPage
   {
      // The number FindPageById looks up in the book.
      std::int32_t Context;
      char const *Page;
   };

   // Where a window has a constant for its context, the row uses it, so changing the constant
   // without the book makes the row fail. The page is the bare file name inside the book.
   TContextPage const ContextPages[] = {
      {TSelectionDefinitionForm::HelpTopic, "range-selection.html"},
      {ArrayDefinitionHelpContext, "array-definitions.html"},
      {CSVImportHelpContext, "csv-import.html"},
      {40, "print-preview.html"},
      {TGraphPropertiesForm::HelpContextNumber, "line-graph-properties.html"},
      {TSelectionForm::DisplayHelpContext, "selection-display.html"},
      {121, "selection-y-axis.html"},
      {122, "selection-marks.html"},
      {StatisticsHelpContext, "statistics.html"},
      {200, "histogram.html"},
      {210, "histogram-options.html"},
      {220, "histogram-selection-display.html"},
      {221, "histogram-selection-y-axis.html"},
      {222, "histogram-selection-x-axis.html"},
      {FormatHelpContext, "number-format.html"},
      {300, "xy-graph.html"},
      {310, "xy-options-display.html"},
      {311, "xy-options-points.html"},
      {312, "xy-options-y-axis.html"},
      {313, "xy-options-x-axis.html"},
      {400, "rainflow.html"},
      {TGraphPropertiesDialog::HelpContextNumber, "graph-properties.html"},
      {420, "rainflow-selection-display.html"},
      {421, "rainflow-selection-axes.html"},
      {422, "rainflow-selection-x-axis.html"},
      {500, "wind-rose.html"},
      {TRowSelectionDefinitionForm::HelpTopic, "row-selection.html"},
      {600, "fft.html"},
      {610, "fft-options.html"},
      {620, "fft-selection-display.html"},
      {621, "fft-selection-y-axis.html"},
      {622, "fft-selection-x-axis.html"},
      {700, "database-table.html"},
      {762, "graph-options.html"},
   };

   // Without a slash at its end: a program at "out/bin/app" gives "out/bin", and the callers add
   // "/Plotwell.chm".
   std::string ProgramFolder()
   {
      return std::filesystem::path(testsupport::beside_test_program(PLOTWELL_PROGRAM_REL)).parent_path().string();
   }

   // The help window the controller shows: none until a request opened it.
   wxHtmlHelpWindow *HelpWindow()
   {
      // A help frame that exists but is hidden counts as none. With several shown, the first in
      // wx's list is taken.
      for(wxWindow *top: wxTopLevelWindows)
         if(auto *const frame = dynamic_cast<wxHtmlHelpFrame *>(top); frame != nullptr && frame->IsShown())
            return frame->GetHelpWindow();
      return nullptr;
   }

   // Searches depth first: a child is tried before its own descendants, and those before the next
   // sibling. The window passed in is not tried itself, and null means that nothing below it is a
   // T.
   template <class T>
   T *FindBelow(wxWindow *window)
   {
      for(wxWindow *child: window->GetChildren())
      {
         if(auto *const found = dynamic_cast<T *>(child))
            return found;
         if(T *const deeper = FindBelow<T>(child))
            return deeper;
      }
      return nullptr;
   }

   // A picture of the help window, for a person to look at, read through
   // the window once its page has been painted again: the screen may still
   // hold pixels of a window an earlier test had there.
   void SavePicture(wxHtmlHelpWindow &help, char const *name)
   {
      wxWindow &top = *wxGetTopLevelParent(&help);
      // The handler stays bound after this function has returned and counts later paints too.
      // Sharing the counter keeps it alive for as long as the handler has its copy.
      auto const painted = std::make_shared<int>(0);
      help.GetHtmlWindow()->Bind(wxEVT_PAINT, [painted](wxPaintEvent &event) {
         ++*painted;
         // Lets the window's own paint handler run; without it this one would swallow the event
         // and the page would not be drawn.
         event.Skip();
      });
      top.Raise();
      top.Refresh();
      EXPECT_TRUE(testsupport::pump_wx_until([&] { return *painted > 0; }));
      // One more round handles what the paint itself has queued before the picture is taken.
      testsupport::pump_wx();
      // Saving as PNG fails unless wx's handler for that type has been registered first.
      wxInitAllImageHandlers();
      // The full flag makes missing parent folders as well, and accepts a folder that is already
      // there.
      wxFileName::Mkdir(APP_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
      EXPECT_TRUE(testsupport::client_picture(top).SaveFile(wxString(APP_SCREENSHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG));
   }

   struct HelpBookTest: ::testing::Test
   {
      // Set before each test body, since both the book's name and the help window depend on it.
      HelpBookTest() { SetHelpFile(ProgramFolder() + "/Plotwell.chm"); }
      // The help window goes with its controller, wholly, so that the
      // next test's picture shows its own.
      ~HelpBookTest() override
      {
         SetHelpFile({});
         // A wx frame is deleted in idle time, not at once, so idle processing is driven by hand.
         // Hidden help frames count here too, unlike in HelpWindow, as they must be gone and not
         // merely out of sight.
         EXPECT_TRUE(testsupport::pump_wx_until([] {
            wxTheApp->ProcessIdle();
            return std::none_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(),
               [](wxWindow *top) { return dynamic_cast<wxHtmlHelpFrame *>(top) != nullptr; });
         }));
      }
   };

   TEST_F(HelpBookTest, EveryContextOfTheWindowsHasItsPage)
   {
      // The help file is named with ".chm", while the book that is read is the ".htb" of the same
      // name and folder.
      ASSERT_EQ(HelpBook(), ProgramFolder() + "/Plotwell.htb") << "the book beside the program";
      // the book's own reading, without the help window
      static bool const archives = [] {
         wxFileSystem::AddHandler(new wxArchiveFSHandler);
         return true;
      }();
      ASSERT_TRUE(archives);
      wxHtmlHelpData book;
      // The book is an archive that is read through wxFileSystem, so this works only after the
      // handler above has been added.
      ASSERT_TRUE(book.AddBook(wxString::FromUTF8(HelpBook())));
      for(TContextPage const &c: ContextPages)
      {
         wxString const page = book.FindPageById(c.Context);
         // The location found starts with the archive's own path, which differs between machines,
         // so its end is compared, such as "#zip:statistics.html". A wrong row does not stop the
         // loop, so one run reports them all.
         EXPECT_TRUE(page.EndsWith(wxString("#zip:") + c.Page)) << c.Context << " opens " << page;
      }
      EXPECT_FALSE(book.GetIndexArray().empty());
      EXPECT_TRUE(book.FindPageByName("Starting Plotwell").EndsWith("#zip:starting.html"));
   }

   TEST_F(HelpBookTest, F1InTheMainWindowOpensTheBookAtItsIndex)
   {
      std::unique_ptr<TMainForm, testsupport::WindowCloser> form(new TMainForm);
      // the frame names the book beside its own program, which here is the test's
      SetHelpFile(ProgramFolder() + "/Plotwell.chm");
      form->Show();
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); }));
      EXPECT_EQ(form->GetMenuBar()->FindItem(TMainForm::idHelp)->GetAccel()->GetKeyCode(), WXK_F1);
      // The event goes straight to the frame's handlers and not through the menu, which is why the
      // menu entry's accelerator has its own check above.
      wxKeyEvent f1(wxEVT_CHAR_HOOK);
      f1.m_keyCode = WXK_F1;
      f1.SetEventObject(form.get());
      form->ProcessWindowEvent(f1);
      ASSERT_TRUE(testsupport::pump_wx_until([] { return HelpWindow() != nullptr; }));
      // Searched for by class, because the help window's contents are built by wx and the test has
      // no pointer to them.
      wxNotebook *const tabs = FindBelow<wxNotebook>(HelpWindow());
      ASSERT_NE(tabs, nullptr);
      EXPECT_EQ(tabs->GetPageText(static_cast<std::size_t>(tabs->GetSelection())), "Index");
      SavePicture(*HelpWindow(), "help-book-index.png");
   }

   TEST_F(HelpBookTest, AContextTheBookHoldsOpensItsPage)
   {
      // Unlike the lookup in the table test, this goes through the help window, which does not
      // exist yet.
      HelpShowContext(520);
      ASSERT_TRUE(testsupport::pump_wx_until([] {
         // The null test comes first, since the window may appear some rounds later. Waiting for
         // the page's name also covers a window that is open but has not loaded the page yet.
         return HelpWindow() != nullptr && HelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith("row-selection.html");
      }));
      EXPECT_EQ(HelpWindow()->GetHtmlWindow()->GetOpenedPageTitle(), "Selection Definition: one row");
      SavePicture(*HelpWindow(), "help-book-context.png");
   }
}
