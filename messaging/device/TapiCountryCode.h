#ifndef MESSAGING_DEVICE_TAPICOUNTRYCODE_H
#define MESSAGING_DEVICE_TAPICOUNTRYCODE_H

#include "messaging/Setting.h"

#include "core/StrAsc.h"

#include <cstdint>

namespace Ivra::Device
{
   // The telephone country a modem dials from, by code and name; 1 and
   // "United States of America" when made. Wire form: u4, text. Text form:
   // "44 {United Kingdom}" and a line feed. A failed read or parse keeps the
   // field taken before the failure.
   class TapiCountryCode: public Setting
   {
   public:
      explicit TapiCountryCode(std::uint32_t identifier):
         Setting(identifier),
         country_name("United States of America")
      { }

      std::uint32_t get_country_code() const noexcept
      { return country_code; }
      void set_country_code(std::uint32_t country_code_) noexcept
      { country_code = country_code_; }
      Qel::StrAsc const &get_country_name() const noexcept
      { return country_name; }
      void set_country_name(Qel::StrAsc const &country_name_)
      { country_name = country_name_; }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;

   private:
      std::uint32_t country_code = 1;
      Qel::StrAsc country_name;
   };
}

#endif
