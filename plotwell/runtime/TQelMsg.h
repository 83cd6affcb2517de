#ifndef PLOTWELL_RUNTIME_TQELMSG_H
#define PLOTWELL_RUNTIME_TQELMSG_H

#include "plotwell/runtime/TQelAsyncMsg.h"

#include <cstdint>
#include <string>

namespace Plotwell
{
   // A message of the framed protocol: the body is the stream, the type and
   // the session number travel in the frame header.
   class TQelMsg: public TQelAsyncMsg
   {
   public:
      explicit TQelMsg(std::int32_t type = 0): msgType(type) {}

      // Empty body, session 0, one reference.
      static TQelMsg *createMsg(std::int32_t msgType) { return new TQelMsg(msgType); }

      // "type session size " (each at least four wide), the padded name of
      // the type, ": " and the body's bytes in hex.
      std::string toStr() const override;
      // toStr up to the name.
      std::string headerStr() const;

      std::int32_t msgType;
      std::uint32_t sesNbr = 0;

   protected:
      ~TQelMsg() override = default;
   };

   // Whether the body of a message of this type stays out of traces: it
   // carries a password, or what lets one be guessed offline.
   bool MessageBodyIsSecret(std::int32_t msgType) noexcept;

   // "--> " (received) or "<-- " (sent) and the message's trace form to
   // "msgtrace"; a secret body is left out, the line ending after the name.
   // Safe on any thread.
   void TraceMsgIn(TQelMsg const &msg) noexcept;
   void TraceMsgOut(TQelMsg const &msg) noexcept;
   // The text those write after their arrow.
   std::string MsgTraceText(TQelMsg const &msg);
}

#endif
