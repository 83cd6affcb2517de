#ifndef PLATFORM_SHAREDLIBRARY_H
#define PLATFORM_SHAREDLIBRARY_H

#include <string>

namespace platform
{
   // A loaded shared module in place of a Windows library handle (dlopen):
   // a name without "/" is searched as the loader searches, a path is taken
   // as it stands. Frees the module when it goes. Any thread.
   class SharedLibrary
   {
   public:
      SharedLibrary() = default;
      explicit SharedLibrary(std::string const &file);
      ~SharedLibrary();
      SharedLibrary(SharedLibrary &&other) noexcept;
      SharedLibrary &operator=(SharedLibrary &&other) noexcept;
      SharedLibrary(SharedLibrary const &) = delete;
      SharedLibrary &operator=(SharedLibrary const &) = delete;

      bool loaded() const noexcept { return handle != nullptr; }
      // The loader's reason when the module did not load.
      std::string const &error() const noexcept { return failure; }
      // The address of an export; null when not loaded or no such export.
      void *symbol(char const *name) const noexcept;
      void close() noexcept;

   private:
      void *handle = nullptr;
      std::string failure;
   };

   // The export as a function pointer of the caller's type.
   template <class Function>
   Function library_function(SharedLibrary const &library, char const *name) noexcept
   {
      return reinterpret_cast<Function>(library.symbol(name));
   }
}

#endif
