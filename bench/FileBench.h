#ifndef BENCH_FILEBENCH_H
#define BENCH_FILEBENCH_H

// What the data-file benchmarks share: a warm file, a clock, the file made
// once, a command timed turn about with the reader, a listener for the end
// of loading, and their command line [--file PATH] [--size BYTES] [--dir DIR].
#include "bench/OneCpu.h"
#include "plotwell/datafiles/FileTypeDetection.h"
#include "plotwell/datafiles/TIndexInfo.h"
#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/runtime/TObserver.h"
#include "tools/datagen/Toa5Writer.h"

#include "platform/MessageLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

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

   // The file at path, written by write the first time: under path.part and
   // renamed once complete, so that a run broken off leaves no half file
   // under the name the next run takes for made.
   inline std::string made_once(std::string const &path, std::function<void(std::string const &)> const &write)
   {
      std::error_code error;
      if(!std::filesystem::exists(path, error))
      {
         std::printf("making %s ...\n", path.c_str());
         std::fflush(stdout);
         write(path + ".part");
         std::filesystem::rename(path + ".part", path);
      }
      return path;
   }

   // A TOA5 file of about size bytes in dir, made once: values of one width
   // with LF line ends, or of varying width with CR LF.
   inline std::string toa5_shape_file(std::string const &dir, bool varying, std::uint64_t size)
   {
      std::string const path = dir + "/plotwell-bench-toa5-" + (varying ? "varying-crlf-" : "equal-lf-")
         + std::to_string(size) + ".dat";
      return made_once(path, [&](std::string const &part) {
         Datagen::Toa5Options options;
         options.bytes = size;
         options.varying = varying;
         options.crlf = varying;
         options.fields = 4;
         Datagen::write_toa5(part, options);
      });
   }

   // Runs the command once (found on PATH, its errors to /dev/null): its
   // time, and in output what it wrote.
   inline double command_seconds(std::vector<std::string> args, std::string *output = nullptr)
   {
      std::vector<char *> argv;
      for(auto &arg: args)
         argv.push_back(arg.data());
      argv.push_back(nullptr);
      int pipe_ends[2];
      if(::pipe(pipe_ends) != 0)
         return 0;
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
      posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
      pid_t pid = 0;
      Clock::time_point const start = Clock::now();
      int const spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
      posix_spawn_file_actions_destroy(&actions);
      ::close(pipe_ends[1]);
      std::string out;
      char chunk[256];
      ssize_t got = 0;
      while(spawned == 0 && (got = ::read(pipe_ends[0], chunk, sizeof chunk)) > 0)
         out.append(chunk, static_cast<std::size_t>(got));
      ::close(pipe_ends[0]);
      int status = 0;
      if(spawned == 0)
         ::waitpid(pid, &status, 0);
      double const rtn = seconds_since(start);
      if(output != nullptr)
         *output = std::move(out);
      return rtn;
   }

   // Both sides timed alike: three rounds turn about, the command once and
   // then ours once. Gives the command's best time (its output of the last
   // round in output); ours keeps its own best of the three.
   inline double turn_about(std::vector<std::string> const &command, std::string *output,
      std::function<void()> const &ours)
   {
      double best = 1e9;
      for(int round = 0; round < 3; ++round)
      {
         best = std::min(best, command_seconds(command, output));
         ours();
      }
      return best;
   }

   // `wc -l` on the file turn about with ours: its best time, and the count
   // it gave.
   inline double wc_turn_about(std::string const &path, unsigned long long &count, std::function<void()> const &ours)
   {
      std::string out;
      double const best = turn_about({"wc", "-l", path}, &out, ours);
      count = std::strtoull(out.c_str(), nullptr, 10);
      return best;
   }

   // The times and the index of an indexing reader, each beside its goal:
   // rows 1-100 within 50 ms, 220 at no less than 0.8 x the speed of
   // `wc -l`, the index within 0.1 % of the file; the times are each side's
   // best of three.
   inline void print_index_goals(double first_rows, double located, double wc, std::size_t runs, std::size_t jobs,
      std::size_t parsed, std::uint64_t size)
   {
      std::size_t const index = runs + jobs + parsed;
      double const percent = 100.0 * static_cast<double>(index) / static_cast<double>(size);
      auto const verdict = [](bool met) { return met ? "goal met" : "MISSED"; };
      double const speed = located > 0 ? wc / located : 0;
      std::printf("  rows 1-100 after        %8.1f ms   (goal <= 50 ms) %s\n", first_rows * 1000,
         verdict(first_rows <= 0.05));
      std::printf("  220 after, best of 3    %8.3f s\n", located);
      std::printf("  wc -l, best of 3        %8.3f s\n", wc);
      std::printf("  speed against wc -l     %8.2f     (goal >= 0.8) %s\n", speed, verdict(speed >= 0.8));
      std::printf("  index: runs %zu, jobs %zu, parsed lines %zu bytes = %.4f %% (goal <= 0.1 %%) %s\n", runs, jobs,
         parsed, percent, verdict(percent <= 0.1));
   }

   struct Loaded: Plotwell::TObserver
   {
      Loaded() { SetSubscribedMessages({Plotwell::ViewFileMessage::LoadingFinished}); }
      void ObserverNotify(Plotwell::TObject *, std::uint32_t, Plotwell::TObserverTag) override { done = true; }
      bool done = false;
   };

   // What runs of an indexing reader gave: the times each side's best, the
   // rest of the last run.
   struct IndexRun
   {
      double first_rows = 1e9;
      double located = 1e9;
      std::size_t runs = 0, jobs = 0, parsed = 0, cells = 0;
      std::uint32_t rows = 0;
      int type = 0;
   };

   // Opens the file as the table does, with the reader make gives, turn
   // about with `wc -l` (its best time and count); column is read in rows
   // 1-100.
   template <class Make>
   double index_turn_about(std::string const &path, std::uint32_t column, Make make, IndexRun &run,
      unsigned long long &lines, int cpus = 1)
   {
      return wc_turn_about(path, lines, [&] {
         // Ours on its processors, and the threads it starts; `wc -l` back on one.
         struct Processors
         {
            explicit Processors(int count) { bench::stay_on_cpus(count); }
            ~Processors() { bench::stay_on_cpus(1); }
         } const processors(cpus);
         Loaded loaded;
         Clock::time_point const start = Clock::now();
         run.type = static_cast<int>(Plotwell::GetFileType(path));
         auto *file = make();
         file->Subscribe(&loaded);
         file->IndexFile(path);
         run.cells = 0;
         for(std::uint32_t row = 1; row <= 100; ++row)
            run.cells += file->GetElement(row, column).size();
         run.first_rows = std::min(run.first_rows, seconds_since(start));
         platform::pump_until([&] { return loaded.done; }, std::chrono::minutes(20));
         run.located = std::min(run.located, seconds_since(start));
         std::shared_ptr<Plotwell::TIndexInfo> const info = file->IndexInfo();
         run.runs = info->RunBytes();
         run.jobs = file->Indexer() != nullptr ? file->Indexer()->JobBytes() : 0;
         run.parsed = info->LineIndexBytes();
         run.rows = file->GetTotalLines();
         file->UnSubscribe(&loaded);
         file->Release();
      });
   }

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
