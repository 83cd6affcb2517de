#include "settings/panel/logic/SummaryFileName.h"

#include "settings/model/ConfigSummary.h"

#include "core/OStrAscStream.h"

#include <locale>

Qel::StrAsc default_summary_file_name(Qel::StrAsc const &model_no, std::uint32_t serial_no, Qel::LgrDate const &stamp)
{
   Qel::OStrAscStream out;
   out.imbue(std::locale::classic());
   out << model_no;
   if(serial_no != 0)
      out << '-' << serial_no;
   stamp.format(out, "-%Y%m%d.xml");
   return out.str();
}

Qel::StrAsc default_summary_file_name(Qel::Prydon::ConfigSummary const &summary)
{
   return default_summary_file_name(summary.get_model_no(), summary.get_serial_no(), summary.get_time_stamp());
}
