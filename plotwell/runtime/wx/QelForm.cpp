/*
 * Connects the forms to the desktop: it restores and raises windows, holds the reading direction
 * and gives display rectangles as TFormBounds. The direction is its only stored state; displays
 * are asked afresh on each call.
 */
#include "plotwell/runtime/wx/QelForm.h"

#include <wx/toplevel.h>

namespace Plotwell
{
   bool ForceForegroundWindow(wxWindow *w)
   {
      if(w == nullptr)
         return false;
      auto *const top = dynamic_cast<wxTopLevelWindow *>(w);
      if(top != nullptr && top->IsIconized())
         top->Iconize(false);
      if(top != nullptr && top->IsActive())
         return true;
      w->Raise();
      // The answer is read right after the request, so it can be false although the desktop
      // activates the window a moment later. For a child window, its top-level parent counts.
      return top != nullptr ? top->IsActive() : wxGetTopLevelParent(w) == wxGetActiveWindow();
   }

   namespace
   {
      wxLayoutDirection layoutDirection = wxLayout_Default;
   }

   void SetApplicationLayoutDirection(wxLayoutDirection direction)
   {
      layoutDirection = direction;
   }

   wxLayoutDirection ApplicationLayoutDirection()
   {
      if(layoutDirection != wxLayout_Default || wxTheApp == nullptr)
         return layoutDirection;
      return wxTheApp->GetLayoutDirection();
   }

   std::vector<TFormBounds> DisplayBounds()
   {
      std::vector<TFormBounds> bounds;
      for(unsigned i = 0; i < wxDisplay::GetCount(); ++i)
      {
         wxRect const r = wxDisplay(i).GetGeometry();
         bounds.push_back({r.x, r.y, r.width, r.height});
      }
      return bounds;
   }

   TFormBounds PrimaryScreenBounds()
   {
      wxRect const r = wxDisplay().GetGeometry();
      return {r.x, r.y, r.width, r.height};
   }
}
