#include "settings/panel/logic/SummaryFileName.h"

#include "settings/model/ConfigSummary.h"

#include "core/OStrAscStream.h"

#include <locale>

namespace
{
   // The model number comes from the device: a separator, a ".." or a
   // control character in it would make the name offered no plain file
   // name of the work folder; each becomes "_".
   Qel::StrAsc plain_name_part(Qel::StrAsc const &text)
   {
      Qel::StrAsc rtn;
      std::uint32_t const length = text.length();
      for(std::uint32_t i = 0; i < length; ++i)
      {
         auto const c = static_cast<unsigned char>(text[i]);
         bool const dots = c == '.' && ((i + 1 < length && text[i + 1] == '.') || (i > 0 && text[i - 1] == '.'));
         rtn.append_char(c == '/' || c == '\\' || c < 0x20 || c == 0x7f || dots ? '_' : static_cast<char>(c));
      }
      return rtn;
   }
}

Qel::StrAsc default_summary_file_name(Qel::StrAsc const &model_no, std::uint32_t serial_no, Qel::LgrDate const &stamp)
{
   Qel::OStrAscStream out;
   out.imbue(std::locale::classic());
   out << plain_name_part(model_no);
   if(serial_no != 0)
      out << '-' << serial_no;
   stamp.format(out, "-%Y%m%d.xml");
   return out.str();
}

Qel::StrAsc default_summary_file_name(Qel::Prydon::ConfigSummary const &summary)
{
   return default_summary_file_name(summary.get_model_no(), summary.get_serial_no(), summary.get_time_stamp());
}
