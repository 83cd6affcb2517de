#ifndef PLOTWELL_RUNTIME_WX_QELHELP_H
#define PLOTWELL_RUNTIME_WX_QELHELP_H

#include <cstdint>
#include <functional>
#include <string>

#include <wx/menuitem.h>

class wxMenu;
class wxMenuBar;
class wxWindow;

namespace Plotwell
{
   enum class THelpCommand
   {
      Context,
      Index,
      TableOfContents,
      Keyword,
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
   // The book's index searched for the keyword.
   void HelpShowKeyword(std::string const &keyword);

   // Who serves the requests; empty puts the help viewer back. Tests see
   // the requests through it. The keyword is empty but for Keyword.
   using THelpViewer = std::function<void(THelpCommand command, std::int32_t context, std::string const &keyword)>;
   void SetHelpViewer(THelpViewer viewer);

   // A window's help context (0 for none) and keyword (empty for none);
   // forgotten with the window.
   void SetHelpContext(wxWindow *window, std::int32_t context);
   std::int32_t HelpContext(wxWindow const *window);
   void SetHelpKeyword(wxWindow *window, std::string keyword);
   std::string HelpKeyword(wxWindow const *window);

   // A menu item that carries its help context; forms make the items of
   // their menus as these. Plain items have context 0.
   class TQelMenuItem: public wxMenuItem
   {
   public:
      using wxMenuItem::wxMenuItem;
      std::int32_t HelpContext = 0;
   };
   std::int32_t HelpContext(wxMenuItem const *item);

   // The help key on a window: from it up its parents to the first with a
   // context or a keyword, which is shown; nothing when none has either.
   void ShowHelpFrom(wxWindow *window);

   // The context of the item id in a form's menus, as asked from the menu
   // the item is in: the item in the main menu, else the item there that
   // opens that menu; then the same in the pop-up menu. 0 for none.
   std::int32_t MenuHelpContext(wxMenuBar const *mainMenu, wxMenu const *popupMenu, int id, wxMenu const *menu);
   // The help key in a menu: that context is shown, 0 too.
   void ShowHelpFromMenu(wxMenuBar const *mainMenu, wxMenu const *popupMenu, int id, wxMenu const *menu);
}

#endif
