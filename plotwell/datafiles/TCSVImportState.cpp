/*
 * Keeps the choices of a CSV import and derives them from a preview of the file. Load or Choose
 * takes the path, the delimiter splits the preview, and the preview yields the header count, names
 * row and date format. A new header count or delimiter runs the stamp search again, so its
 * findings replace the earlier ones. Import checks the stamps once more before it hands over the
 * options.
 */
#include "plotwell/datafiles/TCSVImportState.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace Plotwell
{
   bool TCSVImportState::Load(std::string const &path)
   {
      if(!std::ifstream(path, std::ios::binary))
         return false;
      FFilename = path;
      DetectDelimiter();
      BuildPreview();
      return true;
   }

   bool TCSVImportState::Choose(std::string const &path)
   {
      if(!std::ifstream(path, std::ios::binary))
         return false;
      FFilename = path;
      FindTimeStamp(true);
      DetectDelimiter();
      BuildPreview();
      return true;
   }

   void TCSVImportState::FirstShow()
   {
      if(!FFirstShow)
         return;
      FFirstShow = false;
      FindTimeStamp(true);
   }

   void TCSVImportState::DetectDelimiter()
   {
      TCSVDelimiterCount count;
      if(CountCSVDelimiters(FFilename, count))
         FFileDelimiter = count.Delimiter(FFileDelimiter);
   }

   void TCSVImportState::BuildPreview()
   {
      FPreview = TCSVPreview(FFileDelimiter);
      ReadCSVPreview(FFilename, FPreview);
   }

   void TCSVImportState::FindTimeStamp(bool set_header_count)
   {
      BuildPreview();
      int const row = FindTimeStampRow(FPreview);
      if(set_header_count && row >= 0)
      {
         // This call already searches again with false, which ends the recursion. A stamp row of 2
         // makes the header count 2.
         SetHeaderLineCount(row);
         // Needs the new count, so it follows the setter.
         FColumnHeaderRow = FindNamesRow(FPreview, FNumberOfHeaderLines);
      }
      DetectFormat();
   }

   void TCSVImportState::DetectFormat()
   {
      TDateTimeDetection const detection = DetectDateTimeFormat(FPreview, FNumberOfHeaderLines);
      FHasDateTime = detection.HasDateTime;
      // Column and format keep their former values here; Import passes no format while the flag is
      // false.
      if(!detection.HasDateTime)
         return;
      // The check on "Import" reads the column the stamps were found in.
      FDateColumn = detection.Column;
      FDateTimeFormatString = detection.Format;
   }

   void TCSVImportState::SetHeaderLineCount(double count)
   {
      // NaN and infinities become 0 before the cast; 2.6 gives 3, and -1 is clamped to 0.
      double const rounded = std::isfinite(count) ? std::round(count) : 0;
      FNumberOfHeaderLines = static_cast<std::int32_t>(std::clamp(rounded, 0.0, double(CSVPreviewRows)));
      // The names stay on a header line.
      FColumnHeaderRow = std::clamp(FColumnHeaderRow, 1, std::max(FNumberOfHeaderLines, 1));
      FindTimeStamp(false);
   }

   void TCSVImportState::SetDelimiter(char delimiter)
   {
      FFileDelimiter = delimiter;
      FindTimeStamp(false);
   }

   // Switching on is only a request: the search sets the flag again and may clear it when no stamp
   // format is found.
   void TCSVImportState::SetHasDateTime(bool has)
   {
      FHasDateTime = has;
      if(has)
         FindTimeStamp(false);
      else
         BuildPreview();
   }

   int TCSVImportState::DelimiterIndex() const noexcept
   {
      // Any delimiter but space and tab shows as index 0.
      return FFileDelimiter == ' ' ? 1 : FFileDelimiter == '\t' ? 2 : 0;
   }

   std::vector<std::int32_t> TCSVImportState::RadioTags() const
   {
      std::vector<std::int32_t> tags;
      for(std::int32_t tag = 1; tag <= FNumberOfHeaderLines; ++tag)
         tags.push_back(tag);
      return tags;
   }

   TCSVImportOptions TCSVImportState::Import()
   {
      // Clears the state's own flag too, so HasDateTime answers false after a failed check.
      if(FHasDateTime && !CSVTimeStampsScan(FPreview, FNumberOfHeaderLines, FDateColumn, FDateTimeFormatString))
         FHasDateTime = false;
      TCSVImportOptions options;
      options.Filename = FFilename;
      options.Delimiter = FFileDelimiter;
      options.NumberOfHeaderLines = FNumberOfHeaderLines;
      options.ColumnHeaderRow = FColumnHeaderRow;
      if(FHasDateTime)
         options.DateTimeFormat = FDateTimeFormatString;
      return options;
   }
}
