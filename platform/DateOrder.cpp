/*
 * Finds the first month, day or year conversion in a strftime format and answers with the digit of
 * that field; the user's order comes from the environment's time locale.
 */
#include "platform/DateOrder.h"

#include <langinfo.h>
#include <locale.h>

namespace platform
{
   char date_order_of(char const *date_format)
   {
      for(char const *p = date_format; p && *p; ++p)
      {
         if(*p != '%')
            continue;
         ++p;
         // glibc's flags and widths may stand between the percent and the letter
         while(*p == '-' || *p == '_' || *p == '0' || *p == '^' || *p == '#' || *p == 'E' || *p == 'O' ||
               (*p >= '1' && *p <= '9'))
            ++p;
         // The format "%d.%m.%Y" stops at its first letter with '1'; "%A" and "%%" are passed
         // over.
         switch(*p)
         {
         case 'm': case 'b': case 'B': case 'h': case 'D':
            return '0';
         case 'd': case 'e':
            return '1';
         case 'y': case 'Y': case 'C': case 'F': case 'G':
            return '2';
         // A percent at the very end: returning here keeps ++p from stepping past the terminator.
         case 0:
            return '0';
         default:
            break;
         }
      }
      return '0';
   }

   char user_date_order()
   {
      locale_t loc = newlocale(LC_TIME_MASK, "", locale_t(0));
      if(loc == locale_t(0))
         return date_order_of("%m/%d/%y"); // the classic locale's short date
      char const rtn = date_order_of(nl_langinfo_l(D_FMT, loc));
      freelocale(loc);
      return rtn;
   }
}
