#ifndef PLOTWELL_DATAFILES_TPAFILE_H
#define PLOTWELL_DATAFILES_TPAFILE_H

#include "plotwell/datafiles/TArrayFile.h"

#include <string>

namespace Plotwell
{
   // The reader of printable-ASCII array files: tokens of a location, a
   // sign and digits (TPAReader.h); a record is an array's id token and the
   // tokens whose locations follow on. A value's text is its token from
   // the sign on, without a "+" or a trailing ".".
   class TPAFile: public TArrayFile
   {
   public:
      TPAFile();
      ~TPAFile() override;

      // The frame's settings of this reader.
      static TArrayReaderSettings Settings();

   protected:
      std::unique_ptr<TTextIndexer> MakeIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner) override;
      std::string ReadValue(std::uint64_t position) override;
      // The token as it stands, location and sign included.
      std::string FormatText(std::uint64_t position) override;

   private:
      // The bytes from at up to a separator or the end, a block at a time.
      std::string TextTo(std::uint64_t at);
   };
}

#endif
