#ifndef PLOTWELL_WIDGETS_WX_FITTEDTEXT_H
#define PLOTWELL_WIDGETS_WX_FITTEDTEXT_H

#include <wx/string.h>

class wxDC;

namespace Plotwell
{
   // A text as it fits a room of pixels in the DC's font: whole when its
   // width (measured by the caller) fits, else cut with an ellipsis at its
   // end, so that no value is cut without a sign. A room too narrow even
   // for the ellipsis still gets it, clipped.
   wxString FittedText(wxDC &dc, wxString const &text, int text_width, int room);
   wxString FittedText(wxDC &dc, wxString const &text, int room);
}

#endif
