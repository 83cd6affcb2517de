// Starting other programs: where a bare name is looked for, how params
// split, the messages of failed starts, and the handle of a started one.
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/OpenWithDesktop.h"
#include "plotwell/runtime/TFileUtils.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>
#include "testsupport/BuildPaths.h"

using namespace Plotwell;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{
   // The tests count on the helper lying in the folder where a bare name is looked up: they start
   // it by helper_name alone, and the failed-start test builds an expected path from its parent
   // folder.
   fs::path const helper_path{testsupport::beside_test_program(PLOTWELL_TEST_HELPER_REL)};
   std::string const helper_name = helper_path.filename().string();

   using Lines = std::vector<std::string>;

   // Only text closed by a newline counts as a line: "a\nb" gives just "a", and an empty text
   // gives no lines. A last line without its newline therefore makes a comparison fail.
   Lines lines_of(std::string const &text)
   {
      Lines rtn;
      std::size_t start = 0;
      for(std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
         rtn.push_back(text.substr(start, end - start));
      return rtn;
   }

   // The helper writes its file whole, by a rename: once it is there it is complete.
   bool appears(fs::path const &path)
   {
      // At most 6000 waits of 10 ms, about a minute. The check after the loop decides, so a file
      // that turns up during the last wait still counts.
      for(int i = 0; i < 6000 && !fs::exists(path); ++i)
         std::this_thread::sleep_for(10ms);
      return fs::exists(path);
   }

   // Signal 0 sends nothing and only asks whether the pid exists. A zombie still exists for kill,
   // so ESRCH comes only once the ended child has been reaped too.
   bool is_gone(pid_t pid)
   {
      for(int i = 0; i < 6000 && !(::kill(pid, 0) != 0 && errno == ESRCH); ++i)
         std::this_thread::sleep_for(10ms);
      return ::kill(pid, 0) != 0 && errno == ESRCH;
   }

   // Changes the current folder for one test.
   struct CurrentFolder
   {
      // The initializer saves the old folder before the body changes it. A test that declares this
      // after its scratch folder gets the old folder back before the scratch object is destroyed.
      explicit CurrentFolder(fs::path const &folder): old(fs::current_path()) { fs::current_path(folder); }
      ~CurrentFolder() { fs::current_path(old); }
      fs::path old;
   };

   // Setting the permissions after the write replaces the mode the file was created with, so the
   // umask has no say in whether it can be executed.
   void write_program(fs::path const &path, std::string const &text, fs::perms perms)
   {
      testsupport::write_file(path, text);
      fs::permissions(path, perms);
   }

   // Gives the text of the EOSError and stores its number in code. If the start succeeds the
   // answer is "started" and code keeps its value; an exception of another type passes through and
   // fails the test.
   std::string start_error(std::string const &program, int &code)
   {
      try
      {
         TFileUtils::ExecuteFile(program, "", true);
      }
      catch(EOSError const &error)
      {
         code = error.ErrorCode();
         return error.what();
      }
      return "started";
   }
}

TEST(Launching, ABareNameStartsTheProgramBesideThisOneAndParamsSplitOutsideQuotes)
{
   testsupport::ScratchDir scratch;
   // one of the same name in the current folder must not be the one that runs
   write_program(scratch / helper_name, "#!/bin/sh\necho wrong > \"$2\"\n", fs::perms::owner_all);
   CurrentFolder here(scratch.path());
   auto const out = scratch / "args";
   // The decoy script would write "wrong" to its second argument, which is this same out path, so
   // running the wrong program shows in the file. The lines expected from the helper are its
   // current folder, here the scratch folder, then the arguments after the path.
   auto handle = TFileUtils::ExecuteFile(helper_name, "args " + out.string() + " a \"b c\"", false);
   // The exit code and the file mean something only after the child has ended, so a timeout stops
   // the test here.
   ASSERT_TRUE(handle->WaitFor(60s));
   EXPECT_EQ(handle->ExitCode(), 0u);
   EXPECT_EQ(lines_of(testsupport::read_file(out)), (Lines{scratch.str(), "a", "b c"}));
}

TEST(Launching, ParamsSplitAtBlanksOutsideDoubleQuotes)
{
   struct Case
   {
      char const *params;
      Lines arguments;
   };
   // Quotes group blanks but do not end an argument: x"y z"w stays one, "xy zw". An empty pair
   // still makes an empty argument, whereas blanks alone make none. A quote left open runs to the
   // end, and multi-byte UTF-8 characters come through whole.
   for(auto const &c: {Case{"", {}}, Case{"   ", {}}, Case{"a \"b c\"", {"a", "b c"}}, Case{"  a \t b  ", {"a", "b"}},
                       Case{"\"\"", {""}}, Case{"x\"y z\"w", {"xy zw"}}, Case{"\"open to the end", {"open to the end"}},
                       Case{"\"caf\xC3\xA9\" \xE6\xB0\xB4", {"caf\xC3\xA9", "\xE6\xB0\xB4"}}})
      EXPECT_EQ(TFileUtils::SplitParams(c.params), c.arguments) << c.params;
}

TEST(Launching, AFailedStartRaisesTheMessageOfItsCode)
{
   testsupport::ScratchDir scratch;
   // With no execute bit at all, the start is refused even for root, which gives code 5 whoever
   // runs the tests.
   auto const unreadable = scratch / "no-exec";
   write_program(unreadable, "#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write);
   auto const junk = scratch / "junk";
   // The literal is split after \x7F because the E of ELF would otherwise be read as another hex
   // digit. The length is 1 + 3 + 2 + 14 = 20 bytes. The file may be executed and has the ELF mark
   // but no valid header, hence the format error.
   write_program(junk, std::string("\x7F" "ELF\x01\x02 not a program", 20), fs::perms::owner_all);
   struct Case
   {
      std::string program;
      int code;
      std::string message;
   };
   // For a bare name the message shows the full path that was tried, in this folder; a name that
   // already has a folder is shown as given.
   std::string const beside = helper_path.parent_path().string() + "/";
   for(auto const &c: {Case{"no-such-program", 2, "The system cannot find the file: " + beside + "no-such-program"},
                       Case{(scratch / "gone" / "x").string(), 2,
                            "The system cannot find the file: " + (scratch / "gone" / "x").string()},
                       Case{unreadable.string(), 5, "Access denied.  Unable to open " + unreadable.string() + "."},
                       Case{junk.string(), 11, "The program has an incorrect format: " + junk.string()}})
   {
      // start_error fills this in, so the message has to be checked before the code. An unexpected
      // success leaves it at 0, which matches none of the cases.
      int code = 0;
      EXPECT_EQ(start_error(c.program, code), c.message);
      EXPECT_EQ(code, c.code) << c.program;
   }
}

TEST(Launching, TheTableGivesEachCodeItsTextAndOthersTheirNumber)
{
   struct Case
   {
      std::int32_t code;
      char const *message;
   };
   // The file name holds a %s on purpose: it must come out unchanged, not be taken for a format.
   // Codes 25, 26 and 107 have texts without the name, and a code outside the table, such as 740
   // or -3, gives its number as text.
   for(auto const &c: {Case{2, "The system cannot find the file: f%s"}, Case{4, "The system cannot f%s. There are too many open files."},
                       Case{5, "Access denied.  Unable to open f%s."}, Case{8, "Not enough storage is available to open f%s."},
                       Case{11, "The program has an incorrect format: f%s"},
                       Case{15, "The system cannot find the drive specified: f%s"},
                       Case{21, "The device is not ready. Cannot open f%s."},
                       Case{25, "The drive cannot locate a specific area or track on the disk."},
                       Case{26, "The specified disk or diskette cannot be accessed."},
                       Case{107, "Program stopped because alternate diskette was not inserted."},
                       Case{191, "Cannot run f%s in Windows NT mode."}, Case{192, "The operating system cannot run f%s."},
                       Case{193, "f%s is not a valid Windows NT application."}, Case{740, "740"}, Case{0, "0"},
                       Case{-3, "-3"}})
      EXPECT_EQ(TFileUtils::StartErrorMessage(c.code, "f%s"), c.message) << c.code;

   struct Number
   {
      int error_number;
      std::int32_t code;
   };
   // Several errno values share a code, as ENOENT and ENOTDIR do with 2. Those without a
   // counterpart, here E2BIG and EISDIR, give 0.
   for(auto const &n: {Number{ENOENT, 2}, Number{ENOTDIR, 2}, Number{EMFILE, 4}, Number{ENFILE, 4}, Number{EACCES, 5},
                       Number{EPERM, 5}, Number{ENOMEM, 8}, Number{ENOEXEC, 11}, Number{E2BIG, 0}, Number{EISDIR, 0}})
      EXPECT_EQ(TFileUtils::StartErrorCode(n.error_number), n.code) << n.error_number;
}

TEST(Launching, AHandleReportsStillActiveWhileTheChildRunsThenItsExitCode)
{
   testsupport::ScratchDir scratch;
   auto const go = scratch / "go";
   // The child stays alive until the go file exists, so the next checks cannot race its end.
   auto handle = TFileUtils::ExecuteFile(helper_name, "exit 7 " + go.string(), true);
   EXPECT_EQ(handle->ExitCode(), STILL_ACTIVE);
   // An exit status on this platform has 8 bits, 0 to 255, so no finished child can be mistaken
   // for a running one.
   EXPECT_EQ(STILL_ACTIVE, 259u);
   // its own process group: field 5 of its stat is its pid
   std::string const stat = testsupport::read_file("/proc/" + std::to_string(handle->ProcessId()) + "/stat");
   // The program name stands in parentheses and may itself hold blanks or a closing one, so the
   // search runs from the back. Adding 2 skips the parenthesis and the blank, which leaves field 3
   // at the front.
   std::string const after_name = stat.substr(stat.rfind(')') + 2);
   // Skips fields 3 and 4. In "S 100 4242 ..." the second blank is at 5, so the group starts at 6
   // and reads "4242".
   std::size_t const group_at = after_name.find(' ', after_name.find(' ') + 1) + 1;
   EXPECT_EQ(after_name.substr(group_at, after_name.find(' ', group_at) - group_at), std::to_string(handle->ProcessId()));
   testsupport::write_file(go, "");
   ASSERT_TRUE(handle->WaitFor(60s));
   EXPECT_EQ(handle->ExitCode(), 7u);

   // a handle dropped while its child runs leaves no zombie behind
   testsupport::ScratchDir later;
   auto dropped = TFileUtils::ExecuteFile(helper_name, "exit 0 " + (later / "go").string(), true);
   // The pid is taken while the handle still exists. The child ends only after the go file is
   // written below, so the handle is surely dropped first.
   pid_t const pid = dropped->ProcessId();
   dropped.reset();
   testsupport::write_file(later / "go", "");
   EXPECT_TRUE(is_gone(pid));
}

TEST(Launching, TheShellStartRunsAProgramInItsOwnFolderAndHandsOtherFilesToTheDesktop)
{
   testsupport::ScratchDir scratch;
   auto const out = scratch / "args";
   // This start answers only whether it worked and gives no handle to wait on, so the test watches
   // for the output file instead. The first line expected there is the helper's own folder, not
   // the one the test runs in.
   EXPECT_TRUE(TFileUtils::ExecuteFile_ShellExecuteEx(helper_path.string(), "args " + out.string() + " \"x y\"", false));
   ASSERT_TRUE(appears(out));
   EXPECT_EQ(lines_of(testsupport::read_file(out)), (Lines{helper_path.parent_path().string(), "x y"}));

   std::vector<std::string> opened;
   // Stands in for the real desktop start and notes the program with its first argument. It refers
   // to the local list above, so it is taken out again with an empty function before that list
   // goes away.
   SetDesktopSpawn([&](std::string const &program, std::vector<std::string> const &arguments) {
      opened.push_back(program + " " + arguments.at(0));
      return true;
   });
   auto const data = scratch / "data.dat";
   testsupport::write_file(data, "1,2\n");
   EXPECT_TRUE(TFileUtils::ExecuteFile_ShellExecuteEx(data.string(), "ignored", true));
   SetDesktopSpawn({});
   EXPECT_EQ(opened, (Lines{"xdg-open " + data.string()}));

   // a program that cannot start is a failed start, not an exception
   auto const junk = scratch / "junk";
   write_program(junk, "\x7F" "ELF not a program", fs::perms::owner_all);
   EXPECT_FALSE(TFileUtils::ExecuteFile_ShellExecuteEx(junk.string(), "", false));
}
