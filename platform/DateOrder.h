#ifndef PLATFORM_DATEORDER_H
#define PLATFORM_DATEORDER_H

namespace platform
{
   // The order of the fields in the user's short date format, as a digit:
   // '0' month-day-year, '1' day-month-year, '2' year-month-day. It is read from
   // the time locale of the environment each time (the classic locale when the
   // environment names one the C library does not have).
   char user_date_order();

   // The same for a date format in strftime notation, such as "%d.%m.%Y".
   char date_order_of(char const *date_format);
}

#endif
