#ifndef PLATFORM_WX_WXMESSAGEPUMP_H
#define PLATFORM_WX_WXMESSAGEPUMP_H

#include "platform/MessageLoop.h"

#include <map>
#include <memory>
#include <vector>

namespace platform
{
   // Lets the toolkit's main loop, and every nested loop it runs (modal
   // dialogs, menus), pump the GUI thread's MessageLoop: the wake-up eventfd
   // and every watched descriptor become sources of the toolkit's loop.
   //
   // Construct it on the GUI thread once the application object exists and
   // keep it until the loop has ended. Exceptions thrown by window procedures
   // never cross into the toolkit's C dispatch: they are handed to
   // wxApp::OnExceptionInMainLoop; when that returns false or rethrows, the
   // active loop ends (a rethrown exception is stored and raised again by the
   // toolkit once its loop has returned). A posted quit ends the nested loops
   // and then the main loop with the quit's code. After each message or
   // descriptor the toolkit's idle work runs (a window closed there goes at
   // once, not at the user's next input).
   class WxMessagePump: public LoopBackend
   {
   public:
      WxMessagePump();
      ~WxMessagePump() override;
      WxMessagePump(WxMessagePump const &) = delete;
      WxMessagePump &operator=(WxMessagePump const &) = delete;

      void watch_changed(int fd, unsigned events) override;

   private:
      class Source;
      friend class Source;

      void on_ready(Source &source, unsigned ready);
      void on_wake();
      void on_fd(int fd, unsigned ready);
      template <class Work> void guarded(Work &&work);

      std::shared_ptr<MessageLoop> loop;
      std::unique_ptr<Source> wake;
      std::map<int, std::unique_ptr<Source>> sources;
      // Stand-ins for the sources whose handlers are on the stack, innermost last.
      std::vector<std::unique_ptr<Source>> twins;
      // Sources removed while one of our handlers may still be on the stack.
      std::vector<std::unique_ptr<Source>> removed;
      unsigned depth = 0;
   };
}

#endif
