/*
 * Exercises the runtime's view of its surroundings with GoogleTest: command line, server address,
 * version record, registry store, autostart entry, update site and message texts. A test puts
 * values into a store under a temporary home, calls the static functions of TQelAppInfo and
 * compares what comes back. Message boxes and desktop starts go to hooks that record them, so no
 * window or browser opens in the fixture tests. Parameters, hooks, format settings and version
 * record are shared by the whole process, so whatever a test installs has to be taken out again
 * before the next one runs.
 */
#include "plotwell/runtime/CommandLine.h"
#include "plotwell/runtime/OpenWithDesktop.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/TQelAppInfo.h"
#include "plotwell/runtime/UriAddress.h"
#include "plotwell/runtime/VersionRecord.h"

#include "platform/RegistryStore.h"
#include "platform/UserDirs.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/EnvGuard.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Plotwell;
using platform::Hive;
using platform::RegType;

namespace
{
   // Writes one value, creating its key when needed; tests call it repeatedly for the same key.
   // ASSERT_EQ only returns from this helper, so a failed write marks the test as failed but the
   // test body goes on. The macro also requires the return type to stay void.
   void store(Hive hive, std::string const &path, std::string const &name, RegType type, std::string const &data)
   {
      platform::RegKey key;
      ASSERT_EQ(platform::reg_create_key(hive, path, key), platform::reg_result::success);
      ASSERT_EQ(platform::reg_set_value(key, name, type, data), platform::reg_result::success);
   }

   void store_text(Hive hive, std::string const &path, std::string const &name, std::string const &text)
   {
      store(hive, path, name, RegType::string, text);
   }

   // Root of the maker's keys. Tests append a backslash and a product name to reach the values of
   // one product.
   std::string const maker = TQelAppInfo::MakerKey;

   // Each test gets its own store and home, its own parameters, and sees
   // what the program would show in a message box and hand to the desktop.
   struct AppInfo: ::testing::Test
   {
      // Declared first, so it is built before the constructor body runs and is destroyed last,
      // after the recorded calls.
      testsupport::ScopedConfigHome home;
      std::vector<std::string> shown;
      std::vector<std::vector<std::string>> spawned;
      // What the recording spawn reports back. It is read at each call, so a test can set it to
      // false halfway to play a desktop that cannot start a program.
      bool spawn_starts = true;

      AppInfo()
      {
         SetCommandLineParameters({});
         SetPlainMessageBox([this](std::string const &text) { shown.push_back(text); });
         // Joins program and arguments into one vector, program first, so a test can compare a
         // whole call with a single list.
         SetDesktopSpawn([this](std::string const &program, std::vector<std::string> const &arguments) {
            std::vector<std::string> call{program};
            call.insert(call.end(), arguments.begin(), arguments.end());
            spawned.push_back(call);
            return spawn_starts;
         });
      }
      // The two hooks capture this, so they must be removed before the recording vectors die. The
      // format settings go back too, because the version test switches the decimal separator to a
      // comma.
      ~AppInfo() override
      {
         SetCommandLineParameters({});
         SetPlainMessageBox(nullptr);
         SetDesktopSpawn(nullptr);
         ResetFormatSettings();
      }
   };

   TEST(CommandLineOptions, MatchNameBeforeTheFirstEqualsSign)
   {
      struct Case
      {
         std::vector<std::string> parameters;
         char const *name;
         char const *value;
      };
      // The name is what stands before the first "=", after one leading "-", "/" or "--" is
      // dropped, compared without regard to case. With "---workdir=x" the name left is "-workdir",
      // so nothing matches and the result is empty. Of two matching parameters the first wins.
      // Every row needs at least one parameter, because the failure message prints the front one.
      Case const cases[] = {
         {{"workdir=D:\\x"}, "workdir", "D:\\x"},
         {{"-workdir=D:\\x"}, "workdir", "D:\\x"},
         {{"/WorkDir=D:\\x"}, "workdir", "D:\\x"},
         {{"--workdir=D:\\x"}, "workdir", "D:\\x"},
         {{"---workdir=x"}, "workdir", ""},          // one prefix only
         {{"workdir=A", "WORKDIR=B"}, "workdir", "A"},
         {{"workdir", "workdir=B"}, "workdir", "B"}, // no "=": never a match
         {{"", "workdir=a=b"}, "workdir", "a=b"},
         {{"file.dat"}, "file.dat", ""},
         {{"=x"}, "", "x"},
      };
      for(Case const &c: cases)
         EXPECT_EQ(getCommandLineOptionValue(c.parameters, c.name), c.value) << c.parameters.front();
      // The overload with one argument searches the kept parameters. The dash inside the name is
      // no prefix and stays part of it.
      SetCommandLineParameters({"prog-option=1"});
      EXPECT_EQ(getCommandLineOptionValue("PROG-OPTION"), "1");
      char const *argv[] = {"plotwell", "Server=h:1"};
      // The program name in argv[0] is not kept, only what follows it.
      KeepCommandLine(2, argv);
      EXPECT_EQ(CommandLineParameters(), std::vector<std::string>{"Server=h:1"});
      // No fixture cleans up here, so the test empties the shared parameters itself.
      SetCommandLineParameters({});
   }

