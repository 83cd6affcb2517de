/*
 * Checks the path, file, directory and drive helpers, most of them against a real file system. The
 * fixture gives a test its own scratch directory, and entries there are prepared and inspected
 * mostly through std::filesystem and plain reads, so the helpers are judged by a second view of
 * the disk. Path splitting, device names and short names are pure text checks driven by tables.
 * Inside a test the order matters: later expectations depend on files that earlier lines wrote,
 * replaced or removed.
 */
#include "core/FileUtils.h"

#include "core/FileSystemObject.h"
#include "core/LogicalDrive.h"
#include "core/MsgExcept.h"
#include "core/OsException.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qel;
namespace fs = std::filesystem;

namespace
{
   // Googletest builds a new fixture object for each TEST_F, so names such as "a" or "dir" can be
   // reused between tests without meeting.
   class FileUtilsTest: public ::testing::Test
   {
   protected:
      // Returns a temporary string. Using at("x").c_str() as an argument is fine, because the
      // string lives until the whole call has ended, but the pointer must not be stored.
      std::string at(std::string const &relative) const
      {
         return (root / relative).string();
      }

      void write(std::string const &relative, std::string const &contents) const
      { testsupport::write_file(root / relative, contents); }

      std::string read(std::string const &relative) const
      { return testsupport::read_file(root / relative); }

      testsupport::ScratchDir scratch;
      // Initialised from scratch, so it has to stay declared after it: members are constructed in
      // declaration order.
      fs::path const root = scratch.path();
   };

   std::pair<std::string, std::string> split(char const *path)
   {
      // Both outputs start with text in them, so an empty expected part proves that split_path
      // clears the output instead of leaving it untouched.
      StrAsc dir("junk"), name("junk");
      split_path(&dir, &name, path);
      return {dir.c_str(), name.c_str()};
   }
}

TEST(SplitPath, SplitsTextsAsTheTableGives)
{
   // The separator before the name is dropped from the directory of an absolute path, "/usr/file"
   // giving "/usr", but kept where it is the root, "/file" giving "/", and in relative paths,
   // "a/b" giving "a/". A closing separator stays with the last name, so "C:\dir\" splits into
   // "C:\" and "dir\". A root alone is all name and no directory.
   struct Case { char const *text, *dir, *name; };
   Case const cases[] = {
      {"C:\\dir\\file.txt", "C:\\dir", "file.txt"},
      {"C:\\file.txt", "C:\\", "file.txt"},
      {"C:\\", "", "C:\\"},
      {"C:\\dir\\", "C:\\", "dir\\"},
      {"\\\\server\\share\\file.txt", "\\\\server\\share", "file.txt"},
      {"\\\\server\\file", "\\\\server\\", "file"},
      {"/usr/file", "/usr", "file"},
      {"/file", "/", "file"},
      {"~/file", "~/", "file"},
      {"dir\\sub\\file", "dir\\sub\\", "file"},
      {"dir/sub/", "dir/", "sub/"},
      {"\\file", "\\", "file"},
      {"file.txt", "", "file.txt"},
      // and the POSIX forms the library meets on Linux
      {"/home/u/BrenmoorInst/ZarvelGraph/2.6/", "/home/u/BrenmoorInst/ZarvelGraph", "2.6/"},
      {"/usr/share/file.str", "/usr/share", "file.str"},
      {"/", "", "/"},
      {"a/b", "a/", "b"},
      {"a/", "", "a/"},
      {"", "", ""},
   };
   for(auto const &c: cases)
   {
      auto const parts = split(c.text);
      EXPECT_EQ(parts.first, c.dir) << c.text;
      EXPECT_EQ(parts.second, c.name) << c.text;
   }
   StrAsc out;
   EXPECT_STREQ(get_path_from_file_name(out, "C:\\Program Files\\x\\prog.exe"), "C:\\Program Files\\x");
   // The same output is used again, so the shorter result also shows that nothing of the longer
   // directory text remains.
   EXPECT_STREQ(get_name_from_file_name(out, "/opt/x/prog"), "prog");
   split_path(nullptr, nullptr, "/a/b");   // both outputs may be left out
}

