#ifndef PLOTWELL_DATAFILES_TFSFFILE_H
#define PLOTWELL_DATAFILES_TFSFFILE_H

#include "plotwell/datafiles/TArrayFile.h"

#include <string>

namespace Plotwell
{
   // The reader of binary final-storage files: a stream of 2-byte words
   // (TFSFWords.h), every array beginning with its array-id word. A record's
   // values are its low-resolution values, high-id words and text runs (and,
   // with all arrays, its id word first). A record's line is its bytes from
   // its id word up to the next byte 0x0D.
   class TFSFFile: public TArrayFile
   {
   public:
      TFSFFile();
      ~TFSFFile() override;

      std::string GetLine(std::uint32_t row) override;

      // The frame's settings of this reader.
      static TArrayReaderSettings Settings();

   protected:
      std::unique_ptr<TTextIndexer> MakeIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner) override;
      std::string ReadValue(std::uint64_t position) override;
   };
}

#endif
