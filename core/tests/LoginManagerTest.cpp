/*
 * Exercises a store of remembered logons end to end: each test points the registry's work
 * directory into a private home, drives the store through load and add_login, then checks the XML
 * file on disk, usually by reading it back with a second store object. The tests rely on the most
 * recent logon being first in the list, and on that first entry being the default. Several of them
 * compare the file's exact bytes, so line ends, indentation and the password encoding are part of
 * what is fixed here. Two free-standing parts cover the splitting of a server address into host
 * and port, and the folder chosen for each server.
 */
#include "core/LoginManager.h"

#include "core/PasswordCoding.h"
#include "core/OsException.h"
#include "core/RegistryManager.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"
#include "testsupport/SaveFaults.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

using testsupport::ScopedConfigHome;

namespace
{
   // Each test gets its own registry and work directory, and the default
   // password key, so that encoded passwords are stable.
   class LoginManagerTest: public ::testing::Test
   {
   protected:
      ScopedConfigHome home;
      fs::path work_dir;
      fs::path login_file;

      // The registry value is what leads the store to login_file, so the tests must construct
      // LoginManager with the same two strings used here. The sys/inifiles folders are not
      // created, which lets a test see the store create them.
      void SetUp() override
      {
         // Must come before setenv, while the variable still holds the value from before the test.
         home.keep("QEL_PASSWORD_KEY");
         setenv("QEL_PASSWORD_KEY", "K2WM5RQX", 1);
         work_dir = home.path() / "work";
         Qel::Win32::RegistryManager("Tidewell", "4.2")
            .write_string(work_dir.c_str(), "WorkDir", Qel::Win32::HKEY_LOCAL_MACHINE);
         login_file = work_dir / "sys" / "inifiles" / "login.xml";
      }

      std::string read_login_file() const
      { return testsupport::read_file(login_file); }

      void write_login_file(std::string const &content) const
      { testsupport::write_file(login_file, content); }

      // Depends on the key set in SetUp: the same password encodes differently under another key,
      // so call it only inside a test body.
      static std::string encoded(wchar_t const *password)
      {
         Qel::StrAsc out;
         Qel::encode_password(out, password);
         return out.c_str();
      }
   };

   // Returns the host without its port as a std::string, so that EXPECT_EQ compares letter case
   // exactly. The HOST5 check relies on that.
   std::string host_of(Qel::LoginManager::login_type const &login)
   { return login.get_host().c_str(); }
}

// With no file present, load still succeeds and supplies a single localhost entry with an empty
// account and port 6789. Loading alone must not create the file.
TEST_F(LoginManagerTest, FreshStoreHoldsLocalhostOnly)
{
   Qel::LoginManager store("Tidewell", "4.2");
   EXPECT_EQ(std::string(store.get_file_name().c_str()), login_file.string());
   store.load();
   ASSERT_EQ(store.get_logins().size(), 1u);
   EXPECT_STREQ(store.get_default_login().server.c_str(), "localhost");
   EXPECT_EQ(store.get_default_user_name().length(), 0u);
   EXPECT_EQ(store.get_default_password().length(), 0u);
   EXPECT_EQ(store.get_default_port(), 6789);
   EXPECT_FALSE(store.automatic);
   EXPECT_FALSE(fs::exists(login_file));
}

