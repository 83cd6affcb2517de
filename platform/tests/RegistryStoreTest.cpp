/*
 * Exercises the registry calls against real files in a config home made for each test. Most tests
 * write with set_string() and read with get(), which go through the create, open, set and query
 * calls, then compare result codes, file contents and store status. Trace lines are caught in a
 * shared vector, so tests can also check how often a fault is reported. Forked children show that
 * processes share one store, and a parse counter shows when a file is read again. The last tests
 * cover temporaries left behind by killed saves.
 */
#include "platform/RegistryStore.h"

#include "platform/StaleTemporaries.h"
#include "platform/Trace.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform;

using testsupport::read_file;
using testsupport::ScopedConfigHome;

namespace
{
   std::mutex traced_lock;
   std::vector<std::string> traced;

   void capture(char const *line)
   {
      std::lock_guard<std::mutex> guard(traced_lock);
      // The line is copied into a string, so the vector does not depend on how long the caller's
      // buffer lives.
      traced.emplace_back(line);
   }

   // Each test gets its own config directory; the real one is never touched.
   class RegistryStoreTest: public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         // The vector outlives each test, so it is emptied before the sink is set; otherwise
         // counts would include lines from the test before.
         traced.clear();
         set_trace_sink(capture);
      }

      void TearDown() override
      {
         set_trace_sink(nullptr);
      }

      // Returns the code of the first step that failed: if the key cannot be created, no value is
      // written and the caller sees the reason for that.
      static long set_string(Hive hive, std::string const &path, std::string const &name, std::string const &text)
      {
         RegKey key;
         long const rtn = reg_create_key(hive, path, key);
         return rtn != reg_result::success ? rtn : reg_set_value(key, name, RegType::string, text);
      }

      // Every failure looks the same here: a missing key, a missing value and an unreadable store
      // all give an empty result. Tests that care about the reason call the registry functions
      // themselves.
      static std::optional<RegValue> get(Hive hive, std::string const &path, std::string const &name)
      {
         RegKey key;
         RegValue value;
         if(reg_open_key(hive, path, key) != reg_result::success ||
            reg_query_value(key, name, value) != reg_result::success)
            return std::nullopt;
         return value;
      }

      // Must stay declared before root, because members are initialised in declaration order and
      // root is taken from it.
      ScopedConfigHome const config;
      fs::path const root = config.path();
   };
}

TEST_F(RegistryStoreTest, StoresTypedValuesInOneFilePerHive)
{
   EXPECT_EQ(registry_store_path(Hive::local_machine), (root / "config/qel-registry/HKLM.txt").string());
   EXPECT_EQ(registry_store_path(Hive::current_user), (root / "config/qel-registry/HKCU.txt").string());
   // Asking for the path has not created the file, and a store that does not exist yet counts as
   // absent, not as an error.
   EXPECT_EQ(registry_store_status(Hive::local_machine).state, RegistryStoreStatus::State::absent);

   RegKey key;
   ASSERT_EQ(reg_create_key(Hive::local_machine, "SOFTWARE\\Maker\\Prog\\2.6", key), reg_result::success);
   EXPECT_EQ(reg_set_value(key, "WorkDir", RegType::string, "/data/"), reg_result::success);
   EXPECT_EQ(reg_set_value(key, "Count", RegType::dword, std::string("\x2a\0\0\0", 4)), reg_result::success);
   EXPECT_EQ(reg_set_value(key, "Blob", RegType::binary, std::string("\x01\x00\xfe", 3)), reg_result::success);
   // Dword data is four raw bytes, not digits, so this two-byte text is refused. The refusal goes
   // back to the caller and is not traced, as the empty trace at the end confirms.
   EXPECT_EQ(reg_set_value(key, "Bad", RegType::dword, "12"), reg_result::invalid_parameter);

   auto const work = get(Hive::local_machine, "software\\maker\\prog\\2.6", "workdir");
   ASSERT_TRUE(work);
   EXPECT_EQ(work->type, RegType::string);
   EXPECT_EQ(work->data, "/data/");
   auto const count = get(Hive::local_machine, "SOFTWARE\\Maker\\Prog\\2.6", "Count");
   ASSERT_TRUE(count);
   EXPECT_EQ(count->type, RegType::dword);
   EXPECT_EQ(count->data, std::string("\x2a\0\0\0", 4));
   auto const blob = get(Hive::local_machine, "SOFTWARE\\Maker\\Prog\\2.6", "Blob");
   ASSERT_TRUE(blob);
   EXPECT_EQ(blob->data, std::string("\x01\x00\xfe", 3));

   EXPECT_EQ(registry_store_status(Hive::local_machine).state, RegistryStoreStatus::State::readable);
   EXPECT_EQ(registry_store_status(Hive::current_user).state, RegistryStoreStatus::State::absent);
   EXPECT_FALSE(get(Hive::current_user, "SOFTWARE\\Maker\\Prog\\2.6", "WorkDir"));

   std::string const text = read_file(registry_store_path(Hive::local_machine));
   // The lowest byte comes first in memory, so 2a 00 00 00 appears as 0x0000002a, padded to eight
   // digits.
   EXPECT_NE(text.find("SOFTWARE\\Maker\\Prog\\2.6\tCount\tdword\t0x0000002a\n"), std::string::npos) << text;
   // Only the store and its lock file: no temporary file is left behind.
   std::size_t files = 0;
   for(auto const &entry: fs::directory_iterator(root / "config/qel-registry"))
   {
      (void)entry;
      ++files;
   }
   EXPECT_EQ(files, 2u);
   EXPECT_TRUE(traced.empty());
}

