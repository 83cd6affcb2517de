/*
 * Checks the number after a colon before storing the text, so a refused port leaves the old value
 * in place.
 */
#include "messaging/device/ComPortIdSetting.h"

#include "messaging/SettingText.h"

#include <cstring>

namespace Ivra::Device
{
   bool ComPortIdSetting::parse(char const *text)
   {
      // A null text counts as an empty one, which has no colon and is stored.
      char const *const whole = text ? text : "";
      if(char const *colon = std::strchr(whole, ':'))
      {
         std::int32_t const port = SettingText::to_int4(colon + 1);
         if(port < 1 || port > 65534)
            return false;
      }
      value = whole;
      return true;
   }
}
