/*
 * Opens generated array files through the main window and checks which windows appear, what they
 * show, and what follows for commands, label files and recent entries. A test writes its data with
 * the Datagen writers, opens it by the frame or the controller, and finds the windows again among
 * the controller's open files. Loading and searching go on after the opening call has returned, so
 * the tests wait with Loaded or by pumping events before they look. Answers to dialogs are queued
 * before the command that raises them, since a modal call returns only when its dialog has ended.
 */
#include "plotwell/app/wx/DocumentWindows.h"
#include "plotwell/app/wx/GraphWindowFactory.h"
#include "plotwell/app/wx/MDIChild.h"
#include "plotwell/app/wx/MainForm.h"
#include "plotwell/app/wx/tests/gui/MainFormStandIns.h"
#include "plotwell/app/wx/tests/gui/ProgramWindows.h"

#include "plotwell/app/FSLAssociations.h"
#include "plotwell/app/TViewController.h"
#include "plotwell/app/TableWindowRules.h"
#include "plotwell/datafiles/TArrayFile.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/datafiles/wx/ArrayDefinitionForm.h"
#include "plotwell/datafiles/wx/CSVImportForm.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/QelMessageServices.h"
#include "plotwell/runtime/wx/QelMessageForm.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"

#include "platform/wx/WxMessagePump.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include "tools/datagen/ArrayWriters.h"
#include "tools/datagen/TextArrayWriters.h"
#include "tools/datagen/TextWriters.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using Kind = testsupport::DialogAnswers::Kind;
   using mainform_tests::Command;

   // Array files opened by the main window over the program's controller,
   // readers and windows.
   struct ArrayWindowsTest: ::testing::Test, mainform_tests::ProgramWindows
   {
      // As the program closes: the id finders stop before the windows go.
      ~ArrayWindowsTest() override { controller->SetClosing(true); }

      // The default of 128 records is the count that the caption test expects.
      std::string Fsf(std::string const &name, std::vector<std::uint8_t> ids, std::uint64_t records = 128)
      {
         Datagen::FsfOptions options;
         options.ids = std::move(ids);
         options.records = records;
         std::string const path = Path(name);
         Datagen::write_fsf(path, options);
         return path;
      }

      // The label file of the data file, known to the settings.
      std::string Labelled(std::string const &data)
      {
         // Both the label file and its association have to be there before the data file is
         // opened: an association whose file is missing raises the question whether to load one.
         std::string const labels = data + ".fsl";
         Datagen::write_fsl(labels, {});
         EXPECT_TRUE(StoreFSLAssociation(controller->GetIniFile(), data, labels));
         return labels;
      }

      // The table windows in the controller's order, which the tests rely on when they take the
      // front or the back. Views of another kind are passed over.
      std::vector<TMDIChild *> Tables()
      {
         std::vector<TMDIChild *> rtn;
         for(std::int32_t i = 0; i < controller->OpenFileCount(); ++i)
            if(auto *const table = dynamic_cast<TMDIChild *>(controller->GetViewForm(i)))
               rtn.push_back(table);
         return rtn;
      }

      // The combined window reports 9999 here, and a window without an array file 0, so neither is
      // mistaken for one of the generated arrays.
      static std::uint32_t ArrayOf(TMDIChild &table)
      {
         auto *const arrays = dynamic_cast<TArrayFile *>(table.GetViewFile());
         return arrays != nullptr ? arrays->GetArrayID() : 0;
      }

      void Activate(TMDIChild &table)
      {
         table.Activate();
         // The frame may take the new child as active only with later events. The updates below
         // look at the active child, so they have to come after this wait.
         testsupport::pump_wx_until([&] { return frame->GetActiveChild() == &table; });
         // Asked for outright, so that the enabled state of a command can be checked at once and
         // does not depend on when the frame would next update itself.
         frame->UpdateButtons();
         frame->UpdateControls();
      }
   };

   TEST_F(ArrayWindowsTest, AFinalStorageFileOpensAWindowPerArrayAndTheCombinedOne)
   {
      std::string path = Fsf("storage.fsf", {101, 102, 103});
      Labelled(path);
      frame->CreateMDIChild(path, vmGrid);
      std::vector<TMDIChild *> const tables = Tables();
      // Three arrays and the combined window.
      ASSERT_EQ(tables.size(), 4u);
      std::vector<std::uint32_t> ids;
      for(TMDIChild *table: tables)
      {
         Loaded(*table);
         ids.push_back(ArrayOf(*table));
      }
      // The last window is left out of the sort: the combined one has to come last by itself,
      // while the order of the others is left open. Windows of 103, 101, 102, 9999 pass; 9999,
      // 101, 102, 103 do not.
      std::sort(ids.begin(), ids.end() - 1);
      EXPECT_EQ(ids, (std::vector<std::uint32_t>{101, 102, 103, 9999}));

      // Each array's count in its caption, as a file's.
      TMDIChild *second = nullptr;
      for(TMDIChild *table: tables)
         if(ArrayOf(*table) == 102)
            second = table;
      ASSERT_NE(second, nullptr);
      std::string const caption = "storage.fsf Array 102  (No Graph Associated)   128 Records ";
      // Waited for, because the record count is not known until the file has been read.
      EXPECT_TRUE(testsupport::pump_wx_until([&] { return second->GetTitle().utf8_string() == caption; }))
         << second->GetTitle();
      // The labels name the columns of one array; all arrays show numbers.
      EXPECT_NE(second->GetViewFile()->GetFieldName(1).find("V102_"), std::string::npos)
         << second->GetViewFile()->GetFieldName(1);

      // Array Definitions: for one array, never for all of them together.
      Activate(*tables.back());
      EXPECT_FALSE(frame->Commands().Enabled(TMainForm::idArrayDefinitions));
      Activate(*second);
      EXPECT_TRUE(frame->Commands().Enabled(TMainForm::idArrayDefinitions));
      frame->Tile(wxHORIZONTAL);
      Shoot("array-fsf-windows.png");

      // One array: one window.
      std::string single = Fsf("single.fsf", {101});
      Labelled(single);
      frame->CreateMDIChild(single, vmGrid);
      // The four windows from before and one more: a single array gets no combined window beside
      // it.
      EXPECT_EQ(Tables().size(), 5u);
      EXPECT_EQ(ArrayOf(*Tables().back()), 101u);
   }

   TEST_F(ArrayWindowsTest, AClassicFileShowsItsCombinedWindowAtOnceAndItsArraysAsTheyAreFound)
   {
      std::string path = Path("classic.dat");
      Datagen::write_cdf(path, {});
      Labelled(path);
      frame->CreateMDIChild(path, vmGrid);
      // Checked before the test pumps any events, while the search for arrays has yet to report
      // its first find.
      ASSERT_EQ(Tables().size(), 1u);
      EXPECT_EQ(ArrayOf(*Tables().front()), 9999u);
      EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Finding arrays in classic.dat: 0 found");
      Activate(*Tables().front());
      EXPECT_FALSE(frame->Commands().Enabled(TMainForm::idArrayDefinitions));

      // The search is over when the controller counts none running; the windows of the arrays have
      // been added by then.
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return controller->ArrayIdSearchCount() == 0; },
         std::chrono::seconds(20)));
      std::vector<std::uint32_t> ids;
      for(TMDIChild *table: Tables())
         ids.push_back(ArrayOf(*table));
      // Not sorted, since the order is part of the check: the combined window was there first and
      // the arrays follow as found. A storage file has it the other way round, with the combined
      // window last.
      EXPECT_EQ(ids, (std::vector<std::uint32_t>{9999, 101, 102, 103}));
      EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "");
   }

   TEST_F(ArrayWindowsTest, AClassicFileOfThousandsOfArraysKeepsAFewWindowsThreadsAndDescriptors)
   {
      // Counts the entries of a folder, or gives 0 if it cannot be listed. Listing the descriptors
      // opens one itself, but it does so in both readings and drops out of the difference.
      auto const entries = [](char const *folder) {
         std::error_code error;
         auto const listed = std::filesystem::directory_iterator(folder, error);
         return error ? std::ptrdiff_t(0) : std::distance(begin(listed), end(listed));
      };
      auto const threads = [&entries] { return entries("/proc/self/task"); };
      auto const descriptors = [&entries] { return entries("/proc/self/fd"); };
      std::string path = Path("many.dat");
      Datagen::CdfOptions options;
      // Many arrays of two records each, so that the number of arrays is put to the test and not
      // the size of the file.
      options.ids = Datagen::numbered_ids(5000);
      options.records = 2;
      Datagen::write_cdf(path, options);
      Labelled(path);
      // Read after the file has been written and before it is opened, so that the differences
      // below come from the opening.
      std::ptrdiff_t const before = threads();
      std::ptrdiff_t const open_before = descriptors();
      // Fails where the system has no /proc; with both counts at 0 the limits below would pass
      // without having measured anything.
      ASSERT_GT(before, 0);

      testsupport::ModalAnswers modal;
      std::size_t offered = 0;
      // The question which further arrays to open. Cancelling it leaves the windows that are open
      // already, and those are what is counted below.
      modal.Expect([&offered](wxDialog &dialog) {
         auto &list = dynamic_cast<wxMultiChoiceDialog &>(dialog);
         offered = list.GetSelections().size();
         list.EndModal(wxID_CANCEL);
      });
      frame->CreateMDIChild(path, vmGrid);
      ASSERT_TRUE(testsupport::pump_wx_until([&modal] { return modal.Shown() == 1; }, std::chrono::seconds(60)));
      EXPECT_EQ(offered, 0u) << "nothing is chosen for the user";
      EXPECT_EQ(controller->ArrayIdSearchCount(), 0u);
      std::vector<TMDIChild *> const tables = Tables();
      // The arrays opened without asking, and the combined window.
      EXPECT_EQ(tables.size(), static_cast<std::size_t>(TViewController::ArrayWindowsAtOnce) + 1);
      // The readers are waited for first, so that threads which end with the loading are not
      // counted as staying.
      for(TMDIChild *table: tables)
         Loaded(*table);
      // Each window's reader has its indexer and its locator, and a few
      // descriptors of the file; nothing else stays.
      EXPECT_LE(threads() - before, 2 * static_cast<std::ptrdiff_t>(tables.size()));
      EXPECT_LE(descriptors() - open_before, 8 * static_cast<std::ptrdiff_t>(tables.size()))
         << descriptors() - open_before << " more descriptors";
   }

   TEST_F(ArrayWindowsTest, AMissingLabelFileIsAskedForAndNoKeepsTheOldName)
   {
      std::string path = Fsf("storage.fsf", {101});
      std::string const gone = Path("gone.fsl");
      // The association names a file that is not written, which is what brings up the question.
      ASSERT_TRUE(StoreFSLAssociation(controller->GetIniFile(), path, gone));
      testsupport::ModalAnswers modal;
      testsupport::DialogAnswers dialogs;
      bool on_top = false;
      // Makes a handler for the question that answers yes or no. The style is noted while the
      // dialog is up and checked after it has closed.
      auto answer = [&on_top](bool yes) {
         return [&on_top, yes](wxDialog &dialog) {
            auto &question = dynamic_cast<TQelMessageForm &>(dialog);
            EXPECT_EQ(question.Message->GetLabel(), "Load FSL File?");
            on_top = (question.GetWindowStyleFlag() & wxSTAY_ON_TOP) != 0;
            // Ends the dialog with the result its own button would give.
            question.EndModal(ButtonInfo(yes ? TQelMsgDlgBtn::mb_Yes : TQelMsgDlgBtn::mb_No).ModalResult);
         };
      };

      modal.Expect(answer(false));
      frame->CreateMDIChild(path, vmGrid);
      EXPECT_EQ(modal.Shown(), 1);
      EXPECT_TRUE(on_top);
      ASSERT_EQ(Tables().size(), 1u);
      TMDIChild &declined = *Tables().front();
      Loaded(declined);
      // The reader keeps the name of the missing file although it has no labels from it, and the
      // association stays too, so a later opening can ask again.
      EXPECT_EQ(dynamic_cast<TArrayFile &>(*declined.GetViewFile()).GetFSLFilename(), gone);
      std::string const unlabelled = declined.GetViewFile()->GetFieldName(1);
      EXPECT_EQ(unlabelled.find("V101_"), std::string::npos) << unlabelled;
      EXPECT_EQ(ReadFSLAssociation(controller->GetIniFile(), path), gone);

      // Yes, and a label file chosen: the reader names the fields, the
      // association is kept.
      std::string const labels = Path("chosen.fsl");
      Datagen::write_fsl(labels, {});
      Chart::DialogAnswer chosen;
      chosen.Accepted = true;
      chosen.Path = labels;
      // Yes to the question leads on to the file dialog, so both answers are queued before the
      // file is opened.
      dialogs.Expect(Kind::OpenFile, chosen);
      modal.Expect(answer(true));
      frame->CreateMDIChild(path, vmGrid);
      ASSERT_EQ(dialogs.Asked().size(), 1u);
      EXPECT_EQ(dialogs.Asked().front().Kind, Kind::OpenFile);
      // The declined window is still open; the same file has been opened a second time and its
      // window comes last.
      ASSERT_EQ(Tables().size(), 2u);
      TMDIChild &labelled = *Tables().back();
      Loaded(labelled);
      EXPECT_EQ(dynamic_cast<TArrayFile &>(*labelled.GetViewFile()).GetFSLFilename(), labels);
      EXPECT_NE(labelled.GetViewFile()->GetFieldName(1).find("V101_"), std::string::npos);
      EXPECT_EQ(ReadFSLAssociation(controller->GetIniFile(), path), labels);
   }

   TEST_F(ArrayWindowsTest, ALabelFileChangeReachesTheSameNameInAnyCaseAndColumnsOnlyTheExactName)
   {
      std::string const lower = Fsf("array.fsf", {101});
      // The names differ in letter case alone, so the test needs a file system that tells them
      // apart. On one that does not, both windows would read the same file.
      std::string const upper = Fsf("ARRAY.fsf", {101});
      controller->OpenMFile(lower, 101);
      controller->OpenMFile(upper, 101);
      std::vector<TMDIChild *> const tables = Tables();
      ASSERT_EQ(tables.size(), 2u);
      // Searching backwards from position 0 can match at the start alone, so this asks whether the
      // caption begins with the name.
      EXPECT_EQ(tables[0]->GetTitle().utf8_string().rfind(lower, 0), 0u) << "captioned with the name";
      for(TMDIChild *table: tables)
         Loaded(*table);
      iViewFile *const changed = tables[0]->GetViewFile();
      iViewFile *const other = tables[1]->GetViewFile();
      EXPECT_EQ(dynamic_cast<TArrayFile &>(*other).GetFSLFilename(), "");

      // As the array definition dialog tells it: the other letter case takes it.
      std::string const labels = Path("labels.fsl");
      Datagen::write_fsl(labels, {});
      // Changes this reader alone. The other still has no label file until the message below
      // reaches it.
      dynamic_cast<TArrayFile &>(*changed).SetFSLFilename(labels);
      // Two columns serve as a mark: the count becomes that of the file again only if the message
      // makes the window set its columns.
      tables[1]->QelViewGrid->SetColCount(2);
      controller->NotifySubscribers(nullptr, ViewMessage::LabelFileChanged, InterfaceTag(changed));
      EXPECT_EQ(dynamic_cast<TArrayFile &>(*other).GetFSLFilename(), labels);
      EXPECT_EQ(tables[1]->QelViewGrid->GetColCount(), TableGridColumns(other->GetMaxColumns()));

      // 225 of the file of the other case leaves the columns; of its own, they follow.
      tables[1]->QelViewGrid->SetColCount(2);
      controller->NotifySubscribers(nullptr, ViewFileMessage::ColumnsChanged, InterfaceTag(changed));
      // The mark is still there, so the message was passed over. The next one names the window's
      // own file and has to remove it, which shows that the window was listening.
      EXPECT_EQ(tables[1]->QelViewGrid->GetColCount(), 2);
      controller->NotifySubscribers(nullptr, ViewFileMessage::ColumnsChanged, InterfaceTag(other));
      EXPECT_EQ(tables[1]->QelViewGrid->GetColCount(), TableGridColumns(other->GetMaxColumns()));

      // An array of a file that is none: said, and no window stays.
      std::string const junk = Path("junk.bin");
      testsupport::write_file(junk, std::string("\x01\x02\x03\x04", 4));
      // Emptied so that the comparison below sees the message of this opening and nothing older.
      said.clear();
      controller->OpenMFile(junk, 101);
      EXPECT_EQ(said, std::vector<std::string>{"Unknown file type"});
      // The window of the failed opening goes with later events, hence the wait. The two left are
      // those opened at the start.
      EXPECT_TRUE(testsupport::pump_wx_until([this] { return controller->OpenFileCount() == 2; }));
   }

   TEST_F(ArrayWindowsTest, ArrayDefinitionsShowsTheActiveArrayAndOkRereadsItsTimeOptions)
   {
      std::string path = Fsf("storage.fsf", {101, 102});
      Labelled(path);
      frame->CreateMDIChild(path, vmGrid);
      ASSERT_EQ(Tables().size(), 3u);
      // The front window is one of the two arrays, as the combined one of a storage file comes
      // last; the command would be disabled for that one.
      TMDIChild &first = *Tables().front();
      Loaded(first);
      Activate(first);
      ASSERT_TRUE(frame->Commands().Enabled(TMainForm::idArrayDefinitions));
      testsupport::ModalAnswers modal;
      iViewFile *shown = nullptr;
      modal.Expect([&shown](wxDialog &dialog) {
         auto &form = dynamic_cast<TArrayDefinitionForm &>(dialog);
         shown = form.GetViewFile();
         testsupport::click(form.OKButton);
      });
      Command(*frame, TMainForm::idArrayDefinitions);
      EXPECT_EQ(modal.Shown(), 1);
      // The form is gone by now, but its file was noted while it was up and is merely compared
      // here.
      EXPECT_EQ(shown, first.GetViewFile());
      // The message is streamed only when the check fails, so front() is not called on an empty
      // list.
      EXPECT_TRUE(said.empty()) << said.front();
   }

   TEST_F(ArrayWindowsTest, ImportCsvClosesWhatIsOpenAndARecentCsvEntryPresetsTheDialog)
   {
      std::string const csv = Path("run.csv");
      Datagen::write_csv(csv, {});
      std::string before = Fsf("storage.fsf", {101});
      Labelled(before);
      // Something has to be open before the import, or there would be nothing for it to close.
      frame->CreateMDIChild(before, vmGrid);
      ASSERT_EQ(controller->OpenFileCount(), 1);

      testsupport::ModalAnswers modal;
      testsupport::DialogAnswers dialogs;
      Chart::DialogAnswer chosen;
      chosen.Accepted = true;
      chosen.Path = csv;
      dialogs.Expect(Kind::OpenFile, chosen);
      // Button1 carries out the import with the dialog's values as they stand.
      modal.Expect([](wxDialog &dialog) { testsupport::click(dynamic_cast<TCSVImportForm &>(dialog).Button1); });
      Command(*frame, TMainForm::idImportCSV);
      // One table was open before the import as well, so the count alone does not tell the new
      // window from the old; the file type and name below do.
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return Tables().size() == 1; }));
      TMDIChild &table = *Tables().front();
      ASSERT_NE(table.GetViewFile(), nullptr);
      EXPECT_EQ(table.GetViewFile()->GetFileType(), ftCSV);
      EXPECT_EQ(table.GetViewFile()->GetFilename(), csv);
      Loaded(table);

      // Closed, it is a recent CSV entry; choosing it shows the dialog on that file.
      static_cast<wxWindow &>(table).Close(true);
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return controller->OpenFileCount() == 0; }));
      wxMenu *const menu = frame->RecentFilesMenu();
      ASSERT_GE(menu->GetMenuItemCount(), 1u);
      // The file closed last stands first in the list, and its mode is what leads back to the
      // import dialog and not to a plain opening.
      ASSERT_EQ(frame->RecentMenuItems().front().Entry.Line, csv);
      ASSERT_EQ(frame->RecentMenuItems().front().Entry.Mode, vmCSV);
      std::string preset;
      modal.Expect([&preset](wxDialog &dialog) {
         auto &form = dynamic_cast<TCSVImportForm &>(dialog);
         // Copied as text while the form exists, because it is compared after the dialog has
         // closed.
         preset = form.FilenameLabel->GetLabel().utf8_string();
         testsupport::click(form.Button2);
      });
      // Sent with the id of the first menu item, the way a choice from the menu arrives; that item
      // belongs to the entry checked above.
      Command(*frame, menu->FindItemByPosition(0)->GetId());
      // Counted over the whole test: the import and this dialog.
      EXPECT_EQ(modal.Shown(), 2);
      EXPECT_NE(preset.find("run.csv"), std::string::npos) << preset;
      EXPECT_EQ(controller->OpenFileCount(), 0) << "cancelled: nothing opens";
   }
}
