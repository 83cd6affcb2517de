#include "plotwell/graphs/chart/wx/WxBusyHandler.h"

#include "platform/Clock.h"

#include <wx/app.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <climits>

namespace Plotwell
{
   namespace
   {
      // The dialog counts in int: a larger total is scaled down.
      constexpr std::int64_t dialog_range = 1'000'000;

      int scaled(std::int64_t done, std::int64_t total)
      {
         if(total <= 0)
            return 0;
         if(total <= dialog_range)
            return static_cast<int>(std::clamp<std::int64_t>(done, 0, total));
         return static_cast<int>(std::clamp<std::int64_t>(done, 0, total) * dialog_range / total);
      }
   }

   void WxBusyHandler::Dialog_deleter::operator()(wxProgressDialog *dialog) const
   {
      dialog->Destroy();
   }

   WxBusyHandler::WxBusyHandler(wxWindow *parent_): parent(parent_) {}

   WxBusyHandler::~WxBusyHandler()
   {
      while(depth > 0)
         BusyEnd();
   }

   void WxBusyHandler::BusyBegin(std::string const &text_, std::int64_t total_)
   {
      // Scopes may nest: the outer one's text and total stand.
      if(depth++ > 0)
         return;
      if(paused == 0)
      {
         wxBeginBusyCursor();
         cursor = true;
      }
      text = text_;
      total = total_;
      done = 0;
      can_cancel = false;
      cancelled = false;
      started = platform::tick_count();
   }

   void WxBusyHandler::BusyStep(std::int64_t done_)
   {
      if(depth == 0 || paused > 0)
         return;
      done = done_;
      wxString const message = wxString::FromUTF8(text.c_str());
      if(!progress)
      {
         if(platform::tick_count() - started < ShowAfter)
            return;
         // One beyond the total: a dialog at its end waits for a Close that
         // this work has no use for; it goes when the scope ends.
         int const range = (total > 0 ? scaled(total, total) : 100) + 1;
         wxString const title = wxTheApp != nullptr ? wxTheApp->GetAppDisplayName() : wxString("Plotwell");
         progress.reset(new wxProgressDialog(title, message, range, parent,
            wxPD_APP_MODAL | wxPD_SMOOTH | wxPD_AUTO_HIDE | (can_cancel ? wxPD_CAN_ABORT : 0)));
      }
      bool const going = total > 0 ? progress->Update(scaled(done, total), message) : progress->Pulse(message);
      if(!going)
         cancelled = true;
   }

   void WxBusyHandler::BusyAllowCancel()
   {
      if(depth > 0)
         can_cancel = true;
   }

   bool WxBusyHandler::BusyCancelled()
   {
      if(progress && !cancelled && paused == 0)
      {
         bool const going = total > 0 ? progress->Update(scaled(done, total)) : progress->Pulse();
         if(!going)
            cancelled = true;
      }
      return cancelled;
   }

   void WxBusyHandler::BusyEnd()
   {
      if(depth == 0 || --depth > 0)
         return;
      progress.reset();
      if(cursor)
         wxEndBusyCursor();
      cursor = false;
      can_cancel = cancelled = false;
   }

   void WxBusyHandler::BusyPause()
   {
      if(paused++ > 0)
         return;
      if(progress)
         progress->Hide();
      if(cursor)
         wxEndBusyCursor();
      cursor = false;
   }

   void WxBusyHandler::BusyResume()
   {
      if(paused == 0 || --paused > 0 || depth == 0)
         return;
      wxBeginBusyCursor();
      cursor = true;
      if(progress)
         progress->Show();
      // The wait was the user's: the progress window shows only after work of its own.
      started = platform::tick_count();
   }
}
