#ifndef MESSAGING_BROKER_VALUEDESC_H
#define MESSAGING_BROKER_VALUEDESC_H

#include "core/StrAsc.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace Ivra::Broker
{
   // What a value of a server data record is: its name, its datalogger
   // data-type code and its array subscripts (empty for a scalar).
   class ValueDesc
   {
   public:
      ValueDesc() = default;
      ValueDesc(Qel::StrAsc const &name_, std::uint32_t data_type_, std::vector<std::uint32_t> array_address_ = {}):
         name(name_),
         data_type(data_type_),
         array_address(std::move(array_address_))
      { }
      virtual ~ValueDesc() = default;

      // The name, then the subscripts when asked for: open, the subscripts
      // parted by separator a then separator b, close. Unless all are shown,
      // the last subscript is left out, and open and close are only written
      // for more than one subscript.
      void format_name(
         std::ostream &out, bool with_subscripts, Qel::StrAsc const &open, Qel::StrAsc const &separator_b,
         Qel::StrAsc const &separator_a, Qel::StrAsc const &close, bool show_all_subscripts = true) const;
      void format_name_w(
         std::wostream &out, bool with_subscripts, Qel::StrAsc const &open, Qel::StrAsc const &separator_b,
         Qel::StrAsc const &separator_a, Qel::StrAsc const &close, bool show_all_subscripts = true) const;

      Qel::StrAsc name;
      std::uint32_t data_type = 0;
      std::vector<std::uint32_t> array_address;
   };
}

#endif
