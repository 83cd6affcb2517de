#ifndef PLOTWELL_RUNTIME_WX_QELHELP_H
#define PLOTWELL_RUNTIME_WX_QELHELP_H

#include <cstdint>
#include <functional>
#include <string>

class wxWindow;

namespace Plotwell
{
   enum class THelpCommand
   {
      Context,
      Index,
      TableOfContents,
   };

   // The program's help book, set once at start-up. A ".chm" name is read
   // as the HTML help book of the same name with ".htb": the toolkit reads
   // no compiled help.
   void SetHelpFile(std::string path);
   std::string const &HelpFile();
   // The book actually opened, empty when there is none on disk.
   std::string HelpBook();

   // No book: nothing happens.
   void HelpShowContext(std::int32_t context);
   void HelpShowIndex();
   void HelpShowTableOfContents();

   // Who serves the requests; empty puts the help viewer back. Tests see
   // the requests through it.
   using THelpViewer = std::function<void(THelpCommand command, std::int32_t context)>;
   void SetHelpViewer(THelpViewer viewer);

   // A window's help context, 0 for none; forgotten with the window.
   void SetHelpContext(wxWindow *window, std::int32_t context);
   std::int32_t HelpContext(wxWindow const *window);

   // The help key: from the window up its parents to the first with a
   // context, which is shown; nothing when none has one.
   void ShowHelpFrom(wxWindow *window);
}

#endif
