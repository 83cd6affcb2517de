/*
 * Connects a table of message callbacks to one session on a router. Outgoing messages get the
 * session number; incoming ones go to the table first and then to the built-in closed and rejected
 * cases. The router is borrowed and stays set only while the session is open.
 */
#include "plotwell/runtime/TQelSession.h"

#include "plotwell/runtime/MessageTypeNames.h"
#include "plotwell/runtime/TQelMsgRouter.h"

namespace Plotwell
{
   void TQelSession::AddMessage(std::int32_t MessageType, TMessageHandler handler)
   {
      m_MethodTable.AddMethod(MessageType, std::move(handler));
   }

   void TQelSession::RemoveMessage(std::int32_t MessageType)
   {
      m_MethodTable.Remove(MessageType);
   }

   void TQelSession::openSession(TQelMsgRouter *Router)
   {
      // Registered before FRouter is set, so the session counts as connected only once it has a
      // number.
      FSessionNumber = Router->registerSession(this);
      FRouter = Router;
   }

   void TQelSession::closeSession()
   {
      // Makes a second close harmless: nothing is deregistered twice.
      if(FRouter == nullptr)
         return;
      FRouter->deregisterSession(FSessionNumber, this);
      FRouter = nullptr;
      FSessionNumber = 0;
   }

   void TQelSession::sendMsg(TQelMsg *msg)
   {
      if(FRouter != nullptr)
      {
         msg->sesNbr = FSessionNumber;
         FRouter->sendMsg(msg);
      }
      else if(OnClosedSessionNotification)
         OnClosedSessionNotification(4, "Session is not open");
   }

   bool TQelSession::HandleQelMsg(TQelMsg *msg)
   {
      std::int32_t const entry = m_MethodTable.IndexOf(msg->msgType);
      if(entry >= 0)
      {
         // A copy: the handler may change the table.
         TMessageHandler const handler = m_MethodTable.GetMethod(entry);
         // An entry with an empty handler still counts as handled, so it silences its type,
         // built-in cases included.
         if(handler)
            handler(msg);
         return true;
      }
      if(msg->msgType == QelMsgType::SessionClosedNotification)
      {
         if(OnClosedSessionNotification)
         {
            std::int32_t const code = msg->readInt4();
            OnClosedSessionNotification(code, SessionClosedReasonText(code, true));
            // Asked again here because the callback may have closed the session, which clears
            // FRouter.
            if(FRouter != nullptr)
               FRouter->deregisterSession(FSessionNumber, this);
         }
         return true;
      }
      if(msg->msgType == QelMsgType::MessageRejectedNotification)
      {
         if(OnMessageRejectedNotification)
         {
            std::int32_t code = 0;
            TQelMsgHold<TQelMsg> const rejected = ReadRejectedMessage(*msg, code);
            OnMessageRejectedNotification(rejected.get(), code, MessageRejectedReasonText(code, false));
         }
         return true;
      }
      return false;
   }

   void TQelSession::QelMsgWasNotHandled(TQelMsg *msg)
   {
      if(OnMessageNotHandledNotification)
         OnMessageNotHandledNotification(msg);
   }

   void TQelSession::ClosedSessionNotification(std::int32_t Code, std::string const &reason)
   {
      if(OnClosedSessionNotification)
         OnClosedSessionNotification(Code, reason);
      // Cleared after the callback, which can still read the number but must not free this
      // session.
      FSessionNumber = 0;
      FRouter = nullptr;
   }
}
