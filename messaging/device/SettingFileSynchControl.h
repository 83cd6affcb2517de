#ifndef MESSAGING_DEVICE_SETTINGFILESYNCHCONTROL_H
#define MESSAGING_DEVICE_SETTINGFILESYNCHCONTROL_H

#include "messaging/Setting.h"

#include "core/StrAsc.h"

#include <cstdint>
#include <vector>

namespace Ivra::Device
{
   // Which files the server copies from a station, and where to: a source
   // pattern, a destination directory and whether to copy files it already
   // has. Wire form: a u4 count, then per record text, text and bool. Text
   // form: "{{*.dat} {c:\data} 1}" on a line each. read and parse empty the
   // list first and keep the records taken before a failure.
   class SettingFileSynchControl: public Setting
   {
   public:
      static constexpr std::uint32_t setting_id = 96;

      struct record_type
      {
         Qel::StrAsc source_pattern;
         Qel::StrAsc destination_dir;
         bool force = false;
      };
      using value_type = std::vector<record_type>;

      SettingFileSynchControl():
         Setting(setting_id)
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
