/*
 * Checks the launcher simulator's text interfaces: the command line, the command lines it takes
 * while running and the one-line descriptions of received messages. Most tests call parse_options,
 * parse_command or describe directly and compare plain values, so they need no socket. Rejected
 * input has to surface as std::invalid_argument, while a blank command gives an empty optional.
 * The last test starts the built program through a shell and compares the port it announces with
 * the one its child process sees.
 */
#include "tools/launchersim/Options.h"

#include "tools/launchersim/Launcher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include "testsupport/BuildPaths.h"

using launchersim::Command;
using launchersim::parse_command;
using launchersim::parse_options;
using tdwlsim::Bytes;
using tdwlsim::ByteWriter;

TEST(LauncherOptions, ReadsTheCommandLine)
{
   auto const plain = parse_options({});
   // With no arguments the tail is absent rather than filled with defaults, which is how a caller
   // can tell that no tail was asked for.
   EXPECT_EQ(plain.port, 0u);
   EXPECT_TRUE(plain.registration.accept);
   EXPECT_FALSE(plain.registration.tail.has_value());
   EXPECT_TRUE(plain.run.empty());

   // Parsing stops at --run: the second --port and its "x" go to the program untouched. Were they
   // still parsed, "x" would throw as a port number and 8005 would not stand. The bracketed
   // address has colons of its own, and the host keeps its brackets.
   auto const options = parse_options({"--port", "8005", "--working-directory", "/data", "--server", "[::1]:6790",
                                       "--mode", "1", "--refuse", "--run", "prog", "--port", "x"});
   EXPECT_EQ(options.port, 8005u);
   EXPECT_FALSE(options.registration.accept);
   EXPECT_EQ(options.registration.working_directory, "/data");
   ASSERT_TRUE(options.registration.tail.has_value());
   EXPECT_EQ(options.registration.tail->host, "[::1]");
   EXPECT_EQ(options.registration.tail->port, 6790u);
   EXPECT_EQ(options.registration.tail->mode, 1u);
   EXPECT_EQ(options.run, (std::vector<std::string>{"prog", "--port", "x"})) << "the rest belongs to the program";
   // One tail option is enough to create the tail; the port not given here comes out as 6789.
   EXPECT_EQ(parse_options({"--mode", "3"}).registration.tail->port, 6789u);
   EXPECT_TRUE(parse_options({"--help"}).help);

   // Each row breaks one rule: a missing value, a port above 65535, a letter after the digits, a
   // server without a port, an empty host, a port that is no number, a negative mode, --run
   // without a program, an unknown option, and a bare word outside --run.
   for(auto const &bad: std::vector<std::vector<std::string>>{
          {"--port"}, {"--port", "70000"}, {"--port", "8x"}, {"--server", "host"}, {"--server", ":1"},
          {"--server", "h:p"}, {"--mode", "-1"}, {"--run"}, {"--colour"}, {"prog"}})
      EXPECT_THROW(parse_options(bad), std::invalid_argument) << bad.front();
}

TEST(LauncherOptions, ReadsCommands)
{
   // One line and the command expected from it. Fields that a line does not use are still
   // compared, as zero or empty, so a stray value in an unrelated field fails the test too.
   struct Case
   {
      char const *line;
      Command::Kind kind;
      std::uint32_t order;
      std::uint32_t request_id;
      std::uint32_t forward_kind;
      Bytes payload;
   };
   // hide, restore and show are orders 0, 1 and 2, and "order 7" gives any number directly. Blanks
   // in front and a carriage return at the end are dropped. The last argument runs to the end of
   // the line: "fastcap 4 12 a host" is request 4 of kind 3, its payload the number 12 followed by
   // the text "a host", space included.
   for(auto const &c: {
          Case{"hide", Command::Kind::order, 0, 0, 0, {}},
          Case{"  restore\r", Command::Kind::order, 1, 0, 0, {}},
          Case{"show", Command::Kind::order, 2, 0, 0, {}},
          Case{"order 7", Command::Kind::order, 7, 0, 0, {}},
          Case{"close", Command::Kind::close, 0, 0, 0, {}},
          Case{"fastcap 4 12 a host", Command::Kind::forward, 0, 4, 3, ByteWriter().u4(12).text("a host").take()},
          Case{"file 5 my file.dat", Command::Kind::forward, 0, 5, 4, ByteWriter().text("my file.dat").take()},
          Case{"forward 6 9", Command::Kind::forward, 0, 6, 9, {}},
          Case{"quit", Command::Kind::quit, 0, 0, 0, {}},
       })
   {
      auto const command = parse_command(c.line);
      ASSERT_TRUE(command.has_value()) << c.line;
      EXPECT_EQ(command->kind, c.kind) << c.line;
      EXPECT_EQ(command->order, c.order) << c.line;
      EXPECT_EQ(command->request_id, c.request_id) << c.line;
      EXPECT_EQ(command->forward_kind, c.forward_kind) << c.line;
      EXPECT_EQ(command->payload, c.payload) << c.line;
   }
   // A blank line is no command and no mistake, unlike the lines below, which throw for an unknown
   // word, a missing or unreadable argument, or one too many.
   EXPECT_FALSE(parse_command("").has_value());
   EXPECT_FALSE(parse_command(" \t").has_value());
   for(auto const *bad: {"hid", "order", "order x", "hide now", "fastcap 1", "file", "forward 1", "quit 1"})
      EXPECT_THROW(parse_command(bad), std::invalid_argument) << bad;
}

