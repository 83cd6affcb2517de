#ifndef PLOTWELL_DATAFILES_TCDFFILE_H
#define PLOTWELL_DATAFILES_TCDFFILE_H

#include "plotwell/datafiles/TArrayFile.h"

#include <string>

namespace Plotwell
{
   // The reader of comma-delimited array files: one array per line, its id
   // in the first field, its values in the fields after it (TCDFLines.h).
   // An empty field reads as an empty text; a line with fewer fields than
   // the widest record leaves the rest empty.
   class TCDFFile: public TArrayFile
   {
   public:
      TCDFFile();
      ~TCDFFile() override;

      // The record's line, without the line end before it.
      std::string GetLine(std::uint32_t row) override;

      // The frame's settings of this reader.
      static TArrayReaderSettings Settings();

   protected:
      std::unique_ptr<TTextIndexer> MakeIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner) override;
      std::string ReadValue(std::uint64_t position) override;
      std::string DetectTrace() const override;
      void HandleNews(std::uint32_t news, std::intptr_t data) override;
   };
}

#endif
