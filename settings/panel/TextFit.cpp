/*
 * Asks the control itself how large it must be for a given text and keeps the answer as its
 * minimum size. Widths only grow, once at the call and again at creation, while heights follow the
 * lines both ways. The parent is laid out again after a change of height or a growth at creation.
 */
#include "settings/panel/TextFit.h"

#include <wx/textctrl.h>

namespace
{
   void lay_out_parent(wxWindow &window)
   {
      if(wxWindow *parent = window.GetParent())
      {
         parent->Layout();
         parent->FitInside();
      }
   }

   // True when the minimum grew.
   bool widen(wxTextCtrl &text, wxString const &widest)
   {
      wxSize min = text.GetMinSize();
      int const width = width_for_text(text, widest);
      if(min.GetWidth() >= width)
         return false;
      min.SetWidth(width);
      text.SetMinSize(min);
      return true;
   }
}

int width_for_text(wxTextCtrl const &text, wxString const &value)
{
   return text.GetSizeFromTextSize(text.GetTextExtent(value).GetWidth()).GetWidth();
}

void fit_width_to(wxTextCtrl &text, wxString const &widest)
{
   widen(text, widest);
   // GTK knows an entry's margins only once it is realized
   text.Bind(wxEVT_CREATE, [&text, widest](wxWindowCreateEvent &event) {
      // The handler sits on the control it refers to, so the reference cannot outlive it; the text
      // is held by copy.
      event.Skip();
      if(event.GetWindow() == &text && widen(text, widest))
         lay_out_parent(text);
   });
}

void fit_height_to_lines(wxTextCtrl &text)
{
   if(!text.IsMultiLine())
      return;
   wxSize min = text.GetMinSize();
   // Only the height is used, so the text width passed is 0.
   int const height = text.GetSizeFromTextSize(0).GetHeight();
   if(min.GetHeight() == height)
      return;
   min.SetHeight(height);
   text.SetMinSize(min);
   lay_out_parent(text);
}
