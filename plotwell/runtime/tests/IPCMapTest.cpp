// The launcher's record as the program opens it, in a runtime folder of the
// test's own.
#include "plotwell/runtime/TQelIPCMap.h"
#include "plotwell/runtime/TTraceListener.h"

#include "testsupport/plotwell/TraceChannels.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Plotwell;
using namespace std::chrono_literals;
namespace Layout = ServerInfoLayout;

namespace
{
   using Bytes = std::vector<std::uint8_t>;

   struct IPCMapTest: ::testing::Test
   {
      // Members are initialised in declaration order, so channels has to stand before file:
      // RecordPath() is then asked for only after channels has been set up.
      testsupport::plotwell::TraceChannels channels;
      std::filesystem::path const file = TQelIPCMap::RecordPath();

      // A text field is one length byte followed by the bytes themselves: "/srv/work" stores 9 and
      // then nine characters. The cast keeps only the low eight bits of the size and nothing
      // checks the room left, so callers must pass at most 255 bytes that fit the field.
      static void PutText(Bytes &record, std::size_t offset, std::string const &text)
      {
         record[offset] = static_cast<std::uint8_t>(text.size());
         std::copy(text.begin(), text.end(), record.begin() + static_cast<std::ptrdiff_t>(offset + 1));
      }
      // Numbers are stored low byte first whatever the host's own order: 6790 is 0x1A86 and
      // becomes 86 1A 00 00.
      static void PutU4(Bytes &record, std::size_t offset, std::uint32_t value)
      {
         for(std::size_t i = 0; i < 4; ++i)
            record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
      }

