#ifndef PLOTWELL_APP_WX_VIEWFORM_H
#define PLOTWELL_APP_WX_VIEWFORM_H

#include "plotwell/app/MainFormRules.h"
#include "plotwell/app/iDocumentHost.h"
#include "plotwell/app/iViewForm.h"
#include "plotwell/runtime/wx/QelForm.h"

#include <wx/aui/tabmdi.h>
#include <wx/dc.h>

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace Plotwell
{
   // The base of the document windows of the main window: the table window
   // and the text and hex views, each a child of its tabbed frame. What the
   // frame's commands ask of the active one is here.
   class TViewForm: public TQelForm<wxAuiMDIChildFrame>, public iViewForm
   {
   public:
      TViewForm(wxAuiMDIParentFrame *parent, wxString const &title, wxString const &name):
         TQelForm<wxAuiMDIChildFrame>(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
            wxDEFAULT_FRAME_STYLE, name)
      {
         // The frame sees each key before the window does (its F1, F8 and
         // F12 come first); what it leaves goes on here as it would.
         Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &event) {
            if(wxAuiMDIParentFrame *const frame = GetMDIParentFrame())
            {
               wxKeyEvent preview(event);
               preview.SetEventObject(frame);
               if(frame->GetEventHandler()->ProcessEvent(preview))
                  return;
            }
            event.Skip();
         });
      }

      std::string GetFilename() override = 0;
      void WriteToXMLFile(pugi::xml_node node) override = 0;
      void LoadFromXMLFile(pugi::xml_node node) override = 0;
      // As the user closes it: the window may still refuse.
      void Close() override { wxAuiMDIChildFrame::Close(false); }

      virtual TWindowKind Kind() const = 0;
      // The selections a table's grid holds.
      virtual std::int32_t SelectionCount() { return 0; }
      // A text view's memo holds selected text.
      virtual bool HasSelectedText() { return false; }
      // A text view reads its file again (a table's file reloads through the
      // frame; a hex view is not refreshed).
      virtual void Reload() {}

      // The main window as its windows know it; none for a window alone.
      // The factory sets it before the window loads.
      void SetHost(iDocumentHost *host) noexcept { FHost = host; }
      iDocumentHost *Host() const noexcept { return FHost; }

   protected:
      // The window's icon, shown on its tab too: what draw puts on a white
      // square of 16 pixels.
      void ShowIcon(std::function<void(wxDC &dc)> const &draw);

   private:
      iDocumentHost *FHost = nullptr;
   };
}

#endif
