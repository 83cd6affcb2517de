/*
 * Turns a type_info into a bare class name by demangling it and cutting the qualifier; if
 * demangling fails, the raw name goes through the same cut.
 */
#include "plotwell/runtime/TObject.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Plotwell
{
   std::string ClassNameOf(std::type_info const &type)
   {
      int status = 0;
      std::unique_ptr<char, void (*)(void *)> demangled(
         abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
      std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
      // Template arguments may hold "::" too; only the qualifier before them goes.
      std::size_t const open = name.find('<');
      // Without a "<" the search covers the whole name: in "Plotwell::TObserver" the "::" is at 8,
      // so 10 characters go.
      std::size_t const last = name.rfind("::", open);
      if(last != std::string::npos)
         name.erase(0, last + 2);
      return name;
   }
}
