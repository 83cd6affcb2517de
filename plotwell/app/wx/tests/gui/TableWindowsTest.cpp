/*
 * Drives the program's table windows from end to end: a test writes a TOA5, TOB1 or CSV file,
 * opens it through the main window, sends made-up wx events and checks the grid, the caption, the
 * file and the controller. Loading, closing and activation may finish after the call that starts
 * them, so tests pump the event loop until a condition holds before they look. Answers to menus
 * and dialogs have to be queued before the action that opens them. The second fixture,
 * TableMenuTest, extends the first with pop-up menu presses, main menu commands and a file of text
 * cells. Grid rows count the header rows from 0, so record 1 is on row 1, or on row 3 while the
 * full header is shown.
 */
#include "plotwell/app/wx/DocumentWindows.h"
#include "plotwell/app/wx/GraphWindowFactory.h"
#include "plotwell/app/wx/MDIChild.h"
#include "plotwell/app/wx/MDITextForm.h"
#include "plotwell/app/wx/MainForm.h"
#include "plotwell/app/wx/tests/gui/ProgramWindows.h"

#include "plotwell/app/ShellMessages.h"
#include "plotwell/app/TViewController.h"
#include "plotwell/datafiles/TColumnSettingsObject.h"
#include "plotwell/datafiles/wx/CSVImportForm.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/TBaseGraphModel.h"
#include "plotwell/graphs/chart/wx/SystemColours.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/graphs/TextClipboard.h"
#include "plotwell/runtime/QelMessageServices.h"
#include "plotwell/runtime/TObserver.h"
#include "plotwell/runtime/TTraceListener.h"
#include "plotwell/widgets/wx/FormatForm.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"
#include "plotwell/widgets/wx/TRecordViewForm.h"
#include "plotwell/widgets/wx/TSelectionDefinitionForm.h"
#include "plotwell/widgets/wx/TViewGridTrack.h"

#include "platform/wx/WxMessagePump.h"

