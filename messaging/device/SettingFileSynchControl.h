#ifndef MESSAGING_DEVICE_SETTINGFILESYNCHCONTROL_H
#define MESSAGING_DEVICE_SETTINGFILESYNCHCONTROL_H

#include "messaging/SettingValue.h"

#include "core/StrAsc.h"

#include <cstdint>
#include <vector>

namespace Ivra::Device
{
   // One entry of SettingFileSynchControl.
   struct FileSynchRecord
   {
      Qel::StrAsc source_pattern;
      Qel::StrAsc destination_dir;
      bool force = false;
   };

   // Which files the server copies from a station, and where to: a source
   // pattern, a destination directory and whether to copy files it already
   // has. Wire form: a u4 count, then per record text, text and bool. Text
   // form: "{{*.dat} {c:\data} 1}" on a line each. read and parse empty the
   // list first and keep the records taken before a failure.
   class SettingFileSynchControl: public SettingValue<std::vector<FileSynchRecord>>
   {
   public:
      static constexpr std::uint32_t setting_id = 96;

      using record_type = FileSynchRecord;

      SettingFileSynchControl():
         SettingValue(setting_id)
      { }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;
   };
}

#endif
