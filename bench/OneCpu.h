#ifndef BENCH_ONECPU_H
#define BENCH_ONECPU_H

// Benchmarks that time our code against a peer's keep both on one processor.
// The processors of a virtual machine need not be alike (on one host two
// of them differed by 30 %), and a child process or a spawned command may
// land on either: a ratio would then compare processors, not code.
#include <sched.h>

#include <string>

namespace bench
{
   // The processors the process could run on when it began.
   inline cpu_set_t const &allowed_at_start()
   {
      static cpu_set_t const allowed = [] {
         cpu_set_t set;
         CPU_ZERO(&set);
         if(sched_getaffinity(0, sizeof(set), &set) != 0)
            CPU_ZERO(&set);
         return set;
      }();
      return allowed;
   }

   // Keeps the calling thread, and whatever it starts from now on, on the
   // lowest count processors it could run on at the start (fewer when it
   // had fewer); "CPU n" or "CPUs a-b" for the notes, or why not.
   inline std::string stay_on_cpus(int count)
   {
      cpu_set_t const &allowed = allowed_at_start();
      cpu_set_t chosen;
      CPU_ZERO(&chosen);
      int first = -1, last = -1, taken = 0;
      for(int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
         if(CPU_ISSET(cpu, &allowed))
         {
            CPU_SET(cpu, &chosen);
            first = first < 0 ? cpu : first;
            last = cpu;
            ++taken;
         }
      if(taken == 0)
         return "processor not fixed (affinity unknown)";
      if(sched_setaffinity(0, sizeof(chosen), &chosen) != 0)
         return "processor not fixed (affinity refused)";
      if(taken == 1)
         return "CPU " + std::to_string(first);
      return "CPUs " + std::to_string(first) + (last - first + 1 == taken ? "-" : "...") + std::to_string(last);
   }

   // Keeps this process, and whatever it starts from now on, on the lowest
   // processor it may run on; "both sides on CPU n" for the notes, or why not.
   inline std::string stay_on_one_cpu()
   {
      std::string const cpu = stay_on_cpus(1);
      return cpu.rfind("CPU ", 0) == 0 ? "both sides on " + cpu : cpu;
   }
}

#endif
