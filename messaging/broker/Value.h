#ifndef MESSAGING_BROKER_VALUE_H
#define MESSAGING_BROKER_VALUE_H

#include "messaging/broker/ValueDesc.h"

#include "core/LgrDate.h"
#include "core/SharedPtr.h"
#include "core/StrBin.h"

#include <cstdint>
#include <iosfwd>

namespace Ivra::Broker
{
   // One value of a server data record: its description and its stored
   // bytes, laid out as the description's data type says. The value keeps
   // its own copy of the bytes, so it never points into a buffer that is gone.
   class Value
   {
   public:
      Value(Qel::SharedPtr<ValueDesc> const &description_, void const *bytes, std::uint32_t size);
      virtual ~Value() = default;

      // Each throws Qel::SharedPtrException<ValueDesc> for an empty description.
      std::uint32_t get_type() const
      { return description->data_type; }

      std::uint8_t const *get_storage() const
      { return storage.contents(); }
      std::uint8_t *get_storage()
      { return storage.contents(); }
      std::uint32_t get_size() const
      { return storage.length(); }

      // The storage read as a time stamp for the time-stamp types (QelLgrDate,
      // QelLgrDateLsf, QelNSec, QelNSecLsf, QelSec, QelUSec); 0 for any other
      // type, or when the storage is too short for its type.
      Qel::LgrDate to_lgrdate() const;
      // Write the time-stamp types' storage (zeros for clear_stamp); other
      // types, and storage too short for its type, are left untouched.
      void set_lgrdate(Qel::LgrDate const &stamp);
      void clear_stamp();

      // The numeric types of the type table as a double (booleans as 0 or
      // -1); false, leaving dest alone, for any other type or short storage.
      virtual bool to_double(double &dest) const;

      void format_name(
         std::ostream &out, bool with_subscripts, Qel::StrAsc const &open, Qel::StrAsc const &separator_b,
         Qel::StrAsc const &separator_a, Qel::StrAsc const &close) const;
      void format_name_w(
         std::wostream &out, bool with_subscripts, Qel::StrAsc const &open, Qel::StrAsc const &separator_b,
         Qel::StrAsc const &separator_a, Qel::StrAsc const &close) const;
      // Subscripts as name(1)(2): open and close around each one.
      void format_name(std::ostream &out, bool with_subscripts, Qel::StrAsc const &open, Qel::StrAsc const &close) const
      { format_name(out, with_subscripts, open, open, close, close); }
      void format_name_w(
         std::wostream &out, bool with_subscripts, Qel::StrAsc const &open, Qel::StrAsc const &close) const
      { format_name_w(out, with_subscripts, open, open, close, close); }

      Qel::SharedPtr<ValueDesc> description;
      // When set, the last array subscript is not part of the value's name.
      bool drop_last_subscript = false;

   protected:
      Qel::StrBin storage;
   };
}

#endif