TEST_F(LoginManagerTest, AddLoginWritesTheStoreFile)
{
   Qel::LoginManager store("Tidewell", "4.2");
   store.load();
   store.add_login("myserver:1234", L"u", L"p", true, false);

   std::string const text = read_login_file();
   // The new logon comes before localhost, and an entry without an account closes itself. The
   // one-character password still takes 16 hex digits, that is eight bytes.
   std::regex const layout(
      "<login automatic=\"false\">\r\n"
      "  <server name=\"myserver:1234\">\r\n"
      "    <username>u</username>\r\n"
      "    <password>([0-9a-f]{16})</password>\r\n"
      "  </server>\r\n"
      "  <server name=\"localhost\" />\r\n"
      "</login>\r\n\r\n");
   std::smatch match;
   ASSERT_TRUE(std::regex_match(text, match, layout)) << text;
   // The literal pins the encoding itself. The comparison with encoded() alone would still pass if
   // the encoder changed, because both sides would change together.
   EXPECT_EQ(match[1].str(), "e93a2e9cdc0f946c");
   EXPECT_EQ(match[1].str(), encoded(L"p"));

   struct stat info;
   ASSERT_EQ(::stat(login_file.c_str(), &info), 0);
   // The mask drops the file type bits and leaves the permissions. Both folders the save had to
   // create, sys as well as inifiles, must be open to the owner only.
   EXPECT_EQ(info.st_mode & 0777, 0600u);
   ASSERT_EQ(::stat(login_file.parent_path().c_str(), &info), 0);
   EXPECT_EQ(info.st_mode & 0777, 0700u);
   ASSERT_EQ(::stat((work_dir / "sys").c_str(), &info), 0);
   EXPECT_EQ(info.st_mode & 0777, 0700u);

   // A second object has nothing in memory, so whatever it reports came from the file. This also
   // shows that "myserver:1234" is stored whole and split into host and port on request.
   Qel::LoginManager again("Tidewell", "4.2");
   again.load();
   ASSERT_EQ(again.get_logins().size(), 2u);
   EXPECT_STREQ(again.get_default_host().c_str(), "myserver");
   EXPECT_EQ(again.get_default_port(), 1234);
   EXPECT_STREQ(again.get_default_user_name().to_utf8().c_str(), "u");
   EXPECT_STREQ(again.get_default_password().to_utf8().c_str(), "p");
   EXPECT_TRUE(again.get_default_login().save);
}

TEST_F(LoginManagerTest, KeepsTenMostRecentDistinctServers)
{
   Qel::LoginManager store("Tidewell", "4.2");
   store.load();
   for(int i = 1; i <= 10; ++i)
      store.add_login(("host" + std::to_string(i)).c_str(), L"u", L"p", true, true);
   // The fresh store's localhost counted as one of the ten and is gone.
   ASSERT_EQ(store.get_logins().size(), 10u);
   // Newest first gives host10 down to host1, so host1 is next to go when host11 arrives.
   EXPECT_EQ(host_of(store.get_logins().back()), "host1");

   store.add_login("host11", L"u", L"p", true, true);
   ASSERT_EQ(store.get_logins().size(), 10u);
   EXPECT_EQ(host_of(store.get_logins().front()), "host11");
   EXPECT_EQ(host_of(store.get_logins().back()), "host2");

   // A server differing only in letter case replaces the stored logon.
   store.add_login("HOST5", L"other", L"secret", true, false);
   ASSERT_EQ(store.get_logins().size(), 10u);
   EXPECT_EQ(host_of(store.get_logins().front()), "HOST5");
   // The entry is now spelled HOST5, and this comparison is expected to match it all the same. A
   // count of two would mean that the old host5 entry had stayed beside the new one.
   int matches = 0;
   for(auto const &login: store)
      matches += login.server == "host5";
   EXPECT_EQ(matches, 1);

   Qel::LoginManager again("Tidewell", "4.2");
   again.load();
   EXPECT_EQ(again.get_logins().size(), 10u);
   // The flag belongs to the whole store, not to one logon: the last add_login passed false and so
   // overrode the eleven earlier calls with true.
   EXPECT_FALSE(again.automatic);
   EXPECT_STREQ(again.get_default_password().to_utf8().c_str(), "secret");
}

