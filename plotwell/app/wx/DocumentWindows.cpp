/*
 * Opens the controller's document windows, each given its host and title before its file is
 * loaded. Text and hex views share one template, which removes the window and passes the error on
 * when the load throws. A table window closes itself, so there the form's state after the load
 * decides between the form and null.
 */
#include "plotwell/app/wx/DocumentWindows.h"

#include "plotwell/app/wx/MDIChild.h"
#include "plotwell/app/wx/MDIHexForm.h"
#include "plotwell/app/wx/MDITextForm.h"
#include "plotwell/runtime/TextEncoding.h"

namespace Plotwell
{
   namespace
   {
      template <class Form, class Load>
      iViewForm *Open(wxAuiMDIParentFrame *parent, iDocumentHost *host, std::string const &caption, Load &&load)
      {
         auto *const form = new Form(parent);
         form->SetHost(host);
         form->SetTitle(wxString::FromUTF8(Utf8OrCp1252(caption)));
         try
         {
            load(*form);
         }
         catch(...)
         {
            // Discard rather than a plain close: End then sends no closing notice and adds the
            // failed file to no recent list.
            form->Discard();
            throw;
         }
         return form;
      }
   }

   iViewForm *TDocumentWindowFactory::OpenTextView(std::string const &Caption, std::string const &Filename)
   {
      return Open<TMDITextForm>(FParent, FHost, Caption, [&](TMDITextForm &form) { form.LoadFile(Filename); });
   }

   iViewForm *TDocumentWindowFactory::OpenHexView(std::string const &Caption, std::string const &Filename)
   {
      return Open<TMDIHexForm>(FParent, FHost, Caption, [&](TMDIHexForm &form) { form.ViewFileAsHex(Filename); });
   }

   iViewForm *TDocumentWindowFactory::OpenTableWindow(std::string const &Caption, TTableLoad const &Load)
   {
      auto *const form = new TMDIChild(FParent);
      form->SetHost(FHost);
      form->SetTitle(wxString::FromUTF8(Utf8OrCp1252(Caption)));
      // It closes itself when the load fails or opens nothing.
      form->LoadFile(Load.Filename, Load.FSLFilename, Load.ArrayID, Load.FileType, Load.Delimiter, Load.HeaderLines,
         Load.TimeString, Load.HeaderLine);
      // Null tells the caller that no window stays. A load that throws does not get here: its
      // error goes straight to the caller.
      if(form->Closing() || form->GetViewFile() == nullptr)
         return nullptr;
      return form;
   }
}