TEST(PathNames, ReservedDevicesAndShortNames)
{
   // Case, directory and one extension do not hinder a match: "/tmp/aux.log" counts as aux, while
   // "Lpt9.tar.gz" with its two extensions does not match. The digit has to suit the device, so
   // com1 is reserved and com0 and con1 are not.
   struct Reserved { char const *path; bool reserved; };
   for(Reserved const c: {Reserved{"C:\\dir\\com1.txt", true}, Reserved{"NUL", true}, Reserved{"con1.txt", false},
          Reserved{"/tmp/Lpt9.tar.gz", false}, Reserved{"/tmp/aux.log", true}, Reserved{"prn", true}, Reserved{"com0", false}})
      EXPECT_EQ(is_reserved_device_name(c.path), c.reserved) << c.path;

   // The name is cut to eight characters and the extension to three, and dots before the last one
   // become underscores. For "a.b.c.d.e.f.g.h.i" the front part turns into "a_b_c_d_e_f_g_h", is
   // cut to "a_b_c_d_" and gets ".i" back. Names that already fit keep their case.
   struct Short { char const *name, *short_name; };
   StrAsc out;
   for(Short const c: {Short{"verylongname.html", "verylong.htm"}, Short{"a.b.c.txt", "a_b_c.txt"},
          Short{"noextensionatall", "noextens"}, Short{"Short.TXT", "Short.TXT"}, Short{"tail.", "tail."},
          Short{"a.b.c.d.e.f.g.h.i", "a_b_c_d_.i"}})
      EXPECT_STREQ(make_short_name(out, c.name), c.short_name) << c.name;
}

TEST(ProgramPaths, NameTheRunningProgram)
{
   StrAsc name, dir;
   get_program_file_name(name);
   get_program_path(dir);
   // Ties the test to the name of its executable: renaming the core_tests target means changing
   // this test too.
   EXPECT_EQ(fs::path(name.c_str()).filename(), "core_tests");
   EXPECT_EQ(fs::path(name.c_str()).parent_path().string(), dir.c_str());
   std::string const line = get_command_line();
   EXPECT_NE(line.find("core_tests"), std::string::npos) << line;
   EXPECT_EQ(get_command_line(), get_command_line());   // kept, not read again
}

TEST_F(FileUtilsTest, CopyMoveAndRemoveFiles)
{
   write("a", "first");
   write("b", "old");
   // The destination comes first and the source second. An existing destination is overwritten:
   // "b" held "old" and now reads "first".
   EXPECT_TRUE(duplicate_file(at("b").c_str(), at("a").c_str()));
   EXPECT_EQ(read("b"), "first");
   EXPECT_EQ(read("a"), "first");
   write("c", "moved");
   // The argument order is the reverse of duplicate_file: here the source comes first. An existing
   // target is replaced as well.
   EXPECT_TRUE(relocate_file(at("c").c_str(), at("b").c_str()));
   EXPECT_EQ(read("b"), "moved");
   EXPECT_FALSE(fs::exists(root / "c"));
   // Both calls fail because their source is missing, and it stands second in the one and first in
   // the other.
   EXPECT_FALSE(duplicate_file(at("x").c_str(), at("missing").c_str()));
   EXPECT_FALSE(relocate_file(at("missing").c_str(), at("x").c_str()));

   fs::create_directory(root / "dir");
   EXPECT_EQ(remove_file(at("dir").c_str()), -1);   // never a directory
   EXPECT_TRUE(fs::exists(root / "dir"));
   // Success is 0 here, whereas delete_file below returns true, so the two cannot be exchanged in
   // a condition.
   EXPECT_EQ(remove_file(at("a").c_str()), 0);
   EXPECT_TRUE(delete_file(at("b").c_str()));
   // The file went with the call before, and deleting what is not there reports false.
   EXPECT_FALSE(delete_file(at("b").c_str()));

   // Empty and null names are ordinary input that simply does not exist.
   EXPECT_FALSE(file_exists(""));
   EXPECT_FALSE(file_exists(nullptr));
   EXPECT_TRUE(file_exists("/"));
   EXPECT_TRUE(file_exists(at("dir").c_str()));
   // A closing separator does not hide an existing directory.
   EXPECT_TRUE(file_exists((at("dir") + "/").c_str()));
   EXPECT_FALSE(file_exists(at("a").c_str()));
}

