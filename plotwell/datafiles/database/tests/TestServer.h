#ifndef PLOTWELL_DATAFILES_DATABASE_TESTS_TESTSERVER_H
#define PLOTWELL_DATAFILES_DATABASE_TESTS_TESTSERVER_H

#include "plotwell/datafiles/database/TQelDBConnection.h"
#include "plotwell/datafiles/database/TQelDataSource.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

// The private server that scripts/dbserver starts, as its variables name it.
namespace dbtest
{
   inline std::string Env(char const *Name)
   {
      char const *value = std::getenv(Name);
      return value ? value : "";
   }

   // Fails the test when the server's variables are not set.
   inline void RequireServer()
   {
      for(auto name: {"ODBCSYSINI", "ODBCINI", "PLOTWELL_TEST_DSN", "PLOTWELL_TEST_USER", "PLOTWELL_TEST_PASSWORD"})
         ASSERT_FALSE(Env(name).empty()) << name << " is not set: start the server with scripts/dbserver";
   }

   // The test user's data source on one database of the server.
   inline Plotwell::TMySQLConnectionString ConnectionString(std::string const &Database)
   {
      Plotwell::TMySQLConnectionString string(Env("PLOTWELL_TEST_DSN"));
      string.UserID = Env("PLOTWELL_TEST_USER");
      string.Password = Env("PLOTWELL_TEST_PASSWORD");
      string.InitialCatalog = Database;
      return string;
   }

   // A server of the test's own, for tests that stop or kill it while the
   // shared one serves other programs. While it runs, the data source of
   // ConnectionString names it; Stop gives the shared one back.
   class OwnServer
   {
   public:
      // Statements of this test wait no longer than the bound.
      struct Bound
      {
         explicit Bound(std::uint32_t Seconds) { Plotwell::TQelDBConnection::SetStatementTimeout(Seconds); }
         ~Bound() { Plotwell::TQelDBConnection::SetStatementTimeout(600); }
      };
   public:
      OwnServer() = default;
      OwnServer(OwnServer const &) = delete;
      OwnServer &operator=(OwnServer const &) = delete;
      ~OwnServer() { Stop(); }

      bool Start()
      {
#ifdef PLOTWELL_SOURCE_DIR
         FILE *out = ::popen(PLOTWELL_SOURCE_DIR "/scripts/dbserver start", "r");
         if(out == nullptr)
            return false;
         char line[4096];
         while(std::fgets(line, sizeof line, out) != nullptr)
         {
            std::string text(line);
            auto const equals = text.find('=');
            auto const open = text.find('\'', equals);
            auto const close = text.rfind('\'');
            if(text.rfind("export ", 0) != 0 || equals == std::string::npos || open == std::string::npos || close <= open)
               continue;
            std::string const name = text.substr(7, equals - 7);
            std::string const value = text.substr(open + 1, close - open - 1);
            if(name == "PLOTWELL_DBSERVER_DIR")
               dir = value;
            else if(name == "PLOTWELL_TEST_PASSWORD")
               Set(name, value);
         }
         if(::pclose(out) != 0 || dir.empty())
            return false;
         std::ifstream pidFile(dir + "/server.pid");
         pidFile >> pid;
         // The driver manager keeps the first data-source file it read: the
         // server joins the shared one under a name of its own, the file
         // replaced whole so that no other program reads half of it.
         // A new name each time: the driver manager may keep what a name meant.
         static int started = 0;
         std::string const name = "PlotwellOwn" + std::to_string(::getpid()) + "_" + std::to_string(++started);
         sharedIni = Env("ODBCINI");
         std::ifstream shared(sharedIni);
         sharedText.assign(std::istreambuf_iterator<char>(shared), std::istreambuf_iterator<char>());
         Replace(sharedText + "\n[" + name + "]\nDriver=MariaDB Unicode\nSERVER=localhost\nSOCKET=" + dir +
                 "/mysqld.sock\nDATABASE=twdb_test\n");
         Set("PLOTWELL_TEST_DSN", name);
         return pid > 0;
#else
         return false;
#endif
      }

      // Stops or resumes the server and returns once it is so.
      void Pause() { Signal(SIGSTOP, 'T'); }
      void Resume() { Signal(SIGCONT, 'S'); }
      // Kills the server and returns once it is gone.
      void Kill() { Signal(SIGKILL, 'Z'); }

      void Stop()
      {
         if(pid > 0)
            ::kill(pid, SIGCONT);
#ifdef PLOTWELL_SOURCE_DIR
         if(!dir.empty())
            std::system((PLOTWELL_SOURCE_DIR "/scripts/dbserver stop '" + dir + "' >/dev/null 2>&1").c_str());
#endif
         if(!sharedIni.empty())
            Replace(sharedText);
         sharedIni.clear();
         for(auto const &[name, value]: saved)
            ::setenv(name.c_str(), value.c_str(), 1);
         saved.clear();
         dir.clear();
         pid = 0;
      }

   private:
      void Set(std::string const &Name, std::string const &Value)
      {
         saved.emplace_back(Name, Env(Name.c_str()));
         ::setenv(Name.c_str(), Value.c_str(), 1);
      }

      void Replace(std::string const &Text)
      {
         std::string const temporary = sharedIni + ".own";
         std::ofstream(temporary) << Text;
         std::rename(temporary.c_str(), sharedIni.c_str());
      }

      // The state the kernel gives the process: 'T' stopped, 'Z' or gone
      // when dead, anything else running.
      char State() const
      {
         std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
         std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
         auto const close = text.rfind(')');
         return close == std::string::npos || close + 2 >= text.size() ? 'Z' : text[close + 2];
      }

      void Signal(int Number, char Wanted)
      {
         ::kill(pid, Number);
         for(;;)
         {
            char const state = State();
            // A dead process changes no more.
            bool const reached = state == 'Z' || state == 'X' ||
                                 (Wanted == 'T' ? state == 'T' || state == 't'
                                                : Wanted != 'Z' && state != 'T' && state != 't');
            if(reached)
               return;
            std::this_thread::yield();
         }
      }

      std::string dir;
      pid_t pid = 0;
      std::vector<std::pair<std::string, std::string>> saved;
      std::string sharedIni, sharedText;
   };

   inline void Exec(Plotwell::TQelDBConnection &Connection, std::string const &SQL)
   {
      Connection.RunSQLCommand(SQL, false);
      ASSERT_EQ(Connection.LastDBStatusForQuery(), Plotwell::dbSuccess) << SQL.substr(0, 200) << ": "
                                                                        << Connection.LastErrorMessage();
   }
}

#endif