TEST_F(RegistryStoreTest, OpeningFindsParentsButNotMissingKeys)
{
   ASSERT_EQ(set_string(Hive::current_user, "A\\B\\C", "v", "x"), reg_result::success);
   RegKey key;
   EXPECT_EQ(reg_open_key(Hive::current_user, "a\\b", key), reg_result::success);
   // The handle keeps the path as the caller spelled it, not the spelling in the store.
   EXPECT_EQ(key.path, "a\\b");
   EXPECT_EQ(reg_open_key(Hive::current_user, "A\\B\\C\\", key), reg_result::success);
   EXPECT_EQ(reg_open_key(Hive::current_user, "A\\B\\D", key), reg_result::not_found);
   // A malformed path has its own code, so callers can tell it from a key that is merely missing.
   EXPECT_EQ(reg_open_key(Hive::current_user, "A\\\\B", key), reg_result::bad_path);
   EXPECT_EQ(reg_open_key(Hive::local_machine, "A", key), reg_result::not_found);
   // A read of a missing store creates nothing.
   EXPECT_FALSE(fs::exists(registry_store_path(Hive::local_machine)));

   ASSERT_EQ(reg_create_key(Hive::current_user, "Empty\\Key", key), reg_result::success);
   EXPECT_EQ(reg_open_key(Hive::current_user, "empty\\key", key), reg_result::success);
   RegValue value;
   // An existing key without the value gives the same code as a missing key.
   EXPECT_EQ(reg_query_value(key, "none", value), reg_result::not_found);
}

TEST_F(RegistryStoreTest, AnotherProcessSeesTheValues)
{
   ASSERT_EQ(set_string(Hive::local_machine, "SOFTWARE\\Maker", "FromParent", "p"), reg_result::success);
   pid_t const child = fork();
   ASSERT_GE(child, 0);
   if(child == 0)
   {
      // The child reports through its exit code, since a failed expectation recorded in its copy
      // of the test state would not reach the parent.
      auto const seen = get(Hive::local_machine, "SOFTWARE\\Maker", "FromParent");
      bool const ok = seen && seen->data == "p" &&
         set_string(Hive::local_machine, "SOFTWARE\\Maker", "FromChild", "c") == reg_result::success;
      _exit(ok ? 0 : 1);
   }
   int status = 0;
   ASSERT_EQ(waitpid(child, &status, 0), child);
   ASSERT_TRUE(WIFEXITED(status));
   EXPECT_EQ(WEXITSTATUS(status), 0);
   // The parent knew the store's content from its own write before the fork. Seeing the child's
   // value means it noticed that the file had changed since.
   auto const seen = get(Hive::local_machine, "SOFTWARE\\Maker", "FromChild");
   ASSERT_TRUE(seen);
   EXPECT_EQ(seen->data, "c");
}