TEST_F(FileUtilsTest, LengthsSeeksAndBackwardSearch)
{
   // The pattern "needle" at 100, at 1021 (across the block boundary seen
   // from the end) and at 3000.
   std::string data(4000, '.');
   // Overwrites six dots with six letters, so the length stays at 4000. The loop variable hides
   // the fixture's at() only inside the loop, and the method is used again right after it.
   for(std::size_t at: {100u, 1021u, 3000u})
      data.replace(at, 6, "needle");
   write("data", data);
   FILE *file = open_file(at("data").c_str(), "rb");
   // An ASSERT, since it leaves the test at once and the calls below need an open stream.
   ASSERT_NE(file, nullptr);
   EXPECT_EQ(file_length(file), 4000);
   EXPECT_EQ(file_length64(file), 4000);
   EXPECT_EQ(file_tell64(file), 0);

   struct Case { std::int64_t from; std::int64_t found; };
   // 1021 + 6 = 1027; a search from 4000 - 2973 = 1027 ends exactly there.
   for(Case const c: {Case{4000, 3000}, Case{3005, 1021}, Case{3006, 3000}, Case{1027, 1021}, Case{1026, 100}, Case{105, 4000}})
   {
      ASSERT_EQ(file_seek64(file, c.from, SEEK_SET), 0);
      EXPECT_EQ(find_backwards_in_file(file, "needle", 6), c.found) << c.from;
      // The stream is left at the returned offset, which is why each case seeks before it
      // searches.
      EXPECT_EQ(file_tell64(file), c.found) << c.from;
   }
   file_seek64(file, 50, SEEK_SET);
   // An empty pattern gives 0 and leaves the position alone, so 0 by itself does not prove a match
   // at the start of the file.
   EXPECT_EQ(find_backwards_in_file(file, "x", 0), 0);
   EXPECT_EQ(file_tell64(file), 50);
   // A pattern longer than a block is found across several blocks.
   std::string const long_pattern = data.substr(900, 2200);
   file_seek64(file, 0, SEEK_END);
   EXPECT_EQ(find_backwards_in_file(file, long_pattern.data(), std::uint32_t(long_pattern.size())), 900);
   std::fclose(file);

   // A null stream is answered with -1, which no real length can be.
   EXPECT_EQ(file_length(nullptr), -1);
   EXPECT_EQ(open_file(at("missing").c_str(), "rb"), nullptr);
}

TEST_F(FileUtilsTest, CreatesDirectoryPathsAndNamesWhatBlocksThem)
{
   create_directory_path(at("a/b/c").c_str());
   EXPECT_TRUE(fs::is_directory(root / "a/b/c"));
   create_directory_path(at("a/b/c/").c_str());   // already there
   // Only the part before the last name is created; the last name is taken as a file and left
   // alone.
   create_file_directory(at("x/y/file.txt").c_str());
   EXPECT_TRUE(fs::is_directory(root / "x/y"));
   EXPECT_FALSE(fs::exists(root / "x/y/file.txt"));
   // An empty path has nothing to create and must not throw.
   create_directory_path("");

   write("plain", "");
   try
   {
      // An ordinary file stands where a directory is needed. Handlers are tried in order, so
      // naming OsException first reports it as the wrong type even if it would also match
      // MsgExcept.
      create_directory_path(at("plain/b/c").c_str());
      ADD_FAILURE() << "no exception";
   }
   catch(Win32::OsException const &)
   {
      ADD_FAILURE() << "wrong exception";
   }
   catch(MsgExcept const &error)
   {
      EXPECT_EQ(std::string(error.what()), at("plain") + " is not a directory");
   }
   EXPECT_FALSE(fs::exists(root / "plain/b"));

   try
   {
      // The proc file system refuses new directories, so the failure comes from the system itself.
      // The message names the first directory that could not be made, not the full path asked for.
      create_directory_path("/proc/qel-test-dir/x");
      ADD_FAILURE() << "no exception";
   }
   catch(Win32::OsException const &error)
   {
      std::string const text = error.what();
      // Searching backwards from position 0 can only match at the very start, so this is a prefix
      // test that leaves the rest of the text open.
      EXPECT_EQ(text.rfind("Unable to create /proc/qel-test-dir directory\",\"", 0), 0u) << text;
      EXPECT_NE(error.get_error_code(), 0u);
   }
}

