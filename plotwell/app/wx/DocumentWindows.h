#ifndef PLOTWELL_APP_WX_DOCUMENTWINDOWS_H
#define PLOTWELL_APP_WX_DOCUMENTWINDOWS_H

#include "plotwell/app/iDocumentHost.h"
#include "plotwell/app/iDocumentWindowFactory.h"

#include <wx/defs.h>
#include <wx/aui/tabmdi.h>

namespace Plotwell
{
   // The controller's table windows and text and hex views, children of
   // the main window, each given the host it reaches the main window by
   // (none: the windows show no progress and run no command). A window
   // whose file fails to load goes, the error to the caller.
   class TDocumentWindowFactory: public iDocumentWindowFactory
   {
   public:
      TDocumentWindowFactory(wxAuiMDIParentFrame *parent, iDocumentHost *host): FParent(parent), FHost(host) {}

      iViewForm *OpenTextView(std::string const &Caption, std::string const &Filename) override;
      iViewForm *OpenHexView(std::string const &Caption, std::string const &Filename) override;
      iViewForm *OpenTableWindow(std::string const &Caption, TTableLoad const &Load) override;

   private:
      wxAuiMDIParentFrame *FParent;
      iDocumentHost *FHost;
   };
}

#endif
