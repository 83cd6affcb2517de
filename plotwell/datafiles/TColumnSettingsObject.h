#ifndef PLOTWELL_DATAFILES_TCOLUMNSETTINGSOBJECT_H
#define PLOTWELL_DATAFILES_TCOLUMNSETTINGSOBJECT_H

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/runtime/TObject.h"

#include <cstdint>
#include <string>

namespace Plotwell
{
   // How one column is shown. Setting the places, leading zeros or
   // scientific notation rebuilds the number format: leading zeros times
   // "0", ".", places times "0", and "E+" when scientific ("0.00" at first).
   class TColumnSettingsObject: public TObject
   {
   public:
      TColumnSettingsObject() { Rebuild(); }

      std::string FCustomTitle;
      TColumnFormatType FFormatType = cfInt;

      std::int32_t GetPlaces() const noexcept { return FPlaces; }
      std::int32_t GetLeadingZeros() const noexcept { return FLeadingZeros; }
      bool GetScientificNotation() const noexcept { return FScientificNotation; }
      std::string const &GetFormatString() const noexcept { return FFormatString; }

      void SetPlaces(std::int32_t places);
      void SetLeadingZeros(std::int32_t zeros);
      void SetScientificNotation(bool scientific);
      void SetFormatString(std::string format) { FFormatString = std::move(format); }

   private:
      void Rebuild();

      std::int32_t FPlaces = 2;
      std::int32_t FLeadingZeros = 1;
      bool FScientificNotation = false;
      std::string FFormatString;
   };
}

#endif
