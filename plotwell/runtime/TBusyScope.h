#ifndef PLOTWELL_RUNTIME_TBUSYSCOPE_H
#define PLOTWELL_RUNTIME_TBUSYSCOPE_H

#include <cstdint>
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
      // The outermost running work can stop: the user may be offered Cancel.
      virtual void BusyCancellable() {}
      // Whether the user asked the running work to stop.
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
      // The work stops when asked to: Cancel may be offered, and Cancelled
      // says whether the user chose it.
      void AllowCancel();
      bool Cancelled() const;

   private:
      iBusyHandler *handler;
      std::int64_t total;
      std::int64_t reported = 0;
   };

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
