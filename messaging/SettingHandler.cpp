/*
 * Turns a counted list into setting objects, each made by the factory, filled from its own slice
 * of the message and passed to on_setting.
 */
#include "messaging/SettingHandler.h"

#include "messaging/Packet.h"

#include <memory>

namespace Ivra
{
   void SettingHandler::read_settings(Packet &message, SettingFactory &factory, std::uint32_t context)
   {
      std::uint32_t count = 0;
      if(!message.try_read_uint4(count))
         return;
      for(std::uint32_t i = 0; i < count; ++i)
      {
         std::uint32_t identifier = 0;
         std::uint32_t length = 0;
         // Comparing the length with what remains keeps the slice below within the message's
         // bytes.
         if(!message.try_read_uint4(identifier) || !message.try_read_uint4(length) || message.remaining() < length)
            return;
         // the value alone, read in place
         Packet value(message.get_storage() + message.get_read_index(), length, 0, false);
         message.try_skip(length);
         std::unique_ptr<Setting> made(factory.make_setting(identifier));
         if(made == nullptr)
            continue;
         Qel::SharedPtr<Setting> setting(made.release());
         // Leftover bytes also drop the setting: a 4-byte number sent with length 5 never reaches
         // on_setting.
         if(setting->read(value) && value.remaining() == 0)
            on_setting(setting, context);
      }
   }
}
