/*
 * Guesses how to import a delimited text file from its first rows: the delimiter, the row of
 * names, the time-stamp column and that column's format. File bytes go one at a time into a
 * delimiter counter or a preview grid, and reading stops as soon as that sink reports Done. The
 * preview takes its delimiter at construction, so the delimiter has to be settled before the grid
 * is read. The remaining functions only query a filled preview and keep no state of their own.
 * Format detection starts from roles given by position, corrects them by the values seen in the
 * rows, and writes the roles as letters over a sample cell.
 */
#include "plotwell/datafiles/CSVImportDetection.h"

#include "plotwell/runtime/QelDateTimeScan.h"
#include "plotwell/datafiles/TCSVFile.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/TextEncoding.h"

#include <algorithm>
#include <fstream>

namespace Plotwell
{
   namespace
   {
      bool IsDateSeparator(char c) noexcept { return c == '-' || c == '/'; }
      bool IsTimeSeparator(char c) noexcept { return c == '.' || c == ':'; }
      // A '.' is left out on purpose of the test: a decimal such as 3.5 does not make a column a
      // time stamp, though a negative number such as -5 still matches by its '-'.
      bool HoldsStampSeparator(std::string_view text) noexcept
      {
         return text.find_first_of(":-/") != std::string_view::npos;
      }

      // True means only that the file was opened; an empty file gives true with nothing fed.
      template<class Sink> bool FeedFromFile(std::string const &path, Sink &sink)
      {
         // Binary mode hands CR and LF over as stored, which both sinks rely on to find line ends.
         std::ifstream in(path, std::ios::binary);
         if(!in)
            return false;
         char buffer[16384];
         while(!sink.Done() && in)
         {
            in.read(buffer, sizeof buffer);
            // The last read usually falls short and sets the fail state, but the bytes it did get
            // count, so they are fed before the loop tests the stream again.
            std::streamsize const got = in.gcount();
            for(std::streamsize i = 0; i < got && !sink.Done(); ++i)
               sink.Feed(buffer[i]);
         }
         return true;
      }

