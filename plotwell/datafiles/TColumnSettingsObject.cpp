/*
 * Limits the digit counts of a column's number format and rebuilds the format text after each
 * change, which overwrites a text given through SetFormatString.
 */
#include "plotwell/datafiles/TColumnSettingsObject.h"

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      // More digits than a double holds would only make long texts.
      constexpr std::int32_t max_digits = 30;
   }

   void TColumnSettingsObject::SetPlaces(std::int32_t places)
   {
      FPlaces = std::clamp(places, 0, max_digits);
      Rebuild();
   }

   void TColumnSettingsObject::SetLeadingZeros(std::int32_t zeros)
   {
      FLeadingZeros = std::clamp(zeros, 0, max_digits);
      Rebuild();
   }

   void TColumnSettingsObject::SetScientificNotation(bool scientific)
   {
      FScientificNotation = scientific;
      Rebuild();
   }

   void TColumnSettingsObject::Rebuild()
   {
      // One leading zero, three places and scientific give "0.000E+"; with both counts 0 and no
      // exponent only "." remains.
      FFormatString = std::string(static_cast<std::size_t>(FLeadingZeros), '0') + "."
         + std::string(static_cast<std::size_t>(FPlaces), '0') + (FScientificNotation ? "E+" : "");
   }
}
