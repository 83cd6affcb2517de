#ifndef MESSAGING_BROKER_VALUETYPES_VASCII_H
#define MESSAGING_BROKER_VALUETYPES_VASCII_H

#include "messaging/broker/Value.h"

#include "core/StrAsc.h"

#include <iosfwd>

namespace Ivra::Broker::ValueTypes
{
   // An 8-bit text field (QelAscii, QelAsciiZ): its width is the storage's
   // size, and its text the bytes up to the first zero.
   class VAscii: public Value
   {
   public:
      VAscii(Qel::SharedPtr<ValueDesc> const &description_, void const *bytes, std::uint32_t size):
         Value(description_, bytes, size)
      { }

      std::uint32_t get_length() const
      { return get_size(); }
      Qel::StrAsc get_text() const;

      // With translate, carriage returns and line feeds become spaces and
      // double quotes single quotes.
      void format_ascii(std::ostream &out, bool translate) const;
      // Decoded as UTF-8 (code page 1252 when it is not).
      void format_ascii_w(std::wostream &out, bool translate) const;
      // A JSON string: quoted, escaped, characters above 127 as \u escapes.
      void format_ascii_quoted(std::ostream &out) const;
   };
}

#endif
