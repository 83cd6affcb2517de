#ifndef MESSAGING_DISPATCHSERVICES_H
#define MESSAGING_DISPATCHSERVICES_H

namespace Qel
{
   // The message windows of the GUI thread and the event dispatcher on them,
   // for as long as the object lives. A program makes it once its message
   // pump runs and ends it before the pump goes. GUI thread only.
   class DispatchServices
   {
   public:
      // Throws what the message windows or the dispatcher throw; nothing is
      // left set up then.
      DispatchServices();
      // Failures of the ending are dropped: the program is going.
      ~DispatchServices();
      DispatchServices(DispatchServices const &) = delete;
      DispatchServices &operator=(DispatchServices const &) = delete;
   };
}

#endif
