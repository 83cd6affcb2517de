/*
 * Runs execute on its own thread and lets the owner wait for its beginning and end. The owner
 * blocks on two conditions that thread_main sets, while the atomic running flag tells whether a
 * wait is needed at all.
 */
#include "core/Win32Thread.h"

#include "core/OsException.h"
#include "core/Trace.h"
#include "platform/ThreadId.h"

#include <exception>
#include <system_error>

namespace Qel::Win32
{
   Win32Thread::Win32Thread():
      thread_id(0),
      running(false),
      started(nullptr, false, true),
      ended(nullptr, false, true)
   { }

   Win32Thread::~Win32Thread()
   {
      wait_for_end();
      // The thread may still be finishing after running is cleared, and destroying a joinable
      // std::thread ends the program.
      if(thread.joinable())
         thread.join();
   }

   void Win32Thread::start()
   {
      if(running)
         return;
      // An earlier run has ended (running is clear); collect its thread.
      if(thread.joinable())
         thread.join();
      // Both resets come before the thread exists; later ones could wipe out its signals.
      started.reset();
      ended.reset();
      try
      {
         thread = std::thread(&Win32Thread::thread_main, this);
      }
      catch(std::system_error const &error)
      {
         throw OsException(std::uint32_t(error.code().value()), "Qel::Win32Thread::start failed");
      }
      started.wait(Condition::infinite);
   }

   void Win32Thread::wait_for_end()
   {
      if(running)
         ended.wait(Condition::infinite);
   }

   void Win32Thread::thread_main()
   {
      thread_id = platform::current_thread_id();
      running = true;
      started.set();
      try
      {
         execute();
      }
      catch(std::exception const &e)
      {
         trace("Uncaught thread exception: %s", e.what());
      }
      thread_id = 0;
      // Cleared before ended is set, so a woken waiter can call start again at once.
      running = false;
      ended.set();
   }
}