   TEST(UriAddresses, FollowTheParseStates)
   {
      struct Case
      {
         char const *text;
         char const *host;
         std::int32_t port;
         TAddressType type;
      };
      // A single colon outside brackets starts a port, while text with more than one is taken
      // whole as an address with port 0, and only those rows report atIPV6. A space or "%" ends
      // the host, so "host name:5" never reaches its port. Port digits are read up to the first
      // other character: "12x" gives 12. After "]" only a colon leads to a port, so "[a]b:1" gives
      // 0.
      Case const cases[] = {
         {"[fe80::1]:6790", "fe80::1", 6790, atIPV4},
         {"server:6790", "server", 6790, atIPV4},
         {"fe80::1", "fe80::1", 0, atIPV6},
         {"10.0.0.5", "10.0.0.5", 0, atIPV4},
         {"[::1]", "::1", 0, atIPV4},
         {"::1", "::1", 0, atIPV6},
         {"host name:5", "host", 0, atIPV4},
         {"h:12x", "h", 12, atIPV4},
         {"[a]b:1", "a", 0, atIPV4},
         {"fe80::1%eth0", "fe80::1", 0, atIPV6},
         {"", "", 0, atIPV4},
      };
      for(Case const &c: cases)
      {
         // Starts at a value no row expects, so a parse that left the port untouched would show up
         // even where 0 is the answer.
         std::int32_t port = -1;
         EXPECT_EQ(ParseUriAddress(port, c.text), c.host) << c.text;
         EXPECT_EQ(port, c.port) << c.text;
         EXPECT_EQ(ParseUriAddressText(c.text).AddressType, c.type) << c.text;
      }
      // One above the highest port. Port becomes 0 as it does for an address without a port, and
      // PortInRange is what tells the two apart.
      TUriAddress const big = ParseUriAddressText("h:65536");
      EXPECT_EQ(big.Port, 0);
      EXPECT_FALSE(big.PortInRange);
      // A number this long overflows any integer type, so the parser has to notice the excess
      // while reading digits and still report a plain range failure.
      TUriAddress const endless = ParseUriAddressText("h:" + std::string(100000, '9'));
      EXPECT_EQ(endless.Port, 0);
      EXPECT_FALSE(endless.PortInRange);
      EXPECT_EQ(ParseUriAddressText("h:65535").Port, 65535);
   }

   TEST_F(AppInfo, ServerOptionsFillInTheDefaults)
   {
      struct Case
      {
         std::vector<std::string> parameters;
         char const *host;
         std::int32_t port;
         char const *user;
         char const *password;
         bool given;
      };
      // The result is true once a server or user option is present; a password alone leaves it
      // false. UserName beats User in either order. A port that is absent or out of range, as in
      // "h:99999", falls back to 6789 while the host is kept.
      Case const cases[] = {
         {{}, "localhost", 6789, "", "", false},
         {{"Server=[::1]"}, "::1", 6789, "", "", true},
         {{"server=tidewell:7000"}, "tidewell", 7000, "", "", true},
         {{"Server=h:99999"}, "h", 6789, "", "", true},
         {{"User=a", "UserName=b"}, "localhost", 6789, "b", "", true},
         {{"UserName=b", "User=a"}, "localhost", 6789, "b", "", true},
         {{"Password=p"}, "localhost", 6789, "", "p", false},
      };
      for(Case const &c: cases)
      {
         SetCommandLineParameters(c.parameters);
         // The old user and password must be overwritten even when no option names them, while an
         // empty host and port 0 ask for the defaults.
         std::string host, user = "old", password = "old";
         std::int32_t port = 0;
         EXPECT_EQ(TQelAppInfo::getCommandLineServerInfo(host, user, port, password), c.given);
         EXPECT_EQ(host, c.host);
         EXPECT_EQ(port, c.port);
         EXPECT_EQ(user, c.user);
         EXPECT_EQ(password, c.password);
      }
      // A host and port the caller already filled in survive when no server option is given; the
      // defaults replace only empty ones.
      SetCommandLineParameters({});
      std::string host = "given", user, password;
      std::int32_t port = 1234;
      EXPECT_FALSE(TQelAppInfo::getCommandLineServerInfo(host, user, port, password));
      EXPECT_EQ(host, "given");
      EXPECT_EQ(port, 1234);
   }