TEST_F(FileUtilsTest, RecursiveDeleteRemovesLinksWithoutFollowingThem)
{
   // Lies beside the tree, not in it, and is reachable from it only through links. It has to
   // survive every deletion below.
   fs::create_directories(root / "outside/deep");
   write("outside/deep/keep.txt", "precious");
   write("outside/file.txt", "also precious");
   fs::create_directories(root / "tree/sub/subsub");
   write("tree/top.txt", "x");
   write("tree/.hidden", "x");
   write("tree/sub/subsub/leaf", "x");
   fs::create_directory_symlink(root / "outside", root / "tree/sub/to_outside");
   fs::create_symlink(root / "outside/file.txt", root / "tree/to_file");
   // The target does not exist, so a check that follows links would overlook this entry and the
   // directory could not be emptied.
   fs::create_symlink(root / "nowhere", root / "tree/dangling");
   // On POSIX systems removing a file needs write permission on its directory, not on the file, so
   // a read-only file must go as well.
   chmod(at("tree/top.txt").c_str(), 0444);

   // With false the directory is emptied, hidden entries included, but stays itself; with true it
   // goes too.
   EXPECT_TRUE(delete_directory(at("tree").c_str(), false));
   EXPECT_TRUE(fs::is_directory(root / "tree"));
   EXPECT_TRUE(fs::is_empty(root / "tree"));
   EXPECT_EQ(read("outside/deep/keep.txt"), "precious");
   EXPECT_EQ(read("outside/file.txt"), "also precious");

   EXPECT_TRUE(delete_directory(at("tree").c_str(), true));
   EXPECT_FALSE(fs::exists(root / "tree"));

   // A link given as the directory itself is removed, not emptied.
   fs::create_directory_symlink(root / "outside", root / "link");
   // Emptying a link would mean deleting in its target, so the call refuses and leaves the link
   // for the next line.
   EXPECT_FALSE(delete_directory(at("link").c_str(), false));
   EXPECT_TRUE(delete_directory(at("link").c_str(), true));
   // Looks at the link itself; fs::exists would follow it and still find the target's absence or
   // presence instead.
   EXPECT_FALSE(fs::is_symlink(root / "link"));
   EXPECT_EQ(read("outside/deep/keep.txt"), "precious");
   EXPECT_FALSE(delete_directory("", true));
}

TEST_F(FileUtilsTest, TemporaryFilesAreCreatedInTheGivenDirectory)
{
   char const *tmp_before = std::getenv("TMP");
   // Copied at once, because a later change of the environment may invalidate the pointer. The
   // marker keeps an unset variable apart from an empty one.
   std::string const saved = tmp_before ? tmp_before : "<unset>";
   // Neither level exists yet, so the first call has to create both.
   std::string const dir = at("new/tmp");
   StrAsc first, second;
   make_temp_file_name(dir.c_str(), first);
   make_temp_file_name((dir + "/").c_str(), second);
   for(StrAsc const *name: {&first, &second})
   {
      fs::path const path(name->c_str());
      EXPECT_EQ(path.parent_path().string(), dir);
      EXPECT_EQ(path.filename().string().rfind("QEL", 0), 0u) << name->c_str();
      // The empty file already exists when its name is returned. That keeps the name taken, and
      // the second call has to find another.
      EXPECT_TRUE(fs::is_regular_file(path));
      EXPECT_EQ(fs::file_size(path), 0u);
   }
   EXPECT_NE(std::string(first.c_str()), std::string(second.c_str()));
   char const *tmp_after = std::getenv("TMP");
   EXPECT_EQ(tmp_after ? tmp_after : "<unset>", saved);

   StrAsc name;
   FILE *file = open_temp_file(dir.c_str(), name, "w+b");
   ASSERT_NE(file, nullptr);
   std::fputs("data", file);
   std::fclose(file);
   EXPECT_EQ(read("new/tmp/" + fs::path(name.c_str()).filename().string()), "data");

   write("blocker", "");
   try
   {
      make_temp_file_name(at("blocker").c_str(), name);
      ADD_FAILURE() << "no exception";
   }
   catch(MsgExcept const &error)
   {
      EXPECT_EQ(std::string(error.what()), at("blocker") + " is not a directory");
   }
   // An open mode the C library rejects ends in an exception, unlike open_file, which returns null
   // on failure.
   EXPECT_THROW(open_temp_file(dir.c_str(), name, "q"), Win32::OsException);
}

