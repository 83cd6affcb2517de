#ifndef PLOTWELL_RUNTIME_STRINGLOOKUP_H
#define PLOTWELL_RUNTIME_STRINGLOOKUP_H

#include "plotwell/runtime/Formatter.h"

#include <initializer_list>
#include <string>
#include <string_view>

// The toolkit's window class; only pointers to it pass through here.
class wxWindow;

namespace Plotwell
{
   // What the string loader offers the rest of the viewer: texts by id and
   // context, and the translation of a form in place. The loader installs
   // itself while it exists; without one every text is its built-in
   // default and forms keep their texts.
   class iStringLookup
   {
   public:
      virtual std::string getString(std::string_view id, std::string_view context, std::string_view Default) = 0;
      virtual void fillForm(wxWindow *form, std::string_view context) = 0;

   protected:
      ~iStringLookup() = default;
   };

   // Null takes the loader away. Main thread only; getStr may run on any
   // thread while the loader exists.
   void SetStringLookup(iStringLookup *lookup) noexcept;
   iStringLookup *GetStringLookup() noexcept;

   // The current language's text, or the default without a loader.
   std::string getStr(std::string_view id, std::string_view context, std::string_view Default);

   // getStr's text as the format of the arguments ("%s is too large."). A
   // translation whose placeholders do not fit them falls back to the
   // default, so a faulty language file never costs the message.
   std::string getStrFormat(std::string_view id, std::string_view context, std::string_view Default,
      std::initializer_list<TFormatArg> args);

   // Translates the form's texts; nothing without a loader. An empty context
   // is the form's own name (the loader knows it).
   void fillForm(wxWindow *form, std::string_view context = {});
}

#endif