// Each value has its own name, "v0_0" to "v3_14", so 60 must be there at the end. All of them
// share one file, so a writer that saved from a stale copy would drop what another had added in
// the meantime. Reading, changing and writing therefore have to happen as one step under the lock.
TEST_F(RegistryStoreTest, WritersInSeveralProcessesLoseNoUpdate)
{
   constexpr int children = 4;
   constexpr int writes = 15;
   std::vector<pid_t> pids;
   for(int c = 0; c < children; ++c)
   {
      pid_t const pid = fork();
      ASSERT_GE(pid, 0);
      if(pid == 0)
      {
         bool ok = true;
         // After the first failure no further write is tried, and the child's exit code carries
         // the failure to the parent.
         for(int i = 0; i < writes; ++i)
            ok = ok && set_string(Hive::current_user, "K", "v" + std::to_string(c) + "_" + std::to_string(i), "x") == reg_result::success;
         _exit(ok ? 0 : 1);
      }
      pids.push_back(pid);
   }
   for(pid_t const pid: pids)
   {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
   }
   for(int c = 0; c < children; ++c)
   {
      for(int i = 0; i < writes; ++i)
         EXPECT_TRUE(get(Hive::current_user, "K", "v" + std::to_string(c) + "_" + std::to_string(i))) << c << " " << i;
   }
}

TEST_F(RegistryStoreTest, CorruptStoreIsReportedOnceAndNeverRewritten)
{
   ASSERT_EQ(set_string(Hive::local_machine, "SOFTWARE\\Maker", "Keep", "k"), reg_result::success);
   std::string const path = registry_store_path(Hive::local_machine);
   std::string const corrupt = read_file(path) + "SOFTWARE\\Maker\tBroken\tdword\tnot a number\n";
   {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << corrupt;
   }

   RegistryStoreStatus const status = registry_store_status(Hive::local_machine);
   EXPECT_EQ(status.state, RegistryStoreStatus::State::unreadable);
   EXPECT_EQ(status.path, path);
   EXPECT_EQ(status.detail, "line 3: bad dword data");

   RegKey key;
   EXPECT_EQ(reg_open_key(Hive::local_machine, "SOFTWARE\\Maker", key), reg_result::store_unreadable);
   EXPECT_EQ(set_string(Hive::local_machine, "SOFTWARE\\Maker", "New", "n"), reg_result::store_unreadable);
   // Opening failed, so the handle is filled in by hand. This shows that setting and querying
   // check the store themselves and do not rely on an earlier successful open.
   key = RegKey{Hive::local_machine, "SOFTWARE\\Maker"};
   EXPECT_EQ(reg_set_value(key, "New", RegType::string, "n"), reg_result::store_unreadable);
   RegValue value;
   // Even a value on an intact line is not handed out while any line of the file is bad.
   EXPECT_EQ(reg_query_value(key, "Keep", value), reg_result::store_unreadable);

   // Byte for byte the same: a failed write must not replace the file with only the part that
   // could be understood, or the user's data would be lost.
   EXPECT_EQ(read_file(path), corrupt);
   // Five calls met the fault by now, yet it was traced once.
   ASSERT_EQ(traced.size(), 1u);
   EXPECT_EQ(traced[0], "registry store \"" + path + "\" cannot be read and is left untouched: line 3: bad dword data");

   // The other hive is unaffected.
   EXPECT_EQ(set_string(Hive::current_user, "SOFTWARE\\Maker", "New", "n"), reg_result::success);

   // Once mended, the store works again, and a later fault is traced anew.
   fs::remove(path);
   EXPECT_EQ(set_string(Hive::local_machine, "SOFTWARE\\Maker", "New", "n"), reg_result::success);
   {
      std::ofstream out(path, std::ios::binary | std::ios::app);
      out << "junk\n";
   }
   EXPECT_FALSE(get(Hive::local_machine, "SOFTWARE\\Maker", "New"));
   // The successful write in between ended the first fault, so this one counts as new.
   EXPECT_EQ(traced.size(), 2u);
}

