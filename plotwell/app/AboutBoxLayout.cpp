/*
 * Computes where the about box's icon, text lines and button go and how large its client area is,
 * by plain arithmetic on the measured sizes.
 */
#include "plotwell/app/AboutBoxLayout.h"

#include <algorithm>

namespace Plotwell
{
   TAboutBoxPlaces LayOutAboutBox(TAboutBoxSizes const &sizes)
   {
      using namespace about_layout;
      TAboutBoxPlaces places;

      std::int32_t textWidth = sizes.Lines[alProduct].Width;
      for(TAboutItemSize const &line: sizes.Lines)
         if(line.Visible)
            textWidth = std::max(textWidth, line.Width);
      std::int32_t const contents = sizes.IconSize + IconTextGap + textWidth;
      places.ClientWidth =
         std::max({sizes.PictureWidth, contents + 2 * SideMargin, sizes.Button.Width + 2 * SideMargin});

      // With an icon of 96, text of 200, a picture of 400 and a narrow button, contents is 96 + 8
      // + 200 = 304, so the icon starts at 48 and the text at 152.
      std::int32_t const iconLeft = (places.ClientWidth - contents) / 2;
      std::int32_t const textLeft = iconLeft + sizes.IconSize + IconTextGap;
      std::int32_t top = FirstTop;
      places.Icon = {iconLeft, top, sizes.IconSize, sizes.IconSize};
      for(std::size_t i = 0; i < AboutLineCount; ++i)
      {
         TAboutItemSize const &line = sizes.Lines[i];
         // A hidden line gets a place too, but the next line starts at the same top.
         places.Lines[i] = {textLeft, top, textWidth, line.Height};
         if(line.Visible)
            top += line.Height + LineGaps[i];
      }
      top += BeforeButton;
      places.Button = {(places.ClientWidth - sizes.Button.Width) / 2, top, sizes.Button.Width, sizes.Button.Height};
      top += sizes.Button.Height + ButtonGap;
      places.ClientHeight = top + BottomMargin;
      return places;
   }
}