   TEST_F(AppInfo, TheVersionRecordComesFromTheBuild)
   {
      // With a decimal comma in force, the short version must still come out as "4.2" with a dot.
      TFormatSettings comma = FormatSettings();
      comma.DecimalSeparator = ',';
      SetFormatSettings(comma);
      TQelAppInfo const info;
      ASSERT_TRUE(info.Valid());
      EXPECT_EQ(info.ReadInfo(TQelAppInfo::FileVersion), "4,2,4,23");
      EXPECT_EQ(info.getFileVersionShort(), "4.2");
      EXPECT_EQ(info.ReadInfo(TQelAppInfo::ProductName), "Plotwell");
      EXPECT_EQ(info.ReadInfo(TQelAppInfo::CompanyName), "Brenmoor Instruments");
      // Quotes and a backslash show that characters needing escapes in a C++ string arrive
      // unchanged.
      EXPECT_EQ(info.ReadInfo(TQelAppInfo::LegalCopyright), "Copyright \"test\" C:\\x");
      EXPECT_EQ(info.ReadInfo(TQelAppInfo::LegalTradeMarks), "");
      // An index without an entry gives an empty string, not an error.
      EXPECT_EQ(info.ReadInfo(10), "");
      // Folds the four numbers into one sum, 4000 + 200 + 40 + 23 = 4263, to check them in a
      // single comparison.
      EXPECT_EQ(info.MajorVer() * 1000 + info.MinorVer() * 100 + info.ReleaseVer() * 10 + info.BuildVer(), 4000 + 200 + 40 + 23);

      // The record describes the running program only, so naming another executable makes the
      // object invalid, its texts empty and its short version "0.0".
      TQelAppInfo other;
      other.SetFileName("/bin/sh");
      EXPECT_FALSE(other.Valid());
      EXPECT_EQ(other.ReadInfo(TQelAppInfo::ProductName), "");
      EXPECT_EQ(other.getFileVersionShort(), "0.0");

      // The object is built while no record is set, and the record is put back before the checks.
      // It stays invalid afterwards, so the record in force at construction is what counts.
      // Putting it back at once also keeps later tests from running without a record.
      std::optional<TVersionRecord> const built = ProgramVersionRecord();
      SetProgramVersionRecord(std::nullopt);
      TQelAppInfo const none;
      SetProgramVersionRecord(built);
      EXPECT_FALSE(none.Valid());
      for(int i = 0; i < 10; ++i)
         EXPECT_EQ(none.ReadInfo(i), "") << i;
      EXPECT_EQ(none.getFileVersionShort(), "0.0");
   }

   TEST_F(AppInfo, TheWorkDirectoryComesFromTheOptionTheStoreOrTheDefault)
   {
      std::string const root = home.path().string();
      std::string const defaulted = platform::home_directory() + "/BrenmoorInst/Plotwell/4.0/";
      // An option with an empty value counts as not given, so the default below the home directory
      // is used, and created on the way.
      SetCommandLineParameters({"workdir="});
      EXPECT_EQ(TQelAppInfo::getWorkDir("Plotwell", "4.0"), defaulted);
      EXPECT_TRUE(std::filesystem::is_directory(defaulted));

      // getRegistryWorkDir returns the stored text as it is, while getWorkDir turns backslashes
      // into slashes and ends the path with one. Without that step the backslashes would be
      // ordinary name characters on Linux.
      store_text(Hive::local_machine, maker + "\\Plotwell", "WorkDir", root + "\\stored\\work");
      EXPECT_EQ(TQelAppInfo::getRegistryWorkDir("Plotwell", "4.0"), root + "\\stored\\work");
      EXPECT_EQ(TQelAppInfo::getWorkDir("Plotwell", "4.0"), root + "/stored/work/");
      // The option outranks the stored value, and the first of two wins. getIniDir builds on the
      // same work directory and creates the folders below it.
      SetCommandLineParameters({"-WorkDir=" + root + "/option", "workdir=" + root + "/second"});
      EXPECT_EQ(TQelAppInfo::getIniDir("Plotwell", "4.0"), root + "/option/sys/inifiles/");
      EXPECT_TRUE(std::filesystem::is_directory(root + "/option/sys/inifiles"));
   }

