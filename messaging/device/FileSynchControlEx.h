#ifndef MESSAGING_DEVICE_FILESYNCHCONTROLEX_H
#define MESSAGING_DEVICE_FILESYNCHCONTROLEX_H

#include "messaging/SettingValue.h"

#include "core/StrAsc.h"

#include <cstdint>
#include <vector>

namespace Ivra::Device
{
   // One entry of FileSynchControlEx.
   struct FileSynchRecordEx
   {
      static constexpr std::uint32_t no_limit = 0xFFFFFFFF;

      Qel::StrAsc source_pattern;
      Qel::StrAsc destination_dir;
      bool force = false;
      std::uint32_t max_files = no_limit;
      bool record_if_skipped = false;
   };

   // Which files the server copies from a station, with options: a source
   // pattern, a destination directory, whether to copy files it already has,
   // how many files at the most and whether to record files it skipped.
   // Wire form: a u4 count, then per record text, text, bool, u4 and bool.
   // Text form: "{{*.dat} {c:\data} --force=true --max-files=10
   // --record-if-skipped=true}" on a line each, each option only when it is
   // not its default. read and parse empty the list first and keep the
   // records taken before a failure.
   class FileSynchControlEx: public SettingValue<std::vector<FileSynchRecordEx>>
   {
   public:
      static constexpr std::uint32_t no_limit = FileSynchRecordEx::no_limit;
      using record_type = FileSynchRecordEx;

      explicit FileSynchControlEx(std::uint32_t identifier):
         SettingValue(identifier)
      { }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;
   };
}

#endif
