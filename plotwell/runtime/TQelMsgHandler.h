#ifndef PLOTWELL_RUNTIME_TQELMSGHANDLER_H
#define PLOTWELL_RUNTIME_TQELMSGHANDLER_H

#include "plotwell/runtime/TQelMsg.h"
#include "plotwell/runtime/TqelInterfacedObject.h"
#include "plotwell/runtime/iQelReceiver.h"

#include <cstdint>
#include <string>

namespace Plotwell
{
   // A receiver of the messages of one session. receive hands a message to
   // HandleQelMsg, and to QelMsgWasNotHandled when that declines it, then
   // releases the reference it was given. Freeing the handler withdraws
   // what the asynchronous router still holds for it. GUI thread.
   class TQelMsgHandler: public TqelInterfacedObject, public iQelReceiver
   {
   public:
      ~TQelMsgHandler() override;

      void receive(TObject *obj) override;

      virtual bool HandleQelMsg(TQelMsg *msg);
      virtual void QelMsgWasNotHandled(TQelMsg *msg);
      // The router's connection went away.
      virtual void ClosedSessionNotification(std::int32_t Code, std::string const &reason);

   protected:
      // A Message Rejected Notification: its reason code, and the rejected
      // message (its type, the rejection's session, the rest of the body).
      static TQelMsgHold<TQelMsg> ReadRejectedMessage(TQelMsg &rejection, std::int32_t &code);
   };

   // The texts of the reason codes of a Session Closed Notification (1 to
   // 4; the others, and 4 when withDeregister is false, are empty) and of a
   // Message Rejected Notification (1 to 4, with a final full stop when
   // fullStop; the others empty).
   std::string SessionClosedReasonText(std::int32_t code, bool withDeregister);
   std::string MessageRejectedReasonText(std::int32_t code, bool fullStop);
}

#endif
