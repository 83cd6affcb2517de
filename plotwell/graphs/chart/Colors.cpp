/*
 * Turns the chart's colour values into plain RGB and shifts their lightness. System colours are
 * looked up in one table shared by the whole process, and changing it notifies no chart.
 * GetShadowColor takes the full path: resolve, convert to hue, lightness and saturation, move the
 * lightness, convert back. The conversions use integers, so a round trip can shift a channel: grey
 * 128 has lightness 120 and comes back as 127.
 */
#include "plotwell/graphs/chart/Colors.h"

#include <algorithm>
#include <array>

namespace Plotwell::Chart
{
   namespace
   {
      constexpr std::array<TColor, SystemColorCount> default_system_colors = {
         0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000,
         0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000,
         0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800,
         0xF0F0F0};

      std::array<TColor, SystemColorCount> system_colors = default_system_colors;

      constexpr int hls_max = 240;
      constexpr int rgb_max = 255;
      // Greys have no hue and get this fixed one, 160; HLSToColor ignores it when the saturation
      // is 0.
      constexpr int undefined_hue = hls_max * 2 / 3;

      // One channel's level by its place on the hue circle: it climbs from n1 to n2 over 0 to 40,
      // holds n2 up to 120, falls until 160 and then stays at n1. Adding hls_max / 12 rounds the
      // divisions to nearest.
      int hue_to_rgb(int n1, int n2, int hue) noexcept
      {
         if(hue < 0)
            hue += hls_max;
         if(hue > hls_max)
            hue -= hls_max;
         if(hue < hls_max / 6)
            return n1 + ((n2 - n1) * hue + hls_max / 12) / (hls_max / 6);
         if(hue < hls_max / 2)
            return n2;
         if(hue < hls_max * 2 / 3)
            return n1 + ((n2 - n1) * (hls_max * 2 / 3 - hue) + hls_max / 12) / (hls_max / 6);
         return n1;
      }
   }

   void SetSystemColorValue(int index, TColor rgb) noexcept
   {
      // The mask keeps system references out of the table, so a single lookup reaches plain RGB.
      if(index >= 0 && index < SystemColorCount)
         system_colors[static_cast<std::size_t>(index)] = rgb & 0xFFFFFF;
   }

   TColor SystemColorValue(int index) noexcept
   {
      if(index < 0 || index >= SystemColorCount)
         return clBlack;
      return system_colors[static_cast<std::size_t>(index)];
   }

   void ResetSystemColors() noexcept
   {
      system_colors = default_system_colors;
   }

   TColor ColorToRGB(TColor c) noexcept
   {
      if(IsSystemColor(c))
         return SystemColorValue(static_cast<int>(c & 0xFF));
      // Both markers must be caught before the mask below, which would turn clNone into white and
      // clDefault into black.
      if(c == clNone || c == clDefault)
         return c;
      return c & 0xFFFFFF;
   }

   THLS ColorToHLS(TColor rgb) noexcept
   {
      int const r = RedOf(rgb), g = GreenOf(rgb), b = BlueOf(rgb);
      int const high = std::max({r, g, b});
      int const low = std::min({r, g, b});
      THLS hls;
      hls.Lightness = ((high + low) * hls_max + rgb_max) / (2 * rgb_max);
      if(high == low)
      {
         hls.Hue = undefined_hue;
         return hls;
      }
      int const span = high - low;
      // Greys have already returned, so high is above low and neither divisor can be 0.
      if(hls.Lightness <= hls_max / 2)
         hls.Saturation = (span * hls_max + (high + low) / 2) / (high + low);
      else
         hls.Saturation = (span * hls_max + (2 * rgb_max - high - low) / 2) / (2 * rgb_max - high - low);
      int const r_delta = ((high - r) * (hls_max / 6) + span / 2) / span;
      int const g_delta = ((high - g) * (hls_max / 6) + span / 2) / span;
      int const b_delta = ((high - b) * (hls_max / 6) + span / 2) / span;
      if(r == high)
         hls.Hue = b_delta - g_delta;
      else if(g == high)
         hls.Hue = hls_max / 3 + r_delta - b_delta;
      else
         hls.Hue = hls_max * 2 / 3 + g_delta - r_delta;
      // Reds that lean to blue come out negative: fuchsia gives 0 - 40 and wraps to 200.
      if(hls.Hue < 0)
         hls.Hue += hls_max;
      if(hls.Hue > hls_max)
         hls.Hue -= hls_max;
      return hls;
   }

   TColor HLSToColor(THLS hls) noexcept
   {
      int const lightness = std::clamp(hls.Lightness, 0, hls_max);
      int const saturation = std::clamp(hls.Saturation, 0, hls_max);
      int const hue = std::clamp(hls.Hue, 0, hls_max);
      if(saturation == 0)
      {
         int const grey = lightness * rgb_max / hls_max;
         return RGBColor(grey, grey, grey);
      }
      // m2 is the strongest channel level and m1 the weakest, equally far from the lightness: pure
      // red (lightness 120, saturation 240) gives 240 and 0.
      int const m2 = lightness <= hls_max / 2 ? (lightness * (hls_max + saturation) + hls_max / 2) / hls_max
                                              : lightness + saturation - (lightness * saturation + hls_max / 2) / hls_max;
      int const m1 = 2 * lightness - m2;
      auto channel = [&](int h) {
         return std::clamp((hue_to_rgb(m1, m2, h) * rgb_max + hls_max / 2) / hls_max, 0, rgb_max);
      };
      return RGBColor(channel(hue + hls_max / 3), channel(hue), channel(hue - hls_max / 3));
   }

   TColor GetShadowColor(TColor c, int amount) noexcept
   {
      TColor const rgb = ColorToRGB(c);
      if(rgb == clNone || rgb == clDefault)
         return rgb;
      THLS hls = ColorToHLS(rgb);
      // With the default table clBtnFace is 0xF0F0F0, lightness 226; an amount of -25 makes it
      // 201, which converts to 0xD5D5D5.
      hls.Lightness = std::clamp(hls.Lightness + amount, 0, hls_max);
      return HLSToColor(hls);
   }

   TColor PaletteColor(std::size_t index) noexcept
   {
      static constexpr TColor palette[PaletteSize] = {clRed, clGreen, clBlue, 0x0080FF, clFuchsia, clTeal,
         clNavy, clOlive, clPurple, clMaroon, 0x00C000, clGray};
      return palette[index % PaletteSize];
   }
}
