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
   // Characters of a cell; a UTF-8 character counts once, of at most 4 bytes.
   constexpr std::size_t CSVPreviewCellLimit = 255;
   // Data rows beyond the preview whose first cells show how the fields of a
   // time stamp vary, and the bytes read for them at most.
   constexpr int CSVSampleRows = 500;
   constexpr int CSVSampleColumns = 8;
   constexpr std::uint64_t CSVSampleBytes = 256 * 1024;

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
   // RowsRead tells how many rows the file filled. A cell keeps every
   // character of its field (a byte-order mark at the start of the file is
   // none); a field in double quotes is one cell whatever delimiters it
   // holds, shown without its quotes, a doubled quote inside as one. Lines
   // end at CR or LF, inside quotes too. After the grid, the first cells of
   // further rows are kept as a sample (SampleCell).
   class TCSVPreview
   {
   public:
      explicit TCSVPreview(char delimiter = ',');
      void Feed(char c);
      bool Done() const noexcept;

      int RowCount() const noexcept { return CSVPreviewRows; }
      int ColCount() const noexcept { return FColumns; }
      int RowsRead() const noexcept;
      // Empty outside the grid. The bytes of the file, UTF-8 or not.
      std::string const &Cell(int column, int row) const noexcept;
      // The number of fields of a grid row read, empty fields at its end not counted.
      int FieldCount(int row) const noexcept;
      // The rows after the grid: their count and their first cells.
      int SampleRowCount() const noexcept { return static_cast<int>(FSample.size()); }
      std::string const &SampleCell(int column, int row) const noexcept;

   private:
      void Take(char c);
      void EndRow();
      std::string *CurrentCell();
      void Append(std::string &cell, char c);

      char FDelimiter;
      std::vector<std::vector<std::string>> FCells;
      std::vector<std::vector<std::string>> FSample;
      std::vector<int> FFields;   // of each grid row
      int FRow = 0, FColumn = 0, FColumns = 1;
      bool FAfterLineEnd = false;
      bool FRowStarted = false;
      bool FQuoted = false;        // inside a field's quotes
      bool FQuoteClosed = false;   // a quote just ended them: another one is a quote of the text
      int FBomBytes = 0;           // of the byte-order mark matched at the start, until a byte differs
      bool FAtStart = true;
      bool FKeepBytes = false;     // the bytes that go on the character just started are kept
      int FCharBytes = 0;
      std::uint64_t FSampleBytes = 0;
   };

   // A cell's text for the screen: UTF-8 as it is, other bytes read as
   // code page 1252, as the table shows them.
   std::string CSVPreviewText(std::string const &cell);

   // Reads the start of a file into both, as far as each needs. False when
   // the file cannot be opened.
   bool CountCSVDelimiters(std::string const &path, TCSVDelimiterCount &count);
   bool ReadCSVPreview(std::string const &path, TCSVPreview &preview);

   // The first row from 0 whose first cell holds ':', '-' or '/' and starts
   // (after blanks and a sign) with a digit, as time stamps and numbers do
   // and a title such as "Site: 4" does not; without one, the first whose
   // first cell holds one of them; -1 if none.
   int FindTimeStampRow(TCSVPreview const &preview);

   // The header row (1-based) that holds the names: the first of the
   // header lines with as many fields as the widest data row of the
   // preview, else the first with the most fields; 1 without header lines.
   std::int32_t FindNamesRow(TCSVPreview const &preview, std::int32_t header_lines);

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
   // data row; the format is derived from the second data row's cell. The
   // values each field takes in the data rows and the sample decide its
   // role: a year above 31 or of four digits, a day above 12, and the field
   // that varies most among the date's is the day; a date of two-digit
   // fields separated by '/' without such evidence is read day, month, year.
   TDateTimeDetection DetectDateTimeFormat(TCSVPreview const &preview, std::int32_t header_lines);

   // Whether every read data row's cell of the column scans by the format,
   // split as the CSV reader splits it and read by those formats alone:
   // the process-wide ones are neither read for them nor changed.
   bool CSVTimeStampsScan(TCSVPreview const &preview, std::int32_t header_lines, std::int32_t column,
      std::string const &format);
}

#endif
