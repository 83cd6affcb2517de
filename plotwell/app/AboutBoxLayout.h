#ifndef PLOTWELL_APP_ABOUTBOXLAYOUT_H
#define PLOTWELL_APP_ABOUTBOXLAYOUT_H

#include "plotwell/runtime/TQelFormState.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Plotwell
{
   // The about box's lines, top to bottom.
   enum TAboutLine : std::size_t
   {
      alProduct,
      alFileVersion,
      alAdditional,
      alServerVersion,
      alCopyright,
      alWebsite,
      AboutLineCount
   };

   namespace about_layout
   {
      constexpr std::int32_t FirstTop = 129;
      // Below each line, in the order of TAboutLine.
      constexpr std::array<std::int32_t, AboutLineCount> LineGaps = {3, 3, 3, 3, 3, 12};
      constexpr std::int32_t BeforeButton = 12;
      constexpr std::int32_t ButtonGap = 12;
      constexpr std::int32_t BottomMargin = 15;
      constexpr std::int32_t IconTextGap = 8;
      // Where the lines and the button are wider than the picture, the box
      // grows and keeps this much on either side.
      constexpr std::int32_t SideMargin = 12;
   }

   struct TAboutItemSize
   {
      std::int32_t Width = 0;
      std::int32_t Height = 0;
      // A hidden line takes no room.
      bool Visible = true;
   };

   // What the controls need.
   struct TAboutBoxSizes
   {
      std::array<TAboutItemSize, AboutLineCount> Lines{};
      std::int32_t IconSize = 96;
      TAboutItemSize Button;
      std::int32_t PictureWidth = 0;
   };

   // Where they go, in client coordinates.
   struct TAboutBoxPlaces
   {
      std::array<TFormBounds, AboutLineCount> Lines{};
      TFormBounds Icon;
      TFormBounds Button;
      std::int32_t ClientWidth = 0;
      std::int32_t ClientHeight = 0;
   };

   // The lines share one width, the product line's, or the widest visible
   // line's where that is wider, and start IconTextGap right of the icon;
   // icon and lines stand centred in the client, whose width is the
   // picture's (wider only where they need it). From FirstTop down each
   // visible line follows the one before it after its gap, the icon's top
   // beside the product line; the button comes BeforeButton lower again,
   // centred, and the client ends ButtonGap + BottomMargin below it.
   TAboutBoxPlaces LayOutAboutBox(TAboutBoxSizes const &sizes);
}

#endif