TEST_F(LoginManagerTest, UnsavedLogonsKeepOnlyTheServer)
{
   Qel::LoginManager store("Tidewell", "4.2");
   store.load();
   // Two ways to lose the account: the first call asks not to save it, the second asks to save but
   // has an empty user name. Both entries end up as a bare server element, and on reading back
   // their save flag is false.
   store.add_login("a", L"user", L"pw", false, true);
   store.add_login("b", L"", L"pw", true, true);
   EXPECT_EQ(
      read_login_file(),
      "<login automatic=\"true\">\r\n"
      "  <server name=\"b\" />\r\n"
      "  <server name=\"a\" />\r\n"
      "  <server name=\"localhost\" />\r\n"
      "</login>\r\n\r\n");
   Qel::LoginManager again("Tidewell", "4.2");
   again.load();
   EXPECT_TRUE(again.automatic);
   for(auto const &login: again)
   {
      EXPECT_EQ(login.user_name.length(), 0u);
      EXPECT_EQ(login.password.length(), 0u);
      EXPECT_FALSE(login.save);
   }
}

// load never reports a damaged file; it keeps what it could use. Entries before an incomplete
// server survive, while text that is not whole XML or has another root leaves the localhost
// default.
TEST_F(LoginManagerTest, ReadingStopsQuietlyAtAFault)
{
   std::string const good_server =
      "<server name=\"first\"><username>u</username><password>" + encoded(L"p") + "</password></server>";
   // One damaged or unusual file with the servers and the automatic flag expected after loading
   // it. In "missing password" the second server has a user name but no password, so reading ends
   // there and the intact third is not listed either. "cut short" loses even its complete first
   // server, and its flag too, whereas "no servers" keeps the flag and gets localhost.
   struct
   {
      char const *what;
      std::string content;
      std::vector<std::string> hosts;
      bool automatic;
   } const cases[] = {
      { "missing password", "<login automatic=\"1\">" + good_server +
        "<server name=\"second\"><username>v</username></server><server name=\"third\"/></login>",
        { "first" }, true },
      { "automatic TRUE", "<LOGIN automatic=\"TRUE\"><Server name=\"x\"/><other/></LOGIN>", { "x" }, true },
      { "automatic yes", "<login automatic=\"yes\"><server name=\"x\"/></login>", { "x" }, false },
      { "automatic absent", "<login><server/></login>", { "" }, false },
      { "not xml", "garbage", { "localhost" }, false },
      { "cut short", "<login automatic=\"true\">" + good_server, { "localhost" }, false },
      { "other root", "<logins><server name=\"x\"/></logins>", { "localhost" }, false },
      { "no servers", "<login automatic=\"true\"/>", { "localhost" }, true },
   };
   for(auto const &c: cases)
   {
      SCOPED_TRACE(c.what);
      // Each case overwrites the same file, and a new store reads it, so nothing carries over from
      // the case before.
      write_login_file(c.content);
      Qel::LoginManager store("Tidewell", "4.2");
      store.load();
      std::vector<std::string> hosts;
      for(auto const &login: store)
         hosts.push_back(login.server.c_str());
      EXPECT_EQ(hosts, c.hosts);
      EXPECT_EQ(store.automatic, c.automatic);
   }
}

