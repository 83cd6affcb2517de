/*
 * Builds the message for use of a null pointer: a fixed text, the kind, then the demangled type
 * name, or the raw one when demangling fails.
 */
#include "core/SharedPtr.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Qel::SharedPtrHelpers
{
   std::uint32_t format_null_text(
      char *buffer, std::uint32_t buffer_size, std::type_info const &type, char const *kind)
   {
      int status = 0;
      // __cxa_demangle returns malloc memory, hence std::free.
      std::unique_ptr<char, void (*)(void *)> demangled(
         abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
      char const *name = (status == 0 && demangled) ? demangled.get() : type.name();
      std::uint32_t len = 0;
      auto copy = [&](char const *s) {
         // Keeps the last byte for the terminator.
         while(*s != 0 && len + 1 < buffer_size)
            buffer[len++] = *s++;
      };
      copy("attempt to reference null pointer of type ");
      copy(kind);
      copy(name);
      buffer[len] = 0;
      return len;
   }
}
