/*
 * Gives the number-format dialog its date-time codes, an example of each, the rounding of its
 * counts and the code it returns. The examples are built by walking the code table, so an index
 * into one list fits the other. The three settings below are plain globals that no function here
 * reads or writes.
 */
#include "plotwell/widgets/FormatRules.h"

#include "plotwell/runtime/Formatter.h"

#include <array>
#include <cmath>
#include <limits>

namespace Plotwell
{
   std::int32_t FmtPlaces = 0;
   std::int32_t FmtLeadingZeros = 1;
   bool FmtScientificNotation = false;

   namespace
   {
      constexpr std::array<char const *, 11> codes{
         "hh:nn",
         "hh:nn:ss",
         "hh:nn:ss.zzz",
         "hh:nn am/pm",
         "hh:nn:ss am/pm",
         "hh:nn:ss.zzz am/pm",
         "nn:ss.zzz",
         "mm-dd-yy hh:nn:ss",
         "mm-dd-yy hh:nn:ss.zzz",
         "mm-dd-yyyy hh:nn:ss",
         "mm-dd-yyyy hh:nn:ss.zzz",
      };
   }

   std::span<char const *const> DateTimeFormatCodes() noexcept { return codes; }

   std::vector<std::string> DateTimeFormatExamples(TDateTime now)
   {
      std::vector<std::string> examples;
      for(char const *code: codes)
         examples.push_back(FormatDateTime(code, now));
      return examples;
   }

   std::int32_t RoundFormatCount(double value) noexcept
   {
      constexpr double low = std::numeric_limits<std::int32_t>::min();
      constexpr double high = std::numeric_limits<std::int32_t>::max();
      if(std::isnan(value))
         return 0;
      double const floor = std::floor(value);
      double const rest = value - floor;
      double rounded = floor;
      // A half goes up only when the floor is odd: -2.5 has floor -3 and rest 0.5, so it gives -2.
      if(rest > 0.5 || (rest == 0.5 && std::fmod(floor, 2) != 0))
         rounded = floor + 1;
      // Converting a double outside the 32-bit range is undefined, so both ends are cut off before
      // the cast. An infinity ends here too: its rest is NaN, which fails both tests above.
      if(rounded <= low)
         return std::numeric_limits<std::int32_t>::min();
      if(rounded >= high)
         return std::numeric_limits<std::int32_t>::max();
      return static_cast<std::int32_t>(rounded);
   }

   std::string ChosenFormatCode(std::string_view editText, std::string_view startCode)
   {
      return std::string(editText.empty() ? startCode : editText);
   }
}
