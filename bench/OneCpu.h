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
   // Keeps this process, and whatever it starts from now on, on the lowest
   // processor it may run on; "CPU n" for the notes, or why not.
   inline std::string stay_on_one_cpu()
   {
      cpu_set_t allowed;
      CPU_ZERO(&allowed);
      if(sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
         return "processor not fixed (affinity unknown)";
      for(int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      {
         if(!CPU_ISSET(cpu, &allowed))
            continue;
         cpu_set_t one;
         CPU_ZERO(&one);
         CPU_SET(cpu, &one);
         if(sched_setaffinity(0, sizeof(one), &one) != 0)
            return "processor not fixed (affinity refused)";
         return "both sides on CPU " + std::to_string(cpu);
      }
      return "processor not fixed (none allowed)";
   }
}

#endif