TEST_F(RegistryStoreTest, UnreadableFileIsLeftAlone)
{
   ASSERT_EQ(set_string(Hive::current_user, "K", "v", "x"), reg_result::success);
   std::string const path = registry_store_path(Hive::current_user);
   fs::remove(path);
   fs::create_directory(path);   // something that is not a file
   EXPECT_EQ(registry_store_status(Hive::current_user).state, RegistryStoreStatus::State::unreadable);
   // The detail tells this apart from a file with bad text, which reports a line number instead.
   EXPECT_EQ(registry_store_status(Hive::current_user).detail, "not a regular file");
   EXPECT_EQ(set_string(Hive::current_user, "K", "v", "y"), reg_result::store_unreadable);
   EXPECT_TRUE(fs::is_directory(path));
   EXPECT_TRUE(fs::is_empty(path));
}

TEST_F(RegistryStoreTest, FallsBackToHomeWhenConfigHomeIsUnsetOrRelative)
{
   // The cast gives both entries the same type, which the braced list needs. The XDG base
   // directory rules say a relative path is to be ignored, so it must act like an unset variable.
   for(char const *xdg: {static_cast<char const *>(nullptr), "relative/dir"})
   {
      if(xdg)
         setenv("XDG_CONFIG_HOME", xdg, 1);
      else
         unsetenv("XDG_CONFIG_HOME");
      EXPECT_EQ(registry_store_path(Hive::current_user), (root / "home/.config/qel-registry/HKCU.txt").string());
   }
   // The variable still holds the relative path from the last round, so this write goes through
   // the fallback.
   ASSERT_EQ(set_string(Hive::current_user, "K", "v", "x"), reg_result::success);
   EXPECT_TRUE(fs::exists(root / "home/.config/qel-registry/HKCU.txt"));
}

TEST_F(RegistryStoreTest, WriteFailureIsReported)
{
   // A config home that is a plain file leaves nowhere to write.
   std::ofstream(root / "config") << "x";
   EXPECT_EQ(set_string(Hive::current_user, "K", "v", "y"), reg_result::io_failed);
   EXPECT_EQ(set_string(Hive::current_user, "K", "v", "z"), reg_result::io_failed);
   // Nothing could be stored, so there is no file to call unreadable. The state describes what can
   // be read, not whether a write would work.
   EXPECT_EQ(registry_store_status(Hive::current_user).state, RegistryStoreStatus::State::absent);
   // Two failed writes give a single trace line, as with a store that cannot be read.
   ASSERT_EQ(traced.size(), 1u);
   EXPECT_NE(traced[0].find("cannot be written"), std::string::npos) << traced[0];
}

namespace
{
   long peak_rss_kb()
   {
      // Linux gives this in kilobytes. It is a high-water mark that does not fall again, so tests
      // compare a reading before and after and judge the growth.
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      return usage.ru_maxrss;
   }

   // A key path of the given components, each of the given length, the
   // first one starting with the head.
   std::string deep_path(std::string const &head, std::size_t components, std::size_t length)
   {
      // The head must not be longer than the component length, or the unsigned subtraction wraps
      // round to a huge count. For example, head "B", 3 components and length 1 give "B\k\k".
      std::string path = head + std::string(length - head.size(), 'k');
      for(std::size_t i = 1; i < components; ++i)
         path += '\\' + std::string(length, 'k');
      return path;
   }
}

