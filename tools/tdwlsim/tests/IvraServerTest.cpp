// The in-process server driven through the server library stand-in: its
// start state, the texts it hands back, and a library or exports missing.
#include "plotwell/runtime/serverclient/TIvra_Server.h"

#include "platform/SharedLibrary.h"
#include "testsupport/BuildPaths.h"
#include "testsupport/EnvGuard.h"

#include <gtest/gtest.h>

#include <string>

using Plotwell::TIvra_Server;

namespace
{
   // Counters at namespace scope, because the hook lambdas capture nothing and can count into
   // nothing else. The fixture's constructor sets both to zero before each test.
   int started_hooks = 0;
   int stopped_hooks = 0;

   class IvraServer: public ::testing::Test
   {
   protected:
      // The same module the server class loads: the loader hands out one.
      platform::SharedLibrary stub{testsupport::beside_test_program(IVRALIB3_REL)};

      IvraServer()
      {
         // The file name is static in the server class and outlasts a test, so it is set here and
         // the destructor puts the usual name back.
         TIvra_Server::SetLibraryFile(testsupport::beside_test_program(IVRALIB3_REL));
         platform::library_function<void (*)()>(stub, "ivralibstub_reset")();
         started_hooks = stopped_hooks = 0;
      }

      ~IvraServer() override
      {
         TIvra_Server::UnloadIvralibDLL();
         TIvra_Server::SetLibraryFile("libivralib3.so");
      }

      // The returned text is copied into a string, so a result does not change with later calls.
      // Entries end with a semicolon; searching with it keeps one name from matching the start of
      // a longer one.
      std::string calls() { return platform::library_function<char const *(*)()>(stub, "ivralibstub_calls")(); }
      bool paused() { return platform::library_function<std::int32_t (*)()>(stub, "ivralibstub_paused")() != 0; }
   };

   TEST_F(IvraServer, Defaults)
   {
      // Nothing has loaded the library here, so these are the answers of a fresh object.
      TIvra_Server const server;
      EXPECT_TRUE(server.supportIP());
      EXPECT_FALSE(server.enforceSecurity());
      EXPECT_EQ(server.ipPort(), 6789);
      std::string const tail = "/brenmoorinst/qeltdwl/workdir/";
      // Without this check a shorter path would make the subtraction below wrap round and substr()
      // throw. Only the end of the path is compared; what stands before it is left open.
      ASSERT_GE(server.workDir().size(), tail.size());
      EXPECT_EQ(server.workDir().substr(server.workDir().size() - tail.size()), tail);
      EXPECT_FALSE(TIvra_Server::ServerRunning());
   }

   // The two refused starts and EnableServer() must not reach the hooks. Started counts 1 for the
   // plain start and 2 for the paused one, stopped counts the single stop, and both are read
   // before the destructor of `server` runs.
   TEST_F(IvraServer, StartsOnceStopsAndStartsPaused)
   {
      ASSERT_TRUE(TIvra_Server::LoadIvralibDLL());
      TIvra_Server server;
      server.SetStartedMethod([] { ++started_hooks; });
      server.SetStoppedMethod([] { ++stopped_hooks; });
      EXPECT_TRUE(server.StartServer());
      EXPECT_TRUE(TIvra_Server::ServerRunning());
      EXPECT_FALSE(server.StartServer());
      EXPECT_FALSE(server.StartServerPaused());
      EXPECT_TRUE(server.StopServer());
      EXPECT_FALSE(TIvra_Server::ServerRunning());
      EXPECT_TRUE(server.StartServerPaused());
      EXPECT_TRUE(paused());
      EXPECT_TRUE(server.EnableServer());
      EXPECT_FALSE(paused());
      EXPECT_EQ(started_hooks, 2);
      EXPECT_EQ(stopped_hooks, 1);
   }

   TEST_F(IvraServer, DestroyingStopsARunningServer)
   {
      ASSERT_TRUE(TIvra_Server::LoadIvralibDLL());
      {
         TIvra_Server server;
         ASSERT_TRUE(server.StartServer());
      }
      // The query is static, so it can still be asked after the object that started the server is
      // gone.
      EXPECT_FALSE(TIvra_Server::ServerRunning());
      EXPECT_NE(calls().find("ivra_stop_server;"), std::string::npos);
   }

