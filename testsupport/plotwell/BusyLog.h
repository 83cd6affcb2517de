/*
 * Records progress reports for a test to compare, and can answer that the user cancelled. Each log
 * puts back the handler it replaced, so nested logs must end in the reverse order of their making.
 */
#ifndef TESTSUPPORT_PLOTWELL_BUSYLOG_H
#define TESTSUPPORT_PLOTWELL_BUSYLOG_H

#include "plotwell/runtime/TBusyScope.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport::plotwell
{
   // Keeps what long work reports; installed for its lifetime.
   struct BusyLog: Plotwell::iBusyHandler
   {
      BusyLog() { previous = Plotwell::SetBusyHandler(this); }
      ~BusyLog() override { Plotwell::SetBusyHandler(previous); }
      BusyLog(BusyLog const &) = delete;
      BusyLog &operator=(BusyLog const &) = delete;
      void BusyBegin(std::string const &, std::int64_t total) override
      {
         totals.push_back(total);
         ++begun;
      }
      void BusyStep(std::int64_t done) override { steps.push_back(done); }
      void BusyEnd() override { ++ended; }
      void BusyAllowCancel() override { cancellable = true; }
      // The user presses Cancel once a step reaches cancel_at (0: never).
      bool BusyCancelled() override { return cancel_at > 0 && !steps.empty() && steps.back() >= cancel_at; }
      Plotwell::iBusyHandler *previous = nullptr;
      // BusyBegin does not clear these, so the last step of earlier work still counts for
      // cancelling until the next BusyStep.
      std::vector<std::int64_t> totals, steps;
      int begun = 0, ended = 0;
      bool cancellable = false;
      // With 50 here and steps 20, 40, 60, BusyCancelled turns true at 60.
      std::int64_t cancel_at = 0;
   };
}

#endif
