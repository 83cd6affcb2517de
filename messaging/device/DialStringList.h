#ifndef MESSAGING_DEVICE_DIALSTRINGLIST_H
#define MESSAGING_DEVICE_DIALSTRINGLIST_H

#include "messaging/Setting.h"

#include "core/StrAsc.h"

#include <cstdint>
#include <vector>

namespace Ivra::Device
{
   // The strings a modem link dials, each after a delay. Wire form: a u4
   // count, then per record u4 delay and text. Text form: the count on a
   // line, then "{delay {contents}}" on a line each. read and parse append
   // to the records already held, and keep the records taken before a
   // failure.
   class DialStringList: public Setting
   {
   public:
      struct record_type
      {
         std::uint32_t delay = 0;
         Qel::StrAsc contents;
      };
      using value_type = std::vector<record_type>;

      explicit DialStringList(std::uint32_t identifier):
         Setting(identifier)
      { }

      value_type const &get_value() const noexcept
      { return value; }
      void set_value(value_type const &value_)
      { value = value_; }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;

   private:
      value_type value;
   };
}

#endif