   TEST_F(AppInfo, TheMakersValuesReadThroughTheStore)
   {
      // With nothing stored, these two directories still get their closing slash and become "/",
      // whereas the compiler and application directories stay empty. Callers therefore cannot test
      // all four for emptiness.
      EXPECT_EQ(TQelAppInfo::getLanguageDirectory(), "/");
      EXPECT_EQ(TQelAppInfo::getCommonDirectory(), "/");
      EXPECT_EQ(TQelAppInfo::getCompilerDirectory(), "");
      EXPECT_EQ(TQelAppInfo::getMajorProductAppDir("Plotwell", "4.0"), "");
      platform::RegKey key;
      EXPECT_FALSE(TQelAppInfo::OpenRegKey("Plotwell", "4.0", &key));

      store_text(Hive::local_machine, maker, "Languages", "C:\\Lang");
      store_text(Hive::local_machine, maker, "CommonDir", "/opt/common/");
      store_text(Hive::local_machine, maker, "Compilers", "C:\\Comp\\");
      store_text(Hive::local_machine, maker + "\\Plotwell", "AppDir", "/opt/plotwell");
      store_text(Hive::local_machine, maker + "\\Plotwell", "Executable", "plotwell");
      store(Hive::local_machine, maker + "\\Plotwell", "Binary", RegType::binary, "ab");
      EXPECT_EQ(TQelAppInfo::getLanguageDirectory(), "C:/Lang/");
      EXPECT_EQ(TQelAppInfo::getCommonDirectory(), "/opt/common/");
      EXPECT_EQ(TQelAppInfo::getCompilerDirectory(), "C:/Comp/");
      EXPECT_EQ(TQelAppInfo::getMajorProductAppDir("Plotwell", "4.0"), "/opt/plotwell/");
      // The version plays no part in finding the key: "any" opens the same product key. A null key
      // pointer gives false even though the key exists.
      EXPECT_TRUE(TQelAppInfo::OpenRegKey("Plotwell", "any", &key));
      EXPECT_FALSE(TQelAppInfo::OpenRegKey("Plotwell", "any", nullptr));
      EXPECT_EQ(TQelAppInfo::readRegStringValue("Plotwell", "", "Executable"), "plotwell");
      // Only text values are returned; the bytes of a binary value are not passed off as a string.
      EXPECT_EQ(TQelAppInfo::readRegStringValue("Plotwell", "", "Binary"), "");
      // Joined from AppDir, with its closing slash added, and Executable.
      EXPECT_EQ(TQelAppInfo::getCommonAppExe("Plotwell"), "/opt/plotwell/plotwell");
      EXPECT_EQ(TQelAppInfo::getRegistryExe("Software\\Brenmoor Instruments\\Missing"), "");

      // The owner is looked for in two places. The value of the second choice is stored first, so
      // the test sees the fallback "nt" work before "acme" from the preferred key takes over.
      EXPECT_EQ(TQelAppInfo::getMachineOwner(), "");
      store_text(Hive::local_machine, "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION", "RegisteredOwner", "nt");
      EXPECT_EQ(TQelAppInfo::getMachineOwner(), "nt");
      store_text(Hive::local_machine, "SOFTWARE\\MICROSOFT\\MS SETUP (ACME)\\USER INFO", "DefName", "acme");
      EXPECT_EQ(TQelAppInfo::getMachineOwner(), "acme");
      store_text(Hive::local_machine, "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION", "RegisteredOrganization", "org");
      EXPECT_EQ(TQelAppInfo::getMachineOrganization(), "org");
   }

