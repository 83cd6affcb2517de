// Reads arbitrary bytes as the start of a delimited file, as the CSV import
// dialog does: the delimiter count, the preview with its quoted fields and
// the rows it samples after its grid, the time-stamp search, the names row,
// the format detection by the values seen, the check of the stamps by the
// derived format and the cells' text for the screen.
#include "plotwell/datafiles/CSVImportDetection.h"
#include "plotwell/runtime/TFormatSettings.h"

#include <algorithm>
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
   // A cell holds whole characters up to the limit, each of 4 bytes at most.
   auto const bounded = [](std::string const &cell) { return cell.size() <= 4 * CSVPreviewCellLimit; };
   for(int column = 0; column < preview.ColCount(); ++column)
      for(int row = 0; row < preview.RowCount(); ++row)
      {
         std::string const &cell = preview.Cell(column, row);
         if(!bounded(cell) || CSVPreviewText(cell).size() > 3 * cell.size())
            std::abort();
      }
   if(preview.SampleRowCount() > CSVSampleRows)
      std::abort();
   for(int row = 0; row < preview.SampleRowCount(); ++row)
      for(int column = 0; column <= CSVSampleColumns; ++column)
         if(!bounded(preview.SampleCell(column, row)))
            std::abort();
   int const row = FindTimeStampRow(preview);
   for(std::int32_t header: {row < 0 ? 0 : row, 1})
   {
      std::int32_t const names = FindNamesRow(preview, header);
      if(names < 1 || names > std::max(header, 1))
         std::abort();
      TDateTimeDetection const detection = DetectDateTimeFormat(preview, header);
      if(detection.HasDateTime)
         CSVTimeStampsScan(preview, header, detection.Column, detection.Format);
   }
   ResetFormatSettings();
   return 0;
}
