/*
 * Adds a search by object and a text form to the integer-keyed list.
 */
#include "plotwell/runtime/TQelIntList.h"

#include "plotwell/runtime/AsciiText.h"

namespace Plotwell
{
   std::int32_t TQelIntList::IndexOfObject(TObject const *AnObject) const
   {
      // Compares addresses, so null finds the first entry without an object.
      for(std::size_t i = 0; i < entries.size(); ++i)
         if(entries[i].Object == AnObject)
            return static_cast<std::int32_t>(i);
      return -1;
   }

   std::string TQelIntList::GetText() const
   {
      std::string text;
      for(std::size_t i = 0; i < entries.size(); ++i)
      {
         // Keys 3, -1, 20 give "3,-1,20"; an empty list gives "".
         if(i > 0)
            text += ',';
         text += IntToStr(entries[i].Value);
      }
      return text;
   }
}
