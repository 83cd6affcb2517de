#ifndef MESSAGING_EVENTDISPATCHER_H
#define MESSAGING_EVENTDISPATCHER_H

namespace Qel
{
   class Event;
   class EventReceiver;

   // Arranges the delivery of posted events. One is installed for the whole
   // process (Event::set_dispatcher).
   class EventDispatcher
   {
   public:
      virtual ~EventDispatcher() = default;

      // Takes ownership of the event, also when it throws Event::BadPost.
      virtual void post(Event *event) = 0;

      // Forgets the receiver in every event still waiting.
      virtual void unregisterRcvr(EventReceiver *) {}

      // Asks the GUI thread's message loop to end.
      virtual void post_quit(int exit_code) = 0;
   };
}

#endif
