#ifndef CORE_JSON_VALUEBASE_H
#define CORE_JSON_VALUEBASE_H

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <exception>
#include <istream>
#include <ostream>

namespace Qel
{
   namespace Json
   {
      namespace ReadHelpers
      {
         class Source;
      }

      enum value_type
      {
         value_null = 0,
         value_object = 1,
         value_array = 2,
         value_string = 3,
         value_number = 4,
         value_boolean = 5,
         value_date = 6
      };

      // A JSON value. A tree is used by one thread at a time; only the shared
      // pointers' counts are guarded.
      class ValueBase
      {
      public:
         virtual ~ValueBase() = default;

         // A new, independent (deep) copy owned by the caller.
         virtual ValueBase *clone() const = 0;

         virtual value_type get_type() const = 0;

         // Writes the value as JSON text; a document is written at level 0.
         virtual void format(std::ostream &out, bool indent = false, int level = 0) const = 0;

         // Replaces the value with one read from in. first is the character
         // the caller already took from the stream (the one that told it
         // which type to build), or 0 when nothing was read for this value.
         // Returns the last character read: the closing quote, bracket or
         // brace, or the terminator after a number, boolean or null. The
         // counters, either of which may be null, advance with every
         // character read. Throws parse_exception.
         virtual char parse(std::istream &in, char first, int *row, int *column) = 0;
      };

      using value_handle = SharedPtr<ValueBase>;

      class parse_exception: public std::exception
      {
      public:
         // "JSON Parsing Exception", then " at (row, column)" when both
         // counters are given, then ": " and the message.
         parse_exception(StrAsc const &message, int const *row, int const *column);

         char const *what() const noexcept override
         { return text.c_str(); }

      private:
         StrAsc text;
      };
   }
}

#endif
