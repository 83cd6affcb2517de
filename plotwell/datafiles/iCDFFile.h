#ifndef PLOTWELL_DATAFILES_ICDFFILE_H
#define PLOTWELL_DATAFILES_ICDFFILE_H

#include "plotwell/runtime/IInterface.h"

#include <cstdint>
#include <string>

namespace Plotwell
{
   // An array file's shown array id and its label file. GUI thread only.
   class iCDFFile: public virtual IInterface
   {
   public:
      virtual std::uint32_t GetArrayID() = 0;
      virtual void SetArrayID(std::uint32_t id) = 0;
      virtual std::string GetFSLFilename() = 0;
      virtual void SetFSLFilename(std::string const &name) = 0;
      // After the time-stamp options were changed: the field names follow.
      virtual void ArrayTimeOptionsChange() = 0;
      // Every parsed record's stamp is computed anew.
      virtual void InvalidateDateTimeStrings() = 0;

   protected:
      ~iCDFFile() = default;
   };
}

#endif
