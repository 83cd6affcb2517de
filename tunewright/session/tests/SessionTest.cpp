// Sessions from command lines and sessions-file lines, their keys, their
// lines, and the table that opens one window per key.
#include "tunewright/session/Session.h"
#include "tunewright/session/SessionTable.h"
#include "tunewright/session/SessionsFile.h"
#include "tunewright/session/StartCommand.h"

#include "core/CommandLine.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/Exceptions.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/prctl.h>
#include <sys/stat.h>

using Tunewright::SessionTable;
using Tunewright::SessionsFile;
using testsupport::what_of;

namespace
{
   // The text ends with the line feed that format_command_line() writes. An exception from a value
   // it refuses passes through, which the tests of refused values rely on.
   std::string line_of(Session const &session)
   {
      std::ostringstream out;
      session.format_command_line(out);
      return out.str();
   }

   // Windows that write down what was asked of them.
   class Windows: public SessionWindowMaker
   {
   public:
      // Keeps a reference to its owner, which holds it in turn, so it cannot outlive the record it
      // writes to. The key is copied when the window is made, so later entries show the first
      // spelling.
      class Window: public SessionWindow
      {
      public:
         Window(Windows &owner_, std::string key_):
            owner(owner_), key(std::move(key_))
         { }
         void bring_to_front() override
         { owner.heard.push_back("front " + key); }
         // Both values are recorded even when empty: a later start without a logon gives "again
         // h_A as :".
         void start_again(Session const &later) override
         {
            owner.heard.push_back("again " + key + " as " + later.get_user_name().to_utf8().c_str() + ":" +
               later.get_password().to_utf8().c_str());
         }
         Windows &owner;
         std::string key;
      };

      // The maker is one setting for the whole process, so two of these must not be alive at once.
      // Each test declares it before its SessionTable, so the table is destroyed while the windows
      // still exist.
      Windows()
      { Session::set_window_maker(this); }
      ~Windows() override
      { Session::set_window_maker(nullptr); }

      // The caller gets a plain pointer and the vector keeps ownership. Holding the windows by
      // unique_ptr keeps that pointer valid when the vector grows.
      SessionWindow *show_session(Session &session) override
      {
         heard.push_back(std::string("show ") + session.get_key().c_str());
         windows.push_back(std::make_unique<Window>(*this, session.get_key().c_str()));
         return windows.back().get();
      }
      std::vector<std::string> heard;
      std::vector<std::unique_ptr<Window>> windows;
   };
}

TEST(Session, ReadsTheOptionsAndWritesItsLine)
{
   // The key joins server and station; the port is no part of it.
   Session const session("tunewright --server-address={127.0.0.1} --server-port=6789 --station={Stn1}");
   EXPECT_EQ(session.get_key(), Qel::StrAsc("127.0.0.1_Stn1"));
   EXPECT_EQ(line_of(session), "--server-address={127.0.0.1} --server-port=6789 --station={Stn1}\n");

   Session const defaults("tunewright");
   EXPECT_EQ(defaults.get_server_address(), Qel::StrAsc("localhost"));
   EXPECT_EQ(defaults.get_server_port(), Session::default_port);
   EXPECT_EQ(defaults.get_station().length(), 0u);
   EXPECT_FALSE(defaults.get_write_strings());

   // A colon serves as well as the equals sign, and the UTF-8 bytes become one wide character. The
   // strings directory is read but left out of the written line, while server and port are written
   // even when they are defaults.
   Session const spaced("x --station:{North Pole \xC3\xA9} --user-name={op} --write-strings=/tmp/s");
   EXPECT_EQ(spaced.get_station(), Qel::StrUni(L"North Pole \u00e9"));
   EXPECT_EQ(spaced.get_key(), Qel::StrAsc("localhost_North Pole \xC3\xA9"));
   EXPECT_TRUE(spaced.get_write_strings());
   EXPECT_EQ(spaced.get_strings_dir(), Qel::StrAsc("/tmp/s"));
   EXPECT_EQ(line_of(spaced),
      "--server-address={localhost} --server-port=6789 --station={North Pole \xC3\xA9} --user-name={op}\n");
}

TEST(Session, ThePortIsItsLeadingDigitsLow16Bits)
{
   struct Case
   {
      char const *text;
      std::uint16_t port; // 0: refused
   };
   // 70000 - 65536 leaves 4464, and 65536 leaves 0, which is refused like a text without digits.
   // The low 16 bits of 99999999999 would be 59391; the expected 65535 shows that the number is
   // first held at a limit whose low bits are all set.
   for(auto const &c: {Case{"70000", 4464}, Case{"6789", 6789}, Case{"80x", 80}, Case{"99999999999", 65535},
                       Case{"abc", 0}, Case{"0", 0}, Case{"65536", 0}, Case{"", 0}})
   {
      std::string const line = std::string("--server-port=") + c.text;
      if(c.port == 0)
         EXPECT_EQ(what_of([&] { Session s(line.c_str()); }), "invalid server port") << c.text;
      else
         EXPECT_EQ(Session(line.c_str()).get_server_port(), c.port) << c.text;
   }
   EXPECT_THROW(Session("--server=x"), Qel::CommandLine::ExcUnknownOption);
   EXPECT_THROW(Session("--help"), Qel::CommandLine::ExcUnknownOption);
}

