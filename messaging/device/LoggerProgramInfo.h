#ifndef MESSAGING_DEVICE_LOGGERPROGRAMINFO_H
#define MESSAGING_DEVICE_LOGGERPROGRAMINFO_H

#include "messaging/Setting.h"

#include "core/LgrDate.h"
#include "core/StrAsc.h"

#include <cstdint>

namespace Ivra::Device
{
   // The program a datalogger runs, as the server last heard of it: the
   // response code of the compile, the program's name, when it was compiled
   // and the compile result. Wire form: u4, text, time, text. Text form:
   // 1 "prog.cr1" {20130102 12:30:45} "compiled". A failed read or parse
   // keeps the fields taken before the failure; read stores the time only
   // once every field was read.
   class LoggerProgramInfo: public Setting
   {
   public:
      explicit LoggerProgramInfo(std::uint32_t identifier):
         Setting(identifier)
      { }

      std::uint32_t get_resp_code() const noexcept
      { return resp_code; }
      void set_resp_code(std::uint32_t resp_code_) noexcept
      { resp_code = resp_code_; }
      Qel::StrAsc const &get_program_name() const noexcept
      { return program_name; }
      void set_program_name(Qel::StrAsc const &program_name_)
      { program_name = program_name_; }
      Qel::LgrDate const &get_when_compiled() const noexcept
      { return when_compiled; }
      void set_when_compiled(Qel::LgrDate const &when_compiled_) noexcept
      { when_compiled = when_compiled_; }
      Qel::StrAsc const &get_result_text() const noexcept
      { return result_text; }
      void set_result_text(Qel::StrAsc const &result_text_)
      { result_text = result_text_; }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;

   private:
      std::uint32_t resp_code = 0;
      Qel::StrAsc program_name;
      Qel::LgrDate when_compiled;
      Qel::StrAsc result_text;
   };
}

#endif
