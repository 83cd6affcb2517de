/*
 * Opens delimited text files whose first field is a time stamp and serves their cells, stamps and
 * column names. IndexFile reads the names and tests the delimiter, then starts a TCSVIndexer,
 * whose ParseLine turns a line into its stamp text and the offsets of the fields after it. A cell
 * is read from the file when asked for, at the line's start plus such an offset; a stamp becomes a
 * date at first need and is then stored in the index. HandleNews takes over the line count from
 * FIndexInfo and tells the subscribers. Delimiter, header lines and time string must be set before
 * IndexFile uses them.
 */
#include "plotwell/datafiles/TCSVFile.h"

#include "plotwell/datafiles/FileTypeDetection.h"
#include "plotwell/runtime/QelDateTimeScan.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/StringLookup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint8_t CR = 13, LF = 10, Quote = '"';
      // Only this many bytes of a stamp are kept; ScanTo still goes on to the end of the field.
      constexpr std::size_t max_stamp = 1024;

      // The classes of a byte to the line parser.
      constexpr std::uint8_t LineEnd = 1, Delimiter = 2, QuoteByte = 4, NotLineEnd = 8, NotBlank = 16;

      // Only CR and LF end a line: a NUL byte is text like any other.
      bool line_end(std::uint8_t c) noexcept
      {
         return c == CR || c == LF;
      }

      // Bytes above ASCII start the UTF-8 letters and signs of other makers' names.
      bool name_start(std::uint8_t c) noexcept
      {
         return IsAsciiLetter(static_cast<char>(c)) || IsAsciiDigit(static_cast<char>(c)) || c == Quote || c >= 0x80;
      }

      // The UTF-8 byte-order mark another maker's file may start with: no
      // character of its first line.
      constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
   }

   // FClass gives each byte its classes, so ScanTo tests one table entry against a mask. The bits
   // of quote and delimiter are added last and to what is there: a blank as delimiter still lacks
   // NotBlank, and a tab still has it.
   TCSVIndexer::TCSVIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner, TIndexWaits const &waits,
      std::uint8_t delimiter, std::int32_t header_lines):
      TTextIndexer(std::move(info), owner, waits), FFileDelimiter(delimiter), FHeaderLines(header_lines)
   {
      for(int c = 0; c < 256; ++c)
         FClass[c] = NotLineEnd | NotBlank;
      FClass[CR] = FClass[LF] = LineEnd | NotBlank;
      FClass[static_cast<std::uint8_t>(' ')] = NotLineEnd;
      FClass[Quote] |= QuoteByte;
      FClass[delimiter] |= Delimiter;
   }

   TCSVIndexer::~TCSVIndexer()
   {
      // Called here, while FClass and the overrides of this class still exist for a parse under
      // way.
      Shutdown();
   }

   // NoData means the file ends within a header line; one that ends right after it gives its size.
   // Blank lines after a header line go with it and are not counted: with one header line "a\n\n
   // b" gives 4.
   std::uint64_t TCSVIndexer::SkipHeader(TFileParser &parser)
   {
      // A line ends at CR or LF, with every CR, LF and blank after it.
      std::uint64_t const size = parser.FileSize();
      parser.SeekTo(0);
      for(std::int32_t line = 0; line < FHeaderLines; ++line)
      {
         do
         {
            if(parser.Position() >= size)
               return NoData;
            parser.ReadByte();
         } while(!line_end(parser.CurrentCharacter()));
         for(;;)
         {
            if(parser.Position() >= size)
               return size;
            parser.ReadByte();
            std::uint8_t const c = parser.CurrentCharacter();
            if(c != CR && c != LF && c != ' ')
            {
               parser.JumpBackwardBy(1);
               break;
            }
         }
      }
      return parser.Position();
   }

   // Gives the position of the first byte with one of the classes, the position reached when the
   // file ends first, or UINT64_MAX after a stop, which must not be used as a position. The bytes
   // passed go into text, the byte found does not.
   std::uint64_t TCSVIndexer::ScanTo(TFileParser &parser, std::uint64_t at, std::uint8_t classes, std::string *text)
   {
      for(;;)
      {
         // A block at a time, with a stop check before each.
         if(Terminated())
            return UINT64_MAX;
         std::string_view const bytes = parser.BytesAt(at);
         if(bytes.empty())
            return at;
         std::size_t i = 0;
         while(i < bytes.size() && (FClass[static_cast<std::uint8_t>(bytes[i])] & classes) == 0)
            ++i;
         // With 1000 bytes kept and 100 more passed, 24 are added.
         if(text != nullptr && text->size() < max_stamp)
            text->append(bytes.data(), std::min(i, max_stamp - text->size()));
         if(i < bytes.size())
            return at + i;
         at += bytes.size();
      }
   }

   // Counts from the position, a delimiter there included, to the line end. Delimiters between
   // quotes count too, so the result can exceed the columns to come; for a capacity that does no
   // harm.
   std::uint64_t TCSVIndexer::CountDelimiters(TFileParser &parser, std::uint64_t at)
   {
      std::uint64_t count = 0;
      for(;;)
      {
         if(Terminated())
            return UINT64_MAX;
         std::string_view const bytes = parser.BytesAt(at);
         for(char const c: bytes)
         {
            std::uint8_t const kind = FClass[static_cast<std::uint8_t>(c)];
            if((kind & LineEnd) != 0)
               return count;
            count += (kind & Delimiter) != 0;
         }
         if(bytes.empty())
            return count;
         at += bytes.size();
      }
   }

   // Null is the answer after a stop; a line without text gives an index without stamp and
   // columns. Offsets count from start: "12:00,1.5,2" gives the stamp 12:00 and the offsets 6 and
   // 10.
   std::unique_ptr<TLineIndex> TCSVIndexer::ParseLine(TFileParser &parser, std::int32_t line, std::uint64_t start)
   {
      auto index = std::make_unique<TLineIndex>(FExpectedElementCount);
      index->FLineStart = start;
      index->FLineNo = line;
      std::uint64_t const size = parser.FileSize();
      // Needs a position inside the file, as BytesAt is empty at the end; size is therefore
      // compared before each use.
      auto byte_at = [&parser](std::uint64_t at) { return static_cast<std::uint8_t>(parser.BytesAt(at)[0]); };
      std::uint64_t at = start;
      // Just a line that starts at 0 can hold the mark. As start stays 0, the offsets count its
      // three bytes as well.
      if(at == 0 && parser.BytesAt(0).substr(0, ByteOrderMark.size()) == ByteOrderMark)
         at = ByteOrderMark.size();
      at = ScanTo(parser, at, NotLineEnd);
      if(at == UINT64_MAX)
         return nullptr;
      if(at >= size)
         return index;
      // The first field is the time-stamp text: a quoted string, or up to the delimiter.
      std::string stamp;
      if(byte_at(at) == Quote)
      {
         // Between quotes a delimiter is part of the stamp. A line end still stops the scan, so a
         // missing closing quote does not take in the next lines.
         at = ScanTo(parser, at + 1, QuoteByte | LineEnd, &stamp);
         if(at < size && byte_at(at) == Quote)
            ++at;
      }
      else
      {
         // With a blank as delimiter, a leading blank closes an empty first field and must not be
         // skipped. Line ends are NotBlank too, so the skip cannot run into the next line.
         if(FFileDelimiter != ' ')
            at = ScanTo(parser, at, NotBlank);
         if(at != UINT64_MAX)
            at = ScanTo(parser, at, Delimiter | LineEnd, &stamp);
      }
      if(at == UINT64_MAX)
         return nullptr;
      index->FDateStampString = std::move(stamp);
      // Then each delimiter up to the line end opens a column; a delimiter
      // between double quotes is text of its field.
      std::uint64_t last_start = 0;
      bool quoted = false;
      for(;;)
      {
         // In t,"a,b",2 the delimiters at 1 and 7 open columns at 2 and 8, while the one at 4 is
         // passed over. An unclosed quote lasts to the line end at most.
         at = ScanTo(parser, at, quoted ? QuoteByte | LineEnd : Delimiter | LineEnd | QuoteByte);
         if(at == UINT64_MAX)
            return nullptr;
         if(at >= size || (FClass[byte_at(at)] & LineEnd) != 0)
            break;
         if(byte_at(at) == Quote)
         {
            quoted = !quoted;
            ++at;
            continue;
         }
         std::uint64_t const offset = at + 1 - start;
         // Offsets are 32 bits wide and the count is a signed 32-bit number; a line beyond either
         // keeps the columns found so far.
         if(offset > std::numeric_limits<std::uint32_t>::max() || index->Count() == std::numeric_limits<std::int32_t>::max())
            break;
         if(index->Count() == index->Capacity())
         {
            // A line wider than the hint: room for all of its columns at
            // once, rather than growing (and copying) step by step.
            std::uint64_t const rest = CountDelimiters(parser, at);
            if(rest == UINT64_MAX)
               return nullptr;
            index->SetCapacity(static_cast<std::int32_t>(
               std::min<std::uint64_t>(index->Count() + rest, std::numeric_limits<std::int32_t>::max())));
         }
         index->Add(static_cast<std::uint32_t>(offset));
         last_start = at + 1;
         ++at;
      }
      // A delimiter right before a one-byte line end opens no column, when the file goes on.
      if(at < size && index->Count() > 0 && last_start == at && at + 1 < size)
      {
         // In "1,2,\n3" the last delimiter opens no column. With a CR LF pair, an empty line or a
         // blank next, the empty last column stays.
         std::uint8_t const after = byte_at(at + 1);
         if(after != CR && after != LF && after != ' ')
            index->Delete(index->Count() - 1);
      }
      return index;
   }

   TCSVFile::TCSVFile()
   {
      SetShortDateFormat("yyyy-mm-dd hh:nn:ss.zzz");
      FCurrentCharacter = ' ';
      FWaits.ReadyMs = 5000;
      FWaits.RequestMs = 15000;
      FWaits.PublishLines = 5000;
   }

   TCSVFile::~TCSVFile()
   {
      // The indexer is stopped while the members and overrides of this class still exist.
      BeginDestroy();
      StopIndexer();
   }

   std::unique_ptr<TTextIndexer> TCSVFile::MakeIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner)
   {
      return std::make_unique<TCSVIndexer>(std::move(info), owner, FWaits, static_cast<std::uint8_t>(FFileDelimiter),
         FNumberOfHeaderLines);
   }

   // Takes date and time in either order: "yyyy-mm-dd hh:nn:ss" has its first ':' at 13, the
   // letters before it begin at 11, so the time is taken from 11 on and the date is the 10
   // characters before the dividing blank. "hh:nn dd/mm/yyyy" is split before its "dd" in the same
   // way.
   TTimeStringParts SplitTimeString(std::string const &format)
   {
      TTimeStringParts parts;
      if(format.empty())
         return parts;
      // With both signs in the format '-' wins; with neither it stands in.
      parts.DateSeparator = format.find('-') != std::string::npos ? '-' : format.find('/') != std::string::npos ? '/' : '-';
      parts.TimeSeparator = ':';
      std::size_t const d = format.find(parts.DateSeparator);
      std::size_t const t = format.find(parts.TimeSeparator);
      auto const alphanumeric = [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); };
      // The letters before the first separator of the part that comes second,
      // and the character before them that divides the parts.
      auto const split_at = [&](std::size_t separator, std::size_t &first_letter) {
         first_letter = separator;
         while(first_letter > 0 && alphanumeric(format[first_letter - 1]))
            --first_letter;
      };
      // The part whose separator comes later is the second one. With one kind of separator alone,
      // first_letter goes back to 0 in a plain format such as "hh:nn", which leaves the other part
      // empty.
      bool const time_second = t != std::string::npos && (d == std::string::npos || d < t);
      std::size_t first_letter = 0;
      if(time_second)
      {
         split_at(t, first_letter);
         parts.LongTimeFormat = format.substr(first_letter);
         parts.ShortDateFormat = first_letter > 0 ? format.substr(0, first_letter - 1) : std::string();
      }
      else if(d != std::string::npos)
      {
         split_at(d, first_letter);
         parts.ShortDateFormat = format.substr(first_letter);
         parts.LongTimeFormat = first_letter > 0 ? format.substr(0, first_letter - 1) : std::string();
      }
      else
         parts.ShortDateFormat = format;
      return parts;
   }

   // An empty format means a file without stamps: GetTimeStamp then gives 0, and the separators
   // keep their last values.
   void TCSVFile::SetTimeString(std::string const &format)
   {
      FTimeString = format;
      FHasTimeStamp = !format.empty();
      FShortDateFormat.clear();
      FLongTimeFormat.clear();
      if(format.empty())
         return;
      TTimeStringParts const parts = SplitTimeString(format);
      FDateSeparator = parts.DateSeparator;
      FTimeSeparator = parts.TimeSeparator;
      FShortDateFormat = parts.ShortDateFormat;
      FLongTimeFormat = parts.LongTimeFormat;
   }

   // Begins with the current character, already read, and leaves the delimiter or line end after
   // the name as the current one, which ReadNames tests next. Double quotes stay in the name. An
   // empty name means that the field begins with a byte name_start does not take.
   std::string TCSVFile::ReadName()
   {
      std::string name;
      while(FCurrentCharacter == ' ' && FFileDelimiter != ' ' && !AtReadEnd())
         GetNextCharacter(false, false);
      if(!name_start(FCurrentCharacter))
         return name;
      // A delimiter between double quotes is part of the name.
      bool quoted = false;
      while((quoted || FCurrentCharacter != static_cast<std::uint8_t>(FFileDelimiter)) && !line_end(FCurrentCharacter))
      {
         name += static_cast<char>(FCurrentCharacter);
         if(FCurrentCharacter == Quote)
            quoted = !quoted;
         // Tested after the byte is added, so the last readable byte still joins the name.
         if(AtReadEnd())
            break;
         GetNextCharacter(false, false);
      }
      return name;
   }

   void TCSVFile::ReadNames()
   {
      // The mark is passed over, as its bytes lie above ASCII and would otherwise begin the first
      // name.
      SeekTo(BytesAt(0).substr(0, ByteOrderMark.size()) == ByteOrderMark ? ByteOrderMark.size() : 0);
      GetNextCharacter(false, false);
      // FHeaderLine counts from 1. A whole run of CR and LF ends one line, so empty lines are not
      // counted.
      for(std::int32_t line = 1; line < FHeaderLine && !AtReadEnd(); ++line)
      {
         while(!line_end(FCurrentCharacter) && !AtReadEnd())
            GetNextCharacter(false, false);
         while((FCurrentCharacter == CR || FCurrentCharacter == LF) && !AtReadEnd())
            GetNextCharacter(false, false);
      }
      // One line at most is passed over for a blank first name; when the second try finds a blank
      // one too, the list is left with a single empty name.
      for(int attempt = 0; attempt < 2; ++attempt)
      {
         FFieldNames.clear();
         for(;;)
         {
            FFieldNames.push_back(ReadName());
            if(FFieldNames.size() == 1 && FFieldNames[0].empty())
               break;
            while(FCurrentCharacter == ' ' && FFileDelimiter != ' ' && !AtReadEnd())
               GetNextCharacter(false, false);
            if(FCurrentCharacter != static_cast<std::uint8_t>(FFileDelimiter) || AtReadEnd())
               break;
            GetNextCharacter(false, false);
         }
         if(!FFieldNames[0].empty())
            break;
         // A blank first name: the names are on the next line.
         while(!line_end(FCurrentCharacter) && !AtReadEnd())
            GetNextCharacter(false, false);
         while((FCurrentCharacter == CR || FCurrentCharacter == LF) && !AtReadEnd())
            GetNextCharacter(false, false);
      }
      for(std::size_t i = 0; i < FFieldNames.size(); ++i)
      {
         if(SameText(FFieldNames[i], "RECORD") || SameText(FFieldNames[i], "RECNBR"))
            FRecordIndex = static_cast<std::int32_t>(i);
         // IndexFile has cleared the list, so the ids equal the indexes of the names, with the
         // stamp's at 0; DetectDataTypes counts on that.
         FColumnSettings.AddObject(FColumnSettings.Count(), new TColumnSettingsObject);
      }
      // Without header lines the names come from a line of data and serve for their number;
      // letters replace them and start over after 26, so index 26 is A again.
      if(FNumberOfHeaderLines == 0)
         for(std::size_t i = 0; i < FFieldNames.size(); ++i)
            FFieldNames[i] = std::string(1, static_cast<char>('A' + i % 26));
   }

   // Looks no further than the 13th line end byte, where a CR LF pair counts as two. Three
   // delimiters in all are enough, on whichever lines they stand and quoted or not.
   bool TCSVFile::DelimiterIsValid()
   {
      SeekTo(0);
      int line_ends = 0, delimiters = 0;
      for(std::uint64_t at = 0; line_ends < 13;)
      {
         std::string_view const bytes = BytesAt(at);
         if(bytes.empty())
            break;
         for(std::size_t i = 0; i < bytes.size() && line_ends < 13; ++i)
         {
            auto const c = static_cast<std::uint8_t>(bytes[i]);
            if(c == CR || c == LF)
               ++line_ends;
            else if(c == static_cast<std::uint8_t>(FFileDelimiter))
               ++delimiters;
         }
         at += bytes.size();
      }
      return delimiters > 2;
   }

   void TCSVFile::IndexFile(std::string const &FileName)
   {
      OpenFile(FileName);
      InitializeIndexInfo();
      FFileType = ftCSV;
      FStationName.clear();
      FHasTimeStamp = !FTimeString.empty();
      FLoading = true;
      FFieldNames.clear();
      FColumnSettings.Clear();
      FRecordIndex = -1;
      // Keeps the names and the delimiter test to the front of the file, even when it has no line
      // ends. The limit is lifted again before the indexer starts and cells are read.
      SetReadLimit(HeaderReadLimit);
      ReadNames();
      std::int32_t const names = static_cast<std::int32_t>(FFieldNames.size());
      // Two names are left out of the count: 5 names give 3, and fewer than 3 give 0. Stored
      // before StartIndexer, so the value is there when the indexer begins.
      FIndexInfo->FMaxColumns.store(names >= 3 ? names - 2 : 0);
      bool const valid = DelimiterIsValid();
      SetReadLimit(UINT64_MAX);
      if(!valid)
      {
         std::string const text = getStrFormat("STR_DelimiterDoesNotSeparate", "TCSVFile",
            "The delimiter \"%s\" does not separate the values of %s.", {std::string(1, FFileDelimiter), FFilename});
         // Subscribers get a bare pointer into text, which ends with this block: one that needs
         // the message later has to copy it. IndexingStarted still follows below, though no
         // indexer was started.
         NotifySubscribers(this, ViewFileMessage::HeaderUnreadable, reinterpret_cast<TObserverTag>(text.c_str()));
         FLoading = false;
      }
      else if(FSize >= TRLEList::PositionLimit)
      {
         std::string const text = getStrFormat("STR_FileTooLarge", "TCSVFile", "%s is too large.", {FFilename});
         NotifySubscribers(this, ViewFileMessage::HeaderUnreadable, reinterpret_cast<TObserverTag>(text.c_str()));
         FLoading = false;
      }
      else
      {
         StartIndexer();
         FHeaderColumns = names >= 3 ? static_cast<std::uint32_t>(names - 2) : 0;
         FMaxColumns = FHeaderColumns;
         // Without the floor of 0 a negative count would turn into a huge row number, -1 into
         // 4294967295.
         FTotalLines = static_cast<std::uint32_t>(std::max(FIndexInfo->TotalLines(), 0));
         TakeFirstLines();
      }
      FAxisType = atRecordNumberAxis;
      NotifySubscribers(this, ViewFileMessage::IndexingStarted, 0);
   }

   void TCSVFile::FirstLinesTaken()
   {
      if(FirstLinesWalked() > 0)
         DetectDataTypes();
   }

   // Judges each column by its raw text in the first data line. A colon decides first, quoted or
   // not, so 12:30 is a date and time. Without quotes 1.5 is a float and 15 an integer; quoted
   // text is a string unless it holds NAN or INF in any letter case, which makes it a float.
   void TCSVFile::DetectDataTypes()
   {
      TIndexInfo::TLineCopy line;
      if(!FIndexInfo->CopyLine(1, line))
         return;
      for(std::size_t k = 0; k < line.Offsets.size(); ++k)
      {
         // Offset 0 belongs to the first field after the stamp, whose settings have id 1.
         auto *settings = static_cast<TColumnSettingsObject *>(FColumnSettings.GetObjectById(static_cast<std::int32_t>(k + 1)));
         if(settings == nullptr)
            continue;
         std::string const raw = ReadField(line.LineStart + line.Offsets[k], false, static_cast<std::uint8_t>(FFileDelimiter), true);
         if(raw.find(':') != std::string::npos)
            settings->FFormatType = cfDateTime;
         else if(raw.find('"') == std::string::npos)
            settings->FFormatType = raw.find('.') != std::string::npos ? cfFloat : cfInt;
         else
            settings->FFormatType = UpperCase(raw).find("NAN") != std::string::npos
                  || UpperCase(raw).find("INF") != std::string::npos
               ? cfFloat
               : cfString;
      }
   }

   // Rows count from 1. Column 0 is the stamp, so column 1 is the line's offset 0. A line too
   // short for the column gives empty text, as do row 0 and rows past FTotalLines.
   std::string TCSVFile::GetElement(std::uint32_t row, std::int32_t column)
   {
      if(row == 0 || row > FTotalLines || column < 0)
         return std::string();
      if(column == 0)
         return GetTimeStampString(row);
      TIndexInfo::TCellCopy cell;
      if(!FindCell(row, std::min(row + 100, FTotalLines), column - 1, cell) || !cell.HasOffset)
         return std::string();
      return ReadField(cell.LineStart + cell.Offset, false, static_cast<std::uint8_t>(FFileDelimiter), true);
   }

   TIndexedTextFile::TLineFields TCSVFile::LineFields() const
   {
      // The first field, the stamp, is quoted whole or not at all.
      char const delimiter = FFileDelimiter;
      // Quote, CR and LF have a meaning of their own in a line, so with one of them as delimiter
      // the fields are not walkable.
      bool const walkable = delimiter != '"' && delimiter != '\r' && delimiter != '\n';
      return TLineFields{walkable, delimiter, true, true, false, true};
   }

   bool TCSVFile::PassStampSettings(TFormatSettings &settings)
   {
      if(!FHasTimeStamp)
         return false;
      settings = StampSettings();
      return true;
   }

   // Tries date with time, then a date alone, then a plain number of days: "45000.5" is taken as
   // it is, while "4000000" is out of range and gives 0, as does text that cannot be read.
   TDateTime TCSVFile::StampOfText(std::string const &text, TFormatSettings const &settings)
   {
      TDateTime stamp = 0;
      double days = 0;
      if(!TryStrToDateTime(text, stamp, settings) && !TryStrToDate(text, stamp, settings))
         stamp = TryStrToFloat(text, days) && std::isfinite(days) && std::fabs(days) < 3e6 ? days : 0;
      return stamp;
   }

   TFormatSettings TCSVFile::StampSettings() const
   {
      TFormatSettings settings = FormatSettings();
      settings.DateSeparator = FDateSeparator;
      settings.TimeSeparator = FTimeSeparator;
      settings.ShortDateFormat = FShortDateFormat;
      settings.LongTimeFormat = FLongTimeFormat;
      return settings;
   }

   TDateTime TCSVFile::GetTimeStamp(std::uint32_t row)
   {
      if(!FHasTimeStamp || row == 0 || !FIndexInfo)
         return 0;
      TIndexInfo::TCellCopy line;
      if(!FindCell(row, std::min(row + 1, FTotalLines), -1, line))
         return 0;
      // 0 stands for a stamp not made yet, so a text that reads as 0 is read again at each call.
      if(line.DateStamp != 0)
         return line.DateStamp;
      TFormatSettings const settings = StampSettings();
      std::string text = line.DateStampString;
      if(text.empty())
      {
         // Made again from the line: up to the delimiter, without quotes.
         for(char c: ReadField(line.LineStart, true, static_cast<std::uint8_t>(FFileDelimiter), true))
            if(c != '"')
               text += c;
      }
      TDateTime const stamp = StampOfText(text, settings);
      FIndexInfo->StoreDateStamp(static_cast<std::int32_t>(row), stamp);
      return stamp;
   }

   std::uint32_t TCSVFile::GetRecordNumber(std::uint32_t row)
   {
      if(FRecordIndex < 0)
         return row;
      // Just a sign and the digits after it are read, so "17.00" gives 17; text without leading
      // digits gives 0.
      std::string const text(Trim(GetElement(row, FRecordIndex)));
      std::size_t end = 0;
      if(end < text.size() && (text[end] == '-' || text[end] == '+'))
         ++end;
      while(end < text.size() && IsAsciiDigit(text[end]) && end < 20)
         ++end;
      std::int64_t value = 0;
      if(!TryStrToInt64(std::string_view(text).substr(0, end), value))
         return 0;
      return static_cast<std::uint32_t>(value);
   }

   std::uint32_t TCSVFile::GetRowIndex(TDateTime time)
   {
      return RowOfTime(time, false);
   }

   void TCSVFile::HandleNews(std::uint32_t news, std::intptr_t data)
   {
      if(!FIndexInfo)
         return;
      if(news == IndexerNews::FirstLinesParsed)
         FirstLinesNews();
      else if(news == IndexerNews::LinesCounted)
      {
         // The count is taken over before the subscribers are told, since GetElement refuses rows
         // past FTotalLines and a subscriber may ask for new rows from within the call.
         FTotalLines = static_cast<std::uint32_t>(std::max(FIndexInfo->TotalLines(), 0));
         RefreshSize();
         NotifySubscribers(this, ViewFileMessage::LinesCounted, static_cast<TObserverTag>(data));
      }
      else if(news == IndexerNews::LocatingFinished)
      {
         FTotalLines = static_cast<std::uint32_t>(std::max(FIndexInfo->TotalLines(), 0));
         RefreshSize();
         // Cleared before the subscribers are told, so they no longer find the file loading.
         FLoading = false;
         NotifySubscribers(this, ViewFileMessage::LoadingFinished, reinterpret_cast<TObserverTag>(static_cast<TObject *>(this)));
      }
   }
}
