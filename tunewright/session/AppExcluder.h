#ifndef TUNEWRIGHT_SESSION_APPEXCLUDER_H
#define TUNEWRIGHT_SESSION_APPEXCLUDER_H

#include "tunewright/session/Mutex.h"

#include "core/Condition.h"
#include "core/SharedPtr.h"
#include "core/StrAsc.h"
#include "core/Win32Thread.h"
#include "messaging/Event.h"

#include <atomic>
#include <memory>
#include <string>

namespace platform
{
   class NamedSignal;
}

namespace Qel
{
   class EventReceiver;
}

namespace Qel::Win32
{
   // Tells the first instance of a program from later ones. Its thread
   // takes the named mutex KEY_mutex; the first instance then listens on
   // the named signal KEY_comm and posts comm_event_signalled to its receiver
   // on every wake-up, while a later one only sets that signal, waking the
   // first. Both live in the user's runtime folder of the key. start, stop
   // and the destructor belong to the owning (GUI) thread.
   class AppExcluder: public Win32Thread
   {
   public:
      class comm_event_signalled: public Event
      {
      public:
         static std::uint32_t const event_id;
         explicit comm_event_signalled(EventReceiver *receiver);
      };

      // An empty key is the program's own: its file name up to the first
      // ".", in lower case.
      AppExcluder(EventReceiver *receiver_, StrAsc const &key_);
      ~AppExcluder() override;

      // Returns once the thread has decided whether this is the first
      // instance; throws std::runtime_error when it could make neither its
      // mutex nor its signal (the thread has then ended).
      void start() override;
      // Ends the thread.
      void stop();

      bool get_first_instance() const noexcept
      { return first_instance.load(); }
      StrAsc const &get_key() const noexcept
      { return key; }

      // The key of a program file: its name up to the first ".", in lower case.
      static StrAsc key_of_program(StrAsc const &program_path);

   protected:
      void execute() override;

   private:
      StrAsc key;
      Condition started;
      // Made by the thread before started is set; read by the owner after.
      SharedPtr<Mutex> mutex;
      std::unique_ptr<platform::NamedSignal> comm;
      std::string failure;
      std::atomic<bool> stop_flag;
      std::atomic<bool> first_instance;
      EventReceiver *const receiver;
   };
}

#endif
