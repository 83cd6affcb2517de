/*
 * Estimates a line from the vertical scroll bar, and scrolls by making the start of a line
 * visible.
 */
#include "settings/panel/TextScroll.h"

#include <wx/textctrl.h>

int scrolled_line(wxTextCtrl const &text)
{
   int const position = text.GetScrollPos(wxVERTICAL);
   int const range = text.GetScrollRange(wxVERTICAL);
   int const lines = text.GetNumberOfLines();
   if(range > 1 && lines > 0)
      return static_cast<int>(static_cast<double>(range) / lines * position);
   return 0;
}

void scroll_to_line(wxTextCtrl &text, int line)
{
   if(line != 0)
      text.ShowPosition(text.XYToPosition(0, line));
}
