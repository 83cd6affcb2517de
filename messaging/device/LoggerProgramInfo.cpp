/*
 * Converts one record about a datalogger's program between its members, text and messages. The
 * four fields go in the same order in both forms: response code, program name, compile time,
 * result text. read and parse write into the members as they go, so a caller that needs the old
 * values after a failure has to keep a copy.
 */
#include "messaging/device/LoggerProgramInfo.h"

#include "messaging/Packet.h"
#include "messaging/SettingText.h"

#include <ostream>

namespace Ivra::Device
{
   using namespace SettingText;

   void LoggerProgramInfo::format(std::ostream &out) const
   {
      put_decimal(out, resp_code);
      // Quotes around the texts and braces around the time keep values with spaces whole, so that
      // parse finds four components.
      out << " \"" << program_name << "\" ";
      when_compiled.format(out, "{%Y%m%d %H:%M:%S} ");
      out << '"' << result_text << '"';
   }

   bool LoggerProgramInfo::read(Packet &message)
   {
      Qel::LgrDate time;
      if(!message.try_read_uint4(resp_code) || !message.try_read_astr(program_name) ||
         !read_time(message, time) || !message.try_read_astr(result_text))
         return false;
      when_compiled = time;
      return true;
   }

   bool LoggerProgramInfo::parse(char const *text)
   {
      return caught([&] {
         Qel::CommandLine parts;
         split(parts, text);
         resp_code = to_uint4(argument(parts, 0, "Expected the resp-code component").c_str());
         program_name = argument(parts, 1, "Expected the program-name component");
         // Unlike in read, the time is stored before the result text is looked for, so text with
         // only three components still changes it.
         when_compiled = Qel::LgrDate::from_str(argument(parts, 2, "Expected the when_compiled component").c_str());
         result_text = argument(parts, 3, "Expected the result-text component");
         return true;
      });
   }

   void LoggerProgramInfo::write(Packet &message) const
   {
      message.add_uint4(resp_code, true);
      write_text(message, program_name);
      write_time(message, when_compiled);
      write_text(message, result_text);
   }
}