TEST_F(RegistryStoreTest, DeepKeysAtTheLimitsCostMemoryLinearInTheFile)
{
   // 64 lines at both limits: 512 components of 63 bytes are 32767 bytes. A
   // copy of every ancestor's path would take over 1 GB.
   std::string store;
   // The number in the head makes the first component of each line different, so the 64 paths
   // share no parent key and each needs a full chain of 512 keys.
   for(int i = 0; i < 64; ++i)
      store += deep_path("L" + std::to_string(i) + "_", max_key_depth, 63) + "\tv\tsz\t" + std::to_string(i) + "\n";
   // 512 components of 63 bytes with 511 separators come to 32767, so the helper's paths really
   // sit on the limit.
   ASSERT_EQ(deep_path("L0_", max_key_depth, 63).size(), max_key_path_length);
   testsupport::write_file(registry_store_path(Hive::current_user), store);

   long const before = peak_rss_kb();
   EXPECT_EQ(registry_store_status(Hive::current_user).state, RegistryStoreStatus::State::readable)
      << registry_store_status(Hive::current_user).detail;
   auto const value = get(Hive::current_user, deep_path("L42_", max_key_depth, 63), "v");
   ASSERT_TRUE(value);
   EXPECT_EQ(value->data, "42");
   EXPECT_LT(peak_rss_kb() - before, 64 * 1024) << "kB";

   RegKey key;
   // 513 components of 10 bytes are 5642 bytes with separators, so depth alone is at fault here.
   // The next path has the permitted depth, but 512 components of 64 bytes make 33279 bytes, which
   // is too long.
   EXPECT_EQ(reg_open_key(Hive::current_user, deep_path("L0_", max_key_depth + 1, 10), key), reg_result::bad_path);
   EXPECT_EQ(reg_open_key(Hive::current_user, deep_path("L0_", max_key_depth, 64), key), reg_result::bad_path);
   EXPECT_EQ(reg_create_key(Hive::current_user, deep_path("B", max_key_depth + 1, 1), key), reg_result::bad_path);
   EXPECT_TRUE(traced.empty());
}

TEST_F(RegistryStoreTest, AKeyLineBeyondTheLimitsMakesTheStoreUnreadableCheaply)
{
   struct Case { std::size_t components; char const *detail; };
   // 513 components of one byte take 1025 bytes and break just the depth limit. 20000 take 39999
   // bytes and break both limits, and the length is the one reported.
   Case const cases[] = {
      {max_key_depth + 1, "line 2: key path deeper than 512 components"},
      {20000, "line 3: key path longer than 32767 bytes"},
      {50000, "line 4: key path longer than 32767 bytes"},
   };
   std::string const path = registry_store_path(Hive::local_machine);
   std::string comments;
   for(auto const &c: cases)
   {
      SCOPED_TRACE(c.components);
      traced.clear();
      // The line for "A" is valid, so the calls below fail because of the other line and not
      // because of the key they ask for. Each round adds one comment line, which moves the bad
      // line from 2 to 3 to 4.
      std::string const store = "A\tv\tsz\tx\n" + comments + deep_path("B", c.components, 1) + "\tv\tsz\ty\n";
      comments += "#\n";
      testsupport::write_file(path, store);
      long const before = peak_rss_kb();
      RegKey key;
      RegValue value;
      long results[4] = {};
      EXPECT_NO_THROW({
         results[0] = reg_open_key(Hive::local_machine, "A", key);
         results[1] = reg_create_key(Hive::local_machine, "C", key);
         results[2] = reg_query_value(RegKey{Hive::local_machine, "A"}, "v", value);
         results[3] = reg_set_value(RegKey{Hive::local_machine, "A"}, "w", RegType::string, "z");
      });
      // All four calls load the store first, so they agree, even the one creating a key unrelated
      // to the bad line.
      for(long const result: results)
         EXPECT_EQ(result, reg_result::store_unreadable);
      EXPECT_LT(peak_rss_kb() - before, 16 * 1024) << "kB";
      EXPECT_EQ(registry_store_status(Hive::local_machine).detail, c.detail);
      // Four failing calls and a status query give one line. The trace was cleared at the start of
      // the round, and the store was not mended since the last one, so a fault with a different
      // detail is reported anew.
      ASSERT_EQ(traced.size(), 1u);
      EXPECT_EQ(traced[0], "registry store \"" + path + "\" cannot be read and is left untouched: " + c.detail);
      EXPECT_EQ(read_file(path), store);
   }
}

