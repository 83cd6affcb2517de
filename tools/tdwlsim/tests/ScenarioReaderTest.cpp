/*
 * Checks how scenario XML becomes a tdwlsim::Scenario and how bad input is refused. Good texts
 * stand in a table with the values they must yield, where a default-built scenario supplies
 * whatever a text leaves out. Bad texts stand in another with a part of the expected message and,
 * for faults in the XML itself, the place. The last test covers reading by path and from a stream,
 * and what an error may reveal of the file.
 */
#include "tools/tdwlsim/ScenarioReader.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include "testsupport/BuildPaths.h"

using tdwlsim::read_scenario;
using tdwlsim::ScenarioError;

// The values repeat what demo.xml holds, so a change to that file needs the same change here.
TEST(ScenarioReader, ReadsTheDemoScenario)
{
   // The macro must be a string literal, as it is joined to the file name at compile time.
   auto const scenario = tdwlsim::read_scenario_file(testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/demo.xml"));
   EXPECT_EQ(scenario.server_name, Qel::StrUni(L"Demo Tidewell"));
   EXPECT_EQ(scenario.interface_version, Qel::StrUni(L"1.3.13.1"));
   EXPECT_FALSE(scenario.refuse_logons);
   ASSERT_EQ(scenario.accounts.size(), 2u);
   EXPECT_EQ(scenario.accounts[0].name, Qel::StrUni(L"demo"));
   EXPECT_EQ(scenario.accounts[0].password, Qel::StrUni(L"demo"));
   EXPECT_EQ(scenario.accounts[0].access_level, 2000u);
   EXPECT_EQ(scenario.accounts[1].name, Qel::StrUni(L"admin"));
   EXPECT_EQ(scenario.accounts[1].access_level, 5000u);
}

TEST(ScenarioReader, ReadsGoodFiles)
{
   // Must outlive the table, whose rows keep pointers into its strings.
   tdwlsim::Scenario const defaults;
   struct Case
   {
      char const *text;
      wchar_t const *server_name;
      wchar_t const *interface_version;
      bool refuse_logons;
      // Without an <accounts> element the one default account stays, so 1. An empty <accounts/>
      // replaces it with nothing, so 0.
      std::size_t accounts;
   };
   // The second row puts a UTF-8 byte order mark, an XML declaration and a comment before the root
   // and blank lines after it; none of these may disturb the result. The last row checks decoding:
   // the bytes C3 9F and E2 82 AC are U+00DF and U+20AC.
   Case const cases[] = {
      {"<scenario/>", defaults.server_name.c_str(), defaults.interface_version.c_str(), false, 1},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- c -->\n<scenario version=\"1\">\n</scenario>\n\n",
       defaults.server_name.c_str(), defaults.interface_version.c_str(), false, 1},
      {"<scenario><server name=\"Quay &amp; Co\" interface-version=\"1.3.13\" refuse-logons=\"true\"/></scenario>",
       L"Quay & Co", L"1.3.13", true, 1},
      {"<scenario><server refuse-logons=\"0\"/><accounts/></scenario>", defaults.server_name.c_str(),
       defaults.interface_version.c_str(), false, 0},
      {"<scenario><accounts><account name=\"a\" password=\"\"/><account name=\"b\" password=\"p\" "
       "access-level=\"4294967295\"/></accounts></scenario>",
       defaults.server_name.c_str(), defaults.interface_version.c_str(), false, 2},
      {"<scenario><server name=\"\xC3\x9F\xE2\x82\xAC\"/></scenario>", L"\u00DF\u20AC",
       defaults.interface_version.c_str(), false, 1},
   };
   for(auto const &c: cases)
   {
      SCOPED_TRACE(c.text);
      auto const scenario = read_scenario(std::string(c.text));
      EXPECT_EQ(scenario.server_name, Qel::StrUni(c.server_name));
      EXPECT_EQ(scenario.interface_version, Qel::StrUni(c.interface_version));
      EXPECT_EQ(scenario.refuse_logons, c.refuse_logons);
      EXPECT_EQ(scenario.accounts.size(), c.accounts);
   }
   // The same text as a row above, read again because the table compares only the number of
   // accounts.
   auto const accounts = read_scenario(std::string(
      "<scenario><accounts><account name=\"a\" password=\"\"/>"
      "<account name=\"b\" password=\"p\" access-level=\"4294967295\"/></accounts></scenario>"));
   // An access level that is left out stays unset, which is not the same as 0.
   EXPECT_FALSE(accounts.accounts[0].access_level.has_value());
   // An empty password is allowed, while a missing one is refused in the next test.
   EXPECT_EQ(accounts.accounts[0].password.length(), 0u);
   // The highest value 32 bits can hold; 4294967296, one more, is among the refused texts below.
   EXPECT_EQ(accounts.accounts[1].access_level, 4294967295u);
}

