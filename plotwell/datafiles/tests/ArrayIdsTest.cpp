/*
 * Checks how array ids are listed from comma-delimited text, final storage words and printable
 * ASCII lines. The table-driven tests write each case's bytes to a scratch file, run a reader on
 * it and compare what comes back, with keys turning the id lists into vectors. The last test uses
 * a finder that tells its ids to a subscribed observer and then frees itself, so it pumps the
 * message loop until the finder's end has been counted and only then compares the ids heard.
 */
#include "plotwell/datafiles/ArrayIds.h"

#include "plotwell/datafiles/TFindArrayIDObject.h"
#include "plotwell/datafiles/tests/FSFBytes.h"
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/TObserver.h"

#include "platform/MessageLoop.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include "tools/datagen/ArrayWriters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace Plotwell;

namespace
{
   // Copies the ids in list order, so a comparison fails on a wrong order or a repeated id as well
   // as on a missing one.
   std::vector<std::int32_t> keys(TQelIntList const &list)
   {
      std::vector<std::int32_t> ids;
      for(std::int32_t i = 0; i < list.Count(); ++i)
         ids.push_back(list.Get(i));
      return ids;
   }

   using Ids = std::vector<std::int32_t>;

   TEST(ArrayIds, OfCommaDelimitedLines)
   {
      struct Case
      {
         char const *what;
         std::string bytes;
         Ids ids;
      };
      // Ids 1 to 1002, one to a line: with 1001 lines read, the list holds 1001 ids and ends at
      // 1001, and 1002 stays out.
      std::string many;
      for(int i = 1; i <= 1002; ++i)
         many += std::to_string(i) + ",1\n";
      Case const cases[] = {
         {"each id once, in order of first appearance", "104,1,2\n105,9\n104,3,4\n", {104, 105}},
         {"CR, LF and CR LF ends", "7,1\r8,1\r\n9,1\n7,2", {7, 8, 9}},
         {"a line without a comma", "12\n13,4", {12, 13}},
         {"text that is no number is passed over", "\"2020-01-01\",1\nabc,2\n 5,1\n", {5}},
         {"only the first 8 bytes count", "123456789,1\n1234567,2\n", {12345678, 1234567}},
         {"the first 1001 lines only", many, {}},
      };
      testsupport::ScratchDir scratch;
      for(Case const &c: cases)
      {
         std::string const path = (scratch / "a.dat").string();
         testsupport::write_file(path, c.bytes);
         Ids const ids = keys(*GetArrayIds(path));
         // An empty ids marks the long text, which is checked by its count and last id instead of
         // a written-out list.
         if(c.ids.empty())
         {
            ASSERT_EQ(ids.size(), 1001u) << c.what;
            EXPECT_EQ(ids.back(), 1001) << c.what;
         }
         else
            EXPECT_EQ(ids, c.ids) << c.what;
      }
      // A missing comma-delimited file is an error, whereas the final storage and printable ASCII
      // readers below give an empty list for one.
      EXPECT_THROW(GetArrayIds((scratch / "missing.dat").string()), EInOutError);
   }

   TEST(ArrayIds, OfFinalStorageWordsWithProgress)
   {
      testsupport::ScratchDir scratch;
      std::string const path = (scratch / "a.fsf").string();
      // A word with the high byte 0xFC carries an id in its low byte: 0xFC65 gives 101 and 0xFC66
      // gives 102. 0x00FC has that byte in the low half and gives none, and the second 0xFC65 adds
      // nothing new.
      testsupport::write_file(path, fsftest::words({0xFC65, 0x0001, 0xFC66, 0x00FC, 0xFC65, 0x0203}));
      EXPECT_EQ(keys(*GetFSFArrayIds(path)), (Ids{101, 102}));
      EXPECT_EQ(GetFSFArrayIds((scratch / "missing.fsf").string())->Count(), 0);

      // Three MiB: told three times, the last at the size; a false answer stops the scan.
      std::string big(3 << 20, '\0');
      // Id 1 lies at the start of the first MiB and id 2 ten bytes into the third, so the ids
      // returned show how far the scan got.
      big[0] = '\xFC';
      big[1] = 1;
      big[(2 << 20) + 10] = '\xFC';
      big[(2 << 20) + 11] = 2;
      testsupport::write_file(path, big);
      std::vector<std::uint64_t> told;
      EXPECT_EQ(keys(*GetFSFArrayIds(path, [&](std::uint64_t read, std::uint64_t size) {
         EXPECT_EQ(size, big.size());
         told.push_back(read);
         return true;
      })),
         (Ids{1, 2}));
      EXPECT_EQ(told, (std::vector<std::uint64_t>{1 << 20, 2 << 20, 3 << 20}));
      // The callback refuses at its first call, which comes after the first MiB: id 1 is kept and
      // id 2 is not reached.
      EXPECT_EQ(keys(*GetFSFArrayIds(path, [](std::uint64_t, std::uint64_t) { return false; })), (Ids{1}));
   }

   TEST(ArrayIds, OfAGeneratedFinalStorageFileWithTextRunsAreTheWrittenOnes)
   {
      // Text runs of both lengths (R0, R7 and R14, R21, ...): the words
      // after each stay on word boundaries, where the scan reads them.
      testsupport::ScratchDir scratch;
      std::string const path = (scratch / "runs.fsf").string();
      for(std::uint64_t records: {8u, 30u, 200u})
      {
         // Only the record count is set; the ids expected below are the generator's defaults.
         Datagen::FsfOptions options;
         options.records = records;
         Datagen::write_fsf(path, options);
         EXPECT_EQ(keys(*GetFSFArrayIds(path)), (Ids{101, 102, 103})) << records << " records";
      }
   }

