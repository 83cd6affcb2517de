/*
 * Decides on a thread of its own whether this process is the first instance. start blocks on the
 * started condition until execute has tried the mutex or stored a failure text. A later instance's
 * thread then ends, while the first one's loops on the signal, turning wake-ups into posted events
 * until stop raises the flag and wakes it.
 */
#include "tunewright/session/AppExcluder.h"

#include "core/Ascii.h"
#include "core/FileUtils.h"
#include "messaging/EventReceiver.h"
#include "messaging/InstanceValidator.h"
#include "platform/NamedSignal.h"
#include "platform/UserDirs.h"

#include <stdexcept>

namespace Qel::Win32
{
   std::uint32_t const AppExcluder::comm_event_signalled::event_id =
      Event::registerType("Qel::Win32::AppExcluder::comm_event_signalled");

   AppExcluder::comm_event_signalled::comm_event_signalled(EventReceiver *receiver_):
      Event(event_id, receiver_)
   { }

   AppExcluder::AppExcluder(EventReceiver *receiver_, StrAsc const &key_):
      key(key_),
      started(nullptr, false, true),
      stop_flag(false),
      first_instance(false),
      receiver(receiver_)
   {
      if(key.length() == 0)
      {
         StrAsc program;
         get_program_file_name(program);
         key = key_of_program(program);
      }
   }

   AppExcluder::~AppExcluder()
   {
      // The thread uses both the mutex and the signal, so it must have ended before they are
      // released.
      stop();
      mutex = SharedPtr<Mutex>();
      comm.reset();
   }

   StrAsc AppExcluder::key_of_program(StrAsc const &program_path)
   {
      StrAsc name;
      split_path(nullptr, &name, program_path.c_str());
      StrAsc rtn;
      // "Tool.v2.bin" gives "tool".
      for(std::uint32_t i = 0; i < name.length() && name[i] != '.'; ++i)
         rtn += Ascii::to_lower(name[i]);
      return rtn;
   }

   void AppExcluder::start()
   {
      if(is_running())
         return;
      stop_flag = false;
      first_instance = false;
      failure.clear();
      // Must come before the thread starts, or the state left by an earlier run could let the wait
      // below through at once.
      started.reset();
      Win32Thread::start();
      started.wait(Condition::infinite);
      if(!failure.empty())
      {
         wait_for_end();
         throw std::runtime_error(failure);
      }
   }

   void AppExcluder::stop()
   {
      // Set before the signal, so that the woken thread finds it and leaves its loop instead of
      // waiting again.
      stop_flag = true;
      // only a listener of our own needs waking
      if(comm && first_instance)
         comm->set();
      wait_for_end();
   }

   void AppExcluder::execute()
   {
      try
      {
         std::string const folder = platform::app_runtime_directory(key.c_str());
         comm = std::make_unique<platform::NamedSignal>(folder + "/" + key.c_str() + "_comm");
         mutex.bind(new Mutex(folder.c_str(), key + "_mutex", false));
         if(mutex->try_lock())
         {
            // Listening comes before the flag and before started is set, so start returns to a
            // first instance that can already be signalled.
            comm->listen();
            first_instance = true;
         }
         else
            comm->set();
      }
      catch(std::exception const &e)
      {
         failure = e.what();
         // start recognises a failure by its text not being empty.
         if(failure.empty())
            failure = "the single-instance guard cannot start";
         first_instance = false;
         started.set();
         return;
      }
      started.set();
      while(!stop_flag && first_instance)
      {
         comm->wait(-1);
         if(stop_flag)
            break;
         // drained before the post: a signal after it wakes the next round,
         // whose reading then finds the line that came with it
         comm->reset();
         if(!InstanceValidator::is_valid_instance<EventReceiver>(receiver))
            continue;
         try
         {
            (new comm_event_signalled(receiver))->post();
         }
         catch(Event::BadPost const &)
         { }
      }
   }
}
