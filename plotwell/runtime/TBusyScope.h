#ifndef PLOTWELL_RUNTIME_TBUSYSCOPE_H
#define PLOTWELL_RUNTIME_TBUSYSCOPE_H

#include <cstdint>
#include <functional>
#include <string>

namespace Plotwell
{
   // What the program shows while long work runs: the toolkit layer shows
   // the busy cursor at once and a progress window after a while.
   class iBusyHandler
   {
   public:
      virtual ~iBusyHandler() = default;
      // total 0: the amount of work is not known.
      virtual void BusyBegin(std::string const &text, std::int64_t total) = 0;
      virtual void BusyStep(std::int64_t done) = 0;
      virtual void BusyEnd() = 0;
      // The user is asked something while the work waits: no busy cursor
      // and no progress window until the resume. Pauses may nest.
      virtual void BusyPause() {}
      virtual void BusyResume() {}
      // The outermost scope's work can be stopped: its progress offers Cancel.
      virtual void BusyAllowCancel() {}
      // Whether the user asked the work to stop; pending events may run.
      virtual bool BusyCancelled() { return false; }
   };

   // Installs the process-wide handler (none by default) and returns the one
   // before. Install it before any scope starts and keep it alive while one
   // runs. GUI thread only.
   iBusyHandler *SetBusyHandler(iBusyHandler *handler) noexcept;
   iBusyHandler *BusyHandler() noexcept;

   // Long work on the GUI thread runs inside one: the handler hears the
   // begin, every step that goes further than the last one (held at the
   // total), and one end from the destructor, on every path out.
   class TBusyScope
   {
   public:
      explicit TBusyScope(std::string const &text, std::int64_t total = 0);
      ~TBusyScope();
      TBusyScope(TBusyScope const &) = delete;
      TBusyScope &operator=(TBusyScope const &) = delete;

      void Step(std::int64_t done);
      // For work that another thread does: the user may stop it, and
      // Cancelled tells whether they did.
      void AllowCancel();
      bool Cancelled();

   private:
      iBusyHandler *handler;
      std::int64_t total;
      std::int64_t reported = 0;
   };

   // Work that may be long and reads no state of the GUI thread: it runs on
   // a worker while the GUI thread shows how far it has come (what it passes
   // to its progress, of total) and offers Cancel; once the user asks, its
   // next progress answers false and it is to stop. False when it was
   // stopped; what it raises reaches the caller. Without a handler it runs
   // on the calling thread.
   using TCancellableWork = std::function<void(std::function<bool(std::uint64_t done)> const &progress)>;
   bool RunCancellable(std::string const &text, std::int64_t total, TCancellableWork const &work);

   // While one lives, the work of any scope waits for the user (a dialog
   // it asks), shown with the normal cursor.
   class TBusyPause
   {
   public:
      TBusyPause();
      ~TBusyPause();
      TBusyPause(TBusyPause const &) = delete;
      TBusyPause &operator=(TBusyPause const &) = delete;

   private:
      iBusyHandler *handler;
   };
}

#endif