      void Write(Bytes const &bytes, std::filesystem::path const &where) const
      {
         std::ofstream out(where, std::ios::binary | std::ios::trunc);
         out.write(reinterpret_cast<char const *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      }
      void Write(Bytes const &bytes) const { Write(bytes, file); }

      // Reads through the file rather than through a map object, so it shows whether a setter's
      // change reached the shared record.
      Bytes Read() const
      {
         std::ifstream in(file, std::ios::binary);
         return Bytes(std::istreambuf_iterator<char>(in), {});
      }

      // A launcher's record that has written IPCActive 0.
      static Bytes LauncherRecord()
      {
         // Starting from zeros leaves every field not filled below at 0 or empty, IPCActive among
         // them.
         Bytes record(Layout::Size, 0);
         PutText(record, Layout::WorkingDirectory, "/srv/work");
         PutText(record, Layout::Host, "server.example");
         PutU4(record, Layout::Port, 6790);
         PutU4(record, Layout::TBPort, 8123);
         PutText(record, Layout::ApplicationDirectory, "/opt/suite");
         PutText(record, Layout::MapOwner, "");
         // The second byte is set on purpose: a reader taking all four bytes would answer 258
         // instead of 2.
         PutU4(record, Layout::OperationMode, 0x00000102);
         return record;
      }
   };
}

TEST_F(IPCMapTest, WithoutARecordEveryPropertyAnswersItsDefault)
{
   // The listener has to exist before the map is constructed, or the Create lines would have
   // nobody to receive them.
   TTraceListener trace("trace");
   ASSERT_TRUE(trace.Listening());
   {
      TQelIPCMap map;
      EXPECT_FALSE(map.Mapped());
      EXPECT_FALSE(map.IPCActive());
      EXPECT_EQ(map.TBPort(), 0u);
      EXPECT_EQ(map.Port(), 0u);
      EXPECT_EQ(map.OperationMode(), 1);
      EXPECT_EQ(map.Host(), "");
      EXPECT_EQ(map.WorkingDirectory(), "");
      map.SetTBPort(5);
      map.SetHost("x");
      map.SetIPCActive(true);
      EXPECT_EQ(map.TBPort(), 0u) << "setters do nothing without a record";
      EXPECT_FALSE(map.IPCActive());
   }
   EXPECT_FALSE(std::filesystem::exists(file)) << "a client makes none";
   std::vector<std::string> lines;
   // A wait of 0ms returns what has already arrived, and the loop ends at the first empty answer.
   // The inner block has closed by now, so the destructor's lines are included.
   while(auto line = trace.Receive(0ms))
      lines.push_back(*line);
   // The unmap and close lines are traced even though nothing was ever mapped.
   EXPECT_EQ(lines, (std::vector<std::string>{"IPCMap.Create 1", "IPCMap.Create 2", "IPCMap.Create 3",
                       "IPCMap.Create 4", "IPCMap Destroy", "IPCMap UnMapViewOfFile", "IPCMap CloseHandle",
                       "IPCMap Destroyed"}));
}

TEST_F(IPCMapTest, TheLaunchersRecordReadsAndIsMarkedActive)
{
   Write(LauncherRecord());
   TQelIPCMap map;
   ASSERT_TRUE(map.Mapped());
   EXPECT_TRUE(map.IPCActive()) << "opening marks it active";
   EXPECT_EQ(Read()[Layout::IPCActive], 1) << "in the shared record";
   EXPECT_EQ(map.WorkingDirectory(), "/srv/work");
   EXPECT_EQ(map.Host(), "server.example");
   EXPECT_EQ(map.Port(), 6790u);
   EXPECT_EQ(map.TBPort(), 8123u);
   EXPECT_EQ(map.ApplicationDirectory(), "/opt/suite");
   EXPECT_EQ(map.MapOwner(), "") << "a length byte of 0 reads empty";
   EXPECT_EQ(map.OperationMode(), 2) << "only the low byte of 0x00000102";
}

TEST_F(IPCMapTest, SettersWriteTheSharedRecordAndCutTextsAt255Bytes)
{
   Write(LauncherRecord());
   TQelIPCMap map;
   ASSERT_TRUE(map.Mapped());
   // 255 is the largest length the single length byte can hold, so 45 of the 300 characters are
   // dropped.
   map.SetHost(std::string(300, 'h'));
   EXPECT_EQ(map.Host(), std::string(255, 'h'));
   // 254 bytes and a two-byte character: the character does not fit.
   map.SetWorkingDirectory(std::string(254, 'w') + "\xC3\xA9");
   EXPECT_EQ(map.WorkingDirectory(), std::string(254, 'w')) << "no half character stays";
   map.SetMapOwner("Plotwell \xC3\xA9");
   // Four different bytes make the storage order visible in the check below.
   map.SetTBPort(0x01020304);
   map.SetOperationMode(3);
   map.SetIPCActive(false);
   // This copy is taken before the last line opens a second map, because opening sets IPCActive to
   // 1 again.
   Bytes const shared = Read();
   EXPECT_EQ(shared[Layout::Host], 255);
   // "Plotwell " is 9 bytes and the accented letter 2: the length counts bytes, not characters.
   EXPECT_EQ(shared[Layout::MapOwner], 11);
   EXPECT_EQ((Bytes(shared.begin() + Layout::TBPort, shared.begin() + Layout::TBPort + 4)), (Bytes{4, 3, 2, 1}));
   EXPECT_EQ(shared[Layout::OperationMode], 3);
   EXPECT_EQ(shared[Layout::IPCActive], 0);
   EXPECT_EQ(TQelIPCMap().MapOwner(), "Plotwell \xC3\xA9") << "another opener reads what was set";
}

TEST_F(IPCMapTest, WhatIsNotAWholeRecordOfTheUsersOwnCountsAsAbsent)
{
   std::filesystem::path const elsewhere = channels.scratch / "elsewhere";
   struct Case
   {
      char const *what;
      std::function<void()> make;
   };
   // Each case puts something else at the record's path. The 1000 bytes are 40 short of a whole
   // record and all ones, so a reader that accepted them would answer active. The link leads to a
   // complete record, so being a link is the only reason to refuse it.
   std::vector<Case> const cases{
      {"1000 bytes", [&] { Write(Bytes(1000, 1)); }},
      {"empty", [&] { Write(Bytes{}); }},
      {"a folder", [&] { std::filesystem::create_directory(file); }},
      {"a link to a record", [&] {
          Write(LauncherRecord(), elsewhere);
          std::filesystem::create_symlink(elsewhere, file);
       }},
   };
   for(Case const &c: cases)
   {
      // Clears whatever the previous case made, be it file, folder or link; for a link the link
      // itself goes and not its target.
      std::filesystem::remove_all(file);
      c.make();
      TQelIPCMap map;
      EXPECT_FALSE(map.Mapped()) << c.what;
      EXPECT_FALSE(map.IPCActive()) << c.what;
      EXPECT_EQ(map.OperationMode(), 1) << c.what;
   }
}

TEST_F(IPCMapTest, TheServerSideMakesAZeroFilledPrivateRecord)
{
   TTraceListener service("TidewellService");
   {
      TQelIPCMap server(nullptr, true);
      ASSERT_TRUE(server.Mapped());
      server.SetTBPort(8005);
      // Opened while the server's map is still alive, so both work on one record.
      TQelIPCMap client;
      EXPECT_EQ(client.TBPort(), 8005u);
      EXPECT_TRUE(client.IPCActive());
      EXPECT_EQ(client.Host(), "");
      // Here 0 comes from the zero-filled record; without a record the answer would be 1.
      EXPECT_EQ(client.OperationMode(), 0);
   }
   // Both maps are closed by now, yet the record stays on disk with its full size and owner-only
   // mode.
   struct stat info{};
   ASSERT_EQ(::stat(file.c_str(), &info), 0);
   EXPECT_EQ(info.st_mode & 0777, 0600u);
   EXPECT_EQ(info.st_size, 1040);
   EXPECT_EQ(service.Receive(0ms), std::optional<std::string>("Initializing IPCMap"));
   // An existing record is opened, not made again.
   Write(LauncherRecord());
   // 8123 comes from the rewritten file; a record made afresh would answer 0.
   EXPECT_EQ(TQelIPCMap(nullptr, true).TBPort(), 8123u);
}
