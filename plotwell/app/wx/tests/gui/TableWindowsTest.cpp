#include "plotwell/app/wx/DocumentWindows.h"
#include "plotwell/app/wx/GraphWindowFactory.h"
#include "plotwell/app/wx/MDIChild.h"
#include "plotwell/app/wx/MainForm.h"
#include "plotwell/app/wx/tests/gui/ProgramWindows.h"

#include "plotwell/app/ShellMessages.h"
#include "plotwell/app/TViewController.h"
#include "plotwell/datafiles/iBaseGraphModel.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/chart/wx/SystemColours.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/graphs/TextClipboard.h"
#include "plotwell/runtime/QelMessageServices.h"
#include "plotwell/runtime/TObserver.h"
#include "plotwell/runtime/TTraceListener.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"
#include "plotwell/widgets/wx/TRecordViewForm.h"
#include "plotwell/widgets/wx/TViewGridTrack.h"

#include "platform/wx/WxMessagePump.h"

#include "testsupport/BuildScale.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"
#include "testsupport/plotwell/BusyLog.h"
#include "testsupport/plotwell/TraceChannels.h"
#include "testsupport/wx/WxTestApp.h"

#include "tools/datagen/TextWriters.h"
#include "tools/datagen/Toa5Writer.h"
#include "tools/datagen/TobWriter.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   // Hears what a subject tells it, with the data.
   struct Heard: TObserver
   {
      explicit Heard(TMessageSet set = TMessageSet::All()) { SetSubscribedMessages(set); }
      void ObserverNotify(TObject *, std::uint32_t message, TObserverTag tag) override
      {
         messages.push_back(message);
         tags.push_back(tag);
      }
      std::size_t Count(std::uint32_t message) const
      {
         return static_cast<std::size_t>(std::count(messages.begin(), messages.end(), message));
      }
      std::vector<std::uint32_t> messages;
      std::vector<TObserverTag> tags;
   };

   // The table window's file and its grid over the real controller, readers
   // and main window, as the program has them.
   struct TableWindowsTest: ::testing::Test, mainform_tests::ProgramWindows
   {
      // The window at the index of the controller's list of windows, once
      // the windows before it that were closed have gone.
      TMDIChild *Window(std::int32_t index, std::int32_t count)
      {
         EXPECT_TRUE(testsupport::pump_wx_until([&] { return controller->OpenFileCount() == count; }));
         return dynamic_cast<TMDIChild *>(controller->GetViewForm(index));
      }

      std::string Toa5(char const *name, std::uint64_t lines, Datagen::Toa5Options options = {})
      {
         options.lines = lines;
         std::string const path = Path(name);
         Datagen::write_toa5(path, options);
         return path;
      }

      std::string Tob1(char const *name, Datagen::TobFlaw flaw = Datagen::TobFlaw::none)
      {
         Datagen::TobOptions options;
         options.format = 1;
         options.flaw = flaw;
         std::string const path = Path(name);
         Datagen::write_tob(path, options);
         return path;
      }

      // Opened as the user's open command does, without closing the others.
      TMDIChild *Open(std::string path, TViewMode mode = vmGrid)
      {
         std::int32_t const before = controller->OpenFileCount();
         frame->CreateMDIChild(path, mode);
         if(controller->OpenFileCount() == before)
            return nullptr;
         return dynamic_cast<TMDIChild *>(controller->GetViewForm(controller->OpenFileCount() - 1));
      }

      // A key as the user presses it in the grid: the window's key preview
      // first and, unless it took the key, the grid; true when it was taken.
      static bool Press(TMDIChild &form, int key, bool ctrl = false, bool shift = false)
      {
         auto event = [&](wxEventType type) {
            wxKeyEvent e(type);
            e.m_keyCode = key;
            e.SetControlDown(ctrl);
            e.SetShiftDown(shift);
            e.SetEventObject(form.QelViewGrid);
            return e;
         };
         wxKeyEvent hook = event(wxEVT_CHAR_HOOK);
         if(form.QelViewGrid->ProcessWindowEvent(hook))
            return true;
         wxKeyEvent down = event(wxEVT_KEY_DOWN);
         form.QelViewGrid->GetEventHandler()->ProcessEvent(down);
         wxKeyEvent up = event(wxEVT_KEY_UP);
         form.QelViewGrid->GetEventHandler()->ProcessEvent(up);
         return false;
      }

      static void Wheel(TMDIChild &form, int notches)
      {
         wxMouseEvent event(wxEVT_MOUSEWHEEL);
         event.m_wheelRotation = -120 * notches;
         event.m_wheelDelta = 120;
         event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
         event.SetEventObject(form.QelViewGrid);
         form.QelViewGrid->GetEventHandler()->ProcessEvent(event);
      }

      // The record count a caption ends with; -1 for a caption without one.
      static long long CaptionCount(wxString const &caption, std::string const &name)
      {
         std::string const text = caption.utf8_string();
         std::string const head = name + "  (No Graph Associated)   ";
         std::string const tail = " Records ";
         if(text.rfind(head, 0) != 0 || text.size() <= head.size() + tail.size()
            || text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
            return -1;
         std::string const digits = text.substr(head.size(), text.size() - head.size() - tail.size());
         if(digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            return -1;
         return std::stoll(digits);
      }
   };

   TEST_F(TableWindowsTest, ABigToa5ShowsItsFirstRowsAtOnceAndItsCaptionCountsUpWithEachReport)
   {
      Datagen::Toa5Options options;
      std::uint32_t const lines = testsupport::long_file_lines;
      std::string const path = Toa5("CR1000_Table1.dat", lines, options);
      testsupport::plotwell::BusyLog busy;
      TMDIChild *const form = Open(path);
      ASSERT_NE(form, nullptr);
      // The wait for the first rows ran in the frame's busy scope.
      EXPECT_EQ(busy.begun, 1);
      EXPECT_EQ(busy.ended, 1);
      iViewFile *const file = form->GetViewFile();
      ASSERT_NE(file, nullptr);
      Heard counts(TMessageSet{ViewMessage::LineCountChanged});
      file->Subscribe(&counts);

      // When the open returns: rows 1 to 100, and the caption of the load.
      EXPECT_TRUE(file->GetLoading());
      ASSERT_GE(file->GetTotalLines(), 100u);
      EXPECT_EQ(form->GetTitle(), path + " (No Graph Associated)");
      ViewGridModel const &grid = form->QelViewGrid->Model();
      for(std::uint32_t record = 1; record <= 100; ++record)
      {
         ASSERT_EQ(grid.CellText(record, 1), std::to_string(record - 1)) << record;
         for(int field = 2; field <= 4; ++field)
            ASSERT_EQ(grid.CellText(record, field), Datagen::toa5_value(options, record - 1, field)) << record;
      }
      EXPECT_EQ(grid.CellText(0, 2), "Value1");
      EXPECT_EQ(form->QelViewGrid->GetTopRow(), 1);
      EXPECT_EQ(form->QelViewGrid->GetColCount(), static_cast<std::int32_t>(file->GetMaxColumns()) + 1);

      std::string const name = "CR1000_Table1.dat";
      std::vector<long long> shown;
      while(file->GetLoading())
      {
         ASSERT_TRUE(testsupport::pump_wx_until(
            [&] {
               long long const n = CaptionCount(form->GetTitle(), name);
               return !file->GetLoading() || (n >= 0 && (shown.empty() || n != shown.back()));
            },
            std::chrono::seconds(60)));
         long long const n = CaptionCount(form->GetTitle(), name);
         if(n < 0 || (!shown.empty() && n == shown.back()))
            continue;
         shown.push_back(n);
         // The picture of a count that still grows, the last one shown:
         // painted at once, before any further report is taken. (A machine
         // that indexes faster than it paints may show none: nothing is
         // asserted of it.)
         if(n < lines)
         {
            frame->Refresh();
            frame->Update();
            wxInitAllImageHandlers();
            wxFileName::Mkdir(APP_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            testsupport::client_picture(*frame).SaveFile(
               wxString(APP_SCREENSHOT_DIR) + "/table-toa5-loading.png", wxBITMAP_TYPE_PNG);
            std::printf("the picture's caption: %s\n", form->GetTitle().utf8_string().c_str());
         }
      }
      testsupport::pump_wx();
      EXPECT_EQ(CaptionCount(form->GetTitle(), name), lines) << form->GetTitle();
      EXPECT_EQ(form->GetTitle(), name + "  (No Graph Associated)   " + std::to_string(lines) + " Records ");
      // Each count shown was one a report brought, and they only grow.
      ASSERT_GE(counts.tags.size(), 2u);
      EXPECT_EQ(counts.tags.back(), lines);
      for(std::size_t i = 0; i < shown.size(); ++i)
      {
         EXPECT_NE(std::find(counts.tags.begin(), counts.tags.end(), static_cast<TObserverTag>(shown[i])),
            counts.tags.end()) << shown[i];
         if(i > 0)
         {
            EXPECT_GT(shown[i], shown[i - 1]);
         }
      }
      file->UnSubscribe(&counts);
      EXPECT_TRUE(said.empty());
   }

   TEST_F(TableWindowsTest, CsvAndTob1FilesOpenAsTablesAndTob1ShowsItsHeaderRows)
   {
      Datagen::CsvOptions csv;
      csv.quoted_stamps = true;
      csv.varying = true;
      csv.lines = 40;
      std::string const quoted = Path("quoted.csv");
      Datagen::write_csv(quoted, csv);
      TMDIChild *const table = Open(quoted);
      ASSERT_NE(table, nullptr);
      Loaded(*table);
      EXPECT_EQ(table->GetViewFile()->GetFileType(), ftCSV);
      // The plain open's values: no header lines, so the names line is a record.
      EXPECT_EQ(table->GetViewFile()->GetTotalLines(), 41u);
      EXPECT_EQ(table->QelViewGrid->Model().CellText(1, 1), "Value1");
      EXPECT_EQ(table->QelViewGrid->Model().CellText(3, 1), Datagen::csv_value(csv, 1, 1));
      EXPECT_EQ(table->GetTitle(), "quoted.csv  (No Graph Associated)   41 Records ");

      controller->SetShowHeader(true);
      std::string const tob1 = Tob1("tob1.dat");
      TMDIChild *const binary = Open(tob1);
      ASSERT_NE(binary, nullptr);
      Loaded(*binary);
      iViewFile *const file = binary->GetViewFile();
      EXPECT_EQ(file->GetFileType(), ftTOB1);
      ViewGridModel const &grid = binary->QelViewGrid->Model();
      EXPECT_EQ(grid.FixedRows(), 3);
      EXPECT_TRUE(grid.HeaderRowsShown());
      for(std::int32_t column = 0; column <= static_cast<std::int32_t>(file->GetMaxColumns()); ++column)
      {
         EXPECT_EQ(grid.CellText(0, column), file->GetFieldName(column)) << column;
         EXPECT_EQ(grid.CellText(1, column), file->GetFieldUnits(column)) << column;
         EXPECT_EQ(grid.CellText(2, column), file->GetProcessString(column)) << column;
      }
      EXPECT_FALSE(file->GetFieldUnits(1).empty() && file->GetProcessString(1).empty());
      EXPECT_EQ(grid.CellText(3, 1), file->GetElement(1, 1));
      EXPECT_EQ(binary->GetTitle(), "tob1.dat  (No Graph Associated)   100 Records ");
      Settle(*frame);
      EXPECT_EQ(binary->QelViewGrid->GetTopRow(), 3);
      EXPECT_TRUE(said.empty()) << said.front();
      Shoot("table-tob1-header.png");
   }

   TEST_F(TableWindowsTest, RefusedFilesSayWhyAndLeaveNoWindow)
   {
      std::string const broken = Tob1("broken.dat", Datagen::TobFlaw::header_cut);
      std::string const xml = Path("data.xml");
      testsupport::write_file(xml, "<?xml version=\"1.0\"?>\n<csixml version=\"1.0\"></csixml>\n");
      EXPECT_EQ(Open(broken), nullptr);
      EXPECT_EQ(Open(xml), nullptr);
      testsupport::pump_wx();
      EXPECT_EQ(said, (std::vector<std::string>{"Invalid TOB file structure.", "Unknown file type."}));
      EXPECT_TRUE(testsupport::pump_wx_until([this] { return frame->GetNotebook()->GetPageCount() == 0; }));
      EXPECT_EQ(controller->GetViewFileCount(), 0);
      EXPECT_EQ(controller->GetActiveViewFile(), nullptr);
      EXPECT_EQ(controller->OpenFileCount(), 0);
      // Refused, they stay in the recent files as they were: nothing was added.
      EXPECT_TRUE(controller->GetRecentFiles().empty());
   }

   TEST_F(TableWindowsTest, AReadProblemClosesTheWindowOfItsFileAloneAndReleasesTheFile)
   {
      TMDIChild *const first = Open(Toa5("first.dat", 50));
      TMDIChild *const second = Open(Toa5("second.dat", 50));
      ASSERT_TRUE(first != nullptr && second != nullptr);
      Loaded(*first);
      Loaded(*second);
      iViewFile *const file = first->GetViewFile();
      Heard gone(TMessageSet{ViewMessage::FileClosing});
      file->Subscribe(&gone);
      std::string const problem = "Error reading TOA5 File";
      file->NotifySubscribers(file->FileObject(), ViewFileMessage::HeaderUnreadable,
         reinterpret_cast<TObserverTag>(problem.c_str()));
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return frame->GetNotebook()->GetPageCount() == 1; }));
      testsupport::pump_wx();
      EXPECT_EQ(frame->GetNotebook()->GetPage(0), second);
      EXPECT_EQ(controller->OpenFileCount(), 1);
      // The file was closed and released with its window.
      EXPECT_EQ(controller->GetViewFileCount(), 1);
      EXPECT_EQ(controller->GetViewFile(0), second->GetViewFile());
      EXPECT_GE(gone.Count(ViewMessage::FileClosing), 1u);
      ASSERT_EQ(controller->GetRecentFiles().size(), 1u);
      EXPECT_EQ(controller->GetRecentFiles()[0].Line, Path("first.dat"));
   }

   TEST_F(TableWindowsTest, PageKeysStayWithinTheFile)
   {
      TMDIChild *const one = Open(Toa5("one.dat", 1));
      ASSERT_NE(one, nullptr);
      Loaded(*one);
      Settle(*frame);
      EXPECT_EQ(one->GetViewFile()->GetTotalLines(), 1u);
      EXPECT_TRUE(Press(*one, WXK_PAGEUP));
      EXPECT_EQ(one->QelViewGrid->GetTopRow(), 1);
      EXPECT_TRUE(Press(*one, WXK_PAGEDOWN));
      EXPECT_EQ(one->QelViewGrid->GetTopRow(), 1);
      EXPECT_EQ(one->QelViewGrid->Selection().Top, 1);

      TMDIChild *const many = Open(Toa5("many.dat", 1000));
      ASSERT_NE(many, nullptr);
      Loaded(*many);
      Settle(*frame);
      std::int32_t const visible = many->QelViewGrid->VisibleRowCount();
      ASSERT_GT(visible, 5);
      EXPECT_TRUE(Press(*many, WXK_PAGEDOWN));
      EXPECT_EQ(many->QelViewGrid->GetTopRow(), 1 + visible);
      EXPECT_EQ(many->QelViewGrid->Selection().Top, 1 + visible);
      EXPECT_TRUE(Press(*many, WXK_PAGEDOWN));
      EXPECT_EQ(many->QelViewGrid->GetTopRow(), 1 + 2 * visible);
      EXPECT_TRUE(Press(*many, WXK_PAGEUP));
      EXPECT_TRUE(Press(*many, WXK_PAGEUP));
      EXPECT_TRUE(Press(*many, WXK_PAGEUP));
      EXPECT_EQ(many->QelViewGrid->GetTopRow(), 1);
      // With Shift or Ctrl they are the grid's.
      EXPECT_FALSE(Press(*many, WXK_PAGEDOWN, false, true));
      EXPECT_FALSE(Press(*many, WXK_PAGEDOWN, true));

      // The wheel: a row a notch, the last page whole, never above the first.
      Wheel(*many, 3);
      EXPECT_EQ(many->QelViewGrid->GetTopRow(), 4);
      Wheel(*many, -10);
      EXPECT_EQ(many->QelViewGrid->GetTopRow(), 1);
      std::int32_t const last = 1 + 1000 - visible;
      many->QelViewGrid->SetTopRow(last - 1);
      Wheel(*many, 5);
      EXPECT_EQ(many->QelViewGrid->GetTopRow(), last);
   }

   TEST_F(TableWindowsTest, BookmarksComeBackByTheirNumberAndAMissingOneDoesNothing)
   {
      TMDIChild *const form = Open(Toa5("marks.dat", 500));
      ASSERT_NE(form, nullptr);
      Loaded(*form);
      Settle(*frame);
      form->QelViewGrid->SetTopRow(40);
      Settle(*form);
      EXPECT_FALSE(Press(*form, '3', true));
      EXPECT_EQ(form->QelViewGrid->GetTopRow(), 40);
      EXPECT_TRUE(form->ViewGridTrack->BookmarkList().empty());
      Press(*form, '3', true, true);
      EXPECT_EQ(form->ViewGridTrack->BookmarkList(), (TIntArray{3}));
      form->QelViewGrid->SetTopRow(200);
      Settle(*form);
      Press(*form, '3', true);
      EXPECT_EQ(form->QelViewGrid->GetTopRow(), 40);
      // Another number, at another row.
      form->QelViewGrid->SetTopRow(100);
      Press(*form, '7', true, true);
      Press(*form, '3', true);
      Press(*form, '7', true);
      EXPECT_EQ(form->QelViewGrid->GetTopRow(), 100);
   }

   TEST_F(TableWindowsTest, ClosingReturnsTheFileToTheRecentListUnlessItIsListedInAnyLetterCase)
   {
      std::string const listed = Toa5("Listed.dat", 5);
      std::string const other = Toa5("other.dat", 5);
      Datagen::CsvOptions csv;
      csv.quoted_stamps = true;
      csv.varying = true;
      std::string const table = Path("table.csv");
      Datagen::write_csv(table, csv);
      std::vector<TRecentEntry> &recent = controller->GetRecentFiles();
      for(std::string const &path: {listed, other, table})
      {
         TMDIChild *const form = Open(path);
         ASSERT_NE(form, nullptr) << path;
         Loaded(*form);
      }
      // The open took them out of the list; this one is back in, in upper case.
      recent = {{"/elsewhere/a.dat", vmText}, {Path("LISTED.DAT"), vmGrid}};
      std::vector<TRecentEntry> const before = recent;
      Window(0, 3)->Close();
      Window(0, 2);
      EXPECT_EQ(recent, before);
      // Otherwise it is the newest entry.
      Window(0, 2)->Close();
      Window(0, 1);
      ASSERT_EQ(recent.size(), 3u);
      EXPECT_EQ(recent.back(), (TRecentEntry{other, vmGrid}));
      // A CSV file comes back as one.
      Window(0, 1)->Close();
      Window(0, 0);
      ASSERT_EQ(recent.size(), 4u);
      EXPECT_EQ(recent.back(), (TRecentEntry{table, vmCSV}));
      EXPECT_EQ(controller->GetViewFileCount(), 0);
      EXPECT_EQ(controller->OpenFileCount(), 0);
   }

   TEST_F(TableWindowsTest, AClosingWindowTellsItsFilesObserversAndItsOwnAndLetsTheFileGo)
   {
      TMDIChild *const form = Open(Toa5("told.dat", 20));
      ASSERT_NE(form, nullptr);
      Loaded(*form);
      iViewFile *const file = form->GetViewFile();
      Heard of_file(TMessageSet{ViewMessage::FileClosing}), of_window(TMessageSet{ViewMessage::FileClosing});
      file->Subscribe(&of_file);
      form->Subscribe(&of_window);
      Heard of_controller(TMessageSet{ShellMessage::DocumentWindowClosed, ViewMessage::ActiveFileChanged});
      controller->Subscribe(&of_controller);
      form->Close();
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return frame->GetNotebook()->GetPageCount() == 0; }));
      testsupport::pump_wx();
      // The window's 70 to the file's observers and its own, the file as data;
      // then the file's own as it goes.
      ASSERT_GE(of_file.tags.size(), 2u);
      EXPECT_EQ(of_file.tags[0], InterfaceTag(file));
      EXPECT_EQ(of_window.tags, (std::vector<TObserverTag>{InterfaceTag(file)}));
      EXPECT_GE(of_controller.Count(ShellMessage::DocumentWindowClosed), 1u);
      EXPECT_EQ(of_controller.tags.back(), 0u) << "no active file";
      EXPECT_EQ(controller->GetActiveViewFile(), nullptr);
      EXPECT_EQ(controller->GetSelectionHolder(), nullptr);
      controller->UnSubscribe(&of_controller);
   }

   TEST_F(TableWindowsTest, TheWindowsKeysTheirConditionsAndTheGridsOwn)
   {
      controller->SetShowHeader(true);
      TMDIChild *const form = Open(Toa5("keys.dat", 300));
      ASSERT_NE(form, nullptr);
      Loaded(*form);
      Settle(*frame);
      TQelViewGrid *const grid = form->QelViewGrid;
      ASSERT_EQ(grid->GetTopRow(), 3);
      // Ctrl+Home at the first record below the header rows stays.
      EXPECT_TRUE(Press(*form, WXK_HOME, true));
      EXPECT_EQ(grid->GetTopRow(), 3);
      grid->SetTopRow(10);
      EXPECT_FALSE(Press(*form, WXK_HOME, true));

      // Ctrl+F8: the record-number test.
      said.clear();
      Press(*form, WXK_F8, true);
      EXPECT_EQ(said, (std::vector<std::string>{"No Incongruities"}));

      // Ctrl+G and Ctrl+L click "New Line Graph" only while it is enabled.
      int clicks = 0;
      frame->Bind(wxEVT_TOOL, [&](wxCommandEvent &) { ++clicks; }, TMainForm::idGraph);
      frame->ToolBar()->EnableTool(TMainForm::idGraph, false);
      Press(*form, 'G', true);
      EXPECT_EQ(clicks, 0);
      frame->ToolBar()->EnableTool(TMainForm::idGraph, true);
      Press(*form, 'G', true);
      Press(*form, 'L', true);
      EXPECT_EQ(clicks, 2);

      // F5: the grid's file reloads. End's release leaves the grid where
      // End took it. Both are traced.
      testsupport::plotwell::TraceChannels channels;
      TTraceListener traced("trace");
      ASSERT_TRUE(traced.Listening());
      Heard reloads(TMessageSet{ViewMessage::FileReloaded});
      iViewFile *const file = form->GetViewFile();
      file->Subscribe(&reloads);
      Press(*form, WXK_F5);
      EXPECT_EQ(reloads.Count(ViewMessage::FileReloaded), 1u);
      file->UnSubscribe(&reloads);
      Loaded(*form);
      Press(*form, WXK_END, true);
      std::int32_t const bottom = grid->GetTopRow();
      EXPECT_GT(bottom, 200);
      EXPECT_EQ(grid->GetTopRow(), bottom);
      std::vector<std::string> lines;
      while(std::optional<std::string> const line = traced.Receive(std::chrono::milliseconds(0)))
         lines.push_back(*line);
      auto has = [&lines](std::string const &start) {
         return std::any_of(lines.begin(), lines.end(), [&](std::string const &l) { return l.rfind(start, 0) == 0; });
      };
      EXPECT_TRUE(has("QelViewGridKeyDown F5: reloading " + Path("keys.dat")));
      EXPECT_TRUE(has("QelViewGridKeyUp End"));
   }

   TEST_F(TableWindowsTest, TheSelectedSelectionGoesToTheClipboardAndABorderClickShowsItsRecord)
   {
      struct Clipboard: iTextClipboard
      {
         void SetText(std::string const &text) override { texts.push_back(text); }
         std::vector<std::string> texts;
      } clipboard;
      iTextClipboard *const before = SetTextClipboard(&clipboard);
      TMDIChild *const form = Open(Toa5("copy.dat", 20));
      ASSERT_NE(form, nullptr);
      Loaded(*form);
      iViewFile *const file = form->GetViewFile();
      // Nothing held: nothing copied.
      form->CopySelectionsToClipboard();
      EXPECT_TRUE(clipboard.texts.empty());
      iSelectionHolder *const holder = form->QelViewGrid->Model().GetSelectionHolder();
      iViewSelection *const column = holder->NewSelection(file, 2, 1, 5);
      holder->AddSelection(column);
      file->SetSelectedSelection(column);
      form->CopySelectionsToClipboard();
      ASSERT_EQ(clipboard.texts.size(), 1u);
      EXPECT_NE(clipboard.texts[0].find(Datagen::toa5_value({}, 0, 2)), std::string::npos) << clipboard.texts[0];
      SetTextClipboard(before);

      auto record_views = [] {
         std::vector<TRecordViewForm *> views;
         for(wxWindow *window: wxTopLevelWindows)
            if(auto *const view = dynamic_cast<TRecordViewForm *>(window); view != nullptr && !view->IsBeingDeleted())
               views.push_back(view);
         return views;
      };
      // Beside a header row there is no record.
      form->BorderClick(0);
      EXPECT_TRUE(record_views().empty());
      form->BorderClick(4);
      ASSERT_EQ(record_views().size(), 1u);
      // The record view goes with its file.
      CloseAll();
      EXPECT_TRUE(testsupport::pump_wx_until([&] { return record_views().empty(); }));
   }

   TEST_F(TableWindowsTest, DeleteAndTheArrowsWithCtrlWorkOnTheSelectedSelection)
   {
      TMDIChild *const form = Open(Toa5("selections.dat", 100));
      ASSERT_NE(form, nullptr);
      Loaded(*form);
      iViewFile *const file = form->GetViewFile();
      iSelectionHolder *const holder = form->QelViewGrid->Model().GetSelectionHolder();
      ASSERT_NE(holder, nullptr);
      EXPECT_EQ(holder, controller->GetNone());
      iViewSelection *const row = holder->NewRowSelection(file, 10, 1, 3);
      holder->AddSelection(row);
      iViewSelection *const column = holder->NewSelection(file, 2, 1, 50);
      holder->AddSelection(column);
      EXPECT_EQ(form->SelectionCount(), 2);

      // Ctrl+Up moves nothing out of moving mode; 188, which the file also
      // sends as its selection is chosen, starts it.
      file->SetSelectedSelection(row);
      EXPECT_TRUE(form->SelectionMoving());
      Press(*form, WXK_ESCAPE);
      EXPECT_FALSE(form->SelectionMoving());
      std::uint32_t const start = row->GetStartRow();
      Press(*form, WXK_UP, true);
      EXPECT_EQ(row->GetStartRow(), start);
      form->ObserverNotify(nullptr, ViewMessage::SelectedSelectionChanged, InterfaceTag(row));
      EXPECT_TRUE(form->SelectionMoving());
      Press(*form, WXK_UP, true);
      EXPECT_EQ(row->GetStartRow(), start - 1);
      EXPECT_EQ(row->GetStopRow(), start - 1);
      Press(*form, WXK_DOWN, true);
      Press(*form, WXK_DOWN, true);
      EXPECT_EQ(row->GetStartRow(), start + 1);
      EXPECT_EQ(row->GetRowIndex(), static_cast<std::int32_t>(start + 1));
      // Not above the first record.
      row->SetStartRow(1);
      row->SetStopRow(1);
      Press(*form, WXK_UP, true);
      EXPECT_EQ(row->GetStartRow(), 1u);
      Press(*form, WXK_ESCAPE);
      EXPECT_FALSE(form->SelectionMoving());

      // Delete takes the selected selection out of the holder; then the
      // file's first selection in the selected holder is its selected one.
      file->SetSelectedSelection(column);
      Press(*form, WXK_DELETE);
      EXPECT_FALSE(holder->ContainsSelection(column));
      EXPECT_EQ(form->SelectionCount(), 1);
      EXPECT_EQ(file->GetStoredSelectedSelection(), nullptr);
      EXPECT_EQ(file->GetSelectedSelection(), row);
      Press(*form, WXK_DELETE);
      EXPECT_EQ(form->SelectionCount(), 0);
      EXPECT_EQ(file->GetSelectedSelection(), nullptr);
      // With none held nothing happens.
      Press(*form, WXK_DELETE);
      EXPECT_EQ(form->SelectionCount(), 0);
   }

   TEST_F(TableWindowsTest, TheControllersNewsReachTheCaptionTheHolderAndTheShading)
   {
      TMDIChild *const form = Open(Toa5("news.dat", 30));
      ASSERT_NE(form, nullptr);
      Loaded(*form);
      EXPECT_FALSE(form->Associated());
      EXPECT_FALSE(form->GetRowShading());
      controller->SetRowShading(true);
      EXPECT_TRUE(form->GetRowShading());
      // A graph model made: the caption without "(No Graph Associated)".
      iBaseGraphModel *const model = controller->GetNone();
      controller->NotifySubscribers(controller.get(), ViewMessage::GraphModelSelected, InterfaceTag(model));
      EXPECT_TRUE(form->Associated());
      EXPECT_EQ(form->GetTitle(), "news.dat");
      form->GetViewFile()->NotifySubscribers(form->GetViewFile()->FileObject(), ViewMessage::LineCountChanged, 30);
      EXPECT_EQ(form->GetTitle(), "news.dat   30 Records");
      EXPECT_EQ(form->GetFilename(), "news.dat");
   }

   TEST_F(TableWindowsTest, ActivationMakesTheFileActiveAndTheWindowsStatesKeepTheSetting)
   {
      TMDIChild *const first = Open(Toa5("a.dat", 10));
      TMDIChild *const second = Open(Toa5("b.dat", 10));
      ASSERT_TRUE(first != nullptr && second != nullptr);
      Loaded(*first);
      Loaded(*second);
      Heard active(TMessageSet{ViewMessage::ActiveFileChanged});
      controller->Subscribe(&active);
      wxActivateEvent activate(wxEVT_ACTIVATE, true);
      first->ProcessWindowEvent(activate);
      EXPECT_EQ(controller->GetActiveViewFile(), first->GetViewFile());
      EXPECT_EQ(active.tags.back(), InterfaceTag(first->GetViewFile()));
      EXPECT_EQ(controller->GetSelectionHolder(), first->QelViewGrid->Model().GetSelectionHolder());

      // The states a tabbed window never reaches, told by hand.
      controller->SetMDIChildrenMaximized(false);
      first->Maximized();
      EXPECT_TRUE(controller->GetMDIChildrenMaximized());
      second->FormResize(TMDIChild::TWindowState::Normal);
      EXPECT_FALSE(controller->GetMDIChildrenMaximized());
      EXPECT_EQ(controller->GetActiveViewFile(), second->GetViewFile());
      first->FormResize(TMDIChild::TWindowState::Minimized);
      EXPECT_EQ(controller->GetActiveViewFile(), second->GetViewFile());
      second->FormResize(TMDIChild::TWindowState::Minimized);
      EXPECT_EQ(controller->GetActiveViewFile(), nullptr);
      controller->UnSubscribe(&active);
   }

   TEST_F(TableWindowsTest, ANewWindowBeforeItsFile)
   {
      auto *const form = new TMDIChild(frame.get());
      testsupport::pump_wx();
      EXPECT_EQ(form->GetTitle(), "Unassociated");
      EXPECT_EQ(form->GetName(), "MDIChild");
      EXPECT_EQ(form->Kind(), TWindowKind::Table);
      EXPECT_EQ(form->GetViewFile(), nullptr);
      EXPECT_EQ(form->QelViewGrid->GetColCount(), 12);
      EXPECT_EQ(form->QelViewGrid->GetColWidth(11), 128);
      EXPECT_EQ(form->ViewGridTrack->GetSize().GetWidth(), TViewGridTrack::TrackWidth);
      EXPECT_EQ(form->ViewGridTrack->GetBackgroundColour(),
         Chart::WxColour(Chart::ActiveStyle().ToolBarGradientBase));
      EXPECT_EQ(form->GetSubscribedMessages(),
         (TMessageSet{95, 96, 185, 186, 188, 195, 217, 219, 225, 232}));
      // Closed unloaded it leaves the controller as it was.
      form->Close();
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return frame->GetNotebook()->GetPageCount() == 0; }));
      EXPECT_EQ(controller->GetViewFileCount(), 0);
      EXPECT_TRUE(controller->GetRecentFiles().empty());
   }

   TEST_F(TableWindowsTest, TheDesktopRecordNamesTheFileAndThePlace)
   {
      TMDIChild *const form = Open(Toa5("desk.dat", 3));
      ASSERT_NE(form, nullptr);
      Loaded(*form);
      pugi::xml_document document;
      pugi::xml_node node = document.append_child("desktop");
      form->WriteToXMLFile(node);
      form->LoadFromXMLFile(node);
      pugi::xml_node const record = node.child("form");
      ASSERT_TRUE(record);
      EXPECT_EQ(std::string(record.attribute("filename").value()), Path("desk.dat"));
      wxRect const bounds = form->GetRect();
      EXPECT_EQ(record.attribute("top").as_int(), bounds.y);
      EXPECT_EQ(record.attribute("left").as_int(), bounds.x);
      EXPECT_EQ(record.attribute("width").as_int(), bounds.width);
      EXPECT_EQ(record.attribute("height").as_int(), bounds.height);
      EXPECT_EQ(std::distance(node.begin(), node.end()), 1);
   }

   TEST_F(TableWindowsTest, TheGridTakesTheSettingsFontColourAndLockedTimeStamp)
   {
      controller->SetLockTimeStamp(true);
      controller->SetBackgroundColor(0xE0FFFF);
      Datagen::Toa5Options options;
      options.fields = 40;
      TMDIChild *const form = Open(Toa5("wide.dat", 40, options));
      ASSERT_NE(form, nullptr);
      Loaded(*form);
      Settle(*frame);
      TQelViewGrid *const grid = form->QelViewGrid;
      EXPECT_EQ(grid->GetGridColor(), 0xE0FFFFu);
      EXPECT_EQ(grid->GetFixedCols(), 1);
      EXPECT_EQ(grid->GetFont().GetPointSize(), 8);
      {
         wxClientDC dc(grid);
         dc.SetFont(grid->GetFont());
         EXPECT_EQ(grid->GetRowHeight(), dc.GetTextExtent("Mg~`|").GetHeight() + 1);
      }
      // Scrolled sideways the time stamp stays at the left edge.
      grid->SetLeftCol(5);
      Settle(*form);
      EXPECT_EQ(grid->GetLeftCol(), 5);
      EXPECT_EQ(grid->TranslatePoint({2, 2 * grid->GetRowHeight() + 2}).x, 0);
      EXPECT_EQ(grid->TranslatePoint({grid->GetColWidth(0) + 2, 2 * grid->GetRowHeight() + 2}).x, 5);
      // The last column can be scrolled into view whole.
      grid->SetLeftCol(grid->GetColCount() - 1);
      Settle(*form);
      std::int32_t const last = grid->GetColCount() - 1;
      std::int32_t x = grid->GetColWidth(0);
      for(std::int32_t c = grid->GetLeftCol(); c < last; ++c)
         x += grid->GetColWidth(c);
      EXPECT_LE(x + grid->GetColWidth(last), grid->GetClientSize().GetWidth());
      Shoot("table-locked-time-stamp.png");

      // Off: the column scrolls with the others.
      controller->SetLockTimeStamp(false);
      TMDIChild *const free = Open(Toa5("free.dat", 40, options));
      ASSERT_NE(free, nullptr);
      EXPECT_EQ(free->QelViewGrid->GetFixedCols(), 0);
   }
}
