#ifndef PLOTWELL_APP_WX_VIEWFORM_H
#define PLOTWELL_APP_WX_VIEWFORM_H

#include "plotwell/app/iViewForm.h"
#include "plotwell/runtime/wx/QelForm.h"

#include <wx/aui/tabmdi.h>

#include <pugixml.hpp>

#include <string>

namespace Plotwell
{
   // The base of the document windows of the main window: the table window
   // and the text and hex views, each a child of its tabbed frame.
   class TViewForm: public TQelForm<wxAuiMDIChildFrame>, public iViewForm
   {
   public:
      TViewForm(wxAuiMDIParentFrame *parent, wxString const &title, wxString const &name):
         TQelForm<wxAuiMDIChildFrame>(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
            wxDEFAULT_FRAME_STYLE, name)
      {
      }

      std::string GetFilename() override = 0;
      void WriteToXMLFile(pugi::xml_node node) override = 0;
      void LoadFromXMLFile(pugi::xml_node node) override = 0;
      // As the user closes it: the window may still refuse.
      void Close() override { wxAuiMDIChildFrame::Close(false); }
   };
}

#endif
