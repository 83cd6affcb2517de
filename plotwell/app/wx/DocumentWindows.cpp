#include "plotwell/app/wx/DocumentWindows.h"

#include "plotwell/app/wx/MDIHexForm.h"
#include "plotwell/app/wx/MDITextForm.h"

namespace Plotwell
{
   namespace
   {
      template <class Form, class Load>
      iViewForm *Open(wxAuiMDIParentFrame *parent, std::string const &caption, Load &&load)
      {
         auto *const form = new Form(parent);
         form->SetTitle(wxString::FromUTF8(caption));
         try
         {
            load(*form);
         }
         catch(...)
         {
            form->Discard();
            throw;
         }
         return form;
      }
   }

   iViewForm *TDocumentWindowFactory::OpenTextView(std::string const &Caption, std::string const &Filename)
   {
      return Open<TMDITextForm>(FParent, Caption, [&](TMDITextForm &form) { form.LoadFile(Filename); });
   }

   iViewForm *TDocumentWindowFactory::OpenHexView(std::string const &Caption, std::string const &Filename)
   {
      return Open<TMDIHexForm>(FParent, Caption, [&](TMDIHexForm &form) { form.ViewFileAsHex(Filename); });
   }
}