TEST_F(LoginManagerTest, FailedSaveThrowsAndKeepsTheOldFile)
{
   Qel::LoginManager store("Tidewell", "4.2");
   store.load();
   store.add_login("kept", L"u", L"p", true, false);
   std::string const before = read_login_file();

   // A file size limit makes the write fail part way, whatever the rights
   // of the user running the test.
   std::signal(SIGXFSZ, SIG_IGN);
   // With SIGXFSZ ignored, a write beyond the limit fails with an error instead of ending the
   // process.
   rlimit saved;
   ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
   rlimit small = saved;
   // Only the soft limit is lowered, because an ordinary user could not raise a lowered hard limit
   // again. Sixteen bytes do not even hold the file's first line, which takes 27 with its line
   // end.
   small.rlim_cur = 16;
   ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
   try
   {
      store.add_login("lost", L"u", L"p", true, false);
      ADD_FAILURE() << "no exception";
   }
   catch(Qel::Win32::OsException const &e)
   {
      // rfind with position 0 can match only at the start, so this tests for a prefix.
      EXPECT_EQ(std::string(e.what()).rfind("Failed to create the Login File", 0), 0u) << e.what();
   }
   ::setrlimit(RLIMIT_FSIZE, &saved);
   // The old content must be intact byte for byte, though the list in memory already has the new
   // logon first: add_login updates the list before it saves, and a failed save does not undo
   // that.
   EXPECT_EQ(read_login_file(), before);
   EXPECT_EQ(host_of(store.get_logins().front()), "lost");
   // Nothing is left beside the store.
   EXPECT_EQ(std::distance(fs::directory_iterator(login_file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(LoginManagerTest, AFaultOfTheDiskKeepsTheStoreAndSaysWhyInWords)
{
   Qel::LoginManager store("Tidewell", "4.2");
   store.load();
   store.add_login("kept", L"u", L"p", true, false);
   // The callback hands back the error text if the save threw and an empty string if it went
   // through, so the helper can tell the two apart.
   testsupport::expect_save_survives_faults(
      login_file,
      [&] {
         try
         {
            store.add_login(std::string(150, 'n').c_str(), L"u", L"p", true, false);
         }
         catch(Qel::Win32::OsException const &e)
         {
            std::string const text = Qel::readable_error(e).c_str();
            // The colon and space must follow the prefix here, since a readable reason is expected
            // after them.
            EXPECT_EQ(text.rfind("Failed to create the Login File: ", 0), 0u) << text;
            return text;
         }
         return std::string();
      },
      "the login store");
   // the logon stays the store's first for whoever reads the store again
   store.load();
   EXPECT_EQ(host_of(store.get_default_login()), std::string(150, 'n'));
}

TEST_F(LoginManagerTest, NothingToRememberOrForgetWritesNothing)
{
   Qel::LoginManager store("Tidewell", "4.2");
   store.load();
   // Neither the account nor the automatic flag is to be kept, so a fresh store has nothing worth
   // a file, yet the logon becomes the default in memory.
   store.add_login("typed", L"u", L"p", false, false);
   EXPECT_FALSE(fs::exists(login_file)) << "Remember off: nothing to write";
   EXPECT_EQ(host_of(store.get_default_login()), "typed") << "the logon goes on with what was typed";

   store.add_login("stored", L"u", L"p", true, false);
   std::string const stored = read_login_file();
   store.add_login("other", L"v", L"q", false, false);
   EXPECT_EQ(read_login_file(), stored);
   // the stored account of a server is forgotten when its logon is not
   // to be remembered any more
   store.add_login("stored", L"u", L"p", false, false);
   // "stored" was the only entry written with an account, so no username element may remain
   // anywhere in the file.
   EXPECT_EQ(read_login_file().find("<username>"), std::string::npos) << read_login_file();
}

TEST_F(LoginManagerTest, ASaveRemovesTheOldTemporariesOfKilledSaves)
{
   // Obfuscated passwords lie in them; one of the last few minutes may be
   // another program's save under way.
   fs::create_directories(login_file.parent_path());
   // Both names are the store's own name plus a dot and six characters, the form a save's
   // temporary takes. They differ only in age.
   std::string const old_one = login_file.string() + ".Ab12Cd", recent = login_file.string() + ".Xy34Zw";
   for(std::string const &name: {old_one, recent})
      testsupport::write_file(name, "<login/>");
   // One file is set back an hour while the other keeps the time of its writing, just now. The two
   // array items are the access and modification times.
   std::time_t const hour_ago = std::time(nullptr) - 3600;
   timespec const times[2] = {{hour_ago, 0}, {hour_ago, 0}};
   ASSERT_EQ(::utimensat(AT_FDCWD, old_one.c_str(), times, 0), 0);
   Qel::LoginManager store("Tidewell", "4.2");
   store.load();
   store.add_login("myserver:1234", L"u", L"p", true, false);
   EXPECT_FALSE(fs::exists(old_one));
   EXPECT_TRUE(fs::exists(recent));
}

// The bracketed form gives the text inside the brackets as host, and a port only if a colon
// follows directly. Without brackets, digits after the first colon are the port, so "host:12x"
// gives 12, but a second colon right after them makes the whole text the host, as in
// "2001:123::5:1". A space ends the host and gives no port. The port is kept in 16 bits: 70000 -
// 65536 = 4464.
TEST(SplitServerAddress, Cases)
{
   struct { char const *server; char const *host; std::uint16_t port; } const cases[] = {
      { "[fe80::1]:6789", "fe80::1", 6789 },
      { "host:1234", "host", 1234 },
      { "myserver 1234", "myserver", 0 },
      { "myserver", "myserver", 0 },
      { "fe80::1", "fe80::1", 0 },
      { "::1", "::1", 0 },
      { "2001:123::5:1", "2001:123::5:1", 0 },
      { "2001:db8::5:1", "2001", 0 },
      { "12:34:ab", "12:34:ab", 0 },
      { "fe80:ab::1", "fe80", 0 },
      { "host:70000", "host", 4464 },
      { "host:12x", "host", 12 },
      { "[::1]", "::1", 0 },
      { "[::1]x:80", "::1", 0 },
      { "[::1", "::1", 0 },
      { "", "", 0 },
      { ":80", "", 80 },
   };
   for(auto const &c: cases)
   {
      // Both outputs start with values no case expects, so a call that left one of them unset
      // would fail, even where the result is empty or zero.
      Qel::StrAsc host("stale");
      std::uint16_t port = 99;
      Qel::split_server_address(host, port, c.server);
      EXPECT_STREQ(host.c_str(), c.host) << c.server;
      EXPECT_EQ(port, c.port) << c.server;
   }
}

// Local hosts, whatever their letter case or port, use the settings folder itself, and other hosts
// get a folder below it. Colons, slashes, backslashes and control characters become underscores,
// as does a leading dot: "fe80::1" gives "fe80__1" and ".." gives "_.". Dots further on stay, as
// in "host.example.org".
TEST_F(LoginManagerTest, ServerDirectoryNamesRemoteHosts)
{
   std::string const settings = (work_dir / "sys" / "inifiles").string() + "/";
   struct { char const *server; std::string dir; } const cases[] = {
      { "myserver:6789", settings + "myserver/" },
      { "[fe80::1]:6789", settings + "fe80__1/" },
      { "LOCALHOST", settings },
      { "::1", settings },
      { "127.0.0.1:6789", settings },
      // whatever the host holds, the folder stays directly inside the settings
      { "a/../../x", settings + "a_.._.._x/" },
      { "..", settings + "_./" },
      { ".hidden:80", settings + "_hidden/" },
      { "back\\slash", settings + "back_slash/" },
      { "ctl\x01x", settings + "ctl_x/" },
      { "host.example.org:80", settings + "host.example.org/" },
   };
   for(auto const &c: cases)
   {
      Qel::LoginManager store("Tidewell", "4.2");
      // No load is needed first, and nothing is to be saved, so the call only makes the server the
      // default one.
      store.add_login(c.server, L"", L"", false, false);
      std::string const dir = store.get_server_dir().c_str();
      EXPECT_EQ(dir, c.dir) << c.server;
      if(dir != settings)
      {
         // dir ends in a slash, so the first parent_path merely strips it and the second one goes
         // up a folder. Equality with the normalized path shows that no "." or ".." component is
         // left.
         auto const inside = std::filesystem::path(dir).parent_path();
         EXPECT_EQ(inside.parent_path().string() + "/", settings) << c.server;
         EXPECT_EQ(inside.lexically_normal(), inside) << c.server;
      }
   }
}
