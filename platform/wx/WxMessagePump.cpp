#include "platform/wx/WxMessagePump.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

#include <cstdlib>
#include <stdexcept>

namespace platform
{
   class WxMessagePump::Source: public wxEventLoopSourceHandler
   {
   public:
      Source(WxMessagePump *pump, int fd, unsigned events, bool is_wake):
         fd(fd), events(events), is_wake(is_wake), pump(pump)
      {
         int flags = wxEVENT_SOURCE_EXCEPTION;
         if(events & fd_read)
            flags |= wxEVENT_SOURCE_INPUT;
         if(events & fd_write)
            flags |= wxEVENT_SOURCE_OUTPUT;
         source = wxEventLoopBase::AddSourceForFD(fd, this, flags);
         if(source == nullptr)
            throw std::runtime_error("WxMessagePump: the toolkit cannot watch the descriptor");
      }

      ~Source() override
      {
         delete source;
      }

      void cancel()
      {
         delete source;
         source = nullptr;
         pump = nullptr;
      }

      // The toolkit may call two of these for one wake-up, and the first may
      // remove this source; so each checks that it is still wanted.
      void OnReadWaiting() override { notify(fd_read); }
      void OnWriteWaiting() override { notify(fd_write); }
      void OnExceptionWaiting() override { notify(fd_error); }

      int const fd;
      unsigned const events;
      bool const is_wake;

   private:
      void notify(unsigned ready)
      {
         if(pump != nullptr)
            pump->on_ready(*this, ready);
      }

      WxMessagePump *pump;
      wxEventLoopSource *source = nullptr;
   };

   WxMessagePump::WxMessagePump():
      loop(MessageLoop::current())
   {
      if(loop->get_backend() != nullptr)
         throw std::logic_error("WxMessagePump: this thread's loop is pumped already");
      wake = std::make_unique<Source>(this, loop->wake_fd(), fd_read, true);
      for(auto const &[fd, events]: loop->watched())
         sources[fd] = std::make_unique<Source>(this, fd, events, false);
      loop->set_backend(this);
   }

   WxMessagePump::~WxMessagePump()
   {
      loop->set_backend(nullptr);
   }

   void WxMessagePump::watch_changed(int fd, unsigned events)
   {
      for(auto &twin: twins)
      {
         if(twin && !twin->is_wake && twin->fd == fd)
         {
            twin->cancel();
            removed.push_back(std::move(twin));
         }
      }
      auto it = sources.find(fd);
      if(it != sources.end())
      {
         it->second->cancel();
         removed.push_back(std::move(it->second));
         sources.erase(it);
      }
      if(events != 0)
         sources[fd] = std::make_unique<Source>(this, fd, events, false);
   }

   template <class Work> void WxMessagePump::guarded(Work &&work)
   {
      if(depth == 0)
         removed.clear();
      ++depth;
      try
      {
         work();
      }
      catch(...)
      {
         // No exception may unwind through the toolkit's C dispatch.
         bool go_on = false;
         try
         {
            go_on = wxTheApp != nullptr && wxTheApp->OnExceptionInMainLoop();
         }
         catch(...)
         {
            if(wxTheApp == nullptr || !wxTheApp->StoreCurrentException())
            {
               if(wxTheApp)
                  wxTheApp->OnUnhandledException();
               std::abort();
            }
         }
         if(!go_on)
         {
            if(wxEventLoopBase *active = wxEventLoopBase::GetActive())
               active->ScheduleExit();
         }
      }
      --depth;
   }

   void WxMessagePump::on_ready(Source &source, unsigned ready)
   {
      // The toolkit's loop does not dispatch a source again while its handler
      // runs, so a nested loop started from the handler (a modal dialog, say)
      // would never hear of this descriptor. A twin source stands in for it
      // until the handler returns.
      std::size_t const slot = twins.size();
      try
      {
         twins.push_back(std::make_unique<Source>(this, source.fd, source.events, source.is_wake));
      }
      catch(std::exception const &)
      {
         twins.push_back(nullptr);
      }
      if(source.is_wake)
         on_wake();
      else
         on_fd(source.fd, ready);
      // The toolkit runs its idle work (windows closed and due for deletion,
      // pending events, size and update-UI handling) only after events of
      // its own; what a message or descriptor did must not wait for the
      // user's next input.
      if(wxTheApp != nullptr)
         wxTheApp->WakeUpIdle();
      if(twins[slot])
      {
         twins[slot]->cancel();
         removed.push_back(std::move(twins[slot]));
      }
      twins.pop_back();
   }

   void WxMessagePump::on_wake()
   {
      guarded([this] {
         loop->dispatch_pending();
         if(auto const code = loop->quit_code())
         {
            // As a quit message does on the original platform: every nested
            // loop gives way, then the main loop ends with the code.
            wxEventLoopBase *active = wxEventLoopBase::GetActive();
            if(active == nullptr)
               return;
            if(active->IsMain())
            {
               loop->clear_quit();
               active->ScheduleExit(*code);
            }
            else
               active->ScheduleExit(0);
         }
      });
   }

   void WxMessagePump::on_fd(int fd, unsigned ready)
   {
      guarded([this, fd, ready] { loop->fd_ready(fd, ready); });
   }
}
