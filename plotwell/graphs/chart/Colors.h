#ifndef PLOTWELL_GRAPHS_CHART_COLORS_H
#define PLOTWELL_GRAPHS_CHART_COLORS_H

#include <cstddef>
#include <cstdint>

namespace Plotwell::Chart
{
   // A colour as the viewer writes it: 0x00BBGGRR (red in the low byte).
   // With 0xFF in the high byte it names a system colour by its index in the
   // low byte, resolved through the system colour table below.
   using TColor = std::uint32_t;

   constexpr TColor clBlack = 0x000000;
   constexpr TColor clMaroon = 0x000080;
   constexpr TColor clGreen = 0x008000;
   constexpr TColor clOlive = 0x008080;
   constexpr TColor clNavy = 0x800000;
   constexpr TColor clPurple = 0x800080;
   constexpr TColor clTeal = 0x808000;
   constexpr TColor clGray = 0x808080;
   constexpr TColor clSilver = 0xC0C0C0;
   constexpr TColor clRed = 0x0000FF;
   constexpr TColor clLime = 0x00FF00;
   constexpr TColor clYellow = 0x00FFFF;
   constexpr TColor clBlue = 0xFF0000;
   constexpr TColor clFuchsia = 0xFF00FF;
   constexpr TColor clAqua = 0xFFFF00;
   constexpr TColor clWhite = 0xFFFFFF;

   // No colour at all (a gradient without middle colour).
   constexpr TColor clNone = 0x1FFFFFFF;
   // "Take the colour from the owner": a point of this colour is drawn in
   // its series' colour.
   constexpr TColor clDefault = 0x20000000;

   constexpr TColor SystemColor(int index) noexcept { return 0xFF000000u | static_cast<TColor>(index & 0xFF); }
   constexpr TColor clScrollBar = SystemColor(0);
   constexpr TColor clBackground = SystemColor(1);
   constexpr TColor clActiveCaption = SystemColor(2);
   constexpr TColor clWindow = SystemColor(5);
   constexpr TColor clWindowFrame = SystemColor(6);
   constexpr TColor clWindowText = SystemColor(8);
   constexpr TColor clHighlight = SystemColor(13);
   constexpr TColor clHighlightText = SystemColor(14);
   constexpr TColor clBtnFace = SystemColor(15);
   constexpr TColor clBtnShadow = SystemColor(16);
   constexpr TColor clGrayText = SystemColor(17);
   constexpr TColor clBtnText = SystemColor(18);
   constexpr TColor clBtnHighlight = SystemColor(20);
   constexpr TColor cl3DDkShadow = SystemColor(21);
   constexpr TColor cl3DLight = SystemColor(22);
   constexpr TColor clInfoText = SystemColor(23);
   constexpr TColor clInfoBk = SystemColor(24);

   constexpr int SystemColorCount = 31;

   constexpr TColor RGBColor(int red, int green, int blue) noexcept
   {
      return static_cast<TColor>(red & 0xFF) | static_cast<TColor>(green & 0xFF) << 8 | static_cast<TColor>(blue & 0xFF) << 16;
   }
   constexpr int RedOf(TColor c) noexcept { return static_cast<int>(c & 0xFF); }
   constexpr int GreenOf(TColor c) noexcept { return static_cast<int>(c >> 8 & 0xFF); }
   constexpr int BlueOf(TColor c) noexcept { return static_cast<int>(c >> 16 & 0xFF); }

   constexpr bool IsSystemColor(TColor c) noexcept { return (c & 0xFF000000u) == 0xFF000000u; }

   // The table of system colours. It starts with a light theme's values; the
   // toolkit layer fills it from the desktop theme at start. GUI thread only.
   void SetSystemColorValue(int index, TColor rgb) noexcept;
   TColor SystemColorValue(int index) noexcept;
   void ResetSystemColors() noexcept;

   // The colours a series that colours each point gives its points that
   // have none of their own, in turn by the point's index.
   constexpr std::size_t PaletteSize = 12;
   TColor PaletteColor(std::size_t index) noexcept;

   // The plain RGB of a colour: system colours through the table (an index
   // beyond it gives black), clNone and clDefault as they are, anything else
   // with its high byte cleared.
   TColor ColorToRGB(TColor c) noexcept;

   // Hue, lightness and saturation on the 0 to 240 scale of the original
   // platform's colour dialogs.
   struct THLS
   {
      int Hue = 0, Lightness = 0, Saturation = 0;
   };
   THLS ColorToHLS(TColor rgb) noexcept;
   TColor HLSToColor(THLS hls) noexcept;

   // The colour with its lightness moved by amount (negative: darker),
   // held within 0 to 240: GetShadowColor(clBtnFace, -25) shades a form's
   // lower edge.
   TColor GetShadowColor(TColor c, int amount) noexcept;
}

#endif
