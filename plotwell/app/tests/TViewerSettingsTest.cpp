/*
 * Exercises the settings object through its ini file: what it reads, what it writes back, and what
 * it must never put on disk or overwrite. A typical test puts a file at the fixture's path, builds
 * a TViewerSettings on it, changes something, then checks the raw bytes or builds a second
 * TViewerSettings on the same path to see what persisted. The fixture collects the messages shown
 * and the notifications sent, so tests can check how often the user or the windows were told, as
 * well as the stored result. Logins and failing reads or writes get the closest attention. The
 * last test compares connection strings without a file.
 */
#include "plotwell/app/TViewerSettings.h"

#include "plotwell/app/SameDataSource.h"
#include "plotwell/runtime/CommandLine.h"
#include "plotwell/runtime/PlainMessage.h"
#include "testsupport/SaveFaults.h"

#include "platform/DataProtection.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::read_file;
   using testsupport::write_file;

   // Drops the open modes and keeps the order, so a comparison with this result also checks the
   // order of the recent files. Modes need a check of their own.
   std::vector<std::string> Lines(std::vector<TRecentEntry> const &entries)
   {
      std::vector<std::string> rtn;
      for(TRecentEntry const &entry: entries)
         rtn.push_back(entry.Line);
      return rtn;
   }

   // Its own config home (the protection key lives there), a settings path,
   // and the texts the settings showed the user.
   class ViewerSettingsTest: public ::testing::Test
   {
   protected:
      ViewerSettingsTest()
      {
         // The handler holds a pointer to this fixture, so it must not outlive it.
         SetPlainMessageBox([this](std::string const &text) { messages.push_back(text); });
      }
      ~ViewerSettingsTest() override
      {
         // An empty handler replaces the one that captured the fixture. Without this, a message
         // shown after the test would write into a destroyed vector.
         SetPlainMessageBox({});
      }

      // A file of the given lines in UTF-8 with its byte-order mark.
      void WriteIni(std::vector<std::string> const &lines)
      {
         std::string text = "\xEF\xBB\xBF";
         for(std::string const &line: lines)
            text += line + "\r\n";
         write_file(path, text);
      }

      std::string FileText() const
      {
         return read_file(path);
      }

      // Must stay the first member: path is initialised from home.path(), and members are
      // initialised in the order of their declaration.
      testsupport::ScopedConfigHome home;
      std::string const path = (home.path() / "plotwell.ini").string();
      std::vector<std::string> messages;
      // The data value of each notification in order of arrival. The tests expect 1 after an
      // addition or a switch of remembering, and 2 after a removal.
      std::vector<std::intptr_t> notified;
      // Only settings built with this argument report here; tests that pass just the path leave
      // notified empty.
      TViewerSettings::TNotify const notify = [this](std::uint32_t message, std::intptr_t data) {
         EXPECT_EQ(message, vcRecentFilesChanged);
         notified.push_back(data);
      };
   };

   TEST_F(ViewerSettingsTest, TheFileLivesInTheWorkDirectorysIniFolder)
   {
      std::string const root = home.path().string() + "/work";
      SetCommandLineParameters({"workdir=" + root});
      // Asking for the name also makes the folder: the next check finds the directory although
      // nothing else here created it.
      EXPECT_EQ(TViewerSettings::DefaultFileName(), root + "/sys/inifiles/plotwell.ini");
      EXPECT_TRUE(std::filesystem::is_directory(root + "/sys/inifiles"));
      // The parameters are set through a free function, not through the fixture, so they are
      // cleared by hand to keep this work directory out of later tests.
      SetCommandLineParameters({});
   }

   TEST_F(ViewerSettingsTest, FirstRunHasTheDefaultsAndWritesEverySetting)
   {
      {
         // No file exists at the path yet, so every value checked in this scope is a default.
         TViewerSettings settings(path);
         EXPECT_EQ(settings.Options(), TViewerOptions{});
         TTableFont const &font = settings.Options().Font;
         EXPECT_EQ(font.Name, "Tahoma");
         EXPECT_EQ(font.Size, 8);
         EXPECT_EQ(font.Color, 0);
         EXPECT_FALSE(font.Bold || font.Italic);
         EXPECT_EQ(settings.Options().BackgroundColor, 0xFFFFFF);
         EXPECT_EQ(settings.Options().DefaultNumberOfRecords, 1000);
         EXPECT_TRUE(settings.Options().GraphGradientEnabled);
         EXPECT_FALSE(settings.Options().ShowHeader || settings.Options().LockTimeStamp
            || settings.Options().MDIChildrenMaximized || settings.Options().RowShading
            || settings.Options().SaveDesktop || settings.GetRememberConnection());
         // True in memory for this run, while the same object writes FirstTime=0 below. The next
         // object on the path therefore reads false.
         EXPECT_TRUE(settings.GetFirstTime());
         EXPECT_TRUE(settings.GetRecentFiles().empty());
         settings.WriteIniInfo();
      }
      std::string const text = FileText();
      // One unbroken search text, so it checks the order of the keys and that nothing stands
      // between them, as well as the values. The background 0xFFFFFF appears in decimal as
      // 16777215.
      EXPECT_NE(text.find("[Settings]\r\nShowHeader=0\r\nLockTimestamp=0\r\nMDIChildrenMaximized=0\r\n"
         "DefaultNumberOfRecords=1000\r\nGraphGradientEnabled=1\r\nFirstTime=0\r\nFontName=Tahoma\r\n"
         "FontSize=8\r\nFontBold=0\r\nFontItalic=0\r\nFontColor=0\r\nBackgroundColor=16777215\r\n"
         "RowShading=0\r\n"), std::string::npos) << text;
      EXPECT_NE(text.find("[DBConnection]\r\nConnectionString=\r\nRememberConnection=0\r\n"), std::string::npos) << text;
      EXPECT_FALSE(TViewerSettings(path).GetFirstTime());
      EXPECT_TRUE(messages.empty());
   }

   TEST_F(ViewerSettingsTest, ValuesConvertOrTakeTheirDefault)
   {
      struct Case { char const *line; std::int32_t size; bool lock; };
      // A dollar sign marks hexadecimal, so $A gives 10. Text that is no number, or nothing at
      // all, gives the default: 8 for the size and false for the lock. A flag is read as a number
      // too, where any value but zero is true: -3 sets the lock, and "yes" does not.
      Case const cases[] = {
         {"FontSize=$A", 10, false},
         {"FontSize=x", 8, false},
         {"FontSize=", 8, false},
         {"locktimestamp=1", 8, true},
         {"LOCKTIMESTAMP=-3", 8, true},
         {"LockTimeStamp=yes", 8, false},
      };
      for(Case const &c: cases)
      {
         // The section is in small letters here and the keys vary in case, so a value that arrives
         // also shows that names are matched without regard to case.
         WriteIni({"[settings]", c.line});
         TViewerSettings settings(path);
         EXPECT_EQ(settings.Options().Font.Size, c.size) << c.line;
         EXPECT_EQ(settings.Options().LockTimeStamp, c.lock) << c.line;
      }
   }

   TEST_F(ViewerSettingsTest, TheDatabaseAnswerBoundIsReadWithinItsRangeAndWritten)
   {
      struct Case { char const *line; std::int32_t seconds; };
      // The accepted range is 1 to 86400. A value outside it is not moved to the nearest bound but
      // replaced by the default: 86401 gives 600, not 86400.
      Case const cases[] = {
         {"DatabaseAnswerSeconds=5", 5},
         {"DatabaseAnswerSeconds=86400", 86400},
         {"DatabaseAnswerSeconds=0", 600},
         {"DatabaseAnswerSeconds=-1", 600},
         {"DatabaseAnswerSeconds=86401", 600},
         {"DatabaseAnswerSeconds=x", 600},
      };
      for(Case const &c: cases)
      {
         WriteIni({"[Settings]", c.line});
         TViewerSettings settings(path);
         EXPECT_EQ(settings.Options().DatabaseAnswerSeconds, c.seconds) << c.line;
         // The value in use is what gets written, so a file that held 86401 holds 600 after this
         // call.
         settings.WriteIniInfo();
         EXPECT_NE(FileText().find("DatabaseAnswerSeconds=" + std::to_string(c.seconds) + "\r\n"), std::string::npos)
            << c.line;
      }
   }

   TEST_F(ViewerSettingsTest, TheLockIsWrittenInPlaceUnderItsNewSpelling)
   {
      // Holds the lock under a lower-case key between two other settings, so both its place and
      // its spelling can be checked after the write.
      WriteIni({"[Settings]", "FontName=Arial", "locktimestamp=1", "RowShading=1"});
      TViewerSettings(path).WriteIniInfo();
      std::string const text = FileText();
      // Existing keys keep their order, and the lock changes its spelling without moving. Keys the
      // file lacked follow after the ones it had, beginning with ShowHeader.
      EXPECT_NE(text.find("[Settings]\r\nFontName=Arial\r\nLockTimestamp=1\r\nRowShading=1\r\nShowHeader=0\r\n"),
         std::string::npos) << text;
      // The old spelling must be gone, or the file would hold the same setting twice.
      EXPECT_EQ(text.find("locktimestamp"), std::string::npos);
   }

   TEST_F(ViewerSettingsTest, SevenFilesLeaveTheNewestSix)
   {
      TViewerSettings settings(path, notify);
      // The seventh file gets another mode than the rest, which shows below whether modes stay
      // with their lines when the oldest entry drops out.
      for(int i = 1; i <= 7; ++i)
         settings.AddRecentFilename("/data/f" + std::to_string(i) + ".dat", i == 7 ? vmHex : vmGrid);
      // New entries go to the back and the limit of six cuts from the front: after seven additions
      // f1 is gone and f7 is last.
      EXPECT_EQ(Lines(settings.GetRecentFiles()), (std::vector<std::string>{
         "/data/f2.dat", "/data/f3.dat", "/data/f4.dat", "/data/f5.dat", "/data/f6.dat", "/data/f7.dat"}));
      // One notification for each addition, also for the seventh, which drops an entry as well.
      EXPECT_EQ(notified, std::vector<std::intptr_t>(7, 1));

      // Each addition reached the disk at once.
      TViewerSettings again(path);
      // Entries read from a file still carry their key, unlike entries added during the run. The
      // numbers start at n0 again: f2 moved from second to first place when f1 left.
      EXPECT_EQ(Lines(again.GetRecentFiles()), (std::vector<std::string>{
         "n0=/data/f2.dat", "n1=/data/f3.dat", "n2=/data/f4.dat", "n3=/data/f5.dat", "n4=/data/f6.dat",
         "n5=/data/f7.dat"}));
      EXPECT_EQ(again.GetRecentFiles().back().Mode, vmHex);
      EXPECT_EQ(again.GetRecentFiles().front().Mode, vmGrid);
   }

   TEST_F(ViewerSettingsTest, DatabaseEntriesLoseTheLoginAndReplaceTheSameTable)
   {
      TViewerSettings settings(path);
      // Only the login items go. The table name and the data source stay, since they identify the
      // entry.
      settings.AddRecentFilename("Table;Data Source=a;User ID=u;Password=p", vmDBGrid);
      EXPECT_EQ(Lines(settings.GetRecentFiles()), std::vector<std::string>{"Table;Data Source=a;"});
      settings.AddRecentFilename("/x.dat", vmGrid);
      // Same table and same source when case is ignored, so the older entry is removed and the new
      // text goes to the end, behind /x.dat.
      settings.AddRecentFilename("table;DATA SOURCE=A;Database=d;Password=q", vmDBGrid);
      EXPECT_EQ(Lines(settings.GetRecentFiles()), (std::vector<std::string>{"/x.dat", "table;DATA SOURCE=A;Database=d;"}));
      // The table name alone does not make two entries equal, nor does the source alone: this one
      // shares its table with an earlier entry and the next one shares its source with this one,
      // and all of them stay.
      settings.AddRecentFilename("Table;Data Source=b", vmDBGrid);
      settings.AddRecentFilename("Other;Data Source=b", vmDBGrid);
      EXPECT_EQ(Lines(settings.GetRecentFiles()), (std::vector<std::string>{
         "/x.dat", "table;DATA SOURCE=A;Database=d;", "Table;Data Source=b;", "Other;Data Source=b;"}));
      EXPECT_EQ(FileText().find("Password"), std::string::npos);
      EXPECT_EQ(FileText().find("User ID"), std::string::npos);
      // Plain files are not deduplicated here: the windows look first.
      settings.AddRecentFilename("/x.dat", vmGrid);
      EXPECT_EQ(settings.GetRecentFiles().size(), 5u);
   }

   TEST_F(ViewerSettingsTest, RemovingFollowsTheMode)
   {
      // left is the list expected after the removal, and sent tells whether a notification is
      // expected. Where nothing matches, left equals start and nothing is sent.
      struct Case { char const *name; TViewMode mode; std::vector<std::string> left; bool sent; };
      // Two of the names differ only in case, which shows that a removal takes the first match and
      // not every match.
      std::vector<std::string> const start = {"/A.dat", "/b.dat", "/a.dat", "T;Data Source=s;"};
      // Plain names match without regard to case, so /a.DAT removes /A.dat and leaves /a.dat. Text
      // and hex remove an entry that was added as a grid, so the mode given need not equal the
      // stored one; CSV removes nothing. A database name is compared by table and source, and its
      // login does not count.
      Case const cases[] = {
         {"/a.DAT", vmGrid, {"/b.dat", "/a.dat", "T;Data Source=s;"}, true},
         {"/b.dat", vmText, {"/A.dat", "/a.dat", "T;Data Source=s;"}, true},
         {"/b.dat", vmHex, {"/A.dat", "/a.dat", "T;Data Source=s;"}, true},
         {"/b.dat", vmCSV, start, false},
         {"/c.dat", vmGrid, start, false},
         {"t;Data Source=S;User ID=u", vmDBGrid, {"/A.dat", "/b.dat", "/a.dat"}, true},
         {"T;Data Source=other", vmDBGrid, start, false},
      };
      for(Case const &c: cases)
      {
         // Additions are saved at once, so without this the next case would start with the entries
         // of the one before.
         std::filesystem::remove(path);
         notified.clear();
         TViewerSettings settings(path, notify);
         // A semicolon marks a database entry, and the mode decides how the name is treated when
         // it is added.
         for(std::string const &name: start)
            settings.AddRecentFilename(name, name.find(';') == std::string::npos ? vmGrid : vmDBGrid);
         std::string const before = FileText();
         // Forgets the notifications of the four additions, so that only the one from the removal
         // is counted.
         notified.clear();
         settings.RemoveRecentFilename(c.name, c.mode);
         EXPECT_EQ(Lines(settings.GetRecentFiles()), c.left) << c.name;
         EXPECT_EQ(notified, c.sent ? std::vector<std::intptr_t>{2} : std::vector<std::intptr_t>{}) << c.name;
         // The disk therefore still lists the removed entry until something else writes the
         // settings.
         EXPECT_EQ(FileText(), before) << "removing rewrites nothing";
      }
   }

   TEST_F(ViewerSettingsTest, StoredEntriesLoseTheirOwnKey)
   {
      // A line may repeat its own key, in any case and more than once: n3=N3=/c;N3=d has to become
      // n3=/c;d. The empty n2 is there to move the later entries up by one place.
      WriteIni({"[RecentFiles]", "n0=/a.dat", "n1=n1=/b.dat", "n2=", "n3=N3=/c;N3=d", "n4=/e",
         "[RecentFileOpenModes]", "t0=1", "t1=2", "t2=3", "t3=x", "t4=4"});
      TViewerSettings settings(path);
      // The empty n2 gives no line: the modes follow by position.
      EXPECT_EQ(settings.GetRecentFiles(), (std::vector<TRecentEntry>{
         {"n0=/a.dat", 1}, {"n1=/b.dat", 2}, {"n3=/c;d", 3}, {"n4=/e", 0}}));

      // The section is merged into lines already in the list. N0=old is replaced where it stands,
      // the empty n4 removes its old line, "other" has no counterpart and stays, and n9 is
      // appended without its doubled key.
      std::vector<std::string> strings = {"N0=old", "n4=old", "other"};
      WriteIni({"[S]", "n0=new", "n4=", "n9=n9=x"});
      TViewerSettings(path).ReadSectionValues("S", strings);
      EXPECT_EQ(strings, (std::vector<std::string>{"n0=new", "other", "n9=x"}));
   }

   TEST_F(ViewerSettingsTest, BareEntriesAreWrittenWithoutKeyText)
   {
      // The numbers have gaps and do not start at zero. Only their order counts, so t0 belongs to
      // n3.
      WriteIni({"[RecentFiles]", "n3=/a.dat", "n7=/Ä/ü b.dat", "[RecentFileOpenModes]", "t0=2"});
      {
         TViewerSettings settings(path);
         // Works on the settings' own list, so the write below starts from names without "n3=" in
         // front.
         MakeRecentEntriesBare(settings.GetRecentFiles());
         EXPECT_EQ(Lines(settings.GetRecentFiles()), (std::vector<std::string>{"/a.dat", "/Ä/ü b.dat"}));
         settings.WriteIniInfo();
      }
      // Renumbered from zero, with a mode written for each entry. The second had none in the file
      // and gets t1=0.
      EXPECT_NE(FileText().find("[RecentFiles]\r\nn0=/a.dat\r\nn1=/Ä/ü b.dat\r\n[RecentFileOpenModes]\r\nt0=2\r\nt1=0\r\n"),
         std::string::npos) << FileText();
      TViewerSettings again(path);
      MakeRecentEntriesBare(again.GetRecentFiles());
      EXPECT_EQ(Lines(again.GetRecentFiles()), (std::vector<std::string>{"/a.dat", "/Ä/ü b.dat"}));
   }

   TEST_F(ViewerSettingsTest, ALineBreakIsKeptForTheRunButNotWritten)
   {
      TViewerSettings settings(path);
      settings.AddRecentFilename("/a.dat", vmGrid);
      // Written as it is, this name would end its own line, open a section and set a font size.
      // The entry before it shows that ordinary names are still saved.
      settings.AddRecentFilename("/b\r\n[Settings]\r\nFontSize=99", vmGrid);
      settings.Options().Font.Name = "Evil\nFont";
      settings.WriteIniInfo();
      // The running program keeps both entries; only the file goes without the second.
      EXPECT_EQ(settings.GetRecentFiles().size(), 2u);
      TViewerSettings again(path);
      EXPECT_EQ(Lines(again.GetRecentFiles()), std::vector<std::string>{"n0=/a.dat"});
      // Comparing the whole font covers two things: the name was left out rather than cut at the
      // line break, and the size of 99 from the recent name never became a setting.
      EXPECT_EQ(again.Options().Font, TTableFont{});
   }

   TEST_F(ViewerSettingsTest, SwitchingRememberingOffStripsTheSelectedSource)
   {
      // The first and third entries name the same source in different case, and the second names
      // another one. All three hold login items.
      WriteIni({"[RecentFiles]", "n0=T;Data Source=a;User ID=u;Password=p;", "n1=U;Data Source=b;User ID=v;",
         "n2=V;Data Source=A;Password=q;"});
      TViewerSettings settings(path, notify);
      MakeRecentEntriesBare(settings.GetRecentFiles());
      // Remembering is off by default, so this call changes nothing and must not notify.
      settings.SetRememberConnection(false, "a");   // no change: nothing happens
      EXPECT_TRUE(notified.empty());
      // Switching on strips nothing, but it is a change and sends one notification.
      settings.SetRememberConnection(true, "a");
      EXPECT_EQ(Lines(settings.GetRecentFiles())[0], "T;Data Source=a;User ID=u;Password=p;");
      settings.SetRememberConnection(false, "a");
      // Only entries whose source equals "a" without regard to case lose their login. The one for
      // b keeps its user.
      EXPECT_EQ(Lines(settings.GetRecentFiles()), (std::vector<std::string>{
         "T;Data Source=a;", "U;Data Source=b;User ID=v;", "V;Data Source=A;"}));
      EXPECT_EQ(notified, (std::vector<std::intptr_t>{1, 1}));
      // No call to WriteIniInfo comes before this, so switching off has to save the stripped list
      // itself.
      EXPECT_EQ(FileText().find("Password"), std::string::npos);
   }

   TEST_F(ViewerSettingsTest, TheLoginIsStoredOnlyWhileRemembered)
   {
      std::string const connection = "Data Source=db;Database=x;User ID=me;Password=s3cret pass;";
      {
         TViewerSettings settings(path);
         // Setting the string does not strip it yet. That happens when the settings are written,
         // by the state of remembering at that moment, which is why the getter is checked after
         // the write.
         settings.SetConnectionString(connection);
         settings.WriteIniInfo();
         EXPECT_EQ(settings.GetConnectionString(), "Data Source=db;Database=x;");
      }
      EXPECT_EQ(FileText().find("User ID"), std::string::npos);
      EXPECT_EQ(FileText().find("Password"), std::string::npos);

      {
         TViewerSettings settings(path);
         settings.SetRememberConnection(true, "db");
         settings.SetConnectionString(connection);
         settings.WriteIniInfo();
      }
      std::string const text = FileText();
      // The user stays readable and the Password item keeps its name, but its value must not
      // appear in clear text.
      EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
      EXPECT_NE(text.find("User ID=me;Password="), std::string::npos) << text;
      TViewerSettings again(path);
      EXPECT_TRUE(again.GetRememberConnection());
      // The full string comes back, including the space inside the password.
      EXPECT_EQ(again.GetConnectionString(), connection);
   }

   TEST_F(ViewerSettingsTest, AnOlderClearPasswordIsUsedAndStoredProtected)
   {
      // Holds a clear password with remembering on, a form that must still be accepted when read.
      WriteIni({"[DBConnection]", "ConnectionString=Data Source=db;User ID=me;Password=plain;",
         "RememberConnection=1"});
      {
         TViewerSettings settings(path);
         // Reading takes the clear value unchanged. It is the next write that replaces it by a
         // protected one.
         EXPECT_EQ(settings.GetConnectionString(), "Data Source=db;User ID=me;Password=plain;");
         EXPECT_TRUE(settings.GetRememberConnection());
         settings.WriteIniInfo();
      }
      EXPECT_EQ(FileText().find("plain"), std::string::npos) << FileText();
      // A second reading has to undo the protection and arrive at the same string.
      EXPECT_EQ(TViewerSettings(path).GetConnectionString(), "Data Source=db;User ID=me;Password=plain;");
   }

   TEST_F(ViewerSettingsTest, APasswordOfAnotherKeyIsNoPassword)
   {
      {
         TViewerSettings settings(path);
         settings.SetRememberConnection(true, "db");
         settings.SetConnectionString("Data Source=db;User ID=me;Password=secret;");
         settings.WriteIniInfo();
      }
      // The stored password was protected with this key, so without it the value can no longer be
      // turned back.
      std::filesystem::remove(platform::data_protection_key_path());
      TViewerSettings settings(path);
      // Only the password is dropped. The source and the user were stored in the clear and
      // survive, but remembering is switched off.
      EXPECT_EQ(settings.GetConnectionString(), "Data Source=db;User ID=me;");
      EXPECT_FALSE(settings.GetRememberConnection());
   }

   TEST_F(ViewerSettingsTest, EveryLoginItemIsStrippedOrProtected)
   {
      // Each login item occurs twice with different values and spellings. Code that handles only
      // the first match, or only one spelling, would leave "two" or the second user behind.
      std::string const connection = "Data Source=db;Password=one;password=two;User ID=a;USER ID=b;";
      {
         TViewerSettings settings(path);
         settings.SetConnectionString(connection);
         settings.AddRecentFilename("T;" + connection, vmDBGrid);
         EXPECT_EQ(Lines(settings.GetRecentFiles()), std::vector<std::string>{"T;Data Source=db;"});
         // Switched on after the string was set and before the write, which is early enough: the
         // whole login is stored and read back below.
         settings.SetRememberConnection(true, "db");
         settings.WriteIniInfo();
      }
      EXPECT_EQ(FileText().find("one"), std::string::npos) << FileText();
      EXPECT_EQ(FileText().find("two"), std::string::npos) << FileText();
      EXPECT_EQ(TViewerSettings(path).GetConnectionString(), connection);
   }

   TEST_F(ViewerSettingsTest, WithoutAKeyNoPasswordIsRemembered)
   {
      // The key's folder cannot be made below a plain file.
      write_file(home.path() / "plain", "");
      home.keep("XDG_CONFIG_HOME");
      ::setenv("XDG_CONFIG_HOME", (home.path() / "plain" / "config").c_str(), 1);
      {
         TViewerSettings settings(path);
         settings.SetRememberConnection(true, "db");
         settings.SetConnectionString("Data Source=db;User ID=me;Password=secret;");
         // The missing key makes itself felt here: remembering was switched on above and reads
         // false after this call.
         settings.WriteIniInfo();
         EXPECT_FALSE(settings.GetRememberConnection());
      }
      EXPECT_EQ(FileText().find("secret"), std::string::npos);
      // The user goes along with the password, so the stored string holds no part of the login and
      // the flag agrees with it.
      EXPECT_NE(FileText().find("ConnectionString=Data Source=db;\r\nRememberConnection=0\r\n"), std::string::npos)
         << FileText();
   }

   TEST_F(ViewerSettingsTest, AnUnreadableFileGivesDefaultsAndIsLeftAsItIs)
   {
      // A directory in its place: the read fails even for root.
      std::filesystem::create_directory(path);
      // Gives the directory some content, so the test can tell whether it was emptied or replaced.
      write_file(std::filesystem::path(path) / "inside", "x");
      // Sorted because a directory iterator promises no order, and the two listings are compared
      // element by element.
      auto const entries = [&] {
         std::vector<std::filesystem::path> rtn;
         for(auto const &entry: std::filesystem::recursive_directory_iterator(home.path()))
            rtn.push_back(entry.path());
         std::sort(rtn.begin(), rtn.end());
         return rtn;
      };
      auto const before = entries();
      {
         TViewerSettings settings(path);
         EXPECT_EQ(settings.Options(), TViewerOptions{});
         // This addition and the write below would both save the settings. After a failed read
         // neither may touch the path or add a second message.
         settings.AddRecentFilename("/a.dat", vmGrid);
         settings.WriteIniInfo();
      }
      ASSERT_EQ(messages.size(), 1u);
      // A search that may match only at position 0 is a test for how the text begins.
      EXPECT_EQ(messages[0].rfind("The settings file cannot be read (" + path + " ", 0), 0u) << messages[0];
      EXPECT_EQ(messages[0].find(path), messages[0].rfind(path)) << "the file named once";
      EXPECT_NE(messages[0].find("); Plotwell uses its defaults and leaves it as it is."), std::string::npos);
      EXPECT_TRUE(std::filesystem::is_directory(path));
      EXPECT_EQ(read_file(std::filesystem::path(path) / "inside"), "x");
      EXPECT_EQ(entries(), before) << "nothing set aside, nothing left behind";
   }

   // A file that is no settings file, or holds more than a setting may, is
   // refused with a message and never written over: the defaults are used
   // and it keeps every byte it had.
   TEST_F(ViewerSettingsTest, AFileThatCannotBeParsedIsToldAndNeverWrittenOver)
   {
      auto const repeated = [](std::string const &line, std::size_t count) {
         std::string rtn;
         rtn.reserve(line.size() * count);
         for(std::size_t i = 0; i < count; ++i)
            rtn += line;
         return rtn;
      };
      // The same bytes in every run. The first is computed from i = 0 and is therefore zero, so
      // the file surely holds the NUL that its reason names.
      std::string random(4096, '\0');
      for(std::size_t i = 0; i < random.size(); ++i)
         random[i] = static_cast<char>((i * 2654435761u) >> 13);
      // The long line passes its bound by the nine characters of "FontSize=". The large file has
      // lines of 1002 bytes, and MaxFileBytes / 1000 + 1 of them is more than MaxFileBytes even at
      // 1000 bytes each, with no single line near the line bound.
      struct
      {
         char const *name;
         std::string bytes;
         char const *reason;
      } const cases[] = {
         {"binary garbage", random, "NUL character"},
         {"text of no section", "this is\nnot a settings file\n", "no [section] line"},
         {"a value past the line bound", "[Settings]\nFontSize=" + std::string(TMemIniFile::MaxLineBytes, '9') + "\n",
            "longer than the 65536 bytes"},
         // comment lines of a fair length, more of them than a file may hold
         {"a file past the size bound", "[Settings]\n" + repeated(";" + std::string(1000, 'x') + "\n",
                                                          TMemIniFile::MaxFileBytes / 1000 + 1),
            "larger than the"},
      };
      for(auto const &c: cases)
      {
         SCOPED_TRACE(c.name);
         // Each case expects exactly one message, so those of the case before must go.
         messages.clear();
         write_file(path, c.bytes);
         {
            TViewerSettings settings(path);
            EXPECT_EQ(settings.Options(), TViewerOptions{});
            settings.AddRecentFilename("/a.dat", vmGrid);
            settings.WriteIniInfo();
         }
         ASSERT_EQ(messages.size(), 1u);
         EXPECT_NE(messages[0].find(c.reason), std::string::npos) << messages[0].substr(0, 300);
         EXPECT_EQ(messages[0].find(path), messages[0].rfind(path)) << "the file named once";
         // Compared inside EXPECT_TRUE, so a failure prints the note and not the whole of a very
         // large file.
         EXPECT_TRUE(FileText() == c.bytes) << "written over";
      }
   }

   TEST_F(ViewerSettingsTest, EachFaultOfTheDiskKeepsTheOldFileAndIsSaid)
   {
      WriteIni({"[Settings]", "FontSize=12"});
      testsupport::expect_save_survives_faults(
         path,
         [&] {
            // The body starts from an empty list, so each run of it counts its own messages only.
            messages.clear();
            TViewerSettings settings(path);
            settings.AddRecentFilename("/a/rather/long/file/name/" + std::string(120, 'n'), vmGrid);
            // The addition above already tried to save, so this is another attempt at the same
            // failing write. It reports the failure by its result and must not show a second
            // message.
            EXPECT_FALSE(settings.Flush());
            EXPECT_EQ(messages.size(), 1u) << "said once";
            // Calling front on an empty vector is undefined, so a run without a message returns an
            // empty text.
            return messages.empty() ? std::string() : messages.front();
         },
         "plotwell.ini");
   }

   TEST_F(ViewerSettingsTest, AFailedFlushKeepsTheOldFileAndSaysSoOnce)
   {
      WriteIni({"[Settings]", "FontSize=12"});
      std::string const before = FileText();
      // Eight bytes above the old size leaves no room for even one of the long names, so each save
      // in the body fails.
      int const result = testsupport::run_with_file_size_limit(before.size() + 8, [&] {
         TViewerSettings settings(path);
         // Three additions and the write after them are four failing saves, for which one message
         // is allowed.
         for(int i = 0; i < 3; ++i)
            settings.AddRecentFilename("/a/rather/long/file/name/" + std::to_string(i), vmGrid);
         settings.WriteIniInfo();
         // the file named once, the system's reason in words
         return messages.size() == 1 && messages[0].rfind("The settings could not be saved: cannot write " + path + ": ", 0) == 0
            && messages[0].find(path) == messages[0].rfind(path) && messages[0].find("File too large") != std::string::npos
            && messages[0].back() == '.';
      });
      EXPECT_EQ(result, 1);
      EXPECT_EQ(FileText(), before);
   }

   TEST_F(ViewerSettingsTest, TheSavedDesktopIsKeptForTheMainWindow)
   {
      // Only t1 is given, so the second file gets a mode and the first has to do without.
      WriteIni({"[Desktop]", "SaveDesktop=1", "[OpenFiles]", "/b.dat=", "/a.dat=x",
         "[RecentOpenFilesOpenModes]", "t1=2"});
      {
         TViewerSettings settings(path);
         std::vector<TDesktopFile> const &files = settings.DesktopFiles();
         ASSERT_EQ(files.size(), 2u);
         EXPECT_EQ(files[0].Name, "/b.dat");
         // With no t0 in the file the mode falls back to the grid.
         EXPECT_EQ(files[0].Mode, vmGrid);
         EXPECT_EQ(files[1].Name, "/a.dat");
         EXPECT_EQ(files[1].Mode, vmHex);
         // The file gives nothing but a name and a mode, so this and the following checks show the
         // defaults for the rest.
         EXPECT_EQ(files[1].FileType, ftUnknown);
         EXPECT_EQ(files[1].Delimiter, ',');
         EXPECT_EQ(files[1].HeaderLines, 0);
         EXPECT_EQ(files[1].TimeString, "");
         EXPECT_EQ(files[1].HeaderLine, 1);
         settings.WriteIniInfo();
      }
      // A write of the settings must not drop the list of open files, even though nothing in this
      // run changed it.
      EXPECT_NE(FileText().find("[Desktop]\r\nSaveDesktop=1\r\n[OpenFiles]\r\n/b.dat=\r\n/a.dat=x\r\n"), std::string::npos);
      // The list is still in the file, but with the flag off it is not offered.
      WriteIni({"[Desktop]", "SaveDesktop=0", "[OpenFiles]", "/b.dat="});
      EXPECT_TRUE(TViewerSettings(path).DesktopFiles().empty());
   }

   TEST(SameDataSourceTest, ComparesTheDataSourceItems)
   {
      struct Case { char const *a; char const *b; bool same; };
      // The text before the first semicolon plays no part, and item names and values are compared
      // without regard to case. A space in front of the name makes it another item, so the fifth
      // case compares a missing value with x and gives false.
      Case const cases[] = {
         {"T;Data Source=x;User ID=u", "U;data source=X", true},
         {"T;Database=d", "U", true},                 // two missing values are equal
         {"T;Data Source=x", "T", false},
         {"T;Data Source=x", "T;Data Source=y", false},
         {"T; Data Source=x", "T;Data Source=x", false},
      };
      for(Case const &c: cases)
         EXPECT_EQ(SameDataSource(c.a, c.b), c.same) << c.a << " / " << c.b;
   }
}
