// The second program of the runtime's tests: a later instance that
// forwards, one that holds the map lock, one that owns and waits to be
// killed, and a program for the launching tests to start.
#include "plotwell/runtime/CommandLine.h"
#include "plotwell/runtime/TAppMutex.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
   // Whole or not at all: the test waits for the file to appear.
   void write_file(std::string const &path, std::string const &text)
   {
      std::string const temporary = path + ".part";
      std::ofstream(temporary, std::ios::binary) << text;
      fs::rename(temporary, path);
   }

   bool wait_for_file(std::string const &path)
   {
      for(int i = 0; i < 6000; ++i)
      {
         if(fs::exists(path))
            return true;
         std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      return false;
   }

   int usage()
   {
      return 64;
   }
}

// forward NAME TEXT [TIMES]   exit 0 all taken, 1 one refused, 2 owner, 3 no block
// own NAME READY              writes "owner" or "later" to READY, then waits to be killed
// hold NAME READY GO          holds the map lock from READY until GO appears
// args OUT ARG...             writes its folder and its arguments, a line each, to OUT
// exit CODE [GO]              ends with CODE, once GO has appeared
int main(int argc, char **argv)
{
   Plotwell::KeepCommandLine(argc, argv);
   std::vector<std::string> const args(argv + 1, argv + argc);
   if(args.empty())
      return usage();
   std::string const &mode = args[0];
   if(mode == "forward" && (args.size() == 3 || args.size() == 4))
   {
      Plotwell::TAppMutex guard(args[1]);
      if(!guard.HasMap())
         return 3;
      if(guard.MapOwner())
         return 2;
      int const times = args.size() == 4 ? std::atoi(args[3].c_str()) : 1;
      bool all = true;
      for(int i = 0; i < times; ++i)
         all = guard.ForwardParams(args[2]) && all;
      return all ? 0 : 1;
   }
   if(mode == "own" && args.size() == 3)
   {
      Plotwell::TAppMutex guard(args[1]);
      write_file(args[2], guard.MapOwner() ? "owner" : "later");
      while(true)
         ::pause();
   }
   if(mode == "hold" && args.size() == 4)
   {
      Plotwell::TAppMutex guard(args[1]);
      if(!guard.AcquireMap())
         return 1;
      write_file(args[2], "held");
      bool const told = wait_for_file(args[3]);
      guard.ReleaseMap();
      return told ? 0 : 1;
   }
   if(mode == "args" && args.size() >= 2)
   {
      std::string text = fs::current_path().string() + "\n";
      for(std::size_t i = 2; i < args.size(); ++i)
         text += args[i] + "\n";
      write_file(args[1], text);
      return 0;
   }
   if(mode == "exit" && (args.size() == 2 || args.size() == 3))
   {
      if(args.size() == 3 && !wait_for_file(args[2]))
         return 99;
      return std::atoi(args[1].c_str());
   }
   return usage();
}
