/*
 * Steps a zoom scale up and down a fixed table and converts between scales and percent text.
 * Scales are factors, so 1.0 is 100%; only the text functions multiply or divide by 100.
 */
#include "zarvelgraph/app/logic/ZoomSteps.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace ZarvelGraph
{
   // Must stay in ascending order: both searches depend on it, and they stop at the first scale
   // that is not positive.
   ZoomStep const zoom_steps[] = {
      {0.25, "25%"}, {0.5, "50%"}, {1.0, "100%"}, {1.25, "125%"}, {1.5, "150%"}, {2.0, "200%"},
      {4.0, "400%"}, {8.0, "800%"}, {16.0, "1600%"}, {24.0, "2400%"}, {32.0, "3200%"}, {64.0, "6400%"},
      {-1.0, ""}};

   std::optional<double> zoom_in_from(double scale)
   {
      for(ZoomStep const *step = zoom_steps; step->scale > 0; ++step)
      {
         if(step->scale > scale)
            return step->scale;
      }
      return std::nullopt;
   }

   std::optional<double> zoom_out_from(double scale)
   {
      std::optional<double> rtn;
      for(ZoomStep const *step = zoom_steps; step->scale > 0; ++step)
      {
         // Later matches overwrite earlier ones: from 1.1 the result passes 0.25 and 0.5 and ends
         // at 1.0.
         if(step->scale < scale)
            rtn = step->scale;
      }
      return rtn;
   }

   std::optional<double> zoom_from_text(Qel::StrAsc const &text)
   {
      std::string number(text.c_str(), text.length());
      auto const percent = number.rfind('%');
      if(percent != std::string::npos)
         number.erase(percent);
      std::size_t first = 0;
      // std::from_chars does not skip leading blanks itself. Blanks after the number are refused,
      // so "150 %" gives none.
      while(first < number.size() && (number[first] == ' ' || number[first] == '\t'))
         ++first;
      if(first == number.size())
         return std::nullopt;
      double value = 0;
      char const *const end = number.data() + number.size();
      auto const [stop, error] = std::from_chars(number.data() + first, end, value);
      if(error != std::errc() || stop != end || !std::isfinite(value))
         return std::nullopt;
      return value / 100;
   }

   Qel::StrAsc zoom_text(double scale)
   {
      char buffer[64];
      std::snprintf(buffer, sizeof(buffer), "%.0f%%", scale * 100);
      return buffer;
   }
}