   TEST_F(AppInfo, TheLanguageIdIsADwordOfTheUsersKey)
   {
      // The id lives in the user's hive, and 0 stands for every case in which no number can be
      // read.
      EXPECT_EQ(TQelAppInfo::getLanguageID(), 0);   // no key
      store_text(Hive::current_user, maker, "Other", "x");
      EXPECT_EQ(TQelAppInfo::getLanguageID(), 0);   // no value
      store_text(Hive::current_user, maker, "Language", "1031");
      EXPECT_EQ(TQelAppInfo::getLanguageID(), 0);   // not a dword
      // Replaces the text value stored just before, so the entry changes its type to a dword.
      EXPECT_TRUE(TQelAppInfo::setLanguageID(1031));
      EXPECT_EQ(TQelAppInfo::getLanguageID(), 1031);
      // A dword has no sign, so -2 is held as 4294967294 and must turn back into -2 when read.
      EXPECT_TRUE(TQelAppInfo::setLanguageID(-2));
      EXPECT_EQ(TQelAppInfo::getLanguageID(), -2);
   }

   // Unlike the test before, no key exists when the id is set, so a plain open would fail here.
   TEST_F(AppInfo, SetLanguageIdCreatesTheKey)
   {
      EXPECT_TRUE(TQelAppInfo::setLanguageID(2057));
      EXPECT_EQ(TQelAppInfo::getLanguageID(), 2057);
   }

   TEST_F(AppInfo, TheAutostartEntryIsWrittenReadAndRemoved)
   {
      std::string const entry = platform::config_directory() + "/autostart/Plotwell.desktop";
      EXPECT_FALSE(TQelAppInfo::getRunOnStartup("Plotwell"));
      // The real line break in the command must be written as the two characters "\n". Otherwise
      // the rest would start a line of its own in the desktop entry and be read as another
      // setting.
      ASSERT_TRUE(TQelAppInfo::setRunOnStartup("Plotwell", "/usr/bin/plotwell -minimized\nInjected=1", true));
      std::string const text = testsupport::read_file(entry);
      EXPECT_NE(text.find("Exec=/usr/bin/plotwell -minimized\\nInjected=1\n"), std::string::npos) << text;
      EXPECT_EQ(text.find("\nInjected=1"), std::string::npos);
      EXPECT_TRUE(TQelAppInfo::getRunOnStartup("Plotwell"));
      EXPECT_TRUE(TQelAppInfo::setRunOnStartup("Plotwell", "", false));
      EXPECT_FALSE(std::filesystem::exists(entry));
      EXPECT_FALSE(TQelAppInfo::getRunOnStartup("Plotwell"));
      EXPECT_TRUE(TQelAppInfo::setRunOnStartup("Plotwell", "", false));   // nothing left to remove

      // Writing an entry with an empty command succeeds, yet it does not count as running on
      // startup, so an existing file alone is not enough for a true result.
      ASSERT_TRUE(TQelAppInfo::setRunOnStartup("Empty", "", true));
      EXPECT_FALSE(TQelAppInfo::getRunOnStartup("Empty"));
      // The name becomes part of a file name, so empty names, ".." and names with a slash are
      // refused. From the autostart folder "../escape" would land one level up, which is where the
      // last check looks.
      for(char const *bad: {"", "..", "../escape", "a/b"})
         EXPECT_FALSE(TQelAppInfo::setRunOnStartup(bad, "x", true)) << bad;
      EXPECT_FALSE(std::filesystem::exists(platform::config_directory() + "/escape.desktop"));
   }

   TEST_F(AppInfo, TheThemeNeedsTheStylesFolder)
   {
      // Both a missing setting and a setting that names no existing folder give an empty theme and
      // one message each, hence two messages below.
      EXPECT_EQ(TQelAppInfo::getTheme(), "");
      store_text(Hive::local_machine, maker, "StylesReg", home.path().string() + "/missing");
      EXPECT_EQ(TQelAppInfo::getTheme(), "");
      ASSERT_EQ(shown.size(), 2u);
      EXPECT_EQ(shown[0],
         "There is no registry setting giving the path to the styles folder or the styles folder does not exist.");

      // Once the folder exists, written here with a backslash, the theme is "Windows" until the
      // user's own key names another, and no further message appears.
      std::filesystem::create_directories(home.path() / "styles");
      store_text(Hive::local_machine, maker, "StylesReg", home.path().string() + "\\styles");
      EXPECT_EQ(TQelAppInfo::getTheme(), "Windows");
      store_text(Hive::current_user, maker, "ThemeName", "Carbon");
      EXPECT_EQ(TQelAppInfo::getTheme(), "Carbon");
      EXPECT_EQ(shown.size(), 2u);
   }

