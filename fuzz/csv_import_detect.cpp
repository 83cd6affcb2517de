// Reads arbitrary bytes as the start of a delimited file, as the CSV import
// dialog does: the delimiter count, the preview, the time-stamp search, the
// format detection and the check of the stamps by the derived format.
#include "plotwell/datafiles/CSVImportDetection.h"
#include "plotwell/runtime/TFormatSettings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   using namespace Plotwell;
   TCSVDelimiterCount count;
   for(std::size_t i = 0; i < size && !count.Done(); ++i)
      count.Feed(static_cast<char>(data[i]));
   TCSVPreview preview(count.Delimiter(','));
   for(std::size_t i = 0; i < size && !preview.Done(); ++i)
      preview.Feed(static_cast<char>(data[i]));
   if(preview.RowsRead() > CSVPreviewRows)
      std::abort();
   for(int column = 0; column < preview.ColCount(); ++column)
      for(int row = 0; row < preview.RowCount(); ++row)
         if(preview.Cell(column, row).size() > CSVPreviewCellLimit)
            std::abort();
   int const row = FindTimeStampRow(preview);
   for(std::int32_t header: {row < 0 ? 0 : row, 1})
   {
      TDateTimeDetection const detection = DetectDateTimeFormat(preview, header);
      if(detection.HasDateTime)
         CSVTimeStampsScan(preview, header, detection.Column, detection.Format);
   }
   ResetFormatSettings();
   return 0;
}