TEST(Session, ThePasswordIsNeverWrittenInClear)
{
   // Reading a protected password back depends on what is kept under the config home, so the same
   // one must be in force for writing and reading.
   testsupport::ScopedConfigHome home;
   Session const session("--station={S} --user-name={admin} --password={pa ss\xC3\xA9}");
   EXPECT_EQ(session.get_password(), Qel::StrUni(L"pa ss\u00e9"));
   std::string const line = line_of(session);
   EXPECT_EQ(line.find("pa ss"), std::string::npos);
   // 19 is the length of "--user-name={admin}", so the password option must follow the user name
   // directly.
   EXPECT_EQ(line.find(" --password={"), line.find("--user-name={admin}") + 19);
   // The second argument makes the password count as a protected value, as it stands in a written
   // line.
   Session const back(line.c_str(), true);
   EXPECT_EQ(back.get_password(), session.get_password());
   EXPECT_EQ(back.get_user_name(), Qel::StrUni(L"admin"));
   // a value protected elsewhere, or in clear, makes the line invalid
   EXPECT_THROW(Session("--station={S} --password={secret}", true), std::invalid_argument);
   // Without the stored configuration the very line that was read a moment ago is refused.
   std::filesystem::remove_all(home.path() / "config");
   EXPECT_THROW(Session(line.c_str(), true), std::invalid_argument);
   // a value that would end its braces or its line is not written
   EXPECT_THROW(line_of(Session("--station={a\nb}")), std::invalid_argument);
}

// A start that goes on to the windows holds the password from the command
// line on: the process is not dumpable from then.
TEST(Session, AStartMarksTheProcessNotDumpable)
{
   // No value in the result means that the start goes on to the windows.
   std::ostringstream out;
   std::ostringstream err;
   Qel::StrAsc error;
   EXPECT_FALSE(Tunewright::run_before_gui("tunewright --station=Stn1 --password=pw", out, err, error).has_value()) << error.c_str();
   // The flag belongs to the whole process and stays set for tests that run after this one in it.
   EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
}

TEST(Session, AValueThatWouldAddOptionsToItsLineIsRefused)
{
   testsupport::ScopedConfigHome home;
   // read back, each line would give the session another station or server
   for(char const *command_line: {"--station=\"a} --station={evil\"", "--server-address=\"h} --station={x\"",
                                  "--station={S} --user-name=\"op} --server-address={elsewhere\"",
                                  "--station={a{b}c}"})
   {
      // Reading accepts the value; only writing refuses it. The first case would come out as
      // --station={a} --station={evil}, two options where one was given. The last has balanced
      // braces and is refused all the same.
      Session const session(command_line);
      EXPECT_EQ(what_of([&] { line_of(session); }), "a session value holds a brace or a line break") << command_line;
   }
   // the password is written protected, so a brace in it is carried
   Session const braced("--station={S} --password=\"pw} x\"");
   Session const back(line_of(braced).c_str(), true);
   EXPECT_EQ(back.get_password(), Qel::StrUni(L"pw} x"));
   EXPECT_EQ(back.get_station(), Qel::StrUni(L"S"));
}

TEST(Session, StartShowsOneWindowAndThenBringsItForward)
{
   Windows windows;
   SessionTable table;
   table.open(Qel::SharedPtr<Session>(new Session("--server-address={Host} --station={Stn}")));
   table.open(Qel::SharedPtr<Session>(new Session("--server-address={host} --station={stn}")));
   EXPECT_EQ(table.size(), 1u) << "Host_Stn and host_stn are one key";
   // The second start finds the open session, so no second window is made: the first comes forward
   // and is then handed the later session. The entries keep the spelling of the first start.
   EXPECT_EQ(windows.heard, (std::vector<std::string>{"show Host_Stn", "front Host_Stn", "again Host_Stn as :"}));
   EXPECT_TRUE(table.find("HOST_STN").get_rep() != nullptr);
   EXPECT_TRUE(table.erase("host_STN"));
   EXPECT_TRUE(table.empty());
}

