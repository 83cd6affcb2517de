/*
 * Builds control messages, fresh or as a view sharing another message's bytes.
 */
#include "messaging/zarvel/ZvCtrlMessage.h"

namespace Qel::Zarvel
{
   ZvCtrlMessage::ZvCtrlMessage():
      Message(2)
   {
      set_protocol(Protocols::control);
   }

   ZvCtrlMessage::ZvCtrlMessage(Message const &other):
      Message(other, 2, false)
   { }
}
