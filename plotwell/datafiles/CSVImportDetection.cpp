#include "plotwell/datafiles/CSVImportDetection.h"

#include "plotwell/datafiles/QelDateTimeScan.h"
#include "plotwell/datafiles/TCSVFile.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TFormatSettings.h"

#include <algorithm>
#include <fstream>

namespace Plotwell
{
   namespace
   {
      bool IsDateSeparator(char c) noexcept { return c == '-' || c == '/'; }
      bool IsTimeSeparator(char c) noexcept { return c == '.' || c == ':'; }
      bool HoldsStampSeparator(std::string_view text) noexcept
      {
         return text.find_first_of(":-/") != std::string_view::npos;
      }

      bool KeptInPreview(char c) noexcept
      {
         return c == ' ' || c == '+' || c == '-' || c == '.' || c == '/' || c == ':' || c == '^' || c == '_' ||
            IsAsciiDigit(c) || IsAsciiLetter(c);
      }

      template<class Sink> bool FeedFromFile(std::string const &path, Sink &sink)
      {
         std::ifstream in(path, std::ios::binary);
         if(!in)
            return false;
         char buffer[16384];
         while(!sink.Done() && in)
         {
            in.read(buffer, sizeof buffer);
            std::streamsize const got = in.gcount();
            for(std::streamsize i = 0; i < got && !sink.Done(); ++i)
               sink.Feed(buffer[i]);
         }
         return true;
      }

      char ResolutionLetter(TTimeResolution resolution) noexcept
      {
         switch(resolution)
         {
         case TTimeResolution::trYear: return 'y';
         case TTimeResolution::trMonth: return 'm';
         case TTimeResolution::trDay: return 'd';
         case TTimeResolution::trHour: return 'h';
         case TTimeResolution::trMinute: return 'n';
         case TTimeResolution::trSecond: return 's';
         case TTimeResolution::trMillisecond: return 'z';
         case TTimeResolution::trUnknown: break;
         }
         return 0;
      }

      // The digit runs of the sample, each with its kind and count.
      std::vector<TTimeField> Tokens(std::string const &sample, std::vector<bool> &known)
      {
         std::vector<TTimeField> fields;
         std::size_t const n = sample.size();
         std::size_t i = 0;
         while(i < n)
         {
            if(!IsAsciiDigit(sample[i]))
            {
               ++i;
               continue;
            }
            std::size_t const start = i;
            while(i < n && IsAsciiDigit(sample[i]))
               ++i;
            TTimeField field;
            field.StartingPosition = static_cast<std::int32_t>(start + 1);
            field.EndingPosition = static_cast<std::int32_t>(i);
            char kind = start > 0 ? sample[start - 1] : ' ';
            if(!IsDateSeparator(kind) && !IsTimeSeparator(kind))
            {
               std::size_t const next = sample.find_first_of("-/.:", i);
               kind = next == std::string::npos ? ' ' : sample[next];
            }
            bool const is_known = IsDateSeparator(kind) || IsTimeSeparator(kind);
            field.Time = IsTimeSeparator(kind);
            if(is_known)
               for(std::size_t k = 0; k < start; ++k)
                  if(field.Time ? IsTimeSeparator(sample[k]) : IsDateSeparator(sample[k]))
                     ++field.Number;
            fields.push_back(field);
            known.push_back(is_known);
         }
         return fields;
      }

      void AssignRoles(std::vector<TTimeField> &fields, std::vector<bool> const &known)
      {
         using R = TTimeResolution;
         for(std::size_t i = 0; i < fields.size(); ++i)
         {
            TTimeField &f = fields[i];
            if(!known[i])
               continue;
            static R const time_roles[] = {R::trHour, R::trMinute, R::trSecond, R::trMillisecond};
            static R const date_roles[] = {R::trYear, R::trMonth, R::trDay};
            if(f.Time)
               f.Resolution = f.Number < 4 ? time_roles[f.Number] : R::trUnknown;
            else
               f.Resolution = f.Number < 3 ? date_roles[f.Number] : R::trUnknown;
         }
         // An "hour" above 24 is a minute, and the time fields after it move down.
         for(TTimeField &f: fields)
            if(f.Time && f.Resolution == R::trHour && f.HighValue > 24)
            {
               f.Resolution = R::trMinute;
               for(TTimeField &later: fields)
                  if(later.Time && later.Number == f.Number + 1)
                     later.Resolution = R::trSecond;
                  else if(later.Time && later.Number == f.Number + 2)
                     later.Resolution = R::trMillisecond;
               break;
            }
         auto const find_role = [&](R role) -> TTimeField * {
            for(TTimeField &f: fields)
               if(!f.Time && f.Resolution == role)
                  return &f;
            return nullptr;
         };
         // The width is the distance between the first and last position,
         // so a four-digit year keeps its role.
         auto const take_role = [&](std::int32_t width, R role) {
            for(TTimeField &f: fields)
               if(!f.Time && f.Resolution != R::trUnknown && f.EndingPosition - f.StartingPosition == width &&
                  f.Resolution != role)
               {
                  if(TTimeField *holder = find_role(role))
                     holder->Resolution = f.Resolution;
                  f.Resolution = role;
                  break;
               }
         };
         take_role(4, R::trDay);
         take_role(5, R::trYear);
         TTimeField *month = find_role(R::trMonth);
         TTimeField *day = find_role(R::trDay);
         if(month && day && static_cast<std::int64_t>(month->HighValue) - month->LowValue >
            static_cast<std::int64_t>(day->HighValue) - day->LowValue)
            std::swap(month->Resolution, day->Resolution);
      }
   }