TEST_F(FileUtilsTest, FileSystemObjectDescribesEntries)
{
   fs::create_directories(root / "dir/sub");
   write("dir/Report.TXT", "12345");
   write("dir/notes.txt", "1");
   write("dir/.hidden", "");
   write("dir/image.png", "");
   fs::create_symlink(root / "dir/sub", root / "dir/link");
   chmod(at("dir/notes.txt").c_str(), 0444);

   Win32::FileSystemObject const dir((at("dir") + "/").c_str());
   ASSERT_TRUE(dir.get_valid());
   EXPECT_STREQ(dir.get_name().c_str(), "dir");
   // An object built from a path keeps the closing separator here, while the children below report
   // their directory without one.
   EXPECT_EQ(std::string(dir.get_path().c_str()), root.string() + "/");
   EXPECT_EQ(std::string(dir.get_complete_name().c_str()), at("dir"));
   EXPECT_EQ(dir.get_flags(), std::uint32_t(Win32::FileSystemObject::flag_directory));
   EXPECT_STREQ(dir.get_drive_root().c_str(), "/");

   std::list<Win32::FileSystemObject> children;
   // The pattern "*.*" matches names without a dot too, such as "sub", and the dot entries are
   // listed as well. Collecting the names in a set makes the comparison independent of their
   // order.
   dir.get_children(children, "*.*");
   std::set<std::string> names;
   for(auto const &child: children)
   {
      names.insert(child.get_name().c_str());
      EXPECT_EQ(std::string(child.get_path().c_str()), at("dir"));
   }
   EXPECT_EQ(names, (std::set<std::string>{".", "..", ".hidden", "Report.TXT", "image.png", "link", "notes.txt", "sub"}));

   // The list is refilled, not extended: two entries, not ten. Matching ignores case, so
   // "Report.TXT" is included, and it comes first as "R" sorts before "n" in byte order.
   dir.get_children(children, "*.txt");
   ASSERT_EQ(children.size(), 2u);
   // Refers to an element of children, so it is valid only until that list is filled again.
   Win32::FileSystemObject const &report = children.front();
   EXPECT_STREQ(report.get_name().c_str(), "Report.TXT");
   EXPECT_EQ(report.get_size(), 5u);
   EXPECT_EQ(report.get_flags(), 0u);
   EXPECT_EQ(children.back().get_flags(), std::uint32_t(Win32::FileSystemObject::flag_read_only));
   EXPECT_EQ(std::string(report.get_complete_name().c_str()), at("dir/Report.TXT"));

   Win32::FileSystemObject const link(at("dir/link").c_str());
   // A link to a directory carries the flag of its target together with its own.
   EXPECT_EQ(link.get_flags(), std::uint32_t(Win32::FileSystemObject::flag_directory | Win32::FileSystemObject::flag_symbolic_link));
   EXPECT_EQ(Win32::FileSystemObject(at("dir/.hidden").c_str()).get_flags(), std::uint32_t(Win32::FileSystemObject::flag_hidden));

   Win32::FileSystemObject const top("/");
   EXPECT_TRUE(top.get_valid());
   EXPECT_EQ(top.get_flags(), std::uint32_t(Win32::FileSystemObject::flag_drive_root | Win32::FileSystemObject::flag_directory));
   EXPECT_STREQ(top.get_complete_name().c_str(), "/");

   // The parent step is resolved: "dir/sub/../Report.TXT" ends up with "dir/" as its path.
   Win32::FileSystemObject const dotted((at("dir/sub/../Report.TXT")).c_str());
   EXPECT_TRUE(dotted.get_valid());
   EXPECT_EQ(std::string(dotted.get_path().c_str()), at("dir") + "/");

   EXPECT_FALSE(Win32::FileSystemObject(at("missing").c_str()).get_valid());
   EXPECT_FALSE(Win32::FileSystemObject("").get_valid());
   Win32::FileSystemObject copy;
   EXPECT_FALSE(copy.get_valid());
   // Has to come before the next get_children, which empties the list that report refers to.
   copy = report;
   EXPECT_STREQ(copy.get_name().c_str(), "Report.TXT");
   copy.get_children(children, "*");
   EXPECT_TRUE(children.empty());   // a file has none

   // Times are local; a stamp set on the file reads back.
   LgrDate const stamp(2013, 1, 2, 12, 30, 45);
   ASSERT_TRUE(set_file_time(at("dir/Report.TXT").c_str(), stamp));
   Win32::FileSystemObject const stamped(at("dir/Report.TXT").c_str());
   EXPECT_EQ(stamped.get_last_written(), stamp);
   EXPECT_EQ(stamped.get_last_accessed(), stamp);
   EXPECT_FALSE(set_file_time(at("missing").c_str(), stamp));
}

