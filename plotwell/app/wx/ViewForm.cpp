/*
 * Draws a window's small picture once and uses it twice, as the window's icon and on its notebook
 * tab.
 */
#include "plotwell/app/wx/ViewForm.h"

#include <wx/dcmemory.h>

namespace Plotwell
{
   void TViewForm::ShowIcon(std::function<void(wxDC &dc)> const &draw)
   {
      wxBitmap picture(16, 16);
      {
         // The inner scope ends the DC, which releases the bitmap before it is copied.
         wxMemoryDC dc(picture);
         dc.SetBackground(*wxWHITE_BRUSH);
         dc.Clear();
         draw(dc);
      }
      wxIcon icon;
      icon.CopyFromBitmap(picture);
      SetIcon(icon);
      if(wxAuiMDIParentFrame *const parent = GetMDIParentFrame())
         if(wxAuiNotebook *const book = parent->GetNotebook())
         {
            int const page = book->GetPageIndex(this);
            if(page != wxNOT_FOUND)
               book->SetPageBitmap(static_cast<std::size_t>(page), picture);
         }
   }
}
