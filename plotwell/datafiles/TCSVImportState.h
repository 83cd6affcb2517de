#ifndef PLOTWELL_DATAFILES_TCSVIMPORTSTATE_H
#define PLOTWELL_DATAFILES_TCSVIMPORTSTATE_H

#include "plotwell/datafiles/CSVImportDetection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Plotwell
{
   // The options the CSV import dialog hands the CSV reader on "Import".
   struct TCSVImportOptions
   {
      std::string Filename;
      char Delimiter = ',';
      std::int32_t NumberOfHeaderLines = 1;
      std::int32_t ColumnHeaderRow = 1;
      std::string DateTimeFormat;   // empty: no date-time column
   };

   // What the CSV import dialog shows and decides, without its window: the
   // window forwards each control's change here and shows the result.
   class TCSVImportState
   {
   public:
      // A file given by name: detects the delimiter, builds the preview.
      bool Load(std::string const &path);
      // A file chosen with "File...": the time-stamp search with header
      // count first, then the delimiter and the preview.
      bool Choose(std::string const &path);
      // The first showing's time-stamp search with header count; once.
      void FirstShow();

      void DetectDelimiter();
      void BuildPreview();
      // Sets the header count from the first stamp row and the names row
      // from the header lines when asked, then rebuilds the preview and
      // detects the format.
      void FindTimeStamp(bool set_header_count);

      void SetHeaderLineCount(double count);
      void SetDelimiter(char delimiter);
      void SetHasDateTime(bool has);
      void SelectHeaderRow(std::int32_t tag) { FColumnHeaderRow = tag; }

      // Checks the time stamps; drops the format when one does not scan.
      TCSVImportOptions Import();

      std::string const &Filename() const noexcept { return FFilename; }
      char Delimiter() const noexcept { return FFileDelimiter; }
      // The combo box's index of the delimiter: Comma 0, Space 1, Tab 2.
      int DelimiterIndex() const noexcept;
      std::int32_t NumberOfHeaderLines() const noexcept { return FNumberOfHeaderLines; }
      std::int32_t ColumnHeaderRow() const noexcept { return FColumnHeaderRow; }
      bool HasDateTime() const noexcept { return FHasDateTime; }
      std::int32_t DateColumn() const noexcept { return FDateColumn; }
      std::string const &DateTimeFormatString() const noexcept { return FDateTimeFormatString; }
      TCSVPreview const &Preview() const noexcept { return FPreview; }
      // The tags of the header-row radio buttons, 1 to the header count.
      std::vector<std::int32_t> RadioTags() const;

   private:
      void DetectFormat();

      std::string FFilename;
      char FFileDelimiter = ',';
      std::int32_t FNumberOfHeaderLines = 1;
      bool FHasDateTime = false;
      std::int32_t FDateColumn = 0;
      bool FFirstShow = true;
      std::int32_t FColumnHeaderRow = 1;
      std::string FDateTimeFormatString;
      TCSVPreview FPreview;
   };
}

#endif