TEST_F(FileUtilsTest, DriveRootsAndDiskSpace)
{
   EXPECT_STREQ(Win32::FileSystemObject(at("x").c_str()).get_drive_root().c_str(), "/");
   // An object without a path has no root, whereas the missing path above still has one.
   EXPECT_STREQ(Win32::FileSystemObject().get_drive_root().c_str(), "");
   EXPECT_GT(get_disk_free_space(root.c_str()), 0u);
   // A missing path is asked of the nearest existing parent: the same file
   // system, whose free space other tests may change meanwhile.
   std::uint64_t const missing_free = get_disk_free_space(at("not/yet/there").c_str());
   std::uint64_t const root_free = get_disk_free_space(root.c_str());
   // The values are unsigned, so the smaller one is taken from the larger; the other way round
   // would wrap to a huge number.
   std::uint64_t const drift = missing_free > root_free ? missing_free - root_free : root_free - missing_free;
   EXPECT_LT(drift, std::uint64_t(1) << 30);
   EXPECT_GT(get_disk_free_space("relative/missing"), 0u);

   std::uint64_t total = 0, free = 0;
   Win32::FileSystemObject(root.c_str()).get_disk_space(total, free);
   EXPECT_GT(total, 0u);
   EXPECT_LE(free, total);

   struct Name { std::uint32_t type; char const *name; };
   // Type 7 lies past the known values and falls back to the same text as 0.
   for(Name const c: {Name{0, "unknown"}, Name{1, "fixed"}, Name{2, "removable"}, Name{3, "remote"}, Name{4, "cdrom"},
          Name{5, "ramdisk"}, Name{6, "no root"}, Name{7, "unknown"}})
      EXPECT_STREQ(Win32::LogicalDrive::type_name(c.type), c.name);
   Win32::LogicalDrive const missing(at("missing/").c_str());
   // A root that does not exist gets type 6, the "no root" of the table above, not 0.
   EXPECT_EQ(missing.get_type(), 6u);
   std::list<Win32::LogicalDrive> drives;
   Win32::list_logical_drives(drives);
   // An empty list passes, since a machine may have no drives to report; only the entries found
   // are checked.
   for(auto const &drive: drives)
   {
      EXPECT_EQ(drive.get_root().last(), '/');
      EXPECT_NE(drive.get_type(), 0u) << drive.get_root().c_str();
   }
}
