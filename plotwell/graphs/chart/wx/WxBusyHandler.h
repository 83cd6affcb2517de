#ifndef PLOTWELL_GRAPHS_CHART_WX_WXBUSYHANDLER_H
#define PLOTWELL_GRAPHS_CHART_WX_WXBUSYHANDLER_H

#include "plotwell/runtime/TBusyScope.h"

#include <cstdint>
#include <memory>
#include <string>

class wxProgressDialog;
class wxWindow;

namespace Plotwell
{
   // What the desktop shows while a TBusyScope runs: the busy cursor at
   // once and, once the work has taken ShowAfter milliseconds (by the
   // platform's tick count), a progress window with the scope's text and
   // how much of the total is done, with Cancel when the work can stop. The
   // program installs it with SetBusyHandler. GUI thread only.
   class WxBusyHandler: public iBusyHandler
   {
   public:
      explicit WxBusyHandler(wxWindow *parent = nullptr);
      ~WxBusyHandler() override;

      static constexpr std::uint32_t ShowAfter = 500;

      void BusyBegin(std::string const &text, std::int64_t total) override;
      void BusyStep(std::int64_t done) override;
      void BusyEnd() override;
      // The cursor as it was before the outermost scope, the progress
      // window hidden; the resume brings both back.
      void BusyPause() override;
      void BusyResume() override;
      void BusyCancellable() override;
      bool BusyCancelled() override { return cancelled; }

      // The progress window while it shows, else null.
      wxProgressDialog *Progress() const noexcept { return progress.get(); }

   private:
      struct Dialog_deleter
      {
         void operator()(wxProgressDialog *dialog) const;
      };

      wxWindow *parent;
      int depth = 0;
      int paused = 0;
      // The busy cursor this handler holds.
      bool cursor = false;
      std::string text;
      std::int64_t total = 0;
      std::uint32_t started = 0;
      bool cancellable = false, cancelled = false;
      std::unique_ptr<wxProgressDialog, Dialog_deleter> progress;
   };
}

#endif
