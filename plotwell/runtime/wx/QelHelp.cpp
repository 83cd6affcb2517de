#include "plotwell/runtime/wx/QelHelp.h"

#include "plotwell/runtime/Trace.h"

#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/window.h>

#include <filesystem>
#include <memory>
#include <unordered_map>

namespace Plotwell
{
   namespace
   {
      std::string helpFile;
      THelpViewer viewer;
      std::unordered_map<wxWindow const *, std::int32_t> contexts;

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
         auto &controller = Controller();
         if(!controller)
         {
            controller = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE);
            if(!controller->AddBook(wxFileName(wxString::FromUTF8(book))))
            {
               controller.reset();
               return nullptr;
            }
         }
         return controller.get();
      }

      void Request(THelpCommand command, std::int32_t context)
      {
         if(viewer)
         {
            viewer(command, context);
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
         }
      }
   }

   void SetHelpFile(std::string path)
   {
      helpFile = std::move(path);
      Controller().reset();
   }

   std::string const &HelpFile()
   {
      return helpFile;
   }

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

   void SetHelpContext(wxWindow *window, std::int32_t context)
   {
      if(window == nullptr)
         return;
      bool const known = contexts.count(window) != 0;
      contexts[window] = context;
      if(!known)
         window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent &event) {
            if(event.GetWindow() == window)
               contexts.erase(window);
            event.Skip();
         });
   }

   std::int32_t HelpContext(wxWindow const *window)
   {
      auto const found = contexts.find(window);
      return found == contexts.end() ? 0 : found->second;
   }

   void ShowHelpFrom(wxWindow *window)
   {
      trace("WMHelp");
      for(wxWindow *w = window; w != nullptr; w = w->GetParent())
      {
         if(std::int32_t const context = HelpContext(w))
         {
            trace("contextID =" + std::to_string(context));
            HelpShowContext(context);
            return;
         }
      }
      trace("control = nil");
   }
}