// A later start of an open session hands its window the later command
// line, whose logon the window may take.
TEST(Session, ALaterStartHandsItsLogonToTheWindow)
{
   Windows windows;
   SessionTable table;
   table.open(Qel::SharedPtr<Session>(
      new Session("--server-address={h} --server-port=7000 --station={S} --user-name={u} --password={wrong}")));
   // The other port does not matter to the key, so this is a second start of h_S.
   table.open(Qel::SharedPtr<Session>(
      new Session("--server-address={h} --server-port=7001 --station={S} --user-name={v} --password={right}")));
   EXPECT_EQ(windows.heard, (std::vector<std::string>{"show h_S", "front h_S", "again h_S as v:right"}));
   auto const open = table.find("h_S");
   ASSERT_NE(open.get_rep(), nullptr);
   EXPECT_EQ(open->get_password(), Qel::StrUni(L"wrong")) << "the window decides";

   // Only user name, password and port are taken over. Were server or station taken too, the
   // session's key would no longer match the one under which the table holds it.
   open->take_logon(Session("--server-address={other} --server-port=7001 --station={T} --user-name={v} --password={right}"));
   EXPECT_EQ(open->get_user_name(), Qel::StrUni(L"v"));
   EXPECT_EQ(open->get_password(), Qel::StrUni(L"right"));
   EXPECT_EQ(open->get_server_port(), 7001);
   EXPECT_STREQ(open->get_key().c_str(), "h_S") << "the server and station stay";
   EXPECT_STREQ(open->get_server_address().c_str(), "h");
}

TEST(Session, TheSessionsFileOpensOneWindowPerValidLine)
{
   testsupport::ScopedConfigHome home;
   Windows windows;
   SessionsFile const file((home.path() / "tunewright.sessions").c_str());
   std::ostringstream protected_line;
   Session("--server-address={h} --station={P} --password={pw}").format_command_line(protected_line);
   // Blank lines, a carriage return, port 0, an unknown option and a line of 20000 characters
   // stand between the good lines. None of them may keep a later line from being taken.
   testsupport::write_file(file.get_path().c_str(),
      "\n--server-address={h} --station={A}\r\n\r\n--server-address={h} --server-port=0 --station={Bad}\n"
      "--unknown=1\n" + protected_line.str() + "--server-address={h} --station={a}\n" + std::string(20000, 'x') +
      "\n--server-address={h} --station={B}\n");
   SessionTable table;
   table.take_sessions_file(file);
   // Station a has the same key as A, so its line brings the first window forward instead of
   // showing another.
   EXPECT_EQ(windows.heard, (std::vector<std::string>{"show h_A", "show h_P", "front h_A", "again h_A as :", "show h_B"}));
   EXPECT_EQ(table.find("h_P")->get_password(), Qel::StrUni(L"pw"));
   EXPECT_FALSE(std::filesystem::exists(file.get_path().c_str()));
   table.take_sessions_file(file);
   EXPECT_EQ(windows.heard.size(), 5u) << "an absent file gives no lines";
}

TEST(Session, ALineWithoutItsLineFeedIsTornAndTheNextAppendStartsAfreshLine)
{
   testsupport::ScopedConfigHome home;
   SessionsFile const file((home.path() / "s").c_str());
   struct Case
   {
      char const *before;
      std::vector<Qel::StrAsc> lines;
   } const cases[] = {
      { "one\ntw", { "one", "three" } },
      { "torn", { "three" } },
      { "one\n", { "one", "three" } },
   };
   // In the first case "tw" has no line feed and is dropped, and "three" starts its own line
   // instead of becoming "twthree". Each pass takes the lines, so the next starts from its own
   // text only.
   for(auto const &c: cases)
   {
      testsupport::write_file(file.get_path().c_str(), c.before);
      file.append("three\n");
      EXPECT_EQ(file.take_lines(), c.lines) << c.before;
   }
   // A last line that would read as a complete option is dropped too: the missing line feed
   // decides, not the content.
   testsupport::write_file(file.get_path().c_str(), "one\n--station={B}");
   EXPECT_EQ(file.take_lines(), (std::vector<Qel::StrAsc>{"one"}));
}

TEST(Session, NoLineWrittenWhileTheFileIsReadIsLost)
{
   testsupport::ScopedConfigHome home;
   SessionsFile const file((home.path() / "s").c_str());
   file.append("one\n");
   // a reader that died left its copy: it is read with the new file
   std::filesystem::rename(file.get_path().c_str(), (home.path() / "s.taken"));
   file.append("two\n");
   // The copy left behind holds the older lines, so they come first.
   EXPECT_EQ(file.take_lines(), (std::vector<Qel::StrAsc>{"one", "two"}));
   EXPECT_TRUE(file.take_lines().empty());
   file.append("three\n");
   EXPECT_EQ(file.take_lines(), (std::vector<Qel::StrAsc>{"three"}));
   struct stat info{};
   file.append("four\n");
   ::stat(file.get_path().c_str(), &info);
   // The mask leaves the permission bits: a file made by append() is for its owner only.
   EXPECT_EQ(info.st_mode & 0777, 0600u);
}
