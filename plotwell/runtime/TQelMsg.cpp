/*
 * Turns messages into trace lines and sends them to the trace channel. TraceMsgIn and TraceMsgOut
 * differ only in their arrow; MsgTraceText then chooses between the header alone and the header
 * with the body.
 */
#include "plotwell/runtime/TQelMsg.h"

#include "plotwell/runtime/MessageTypeNames.h"
#include "plotwell/runtime/Trace.h"

#include <cstdio>

namespace Plotwell
{
   namespace
   {
      constexpr char msg_trace_channel[] = "msgtrace";

      void TraceMsg(char const *arrow, TQelMsg const &msg) noexcept
      {
         try
         {
            // The text is built only when the channel has a listener. Exceptions must stop here,
            // because leaving a noexcept function would end the program.
            if(TraceListening(msg_trace_channel))
               CustomTrace(msg_trace_channel, arrow + MsgTraceText(msg));
         }
         catch(...)
         {
            // a message trace that fails has nowhere to be traced: its line is lost
         }
      }
   }

   std::string TQelMsg::headerStr() const
   {
      // The longest numbers take 11, 10 and 20 characters; with three spaces and the terminator
      // that is 45.
      char numbers[48];
      std::snprintf(numbers, sizeof numbers, "%4d %4u %4zu ", msgType, sesNbr, Size());
      return numbers + GetMessageText(msgType);
   }

   std::string TQelMsg::toStr() const
   {
      return headerStr() + ": " + TQelStream::toStr();
   }

   bool MessageBodyIsSecret(std::int32_t msgType) noexcept
   {
      // A type not listed here is traced with its whole body.
      return msgType == QelMsgType::TdwlLogonCommand || msgType == QelMsgType::LogonExResponse
         || msgType == QelMsgType::IpcmRegisterClientAck;
   }

   std::string MsgTraceText(TQelMsg const &msg)
   {
      return MessageBodyIsSecret(msg.msgType) ? msg.headerStr() : msg.toStr();
   }

   void TraceMsgIn(TQelMsg const &msg) noexcept
   {
      TraceMsg("--> ", msg);
   }

   void TraceMsgOut(TQelMsg const &msg) noexcept
   {
      TraceMsg("<-- ", msg);
   }
}