   void TCSVDelimiterCount::Feed(char c) noexcept
   {
      if(Done())
         return;
      if(c == '\t')
         ++FTabs;
      else if(c == ' ')
         ++FSpaces;
      else if(c == ',')
         ++FCommas;
      else if(c == '\r' || c == '\n')
         ++FLineEnds;
   }

   char TCSVDelimiterCount::Delimiter(char current) const noexcept
   {
      if(FSpaces > FCommas && FSpaces > FTabs)
         return ' ';
      if(FCommas > FSpaces && FCommas > FTabs)
         return ',';
      if(FTabs > FCommas && FTabs > FSpaces)
         return '\t';
      return current;
   }

   TCSVPreview::TCSVPreview(char delimiter): FDelimiter(delimiter), FCells(CSVPreviewRows, std::vector<std::string>(1))
   {
   }

   void TCSVPreview::Feed(char c)
   {
      if(Done())
         return;
      if(c == '\r' || c == '\n')
      {
         if(!FAfterLineEnd)
         {
            ++FRow;
            FColumn = 0;
         }
         FAfterLineEnd = true;
         return;
      }
      FAfterLineEnd = false;
      FRowStarted = true;
      std::vector<std::string> &row = FCells[static_cast<std::size_t>(FRow)];
      if(c == FDelimiter)
      {
         ++FColumn;
         if(FColumn >= FColumns)
         {
            FColumns = FColumn + 1;
            for(auto &r: FCells)
               r.resize(static_cast<std::size_t>(FColumns));
         }
         return;
      }
      std::string &cell = row[static_cast<std::size_t>(FColumn)];
      if(KeptInPreview(c) && cell.size() < CSVPreviewCellLimit)
         cell += c;
   }

   int TCSVPreview::RowsRead() const noexcept
   {
      // The row a line end just closed counts; one still open counts if begun.
      return std::min(CSVPreviewRows, FRow + (FRowStarted && !FAfterLineEnd && !Done() ? 1 : 0));
   }

   std::string const &TCSVPreview::Cell(int column, int row) const noexcept
   {
      static std::string const none;
      if(row < 0 || row >= CSVPreviewRows || column < 0 || column >= FColumns)
         return none;
      return FCells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
   }

   bool CountCSVDelimiters(std::string const &path, TCSVDelimiterCount &count)
   {
      return FeedFromFile(path, count);
   }

   bool ReadCSVPreview(std::string const &path, TCSVPreview &preview)
   {
      return FeedFromFile(path, preview);
   }

   int FindTimeStampRow(TCSVPreview const &preview)
   {
      for(int row = 0; row < preview.RowCount(); ++row)
         if(HoldsStampSeparator(preview.Cell(0, row)))
            return row;
      return -1;
   }

   TDateTimeDetection DetectDateTimeFormat(TCSVPreview const &preview, std::int32_t header_lines)
   {
      TDateTimeDetection result;
      if(header_lines < 0 || header_lines >= preview.RowCount())
         return result;
      for(int column = 0; column < preview.ColCount(); ++column)
         if(HoldsStampSeparator(preview.Cell(column, header_lines)))
         {
            result.Column = column;
            break;
         }
      if(result.Column < 0)
         return result;
      result.HasDateTime = true;

      std::string const sample = preview.Cell(result.Column, header_lines + 1);
      std::vector<bool> known;
      result.Fields = Tokens(sample, known);
      for(TTimeField &f: result.Fields)
      {
         bool first = header_lines == 0;
         std::size_t const from = static_cast<std::size_t>(f.StartingPosition - 1);
         std::size_t const length = static_cast<std::size_t>(f.EndingPosition - f.StartingPosition + 1);
         for(int row = header_lines; row < preview.RowsRead(); ++row)
         {
            std::string const &cell = preview.Cell(result.Column, row);
            if(from >= cell.size())
               continue;
            std::int32_t value = 0;
            if(!TryStrToInt(std::string_view(cell).substr(from, length), value))
               continue;
            if(first)
               f.LowValue = f.HighValue = value;
            else
            {
               f.LowValue = std::min(f.LowValue, value);
               f.HighValue = std::max(f.HighValue, value);
            }
            first = false;
         }
      }
      AssignRoles(result.Fields, known);

      result.Format = sample;
      for(TTimeField const &f: result.Fields)
         if(char const letter = ResolutionLetter(f.Resolution))
            for(std::int32_t p = f.StartingPosition; p <= f.EndingPosition; ++p)
               result.Format[static_cast<std::size_t>(p - 1)] = letter;
      return result;
   }

   bool CSVTimeStampsScan(TCSVPreview const &preview, std::int32_t header_lines, std::int32_t column,
      std::string const &format)
   {
      TTimeStringParts const parts = SplitTimeString(format);
      SetShortDateFormat(parts.ShortDateFormat);
      SetLongTimeFormat(parts.LongTimeFormat);
      SetDateSeparator(parts.DateSeparator);
      SetTimeSeparator(parts.TimeSeparator);
      TFormatSettings const settings = FormatSettings();
      // A number too big for 32 bits stops the scan short of a verdict, and
      // such a cell passes.
      auto const overflows = [](std::string const &cell) {
         std::size_t run = 0;
         std::int64_t value = 0;
         for(char c: cell)
         {
            if(!IsAsciiDigit(c))
            {
               run = 0;
               value = 0;
               continue;
            }
            value = value * 10 + (c - '0');
            if(++run > 10 || value > 2147483647)
               return true;
         }
         return false;
      };
      for(int row = std::max(header_lines, 0); row < preview.RowsRead(); ++row)
      {
         std::string const &cell = preview.Cell(column, row);
         TDateTime value = 0;
         if(!TryStrToDateTime(cell, value, settings) && !overflows(cell))
            return false;
      }
      return true;
   }
}