TEST(ScenarioReader, RefusesBadFilesWithAClearError)
{
   struct Case
   {
      std::string text;
      char const *message; // a part of the message
      std::uint32_t line;  // 0: the fault is in the meaning, not at a place
      std::uint32_t column;
   };
   Case const cases[] = {
      {"", "Element never started", 1, 0},
      {"<scenario>\n<server name=\"x\">\n</scenario>", "End tag mismatch", 3, 11},
      {"<scenario>\n  <server name=x/>", "Attribute value improperly quoted", 2, 16},
      {"<scenario><server name=\"&bogus;\"/></scenario>", "invalid XML entity", 1, 32},
      {"<scenario/>\n <extra/>", "content after the end of <scenario>", 2, 2},
      {"<scenario", "Element never started", 1, 9},
      {"<scenario><server/>", "Element never started", 1, 19},
      {"<world/>", "the root element is <world>, not <scenario>", 0, 0},
      {"<scenario version=\"2\"/>", "scenario version \"2\" is not supported", 0, 0},
      {"<scenario colour=\"red\"/>", "scenario: unknown attribute \"colour\"", 0, 0},
      {"<scenario>hello</scenario>", "scenario: unexpected text", 0, 0},
      {"<scenario><networks/></scenario>", "unknown element <networks> in <scenario>", 0, 0},
      {"<scenario><server/><server/></scenario>", "<server> is given twice", 0, 0},
      {"<scenario><server name=\"\"/></scenario>", "server: name is empty", 0, 0},
      {"<scenario><server nmae=\"x\"/></scenario>", "server: unknown attribute \"nmae\"", 0, 0},
      {"<scenario><server><x/></server></scenario>", "server: unexpected element <x>", 0, 0},
      {"<scenario><server interface-version=\"\"/></scenario>", "not a dotted version number", 0, 0},
      {"<scenario><server interface-version=\"1..3\"/></scenario>", "not a dotted version number", 0, 0},
      {"<scenario><server interface-version=\"1.3.\"/></scenario>", "not a dotted version number", 0, 0},
      {"<scenario><server interface-version=\"v1\"/></scenario>", "not a dotted version number", 0, 0},
      {"<scenario><server refuse-logons=\"yes\"/></scenario>", "refuse-logons \"yes\" is neither true nor false", 0,
       0},
      {"<scenario><accounts/><accounts/></scenario>", "<accounts> is given twice", 0, 0},
      {"<scenario><accounts><user/></accounts></scenario>", "accounts: unknown element <user>", 0, 0},
      {"<scenario><accounts><account password=\"p\"/></accounts></scenario>", "account 1: needs a name", 0, 0},
      {"<scenario><accounts><account name=\"a\"/></accounts></scenario>", "account 1 (\"a\"): needs a password", 0,
       0},
      {"<scenario><accounts><account name=\"a\" password=\"p\" access-level=\"4294967296\"/></accounts></scenario>",
       "access-level \"4294967296\" is not a number", 0, 0},
      {"<scenario><accounts><account name=\"a\" password=\"p\" access-level=\"-1\"/></accounts></scenario>",
       "access-level \"-1\" is not a number", 0, 0},
      {"<scenario><accounts><account name=\"a\" password=\"p\" access-level=\"\"/></accounts></scenario>",
       "access-level \"\" is not a number", 0, 0},
      {"<scenario><accounts><account name=\"a\" password=\"p\" level=\"1\"/></accounts></scenario>",
       "account 1: unknown attribute \"level\"", 0, 0},
      {"<scenario><accounts><account name=\"a\" password=\"p\"/><account name=\"a\" password=\"q\"/>"
       "</accounts></scenario>",
       "account 2: the name \"a\" is given twice", 0, 0},
      {"<scenario><accounts><account name=\"a\" password=\"p\"><x/></account></accounts></scenario>",
       "account 1: unexpected element <x>", 0, 0},
      {std::string("<scenario>") + std::string(tdwlsim::max_scenario_size, ' ') + "</scenario>", "is larger than",
       0, 0},
   };
   for(auto const &c: cases)
   {
      // Cut short because the oversized text would otherwise flood the output of a failure.
      SCOPED_TRACE(c.text.substr(0, 100));
      try
      {
         read_scenario(c.text);
         ADD_FAILURE() << "read";
      }
      catch(ScenarioError const &e)
      {
         EXPECT_NE(e.get_message().find(c.message), std::string::npos) << e.get_message();
         if(c.line != 0 || c.column != 0)
         {
            EXPECT_EQ(e.get_line(), c.line) << e.what();
            EXPECT_EQ(e.get_column(), c.column) << e.what();
         }
         else
            EXPECT_EQ(e.get_line(), 0u) << e.what();
      }
   }
}

TEST(ScenarioReader, ErrorsNameTheFileAndNeverThePassword)
{
   testsupport::ScratchDir dir;
   std::string const file = (dir / "s.xml").string();
   // The bad access level sits in the same element as the password, so the error is about the very
   // account whose password must stay out of the message.
   testsupport::write_file(
      file, "<scenario><accounts><account name=\"a\" password=\"hunter2\" access-level=\"x\"/></accounts></scenario>");
   try
   {
      tdwlsim::read_scenario_file(file);
      ADD_FAILURE() << "read";
   }
   catch(ScenarioError const &e)
   {
      EXPECT_EQ(e.get_file_name(), file);
      // rfind from position 0 can match only at the very start, so this tests that the message
      // begins with the file name.
      EXPECT_EQ(std::string(e.what()).rfind(file + ": ", 0), 0u) << e.what();
      EXPECT_EQ(std::string(e.what()).find("hunter2"), std::string::npos) << e.what();
   }
   std::remove(file.c_str());
   EXPECT_THROW(tdwlsim::read_scenario_file(file), ScenarioError) << "a missing file";
   // Linux lets a folder be opened for reading and fails only at the read, so this is a different
   // case from the missing file.
   EXPECT_THROW(tdwlsim::read_scenario_file(dir.str()), ScenarioError) << "a folder";

   std::istringstream stream("<scenario><server name=\"S\"/></scenario>");
   EXPECT_EQ(read_scenario(stream).server_name, Qel::StrUni(L"S"));
}
