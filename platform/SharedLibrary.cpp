/*
 * Wraps one dlopen handle with a single owner: moving hands it over and leaves the source empty,
 * and closing twice does nothing the second time.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace platform
{
   SharedLibrary::SharedLibrary(std::string const &file)
   {
      // RTLD_NOW makes unresolved functions fail here, not at their first call.
      handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
      if(handle == nullptr)
      {
         char const *why = ::dlerror();
         failure = why != nullptr ? why : "cannot load " + file;
      }
   }

   SharedLibrary::~SharedLibrary() { close(); }

   SharedLibrary::SharedLibrary(SharedLibrary &&other) noexcept:
      handle(std::exchange(other.handle, nullptr)), failure(std::move(other.failure))
   {
   }

   SharedLibrary &SharedLibrary::operator=(SharedLibrary &&other) noexcept
   {
      if(this != &other)
      {
         close();
         handle = std::exchange(other.handle, nullptr);
         failure = std::move(other.failure);
      }
      return *this;
   }

   void *SharedLibrary::symbol(char const *name) const noexcept
   {
      // dlsym would take a null handle as a request to search the default scope, not as an error.
      if(handle == nullptr)
         return nullptr;
      return ::dlsym(handle, name);
   }

   void SharedLibrary::close() noexcept
   {
      if(handle != nullptr)
         ::dlclose(std::exchange(handle, nullptr));
   }
}
