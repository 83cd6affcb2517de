#ifndef PLOTWELL_WIDGETS_FORMATRULES_H
#define PLOTWELL_WIDGETS_FORMATRULES_H

#include "plotwell/runtime/TDateTime.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Plotwell
{
   // A floating-point column's settings, handed to FormatDialog and back.
   // GUI thread only.
   extern std::int32_t FmtPlaces;
   extern std::int32_t FmtLeadingZeros;
   extern bool FmtScientificNotation;

   // The bounds the number-format dialog holds its two counts within.
   constexpr double MinDecimalPlaces = 0;
   constexpr double MaxDecimalPlaces = 10;
   constexpr double MinLeadingZeros = 1;
   constexpr double MaxLeadingZeros = 16;
   constexpr std::int32_t FormatHelpContext = 250;
   constexpr char const *DefaultDateTimeFormatCode = "mm-dd-yyyy hh:nn:ss.zzz";

   // The date-time codes the dialog offers, in list order.
   std::span<char const *const> DateTimeFormatCodes() noexcept;
   // Each code's example: the given time written with it.
   std::vector<std::string> DateTimeFormatExamples(TDateTime now);

   // A count typed as a fraction, rounded as the run time rounds: to the
   // nearest whole number, halves to the even one (2.6 gives 3, 2.5 gives 2).
   std::int32_t RoundFormatCount(double value) noexcept;

   // The code OK returns: the code edit's text unless it is empty, then the
   // code the call started with (the active file's).
   std::string ChosenFormatCode(std::string_view editText, std::string_view startCode);
}

#endif
