/*
 * Ties a message handler to one session on a router and turns incoming session messages into
 * overridable calls. The router pointer and session number are set together on opening and stamp
 * every outgoing message; the router is borrowed, never freed here. The notification operations do
 * nothing until a derived class overrides them.
 */
#include "plotwell/runtime/TQelProxy.h"

#include "plotwell/runtime/MessageTypeNames.h"
#include "plotwell/runtime/TQelMsgRouter.h"

namespace Plotwell
{
   TQelProxy::~TQelProxy()
   {
      // The derived part is already gone here, so a notification raised now would reach this
      // class's empty versions.
      closeSession();
   }

   void TQelProxy::openSession(TQelMsgRouter *Router)
   {
      m_sessionNumber = Router->registerSession(this);
      m_router = Router;
   }

   void TQelProxy::closeSession()
   {
      if(m_router == nullptr)
         return;
      m_router->deregisterSession(m_sessionNumber, this);
      m_router = nullptr;
      m_sessionNumber = 0;
   }

   void TQelProxy::querySvrCmd()
   {
      // No hold is needed around the new message, since sendMsg releases it.
      sendMsg(TQelMsg::createMsg(QelMsgType::QueryServerCmd));
   }

   void TQelProxy::sendMsg(TQelMsg *msg)
   {
      TQelMsgHold<TQelMsg> const held(msg);
      if(m_router != nullptr)
      {
         msg->sesNbr = m_sessionNumber;
         m_router->sendMsg(msg);
      }
      else
         SessionClosedNotification(4, "Session is not open");
   }

   void TQelProxy::ClosedSessionNotification(std::int32_t Code, std::string const &reason)
   {
      // Reported first, so an override can still read the number of the session that ended.
      SessionClosedNotification(Code, reason);
      m_sessionNumber = 0;
      m_router = nullptr;
   }

   bool TQelProxy::HandleQelMsg(TQelMsg *msg)
   {
      switch(msg->msgType)
      {
      case QelMsgType::SessionClosedNotification:
      {
         std::int32_t const code = msg->readInt4();
         SessionClosedNotification(code, SessionClosedReasonText(code, false));
         // Checked after the notification, because an override may have called closeSession and
         // cleared the router.
         if(m_router != nullptr)
            m_router->deregisterSession(m_sessionNumber, this);
         return true;
      }
      case QelMsgType::MessageRejectedNotification:
      {
         std::int32_t code = 0;
         // Held only for the length of the call below, so an override must not keep the bare
         // pointer.
         TQelMsgHold<TQelMsg> const rejected = ReadRejectedMessage(*msg, code);
         MessageRejectedNotification(code, MessageRejectedReasonText(code, true), rejected.get());
         return true;
      }
      case QelMsgType::QueryServerAck:
      {
         std::u16string const name = msg->readUnicodeString();
         std::u16string const version = msg->readUnicodeString();
         QuerySvrResp(name, version);
         return true;
      }
      default:
         return false;
      }
   }

   void TQelProxy::MessageRejectedNotification(std::int32_t, std::string const &, TQelMsg *)
   {
   }

   void TQelProxy::SessionClosedNotification(std::int32_t, std::string const &)
   {
   }

   void TQelProxy::QuerySvrResp(std::u16string const &, std::u16string const &)
   {
   }
}
