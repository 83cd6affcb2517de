#ifndef MESSAGING_SETTINGASCPASSWORD_H
#define MESSAGING_SETTINGASCPASSWORD_H

#include "messaging/SettingStrAsc.h"

#include <cstdint>

namespace Ivra
{
   // A password: a narrow text setting whose text form, once masked, shows
   // one "*" per character (a single "*" for the empty text), so that a
   // view never shows what it holds. The wire form stays the real text.
   // Masking cannot be undone.
   class SettingAscPassword: public SettingStrAsc
   {
   public:
      SettingAscPassword(std::uint32_t identifier, Qel::StrAsc const &value):
         SettingStrAsc(identifier, value)
      { }

      bool is_masked() const noexcept
      { return masked; }

      void format(std::ostream &out) const override;
      void mask_value() override
      { masked = true; }

   private:
      bool masked = false;
   };
}

#endif
