#ifndef PLOTWELL_RUNTIME_MESSAGETYPENAMES_H
#define PLOTWELL_RUNTIME_MESSAGETYPENAMES_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace Plotwell
{
   // The message types this runtime itself acts on or treats specially.
   namespace QelMsgType
   {
      constexpr std::int32_t Heartbeat = 1;
      constexpr std::int32_t SessionCloseCommand = 2;
      constexpr std::int32_t SessionClosedNotification = 3;
      constexpr std::int32_t MessageRejectedNotification = 4;
      constexpr std::int32_t QueryServerCmd = 5;
      constexpr std::int32_t QueryServerAck = 6;
      // Bodies that carry a password or what lets one be guessed.
      constexpr std::int32_t TdwlLogonCommand = 124;
      constexpr std::int32_t LogonExResponse = 929;
      constexpr std::int32_t IpcmRegisterClientAck = 1502;
   }

   // Names are padded with blanks to this width, so trace lines align.
   constexpr std::size_t message_name_width = 60;

   // The padded name of a message type; the padded "Unknown message" for a
   // type the table does not know.
   std::string GetMessageText(std::int32_t key);
}

#endif