      // Minutes are 'n' because 'm' is taken by months. An unknown role gives 0, which
      // DetectDateTimeFormat reads as "leave these digits as they are".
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
         // The two lists run in parallel: known[i] tells whether fields[i] has a separator that
         // settles its kind.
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
            // The 0-based index just past the run equals the 1-based position of its last digit.
            // In "2024-01-15" the month has start 5 and i 7, so its positions are 6 and 7.
            field.StartingPosition = static_cast<std::int32_t>(start + 1);
            field.EndingPosition = static_cast<std::int32_t>(i);
            char kind = start > 0 ? sample[start - 1] : ' ';
            // The separator directly in front decides the kind; without one, the next separator
            // after the run does. In "2024-01-15 10:30" the 2024 takes its kind from the '-' after
            // it and the 10 from the ':', while the 15 stays a date field because of the '-'
            // before it.
            if(!IsDateSeparator(kind) && !IsTimeSeparator(kind))
            {
               std::size_t const next = sample.find_first_of("-/.:", i);
               kind = next == std::string::npos ? ' ' : sample[next];
            }
            bool const is_known = IsDateSeparator(kind) || IsTimeSeparator(kind);
            field.Time = IsTimeSeparator(kind);
            // Date and time separators are counted apart, so in "2024-01-15 10:30" the 10 gets
            // Number 0 and the 30 gets 1, whatever date stands before them.
            if(is_known)
               for(std::size_t k = 0; k < start; ++k)
                  if(field.Time ? IsTimeSeparator(sample[k]) : IsDateSeparator(sample[k]))
                     ++field.Number;
            fields.push_back(field);
            known.push_back(is_known);
         }
         return fields;
      }

      // Gives first roles by order, then corrects them by the value ranges, which must already be
      // filled in. For dates of exactly three fields DateRolesByValues decides again afterwards;
      // for other dates the roles set here stand.
      void AssignRoles(std::vector<TTimeField> &fields, std::vector<bool> const &known)
      {
         using R = TTimeResolution;
         for(std::size_t i = 0; i < fields.size(); ++i)
         {
            TTimeField &f = fields[i];
            if(!known[i])
               continue;
            // Number is the index into these tables, so a fifth time field or a fourth date field
            // has no role and stays unknown.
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
               // With values up to 45 in front, "45:30.5" turns from hour, minute, second into
               // minute, second, millisecond. A highest value of exactly 24 still passes as an
               // hour.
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
                  // The present holder gets the old role in exchange, so the roles are traded and
                  // no two fields end up with the same one through this step.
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
         // The field with the wider range becomes the day; equal ranges leave the order alone. The
         // subtraction is done in 64 bits because the difference of two 32-bit values may not fit
         // in 32.
         if(month && day && static_cast<std::int64_t>(month->HighValue) - month->LowValue >
            static_cast<std::int64_t>(day->HighValue) - day->LowValue)
            std::swap(month->Resolution, day->Resolution);
      }

      // The three fields of a date by the values they take in the data rows
      // and the sample: the year has four digits or a value above 31; of the
      // other two, the day has a value above 12 or varies more. Without such
      // evidence a date separated by '/' ends with its year and starts with
      // its day, any other one is year, month, day.
      void DateRolesByValues(std::vector<TTimeField> &fields, std::vector<bool> const &known, std::string const &sample,
         TCSVPreview const &preview, std::int32_t header_lines, std::int32_t column)
      {
         // Indexes of the date fields in text order; from here on k, a, b, year, month and day are
         // places 0 to 2 in this list, not in fields.
         std::vector<std::size_t> date;
         for(std::size_t i = 0; i < fields.size(); ++i)
            if(known[i] && !fields[i].Time)
               date.push_back(i);
         // With more or fewer than three date fields the roles from AssignRoles are kept.
         if(date.size() != 3)
            return;
         struct TSeen
         {
            bool any = false;
            std::int32_t low = 0, high = 0;
         };
         TSeen seen[3];
         // Cells are cut at the positions found in the sample, so a cell whose fields are shifted
         // may give a slice that is no number, and that slice is passed over.
         auto const look = [&](std::string const &cell) {
            for(int k = 0; k < 3; ++k)
            {
               TTimeField const &f = fields[date[static_cast<std::size_t>(k)]];
               std::size_t const from = static_cast<std::size_t>(f.StartingPosition - 1);
               std::size_t const length = static_cast<std::size_t>(f.EndingPosition - f.StartingPosition + 1);
               std::int32_t value = 0;
               // The position is tested first because substr throws when it starts beyond the end;
               // a length that runs past the end is merely cut.
               if(from >= cell.size() || !TryStrToInt(std::string_view(cell).substr(from, length), value))
                  continue;
               TSeen &s = seen[k];
               // The first value sets both limits, otherwise the initial 0 would pass for a value
               // seen.
               s.low = s.any ? std::min(s.low, value) : value;
               s.high = s.any ? std::max(s.high, value) : value;
               s.any = true;
            }
         };
         for(int row = std::max(header_lines, 0); row < preview.RowsRead(); ++row)
            look(preview.Cell(column, row));
         // A column beyond those kept for sample rows yields empty cells, which look skips, so the
         // grid rows alone then decide.
         for(int row = 0; row < preview.SampleRowCount(); ++row)
            look(preview.SampleCell(column, row));

         auto const digits = [&](int k) {
            TTimeField const &f = fields[date[static_cast<std::size_t>(k)]];
            return f.EndingPosition - f.StartingPosition + 1;
         };
         int year = -1;
         // The width in the sample outranks the values: a field of four digits is the year even if
         // another one goes above 31.
         for(int k = 0; k < 3 && year < 0; ++k)
            if(digits(k) >= 4)
               year = k;
         for(int k = 0; k < 3 && year < 0; ++k)
            if(seen[k].any && seen[k].high > 31)
               year = k;
         if(year < 0)
         {
            // EndingPosition is 1-based, so used as an index it points at the character after the
            // first field. "03/04/25" has '/' there and puts the year last; "03-04-25" puts it
            // first.
            auto const after_first = static_cast<std::size_t>(fields[date[0]].EndingPosition);
            year = after_first < sample.size() && sample[after_first] == '/' ? 2 : 0;
         }
         // The two places left over, in text order: a year at 0 leaves 1 and 2, at 1 leaves 0 and
         // 2, at 2 leaves 0 and 1.
         int const a = year == 0 ? 1 : 0, b = year == 2 ? 1 : 2;
         auto const above_12 = [&](int k) { return seen[k].any && seen[k].high > 12; };
         auto const spread = [&](int k) { return seen[k].any ? std::int64_t{seen[k].high} - seen[k].low : 0; };
         // The fallback when the values tell nothing: after a leading year the day comes last,
         // otherwise it comes before the month.
         int day = year == 0 ? b : a;
         // Only one field going above 12 settles the day at once. With months up to 4 and days up
         // to 25 in "04/25/2024", a is 0 and b is 1, so b is the day. If both or neither go above
         // 12, the larger spread decides, and a tie keeps the fallback.
         if(above_12(a) != above_12(b))
            day = above_12(a) ? a : b;
         else if(spread(a) != spread(b))
            day = spread(a) > spread(b) ? a : b;
         int const month = day == a ? b : a;
         fields[date[static_cast<std::size_t>(year)]].Resolution = TTimeResolution::trYear;
         fields[date[static_cast<std::size_t>(month)]].Resolution = TTimeResolution::trMonth;
         fields[date[static_cast<std::size_t>(day)]].Resolution = TTimeResolution::trDay;
      }
   }

   // Quotes are not looked at, so a comma inside quoted text counts too. CR and LF count
   // separately, which ends the count after seven lines in a file with CRLF.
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

   // The winner must be strictly ahead: 28 commas against 28 spaces return current. A delimiter
   // that is not counted, such as ';', can come only from current.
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

   // Each grid row starts with one empty cell to match the initial FColumns of 1, so column 0 can
   // be read even when nothing was fed.
   TCSVPreview::TCSVPreview(char delimiter):
      FDelimiter(delimiter), FCells(CSVPreviewRows, std::vector<std::string>(1)), FFields(CSVPreviewRows, 0)
   {
   }

   // Reading ends after 14 + 500 = 514 rows or at the byte limit. The byte limit applies to the
   // sample rows alone, so long lines in the grid never cut the grid short.
   bool TCSVPreview::Done() const noexcept
   {
      return FRow >= CSVPreviewRows + CSVSampleRows || FSampleBytes >= CSVSampleBytes;
   }

   void TCSVPreview::Feed(char c)
   {
      if(Done())
         return;
      if(FRow >= CSVPreviewRows)
         ++FSampleBytes;
      if(FAtStart)
      {
         // A byte-order mark is no character of the first cell.
         static char const mark[] = "\xEF\xBB\xBF";
         if(c == mark[FBomBytes])
         {
            // The assignment takes the result of the comparison: the third matching byte makes the
            // count 3 and ends the start phase.
            FAtStart = ++FBomBytes < 3;
            return;
         }
         FAtStart = false;
         // The bytes held back turned out to be text, so they are replayed in order before the one
         // that differed.
         for(int i = 0; i < FBomBytes; ++i)
            Take(mark[i]);
      }
      Take(c);
   }

   void TCSVPreview::EndRow()
   {
      if(FRow < CSVPreviewRows)
      {
         std::vector<std::string> const &row = FCells[static_cast<std::size_t>(FRow)];
         int fields = FColumn + 1;
         // Empty cells at the end are dropped from the count: "a,,b,," has five fields, of which
         // three count, and the empty one in the middle stays.
         while(fields > 0 && static_cast<std::size_t>(fields) <= row.size() && row[static_cast<std::size_t>(fields - 1)].empty())
            --fields;
         FFields[static_cast<std::size_t>(FRow)] = fields;
      }
      ++FRow;
      FColumn = 0;
      // Clearing the quote state here keeps an unclosed quote from swallowing the delimiters of
      // the rows that follow.
      FQuoted = FQuoteClosed = false;
      // Take and CurrentCell use FSample.back() once the grid is full, so a sample row has to
      // exist before the next character. It may stay empty if the file ends here.
      if(FRow >= CSVPreviewRows && !Done())
         FSample.emplace_back(1);
   }

   // In the grid the cell always exists, because Take widens the rows before moving on. In a
   // sample row null means a column beyond those kept, and Take then drops the character.
   std::string *TCSVPreview::CurrentCell()
   {
      if(FRow < CSVPreviewRows)
         return &FCells[static_cast<std::size_t>(FRow)][static_cast<std::size_t>(FColumn)];
      std::vector<std::string> &row = FSample.back();
      return static_cast<std::size_t>(FColumn) < row.size() ? &row[static_cast<std::size_t>(FColumn)] : nullptr;
   }

   void TCSVPreview::Append(std::string &cell, char c)
   {
      // Whole characters up to the limit: a UTF-8 sequence is kept or left
      // out with its lead byte, and has at most 4 bytes.
      auto const byte = static_cast<unsigned char>(c);
      // A byte of the form 10xxxxxx continues the character before it and shares its fate: in the
      // pair C3 A9 the C3 sets FKeepBytes and the A9 follows it.
      if((byte & 0xC0) == 0x80)
      {
         if(FKeepBytes && FCharBytes < 4)
         {
            cell += c;
            ++FCharBytes;
         }
         return;
      }
      std::size_t characters = 0;
      // Every byte that is not a continuation starts a character, so this counts characters, not
      // bytes. With 255 already in the cell the next one is left out.
      for(char k: cell)
         characters += (static_cast<unsigned char>(k) & 0xC0) != 0x80;
      FKeepBytes = characters < CSVPreviewCellLimit;
      FCharBytes = 1;
      if(FKeepBytes)
         cell += c;
   }

   void TCSVPreview::Take(char c)
   {
      if(c == '\r' || c == '\n')
      {
         // Only the first of a run of line ends closes a row, so CRLF makes one row and blank
         // lines between rows make none. A line end at the very start of the file does close an
         // empty first row.
         if(!FAfterLineEnd)
            EndRow();
         FAfterLineEnd = true;
         return;
      }
      FAfterLineEnd = false;
      FRowStarted = true;
      // For "a""b" in quotes as written, the second quote closes the text, the third comes right
      // after it and so is text and reopens the quotes, and the cell ends up as a"b. Any other
      // character in between clears the flag.
      bool const quote_of_text = c == '"' && FQuoteClosed;
      FQuoteClosed = false;
      if(c == '"' && !quote_of_text)
      {
         // Quotes open and close a field's text; a delimiter inside is text.
         FQuoteClosed = FQuoted;
         FQuoted = !FQuoted;
         return;
      }
      if(quote_of_text)
         FQuoted = true;
      else if(c == FDelimiter && !FQuoted)
      {
         // FColumn keeps counting in sample rows even when no more cells are added, which is how
         // CurrentCell recognises columns to ignore.
         ++FColumn;
         if(FRow >= CSVPreviewRows)
         {
            std::vector<std::string> &row = FSample.back();
            if(row.size() < static_cast<std::size_t>(CSVSampleColumns))
               row.emplace_back();
            return;
         }
         if(FColumn >= FColumns)
         {
            // All grid rows are widened together, so the grid stays rectangular and Cell can check
            // a column against FColumns alone.
            FColumns = FColumn + 1;
            for(auto &r: FCells)
               r.resize(static_cast<std::size_t>(FColumns));
         }
         return;
      }
      if(std::string *const cell = CurrentCell())
         Append(*cell, c);
   }

   // "a" and "b" on two lines give 2 rows whether or not the last line has a line end.
   int TCSVPreview::RowsRead() const noexcept
   {
      // The row a line end just closed counts; one still open counts if begun.
      return std::min(CSVPreviewRows, FRow + (FRowStarted && !FAfterLineEnd ? 1 : 0));
   }

   // The reference points into the grid, or to a static empty string that outlives the call;
   // feeding more bytes can change or invalidate a grid cell.
   std::string const &TCSVPreview::Cell(int column, int row) const noexcept
   {
      static std::string const none;
      if(row < 0 || row >= CSVPreviewRows || column < 0 || column >= FColumns)
         return none;
      return FCells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
   }

   int TCSVPreview::FieldCount(int row) const noexcept
   {
      if(row < 0 || row >= RowsRead())
         return 0;
      // FFields is filled only when a row ends, so a row still open has its fields counted below
      // by the same trimming rule.
      if(row < FRow)
         return FFields[static_cast<std::size_t>(row)];
      // The row still open at the end of what was read.
      std::vector<std::string> const &cells = FCells[static_cast<std::size_t>(row)];
      int fields = std::min(FColumn + 1, static_cast<int>(cells.size()));
      while(fields > 0 && cells[static_cast<std::size_t>(fields - 1)].empty())
         --fields;
      return fields;
   }

   std::string const &TCSVPreview::SampleCell(int column, int row) const noexcept
   {
      static std::string const none;
      if(row < 0 || row >= SampleRowCount() || column < 0)
         return none;
      std::vector<std::string> const &cells = FSample[static_cast<std::size_t>(row)];
      // Sample rows differ in length, so the column is checked against the row's own size.
      return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)] : none;
   }

   std::string CSVPreviewText(std::string const &cell)
   {
      return Utf8OrCp1252(cell);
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
      auto const starts_as_number = [](std::string_view text) {
         // For a text of blanks only, at is npos, which fails the size test below, so the answer
         // is false.
         std::size_t at = text.find_first_not_of(' ');
         if(at != std::string_view::npos && (text[at] == '-' || text[at] == '+'))
            ++at;
         return at < text.size() && IsAsciiDigit(text[at]);
      };
      int first = -1;
      for(int row = 0; row < preview.RowCount(); ++row)
         if(std::string const &cell = preview.Cell(0, row); HoldsStampSeparator(cell))
         {
            // A number wins at once, while a title is only remembered: with "Site: 4" in row 0 and
            // "2024-01-15" in row 1 the result is 1. Without the second row it would be 0.
            if(starts_as_number(cell))
               return row;
            if(first < 0)
               first = row;
         }
      return first;
   }

   std::int32_t FindNamesRow(TCSVPreview const &preview, std::int32_t header_lines)
   {
      // Header lines beyond the rows read are cut off, so only rows with content take part.
      int const header = std::min<int>(header_lines, preview.RowsRead());
      int widest = 0;
      for(int row = header; row < preview.RowsRead(); ++row)
         widest = std::max(widest, preview.FieldCount(row));
      int most = 0, names = 0;
      for(int row = 0; row < header; ++row)
      {
         int const fields = preview.FieldCount(row);
         // With a widest data row of 5 and header rows of 1, 5 and 5 fields the result is 2.
         // Without data rows widest is 0, and the second test keeps a blank header row from
         // matching it.
         if(fields == widest && widest > 0)
            return row + 1;
         // The strict comparison keeps the earliest of equally wide rows.
         if(fields > most)
         {
            most = fields;
            names = row;
         }
      }
      return names + 1;
   }

   TDateTimeDetection DetectDateTimeFormat(TCSVPreview const &preview, std::int32_t header_lines)
   {
      TDateTimeDetection result;
      // The header count is also the 0-based index of the first data row, so it must lie inside
      // the grid; otherwise the result stays at no date-time and column -1.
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

      // If the first data row is the last of the grid, this cell is empty: HasDateTime stays true,
      // but Fields and Format come out empty.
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
      // The order matters: the first call reads the ranges gathered above and sets time and date
      // roles, and the second overrides the roles of a three-field date.
      AssignRoles(result.Fields, known);
      DateRolesByValues(result.Fields, known, sample, preview, header_lines, result.Column);

      // Starting from the sample keeps its separators and any digits without a role in place.
      // "2024-01-15 10:30" becomes "yyyy-mm-dd hh:nn" when its fields get the roles in that order.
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
      TFormatSettings settings = FormatSettings();
      settings.ShortDateFormat = parts.ShortDateFormat;
      settings.LongTimeFormat = parts.LongTimeFormat;
      settings.DateSeparator = parts.DateSeparator;
      settings.TimeSeparator = parts.TimeSeparator;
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
            // The test after each digit keeps value at 2147483647 or less before it is multiplied
            // again, so 64 bits suffice. A run of eleven digits counts as overflowing even if it
            // is all leading zeros.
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
         // The first cell that neither scans nor overflows settles the answer.
         if(!TryStrToDateTime(cell, value, settings) && !overflows(cell))
            return false;
      }
      // Without any data rows the loop does not run and the result is true, so true alone does not
      // prove that a time stamp was read.
      return true;
   }
}
