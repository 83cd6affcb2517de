/*
 * Builds the HTML page of a tool tip from two colours and a text, and picks the corner where its
 * window goes, keeping no state between calls.
 */
#include "zarvelgraph/canvas/logic/TooltipPage.h"

namespace Shapes
{
   Qel::StrAsc TooltipPage::html_colour(Rgb colour)
   {
      static char const digits[] = "0123456789ABCDEF";
      Qel::StrAsc result("#");
      for(unsigned char part: {colour.red, colour.green, colour.blue})
      {
         result += digits[part >> 4];
         result += digits[part & 0x0F];
      }
      return result;
   }

   Qel::StrAsc TooltipPage::make(Rgb background, Rgb text_colour, Qel::StrAsc const &text)
   {
      Qel::StrAsc page("<body ");
      page += "bgcolor=\"";
      page += html_colour(background);
      page += "\">";
      page += "<font color=\"";
      page += html_colour(text_colour);
      page += "\">";
      page += text;
      page += "</font>";
      page += "</body>";
      return page;
   }

   ScreenPoint TooltipPage::place(ScreenPoint pointer, int width, int height, ScreenRect const &parent)
   {
      ScreenPoint corner = pointer;
      // The far corner is the last pixel covered, hence the - 1: 100 pixels from x = 500 end at
      // 599, inside a right edge of 600. Both moves are tried, whichever edge was crossed.
      if(!parent.contains(ScreenPoint{corner.x + width - 1, corner.y + height - 1}))
      {
         if(corner.x - width > parent.x)
            corner.x -= width;
         if(corner.y - height > parent.y)
            corner.y -= height;
      }
      return corner;
   }
}