#include "testsupport/BuildScale.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"
#include "testsupport/plotwell/BusyLog.h"
#include "testsupport/plotwell/OtherMakerCsv.h"
#include "testsupport/plotwell/TraceChannels.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include "tools/datagen/TextWriters.h"
#include "tools/datagen/Toa5Writer.h"
#include "tools/datagen/TobWriter.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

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
      // The set decides which messages arrive at all. Tests that look at tags.back() or compare
      // the whole list narrow it, so that unrelated messages can't get in between.
      explicit Heard(TMessageSet set = TMessageSet::All()) { SetSubscribedMessages(set); }
      void ObserverNotify(TObject *, std::uint32_t message, TObserverTag tag) override
      {
         // Both lists grow together, so the same index in messages and tags is one notification. A
         // tag that carries a pointer is kept as a bare value: compare it, but don't follow it
         // once the sender has returned.
         messages.push_back(message);
         tags.push_back(tag);
      }
      std::size_t Count(std::uint32_t message) const
      {
         // std::count gives a signed difference, hence the cast to the unsigned type the tests
         // compare with.
         return static_cast<std::size_t>(std::count(messages.begin(), messages.end(), message));
      }
      std::vector<std::uint32_t> messages;
      std::vector<TObserverTag> tags;
   };

   // Keeps what is put on the clipboard, installed for its lifetime.
   struct RecordingClipboard: iTextClipboard
   {
      // Installing hands back the clipboard that was in place, and the destructor puts that one
      // back. Two recorders alive at once therefore have to go in reverse order of their making.
      RecordingClipboard(): before(SetTextClipboard(this)) {}
      ~RecordingClipboard() override { SetTextClipboard(before); }
      // What is installed is the address of this very object, and a copy's destructor would
      // restore the old clipboard too early, so copying is ruled out.
      RecordingClipboard(RecordingClipboard const &) = delete;
      RecordingClipboard &operator=(RecordingClipboard const &) = delete;
      void SetText(std::string const &text) override { texts.push_back(text); }
      iTextClipboard *before = nullptr;
      std::vector<std::string> texts;
   };

   // The record views that are open.
   std::vector<TRecordViewForm *> RecordViews()
   {
      std::vector<TRecordViewForm *> views;
      // wx destroys top-level windows with a delay, so a closed view can stay in this list for a
      // while. Those being deleted are passed over, which lets a test wait until the result is
      // empty.
      for(wxWindow *window: wxTopLevelWindows)
         if(auto *const view = dynamic_cast<TRecordViewForm *>(window); view != nullptr && !view->IsBeingDeleted())
            views.push_back(view);
      return views;
   }

   // The table window's file and its grid over the real controller, readers
   // and main window, as the program has them.
   struct TableWindowsTest: ::testing::Test, mainform_tests::ProgramWindows
   {
      // The window at the index of the controller's list of windows, once
      // the windows before it that were closed have gone.
      TMDIChild *Window(std::int32_t index, std::int32_t count)
      {
         // A closed window leaves the controller's list later, and the indexes behind it then move
         // down. Waiting for the expected count first makes the index mean the same window each
         // time. EXPECT is used because ASSERT can't leave a function that returns a value.
         EXPECT_TRUE(testsupport::pump_wx_until([&] { return controller->OpenFileCount() == count; }));
         return dynamic_cast<TMDIChild *>(controller->GetViewForm(index));
      }

      std::string Toa5(char const *name, std::uint64_t lines, Datagen::Toa5Options options = {})
      {
         // The parameter wins over whatever line count the options carry. They are a copy, so the
         // caller can still pass its own to toa5_value to learn the expected cells.
         options.lines = lines;
         std::string const path = Path(name);
         Datagen::write_toa5(path, options);
         return path;
      }

      std::string Tob1(char const *name, Datagen::TobFlaw flaw = Datagen::TobFlaw::none)
      {
         // The number of records is left at the writer's default, which the caption test below
         // expects to be 100. A flaw other than none writes a file meant to be refused.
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
         // A refusal is recognised by the count of open files not growing, and gives null. A new
         // window is the last in the controller's list. The cast also gives null for a window of
         // another kind, so a text view can't be opened through here.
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
         // Makes a fresh event for each stage, because the handling of one leaves its state, such
         // as being skipped, in the event object.
         auto event = [&](wxEventType type) {
            wxKeyEvent e(type);
            e.m_keyCode = key;
            e.SetControlDown(ctrl);
            e.SetShiftDown(shift);
            e.SetEventObject(form.QelViewGrid);
            return e;
         };
         // The hook goes first, as for a real key press. When it is handled, neither the press nor
         // the release reaches the grid, so the result tells whether the window or the grid was in
         // charge of the key.
         wxKeyEvent hook = event(wxEVT_CHAR_HOOK);
         if(form.QelViewGrid->ProcessWindowEvent(hook))
            return true;
         // The results of these two are dropped: false means that the hook left the key alone, not
         // that nothing happened. The release is sent as well because the grid acts on it too, as
         // the End trace in the keys test shows.
         wxKeyEvent down = event(wxEVT_KEY_DOWN);
         form.QelViewGrid->GetEventHandler()->ProcessEvent(down);
         wxKeyEvent up = event(wxEVT_KEY_UP);
         form.QelViewGrid->GetEventHandler()->ProcessEvent(up);
         return false;
      }

      static void Wheel(TMDIChild &form, int notches)
      {
         wxMouseEvent event(wxEVT_MOUSEWHEEL);
         // wx counts rotation away from the user as positive, which scrolls up. The sign is turned
         // so that positive notches go down: 3 notches give -360, three steps of the delta of 120,
         // in a single event.
         event.m_wheelRotation = -120 * notches;
         event.m_wheelDelta = 120;
         event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
         event.SetEventObject(form.QelViewGrid);
         form.QelViewGrid->GetEventHandler()->ProcessEvent(event);
      }

      // The record count a caption ends with; -1 for a caption without one.
      static long long CaptionCount(wxString const &caption, std::string const &name)
      {
         // Takes the caption apart as name, fixed text, digits and tail. "tob1.dat  (No Graph
         // Associated)   100 Records " gives 100 for "tob1.dat", while the caption of a load,
         // which starts with the whole path, gives -1.
         std::string const text = caption.utf8_string();
         std::string const head = name + "  (No Graph Associated)   ";
         std::string const tail = " Records ";
         // The size test has to come before the compare: the sizes are unsigned, and a caption
         // shorter than the tail would make the position wrap round to a huge number. It also
         // leaves room for at least one digit.
         if(text.rfind(head, 0) != 0 || text.size() <= head.size() + tail.size()
            || text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
            return -1;
         std::string const digits = text.substr(head.size(), text.size() - head.size() - tail.size());
         // std::stoll would throw on text without a number and would accept a sign or leading
         // blanks. Letting digits alone through keeps -1 free as the answer for "no count".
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
      // Has to exist before Open, since the busy scope it counts begins and ends inside that call.
      testsupport::plotwell::BusyLog busy;
      TMDIChild *const form = Open(path);
      ASSERT_NE(form, nullptr);
      // The wait for the first rows ran in the frame's busy scope.
      EXPECT_EQ(busy.begun, 1);
      EXPECT_EQ(busy.ended, 1);
      iViewFile *const file = form->GetViewFile();
      ASSERT_NE(file, nullptr);
      // Subscribed as soon as Open returns, before the event loop is pumped again: further down
      // each count the caption showed is looked up among those heard here.
      Heard counts(TMessageSet{ViewMessage::LineCountChanged});
      file->Subscribe(&counts);

      // When the open returns: rows 1 to 100, and the caption of the load.
      EXPECT_TRUE(file->GetLoading());
      ASSERT_GE(file->GetTotalLines(), 100u);
      EXPECT_EQ(form->GetTitle(), path + " (No Graph Associated)");
      ViewGridModel const &grid = form->QelViewGrid->Model();
      for(std::uint32_t record = 1; record <= 100; ++record)
      {
         // Column 0 is the time stamp and column 1 the record number, which the writer counts from
         // 0, while grid rows count records from 1. Row 1 therefore shows "0" and row 100 shows
         // "99", and toa5_value takes the same record - 1.
         ASSERT_EQ(grid.CellText(record, 1), std::to_string(record - 1)) << record;
         for(int field = 2; field <= 4; ++field)
            ASSERT_EQ(grid.CellText(record, field), Datagen::toa5_value(options, record - 1, field)) << record;
      }
      EXPECT_EQ(grid.CellText(0, 2), "Value1");
      EXPECT_EQ(form->QelViewGrid->GetTopRow(), 1);
      // GetMaxColumns leaves out the time stamp in column 0, hence one more column in the grid.
      EXPECT_EQ(form->QelViewGrid->GetColCount(), static_cast<std::int32_t>(file->GetMaxColumns()) + 1);

      std::string const name = "CR1000_Table1.dat";
      std::vector<long long> shown;
      while(file->GetLoading())
      {
         // Wakes for a count not yet shown or for the end of the load, whichever comes first.
         // Without the second condition a load that ends between two looks would wait here until
         // the timeout.
         ASSERT_TRUE(testsupport::pump_wx_until(
            [&] {
               long long const n = CaptionCount(form->GetTitle(), name);
               return !file->GetLoading() || (n >= 0 && (shown.empty() || n != shown.back()));
            },
            std::chrono::seconds(60)));
         // Read again because the wait may have ended through the load's end alone. Then there is
         // no new count, and the continue goes back to the loop condition, which decides whether
         // to stop.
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
            // Refresh marks the window and Update paints it on the spot, without a turn of the
            // event loop. Pumping instead could take the next report, and the picture would no
            // longer match the caption printed below.
            frame->Refresh();
            frame->Update();
            wxInitAllImageHandlers();
            wxFileName::Mkdir(APP_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            // Each growing count writes over the same file, so the last one painted stays on disk.
            testsupport::client_picture(*frame).SaveFile(
               wxString(APP_SCREENSHOT_DIR) + "/table-toa5-loading.png", wxBITMAP_TYPE_PNG);
            std::printf("the picture's caption: %s\n", form->GetTitle().utf8_string().c_str());
         }
      }
      // The loop stops on GetLoading alone. Whatever is still queued is handled here before the
      // final caption is read.
      testsupport::pump_wx();
      EXPECT_EQ(CaptionCount(form->GetTitle(), name), lines) << form->GetTitle();
      EXPECT_EQ(form->GetTitle(), name + "  (No Graph Associated)   " + std::to_string(lines) + " Records ");
      // Each count shown was one a report brought, and they only grow.
      ASSERT_GE(counts.tags.size(), 2u);
      EXPECT_EQ(counts.tags.back(), lines);
      for(std::size_t i = 0; i < shown.size(); ++i)
      {
         // The caption is looked at only between turns of the event loop, so several reports may
         // pass unseen. The shown counts are thus checked to be among those reported, not to be
         // the same list.
         EXPECT_NE(std::find(counts.tags.begin(), counts.tags.end(), static_cast<TObserverTag>(shown[i])),
            counts.tags.end()) << shown[i];
         if(i > 0)
         {
            EXPECT_GT(shown[i], shown[i - 1]);
         }
      }
      // The file is still open at the end of the test while counts is a local, so the observer is
      // taken off before it goes out of scope.
      file->UnSubscribe(&counts);
      // gtest evaluates the streamed part only when the check fails, and then said has an entry,
      // so front() isn't called on an empty list. The other tests rely on the same.
      EXPECT_TRUE(said.empty()) << said.front();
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

      // Set before the second file opens, so that its window starts out with the header rows.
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
      // The bound is inclusive because column 0, the time stamp, isn't counted by GetMaxColumns.
      // Rows 0, 1 and 2 hold the names, the units and the process strings.
      for(std::int32_t column = 0; column <= static_cast<std::int32_t>(file->GetMaxColumns()); ++column)
      {
         EXPECT_EQ(grid.CellText(0, column), file->GetFieldName(column)) << column;
         EXPECT_EQ(grid.CellText(1, column), file->GetFieldUnits(column)) << column;
         EXPECT_EQ(grid.CellText(2, column), file->GetProcessString(column)) << column;
      }
      // Keeps the loop above honest: if both texts of column 1 were empty, its comparisons would
      // match blanks with blanks.
      EXPECT_FALSE(file->GetFieldUnits(1).empty() && file->GetProcessString(1).empty());
      // With three fixed rows, 0 to 2, record 1 is on grid row 3. That is also the top row
      // expected below, since the top row counts from the first row that scrolls.
      EXPECT_EQ(grid.CellText(3, 1), file->GetElement(1, 1));
      EXPECT_EQ(binary->GetTitle(), "tob1.dat  (No Graph Associated)   100 Records ");
      Settle(*frame);
      EXPECT_EQ(binary->QelViewGrid->GetTopRow(), 3);
      EXPECT_TRUE(said.empty()) << said.front();
      Shoot("table-tob1-header.png");
   }

   // Import CSV of another maker's file: the names over their columns, the
   // data lines as its records, the day-first stamps read, and Ctrl+End at
   // the last record.
   TEST_F(TableWindowsTest, AnotherMakersCsvImportsWithItsNamesAndRecordsAndEndsAtItsLastRecord)
   {
      using testsupport::plotwell::OtherMakerCsv;
      int const lines = 2640;
      std::string const path = Path("other.csv");
      testsupport::write_file(path, OtherMakerCsv::text(lines));
      testsupport::ModalAnswers modal;
      // Queued before ReOpenCSV, which doesn't return until its modal dialog is closed. The
      // function runs while that dialog is open and has to end it, here by the click on Button1.
      modal.Expect([](wxDialog &dialog) {
         auto &form = dynamic_cast<TCSVImportForm &>(dialog);
         EXPECT_EQ(form.QelNumberEdit1->GetValue(), "2");
         // ASSERT leaves just this function, not the test. It guards the index 1 used on the next
         // line.
         ASSERT_EQ(form.FRadioButtons.size(), 2u);
         EXPECT_TRUE(form.FRadioButtons[1]->GetValue()) << "the names are on the second line";
         testsupport::click(form.Button1);
      });
      frame->ReOpenCSV(path);
      ASSERT_EQ(modal.Shown(), 1);
      ASSERT_EQ(controller->OpenFileCount(), 1);
      TMDIChild *const table = dynamic_cast<TMDIChild *>(controller->GetViewForm(0));
      ASSERT_NE(table, nullptr);
      Loaded(*table);
      Settle(*frame);
      EXPECT_EQ(table->GetTitle(), "other.csv  (No Graph Associated)   2640 Records ");
      ViewGridModel const &grid = table->QelViewGrid->Model();
      std::vector<std::string> const names = OtherMakerCsv::names();
      // The grid shows a name as it stands in the file, so the expected text has the quotes put
      // round it.
      for(std::size_t column = 0; column < names.size(); ++column)
         EXPECT_EQ(grid.CellText(0, static_cast<std::int32_t>(column)), "\"" + names[column] + "\"") << column;
      EXPECT_EQ(grid.CellText(1, 0), OtherMakerCsv::stamp(0));
      EXPECT_EQ(grid.CellText(1, 4), "Logged");
      // The encoded date has no time part, so the first stamp has to be midnight on 1 March 2024.
      // With day and month swapped it would come out as 3 January.
      TDateTime day = 0;
      ASSERT_TRUE(TryEncodeDate(2024, 3, 1, day));
      EXPECT_DOUBLE_EQ(table->GetViewFile()->GetTimeStamp(1), day) << "day first";

      Press(*table, WXK_END, true);
      Settle(*frame);
      TQelViewGrid *const view = table->QelViewGrid;
      // The minus 1 makes this the last visible row itself: with 30 rows visible, a top row of
      // 2611 ends at row 2640.
      std::int32_t const last = view->GetTopRow() + view->VisibleRowCount() - 1;
      EXPECT_GE(last, lines) << "the last record shows";
      EXPECT_LE(view->GetTopRow(), lines);
      EXPECT_GT(view->GetTopRow(), lines - view->VisibleRowCount()) << "and no empty rows below it";
      EXPECT_EQ(grid.CellText(lines, 0), OtherMakerCsv::stamp(lines - 1));
      EXPECT_EQ(grid.CellText(lines, 1), OtherMakerCsv::temperature(lines - 1));
      EXPECT_TRUE(said.empty()) << said.front();
      Shoot("table-csv-other-maker-end.png");
   }

   // One file has its TOB header cut short, the other is XML that isn't opened as a table. Open
   // gives null for both because the count of open files stays as it was.
   TEST_F(TableWindowsTest, RefusedFilesSayWhyAndLeaveNoWindow)
   {
      std::string const broken = Tob1("broken.dat", Datagen::TobFlaw::header_cut);
      std::string const xml = Path("data.xml");
      testsupport::write_file(xml, "<?xml version=\"1.0\"?>\n<csixml version=\"1.0\"></csixml>\n");
      EXPECT_EQ(Open(broken), nullptr);
      EXPECT_EQ(Open(xml), nullptr);
      testsupport::pump_wx();
      // The messages are compared as a whole list, so their order has to follow the two opens and
      // neither file may be reported twice.
      EXPECT_EQ(said, (std::vector<std::string>{"Invalid TOB file structure.", "Unknown file type."}));
      // The pages of refused windows may go after Open has returned, so the notebook is given time
      // to empty before the controller's counts are read.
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
      // Not unsubscribed later on: the file goes with its window while gone is still in scope.
      file->Subscribe(&gone);
      std::string const problem = "Error reading TOA5 File";
      // Stands in for the reader's own report, sent in the name of the file object. The tag is the
      // address of the text, so problem has to stay alive while the message is handled; as a local
      // of the test it does.
      file->NotifySubscribers(file->FileObject(), ViewFileMessage::HeaderUnreadable,
         reinterpret_cast<TObserverTag>(problem.c_str()));
      // One page left of two shows that the window closed. From here on the pointer in file may be
      // stale and isn't used again.
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return frame->GetNotebook()->GetPageCount() == 1; }));
      testsupport::pump_wx();
      EXPECT_EQ(frame->GetNotebook()->GetPage(0), second);
      EXPECT_EQ(controller->OpenFileCount(), 1);
      // The file was closed and released with its window.
      EXPECT_EQ(controller->GetViewFileCount(), 1);
      EXPECT_EQ(controller->GetViewFile(0), second->GetViewFile());
      EXPECT_GE(gone.Count(ViewMessage::FileClosing), 1u);
      // Unlike a refused file, one that had been open goes to the recent list when its window
      // closes. The second file is still open and isn't listed.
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
      // With a single record neither key can move the grid, yet the window takes both, so they
      // don't fall through to the grid.
      EXPECT_TRUE(Press(*one, WXK_PAGEUP));
      EXPECT_EQ(one->QelViewGrid->GetTopRow(), 1);
      EXPECT_TRUE(Press(*one, WXK_PAGEDOWN));
      EXPECT_EQ(one->QelViewGrid->GetTopRow(), 1);
      EXPECT_EQ(one->QelViewGrid->Selection().Top, 1);

      TMDIChild *const many = Open(Toa5("many.dat", 1000));
      ASSERT_NE(many, nullptr);
      Loaded(*many);
      Settle(*frame);
      // The page size depends on the window, so the expected rows are computed from it. With 30
      // rows visible the top row goes 1, 31, 61, and the selection moves with it.
      std::int32_t const visible = many->QelViewGrid->VisibleRowCount();
      ASSERT_GT(visible, 5);
      EXPECT_TRUE(Press(*many, WXK_PAGEDOWN));
      EXPECT_EQ(many->QelViewGrid->GetTopRow(), 1 + visible);
      EXPECT_EQ(many->QelViewGrid->Selection().Top, 1 + visible);
      EXPECT_TRUE(Press(*many, WXK_PAGEDOWN));
      EXPECT_EQ(many->QelViewGrid->GetTopRow(), 1 + 2 * visible);
      EXPECT_TRUE(Press(*many, WXK_PAGEUP));
      EXPECT_TRUE(Press(*many, WXK_PAGEUP));
      // Two pages down and three up: the third has nowhere left to go and has to stop at row 1.
      EXPECT_TRUE(Press(*many, WXK_PAGEUP));
      EXPECT_EQ(many->QelViewGrid->GetTopRow(), 1);
      // With Shift or Ctrl they are the grid's.
      EXPECT_FALSE(Press(*many, WXK_PAGEDOWN, false, true));
      EXPECT_FALSE(Press(*many, WXK_PAGEDOWN, true));

      // The wheel: a row a notch, the last page whole, never above the first.
      Wheel(*many, 3);
      // Three notches from row 1 give row 4. The ten upwards that follow would lead to -6 and stop
      // at 1.
      EXPECT_EQ(many->QelViewGrid->GetTopRow(), 4);
      Wheel(*many, -10);
      EXPECT_EQ(many->QelViewGrid->GetTopRow(), 1);
      // The highest top row that still fills the window: with 1000 records and 30 visible it is
      // 971, showing 971 to 1000.
      std::int32_t const last = 1 + 1000 - visible;
      // Starts one row short of that limit, so five notches may move the grid by just one.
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
      // Lets the window take in the new top row before a key relies on it.
      Settle(*form);
      // Without bookmark 3 the window leaves Ctrl+3 alone, so Press gives false, the grid doesn't
      // move and no bookmark comes into being.
      EXPECT_FALSE(Press(*form, '3', true));
      EXPECT_EQ(form->QelViewGrid->GetTopRow(), 40);
      EXPECT_TRUE(form->ViewGridTrack->BookmarkList().empty());
      // Ctrl with Shift and a digit sets the bookmark of that number at the row now on top, row
      // 40. Ctrl with the digit alone brings that row back to the top, from 200 in the step below.
      Press(*form, '3', true, true);
      EXPECT_EQ(form->ViewGridTrack->BookmarkList(), (TIntArray{3}));
      form->QelViewGrid->SetTopRow(200);
      Settle(*form);
      Press(*form, '3', true);
      EXPECT_EQ(form->QelViewGrid->GetTopRow(), 40);
      // Another number, at another row.
      form->QelViewGrid->SetTopRow(100);
      Press(*form, '7', true, true);
      // Goes to bookmark 3 first, so that the jump to 7 has a way to go; otherwise the grid would
      // already be on row 100.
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
      // A reference to the controller's own list: assigning to it below sets up the list, and
      // later closings show in it directly.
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
      // Windows are closed from the front, so the one to close is at index 0 each time. The number
      // is how many are expected to be open at that moment, and the next call waits until the
      // closed one has gone.
      Window(0, 3)->Close();
      Window(0, 2);
      EXPECT_EQ(recent, before);
      // Otherwise it is the newest entry.
      Window(0, 2)->Close();
      Window(0, 1);
      // The two entries set above and other.dat, which wasn't listed and comes last.
      ASSERT_EQ(recent.size(), 3u);
      EXPECT_EQ(recent.back(), (TRecentEntry{other, vmGrid}));
      // A CSV file comes back as one.
      Window(0, 1)->Close();
      Window(0, 0);
      ASSERT_EQ(recent.size(), 4u);
      // The window was opened with the grid mode, yet the entry says CSV: the mode comes from the
      // kind of file, so that it can be opened again the same way.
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
      // Two observers for the same message, because the closing window tells its file's observers
      // and its own separately. The second is compared as a whole list, so it may be told exactly
      // once.
      Heard of_file(TMessageSet{ViewMessage::FileClosing}), of_window(TMessageSet{ViewMessage::FileClosing});
      file->Subscribe(&of_file);
      form->Subscribe(&of_window);
      // Hears two kinds of message, so tags.back() below belongs to whichever came last. It has to
      // be 0, which is the news that no file is active.
      Heard of_controller(TMessageSet{ShellMessage::DocumentWindowClosed, ViewMessage::ActiveFileChanged});
      controller->Subscribe(&of_controller);
      form->Close();
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return frame->GetNotebook()->GetPageCount() == 0; }));
      testsupport::pump_wx();
      // The window's 70 to the file's observers and its own, the file as data;
      // then the file's own as it goes.
      ASSERT_GE(of_file.tags.size(), 2u);
      // The file may be gone by now. Its address is compared with the tag and nothing is read
      // through it.
      EXPECT_EQ(of_file.tags[0], InterfaceTag(file));
      EXPECT_EQ(of_window.tags, (std::vector<TObserverTag>{InterfaceTag(file)}));
      EXPECT_GE(of_controller.Count(ShellMessage::DocumentWindowClosed), 1u);
      EXPECT_EQ(of_controller.tags.back(), 0u) << "no active file";
      EXPECT_EQ(controller->GetActiveViewFile(), nullptr);
      EXPECT_EQ(controller->GetSelectionHolder(), nullptr);
      // The controller lives on after this test's locals, unlike the window and its file, whose
      // observers need no such step.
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
      // From row 10 the same key is left to the grid, so Press gives false. The window takes it
      // only while the grid is already at its first record.
      grid->SetTopRow(10);
      EXPECT_FALSE(Press(*form, WXK_HOME, true));

      // Ctrl+F8: the record-number test.
      said.clear();
      Press(*form, WXK_F8, true);
      EXPECT_EQ(said, (std::vector<std::string>{"No Incongruities"}));

      // Ctrl+G and Ctrl+L ask the main window for "New Line Graph", which
      // it runs only while the button is enabled.
      struct TAskedHost: iDocumentHost
      {
         std::vector<int> asked;
         void ShowProgress(std::string const &) override {}
         bool RunEnabledCommand(int id) override
         {
            asked.push_back(id);
            return false;
         }
      } asked;
      ASSERT_EQ(form->Host(), frame.get());
      form->SetHost(&asked);
      Press(*form, 'G', true);
      Press(*form, 'L', true);
      // asked is a local of the test, so the real host has to be back before it goes. The frame is
      // also the one the window had before.
      form->SetHost(frame.get());
      EXPECT_EQ(asked.asked, (std::vector<int>{TMainForm::idNewLineGraph, TMainForm::idNewLineGraph}));
      // The other half of the rule: with its tool button off, the main window refuses the same
      // command.
      frame->ToolBar()->EnableTool(TMainForm::idNewLineGraph, false);
      EXPECT_FALSE(frame->RunEnabledCommand(TMainForm::idNewLineGraph));

      // F5: the grid's file reloads. End's release leaves the grid where
      // End took it. Both are traced.
      testsupport::plotwell::TraceChannels channels;
      // Made before the keys are pressed, since it is meant to catch their traces. The check below
      // tells a listener that doesn't work apart from a trace that was never written.
      TTraceListener traced("trace");
      ASSERT_TRUE(traced.Listening());
      Heard reloads(TMessageSet{ViewMessage::FileReloaded});
      iViewFile *const file = form->GetViewFile();
      file->Subscribe(&reloads);
      Press(*form, WXK_F5);
      EXPECT_EQ(reloads.Count(ViewMessage::FileReloaded), 1u);
      file->UnSubscribe(&reloads);
      // The reload is reported at once, but reading goes on afterwards. End needs the full number
      // of rows to reach the bottom.
      Loaded(*form);
      Press(*form, WXK_END, true);
      std::int32_t const bottom = grid->GetTopRow();
      EXPECT_GT(bottom, 200);
      EXPECT_EQ(grid->GetTopRow(), bottom);
      std::vector<std::string> lines;
      // A wait of zero takes what has already come in and stops at the first empty answer instead
      // of blocking.
      while(std::optional<std::string> const line = traced.Receive(std::chrono::milliseconds(0)))
         lines.push_back(*line);
      // Compares the beginning of a line, so a trace may carry more text after the part asked for.
      auto has = [&lines](std::string const &start) {
         return std::any_of(lines.begin(), lines.end(), [&](std::string const &l) { return l.rfind(start, 0) == 0; });
      };
      EXPECT_TRUE(has("QelViewGridKeyDown F5: reloading " + Path("keys.dat")));
      EXPECT_TRUE(has("QelViewGridKeyUp End"));
   }

   TEST_F(TableWindowsTest, TheSelectedSelectionGoesToTheClipboardAndABorderClickShowsItsRecord)
   {
      RecordingClipboard clipboard;
      TMDIChild *const form = Open(Toa5("copy.dat", 20));
      ASSERT_NE(form, nullptr);
      Loaded(*form);
      iViewFile *const file = form->GetViewFile();
      // Nothing held: nothing copied.
      form->CopySelectionsToClipboard();
      EXPECT_TRUE(clipboard.texts.empty());
      iSelectionHolder *const holder = form->QelViewGrid->Model().GetSelectionHolder();
      // Column 2, records 1 to 5. It is added to the holder and then made the file's selected one,
      // which is the one that gets copied.
      iViewSelection *const column = holder->NewSelection(file, 2, 1, 5);
      holder->AddSelection(column);
      file->SetSelectedSelection(column);
      form->CopySelectionsToClipboard();
      ASSERT_EQ(clipboard.texts.size(), 1u);
      // Looks for the first record's value in column 2. Default options serve here because the
      // file was written with them, apart from its number of lines.
      EXPECT_NE(clipboard.texts[0].find(Datagen::toa5_value({}, 0, 2)), std::string::npos) << clipboard.texts[0];

      // Beside a header row there is no record.
      form->BorderClick(0);
      EXPECT_TRUE(RecordViews().empty());
      // Without the full header, grid row 4 is record 4 and opens a view. Row 0 above is the names
      // row and opens none.
      form->BorderClick(4);
      ASSERT_EQ(RecordViews().size(), 1u);
      // The record view goes with its file.
      CloseAll();
      EXPECT_TRUE(testsupport::pump_wx_until([&] { return RecordViews().empty(); }));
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
      // A row selection next to a column one: the arrow keys are tried on the row and Delete on
      // both.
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
      // Kept as the base of the moves below: one step up gives start - 1, then two down give start
      // + 1.
      std::uint32_t const start = row->GetStartRow();
      Press(*form, WXK_UP, true);
      EXPECT_EQ(row->GetStartRow(), start);
      // Sent by hand, without a sender, since the file already has this selection as its selected
      // one. It turns the moving mode on again after Escape.
      form->ObserverNotify(nullptr, ViewMessage::SelectedSelectionChanged, InterfaceTag(row));
      EXPECT_TRUE(form->SelectionMoving());
      Press(*form, WXK_UP, true);
      EXPECT_EQ(row->GetStartRow(), start - 1);
      // Start and stop have to move together, so that the selection stays one row high.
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
      // The stored selection is cleared, while GetSelectedSelection falls back on the first one
      // held, the row. That is why the next Delete removes the row although nobody chose it, and a
      // third finds nothing.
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
      // Changed on the controller alone: the open window has to learn of it through its
      // subscription.
      controller->SetRowShading(true);
      EXPECT_TRUE(form->GetRowShading());
      // A graph model made: the caption without "(No Graph Associated)".
      iBaseGraphModel *const model = controller->GetNone();
      controller->NotifySubscribers(controller.get(), ViewMessage::GraphModelSelected, InterfaceTag(model));
      EXPECT_TRUE(form->Associated());
      // The new caption starts without a count. It gets one with the next line count message, sent
      // by hand below, and then ends without the blank that follows "Records" in a table without a
      // graph.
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
      // The activation is made by hand and sent to the first window, as the second was opened
      // last.
      wxActivateEvent activate(wxEVT_ACTIVATE, true);
      first->ProcessWindowEvent(activate);
      EXPECT_EQ(controller->GetActiveViewFile(), first->GetViewFile());
      EXPECT_EQ(active.tags.back(), InterfaceTag(first->GetViewFile()));
      // The active window brings its holder along, so commands of the controller work on the same
      // selections that the grid shows.
      EXPECT_EQ(controller->GetSelectionHolder(), first->QelViewGrid->Model().GetSelectionHolder());

      // The states a tabbed window never reaches, told by hand.
      controller->SetMDIChildrenMaximized(false);
      first->Maximized();
      EXPECT_TRUE(controller->GetMDIChildrenMaximized());
      // A normal size clears the setting that Maximized set and makes the window's file the active
      // one, here b.dat.
      second->FormResize(TMDIChild::TWindowState::Normal);
      EXPECT_FALSE(controller->GetMDIChildrenMaximized());
      EXPECT_EQ(controller->GetActiveViewFile(), second->GetViewFile());
      // The first window's file isn't active now, so its minimizing changes nothing. Minimizing
      // the second, whose file is, leaves no active file.
      first->FormResize(TMDIChild::TWindowState::Minimized);
      EXPECT_EQ(controller->GetActiveViewFile(), second->GetViewFile());
      second->FormResize(TMDIChild::TWindowState::Minimized);
      EXPECT_EQ(controller->GetActiveViewFile(), nullptr);
      controller->UnSubscribe(&active);
   }

   TEST_F(TableWindowsTest, ANewWindowBeforeItsFile)
   {
      // There is no delete for this: the parent frame owns the window, and closing it destroys it.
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
      // The exact set of messages a window listens to. A change to the window's subscription has
      // to be made here as well.
      EXPECT_EQ(form->GetSubscribedMessages(),
         (TMessageSet{95, 96, 185, 186, 188, 195, 217, 219, 225, 232}));
      // Closed unloaded it leaves the controller as it was.
      form->Close();
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return frame->GetNotebook()->GetPageCount() == 0; }));
      // No file was loaded, so the controller has none to release and none to put on the recent
      // list.
      EXPECT_EQ(controller->GetViewFileCount(), 0);
      EXPECT_TRUE(controller->GetRecentFiles().empty());
   }

   TEST_F(TableWindowsTest, TheDesktopRecordNamesTheFileAndThePlace)
   {
      TMDIChild *const form = Open(Toa5("desk.dat", 3));
      ASSERT_NE(form, nullptr);
      Loaded(*form);
      pugi::xml_document document;
      // A node of the test's own serves for writing and reading, without a desktop file on disk.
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
      // Writing adds one record and reading it back adds none, so a single child is left.
      EXPECT_EQ(std::distance(node.begin(), node.end()), 1);
   }

   TEST_F(TableWindowsTest, TheGridTakesTheSettingsFontColourAndLockedTimeStamp)
   {
      // Both settings are made before the file opens, so the new window has to pick them up by
      // itself.
      controller->SetLockTimeStamp(true);
      controller->SetBackgroundColor(0xE0FFFF);
      Datagen::Toa5Options options;
      // 40 fields make the table wider than the window, so that there is something to scroll
      // sideways.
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
         // The height is measured with the grid's own font instead of being written down, since it
         // differs between systems. The braces end the device context before the grid is scrolled
         // and painted again.
         wxClientDC dc(grid);
         dc.SetFont(grid->GetFont());
         // The text's inset above it, a pixel below: descenders and underscores whole.
         EXPECT_EQ(grid->GetRowHeight(), ViewGridModel::RowHeightFor(dc.GetTextExtent("Mg~`|_").GetHeight()));
      }
      // Scrolled sideways the time stamp stays at the left edge.
      grid->SetLeftCol(5);
      Settle(*form);
      EXPECT_EQ(grid->GetLeftCol(), 5);
      // The points lie in grid row 2, two pixels inside its top edge. Two pixels from the left is
      // still column 0, and just past its width column 5 follows directly, as columns 1 to 4 are
      // scrolled away beneath it.
      EXPECT_EQ(grid->TranslatePoint({2, 2 * grid->GetRowHeight() + 2}).x, 0);
      EXPECT_EQ(grid->TranslatePoint({grid->GetColWidth(0) + 2, 2 * grid->GetRowHeight() + 2}).x, 5);
      // The last column can be scrolled into view whole.
      grid->SetLeftCol(grid->GetColCount() - 1);
      Settle(*form);
      std::int32_t const last = grid->GetColCount() - 1;
      // Adds up the fixed time stamp and the columns from the left one on, which gives the x where
      // the last column begins. Its right edge has to fall within the client width.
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

   // The table window's pop-up menu, Find and the View menu's settings.
   struct TableMenuTest: TableWindowsTest
   {
      // Takes the answers for pop-up menus and for the Find, colour and font dialogs. The
      // program's own forms are answered through a ModalAnswers in the tests that need them.
      testsupport::DialogAnswers answers;

      // A client point of the cell, with the grid scrolled to its top.
      static wxPoint CellPoint(TMDIChild &form, std::int32_t column, std::int32_t row)
      {
         TQelViewGrid &grid = *form.QelViewGrid;
         // The middle of the row, counted from the top of the grid with header rows included: at a
         // row height of 20, row 5 gives 110. This holds only while the grid isn't scrolled down.
         int const y = row * grid.GetRowHeight() + grid.GetRowHeight() / 2;
         // Asks the grid itself where the column is, in steps of 3 pixels, so widths and fixed
         // columns needn't be known here. The 2 added moves the point off the column's edge.
         for(int x = 1; x < 20000; x += 3)
            if(grid.TranslatePoint({x, y}).x == column)
               return {x + 2, y};
         // Records a failure without ending the test. A point is still returned so that the caller
         // can go on.
         ADD_FAILURE() << "no column " << column;
         return {0, y};
      }

      // A right press and its release at the point; the menu, when it
      // opens, is answered by what the test queued.
      static void RightPress(TMDIChild &form, wxPoint point)
      {
         for(wxEventType type: {wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP})
         {
            wxMouseEvent event(type);
            event.SetPosition(point);
            // wx reports the button as down during the press and as up by the time of its release.
            event.SetRightDown(type == wxEVT_RIGHT_DOWN);
            event.SetEventObject(form.QelViewGrid);
            form.QelViewGrid->GetEventHandler()->ProcessEvent(event);
         }
      }

      // A press whose menu the user closes without a choice.
      void Look(TMDIChild &form, std::int32_t column, std::int32_t row)
      {
         // The menu is still built and its items set before the empty choice closes it, so Enabled
         // and Shown can look at it afterwards.
         answers.Choose(wxID_NONE);
         RightPress(form, CellPoint(form, column, row));
      }
      void Choose(TMDIChild &form, std::int32_t column, std::int32_t row, int item)
      {
         // The menu doesn't return before it is answered, so the choice has to be waiting when the
         // press arrives.
         answers.Choose(item);
         RightPress(form, CellPoint(form, column, row));
      }

      static bool Enabled(TMDIChild &form, int id)
      {
         // Looks at the menu the last press left behind, so a Look or Choose has to come first. An
         // item that isn't there counts as disabled.
         wxMenuItem *const item = form.GridPopupMenu()->FindItem(id);
         return item != nullptr && item->IsEnabled();
      }
      // Tells an item that is missing from one that is merely disabled, which Enabled can't.
      static bool Shown(TMDIChild &form, int id) { return form.GridPopupMenu()->FindItem(id) != nullptr; }

      static std::vector<std::string> Captions(wxMenu &menu)
      {
         std::vector<std::string> captions;
         // GetItemLabelText gives the caption without its accelerator key and ampersand, so the
         // tests can compare plain words.
         for(wxMenuItem const *item: menu.GetMenuItems())
            captions.push_back(item->GetItemLabelText().utf8_string());
         return captions;
      }

      void Menu(int id)
      {
         // Goes to the frame as a chosen menu item would, but doesn't ask whether the item is
         // enabled.
         wxCommandEvent event(wxEVT_MENU, id);
         event.SetEventObject(frame.get());
         frame->ProcessWindowEvent(event);
      }

      // A TOA5 file of two columns of text cells, written without quotes
      // (the table shows a quoted text with its quotes).
      std::string TextToa5(char const *name, std::vector<std::pair<std::string, std::string>> const &cells)
      {
         // The four lines ahead of the records hold the file's origin, the names, the units and
         // the process strings. The pairs end up in columns 2 and 3, after the time stamp and the
         // record number.
         std::string text = "\"TOA5\",\"st\",\"CR1000\",\"1\",\"v\",\"p\",\"1\",\"Table1\"\r\n"
                            "\"TIMESTAMP\",\"RECORD\",\"Name\",\"Note\"\r\n"
                            "\"TS\",\"RN\",\"\",\"\"\r\n"
                            "\"\",\"\",\"Smp\",\"Smp\"\r\n";
         // Records count from 0, and the minute takes the last digit of that count, so stamps
         // repeat from the eleventh record on. The tests use fewer.
         for(std::size_t i = 0; i < cells.size(); ++i)
            text += "\"2020-01-01 00:0" + std::to_string(i % 10) + ":00\"," + std::to_string(i) + "," +
               cells[i].first + "," + cells[i].second + "\r\n";
         std::string const path = Path(name);
         testsupport::write_file(path, text);
         return path;
      }
   };

   TEST_F(TableMenuTest, ThePopUpMenuOpensOnRecordRowsAndEnablesItsItemsByTheRules)
   {
      TMDIChild *const form = Open(Toa5("menu.dat", 5));
      ASSERT_NE(form, nullptr);
      Loaded(*form);
      Settle(*frame);
      // Below the last record: no menu (none is queued, so one would fail).
      RightPress(*form, CellPoint(*form, 2, 6));
      EXPECT_EQ(form->GridPopupMenu(), nullptr);
      RightPress(*form, CellPoint(*form, 2, 9));
      EXPECT_TRUE(answers.Asked().empty());

      // The header row holds no bookmark; a record row does.
      Look(*form, 2, 0);
      ASSERT_NE(form->GridPopupMenu(), nullptr);
      EXPECT_FALSE(Enabled(*form, TMDIChild::idAddBookmark));
      Look(*form, 2, 5);
      EXPECT_TRUE(Enabled(*form, TMDIChild::idAddBookmark));
      // A TOA5 table never offers "Format Column".
      for(std::int32_t column: {0, 1, 2})
      {
         Look(*form, column, 1);
         EXPECT_FALSE(Shown(*form, TMDIChild::idFormatColumn)) << column;
      }
      // Nothing held: the selection items are off, and so are the bookmarks'.
      for(int id: {TMDIChild::idDefineSelection, TMDIChild::idCopySelection, TMDIChild::idClearSelections,
             TMDIChild::idDeleteSelection, TMDIChild::idAddSelectionsToGraph, TMDIChild::idGotoBookmark,
             TMDIChild::idDeleteBookmark, TMDIChild::idDeleteAllBookmarks})
         EXPECT_FALSE(Enabled(*form, id)) << id;
      EXPECT_TRUE(Enabled(*form, TMDIChild::idAutoSize));
      EXPECT_TRUE(Enabled(*form, TMDIChild::idViewRecord));

      // "Add Bookmark" at the press: bookmark 0 on record 2; then 1 and 4 by keys.
      Choose(*form, 1, 2, TMDIChild::idAddBookmark);
      TTrackItem const *const first = form->ViewGridTrack->GetItem(0);
      ASSERT_NE(first, nullptr);
      // The row is kept one higher than the grid row: the press on grid row 2 gives 3. The
      // bookmark test for the full header takes this 1 off again.
      EXPECT_EQ(first->FRowIndex, 3u);
      // The submenus' ids are a first id plus the bookmark's number, so 0 is added here for
      // bookmark 0 and 4 for the jump further down.
      Choose(*form, 1, 2, TMDIChild::idFirstDeleteBookmark + 0);
      EXPECT_EQ(form->ViewGridTrack->GetItem(0), nullptr);
      // AddBookmark takes the number and a height in pixels, not a row, hence the detour through
      // CellPoint.
      form->ViewGridTrack->AddBookmark(1, CellPoint(*form, 0, 1).y);
      form->ViewGridTrack->AddBookmark(4, CellPoint(*form, 0, 4).y);
      Look(*form, 2, 3);
      for(int id: {TMDIChild::idGotoBookmark, TMDIChild::idDeleteBookmark, TMDIChild::idDeleteAllBookmarks})
         EXPECT_TRUE(Enabled(*form, id)) << id;
      std::vector<std::string> const marks = {"Bookmark 1", "Bookmark 4"};
      wxMenu *const go_to = form->GridPopupMenu()->FindItem(TMDIChild::idGotoBookmark)->GetSubMenu();
      wxMenu *const remove = form->GridPopupMenu()->FindItem(TMDIChild::idDeleteBookmark)->GetSubMenu();
      ASSERT_TRUE(go_to != nullptr && remove != nullptr);
      EXPECT_EQ(Captions(*go_to), marks);
      EXPECT_EQ(Captions(*remove), marks);
      // All five rows fit: a jump does nothing.
      Choose(*form, 2, 3, TMDIChild::idFirstGotoBookmark + 4);
      EXPECT_EQ(form->QelViewGrid->GetTopRow(), 1);
      Choose(*form, 2, 3, TMDIChild::idDeleteAllBookmarks);
      EXPECT_TRUE(form->ViewGridTrack->BookmarkList().empty());

      // A selection under the press becomes the selected one; the items follow.
      iViewFile *const file = form->GetViewFile();
      iSelectionHolder *const holder = form->QelViewGrid->Model().GetSelectionHolder();
      iViewSelection *const column = holder->NewSelection(file, 2, 1, 5);
      holder->AddSelection(column);
      iViewSelection *const row = holder->NewRowSelection(file, 4, 1, 3);
      holder->AddSelection(row);
      // The press lies inside the column selection and makes it the selected one. The press on
      // column 0 further down is in neither selection's way, so the row chosen just before stays
      // selected.
      Look(*form, 2, 2);
      EXPECT_EQ(file->GetSelectedSelection(), column);
      for(int id: {TMDIChild::idDefineSelection, TMDIChild::idCopySelection, TMDIChild::idClearSelections,
             TMDIChild::idDeleteSelection})
         EXPECT_TRUE(Enabled(*form, id)) << id;
      file->SetSelectedSelection(row);
      Look(*form, 0, 5);
      // A row selection can be deleted but not defined, so the two items part ways here.
      EXPECT_FALSE(Enabled(*form, TMDIChild::idDefineSelection));
      EXPECT_TRUE(Enabled(*form, TMDIChild::idDeleteSelection));
      // "Clear Selection" takes the selected one, "Clear All Selections" the rest.
      Choose(*form, 0, 5, TMDIChild::idDeleteSelection);
      EXPECT_FALSE(holder->ContainsSelection(row));
      EXPECT_EQ(form->SelectionCount(), 1);
      Choose(*form, 0, 5, TMDIChild::idClearSelections);
      EXPECT_EQ(form->SelectionCount(), 0);
      EXPECT_EQ(file->GetSelectedSelection(), nullptr);

      // "View Record" shows the row pressed.
      Choose(*form, 1, 0, TMDIChild::idViewRecord);
      EXPECT_TRUE(RecordViews().empty());
      Choose(*form, 1, 3, TMDIChild::idViewRecord);
      EXPECT_EQ(RecordViews().size(), 1u);
      CloseAll();
      EXPECT_TRUE(testsupport::pump_wx_until([&] { return RecordViews().empty(); }));
   }

   TEST_F(TableMenuTest, WithHeaderRowsNoneOfTheThreeTakesABookmark)
   {
      controller->SetShowHeader(true);
      TMDIChild *const form = Open(Toa5("headed.dat", 8));
      ASSERT_NE(form, nullptr);
      Loaded(*form);
      Settle(*frame);
      ASSERT_TRUE(form->QelViewGrid->Model().HeaderRowsShown());
      for(std::int32_t row: {0, 1, 2})
      {
         Look(*form, 2, row);
         EXPECT_FALSE(Enabled(*form, TMDIChild::idAddBookmark)) << row;
      }
      Look(*form, 2, 3);
      EXPECT_TRUE(Enabled(*form, TMDIChild::idAddBookmark));
      // The last record is grid row 10; below it nothing opens.
      Look(*form, 2, 10);
      // Menus have been asked for by now, so the check is that their number doesn't grow instead
      // of being zero.
      std::size_t const asked = answers.Asked().size();
      RightPress(*form, CellPoint(*form, 2, 11));
      EXPECT_EQ(answers.Asked().size(), asked);
   }

   TEST_F(TableMenuTest, FormatColumnOnABinaryTableAndItsDialog)
   {
      Datagen::TobOptions options;
      options.format = 1;
      // Two floats, one whole number and two date-times, which gives each rule for "Format Column"
      // a column and "Apply to all" two of a kind.
      options.types = {"IEEE4", "ULONG", "IEEE4", "NSec", "NSec"};
      std::string const path = Path("formats.dat");
      Datagen::write_tob(path, options);
      TMDIChild *const form = Open(path);
      ASSERT_NE(form, nullptr);
      Loaded(*form);
      Settle(*frame);
      iViewFile *const file = form->GetViewFile();
      ASSERT_EQ(file->GetFileType(), ftTOB1);
      // The columns by their settings.
      std::vector<std::int32_t> floats, dates, others;
      for(std::int32_t c = 1; c <= static_cast<std::int32_t>(file->GetMaxColumns()); ++c)
      {
         auto *const setting = dynamic_cast<TColumnSettingsObject *>(file->GetColumnSettings().GetObjectById(c));
         if(setting == nullptr)
            continue;
         (setting->FFormatType == cfFloat ? floats : setting->FFormatType == cfDateTime ? dates : others).push_back(c);
      }
      ASSERT_EQ(floats.size(), 2u);
      ASSERT_EQ(dates.size(), 2u);
      ASSERT_FALSE(others.empty());
      auto setting = [file](std::int32_t c) {
         return dynamic_cast<TColumnSettingsObject *>(file->GetColumnSettings().GetObjectById(c));
      };

      Look(*form, 0, 1);
      EXPECT_TRUE(Shown(*form, TMDIChild::idFormatColumn));
      Look(*form, others.front(), 1);
      EXPECT_FALSE(Shown(*form, TMDIChild::idFormatColumn));
      Look(*form, floats.front(), 1);
      EXPECT_TRUE(Shown(*form, TMDIChild::idFormatColumn));
      Look(*form, dates.back(), 1);
      EXPECT_TRUE(Shown(*form, TMDIChild::idFormatColumn));

      // A cancel leaves every format and the file's date-time format.
      std::string const file_format = file->GetDateTimeString();
      std::string const date_format = setting(dates.front())->GetFormatString();
      testsupport::ModalAnswers forms;
      // Changes the dialog's fields before it cancels, so that anything written through to the
      // columns before OK would be noticed.
      auto cancel = [](wxDialog &dialog) {
         auto &format = static_cast<TFormatForm &>(dialog);
         format.ApplyToAllCheckBox->SetValue(true);
         format.FormatCodeEdit->ChangeValue("hh:nn");
         dialog.EndModal(wxID_CANCEL);
      };
      // One answer for each of the three columns pressed below: the time stamp, a float and a
      // date-time.
      forms.Expect(cancel).Expect(cancel).Expect(cancel);
      for(std::int32_t column: {0, floats.front(), dates.front()})
         Choose(*form, column, 1, TMDIChild::idFormatColumn);
      EXPECT_EQ(forms.Shown(), 3);
      EXPECT_EQ(file->GetDateTimeString(), file_format);
      for(std::int32_t c: dates)
         EXPECT_EQ(setting(c)->GetFormatString(), date_format);
      for(std::int32_t c: floats)
         EXPECT_EQ(setting(c)->GetPlaces(), 2);

      // "Apply to all": every column of the type takes the pressed one's
      // values, which the dialog starts from.
      setting(floats.back())->SetPlaces(5);
      forms.Expect([](wxDialog &dialog) {
         auto &format = static_cast<TFormatForm &>(dialog);
         format.ApplyToAllCheckBox->SetValue(true);
         testsupport::click(format.OKButton);
      });
      Choose(*form, floats.back(), 2, TMDIChild::idFormatColumn);
      for(std::int32_t c: floats)
         EXPECT_EQ(setting(c)->GetPlaces(), 5) << c;
      forms.Expect([](wxDialog &dialog) {
         auto &format = static_cast<TFormatForm &>(dialog);
         // SetValue sends a text event, as typing does, while the ChangeValue used for the
         // cancelled dialog sends none.
         format.FormatCodeEdit->SetValue("hh:nn");
         format.ApplyToAllCheckBox->SetValue(true);
         testsupport::click(format.OKButton);
      });
      // Column 0 stands for the file's own date-time format. With "Apply to all" the date-time
      // columns have to follow it.
      Choose(*form, 0, 1, TMDIChild::idFormatColumn);
      EXPECT_EQ(file->GetDateTimeString(), "hh:nn");
      for(std::int32_t c: dates)
         EXPECT_EQ(setting(c)->GetFormatString(), "hh:nn") << c;
   }

   TEST_F(TableMenuTest, FindWalksTheHitsOnceAndMarksTheFoundCellRed)
   {
      TMDIChild *const form = Open(TextToa5("find.dat", {{"x", "ABC"}, {"abc", "y"}, {"xabcx", "ABC"}, {"z", "z"}}));
      ASSERT_NE(form, nullptr);
      Loaded(*form);
      Settle(*frame);
      TQelViewGrid &grid = *form->QelViewGrid;
      // Whole word finds "ABC" and "abc" for "abc" even with match case.
      Chart::DialogAnswer find;
      find.Accepted = true;
      find.FindText = "abc";
      find.FindFlags = wxFR_DOWN | wxFR_WHOLEWORD | wxFR_MATCHCASE;
      answers.Expect(Chart::DialogKind::Find, find);
      Menu(TMainForm::idFind);
      // Record 1 is "x" and "ABC", so the first hit is in its second text cell, which is column 3.
      EXPECT_EQ(grid.Model().FoundRecord(), 1u);
      EXPECT_EQ(grid.Model().FoundColumn(), 3u);
      EXPECT_EQ(frame->LastFoundCol(), 3);
      EXPECT_TRUE(grid.Model().GetPointFound());
      // Does what the open Find dialog does when its button is pressed: the event goes to the
      // frame, which holds the place of the last hit.
      auto next = [this](int flags) {
         wxFindDialogEvent event(wxEVT_FIND_NEXT, wxID_ANY);
         event.SetFindString("abc");
         event.SetFlags(flags);
         frame->ProcessWindowEvent(event);
      };
      std::vector<std::pair<std::uint32_t, std::uint32_t>> hits;
      for(int press = 0; press < 4; ++press)
      {
         next(find.FindFlags);
         hits.emplace_back(grid.Model().FoundRecord(), grid.Model().FoundColumn());
      }
      // After the last hit, in the last column, nothing happens.
      std::vector<std::pair<std::uint32_t, std::uint32_t>> const expected = {{2, 2}, {3, 3}, {3, 3}, {3, 3}};
      EXPECT_EQ(hits, expected);
      // The red cell on the hot-button colour, where the grid shows it.
      Settle(*frame);
      std::int64_t const found_row = grid.Model().FoundGridRow();
      EXPECT_EQ(grid.Selection().Top, found_row);
      Chart::ActiveStyleColours const style = Chart::ActiveStyle();
      // CellColors is called on the model itself, while the grid hands out a const reference,
      // hence the cast.
      ViewGridModel &model = const_cast<ViewGridModel &>(grid.Model());
      auto const colors = model.CellColors(found_row, 3, grid.GetGridColor(), style.GridItemText, style.HotButton);
      EXPECT_EQ(colors.Brush, style.HotButton);
      // Colours keep red in the lowest byte, so this is pure red.
      EXPECT_EQ(colors.Font, 0x0000FFu);

      // Plain "contains" with match case finds the lower-case ones only.
      frame->OnFindDialogClose();
      EXPECT_FALSE(grid.Model().GetPointFound());
      EXPECT_TRUE(frame->SearchCancelled());
      find.FindFlags = wxFR_DOWN | wxFR_MATCHCASE;
      // The search starts at the current row, which the first round left further down.
      grid.SetCurrentRow(1);
      answers.Expect(Chart::DialogKind::Find, find);
      Menu(TMainForm::idFind);
      EXPECT_EQ(grid.Model().FoundRecord(), 2u);
      EXPECT_EQ(grid.Model().FoundColumn(), 2u);
      // With match case "ABC" drops out, and "contains" lets "xabcx" in: from record 2 the next
      // hit is record 3, column 2.
      next(find.FindFlags);
      EXPECT_EQ(grid.Model().FoundRecord(), 3u);
      EXPECT_EQ(grid.Model().FoundColumn(), 2u);
      // Upwards from there: back to the first.
      next(wxFR_MATCHCASE);
      EXPECT_EQ(grid.Model().FoundRecord(), 2u);
      EXPECT_EQ(grid.Model().FoundColumn(), 2u);

      // The Edit menu's opening decides "&Find": off over a text view.
      wxMenuItem *const item = frame->GetMenuBar()->FindItem(TMainForm::idFind);
      wxMenuEvent open(wxEVT_MENU_OPEN, 0, item->GetMenu());
      frame->ProcessWindowEvent(open);
      EXPECT_TRUE(item->IsEnabled());
      std::string const text = TextToa5("text.dat", {{"a", "b"}});
      // CreateMDIChild takes a reference that isn't const, and the path here is, hence the cast.
      frame->CreateMDIChild(const_cast<std::string &>(text), vmText);
      // The new page becomes the active view with a delay. The menu's opening is sent again only
      // then, because the item's state is decided by the view active at that moment.
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return dynamic_cast<TMDITextForm *>(frame->ActiveViewForm()); }));
      frame->ProcessWindowEvent(open);
      EXPECT_FALSE(item->IsEnabled());
   }

   TEST_F(TableMenuTest, ShowFullHeaderMovesTheBookmarksOfTablesWithHeaderRowsOnly)
   {
      Datagen::CsvOptions csv;
      csv.quoted_stamps = true;
      csv.varying = true;
      csv.lines = 20;
      std::string const csv_path = Path("plain.csv");
      Datagen::write_csv(csv_path, csv);
      TMDIChild *const plain = Open(csv_path);
      TMDIChild *const toa5 = Open(Toa5("headers.dat", 20));
      ASSERT_TRUE(plain != nullptr && toa5 != nullptr);
      Loaded(*plain);
      Loaded(*toa5);
      Settle(*frame);
      for(TMDIChild *form: {plain, toa5})
      {
         // Both bookmarks go on grid row 2, which is record 2 and is kept as 3 while there is one
         // header row.
         form->ViewGridTrack->AddBookmark(1, CellPoint(*form, 0, 2).y);
         ASSERT_NE(form->ViewGridTrack->GetItem(1), nullptr);
      }
      Menu(TMainForm::idShowFullHeader);
      EXPECT_TRUE(controller->GetShowHeader());
      EXPECT_TRUE(frame->GetMenuBar()->FindItem(TMainForm::idShowFullHeader)->IsChecked());
      EXPECT_EQ(plain->QelViewGrid->Model().FixedRows(), 1);
      EXPECT_FALSE(plain->QelViewGrid->GetShowHeader());
      EXPECT_EQ(plain->ViewGridTrack->GetItem(1)->FRowIndex, 3u);
      EXPECT_EQ(toa5->QelViewGrid->Model().FixedRows(), 3);
      // The two extra header rows push the record down by two, so 3 becomes 5. The CSV table gains
      // no rows and its bookmark stays at 3.
      EXPECT_EQ(toa5->ViewGridTrack->GetItem(1)->FRowIndex, 5u);
      // The bookmark stays on its record.
      EXPECT_EQ(toa5->QelViewGrid->Model().RecordOfGridRow(toa5->ViewGridTrack->GetItem(1)->FRowIndex - 1), 2u);
      // The same command again switches back, and the bookmark has to return to 3 rather than
      // drift by two with each switch.
      Menu(TMainForm::idShowFullHeader);
      EXPECT_FALSE(controller->GetShowHeader());
      EXPECT_EQ(toa5->QelViewGrid->Model().FixedRows(), 1);
      EXPECT_EQ(toa5->ViewGridTrack->GetItem(1)->FRowIndex, 3u);
      EXPECT_EQ(plain->ViewGridTrack->GetItem(1)->FRowIndex, 3u);

      // Row shading's tick follows the controller; the lock fixes the time stamp.
      Menu(TMainForm::idRowShading);
      EXPECT_TRUE(controller->GetRowShading());
      EXPECT_TRUE(frame->GetMenuBar()->FindItem(TMainForm::idRowShading)->IsChecked());
      EXPECT_TRUE(toa5->GetRowShading() && plain->GetRowShading());
      Menu(TMainForm::idLockTimeStamp);
      EXPECT_TRUE(controller->GetLockTimeStamp());
      EXPECT_EQ(toa5->QelViewGrid->GetFixedCols(), 1);
      Menu(TMainForm::idLockTimeStamp);
      EXPECT_EQ(toa5->QelViewGrid->GetFixedCols(), 0);
   }

   TEST_F(TableMenuTest, AFontAndAColourReachEveryTableAndTextViewAndTheSettingsFile)
   {
      TMDIChild *const one = Open(Toa5("one.dat", 10));
      TMDIChild *const two = Open(Toa5("two.dat", 10));
      ASSERT_TRUE(one != nullptr && two != nullptr);
      std::string text = Toa5("three.dat", 10);
      frame->CreateMDIChild(text, vmText);
      std::vector<TMDITextForm *> const views = frame->TextViews();
      ASSERT_EQ(views.size(), 1u);
      // The text view was opened last. A table is made active again, and its activation waited
      // for, so that the commands below start from a known view.
      two->Activate();
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return frame->ActiveViewForm() == two; }));
      Loaded(*one);
      Loaded(*two);

      Chart::DialogAnswer colour;
      colour.Accepted = true;
      colour.Colour = wxColour(0xD0, 0xE8, 0xF0);
      answers.Expect(Chart::DialogKind::Colour, colour);
      Menu(TMainForm::idBackgroundColor);
      // The colour's red D0, green E8 and blue F0 turn round to 0xF0E8D0, as red is in the lowest
      // byte.
      EXPECT_EQ(controller->GetBackgroundColor(), 0xF0E8D0u);
      for(TMDIChild *form: {one, two})
         EXPECT_EQ(form->QelViewGrid->GetGridColor(), 0xF0E8D0u);
      EXPECT_EQ(views[0]->TextMemo->GetBackgroundColour(), colour.Colour);
      // A cancelled dialog changes nothing.
      answers.Cancel(Chart::DialogKind::Colour);
      Menu(TMainForm::idBackgroundColor);
      EXPECT_EQ(controller->GetBackgroundColor(), 0xF0E8D0u);

      Chart::DialogAnswer font;
      font.Accepted = true;
      font.Font = wxFont(wxFontInfo(14).FaceName("DejaVu Serif").Bold());
      answers.Expect(Chart::DialogKind::Font, font);
      Menu(TMainForm::idFont);
      for(TMDIChild *form: {one, two})
      {
         TQelViewGrid &grid = *form->QelViewGrid;
         EXPECT_EQ(grid.GetFont().GetPointSize(), 14);
         wxClientDC dc(&grid);
         dc.SetFont(grid.GetFont());
         // A larger font has to bring higher rows with it, so the height is measured anew with the
         // font now set.
         EXPECT_EQ(grid.GetRowHeight(), ViewGridModel::RowHeightFor(dc.GetTextExtent("Mg~`|_").GetHeight()));
      }
      EXPECT_EQ(views[0]->TextMemo->GetFont().GetPointSize(), 14);
      ASSERT_TRUE(controller->GetFont());
      EXPECT_EQ(controller->GetFont()->Size, 14);
      EXPECT_TRUE(controller->GetFont()->Bold);
      Shoot("table-font-colour.png");

      // After the program's end the settings file keeps them.
      Exit();
      std::string const ini = testsupport::read_file(home.path() / "plotwell.ini");
      EXPECT_NE(ini.find("FontSize=14"), std::string::npos) << ini;
      EXPECT_NE(ini.find("FontBold=1"), std::string::npos) << ini;
      // The file holds the colour as a decimal number: 0xF0E8D0 is written as 15788240.
      EXPECT_NE(ini.find("BackgroundColor=" + std::to_string(0xF0E8D0)), std::string::npos) << ini;
   }

   TEST_F(TableMenuTest, ASelectionABookmarkAndAFoundCell)
   {
      TMDIChild *const form = Open(TextToa5("picture.dat",
         {{"north", "ok"}, {"south", "ok"}, {"east", "low"}, {"west", "ok"}, {"north", "high"}, {"up", "ok"}}));
      ASSERT_NE(form, nullptr);
      Loaded(*form);
      Settle(*frame);
      iViewFile *const file = form->GetViewFile();
      iSelectionHolder *const holder = form->QelViewGrid->Model().GetSelectionHolder();
      iViewSelection *const column = holder->NewSelection(file, 2, 2, 4);
      column->SetSelectionType(stColumnSegment);
      holder->AddSelection(column);
      file->SetSelectedSelection(column);
      Choose(*form, 1, 5, TMDIChild::idAddBookmark);
      Chart::DialogAnswer find;
      find.Accepted = true;
      find.FindText = "high";
      find.FindFlags = wxFR_DOWN;
      answers.Expect(Chart::DialogKind::Find, find);
      // Starts the search at the first record, wherever the steps before left the current row.
      form->QelViewGrid->SetCurrentRow(1);
      Menu(TMainForm::idFind);
      EXPECT_EQ(form->QelViewGrid->Model().FoundRecord(), 5u);
      // Find may have scrolled to its hit. Back at the top, the picture shows the selection, the
      // bookmark and the found cell together.
      form->QelViewGrid->SetTopRow(1);
      Shoot("table-menu-find.png");
   }

   TEST_F(TableMenuTest, DefineSelectionCopyAndTheDialogsWithTheFloatingWindowsAside)
   {
      RecordingClipboard clipboard;
      TMDIChild *const form = Open(Toa5("define.dat", 12));
      ASSERT_NE(form, nullptr);
      Loaded(*form);
      Settle(*frame);
      iViewFile *const file = form->GetViewFile();
      iSelectionHolder *const holder = form->QelViewGrid->Model().GetSelectionHolder();
      iViewSelection *const column = holder->NewSelection(file, 3, 1, 12);
      holder->AddSelection(column);

      // "Define Selection" shows the dialog of the selection pressed.
      testsupport::ModalAnswers forms;
      forms.Expect([column](wxDialog &dialog) {
         EXPECT_EQ(dialog.GetTitle(), "Selection Definition");
         // The same object is expected, not an equal one, as the dialog works on the selection
         // itself.
         EXPECT_EQ(static_cast<TSelectionDefinitionForm &>(dialog).GetViewSelection(), column);
         dialog.EndModal(wxID_CANCEL);
      });
      Choose(*form, 3, 4, TMDIChild::idDefineSelection);
      EXPECT_EQ(forms.Shown(), 1);

      // Copy, from the menu, the Edit menu and the tool button alike.
      Choose(*form, 3, 4, TMDIChild::idCopySelection);
      ASSERT_EQ(clipboard.texts.size(), 1u);
      // Asks the main window to copy what its active view has selected, so the text has to be the
      // same as the one from the pop-up menu.
      Menu(TMainForm::idCopy);
      EXPECT_EQ(clipboard.texts.size(), 2u);
      EXPECT_EQ(clipboard.texts[0], clipboard.texts[1]);

      // The file's information, with the tables no longer on top meanwhile.
      Menu(TMainForm::idKeepDataOnTop);
      EXPECT_TRUE(controller->GetTableStayOnTop());
      forms.Expect([this](wxDialog &dialog) {
         EXPECT_EQ(dialog.GetTitle(), "File Information");
         // Checked while the dialog is open. The setting is back once the command has returned, so
         // the program lifts it for the dialog's duration and doesn't change it for good.
         EXPECT_FALSE(controller->GetTableStayOnTop());
         dialog.EndModal(wxID_OK);
      });
      Menu(TMainForm::idViewFileInfo);
      // The count runs on over the whole life of forms: the selection dialog was the first and
      // this is the second.
      EXPECT_EQ(forms.Shown(), 2);
      EXPECT_TRUE(controller->GetTableStayOnTop());
      // And around the colour dialog too.
      answers.Cancel(Chart::DialogKind::Colour);
      Menu(TMainForm::idBackgroundColor);
      EXPECT_TRUE(controller->GetTableStayOnTop());
      Menu(TMainForm::idKeepDataOnTop);
      EXPECT_FALSE(controller->GetTableStayOnTop());

      // A text view copies its memo's selected text.
      std::string text = Toa5("memo.dat", 5);
      frame->CreateMDIChild(text, vmText);
      std::vector<TMDITextForm *> const views = frame->TextViews();
      ASSERT_EQ(views.size(), 1u);
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return frame->ActiveViewForm() == views[0]; }));
      // The memo fills after the window opens. With more than 10 characters in it, the range
      // selected next is sure to exist.
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return views[0]->TextMemo->GetLastPosition() > 10; }));
      // wx leaves the end position out, so 1 to 5 selects four characters.
      views[0]->TextMemo->SetSelection(1, 5);
      std::string const selected = views[0]->TextMemo->GetStringSelection().utf8_string();
      Menu(TMainForm::idCopy);
      ASSERT_EQ(clipboard.texts.size(), 3u);
      EXPECT_EQ(clipboard.texts[2], selected);
   }

   TEST_F(TableMenuTest, AddSelectionsToGraphMovesTheFilesSelectionsIntoTheModelChosen)
   {
      TMDIChild *const form = Open(Toa5("graphs.dat", 12));
      ASSERT_NE(form, nullptr);
      Loaded(*form);
      Settle(*frame);
      iViewFile *const file = form->GetViewFile();
      iBaseGraphModel *const none = controller->GetNone();
      ASSERT_NE(none, nullptr);
      controller->SetSelectedGraphModel(none);
      // Two selections of the same file in "None", so that the command can be seen to move both
      // and not just the one pressed.
      iViewSelection *const column = none->NewSelection(file, 2, 1, 12);
      none->AddSelection(column);
      iViewSelection *const other = none->NewSelection(file, 3, 1, 12);
      none->AddSelection(other);
      // Only "None": nothing to add to.
      Look(*form, 2, 2);
      EXPECT_FALSE(Enabled(*form, TMDIChild::idAddSelectionsToGraph));

      // A model of the library, as the controller's graph commands make them.
      iBaseGraphModel *const graph = GraphModelCreate("Line Graph 1", nullptr, file);
      // Put into the controller's list directly, so the menu has a model to offer without a graph
      // window being opened.
      controller->GetGraphModelList().push_back(graph);
      Look(*form, 2, 2);
      EXPECT_TRUE(Enabled(*form, TMDIChild::idAddSelectionsToGraph));
      wxMenu *const graphs = form->GridPopupMenu()->FindItem(TMDIChild::idAddSelectionsToGraph)->GetSubMenu();
      ASSERT_NE(graphs, nullptr);
      // "None" isn't offered as a target, which is also why the item was off while it was the only
      // model.
      EXPECT_EQ(Captions(*graphs), std::vector<std::string>{"Line Graph 1"});
      // The submenu's ids count up from idFirstGraph in the order shown, so the first one is "Line
      // Graph 1".
      Choose(*form, 2, 2, TMDIChild::idFirstGraph);
      EXPECT_EQ(graph->GetSelections().size(), 2u);
      EXPECT_TRUE(none->GetSelections().empty());
   }
}
