/*
 * Copies the desktop theme's colours into the chart's own colour table and derives the active
 * style's five colours from the theme, reading each as plain red, green and blue.
 */
#include "plotwell/graphs/chart/wx/SystemColours.h"

#include <wx/settings.h>

namespace Plotwell::Chart
{
   namespace
   {
      TColor rgb_of(wxColour const &colour)
      {
         return RGBColor(colour.Red(), colour.Green(), colour.Blue());
      }

      TColor theme(wxSystemColour which)
      {
         return rgb_of(wxSystemSettings::GetColour(which));
      }
   }

   void LoadSystemColours()
   {
      // The toolkit numbers its system colours as the table does.
      static_assert(wxSYS_COLOUR_BTNFACE == 15 && wxSYS_COLOUR_INFOBK == 24 && wxSYS_COLOUR_MENUBAR == 30);
      // One index serves as table slot and as toolkit colour number; the assertion above pins
      // three of them, so a shifted numbering stops the build.
      for(int index = 0; index < SystemColorCount; ++index)
         SetSystemColorValue(index, theme(static_cast<wxSystemColour>(index)));
   }

   ActiveStyleColours ActiveStyle()
   {
      ActiveStyleColours style;
      TColor const face = theme(wxSYS_COLOUR_BTNFACE);
      style.ToolBarGradientBase = GetShadowColor(face, 20);
      style.ToolBarGradientEnd = GetShadowColor(face, -15);
      style.Panel = face;
      style.HotButton = GetShadowColor(theme(wxSYS_COLOUR_HIGHLIGHT), 60);
      style.GridItemText = theme(wxSYS_COLOUR_WINDOWTEXT);
      return style;
   }
}