   TEST(ArrayIds, OfPrintableASCIILines)
   {
      struct Case
      {
         char const *what;
         std::string bytes;
         Ids ids;
      };
      // The id is the signed value of element 01, so 01+0104. gives 104 and 01-0998. gives -998.
      Case const cases[] = {
         {"CR LF lines; the first line is passed over",
            "01+0103. 02+1.\r\n01+0104. 02+1.\r\n01+0105. 02+3.\r\n01+0104. 02+2.\r\n", {104, 105}},
         {"bare LF: each line loses its first character", "x\n01+0104. 02+1.\n", {}},
         {"bare LF: a blank is all a line loses", "x\n 01+0104. 02+1.\n", {104}},
         {"a line without element 1 gives 1000, which is no id", "x\r\n02+0007. 03+1.\r\n01+0006.\r\n", {6}},
         {"ids of 999 and more and 0 are no ids", "x\r\n01+0999.\r\n01+0000.\r\n01-0998.\r\n", {-998}},
      };
      testsupport::ScratchDir scratch;
      for(Case const &c: cases)
      {
         std::string const path = (scratch / "a.pra").string();
         testsupport::write_file(path, c.bytes);
         EXPECT_EQ(keys(*GetPRAArrayIds(path)), c.ids) << c.what;
      }
      EXPECT_EQ(GetPRAArrayIds((scratch / "missing.pra").string())->Count(), 0);
   }

   TEST(ArrayIds, GetPRAValueFindsAnElementOfTheLine)
   {
      struct Case
      {
         std::string bytes;
         int n;
         double value;
      };
      // An element is its two-digit number, a sign and a value; 1000 means that it was not found
      // or has no number. A token of 2100 characters ends the search although 02+1. follows, while
      // one of 1502 is passed over and the element on the next line is found.
      Case const cases[] = {
         {"01+0104. 02+0012.5 03-0001.", 2, 12.5},
         {"01+0104. 02+0012.5 03-0001.", 3, -1},
         {"01+0104. 02+0012.5 03-0001.", 4, 1000},
         {"05-0003.25", 5, -3.25},
         {"02+12+34", 2, 34},   // the value restarts at every sign
         {"02+xy", 2, 1000},
         {std::string(2100, 'x') + " 02+1.", 2, 1000},
         // a token longer than the reader's block
         {std::string(70000, 'x') + " 02+1.", 2, 1000},
         {"03" + std::string(1500, '5') + " \r\n 02+1.", 2, 1},
         {" \r\n 02+7.", 2, 7},
      };
      testsupport::ScratchDir scratch;
      for(Case const &c: cases)
      {
         std::string const path = (scratch / "a.pra").string();
         testsupport::write_file(path, c.bytes);
         TFileParser reader(path);
         EXPECT_DOUBLE_EQ(GetPRAValue(reader, c.n), c.value) << c.bytes.substr(0, 20) << " " << c.n;
      }
   }

   struct IdsHeard: TObserver
   {
      // Subscribing to ArrayIdFound alone lets ObserverNotify take every tag as an id without
      // looking at the message.
      IdsHeard() { SetSubscribedMessages({ArrayIdFound}); }
      void ObserverNotify(TObject *, std::uint32_t, TObserverTag tag) override
      {
         ids.push_back(static_cast<std::int32_t>(tag));
      }
      Ids ids;
   };

   // Counts its own end.
   struct CountedFinder: TFindArrayIDObject
   {
      // The counter is held by reference and must outlive the finder, whose destructor writes to
      // it.
      explicit CountedFinder(std::atomic<int> &freed_): freed(freed_) {}
      ~CountedFinder() override { ++freed; }
      std::atomic<int> &freed;
   };

   TEST(ArrayIdFinder, TellsEachNewIdOnceInOrderAndFreesItselfAtTheEnd)
   {
      struct Case
      {
         char const *what;
         std::string bytes;   // none: the file is missing
         Ids ids;
      };
      std::string many;
      for(int i = 0; i < 3000; ++i)
         many += std::to_string(100 + i % 7) + ",1,2\r\n";
      many += "999,1\n";
      Case const cases[] = {
         {"the whole file through", many, {100, 101, 102, 103, 104, 105, 106, 999}},
         {"the lines of the reader's example", "104,1,2\n105,9\n104,3,4\n", {104, 105}},
         {"a missing file has no ids", "", {}},
      };
      testsupport::ScratchDir scratch;
      for(Case const &c: cases)
      {
         std::string const path = (scratch / "a.dat").string();
         // The cases share one path: without this, the missing-file case would find the ids of the
         // case before.
         std::filesystem::remove(path);
         if(!c.bytes.empty())
            testsupport::write_file(path, c.bytes);
         std::atomic<int> freed{0};
         IdsHeard heard;
         auto *finder = new CountedFinder(freed);
         finder->Subscribe(&heard);
         finder->FindIds(path, "labels.fsl");
         // Asked before the loop is pumped: once the wait below succeeds the finder is gone and
         // the pointer must not be used.
         EXPECT_EQ(finder->GetFSLFilename(), "labels.fsl");
         ASSERT_TRUE(platform::pump_until([&] { return freed.load() == 1; }, std::chrono::seconds(20))) << c.what;
         EXPECT_EQ(heard.ids, c.ids) << c.what;
      }
      // One that never scanned is freed by its owner.
      std::atomic<int> freed{0};
      (new CountedFinder(freed))->Destroy();
      // Read without pumping the loop, so Destroy has to free at once a finder that began no scan.
      EXPECT_EQ(freed.load(), 1);
   }
}
