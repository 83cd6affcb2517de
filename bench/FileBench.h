#ifndef BENCH_FILEBENCH_H
#define BENCH_FILEBENCH_H

// What the data-file benchmarks share: a warm file, a clock, a listener for
// the end of loading, and their command line [--file PATH] [--size BYTES]
// [--dir DIR].
#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/runtime/TObserver.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace filebench
{
   using Clock = std::chrono::steady_clock;

   inline double seconds_since(Clock::time_point start)
   {
      return std::chrono::duration<double>(Clock::now() - start).count();
   }

   // Reads the whole file once, so every run finds it in the page cache.
   inline void warm(std::string const &path)
   {
      int const fd = ::open(path.c_str(), O_RDONLY);
      if(fd < 0)
         return;
      std::vector<char> buffer(1 << 20);
      while(::read(fd, buffer.data(), buffer.size()) > 0)
      {
      }
      ::close(fd);
   }

   struct Loaded: Plotwell::TObserver
   {
      Loaded() { SetSubscribedMessages({Plotwell::ViewFileMessage::LoadingFinished}); }
      void ObserverNotify(Plotwell::TObject *, std::uint32_t, Plotwell::TObserverTag) override { done = true; }
      bool done = false;
   };

   struct Arguments
   {
      std::string file;   // empty: the benchmark's own files, made once in dir
      std::string dir;
      std::uint64_t size = std::uint64_t(2) << 30;
   };

   // Reads the command line and runs the benchmark; the program's exit code.
   inline int run(int argc, char **argv, std::string const &name, std::function<void(Arguments const &)> const &body)
   {
      Arguments args;
      char const *tmp = std::getenv("TMPDIR");
      args.dir = tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
      for(int i = 1; i < argc; ++i)
      {
         std::string const arg = argv[i];
         if(arg == "--file" && i + 1 < argc)
            args.file = argv[++i];
         else if(arg == "--dir" && i + 1 < argc)
            args.dir = argv[++i];
         else if(arg == "--size" && i + 1 < argc)
            args.size = std::strtoull(argv[++i], nullptr, 10);
         else
         {
            std::cerr << "usage: " << name << " [--file PATH] [--size BYTES] [--dir DIR]\n";
            return 2;
         }
      }
      try
      {
         body(args);
      }
      catch(std::exception const &e)
      {
         std::cerr << name << ": " << e.what() << "\n";
         return 1;
      }
      return 0;
   }
}

#endif
