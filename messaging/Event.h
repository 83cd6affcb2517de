#ifndef MESSAGING_EVENT_H
#define MESSAGING_EVENT_H

#include <atomic>
#include <cstdint>
#include <exception>

namespace Qel
{
   class EventDispatcher;
   class EventReceiver;

   // An event for one receiver, made on the heap by the code that posts it and
   // owned by the dispatcher from the moment of posting. The receiver is named
   // by address and by id, so that a new receiver at the address of a dead one
   // is not mistaken for it.
   class Event
   {
   public:
      class BadPost: public std::exception
      {
      public:
         char const *what() const noexcept override { return "Event post failed"; }
      };

      static constexpr std::uint32_t no_receiver_id = 0xFFFFFFFF;

      Event(std::uint32_t type, EventReceiver *receiver);
      Event(Event const &) = delete;
      Event &operator=(Event const &) = delete;
      virtual ~Event();

      virtual std::uint32_t get_type() const { return type; }

      // Hands the event to the installed dispatcher; the event belongs to it
      // from here, and whatever it throws (Event::BadPost above all) reaches
      // the caller. Without a dispatcher the event is deleted when the flag is
      // set, else BadPost is thrown. Safe on any thread.
      void post(bool delete_if_undeliverable = true);

      EventReceiver *get_receiver() const noexcept { return receiver.load(); }
      std::uint32_t get_receiver_id() const noexcept { return receiver_id; }
      bool get_dispatched() const noexcept { return dispatched.load(); }

      // For the dispatcher.
      void set_receiver(EventReceiver *r) noexcept { receiver = r; }
      void set_dispatched(bool d) noexcept { dispatched = d; }

      // The type id of an event class: the CRC-32 of its name string.
      static std::uint32_t registerType(char const *name);

      // Installs this dispatcher (null: none) and deletes the one before,
      // once every post, forget_receiver and post_quit still inside it on
      // other threads has left; calls that come later reach the new one.
      // Safe on any thread; never call it from inside a dispatcher.
      static void set_dispatcher(EventDispatcher *dispatcher);
      static EventDispatcher *get_dispatcher();

      // True while a set_dispatcher waits for calls still inside the
      // dispatcher it replaces; a test that holds such a call uses it.
      static bool is_end_waiting();

      // Tells the installed dispatcher to forget the receiver in the events
      // it still holds. Safe on any thread.
      static void forget_receiver(EventReceiver *receiver);

   private:
      std::uint32_t const type;
      std::atomic<EventReceiver *> receiver;
      std::uint32_t const receiver_id;
      std::atomic<bool> dispatched;
   };

   // Asks the installed dispatcher to end the GUI thread's loop; nothing
   // when none is installed.
   void post_quit(int exit_code);
}

#endif
