/*
 * Routes text lookups and form translation to one installed lookup object, or falls back to the
 * built-in defaults. The pointer is borrowed: whoever installs an object has to take it away
 * before destroying it.
 */
#include "plotwell/runtime/StringLookup.h"

#include "plotwell/runtime/Exceptions.h"

#include <atomic>

namespace Plotwell
{
   namespace
   {
      // Looked at by lookups on worker threads too.
      std::atomic<iStringLookup *> current{nullptr};
   }

   void SetStringLookup(iStringLookup *lookup) noexcept
   {
      current = lookup;
   }

   iStringLookup *GetStringLookup() noexcept
   {
      return current;
   }

   std::string getStr(std::string_view id, std::string_view context, std::string_view Default)
   {
      // Read once, so the test and the call use the same pointer.
      iStringLookup *const lookup = current.load();
      return lookup != nullptr ? lookup->getString(id, context, Default) : std::string(Default);
   }

   std::string getStrFormat(std::string_view id, std::string_view context, std::string_view Default,
      std::initializer_list<TFormatArg> args)
   {
      std::string const text = getStr(id, context, Default);
      try
      {
         return Format(text, args);
      }
      catch(EConvertError const &)
      {
         // Only the translation gets a second chance: an EConvertError from the default itself
         // goes on to the caller, so the default has to fit the arguments.
         return Format(Default, args);
      }
   }

   void fillForm(wxWindow *form, std::string_view context)
   {
      if(iStringLookup *const lookup = current.load())
         lookup->fillForm(form, context);
   }
}
