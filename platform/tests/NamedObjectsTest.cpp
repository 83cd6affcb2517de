// The named objects between processes (lock, signal), a program's runtime
// folder and the protection of stored secrets.
#include "platform/DataProtection.h"
#include "platform/NamedLock.h"
#include "platform/NamedSignal.h"
#include "platform/UserDirs.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/EnvGuard.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
   // A failed stat leaves the zeroed struct as it is, so a missing file gives 0 and cannot pass
   // for 0700 or 0600.
   mode_t mode_of(std::string const &path)
   {
      struct stat info{};
      ::stat(path.c_str(), &info);
      return info.st_mode & 0777;
   }
}

TEST(NamedObjects, TheRuntimeFolderIsTheUsersAndClosed)
{
   testsupport::ScratchDir scratch;
   {
      testsupport::EnvGuard runtime("XDG_RUNTIME_DIR", scratch.str().c_str());
      EXPECT_EQ(platform::app_runtime_directory("tw"), scratch.str() + "/tw");
      EXPECT_EQ(mode_of(scratch.str() + "/tw"), 0700u);
      // one that others may enter is refused, not used
      ::chmod((scratch.str() + "/tw").c_str(), 0755);
      EXPECT_THROW(platform::app_runtime_directory("tw"), std::runtime_error);
   }
   testsupport::EnvGuard runtime("XDG_RUNTIME_DIR", nullptr);
   // The process id in the program name keeps test runs side by side out of each other's folder
   // under /tmp.
   std::string const fallback = "/tmp/qeltest-rt-" + std::to_string(::getpid());
   // rfind with position 0 tests for a prefix and gives 0 on a match. The rest of the name is left
   // open here; the removal below counts on it being a dash and the user id.
   EXPECT_EQ(platform::app_runtime_directory("qeltest-rt-" + std::to_string(::getpid())).rfind(fallback, 0), 0u);
   std::filesystem::remove_all(fallback + "-" + std::to_string(::getuid()));
}

TEST(NamedObjects, ALockOfAKilledHolderIsFree)
{
   testsupport::ScratchDir scratch;
   std::string const path = scratch.str() + "/held.lock";
   // The child reports through this pipe once it has tried the lock, so the parent's blocking read
   // replaces any guess at timing.
   int ready[2];
   ASSERT_EQ(::pipe(ready), 0);
   pid_t const child = ::fork();
   ASSERT_GE(child, 0);
   if(child == 0)
   {
      // The child keeps the lock by pausing until it is killed. SIGKILL runs no destructor, so
      // whatever frees the lock must be the system, not NamedLock. The _exit keeps the child from
      // running on into the parent's part of the test.
      platform::NamedLock held(path);
      char const byte = held.try_lock() ? 1 : 0;
      (void)!::write(ready[1], &byte, 1);
      ::pause();
      ::_exit(0);
   }
   char byte = 0;
   ASSERT_EQ(::read(ready[0], &byte, 1), 1);
   ASSERT_EQ(byte, 1);
   platform::NamedLock mine(path);
   // The same object tries twice: a refused try must leave it able to take the lock later. Waiting
   // for the child in between makes sure the process is gone before the second try.
   EXPECT_FALSE(mine.try_lock()) << "held by the child";
   ::kill(child, SIGKILL);
   ::waitpid(child, nullptr, 0);
   EXPECT_TRUE(mine.try_lock()) << "the system freed it";
   EXPECT_EQ(mode_of(path), 0600u);
   ::close(ready[0]);
   ::close(ready[1]);
}

TEST(NamedObjects, SignalsWakeTheListenerAndMerge)
{
   testsupport::ScratchDir scratch;
   std::string const path = scratch.str() + "/comm";
   platform::NamedSignal sender(path);
   sender.set(); // nobody listens: nothing happens
   platform::NamedSignal listener(path);
   listener.listen();
   // The signal set before listen() was not kept for later, so a poll with 0 finds nothing.
   EXPECT_FALSE(listener.wait(0));
   sender.set();
   sender.set();
   EXPECT_TRUE(listener.wait(-1));
   listener.reset();
   EXPECT_FALSE(listener.wait(0)) << "both signals drained at once";
   // a socket left by a listener that died is taken over
   platform::NamedSignal successor(path);
   // The first listener is still in scope here, so the path is taken over from an object that has
   // not cleaned up after itself, and the next set() must reach the newer one.
   successor.listen();
   sender.set();
   EXPECT_TRUE(successor.wait(-1));
   EXPECT_THROW(platform::NamedSignal(std::string(200, 'x')), std::length_error);
}

TEST(NamedObjects, AProtectedTextReadsBackOnlyUnderTheSameKey)
{
   testsupport::ScratchDir scratch;
   testsupport::EnvGuard config("XDG_CONFIG_HOME", (scratch.str() + "/config").c_str());
   for(std::string const clear: {"", "admin", "p\xC3\xA4ss word {}"})
   {
      auto const protected_text = platform::protect_data(clear);
      // Searching for an empty string succeeds at position 0 in any text, so the empty case looks
      // for a control byte instead.
      EXPECT_EQ(protected_text.find(clear.empty() ? "\x01" : clear), std::string::npos);
      EXPECT_EQ(platform::unprotect_data(protected_text), clear);
      EXPECT_NE(platform::protect_data(clear), protected_text) << "a fresh nonce each time";
   }
   EXPECT_EQ(mode_of(platform::data_protection_key_path()), 0600u);

   auto protected_text = platform::protect_data("secret");
   auto damaged = protected_text;
   // The swap changes the character whatever it was: '0' becomes '1' and anything else becomes
   // '0'.
   damaged[30] = damaged[30] == '0' ? '1' : '0';
   for(auto const &bad: {damaged, protected_text.substr(1), std::string("zz") + protected_text.substr(2), std::string()})
      EXPECT_FALSE(platform::unprotect_data(bad)) << bad;

   // another user's (or another machine's) key reads nothing back
   std::filesystem::remove(platform::data_protection_key_path());
   // The same process protected this text a moment ago, so the result also shows that the removed
   // key is not remembered in memory.
   EXPECT_FALSE(platform::unprotect_data(protected_text));
}

TEST(NamedObjects, RacingStartsShareOneKey)
{
   testsupport::ScratchDir scratch;
   testsupport::EnvGuard config("XDG_CONFIG_HOME", (scratch.str() + "/config").c_str());
   constexpr int count = 4;
   pid_t children[count];
   for(auto &child: children)
   {
      child = ::fork();
      ASSERT_GE(child, 0);
      if(child == 0)
      {
         // The config folder is new, so all four children find no key and race to make one. Had
         // two of them used different keys, the text of one would not read back in the parent.
         auto const text = platform::protect_data("shared");
         // The temporary stream is closed at the end of this statement. That matters, as _exit
         // flushes no C++ streams.
         std::ofstream(scratch.str() + "/out" + std::to_string(::getpid())) << text;
         ::_exit(0);
      }
   }
   for(auto const child: children)
   {
      int status = 0;
      ::waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(platform::unprotect_data(testsupport::read_file(scratch.str() + "/out" + std::to_string(child))), "shared");
   }
}
