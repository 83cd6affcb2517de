#ifndef PLOTWELL_DATAFILES_TTOA5FILE_H
#define PLOTWELL_DATAFILES_TTOA5FILE_H

#include "plotwell/datafiles/TCommonHeader.h"
#include "plotwell/datafiles/TIndexedTextFile.h"

#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   // The reader of TOA5 files: four quoted header lines (environment, field
   // names, units, processing), then one comma-separated line per record,
   // the quoted time stamp first. The header is read on the GUI thread; the
   // records are located and parsed by the indexer's threads.
   class TTOA5File: public TIndexedTextFile, public TCommonHeader
   {
   public:
      TTOA5File();
      ~TTOA5File() override;

      // Opens the file (raising its open error), reads the header, starts
      // indexing and waits (bounded) for the first lines; then 222. A file
      // that is no TOA5 one, or too large, gets 219 first and is not indexed.
      void IndexFile(std::string const &FileName) override;

      std::string GetElement(std::uint32_t row, std::int32_t column) override;
      TDateTime GetTimeStamp(std::uint32_t row) override;
      std::uint32_t GetRecordNumber(std::uint32_t row) override;

      std::int32_t RecordIndex() const noexcept { return FRecordIndex; }

   protected:
      std::unique_ptr<TTextIndexer> MakeIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner) override;
      bool ParsesRowsHere() const override { return true; }
      void FirstLinesTaken() override;
      TLineFields LineFields() const override { return TLineFields{}; }
      bool PassStampSettings(TFormatSettings &settings) override;

   private:
      void ReadHeader();
      void DetectColumnTypes();
      void SendHeaderError(std::string const &text);
      std::int32_t FRecordIndex = -1;
      bool FHasRecordNumber = false;
   };
}

#endif
