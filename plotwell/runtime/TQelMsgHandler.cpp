/*
 * Takes messages delivered for a session, offers each to the overridable handlers and releases it
 * afterwards. The base versions decline or do nothing, so a derived class overrides what it needs.
 * Helpers unpack rejection notices and put reason codes into words.
 */
#include "plotwell/runtime/TQelMsgHandler.h"

#include "plotwell/runtime/TqelAsynchronousMessageRouter.h"

namespace Plotwell
{
   TQelMsgHandler::~TQelMsgHandler()
   {
      FlushQelAsynchronousMessagesFor(this);
   }

   void TQelMsgHandler::receive(TObject *obj)
   {
      auto *const msg = dynamic_cast<TQelMsg *>(obj);
      if(msg == nullptr)
         return;
      // Releases the reference when receive ends, also by an exception. A handler that keeps the
      // message for longer needs a reference of its own.
      TQelMsgHold<TQelMsg> const held(msg);
      if(!HandleQelMsg(msg))
         QelMsgWasNotHandled(msg);
   }

   bool TQelMsgHandler::HandleQelMsg(TQelMsg *)
   {
      return false;
   }

   void TQelMsgHandler::QelMsgWasNotHandled(TQelMsg *)
   {
   }

   void TQelMsgHandler::ClosedSessionNotification(std::int32_t, std::string const &)
   {
   }

   TQelMsgHold<TQelMsg> TQelMsgHandler::ReadRejectedMessage(TQelMsg &rejection, std::int32_t &code)
   {
      // The read order follows the body layout: code (4 bytes), 8 bytes passed over, type (4),
      // then the rest. A 24-byte body read from its start leaves 24 - 16 = 8 bytes for the
      // rejected message.
      code = rejection.readInt4();
      rejection.Skip(8);
      TQelMsgHold<TQelMsg> rejected(TQelMsg::createMsg(rejection.readInt4()));
      rejected->sesNbr = rejection.sesNbr;
      std::size_t const rest = rejection.Remaining();
      if(rest > 0)
      {
         rejected->Write(rejection.Memory() + rejection.Position(), rest);
         rejection.Skip(rest);
      }
      // Writing moved the position to the end; the caller reads from the start.
      rejected->rewind();
      return rejected;
   }

   std::string SessionClosedReasonText(std::int32_t code, bool withDeregister)
   {
      switch(code)
      {
      case 1: return "open failed, specified object does not exist";
      case 2: return "insufficient resources to open session";
      case 3: return "server object was deleted or shut down";
      case 4: return withDeregister ? "Normal deregister session" : "";
      default: return "";
      }
   }

   std::string MessageRejectedReasonText(std::int32_t code, bool fullStop)
   {
      std::string text;
      switch(code)
      {
      case 1: text = "unsupported message type"; break;
      case 2: text = "malformed message"; break;
      case 3: text = "orphaned session"; break;
      case 4: text = "security violation"; break;
      // Returning here keeps an unknown code from yielding a lone full stop.
      default: return "";
      }
      return fullStop ? text + "." : text;
   }
}
