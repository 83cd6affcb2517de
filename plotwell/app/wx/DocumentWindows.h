#ifndef PLOTWELL_APP_WX_DOCUMENTWINDOWS_H
#define PLOTWELL_APP_WX_DOCUMENTWINDOWS_H

#include "plotwell/app/iDocumentWindowFactory.h"

#include <wx/defs.h>
#include <wx/aui/tabmdi.h>

namespace Plotwell
{
   // The controller's text and hex views, children of the main window. A
   // view whose file fails to load goes at once, the error to the caller.
   class TDocumentWindowFactory: public iDocumentWindowFactory
   {
   public:
      explicit TDocumentWindowFactory(wxAuiMDIParentFrame *parent): FParent(parent) {}

      iViewForm *OpenTextView(std::string const &Caption, std::string const &Filename) override;
      iViewForm *OpenHexView(std::string const &Caption, std::string const &Filename) override;

   private:
      wxAuiMDIParentFrame *FParent;
   };
}

#endif
