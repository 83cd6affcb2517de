/*
 * Holds what the readers of the data file formats share: the open stream, names and units, the top
 * row, the selection and a byte-wise header reader. Parsing calls go through GetNextCharacter or
 * ReadCharacter, which takes a byte from a 2048-byte block or from memory and moves FPos past it.
 * FCurrentCharacter links the parsers: each starts from the character last read and leaves the one
 * it stopped on to the next. Searches and position changes ask for rows through virtual methods
 * that a reader overrides, and observers hear of changes through NotifySubscribers.
 */
#include "plotwell/datafiles/TViewFile.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/Trace.h"
#include "platform/Mutex.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint64_t read_block = 2048;
      constexpr std::uint8_t CR = 13, LF = 10, Blank = 32, Quote = '"';

      platform::Mutex reporter_lock;
      // The one reporter shared by all files. The reference is good only while reporter_lock is
      // held, so RecordNumberTest copies the function out before calling it.
      TViewFile::TReporter &reporter() QEL_REQUIRES(reporter_lock)
      {
         static TViewFile::TReporter current;
         return current;
      }

      std::string entry(std::vector<std::string> const &list, std::int32_t index)
      {
         return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                            : std::string();
      }
   }

   TViewFile::TViewFile(): FReadBuffer(new std::uint8_t[read_block])
   {
      // The list frees its settings objects, so whoever adds one hands it over.
      FColumnSettings.SetOwnsObjects(true);
   }

   // By now the derived reader's part is gone and virtual calls end in this class, so BeginDestroy
   // here only serves readers that have not called it themselves.
   TViewFile::~TViewFile()
   {
      BeginDestroy();
      trace("   ViewFile_Destroy!");
   }

   void TViewFile::BeginDestroy()
   {
      if(destroying)
         return;
      // Set before the notification, so an observer that causes a second call does not start a
      // second round.
      destroying = true;
      // The cast to iViewFile comes first because that base may lie at another address than the
      // object itself; a receiver must turn the tag back into an iViewFile pointer.
      NotifySubscribers(this, ViewFileMessage::Destroying, reinterpret_cast<TObserverTag>(static_cast<iViewFile *>(this)));
   }

   // An empty function brings back ShowPlainMessage.
   void TViewFile::SetRecordNumberTestReporter(TReporter report)
   {
      platform::LockGuard guard(reporter_lock);
      reporter() = std::move(report);
   }

   void TViewFile::Subscribe(iObserver *Observer)
   {
      if(!FObservers.Contains(Observer))
         FObservers.Append(Observer);
   }

   void TViewFile::UnSubscribe(iObserver *Observer)
   {
      // The text is built only while someone listens. It asks the observer for its class, so the
      // observer must still be alive here; the cast to void gives the address of the whole object,
      // not of its iObserver part.
      if(Observer != nullptr && TraceListening("trace"))
         trace(ClassNameOf(Observer->ClassType()) + "("
            + IntToHex(reinterpret_cast<std::uintptr_t>(dynamic_cast<void *>(Observer)), 16)
            + ") is UnSubscribing from ViewFile");
      FObservers.RemoveFirst(Observer);
   }

   void TViewFile::NotifySubscribers(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
   {
      FObservers.Notify(Sender, ObsMessage, tag);
   }

   void TViewFile::OpenFile(std::string const &FileName)
   {
      FFilename = FileName;
      FFileSelections.clear();
      FFileStream = std::make_unique<TFileStream>(FileName);
      FSize = FFileStream->Size();
      FPos = 0;
      // The buffer may hold a block of the same number from the file open before.
      ReloadBuffer = true;
   }

   void TViewFile::CloseFile()
   {
      FFileStream.reset();
   }

   std::string TViewFile::GetElement(std::uint32_t, std::int32_t)
   {
      return std::string();
   }

   // NaN keeps "no value" apart from a measured zero.
   double TViewFile::GetElementDouble(std::uint32_t, std::int32_t)
   {
      return std::nan("");
   }

   // Both ends count: rows 3 to 5 give three values, each from the reader's own GetElementDouble.
   // A reversed range gives none, and is caught first because last - first would wrap.
   std::vector<double> TViewFile::GetElementArray(std::uint32_t first, std::uint32_t last, std::int32_t column)
   {
      std::vector<double> values;
      if(last < first)
         return values;
      values.reserve(static_cast<std::size_t>(last - first) + 1);
      // The 64-bit counter lets the loop end when last is 4294967295; a 32-bit one would wrap to 0
      // and go on.
      for(std::uint64_t row = first; row <= last; ++row)
         values.push_back(GetElementDouble(static_cast<std::uint32_t>(row), column));
      return values;
   }

   // Rows count from 1, so 0 stands for no row.
   std::uint32_t TViewFile::GetRowIndex(std::uint32_t)
   {
      return 0;
   }

   std::uint32_t TViewFile::GetRowIndex(TDateTime)
   {
      return 0;
   }

   std::string TViewFile::GetLine(std::uint32_t)
   {
      return std::string();
   }

   TDateTime TViewFile::GetTimeStamp(std::uint32_t)
   {
      return 0;
   }

   std::uint32_t TViewFile::GetRecordNumber(std::uint32_t)
   {
      return 0;
   }

   std::string TViewFile::GetTimeStampString(std::uint32_t)
   {
      return std::string();
   }

   std::string TViewFile::GetFieldName(std::int32_t index)
   {
      return entry(FFieldNames, index);
   }

   std::string TViewFile::GetFieldUnits(std::int32_t index)
   {
      return entry(FFieldUnits, index);
   }

   std::string TViewFile::GetProcessString(std::int32_t index)
   {
      return entry(FProcessStrings, index);
   }

   // Compares each record number with the one before. Records 7, 8, 10 give a break at row 3 with
   // record number 8, the last one before the gap. The sum is 32-bit, so 0 after 4294967295 is no
   // break. With fewer than two rows there is nothing to compare and the text says so.
   void TViewFile::RecordNumberTest()
   {
      std::string text;
      if(FTotalLines >= 2)
      {
         std::uint32_t previous = GetRecordNumber(1);
         for(std::uint32_t row = 2; row <= FTotalLines; ++row)
         {
            std::uint32_t const record = GetRecordNumber(row);
            if(record != previous + 1)
               text += getStrFormat("STR_RecordBreak", "TViewFile", "Break at row %d record number %d", {row, previous}) + "\r\n";
            // Going on from the number found, not the one expected, reports a gap once instead of
            // at every later row.
            previous = record;
         }
      }
      if(text.empty())
         text = getStr("STR_NoIncongruities", "TViewFile", "No Incongruities");
      TReporter report;
      {
         // The lock covers the copy only, so a reporter may itself set another one without waiting
         // on this lock.
         platform::LockGuard guard(reporter_lock);
         report = reporter();
      }
      if(report)
         report(text);
      else
         ShowPlainMessage(text);
   }

   // A row outside 1 to the count is ignored. A valid one is always stored, but observers are not
   // told while the controller has graph scrolling on.
   void TViewFile::SetTopRow(std::uint32_t row)
   {
      if(row == 0 || row > FTotalLines)
         return;
      FTopRow = row;
      iViewController *const controller = ViewControl();
      if(controller == nullptr || !controller->GetGraphScroll())
         NotifySubscribers(this, ViewFileMessage::TopRowChanged,
            reinterpret_cast<TObserverTag>(static_cast<iViewFile *>(this)));
   }

   double TViewFile::GetPosition()
   {
      switch(FAxisType)
      {
      case atRecordNumberAxis: return FTopRow;
      case atDateTimeAxis: return GetTimeStamp(FTopRow);
      }
      return 0;
   }

   void TViewFile::SetPosition(double value)
   {
      if(FAxisType == atRecordNumberAxis)
      {
         // Halves go to the even number in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
         // NaN and values up to 0 become 0 and large ones the highest 32-bit number, since
         // converting a double outside the range is undefined.
         double const rounded = std::nearbyint(value);
         std::uint32_t const record = rounded <= 0 || std::isnan(rounded) ? 0
            : rounded >= 4294967295.0                                 ? 4294967295u
                                                                       : static_cast<std::uint32_t>(rounded);
         FTopRow = GetRowIndex(record);
      }
      else if(FAxisType == atDateTimeAxis)
         FTopRow = GetRowIndex(static_cast<TDateTime>(value));
      // The update lives on the stack, so an observer must copy what it needs and not keep the
      // tag.
      TPositionUpdate update{this, FTopRow};
      NotifySubscribers(this, ViewFileMessage::PositionChanged, reinterpret_cast<TObserverTag>(&update));
   }

   // For ftTWDB the part before the first semicolon, "a;b" giving "a", and nothing when there is
   // none. Otherwise the part after the last slash, or the whole name without one.
   std::string TViewFile::GetPlainFilename()
   {
      if(FFileType == ftTWDB)
      {
         std::size_t const semicolon = FFilename.find(';');
         return semicolon == std::string::npos ? std::string() : FFilename.substr(0, semicolon);
      }
      std::size_t const slash = FFilename.rfind('/');
      return slash == std::string::npos ? FFilename : FFilename.substr(slash + 1);
   }

   // Without a stored selection, takes the holder's first one that belongs to this file and stores
   // it, so later calls skip the search. No observer is told of that choice;
   // GetStoredSelectedSelection answers without searching.
   iViewSelection *TViewFile::GetSelectedSelection()
   {
      if(!FSelectedSelection)
         if(iViewController *const controller = ViewControl())
            if(iSelectionHolder *const holder = controller->GetSelectionHolder())
               for(IntfPtr<iViewSelection> const &selection: holder->GetSelections())
                  if(selection && selection->GetViewFile() == static_cast<iViewFile *>(this))
                  {
                     FSelectedSelection = selection;
                     break;
                  }
      return FSelectedSelection.get();
   }

   // Stored before the notification, so observers that ask see the new one. Null clears it, and
   // the next GetSelectedSelection searches again.
   void TViewFile::SetSelectedSelection(iViewSelection *selection)
   {
      FSelectedSelection = selection;
      NotifySubscribers(this, ViewFileMessage::SelectionSelected, reinterpret_cast<TObserverTag>(selection));
   }

   // A negative index counts as an integer column, and a column without settings as a date and
   // time. The cast is unchecked: the list may hold only TColumnSettingsObject entries.
   TColumnFormatType TViewFile::GetFieldType(std::int32_t index)
   {
      if(index < 0)
         return cfInt;
      auto const *settings = static_cast<TColumnSettingsObject const *>(FColumnSettings.GetObjectById(index));
      return settings != nullptr ? settings->FFormatType : cfDateTime;
   }

   // Splits the format at its first two blanks and replaces the middle part. With 100000000 ns,
   // "yyyy-mm-dd hh:mm:ss AM" becomes "yyyy-mm-dd hh:mm:ss.zzz AM"; the tail keeps its leading
   // blank. An interval of 0 is shown in whole seconds.
   void TViewFile::SetInterval(std::int64_t nanoseconds)
   {
      FInterval = nanoseconds;
      // A format without a time part gets one.
      std::size_t const blank = FDateTimeString.find(' ');
      std::string const date = FDateTimeString.substr(0, blank);
      std::string rest = blank == std::string::npos ? std::string() : FDateTimeString.substr(blank + 1);
      std::size_t const second_blank = rest.find(' ');
      std::string const tail = second_blank == std::string::npos ? std::string() : rest.substr(second_blank);
      std::string const time = nanoseconds == 0 || nanoseconds >= 1000000000 ? "hh:mm:ss" : "hh:mm:ss.zzz";
      FDateTimeString = date + " " + time + tail;
      ResetDateTimeStrings();
   }

   void TViewFile::ResetDateTimeStrings()
   {
      if(FDateTimeString.empty())
         FDateTimeString = "yyyy-mm-dd hh:mm:ss";
      std::size_t const blank = FDateTimeString.find(' ');
      SetShortDateFormat(FDateTimeString.substr(0, blank));
      std::string time;
      if(blank != std::string::npos)
      {
         time = FDateTimeString.substr(blank + 1);
         // Whatever follows a second blank is dropped: "hh:mm:ss AM" passes on "hh:mm:ss".
         time = time.substr(0, time.find(' '));
      }
      SetLongTimeFormat(time);
   }

   void TViewFile::SetMaxColumns(std::uint32_t count)
   {
      trace(FFilename + " FMaxColumns = " + IntToStr(count));
      FMaxColumns = count;
   }

   std::string TViewFile::GetFileInfo()
   {
      std::string text;
      for(std::size_t i = 0; i < FFileInfo.size(); ++i)
      {
         if(i > 0)
            text += "\r\n";
         text += FFileInfo[i];
      }
      return text;
   }

   // Fills the buffer with one block; without a stream it is all zeros. The size can only shrink
   // here: at a size of 5000, a block 1 that yields 1000 bytes sets it to 2048 + 1000 = 3048.
   void TViewFile::LoadReadBlock(std::uint64_t block)
   {
      std::size_t const got = FFileStream ? FFileStream->ReadAt(block * read_block, FReadBuffer.get(), read_block) : 0;
      // Clears the rest, so bytes of the block held before cannot show through.
      std::memset(FReadBuffer.get() + got, 0, read_block - got);
      // A short block inside the known size: the file was cut short since.
      if(got < read_block && block * read_block + got < FSize)
         FSize = block * read_block + got;
      FBufferBlock = block;
      ReloadBuffer = false;
   }

   // Position 5000 is byte 904 of block 2. Past the read end the character is 0, yet FPos still
   // moves on, so it is always one beyond the character just read.
   void TViewFile::ReadCharacter()
   {
      if(FMemory != nullptr)
      {
         FCurrentCharacter = FPos < ReadEnd() ? FMemory[FPos] : 0;
         ++FPos;
         return;
      }
      std::uint64_t const block = FPos / read_block;
      if(ReloadBuffer || block != FBufferBlock)
         LoadReadBlock(block);
      // ReadEnd is asked after the load, which may have lowered the size.
      FCurrentCharacter = FPos < ReadEnd() ? FReadBuffer[FPos % read_block] : 0;
      ++FPos;
   }

   // In a 10000-byte file, position 5000 gives the 1144 bytes up to 6144, the end of block 2; from
   // memory it gives all that is left. The view points into the buffer, so the next block loaded
   // overwrites it.
   std::string_view TViewFile::BytesAt(std::uint64_t position)
   {
      if(position >= ReadEnd())
         return std::string_view();
      if(FMemory != nullptr)
         return std::string_view(reinterpret_cast<char const *>(FMemory) + position, ReadEnd() - position);
      std::uint64_t const block = position / read_block;
      if(ReloadBuffer || block != FBufferBlock)
         LoadReadBlock(block);
      std::uint64_t const end = std::min(ReadEnd(), (block + 1) * read_block);
      // The load may have moved the end below the position, and the subtraction would then wrap.
      if(position >= end)
         return std::string_view();   // cut short since
      return std::string_view(reinterpret_cast<char const *>(FReadBuffer.get()) + position % read_block, end - position);
   }

   void TViewFile::SeekTo(std::uint64_t position)
   {
      // Read again even within the block held, unless a pass holds it: the
      // file may have changed (a logger appends, or someone cuts it short).
      FPos = position;
      if(!FHoldBlock)
         ReloadBuffer = true;
   }

   // Counts line feeds, skipped ones too, which plain ReadCharacter calls do not. The search stops
   // at the read end, so the last byte comes back even if it is one to skip.
   std::uint8_t TViewFile::GetNextCharacter(bool IgnoreSpaces, bool IgnoreReturns)
   {
      auto const skipped = [&](std::uint8_t c) {
         return (IgnoreSpaces && c == Blank) || (IgnoreReturns && (c == CR || c == LF));
      };
      do
      {
         ReadCharacter();
         if(FCurrentCharacter == LF)
            ++FLineNumber;
      } while(skipped(FCurrentCharacter) && FPos < ReadEnd());
      return FCurrentCharacter;
   }

   // Tests the character already read, so one must have been read before. Blanks, line feeds and
   // the three bytes of a UTF-8 byte order mark are passed over first; on a mismatch the character
   // stays for the next parser.
   bool TViewFile::Match(std::uint8_t c, bool IgnoreReturns)
   {
      auto const passed_over = [&](std::uint8_t current) {
         return (current == Blank && c != Blank) || current == LF || current == 0xEF || current == 0xBB
            || current == 0xBF;
      };
      while(FPos < ReadEnd() && passed_over(FCurrentCharacter))
         GetNextCharacter(true, IgnoreReturns);
      return FCurrentCharacter == c;
   }

   // Without an opening quote returns an empty string. Blanks and line breaks right after that
   // quote are dropped, later ones kept. Ends on the closing quote, which is not consumed further,
   // or at the read end with what it has.
   std::string TViewFile::GetString()
   {
      std::string text;
      if(!Match(Quote, true))
         return text;
      GetNextCharacter(true, true);
      // The last byte leaves FPos equal to the read end, hence <=; one more means nothing was
      // read.
      while(FCurrentCharacter != Quote && FPos <= ReadEnd())
      {
         text += static_cast<char>(FCurrentCharacter);
         // The rest of a multi-byte character is copied without being tested for a quote or
         // counted as a line.
         for(int i = Utf8ContinuationBytes(FCurrentCharacter); i > 0 && FPos < ReadEnd(); --i)
         {
            ReadCharacter();
            text += static_cast<char>(FCurrentCharacter);
         }
         if(FPos >= ReadEnd())
            break;
         GetNextCharacter(false, false);
      }
      return text;
   }

   // Starts at the current character and stops on the first one that is not part of the name. An
   // empty result means nothing was consumed.
   std::string TViewFile::GetName()
   {
      std::string name;
      auto const part_of_name = [](std::uint8_t c) {
         return IsAsciiLetter(static_cast<char>(c)) || IsAsciiDigit(static_cast<char>(c)) || c == '_' || c == '+'
            || c == '-' || c == '.';
      };
      if(!part_of_name(FCurrentCharacter))
      {
         DoOnError("name expected");
         return name;
      }
      while(part_of_name(FCurrentCharacter) && FPos <= ReadEnd())
      {
         name += static_cast<char>(FCurrentCharacter);
         if(FPos >= ReadEnd())
            break;
         GetNextCharacter(false, false);
      }
      return name;
   }

   // More than a test: at a line end it passes the whole run of CR and LF, empty lines included,
   // and stands on the first character after it.
   bool TViewFile::AtEndOfLine()
   {
      if(FCurrentCharacter != CR && FCurrentCharacter != LF)
         return false;
      while((FCurrentCharacter == CR || FCurrentCharacter == LF) && FPos < ReadEnd())
         GetNextCharacter(false, false);
      return true;
   }

   // Looks one character ahead, then puts position and current character back.
   std::uint8_t TViewFile::NextCharacter()
   {
      std::uint8_t const current = FCurrentCharacter;
      ReadCharacter();
      std::uint8_t const next = FCurrentCharacter;
      SeekTo(FPos - 1);
      FCurrentCharacter = current;
      return next;
   }

   // Stops on the first CR or LF, so after CR LF the LF is still to be read. It reads at least
   // once, and called on a CR would move on.
   void TViewFile::NextLine()
   {
      do
         ReadCharacter();
      while(FCurrentCharacter != CR && FCurrentCharacter != LF && FPos < ReadEnd());
   }

   bool TViewFile::RawMatch(std::string_view set)
   {
      for(;;)
      {
         ReadCharacter();
         if(set.find(static_cast<char>(FCurrentCharacter)) != std::string_view::npos)
            return true;
         if(FPos >= ReadEnd())
            return false;
      }
   }

   // For "a","b" each GetString ends on a closing quote; the next character is the comma, which
   // goes on to another value, or the line's end, which stops the loop. Line breaks before the
   // first value are skipped, so the LF left by an earlier line does no harm.
   void TViewFile::ReadValueLine(std::vector<std::string> &list, std::function<void(std::string const &)> const &each)
   {
      GetNextCharacter(true, true);
      if(FCurrentCharacter == CR || FCurrentCharacter == LF || AtReadEnd())
         return;
      for(;;)
      {
         list.push_back(GetString());
         if(each)
            each(list.back());
         GetNextCharacter(true, false);
         if(FCurrentCharacter != ',' || AtReadEnd())
            break;
         GetNextCharacter(true, false);
      }
      if(FCurrentCharacter != CR && FCurrentCharacter != LF)
         NextLine();
   }

   // Halves the rows, so record numbers must ascend. With records 5, 6, 9, 10, a search for 7
   // narrows to rows 2 and 3 and returns 2, as row 3 holds 9. An empty file gives 0.
   std::uint32_t TViewFile::RowOfRecord(std::uint32_t record_number)
   {
      if(FTotalLines == 0)
         return 0;
      std::uint32_t low = 1, high = FTotalLines;
      while(high - low > 1)
      {
         auto const middle = static_cast<std::uint32_t>((static_cast<std::uint64_t>(low) + high) / 2);
         if(GetRecordNumber(middle) < record_number)
            low = middle;
         else
            high = middle;
      }
      return GetRecordNumber(high) == record_number ? high : low;
   }

   // Time stamps must ascend. With 10, 20, 30, 40, a search for 25 narrows to rows 2 and 3,
   // equally far, and returns 2.
   std::uint32_t TViewFile::RowOfTime(TDateTime time, bool last_row_first)
   {
      if(FTotalLines == 0)
         return 0;
      if(last_row_first && time >= GetTimeStamp(FTotalLines))
         return FTotalLines;
      std::uint32_t low = 1, high = FTotalLines;
      while(high - low > 1)
      {
         auto const middle = static_cast<std::uint32_t>((static_cast<std::uint64_t>(low) + high) / 2);
         if(time > GetTimeStamp(middle))
            low = middle;
         else
            high = middle;
      }
      return time - GetTimeStamp(low) <= GetTimeStamp(high) - time ? low : high;
   }

   // Starts from the closing quote of the value before. The flag is only ever set, never cleared,
   // so one flag can serve a row of calls; without a comma the value is still read from where it
   // stands.
   std::string TViewFile::NextHeaderValue(bool &comma_missing)
   {
      GetNextCharacter(true, false);
      if(FCurrentCharacter != ',')
         comma_missing = true;
      else
         GetNextCharacter(true, false);
      return GetString();
   }

}
