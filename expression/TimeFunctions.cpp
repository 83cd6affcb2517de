/*
 * The functions write a value and its time stamp into the caller's result in one call. Where the
 * result is a date, one LgrDate supplies both, as nanoseconds since 1990 and as the stamp.
 */
#include "expression/TimeFunctions.h"

#include "expression/UserLocale.h"

#include "core/OStrAscStream.h"

namespace Qel::Expression
{
   void Timestamp::compute_value(Operand const &value, Operand &result)
   {
      LgrDate const &stamp = value.time_stamp_ref();
      result.set_val_date(stamp.ns_since_1990(), stamp);
   }

   void SetTimestamp::compute_value(Operand const &value, Operand const &stamp, Operand &result)
   {
      LgrDate const time(stamp.get_val_date());
      result.set_value(value.get_value(), time);
   }

   void SystemTime::compute_value(Operand &result)
   {
      // The clock is read once, so the date and the stamp are the same instant.
      LgrDate const now = LgrDate::system();
      result.set_val_date(now.ns_since_1990(), now);
   }

   void SystemTimeGmt::compute_value(Operand &result)
   {
      LgrDate const now = LgrDate::gmt();
      result.set_val_date(now.ns_since_1990(), now);
   }

   void FormatTime::compute_value(Operand const &time, Operand const &format, Operand &result)
   {
      LgrDate const date(time.get_val_date());
      StrAsc const pattern(format.get_val_string());
      // The locale must be set before date.format writes to the stream.
      OStrAscStream out;
      out.imbue(get_user_locale());
      date.format(out, pattern);
      result.set_val_string(out.str(), time.time_stamp_ref());
   }
}
