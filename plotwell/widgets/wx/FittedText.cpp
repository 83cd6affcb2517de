/*
 * Shortens a text to a pixel width in the DC's current font; the overload without a width measures
 * the text first.
 */
#include "plotwell/widgets/wx/FittedText.h"

#include <wx/control.h>
#include <wx/dc.h>

#include <algorithm>

namespace Plotwell
{
   wxString FittedText(wxDC &dc, wxString const &text, int text_width, int room)
   {
      if(text_width <= room || text.empty())
         return text;
      // A negative room is treated as 0.
      wxString const cut = wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, std::max(room, 0));
      return cut.empty() ? wxString::FromUTF8("\xE2\x80\xA6") : cut;
   }

   wxString FittedText(wxDC &dc, wxString const &text, int room)
   {
      return FittedText(dc, text, dc.GetTextExtent(text).GetWidth(), room);
   }
}
