/*
 * Writes and reads a time stamp as a quoted JSON string. Reading goes through a temporary String,
 * whose text becomes the LgrDate; a MsgExcept from that conversion leaves as a parse_exception
 * with the position.
 */
#include "core/json/Date.h"

#include "core/MsgExcept.h"
#include "core/json/String.h"

namespace Qel
{
   namespace Json
   {
      void Date::format(std::ostream &out, bool, int) const
      { value.format(out, StrAsc("\"%Y-%m-%dT%H:%M:%S%x\"")); }

      char Date::parse(std::istream &in, char first, int *row, int *column)
      {
         String text;
         char const rtn = text.parse(in, first, row, column);
         try
         {
            value = LgrDate::from_str(text.get_value().c_str());
         }
         catch(MsgExcept const &e)
         {
            throw parse_exception(StrAsc(e.what()), row, column);
         }
         return rtn;
      }
   }
}
