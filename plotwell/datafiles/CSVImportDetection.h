#ifndef PLOTWELL_DATAFILES_CSVIMPORTDETECTION_H
#define PLOTWELL_DATAFILES_CSVIMPORTDETECTION_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Plotwell
{
   // What the CSV import dialog guesses from the start of a delimited file:
   // the delimiter, a preview of its first rows, the row of the first time
   // stamp and the date-time format of the time-stamp column.

   constexpr int CSVPreviewRows = 14;
   constexpr std::size_t CSVPreviewCellLimit = 255;

   // Counts tabs, spaces and commas up to the 14th line-end character (CR
   // and LF each count). Fed byte by byte so a reader stops once Done.
   class TCSVDelimiterCount
   {
   public:
      void Feed(char c) noexcept;
      bool Done() const noexcept { return FLineEnds >= CSVPreviewRows; }
      // The winner, or current when none outnumbers both others.
      char Delimiter(char current) const noexcept;

   private:
      std::uint64_t FTabs = 0, FSpaces = 0, FCommas = 0;
      int FLineEnds = 0;
   };

   // The preview grid: always 14 rows, as many columns as the widest row;
   // RowsRead tells how many rows the file filled.
   class TCSVPreview
   {
   public:
      explicit TCSVPreview(char delimiter = ',');
      void Feed(char c);
      bool Done() const noexcept { return FRow >= CSVPreviewRows; }

      int RowCount() const noexcept { return CSVPreviewRows; }
      int ColCount() const noexcept { return FColumns; }
      int RowsRead() const noexcept;
      // Empty outside the grid.
      std::string const &Cell(int column, int row) const noexcept;

   private:
      char FDelimiter;
      std::vector<std::vector<std::string>> FCells;
      int FRow = 0, FColumn = 0, FColumns = 1;
      bool FAfterLineEnd = false;
      bool FRowStarted = false;
   };

   // Reads the start of a file into both, as far as each needs. False when
   // the file cannot be opened.
   bool CountCSVDelimiters(std::string const &path, TCSVDelimiterCount &count);
   bool ReadCSVPreview(std::string const &path, TCSVPreview &preview);

   // The first row from 0 whose first cell holds ':', '-' or '/'; -1 if none.
   int FindTimeStampRow(TCSVPreview const &preview);

   enum class TTimeResolution
   {
      trUnknown,
      trMillisecond,
      trSecond,
      trMinute,
      trHour,
      trDay,
      trMonth,
      trYear
   };

   // One run of digits in the sample time stamp.
   struct TTimeField
   {
      std::int32_t Number = 0;   // separators of its kind before it
      bool Time = false;
      TTimeResolution Resolution = TTimeResolution::trUnknown;
      std::int32_t StartingPosition = 0, EndingPosition = 0;   // 1-based, inclusive
      std::int32_t HighValue = 0, LowValue = 0;
   };

   struct TDateTimeDetection
   {
      bool HasDateTime = false;
      std::int32_t Column = -1;
      std::string Format;   // empty when there is no sample to derive it from
      std::vector<TTimeField> Fields;
   };

   // The time-stamp column is the first holding '-', '/' or ':' in the first
   // data row; the format is derived from the second data row's cell. Only
   // right for year-month-day dates.
   TDateTimeDetection DetectDateTimeFormat(TCSVPreview const &preview, std::int32_t header_lines);

   // Whether every read data row's cell of the column scans by the format,
   // split as the CSV reader splits it; the process-wide separators and
   // formats are set from it, as the reader sets them.
   bool CSVTimeStampsScan(TCSVPreview const &preview, std::int32_t header_lines, std::int32_t column,
      std::string const &format);
}

#endif
