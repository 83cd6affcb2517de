/*
 * Checks how a view controller opens data files that hold several arrays: which windows appear, in
 * what order, with what captions and load settings. Data files are written by generators into a
 * scoped home directory, then judged by what the fake document factory, prompts, progress hook and
 * observer recorded. Storage and printable files open their windows within the opening call, while
 * a classic file is searched by a finder, so its array windows appear as the message loop is
 * pumped. Further tests cover label file questions, cancelling, closing and the readers that
 * OpenFile makes.
 */
#include "plotwell/app/TViewController.h"

#include "plotwell/app/FSLAssociations.h"
#include "plotwell/app/ShellMessages.h"
#include "plotwell/app/tests/ControllerFakes.h"
#include "plotwell/datafiles/ArrayIds.h"
#include "plotwell/datafiles/FileTypeDetection.h"
#include "plotwell/datafiles/TArrayFile.h"
#include "plotwell/datafiles/TIndexHost.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/TBusyScope.h"
#include "plotwell/runtime/TObserver.h"

#include "platform/MessageLoop.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"

#include "tools/datagen/ArrayWriters.h"
#include "tools/datagen/TextArrayWriters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using controllerfakes::FakeDocumentFactory;
   using controllerfakes::FakeFactory;

   // Answers the controller's questions as a user would, and keeps them.
   class FakePrompts: public iShellPrompts
   {
   public:
      bool AskYesNo(std::string const &text) override
      {
         asked.push_back(text);
         return yes;
      }
      std::optional<std::string> ChooseFileToOpen(std::string const &filter) override
      {
         asked.push_back(filter);
         return choice;
      }
      std::vector<std::int32_t> ChooseArrays(std::string const &filename, std::vector<std::int32_t> const &ids) override
      {
         // Both lists grow by one per call, so a test can tell how often arrays were offered and
         // which. The answer is what the test put in arrays beforehand; left empty, it stands for
         // a cancelled list.
         asked.push_back(filename);
         offered.push_back(ids);
         return arrays;
      }

      bool yes = false;
      std::optional<std::string> choice;
      std::vector<std::int32_t> arrays;
      std::vector<std::string> asked;
      std::vector<std::vector<std::int32_t>> offered;
   };

   struct Heard: TObserver
   {
      // Subscribes to everything and filters in ObserverNotify, so ids holds just the found arrays
      // in the order they were announced. For that message the tag is the ID itself, not an
      // address.
      Heard() { SetSubscribedMessages(TMessageSet::All()); }
      void ObserverNotify(TObject *, std::uint32_t message, TObserverTag tag) override
      {
         if(message == ShellMessage::ArrayIdFound)
            ids.push_back(static_cast<std::int32_t>(tag));
      }
      std::vector<std::int32_t> ids;
   };

   struct ArrayFilesTest: ::testing::Test
   {
      // The hooks write into said and progress, and the controller is given the addresses of
      // documents, prompts and heard, so these must outlive it. They are declared before vc, which
      // is therefore destroyed before them.
      ArrayFilesTest()
      {
         SetPlainMessageBox([this](std::string const &text) { said.push_back(text); });
         vc = IntfPtr<TViewController>(new TViewController(factory, (home.path() / "plotwell.ini").string()));
         vc->SetDocumentWindowFactory(&documents);
         vc->SetShellPrompts(&prompts);
         vc->SetProgressHook([this](std::string const &text) { progress.push_back(text); });
         vc->Subscribe(&heard);
      }
      // Undoes the set-up in order: the observer leaves while the controller still exists, then
      // the controller goes, and the message box hook goes last, so anything said during the
      // controller's destruction still lands in said.
      ~ArrayFilesTest() override
      {
         vc->UnSubscribe(&heard);
         vc.reset();
         SetPlainMessageBox({});
      }

      std::string Path(std::string const &name) const { return (home.path() / name).string(); }

      std::vector<std::string> Captions() const
      {
         std::vector<std::string> rtn;
         for(FakeDocumentFactory::Opened const &each: documents.opened)
            rtn.push_back(each.caption);
         return rtn;
      }
      std::vector<std::int32_t> LoadedIds() const
      {
         std::vector<std::int32_t> rtn;
         for(FakeDocumentFactory::Opened const &each: documents.opened)
            rtn.push_back(each.load.ArrayID);
         return rtn;
      }

      // Takes the name by value because CreateMDIChild may change the variable it is given, and
      // the tests compare the caller's path with captions afterwards.
      void Open(std::string name) { vc->CreateMDIChild(name, vmGrid, ftUnknown, ',', 0, "", 1); }

      testsupport::ScopedConfigHome home;
      std::vector<std::string> said, progress;
      FakeFactory factory;
      FakeDocumentFactory documents;
      FakePrompts prompts;
      Heard heard;
      IntfPtr<TViewController> vc;
   };

   TEST_F(ArrayFilesTest, FinalStorageAndPrintableFilesOpenAWindowPerArrayThenTheCombinedOne)
   {
      struct Case
      {
         char const *name;
         std::vector<std::uint32_t> ids;
         bool printable;
      };
      Case const cases[] = {
         {"three.fsf", {101, 102, 103}, false},
         {"one.fsf", {101}, false},
         {"three.pra", {104, 105, 106}, true},
         {"one.pra", {105}, true},
      };
      for(Case const &c: cases)
      {
         std::string const path = Path(c.name);
         if(c.printable)
         {
            Datagen::PraOptions options;
            options.ids = c.ids;
            Datagen::write_pra(path, options);
         }
         else
         {
            Datagen::FsfOptions options;
            options.ids.assign(c.ids.begin(), c.ids.end());
            Datagen::write_fsf(path, options);
         }
         ASSERT_EQ(GetFileType(path), c.printable ? ftPRA : ftFSF) << c.name;
         // The association is stored before opening, so the controller finds a label file that
         // exists and need not ask; the last check of this test relies on that.
         std::string const labels = Path(std::string(c.name) + ".fsl");
         testsupport::write_file(labels, "labels");
         ASSERT_TRUE(StoreFSLAssociation(vc->GetIniFile(), path, labels));
         documents.opened.clear();

         Open(path);
         // In the order of the scan's list (which may differ from the writer's).
         std::unique_ptr<TQelIntList> const found = c.printable ? GetPRAArrayIds(path) : GetFSFArrayIds(path);
         std::vector<std::string> captions;
         std::vector<std::int32_t> ids;
         for(std::int32_t i = 0; i < found->Count(); ++i)
         {
            captions.push_back(path + "_" + std::to_string(found->Get(i)));
            ids.push_back(found->Get(i));
         }
         std::vector<std::int32_t> sorted = ids;
         std::sort(sorted.begin(), sorted.end());
         EXPECT_EQ(sorted, std::vector<std::int32_t>(c.ids.begin(), c.ids.end())) << c.name;
         // Two arrays or more earn a combined window, opened last under the ID 9999, for which a
         // reader takes all arrays. A file with one array gets just the window of that array.
         if(c.ids.size() >= 2)
         {
            captions.push_back(path + "_Combined");
            ids.push_back(9999);
         }
         EXPECT_EQ(Captions(), captions) << c.name;
         EXPECT_EQ(LoadedIds(), ids) << c.name;
         for(FakeDocumentFactory::Opened const &each: documents.opened)
         {
            EXPECT_EQ(each.load.Filename, path) << c.name;
            EXPECT_EQ(each.load.FSLFilename, labels) << c.name;
            EXPECT_EQ(each.load.FileType, ftUnknown) << c.name << ": detected again";
            EXPECT_EQ(each.load.Delimiter, ',') << c.name;
            EXPECT_EQ(each.load.HeaderLines, 1u) << c.name;
            EXPECT_EQ(each.load.HeaderLine, 1) << c.name;
         }
      }
      // Three arrays and their combined window make 4, a single array makes 1. Nothing is closed
      // between the cases, so the count adds up to 10.
      EXPECT_EQ(vc->OpenFileCount(), 4 + 1 + 4 + 1);
      EXPECT_TRUE(prompts.asked.empty()) << "every label file was there";
   }

   TEST_F(ArrayFilesTest, AClassicFileOpensItsCombinedWindowAtOnceAndEachArrayAsTheFinderMeetsIt)
   {
      std::string const path = Path("classic.dat");
      Datagen::write_cdf(path, {});
      ASSERT_EQ(GetFileType(path), ftClassic);

      Open(path);
      // Checked before the loop has run: the combined window is there while the finder still
      // counts as one search. The finder's messages wait until pump_until lets them through, so no
      // array window is expected yet.
      EXPECT_EQ(Captions(), std::vector<std::string>{path + "_Combined"});
      EXPECT_EQ(vc->ArrayIdSearchCount(), 1u);
      ASSERT_TRUE(platform::pump_until([this] { return vc->ArrayIdSearchCount() == 0; }, std::chrono::seconds(20)));
      EXPECT_EQ(Captions(),
         (std::vector<std::string>{path + "_Combined", path + "_101", path + "_102", path + "_103"}));
      EXPECT_EQ(LoadedIds(), (std::vector<std::int32_t>{9999, 101, 102, 103}));
      EXPECT_EQ(heard.ids, (std::vector<std::int32_t>{101, 102, 103})) << "1 is passed on too";
      EXPECT_EQ(vc->OpenFileCount(), 4);
      EXPECT_EQ(progress,
         (std::vector<std::string>{"Finding arrays in classic.dat: 0 found", "Finding arrays in classic.dat: 1 found",
            "Finding arrays in classic.dat: 2 found", "Finding arrays in classic.dat: 3 found", ""}));

      // One array: no combined window, and its own one later.
      std::string const single = Path("single.dat");
      Datagen::CdfOptions options;
      // With a single array nothing opens until the finder has reported, so the record is empty
      // right after Open and holds one caption at the end.
      options.ids = {7};
      Datagen::write_cdf(single, options);
      documents.opened.clear();
      Open(single);
      EXPECT_TRUE(documents.opened.empty());
      ASSERT_TRUE(platform::pump_until([this] { return vc->ArrayIdSearchCount() == 0; }, std::chrono::seconds(20)));
      EXPECT_EQ(Captions(), std::vector<std::string>{single + "_7"});
   }

   TEST_F(ArrayFilesTest, AFileOfManyArraysOpensAFewWindowsAndOffersTheOthersInAList)
   {
      // The storage part derives its expected windows from this constant, but the classic part
      // lists four array captions by hand, so a change of the constant means editing those too.
      constexpr std::int32_t at_once = TViewController::ArrayWindowsAtOnce;
      std::string const storage = Path("many.fsf");
      Datagen::FsfOptions fsf;
      std::vector<std::uint32_t> const twenty = Datagen::numbered_ids(20);
      fsf.ids.assign(twenty.begin(), twenty.end());
      fsf.records = 3;
      Datagen::write_fsf(storage, fsf);
      std::string const labels = Path("many.fsl");
      testsupport::write_file(labels, "labels");
      ASSERT_TRUE(StoreFSLAssociation(vc->GetIniFile(), storage, labels));
      std::unique_ptr<TQelIntList> const found = GetFSFArrayIds(storage);
      ASSERT_EQ(found->Count(), 20);
      std::vector<std::int32_t> all;
      for(std::int32_t i = 0; i < found->Count(); ++i)
         all.push_back(found->Get(i));

      // The user picks two of the rest: those open after the combined window.
      prompts.arrays = {all[at_once + 3], all[at_once + 7]};
      // With four windows at once, the picks are positions 7 and 11 of the 20, inside the offered
      // rest at positions 4 to 19. That gives 4 + 1 + 2 = 7 windows, the combined one between the
      // first four and the two picked.
      Open(storage);
      std::vector<std::string> captions;
      for(std::int32_t i = 0; i < at_once; ++i)
         captions.push_back(storage + "_" + std::to_string(all[static_cast<std::size_t>(i)]));
      captions.push_back(storage + "_Combined");
      for(std::int32_t id: prompts.arrays)
         captions.push_back(storage + "_" + std::to_string(id));
      EXPECT_EQ(Captions(), captions);
      ASSERT_EQ(prompts.offered.size(), 1u);
      EXPECT_EQ(prompts.offered.front(), std::vector<std::int32_t>(all.begin() + at_once, all.end()));
      EXPECT_EQ(prompts.asked, std::vector<std::string>{storage});

      // A classic file of 5000 arrays: the windows at once, and the list
      // (bounded) once the finder has ended; cancelled, nothing more opens.
      std::string const classic = Path("many.dat");
      Datagen::CdfOptions cdf;
      cdf.ids = Datagen::numbered_ids(5000);
      cdf.records = 2;
      Datagen::write_cdf(classic, cdf);
      ASSERT_EQ(GetFileType(classic), ftClassic);
      ASSERT_TRUE(StoreFSLAssociation(vc->GetIniFile(), classic, labels));
      documents.opened.clear();
      prompts.offered.clear();
      // An empty answer is what a cancelled list gives. offered must be empty before Open too,
      // because the wait below ends at its first entry.
      prompts.arrays.clear();
      Open(classic);
      ASSERT_TRUE(platform::pump_until([this] { return !prompts.offered.empty(); }, std::chrono::seconds(60)));
      EXPECT_EQ(vc->ArrayIdSearchCount(), 0u);
      EXPECT_EQ(Captions(), (std::vector<std::string>{classic + "_Combined", classic + "_1", classic + "_2",
                               classic + "_3", classic + "_4"}));
      ASSERT_EQ(prompts.offered.size(), 1u);
      std::vector<std::int32_t> const &offered = prompts.offered.front();
      // 5000 arrays less the 4 with windows leave 4996 to offer, so the cap must be lower than
      // that for this check to hold. The IDs run upwards from 1, hence the list starts at 5 and
      // ends at 4 plus the cap.
      ASSERT_EQ(offered.size(), TViewController::OfferedArraysAtMost);
      EXPECT_EQ(offered.front(), at_once + 1);
      EXPECT_EQ(offered.back(), at_once + static_cast<std::int32_t>(TViewController::OfferedArraysAtMost));
   }

   // The threads of this process now.
   std::size_t ThreadCount()
   {
      // On Linux /proc/self/task has one directory per thread of the process, and the iterator
      // skips the dot entries, so counting entries counts threads, the main one included.
      std::size_t count = 0;
      for(auto const &entry: std::filesystem::directory_iterator("/proc/self/task"))
      {
         (void)entry;
         ++count;
      }
      return count;
   }

   TEST_F(ArrayFilesTest, AFileOfThousandsOfArraysAndAHundredWindowsStartsAFewThreads)
   {
      // Each window loads its array as a table window does.
      struct Loading: FakeDocumentFactory
      {
         // The base call records the window first; then the file is opened with the settings that
         // window was given. A null result leaves nothing to wait for or release, so it is not put
         // in files.
         iViewForm *OpenTableWindow(std::string const &caption, TTableLoad const &load) override
         {
            iViewForm *const form = FakeDocumentFactory::OpenTableWindow(caption, load);
            if(iViewFile *const file = vc->OpenFile(load.Filename, load.FSLFilename, load.ArrayID, load.FileType,
                  load.Delimiter, load.HeaderLines, load.TimeString, load.HeaderLine))
               files.push_back(file);
            return form;
         }
         TViewController *vc = nullptr;
         std::vector<iViewFile *> files;
      } loading;
      loading.vc = vc.get();
      vc->SetDocumentWindowFactory(&loading);
      std::string const classic = Path("thousands.dat");
      Datagen::CdfOptions cdf;
      cdf.ids = Datagen::numbered_ids(5000);
      cdf.records = 2;
      Datagen::write_cdf(classic, cdf);
      std::string const labels = Path("thousands.fsl");
      testsupport::write_file(labels, "labels");
      ASSERT_TRUE(StoreFSLAssociation(vc->GetIniFile(), classic, labels));
      // The user opens a hundred of the arrays offered.
      for(std::int32_t id = 10; id < 110; ++id)
         prompts.arrays.push_back(id);

      // Counted before Open, so threads the process already has are subtracted at the end. The
      // picks 10 to 109 do not overlap the arrays 1 to 4 that open at once.
      std::size_t const before = ThreadCount();
      std::size_t most = before;
      Open(classic);
      // Also notes the highest thread count seen, once per call. all_of is true for an empty list,
      // so the wait below tests offered first; without that it could end before a window had
      // opened.
      auto const loaded = [&] {
         most = std::max(most, ThreadCount());
         return std::all_of(loading.files.begin(), loading.files.end(), [](iViewFile *file) { return !file->GetLoading(); });
      };
      ASSERT_TRUE(platform::pump_until([&] { return !prompts.offered.empty() && loaded(); }, std::chrono::seconds(60)));
      // The windows at once, the combined one and those chosen: their
      // indexers, their locators and the finder on the shared host's
      // threads, the first id scan on one of its own; none for each id or window.
      ASSERT_EQ(loading.files.size(), 105u);
      EXPECT_LE(most - before, TIndexHost::Hosts + TIndexHost::Locators + 1);
      for(iViewFile *file: loading.files)
      {
         vc->CloseFile(file);
         file->Release();
      }
      // loading is local to this test, but the controller lives until the fixture is destroyed, so
      // it must be given the fixture's own factory again.
      vc->SetDocumentWindowFactory(&documents);
   }

   TEST_F(ArrayFilesTest, AnIdScanOfAZeroFilledTailCanBeCancelledAndThenOpensNothing)
   {
      // The user presses Cancel as soon as the progress shows.
      struct Cancelling: iBusyHandler
      {
         void BusyBegin(std::string const &text, std::int64_t) override { texts.push_back(text); }
         void BusyStep(std::int64_t) override {}
         void BusyEnd() override {}
         // Once cancelling is allowed, each query answers yes, so the scan is told to stop at its
         // next query. A scan that never allowed it would be told no and would fail the check of
         // allowed.
         void BusyAllowCancel() override { allowed = true; }
         bool BusyCancelled() override { return allowed; }
         std::vector<std::string> texts;
         bool allowed = false;
      } cancelling;
      iBusyHandler *const before = SetBusyHandler(&cancelling);
      std::string const storage = Path("tail.fsf");
      Datagen::write_fsf(storage, {});
      std::string const printable = Path("tail.pra");
      Datagen::write_pra(printable, {});
      std::string const classic = Path("tail.dat");
      Datagen::write_cdf(classic, {});
      // The three kinds go through the same steps. The size is cast before the shift because 20
      // GiB is 21474836480 bytes, more than a 32-bit int can hold.
      for(std::string const &path: {storage, printable, classic})
      {
         // 20 GiB, all but the records a hole that reads as zeros.
         std::filesystem::resize_file(path, std::uintmax_t(20) << 30);
         testsupport::write_file(path + ".fsl", "labels");
         ASSERT_TRUE(StoreFSLAssociation(vc->GetIniFile(), path, path + ".fsl"));
         documents.opened.clear();
         cancelling.texts.clear();
         Open(path);
         EXPECT_EQ(cancelling.texts, std::vector<std::string>{"Finding arrays in " + path.substr(path.rfind('/') + 1)});
         EXPECT_TRUE(cancelling.allowed) << path;
         EXPECT_TRUE(documents.opened.empty()) << path << ": a cancelled scan opens nothing";
         EXPECT_EQ(vc->ArrayIdSearchCount(), 0u) << path;
         std::filesystem::remove(path);
      }
      SetBusyHandler(before);
   }

   TEST_F(ArrayFilesTest, ClosingStopsTheFinderAndItsIdsOpenNothing)
   {
      std::string const path = Path("classic.dat");
      Datagen::CdfOptions options;
      options.records = 2000;
      Datagen::write_cdf(path, options);
      Open(path);
      ASSERT_EQ(vc->ArrayIdSearchCount(), 1u);
      // What the finder posted is still queued: it goes with the finder.
      vc->SetClosing(true);
      EXPECT_EQ(vc->ArrayIdSearchCount(), 0u);
      EXPECT_EQ(progress.back(), "");
      // The condition is never true, so the loop runs for the whole 100 ms and would deliver a
      // message left over from the finder. Without this, the two checks after it would pass even
      // if late IDs still opened windows.
      platform::pump_until([] { return false; }, std::chrono::milliseconds(100));
      EXPECT_EQ(Captions(), std::vector<std::string>{path + "_Combined"});
      EXPECT_TRUE(heard.ids.empty());
   }

   TEST_F(ArrayFilesTest, TheLabelFileIsAskedForOnlyWhenItsFileIsMissingAndStoredOnlyWhenItExists)
   {
      std::string const data = "/data/array.dat";
      std::string const labels = Path("labels.fsl");
      std::string const other = Path("other.fsl");
      testsupport::write_file(labels, "labels");
      testsupport::write_file(other, "labels");
      std::string const gone = Path("gone.fsl");
      struct Case
      {
         char const *what;
         std::string stored;
         bool yes;
         std::optional<std::string> choice;
         std::string result;
         std::vector<std::string> asked;
         std::string stored_after;
      };
      std::string const question = "Load FSL File?";
      std::string const filter = "Final Storage Label file|*.fsl";
      // A stored label file that exists settles the matter without a question, whatever the
      // answers prepared. In the stale, cancelled case both questions are put and nothing is
      // chosen, so the old name gone.fsl is returned and stays stored. Declining ends it after the
      // first question.
      Case const cases[] = {
         {"stored and there", labels, true, other, labels, {}, labels},
         {"none, declined", "", false, other, "", {question}, ""},
         {"none, chosen", "", true, other, other, {question, filter}, other},
         {"stale, chosen", gone, true, other, other, {question, filter}, other},
         {"stale, cancelled", gone, true, std::nullopt, gone, {question, filter}, gone},
         {"stale, declined", gone, false, other, gone, {question}, gone},
      };
      for(Case const &c: cases)
      {
         TMemIniFile &ini = vc->GetIniFile();
         ini.EraseSection(FSLAssociationsSection);
         if(!c.stored.empty())
         {
            // gone.fsl is stored here too although it does not exist: this function is expected to
            // take the name as given, and the check for the file belongs to GetFSLFilename.
            ASSERT_TRUE(StoreFSLAssociation(ini, data, c.stored));
         }
         prompts.asked.clear();
         prompts.yes = c.yes;
         prompts.choice = c.choice;
         EXPECT_EQ(vc->GetFSLFilename(data), c.result) << c.what;
         EXPECT_EQ(prompts.asked, c.asked) << c.what;
         EXPECT_EQ(ReadFSLAssociation(ini, data), c.stored_after) << c.what;
      }

      // Chosen for 22 files in turn: the first association has gone.
      vc->GetIniFile().EraseSection(FSLAssociationsSection);
      prompts.yes = true;
      prompts.choice = labels;
      // Each pass finds no association, so the user is asked, chooses labels and an entry is
      // added. The section keeps 21 entries: the 22nd addition drops the oldest, that of 1.dat,
      // and leaves 2.dat to 22.dat.
      for(int i = 1; i <= 22; ++i)
         vc->GetFSLFilename("/data/" + std::to_string(i) + ".dat");
      EXPECT_EQ(vc->GetIniFile().ReadSection(FSLAssociationsSection).size(), 21u);
      EXPECT_EQ(ReadFSLAssociation(vc->GetIniFile(), "/data/1.dat"), "");
      EXPECT_EQ(ReadFSLAssociation(vc->GetIniFile(), "/data/2.dat"), labels);
      EXPECT_EQ(ReadFSLAssociation(vc->GetIniFile(), "/data/22.dat"), labels);
   }

   TEST_F(ArrayFilesTest, OpenFileGivesEachArrayReaderItsIdAndLabelsOrAllArrays)
   {
      std::string const labels = Path("labels.fsl");
      Datagen::write_fsl(labels, {});
      std::string const classic = Path("classic.dat");
      Datagen::write_cdf(classic, {});
      std::string const storage = Path("storage.fsf");
      Datagen::write_fsf(storage, {});
      std::string const printable = Path("printable.pra");
      Datagen::write_pra(printable, {});
      struct Case
      {
         std::string name;
         TViewFileType type;
         std::int32_t id;
      };
      // ID 102 is one array of the classic file and gives a reader with that ID and the label
      // file. 9999 gives a reader of all arrays, which keeps no label file although one was passed
      // in.
      Case const cases[] = {
         {classic, ftClassic, 102},
         {classic, ftClassic, 9999},
         {storage, ftFSF, 101},
         {storage, ftFSF, 9999},
         {printable, ftPRA, 105},
      };
      for(Case const &c: cases)
      {
         iViewFile *const file = vc->OpenFile(c.name, labels, c.id, ftUnknown, ',', 1, "", 1);
         ASSERT_NE(file, nullptr) << c.name;
         auto *const array = dynamic_cast<TArrayFile *>(file);
         ASSERT_NE(array, nullptr) << c.name;
         EXPECT_EQ(file->GetFileType(), c.type) << c.name;
         EXPECT_EQ(array->GetArrayID(), static_cast<std::uint32_t>(c.id)) << c.name;
         bool const all = c.id == 9999;
         EXPECT_EQ(array->GetAllArrays(), all) << c.name;
         EXPECT_EQ(array->GetFSLFilename(), all ? "" : labels) << c.name;
         // Waits for loading to end before the file is closed. A failed wait is reported but does
         // not leave the test, so the file is still closed and released.
         EXPECT_TRUE(platform::pump_until([file] { return !file->GetLoading(); }, std::chrono::seconds(20)));
         vc->CloseFile(file);
         file->Release();
      }

      // An array of a file that is none: said, and nothing opens.
      std::string const junk = Path("junk.bin");
      testsupport::write_file(junk, std::string("\x01\x02\x03\x04", 4));
      ASSERT_EQ(GetFileType(junk), ftUnknown);
      said.clear();
      EXPECT_EQ(vc->OpenFile(junk, "", 101, ftUnknown, ',', 1, "", 1), nullptr);
      EXPECT_EQ(said, std::vector<std::string>{"Unknown file type"});
   }

   TEST_F(ArrayFilesTest, OpenMFileOpensOneArrayCaptionedWithTheNameWithoutLabels)
   {
      // The path need not exist, since the fake window loads nothing. The caption is the bare
      // path, with no _102 behind it, so the array is told by ArrayID alone.
      vc->OpenMFile("/data/array.dat", 102);
      ASSERT_EQ(documents.opened.size(), 1u);
      FakeDocumentFactory::Opened const &opened = documents.opened.front();
      EXPECT_EQ(opened.caption, "/data/array.dat");
      EXPECT_EQ(opened.load.FSLFilename, "");
      EXPECT_EQ(opened.load.ArrayID, 102);
      EXPECT_EQ(opened.load.FileType, ftUnknown);
      EXPECT_EQ(opened.load.Delimiter, ',');
      EXPECT_EQ(opened.load.HeaderLines, 1u);
      EXPECT_EQ(vc->OpenFileCount(), 1);
   }
}