TEST_F(RegistryStoreTest, TheStoreIsParsedAgainOnlyWhenItsFileChanged)
{
   ASSERT_EQ(set_string(Hive::current_user, "K", "v", "one"), reg_result::success);
   std::string const path = registry_store_path(Hive::current_user);
   // The counter is read after the first write, and the checks below count from there, so parsing
   // done earlier does not matter.
   auto const parses = registry_store_parse_count();
   auto value_now = [&] {
      auto const value = get(Hive::current_user, "K", "v");
      return value ? value->data : std::string("(none)");
   };
   // what a write leaves is known without reading it back
   for(int i = 0; i < 3; ++i)
      EXPECT_EQ(value_now(), "one");
   EXPECT_EQ(registry_store_parse_count(), parses);

   struct stat info{};
   auto set_mtime = [&](std::string const &file, timespec when) {
      // The assertion returns from the enclosing function when it fails, so this lambda must
      // return nothing.
      timespec const times[2] = {when, when};
      ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
   };
   ASSERT_EQ(stat(path.c_str(), &info), 0);
   timespec const written = info.st_mtim;

   // Another size, written in place.
   testsupport::write_file(path, "K\tv\tsz\ttwo!\n");
   EXPECT_EQ(value_now(), "two!");
   EXPECT_EQ(registry_store_parse_count(), parses + 1);
   EXPECT_EQ(value_now(), "two!");
   // The second read found the file as it was last seen and did not parse it again.
   EXPECT_EQ(registry_store_parse_count(), parses + 1);

   // The same size and time in a new file renamed over it: another inode.
   set_mtime(path, written);
   // "two!", "six!" and "ten!" have four letters each, so from here on the size cannot give the
   // change away.
   testsupport::write_file(path + ".new", "K\tv\tsz\tsix!\n");
   set_mtime(path + ".new", written);
   ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
   EXPECT_EQ(value_now(), "six!");
   EXPECT_EQ(registry_store_parse_count(), parses + 2);

   // The same size and inode, another time.
   timespec later = written;
   // A step of ten seconds is set by hand, so the test does not depend on how finely the file
   // system records times.
   later.tv_sec += 10;
   testsupport::write_file(path, "K\tv\tsz\tten!\n");
   set_mtime(path, later);
   EXPECT_EQ(value_now(), "ten!");
   EXPECT_EQ(registry_store_parse_count(), parses + 3);
   EXPECT_TRUE(traced.empty());
}

namespace
{
   // The age is in seconds and is set as both access and modification time, which lets a test make
   // an old file without waiting.
   void write_aged(fs::path const &name, std::time_t age)
   {
      testsupport::write_file(name, "left by a killed save");
      timespec const times[2] = {{std::time(nullptr) - age, 0}, {std::time(nullptr) - age, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
   }
}

// A save killed between its temporary file and the rename leaves the
// temporary; a later save of the same file takes away those of its own
// name pattern, and nothing else.
TEST_F(RegistryStoreTest, ASaveRemovesTheTemporariesOfKilledSaves)
{
   fs::path const store = registry_store_path(Hive::current_user);
   // No save has run yet in this test, so the folder has to be made before files can be placed in
   // it.
   fs::create_directories(store.parent_path());
   std::string const base = store.string();
   struct Case
   {
      std::string name;
      bool removed;
   } const cases[] = {
      {base + ".Ab12Cd", true},
      {base + ".zzzzzz", true},
      {base + ".lock", false},
      {base + ".Ab12C", false},
      {base + ".Ab12Cde", false},
      {base + ".Ab-2Cd", false},
      {store.parent_path().string() + "/HKLM.txt.Ab12Cd", false},
   };
   for(Case const &c: cases)
      write_aged(c.name, 0);
   ASSERT_EQ(set_string(Hive::current_user, "Software\\Q", "v", "x"), reg_result::success);
   for(Case const &c: cases)
      EXPECT_EQ(fs::exists(c.name), !c.removed) << c.name;
}

// Without a lock, a fresh temporary may belong to a save still running, so age decides. Both file
// suffixes fit the six-character pattern: at a limit of 600 seconds, the file aged 3600 goes and
// the one aged 5 stays. The returned 1 is the number removed.
TEST(StaleTemporaries, OnlyThoseOldEnoughGoWhenNoLockIsHeld)
{
   ScopedConfigHome home;
   fs::path const file = home.path() / "login.xml";
   write_aged(file.string() + ".old123", 3600);
   write_aged(file.string() + ".new123", 5);
   fs::create_directory(file.string() + ".dir123");
   EXPECT_EQ(remove_stale_temporaries(file.string(), std::chrono::seconds(600)), 1);
   EXPECT_FALSE(fs::exists(file.string() + ".old123"));
   EXPECT_TRUE(fs::exists(file.string() + ".new123")) << "another program's save may be under way";
   EXPECT_TRUE(fs::exists(file.string() + ".dir123"));
}