   TEST_F(IvraServer, StartFailureAndItsError)
   {
      // The guards are built before the library is loaded and, being declared before `server`, are
      // destroyed after it, so both settings cover the object's whole life.
      testsupport::EnvGuard const refuse("IVRALIBSTUB_START_FAIL", "1");
      testsupport::EnvGuard const error("IVRALIBSTUB_START_ERROR", "abc");
      ASSERT_TRUE(TIvra_Server::LoadIvralibDLL());
      TIvra_Server server;
      EXPECT_FALSE(server.StartServer());
      EXPECT_FALSE(server.StartServerPaused());
      EXPECT_FALSE(TIvra_Server::ServerRunning());
      EXPECT_EQ(server.startError(), "abc");
      // Stopping what never ran calls nothing in the library.
      EXPECT_TRUE(server.StopServer());
      EXPECT_EQ(calls().find("ivra_stop_server;"), std::string::npos);
   }

   TEST_F(IvraServer, TextsOfTheLibrary)
   {
      ASSERT_TRUE(TIvra_Server::LoadIvralibDLL());
      TIvra_Server server;
      EXPECT_EQ(server.version(), "3.1.0.7");
      EXPECT_EQ(server.buildDate(), "2026-12-01");
      EXPECT_EQ(server.ipBindAddress(), "");
      server.setIpBindAddress("::1");
      EXPECT_EQ(server.ipBindAddress(), "::1");
      // The buffer holds 100 characters with the closing zero.
      server.setIpBindAddress(std::string(150, 'a'));
      // Of the 150 characters 99 are kept and the closing zero takes the last place. A text that
      // is too long is cut, not refused: the earlier "::1" is gone.
      EXPECT_EQ(server.ipBindAddress(), std::string(99, 'a'));
      server.SetLogDirectory("/tmp/logs");
      EXPECT_NE(calls().find("ivra_set_log_file_directory;"), std::string::npos);
   }

   TEST_F(IvraServer, SettingsStayHere)
   {
      ASSERT_TRUE(TIvra_Server::LoadIvralibDLL());
      TIvra_Server server;
      server.setIpPort(7001);
      server.setEnforceSecurity(true);
      server.setSupportIP(false);
      server.setWorkDir("/tmp/work/");
      ASSERT_TRUE(server.StartServer());
      EXPECT_EQ(server.ipPort(), 7001);
      EXPECT_TRUE(server.enforceSecurity());
      EXPECT_FALSE(server.supportIP());
      // The setters changed what the object answers, yet even after the start none of these names
      // is in the library's call log.
      for(char const *never: {"ivra_set_ip_port;", "ivra_set_should_enforce_security;", "ivra_set_should_support_ip;",
             "ivra_set_working_directory;", "ivra_use_default_creation_map;"})
         EXPECT_EQ(calls().find(never), std::string::npos) << never;
   }

   TEST_F(IvraServer, MissingLibraryOrExportsAnswerNothing)
   {
      struct Case
      {
         std::string file;
         bool loads;
      };
      Case const cases[] = {
         {"libno-such-server-library.so", false},
         // The connection library has none of the server's exports.
         {testsupport::beside_test_program(IVRALIB3D_REL), true},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.file);
         // The unload comes first, so that the load below goes by the new name and not by a module
         // kept from the previous pass.
         TIvra_Server::UnloadIvralibDLL();
         TIvra_Server::SetLibraryFile(c.file);
         EXPECT_EQ(TIvra_Server::LoadIvralibDLL(), c.loads);
         TIvra_Server server;
         EXPECT_FALSE(server.StartServer());
         EXPECT_FALSE(server.StartServerPaused());
         EXPECT_FALSE(server.EnableServer());
         // Stopping with nothing running counts as success, while starting and enabling fail.
         EXPECT_TRUE(server.StopServer());
         EXPECT_FALSE(TIvra_Server::ServerRunning());
         EXPECT_EQ(server.version(), "");
         EXPECT_EQ(server.buildDate(), "");
         EXPECT_EQ(server.ipBindAddress(), "");
         EXPECT_EQ(server.startError(), "");
         // These calls return nothing to compare; the test is that they come back at all without a
         // function behind them.
         server.setIpBindAddress("::1");
         server.SetLogDirectory("/tmp");
         server.SetStartedMethod([] { ++started_hooks; });
      }
      EXPECT_EQ(calls(), "");
   }
}