   TEST_F(AppInfo, TheUpdateCheckOpensTheSiteOfTheStore)
   {
      // Without a stored site nothing is spawned and the user gets a message instead.
      TQelAppInfo::checkForUpdates("A&B", "4.2");
      EXPECT_TRUE(spawned.empty());
      ASSERT_EQ(shown, std::vector<std::string>{"Unable to access web site."});

      store_text(Hive::local_machine, maker, "UpdateSite", "https://updates.example/");
      // Product and version are percent-encoded: "&" becomes %26 and the space %20. A bare "&"
      // would end the product and start a new parameter.
      TQelAppInfo::checkForUpdates("A&B", "4.2 beta");
      ASSERT_EQ(spawned.size(), 1u);
      EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open",
                               "https://updates.example/downloads?command=updates&product=A%26B&version=4.2%20beta"}));
      EXPECT_EQ(shown.size(), 1u);

      // The start is now attempted and recorded but reported as failed, so both counts rise to 2.
      // The member version takes the product name and short version from the version record.
      spawn_starts = false;
      TQelAppInfo const info;
      info.checkForUpdates();
      ASSERT_EQ(spawned.size(), 2u);
      EXPECT_NE(spawned[1][1].find("product=Plotwell&version=4.2"), std::string::npos);
      EXPECT_EQ(shown.size(), 2u);

      // A value that is no web address is never handed to the desktop.
      store_text(Hive::local_machine, maker, "UpdateSite", "/usr/bin/evil");
      TQelAppInfo::checkForUpdates("P", "1");
      // The spawn count stays while the message count rises: a refused value ends in a message,
      // like a missing site.
      EXPECT_EQ(spawned.size(), 2u);
      EXPECT_EQ(shown.size(), 3u);
   }

   TEST_F(AppInfo, OpenWithDesktopNeverPassesAnOption)
   {
      // Prefixing "./" makes xdg-open see a relative path where "--help" alone would be read as an
      // option. Empty text is refused before any spawn, so only one call is recorded.
      EXPECT_TRUE(OpenWithDesktop("--help"));
      EXPECT_FALSE(OpenWithDesktop(""));
      ASSERT_EQ(spawned.size(), 1u);
      EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", "./--help"}));
   }

   // Runs without the fixture, so no recording hook answers for the real start. PATH points to a
   // folder that does not exist, so xdg-open cannot be found and the failed start has to come back
   // as false.
   TEST(DesktopSpawn, AProgramThatCannotStartGivesFalse)
   {
      testsupport::EnvGuard path("PATH", "/nonexistent");
      EXPECT_FALSE(OpenWithDesktop("https://example.invalid/"));
   }

   // Answers with context and id and ignores the default, so a result shows which arguments
   // arrived and that the loader, not the default, supplied the text.
   struct FakeLoader: iStringLookup
   {
      std::string getString(std::string_view id, std::string_view context, std::string_view) override
      {
         return std::string(context) + "." + std::string(id);
      }
      void fillForm(wxWindow *, std::string_view context) override { filled = std::string(context); }
      std::string filled = "none";
   };

   TEST(StringLookup, DefaultsUntilALoaderExists)
   {
      EXPECT_EQ(getStr("STR_X", "Ctx", "Default"), "Default");
      // Without a loader this call must do nothing, even with a null window.
      fillForm(nullptr, "Form");
      FakeLoader loader;
      SetStringLookup(&loader);
      EXPECT_EQ(getStr("STR_X", "Ctx", "Default"), "Ctx.STR_X");
      fillForm(nullptr, "Form");
      EXPECT_EQ(loader.filled, "Form");
      // The loader is a local object and only its address was handed over, so it must be taken out
      // before it goes out of scope.
      SetStringLookup(nullptr);
      EXPECT_EQ(getStr("STR_X", "Ctx", "Default"), "Default");
   }

   TEST(PlainMessage, GoesToTheInstalledBoxElseToTheTrace)
   {
      std::string seen;
      SetPlainMessageBox([&](std::string const &text) { seen = text; });
      ShowPlainMessage("No Incongruities");
      EXPECT_EQ(seen, "No Incongruities");
      // The box captures a local by reference and must not outlive this test.
      SetPlainMessageBox(nullptr);
      ShowPlainMessage("to the trace");   // no box: no crash, nothing shown
      EXPECT_EQ(seen, "No Incongruities");
   }
}
