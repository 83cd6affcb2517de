/*
 * Carries termination signals out of the signal handler into the toolkit's loop through a pipe:
 * the handler writes a byte, the loop finds the read end ready, and Reader runs the action. The
 * descriptors are globals because a signal handler is given no context of its own.
 */
#include "platform/wx/SignalExit.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace platform
{
   namespace
   {
      int const signals[] = {SIGTERM, SIGINT, SIGHUP};
      int pipe_ends[2] = {-1, -1};

      extern "C" void on_signal(int)
      {
         // The write may change errno under the code the signal interrupted, so the value is put
         // back.
         int const saved = errno;
         char const byte = 1;
         [[maybe_unused]] ssize_t const written = write(pipe_ends[1], &byte, 1);
         errno = saved;
      }
   }

   class SignalExit::Reader: public wxEventLoopSourceHandler
   {
   public:
      explicit Reader(std::function<void()> action_):
         action(std::move(action_))
      { }

      void OnReadWaiting() override
      {
         char bytes[16];
         bool signalled = false;
         // Empties the pipe until the non-blocking read fails, so several signals in quick
         // succession bring one run of the action.
         while(read(pipe_ends[0], bytes, sizeof(bytes)) > 0)
            signalled = true;
         if(signalled && action)
         {
            action();
            // a closed frame goes at idle time, which nothing else may bring
            wxWakeUpIdle();
         }
      }
      void OnWriteWaiting() override
      { }
      void OnExceptionWaiting() override
      { }

   private:
      std::function<void()> action;
   };

   SignalExit::SignalExit(std::function<void()> action):
      reader(std::make_unique<Reader>(std::move(action))),
      source(nullptr)
   {
      if(pipe2(pipe_ends, O_NONBLOCK | O_CLOEXEC) != 0)
         throw std::runtime_error("no pipe for the signals");
      source = wxEventLoopBase::AddSourceForFD(pipe_ends[0], reader.get(), wxEVENT_SOURCE_INPUT);
      struct sigaction handling = {};
      handling.sa_handler = on_signal;
      sigemptyset(&handling.sa_mask);
      handling.sa_flags = SA_RESTART;
      for(int signal: signals)
         sigaction(signal, &handling, nullptr);
   }

   SignalExit::~SignalExit()
   {
      // The default actions come back before the pipe is closed, so the handler cannot write to a
      // closed descriptor.
      for(int signal: signals)
         std::signal(signal, SIG_DFL);
      delete source;
      close(pipe_ends[0]);
      close(pipe_ends[1]);
      pipe_ends[0] = pipe_ends[1] = -1;
   }
}
