#ifndef MESSAGING_EVENTRECEIVER_H
#define MESSAGING_EVENTRECEIVER_H

#include "messaging/InstanceValidator.h"

#include "core/SharedPtr.h"

#include <cstdint>

namespace Qel
{
   class Event;

   // Base of everything that receives events. Receivers are made and
   // destroyed on the GUI thread; receive always runs there.
   class EventReceiver: public InstanceValidator
   {
   public:
      EventReceiver();
      // A copy is another receiver, with an id of its own.
      EventReceiver(EventReceiver const &other);
      EventReceiver &operator=(EventReceiver const &) { return *this; }
      // Neutralises the events still queued for this receiver, then leaves
      // the registry.
      ~EventReceiver() override;

      // Compares the event's type with the ones it knows and ignores the rest.
      virtual void receive(SharedPtr<Event> &event) = 0;

      // Unique for the life of the process; the first receiver has id 1.
      std::uint32_t get_id() const noexcept { return id; }

      static bool is_valid_instance(EventReceiver const *receiver)
      { return InstanceValidator::is_valid_instance<EventReceiver>(receiver); }

   private:
      std::uint32_t const id;
   };
}

#endif