TEST(LauncherOptions, ReadsTheRecordAndApplicationDirectoryOptions)
{
   EXPECT_FALSE(parse_options({}).record);
   // Neither --server nor --mode is given, so the tail has to come from the directory option
   // alone.
   auto const options = parse_options({"--record", "--application-directory", "/opt/suite"});
   EXPECT_TRUE(options.record);
   ASSERT_TRUE(options.registration.tail.has_value()) << "the directory goes after the tail";
   EXPECT_EQ(options.registration.tail->application_directory, std::optional<std::string>("/opt/suite"));
   EXPECT_THROW(parse_options({"--application-directory"}), std::invalid_argument);
}

TEST(LauncherOptions, ReadsTheAcknowledgeAndStyleCommands)
{
   // 4294967295 is the largest 32-bit value, so an outcome read as a signed number would fail
   // here.
   auto const ack = parse_command("acknowledge 12 4294967295");
   ASSERT_TRUE(ack.has_value());
   EXPECT_EQ(ack->kind, Command::Kind::acknowledge);
   EXPECT_EQ(ack->request_id, 12u);
   EXPECT_EQ(ack->outcome, 0xFFFFFFFFu);
   // The style name is the rest of the line: its inner space stays, the carriage return goes.
   auto const style = parse_command("style Carbon Dark\r");
   ASSERT_TRUE(style.has_value());
   EXPECT_EQ(style->kind, Command::Kind::style);
   EXPECT_EQ(style->style, "Carbon Dark");
   // "style " with just a blank behind it counts as a missing name, the same as "style".
   for(auto const *bad: {"acknowledge", "acknowledge 1", "acknowledge 1 x", "acknowledge 1 2 3", "style", "style "})
      EXPECT_THROW(parse_command(bad), std::invalid_argument) << bad;
}

TEST(LauncherOptions, DescribesWhatProgramsSend)
{
   // A message type and body with the text expected for them; the session is 3 throughout.
   struct Case
   {
      std::uint32_t type;
      Bytes body;
      char const *text;
   };
   // A text travels as a four-byte length and its bytes. {0, 0, 0, 9, 'a'} announces nine bytes
   // but holds one, so the text comes out empty and the line ends in "(cut short)". A newline
   // inside a name is printed as \x0a, which keeps each description on one line. A type without
   // wording of its own, 1600 here, is given by number and body size.
   for(auto const &c: {
          Case{1501, ByteWriter().text("Zarvel\nGraph").take(), "session 3 register \"Zarvel\\x0aGraph\""},
          Case{1501, {0, 0, 0, 9, 'a'}, "session 3 register \"\" (cut short)"},
          Case{1501, ByteWriter().text("Plotwell").text("/opt/p").take(), "session 3 register \"Plotwell\" from \"/opt/p\""},
          Case{1501, ByteWriter().text("Plotwell").u1(0).take(), "session 3 register \"Plotwell\" from \"\" (cut short)"},
          Case{1509, {}, "session 3 list of programs asked for"},
          Case{1519, ByteWriter().text("Tunewright").take(), "session 3 bring \"Tunewright\" forward"},
          Case{1504, {255}, "session 3 order done"},
          Case{1504, {0}, "session 3 order not done"},
          Case{1506, {0, 0, 0, 0}, "session 3 closing"},
          Case{1506, {0, 0, 0, 1}, "session 3 not closing"},
          Case{1521, {}, "session 3 close request received"},
          Case{1515, ByteWriter().text("T").u4(2).u4(3).u4(7).text("x").take(),
               "session 3 forward to \"T\" transaction 2 kind 3 value 7 \"x\""},
          Case{1515, ByteWriter().text("T").u4(2).u4(4).take(), "session 3 forward to \"T\" transaction 2 kind 4 file \"\" (cut short)"},
          Case{1518, {0, 0, 0, 41}, "session 3 forwarded request 41 handed over"},
          Case{2, {}, "session 3 session closed"},
          Case{1600, {1, 2}, "session 3 message 1600, 2 bytes"},
       })
   {
      EXPECT_EQ(launchersim::describe(tdwlsim::Message{3, c.type, c.body}), c.text);
   }
}

TEST(LauncherProgram, StartsAProgramWithThePortInItsEnvironment)
{
   // The single quotes keep the outer shell from expanding $ToolbarPort, so the value printed is
   // the one in the child's environment. Exit status 3 is unlikely to come from anything but the
   // child.
   std::string const command = testsupport::beside_test_program(LAUNCHERSIM_PROGRAM_REL) +
      " --run sh -c 'echo \"port $ToolbarPort\"; exit 3' < /dev/null 2>&1";
   FILE *from_program = popen(command.c_str(), "r");
   ASSERT_NE(from_program, nullptr);
   std::string output;
   char buffer[256];
   // Reading to the end of the output before pclose lets the program finish writing; pclose then
   // waits for it and returns a wait status, which is why the W macros are needed.
   while(fgets(buffer, sizeof(buffer), from_program) != nullptr)
      output += buffer;
   int const status = pclose(from_program);
   EXPECT_TRUE(WIFEXITED(status));
   EXPECT_EQ(WEXITSTATUS(status), 3) << "it ends with the program it started";
   auto const first_end = output.find('\n');
   ASSERT_NE(first_end, std::string::npos) << output;
   std::string const first = output.substr(0, first_end);
   std::string const prefix = "launchersim listening on 127.0.0.1:";
   ASSERT_EQ(first.rfind(prefix, 0), 0u) << output;
   // The port is not known beforehand, so it is taken from the announcement: if the first line
   // ends in 40123, all that follows must be exactly "port 40123" and a newline.
   EXPECT_EQ(output.substr(first_end + 1), "port " + first.substr(prefix.size()) + "\n");
}
