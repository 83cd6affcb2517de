/*
 * Writes a value's name with optional array subscripts, for narrow and wide streams alike. Both
 * public methods pass their arguments unchanged to one template, so the two outputs follow the
 * same rules. The description is only read, and the separators come from the caller.
 */
#include "messaging/broker/ValueDesc.h"

#include <ostream>

namespace Ivra::Broker
{
   namespace
   {
      template <class Stream>
      void format_name_any(
         Stream &out, ValueDesc const &desc, bool with_subscripts, Qel::StrAsc const &open,
         Qel::StrAsc const &separator_b, Qel::StrAsc const &separator_a, Qel::StrAsc const &close,
         bool show_all)
      {
         out << desc.name;
         auto const &address = desc.array_address;
         if(!with_subscripts || address.empty())
            return;
         // With show_all off the last subscript is dropped, so a lone one leaves nothing to
         // enclose: {3} gives just the name, while {2, 3} still gives open, 2, close.
         bool const brackets = show_all || address.size() > 1;
         if(brackets)
            out << open;
         for(std::size_t i = 0; i < address.size(); ++i)
         {
            if(!show_all && i + 1 == address.size())
               break;
            // Separator a ends one subscript and b begins the next. With "(" for open and b, and
            // ")" for a and close, {2, 3} comes out as (2)(3).
            if(i > 0)
               out << separator_a << separator_b;
            out << address[i];
         }
         if(brackets)
            out << close;
      }
   }

   void ValueDesc::format_name(
      std::ostream &out, bool with_subscripts, Qel::StrAsc const &open, Qel::StrAsc const &separator_b,
      Qel::StrAsc const &separator_a, Qel::StrAsc const &close, bool show_all_subscripts) const
   {
      format_name_any(out, *this, with_subscripts, open, separator_b, separator_a, close, show_all_subscripts);
   }

   void ValueDesc::format_name_w(
      std::wostream &out, bool with_subscripts, Qel::StrAsc const &open, Qel::StrAsc const &separator_b,
      Qel::StrAsc const &separator_a, Qel::StrAsc const &close, bool show_all_subscripts) const
   {
      format_name_any(out, *this, with_subscripts, open, separator_b, separator_a, close, show_all_subscripts);
   }
}
