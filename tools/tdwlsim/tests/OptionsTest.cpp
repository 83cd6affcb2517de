/*
 * Checks how parse_options turns the simulator's arguments into a port, a scenario and server
 * limits. Arguments take effect from left to right, so a scenario file replaces what came before
 * it and is itself changed by what follows. The file is read through a loader that a test can pass
 * in, which keeps most cases off the disk. Bad arguments end in std::invalid_argument, a file that
 * can't be read in ScenarioError.
 */
#include "tools/tdwlsim/Options.h"

#include <gtest/gtest.h>

#include <stdexcept>

using tdwlsim::parse_options;

TEST(Options, ReadsTheCommandLine)
{
   auto const defaults = parse_options({});
   EXPECT_EQ(defaults.port, 0);
   EXPECT_EQ(defaults.scenario.accounts.size(), 1u);

   auto const options = parse_options(
      {"--port", "6789", "--server-name", "Quay", "--interface-version", "1.3.13", "--account", "ann:pw:1000",
       "--account", "bob:a", "--refuse-logons", "--unanswered-logons", "--quiet-after-logon"});
   EXPECT_EQ(options.port, 6789);
   EXPECT_EQ(options.scenario.server_name, Qel::StrUni(L"Quay"));
   EXPECT_EQ(options.scenario.interface_version, Qel::StrUni(L"1.3.13"));
   EXPECT_TRUE(options.scenario.refuse_logons);
   EXPECT_TRUE(options.scenario.unanswered_logons);
   EXPECT_FALSE(defaults.scenario.unanswered_logons);
   EXPECT_TRUE(options.scenario.quiet_after_logon);
   EXPECT_FALSE(defaults.scenario.quiet_after_logon);
   // Two and not three: the first --account drops the default account, the second adds to the
   // first. An account is written name:password with an optional level, and without one the level
   // stays empty instead of becoming 0.
   ASSERT_EQ(options.scenario.accounts.size(), 2u);
   EXPECT_EQ(options.scenario.accounts[0].name, Qel::StrUni(L"ann"));
   EXPECT_EQ(options.scenario.accounts[0].access_level, 1000u);
   EXPECT_EQ(options.scenario.accounts[1].password, Qel::StrUni(L"a"));
   EXPECT_FALSE(options.scenario.accounts[1].access_level.has_value());
   // Stands in for reading the file, so x.xml need not exist.
   auto const from_file = [](std::string const &) { return tdwlsim::Scenario(); };
   EXPECT_EQ(parse_options({"--scenario", "x.xml"}, from_file).scenario_file, "x.xml");
   EXPECT_TRUE(parse_options({"--help"}).help);
}

TEST(Options, SetsTheServersLimits)
{
   auto const defaults = parse_options({}).limits;
   EXPECT_EQ(defaults.logon_timeout, std::chrono::seconds(120));
   EXPECT_EQ(defaults.max_connections, 256u);
   EXPECT_EQ(defaults.record_limit, 10000u) << "the program bounds its record";
   EXPECT_EQ(tdwlsim::Server::Limits().record_limit, 0u) << "a server made in a test keeps everything";
   EXPECT_EQ(defaults.max_unsent, tdwlsim::Server::Limits().max_unsent);

   // A record limit of 0 is allowed and means no bound, whereas a maximum of 0 connections is
   // refused, as the next test shows.
   auto const limits = parse_options({"--idle-timeout", "5", "--max-connections", "3", "--max-unsent", "65536",
                                      "--record-limit", "0"})
                          .limits;
   EXPECT_EQ(limits.logon_timeout, std::chrono::seconds(5));
   EXPECT_EQ(limits.max_connections, 3u);
   EXPECT_EQ(limits.max_unsent, 65536u);
   EXPECT_EQ(limits.record_limit, 0u);
}

TEST(Options, RefusesBadCommandLines)
{
   // Among these are a port above 65535, digits followed by a letter, an empty number, an account
   // without a name and one with a field too many. An option at the end of the line without its
   // value is refused too.
   for(auto const &arguments: std::vector<std::vector<std::string>>{
          {"--port"}, {"--port", "70000"}, {"--port", "12x"}, {"--port", ""}, {"--bogus"},
          {"--account", "nopassword"}, {"--account", ":pw"}, {"--account", "a:b:c:d"},
          {"--idle-timeout", "-1"}, {"--idle-timeout", "99999999"}, {"--max-connections", "0"},
          {"--record-limit", "many"}, {"--max-unsent"}})
      EXPECT_THROW(parse_options(arguments), std::invalid_argument) << arguments[0];
}

TEST(Options, OptionsAfterTheScenarioFileOverrideIt)
{
   // Notes each call of the loader, to show that the file is read once.
   std::vector<std::string> loaded;
   auto const load = [&](std::string const &file_name) {
      loaded.push_back(file_name);
      tdwlsim::Scenario scenario;
      scenario.server_name = Qel::StrUni(L"FromFile");
      scenario.interface_version = Qel::StrUni(L"1.3.13");
      scenario.accounts = {{Qel::StrUni(L"demo"), Qel::StrUni(L"demo"), 2000u}};
      return scenario;
   };
   auto const options = parse_options(
      {"--server-name", "Before", "--account", "lost:x", "--scenario", "s.xml", "--interface-version", "1.3.13.1",
       "--account", "ops:pw"},
      load);
   EXPECT_EQ(loaded, std::vector<std::string>{"s.xml"});
   EXPECT_EQ(options.scenario.server_name, Qel::StrUni(L"FromFile")) << "the file replaces what came before";
   EXPECT_EQ(options.scenario.interface_version, Qel::StrUni(L"1.3.13.1"));
   // "lost" went when the file was loaded, and the file's "demo" goes when "ops" is added, which
   // leaves one.
   ASSERT_EQ(options.scenario.accounts.size(), 1u) << "the first account after the file replaces its accounts";
   EXPECT_EQ(options.scenario.accounts[0].name, Qel::StrUni(L"ops"));

   // Without a loader argument the file is looked for on disk.
   EXPECT_THROW(parse_options({"--scenario", "/nonexistent/dir/s.xml"}), tdwlsim::ScenarioError);
}
