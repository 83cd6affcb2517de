/*
 * A byte container over DynBuff that takes its input through untyped pointers, casts it to
 * unsigned char and leaves storage and growth to the base class.
 */
#ifndef CORE_STRBIN_H
#define CORE_STRBIN_H

#include "core/DynBuff.h"

#include <cstdint>

namespace Qel
{
   // A run of bytes; not terminated.
   class StrBin: public DynBuff<unsigned char>
   {
   public:
      StrBin()
      { }
      StrBin(void const *data, std::uint32_t len)
      { DynBuff::append(static_cast<unsigned char const *>(data), len); }

      using DynBuff::append;
      void append(unsigned char byte)
      { append_char(byte); }
      void append(void const *data, std::uint32_t len)
      { DynBuff::append(static_cast<unsigned char const *>(data), len); }

      // As StrAsc::find, over bytes.
      std::uint32_t find(
         void const *pattern, std::uint32_t pattern_len, std::uint32_t start = 0,
         bool case_sensitive = true) const
      {
         // Case counts unless the caller passes false, the reverse of StrAsc::find, whose shorter
         // forms ignore case by default.
         return BuffHelpers::find_run(
            storage_, length_, static_cast<unsigned char const *>(pattern), pattern_len, start,
            case_sensitive);
      }
   };
}

#endif
