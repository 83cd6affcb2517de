/*
 * Turns a help request from a window or a menu into a page of the help book. Contexts and keywords
 * are stored per window in a shared map; a menu item carries its own context. The help key's entry
 * points search these, from the focused window outwards or from the highlighted item to the item
 * that opened its menu, and pass the result to Request. Request prefers the installed viewer and
 * otherwise opens the book through one shared controller, which lives until the help file is set
 * again.
 */
#include "plotwell/runtime/wx/QelHelp.h"

#include "plotwell/runtime/Trace.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>

namespace Plotwell
{
   namespace
   {
      struct TWindowHelp
      {
         std::int32_t Context = 0;
         std::string Keyword;
      };

      std::string helpFile;
      THelpViewer viewer;
      // Keyed by address: an entry must go when its window is destroyed, or a new window at the
      // same address would inherit its help.
      std::unordered_map<wxWindow const *, TWindowHelp> windowHelp;

      TWindowHelp &HelpOf(wxWindow *window)
      {
         auto const found = windowHelp.find(window);
         if(found != windowHelp.end())
            return found->second;
         // Bound only when the window has no entry yet, so setting context and then keyword binds
         // once. Destroy events also travel up from children; without the comparison, a dying
         // child would erase its parent's entry.
         window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent &event) {
            if(event.GetWindow() == window)
               windowHelp.erase(window);
            event.Skip();
         });
         return windowHelp[window];
      }

      TWindowHelp const *FindHelp(wxWindow const *window)
      {
         auto const found = windowHelp.find(window);
         return found == windowHelp.end() ? nullptr : &found->second;
      }

      // The item whose submenu is menu, searched in and below in.
      wxMenuItem const *OpenerIn(wxMenu const *in, wxMenu const *menu)
      {
         // A plain item has a null submenu, which ends the recursion here. The test on menu
         // matters too: a null menu would otherwise match the first item without a submenu.
         if(in == nullptr || menu == nullptr)
            return nullptr;
         for(wxMenuItem const *item: in->GetMenuItems())
         {
            wxMenu const *const sub = item->GetSubMenu();
            if(sub == menu)
               return item;
            if(wxMenuItem const *found = OpenerIn(sub, menu))
               return found;
         }
         return nullptr;
      }

      // The lists of the help window's pages are made at the size of no
      // names and stand on pages laid out only when shown; the toolkit
      // places them once as made, before any sizer runs, and refuses a list
      // smaller than its scroll bars. Each gets its best size first.
      void SizeLists(wxWindow *window)
      {
         for(wxWindow *child: window->GetChildren())
         {
            if(dynamic_cast<wxListBox *>(child) != nullptr)
            {
               child->InvalidateBestSize();
               wxSize size = child->GetSize();
               // IncTo only enlarges, each dimension by itself: a list of 20 by 100 with a best
               // size of 80 by 60 becomes 80 by 100.
               size.IncTo(child->GetBestSize());
               child->SetSize(size);
            }
            SizeLists(child);
         }
      }

      class THelpController: public wxHtmlHelpController
      {
      public:
         using wxHtmlHelpController::wxHtmlHelpController;

      protected:
         // The base call builds the frame with its pages, so the lists exist by the time they are
         // sized.
         wxHtmlHelpFrame *CreateHelpFrame(wxHtmlHelpData *data) override
         {
            wxHtmlHelpFrame *const frame = wxHtmlHelpController::CreateHelpFrame(data);
            SizeLists(frame);
            return frame;
         }
      };

      std::unique_ptr<wxHtmlHelpController> &Controller()
      {
         static std::unique_ptr<wxHtmlHelpController> controller;
         return controller;
      }

      wxHtmlHelpController *OpenBook()
      {
         std::string const book = HelpBook();
         if(book.empty())
            return nullptr;
         // A book is a zip archive: without the archive handler the
         // toolkit opens none and says nothing.
         static bool const archives = [] {
            // Done once per process, since handlers are registered globally; the file system takes
            // ownership of the object.
            wxFileSystem::AddHandler(new wxArchiveFSHandler);
            return true;
         }();
         (void)archives;
         auto &controller = Controller();
         if(!controller)
         {
            controller = std::make_unique<THelpController>(wxHF_DEFAULT_STYLE);
            if(!controller->AddBook(wxFileName(wxString::FromUTF8(book))))
            {
               // A controller without its book is not kept, so the next request tries to open it
               // again.
               controller.reset();
               return nullptr;
            }
         }
         return controller.get();
      }

      void Request(THelpCommand command, std::int32_t context, std::string const &keyword = {})
      {
         // An installed viewer takes the request before the book is looked for, so it works
         // without a help file.
         if(viewer)
         {
            viewer(command, context, keyword);
            return;
         }
         wxHtmlHelpController *const help = OpenBook();
         if(help == nullptr)
            return;
         switch(command)
         {
         case THelpCommand::Context: help->Display(static_cast<int>(context)); break;
         case THelpCommand::Index: help->DisplayIndex(); break;
         case THelpCommand::TableOfContents: help->DisplayContents(); break;
         case THelpCommand::Keyword: help->KeywordSearch(wxString::FromUTF8(keyword), wxHELP_SEARCH_INDEX); break;
         }
      }
   }

   void SetHelpFile(std::string path)
   {
      helpFile = std::move(path);
      // OpenBook reuses an existing controller without comparing paths; dropping it here makes the
      // next request open the new book.
      Controller().reset();
   }

   std::string const &HelpFile()
   {
      return helpFile;
   }

   // The path of the book to open, or empty when none is set or no regular file is there.
   // "guide.CHM" is looked for as "guide.htb"; other extensions stay as they are.
   std::string HelpBook()
   {
      if(helpFile.empty())
         return {};
      std::filesystem::path book(helpFile);
      std::string ext = book.extension().string();
      for(char &c: ext)
         if(c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
      if(ext == ".chm")
         book.replace_extension(".htb");
      // With the error code, a path that can't be examined counts as no book instead of throwing.
      std::error_code ec;
      return std::filesystem::is_regular_file(book, ec) ? book.string() : std::string();
   }

   void HelpShowContext(std::int32_t context)
   {
      trace("HelpShowContext: contextID=" + std::to_string(context));
      Request(THelpCommand::Context, context);
   }

   void HelpShowIndex()
   {
      Request(THelpCommand::Index, 0);
   }

   void HelpShowTableOfContents()
   {
      Request(THelpCommand::TableOfContents, 0);
   }

   void SetHelpViewer(THelpViewer v)
   {
      viewer = std::move(v);
   }

   void HelpShowKeyword(std::string const &keyword)
   {
      Request(THelpCommand::Keyword, 0, keyword);
   }

   void SetHelpContext(wxWindow *window, std::int32_t context)
   {
      if(window != nullptr)
         HelpOf(window).Context = context;
   }

   std::int32_t HelpContext(wxWindow const *window)
   {
      TWindowHelp const *const help = FindHelp(window);
      return help == nullptr ? 0 : help->Context;
   }

   void SetHelpKeyword(wxWindow *window, std::string keyword)
   {
      if(window != nullptr)
         HelpOf(window).Keyword = std::move(keyword);
   }

   std::string HelpKeyword(wxWindow const *window)
   {
      TWindowHelp const *const help = FindHelp(window);
      return help == nullptr ? std::string() : help->Keyword;
   }

   std::int32_t HelpContext(wxMenuItem const *item)
   {
      // The cast gives null for a null item as well as for a plain one, so callers pass failed
      // searches straight in and get 0.
      auto const *const own = dynamic_cast<TQelMenuItem const *>(item);
      return own == nullptr ? 0 : own->HelpContext;
   }

   namespace
   {
      void ShowHelp(std::int32_t context, std::string const &keyword)
      {
         trace("contextID =" + std::to_string(context));
         trace("helpKeyword=" + keyword);
         // A keyword wins over a context. With neither, context 0 is still requested.
         if(!keyword.empty())
         {
            trace("HelpKeyword: HelpKeyword=" + keyword);
            HelpShowKeyword(keyword);
         }
         else
            HelpShowContext(context);
      }

      std::int32_t ContextIn(wxMenu const *in, int id, wxMenu const *menu)
      {
         if(in == nullptr)
            return 0;
         if(std::int32_t const byId = HelpContext(in->FindItem(id)))
            return byId;
         return HelpContext(OpenerIn(in, menu));
      }
   }

   void ShowHelpFrom(wxWindow *window)
   {
      trace("WMHelp");
      trace("iContextType = HELPINFO_WINDOW, hItemHandle ="
         + std::to_string(reinterpret_cast<std::uintptr_t>(window != nullptr ? window->GetHandle() : nullptr)));
      // The nearest window with help answers: a field without any, in a panel with context 120,
      // shows 120. An entry holding 0 and no keyword is passed over like a missing one.
      for(wxWindow *w = window; w != nullptr; w = w->GetParent())
         if(TWindowHelp const *const help = FindHelp(w); help != nullptr && (help->Context != 0 || !help->Keyword.empty()))
         {
            ShowHelp(help->Context, help->Keyword);
            return;
         }
      trace("control = nil");
   }

   // The item's own context comes first, then that of the item opening the menu; the main menu is
   // tried for both before the popup. An item with 0 in a submenu whose opener has 300 gives 300.
   // The result is 0 when nothing matches.
   std::int32_t MenuHelpContext(wxMenuBar const *mainMenu, wxMenu const *popupMenu, int id, wxMenu const *menu)
   {
      if(mainMenu != nullptr)
      {
         if(std::int32_t const byId = HelpContext(mainMenu->FindItem(id)))
            return byId;
         for(std::size_t i = 0; i < mainMenu->GetMenuCount(); ++i)
            if(std::int32_t const byMenu = HelpContext(OpenerIn(mainMenu->GetMenu(i), menu)))
               return byMenu;
      }
      return ContextIn(popupMenu, id, menu);
   }

   void ShowHelpFromMenu(wxMenuBar const *mainMenu, wxMenu const *popupMenu, int id, wxMenu const *menu)
   {
      trace("WMHelp");
      trace("iContextType <> HELPINFO_WINDOW");
      ShowHelp(MenuHelpContext(mainMenu, popupMenu, id, menu), {});
   }
}
