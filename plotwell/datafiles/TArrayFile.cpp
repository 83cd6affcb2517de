/*
 * Presents one array of a data file, or all of them, as rows and columns, with an optional time
 * column in front. IndexFile reads the labels, opens the file and starts the indexer; the first
 * records are taken at once or when HandleNews hears of them. Cells are then read from the file
 * through offsets held in the index, where worked-out time stamps are kept too. FHasTimeStamp,
 * FMaxColumns and FFieldNames must agree, since a shown time column shifts every value one column
 * to the right. Subscribers are told when columns or loading change.
 */
#include "plotwell/datafiles/TArrayFile.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/Trace.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace Plotwell
{
   namespace
   {
      // Tells whether the time name already stands in front, so that it is neither inserted twice
      // nor another name erased.
      bool is_time_name(std::vector<std::string> const &names)
      {
         return !names.empty() && SameText(names[0], "time");
      }

      // The point is tested before the colon, so "12:30:15.5" counts as a float. Empty text comes
      // out as an integer.
      TColumnFormatType format_of(std::string const &text) noexcept
      {
         if(text.find('.') != std::string::npos)
            return cfFloat;
         if(text.find(':') != std::string::npos)
            return cfDateTime;
         return cfInt;
      }
   }

   // The local time, not UTC, to the millisecond.
   TDateTime NowDateTime()
   {
      timespec now{};
      ::clock_gettime(CLOCK_REALTIME, &now);
      std::tm local{};
      ::localtime_r(&now.tv_sec, &local);
      TDateTime date = 0, time = 0;
      TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
      // tm_sec can be 60 in a leap second, which is no valid second of a time of day, so it is
      // held at 59.
      TryEncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), static_cast<int>(now.tv_nsec / 1000000),
         time);
      return date + time;
   }

   TArrayFile::TArrayFile(TArrayReaderSettings const &settings): FSettings(settings)
   {
      FWaits = settings.Waits;
      SetShortDateFormat("yyyy-mm-dd hh:nn:ss.zzz");
      if(settings.FirstTimeIsNow)
         FFirstTime = NowDateTime();
   }

   TArrayFile::~TArrayFile()
   {
      // The indexer is stopped here, while this object's members still exist.
      BeginDestroy();
      StopIndexer();
   }

   // The labels are not read again here: ReadFSLFile uses the id, so new names come with the next
   // read of the label file or the next IndexFile.
   void TArrayFile::SetArrayID(std::uint32_t id)
   {
      FArrayID = id;
      if(id == AllArraysID)
         ShowTimeColumn(false);
   }

   void TArrayFile::SetAllArrays(bool all)
   {
      FAllArrays = all;
      if(all)
         ShowTimeColumn(false);
   }

   void TArrayFile::SetFSLFilename(std::string const &name)
   {
      FFslFilename = name;
      if(FileExists(name))
         ReadFSLFile(name);
      else
         ClearFSLFile();
   }

   // Keeps FMaxColumns in step with the time column and returns whether anything changed. A
   // repeated call with the same value does nothing, so the count cannot drift.
   bool TArrayFile::ShowTimeColumn(bool show)
   {
      if(show == FHasTimeStamp)
         return false;
      FHasTimeStamp = show;
      if(show)
         ++FMaxColumns;
      else if(FMaxColumns > 0)
         --FMaxColumns;
      return true;
   }

   // The number of values in a record, without the array id. The index knows it from the data and
   // goes first; until then the labels serve, where one of the counted element lines is the id. 0
   // means not known yet.
   std::uint32_t TArrayFile::WidestRecord() const
   {
      if(FIndexInfo && FIndexInfo->FMaxColumns.load() > 0)
         return static_cast<std::uint32_t>(FIndexInfo->FMaxColumns.load());
      if(FLabels == TLabels::Found && FLabelCount > 1)
         return static_cast<std::uint32_t>(FLabelCount - 1);
      return 0;
   }

   void TArrayFile::UpdateMaxColumns()
   {
      std::uint32_t const widest = WidestRecord();
      // This is the highest column index, not a count. Five element lines give four values, so the
      // result is 3, or 4 with the time column in front.
      FMaxColumns = widest == 0 ? 0 : widest - 1 + (FHasTimeStamp ? 1 : 0);
   }

   void TArrayFile::NumberColumns(std::uint32_t count)
   {
      FFieldNames.clear();
      // At least one name is made, so a width of 0 still gives "(1)".
      for(std::uint32_t i = 1; i <= std::max<std::uint32_t>(count, 1); ++i)
         FFieldNames.push_back("(" + std::to_string(i) + ")");
   }

   // Ends in one of four label states. None and Unreadable return early, Missing numbers the
   // columns, and Found takes names and interval from the block. For Found, the names must be in
   // place before the columns are counted, and counted before their types are detected.
   void TArrayFile::ReadFSLFile(std::string const &name)
   {
      FHasFSLFile = FileExists(name);
      if(!FHasFSLFile)
      {
         FLabels = TLabels::None;
         if(FSettings.MissingLabelsClearStamp)
            ShowTimeColumn(false);
         return;
      }
      // With all arrays no block names the columns.
      if(ShowsAllArrays())
      {
         FLabels = TLabels::None;
         return;
      }
      FHasTimeStamp = true;
      TFSLRead outcome = TFSLRead::Read;
      TFSLLabels labels = ParseFSLLabels(ReadFSLText(name, outcome), FArrayID);
      FFieldNames.clear();
      if(outcome != TFSLRead::Read)
      {
         // Told, and the data shown with numbered columns, as without labels for the array.
         std::string const text = outcome == TFSLRead::TooLarge
            ? getStrFormat("STR_LabelFileTooLarge", "TArrayFile", "%s is too large for a label file: the columns are numbered.", {name})
            : getStrFormat("STR_LabelFileStopped", "TArrayFile", "The labels of %s were not read: the columns are numbered.", {name});
         // The tag points into a local string, so a subscriber must copy the text if it needs it
         // after the call.
         NotifySubscribers(this, ViewFileMessage::ReadNotice, reinterpret_cast<TObserverTag>(text.c_str()));
      }
      else if(!labels.HeaderOk)
      {
         FLabels = TLabels::Unreadable;
         return;
      }
      // A read that was stopped or too large gave empty text, so it arrives here as well and gets
      // numbered columns.
      if(!labels.Found)
      {
         // Another array's names would stand over these columns.
         FLabels = TLabels::Missing;
         trace("FSL file " + name + " does not describe array " + std::to_string(FArrayID) + ": columns numbered");
         ShowTimeColumn(false);
         NumberColumns(WidestRecord());
         UpdateMaxColumns();
         NotifySubscribers(this, ViewFileMessage::ColumnsChanged,
            reinterpret_cast<TObserverTag>(static_cast<iViewFile *>(this)));
         return;
      }
      FLabels = TLabels::Found;
      FLabelCount = labels.Block.ElementLines;
      FTableInterval = labels.Block.Interval;
      FTableUnits = labels.Block.Units;
      FAxisType = atDateTimeAxis;
      SetInterval(FSLIntervalNanoseconds(FTableInterval, FTableUnits));
      FFieldNames = std::move(labels.Block.Labels);
      FColumnSettings.Clear();
      // Remembers that "Time" was put in front, because IdentifyRealtimeColumns may hide the time
      // column again and the name must then go too.
      bool const inserted = FHasTimeStamp;
      if(inserted)
         FFieldNames.insert(FFieldNames.begin(), "Time");
      // DetectDataTypes runs up to FMaxColumns, so the count has to be right before it.
      UpdateMaxColumns();
      DetectDataTypes();
      IdentifyRealtimeColumns();
      if(inserted && !FHasTimeStamp && !FFieldNames.empty() && FFieldNames[0] == "Time")
         FFieldNames.erase(FFieldNames.begin());
      // Counted again, since the time column may have been shown or hidden in between.
      UpdateMaxColumns();
      NotifySubscribers(this, ViewFileMessage::ColumnsChanged,
         reinterpret_cast<TObserverTag>(static_cast<iViewFile *>(this)));
   }

   // Finds the columns that hold parts of the time by their names. The positions count from 0 in
   // FFieldNames, where 0 also means not found; -1 stands for a fixed value in place of a column,
   // and 1 or more for a real column.
   void TArrayFile::IdentifyRealtimeColumns()
   {
      FYearColumn = FDayColumn = FTimeColumn = FSecondColumn = 0;
      auto const names = [&](std::string const &lower, std::string_view word) {
         // rfind with position 0 matches only at the start of the name. So "rec_year" is a year
         // column when names may contain the word, and not when they must begin with it.
         return FSettings.RealTimeNamesContain ? lower.find(word) != std::string::npos : lower.rfind(word, 0) == 0;
      };
      for(std::size_t i = 0; i < FFieldNames.size(); ++i)
      {
         std::string const lower = LowerCase(FFieldNames[i]);
         auto const index = static_cast<std::int32_t>(i);
         // The tests are separate, so one name can fill two roles: "hour_of_day" may be both day
         // and hour. When several names fit a role, the last one stands.
         if(names(lower, "year"))
         {
            FYearColumn = index;
            SetDateTimeMethod(dtmRealTime);
         }
         if(names(lower, "day"))
         {
            FDayColumn = index;
            SetDateTimeMethod(dtmRealTime);
         }
         if(names(lower, "hour"))
         {
            FTimeColumn = index;
            SetDateTimeMethod(dtmRealTime);
         }
         if(names(lower, "sec"))
            FSecondColumn = index;
      }
      // A seconds column alone does not bring the time column; a year, day or hour is needed.
      if(!FSettings.LabelsBringStamp)
         ShowTimeColumn(FYearColumn != 0 || FDayColumn != 0 || FTimeColumn != 0);
      if(FSettings.NoYearIsMissing && FYearColumn == 0)
      {
         // From here on the fixed year is used, and the names and formats are brought into line
         // with that.
         FYearColumn = -1;
         ArrayTimeOptionsChange();
      }
   }

   // Returns to numbered columns without a time column. The column settings are cleared before
   // types are detected, so that nothing set for the old names stays on the new columns.
   void TArrayFile::ClearFSLFile()
   {
      FHasFSLFile = false;
      FLabels = TLabels::None;
      ShowTimeColumn(false);
      FFirstTime = NowDateTime();
      NumberColumns(WidestRecord());
      FColumnSettings.Clear();
      UpdateMaxColumns();
      DetectDataTypes();
      FYearColumn = FDayColumn = FTimeColumn = FSecondColumn = 0;
   }

   // Starts a load. The labels are read before the data file is opened, so the columns have names
   // before the first record is known. The index is set up before the size is tested, and a file
   // at or above the position limit ends the load with a notice.
   void TArrayFile::IndexFile(std::string const &FileName)
   {
      FLoading = true;
      FAxisType = atRecordNumberAxis;
      if(!ShowsAllArrays())
      {
         ReadFSLFile(FFslFilename);
         if(FSettings.IdentifiesAtIndex)
         {
            IdentifyRealtimeColumns();
            ShowTimeColumn(true);
         }
      }
      else
      {
         FLabels = TLabels::None;
         ShowTimeColumn(false);
      }
      OpenFile(FileName);
      InitializeIndexInfo();
      FHasRecordNumber = false;
      FFileType = FSettings.FileType;
      if(FSize >= TRLEList::PositionLimit)
      {
         std::string const text = FFilename + " is too large.";
         NotifySubscribers(this, ViewFileMessage::HeaderUnreadable, reinterpret_cast<TObserverTag>(text.c_str()));
         FLoading = false;
         return;
      }
      // Cleared before the indexer starts, so that TakeFirstRecords does its work once more for
      // this load.
      FFirstRecordsTaken = false;
      if(!StartIndexer())
      {
         trace("WAIT_TIMEOUT on ReadyEvent");
         return;
      }
      // A first record that lies far into the file is found by the indexer's thread.
      if(FIndexInfo->FReadyEvent.IsSet())
         TakeFirstRecords();
   }

   // Settles columns and types from the first records. It can be called from IndexFile and from
   // HandleNews; the flag lets just the first call after the ready event do the work.
   void TArrayFile::TakeFirstRecords()
   {
      if(FFirstRecordsTaken || !FIndexInfo || !FIndexInfo->FReadyEvent.IsSet())
         return;
      FFirstRecordsTaken = true;
      FTotalLines = static_cast<std::uint32_t>(std::max(FIndexInfo->TotalLines(), 0));
      if(FTotalLines == 0)
      {
         FLoading = false;
         NotifySubscribers(this, ViewFileMessage::LoadingFinished,
            reinterpret_cast<TObserverTag>(static_cast<TObject *>(this)));
         return;
      }
      if(FLabels == TLabels::Found)
      {
         // Stamp 0 means none: the first time stays.
         if(TDateTime const first = GetTimeStamp(1); first != 0)
            FFirstTime = first;
      }
      else if(FLabels != TLabels::Unreadable)
      {
         ShowTimeColumn(false);
         NumberColumns(WidestRecord());
      }
      UpdateMaxColumns();
      DetectDataTypes();
      if(FSettings.TellsIndexingStarted)
         NotifySubscribers(this, ViewFileMessage::IndexingStarted, 0);
   }

   // Sets the display format of each column from one sample line near the start of the file.
   // Without a line, the texts are empty and the columns become integers, so this is run again
   // once records are there.
   void TArrayFile::DetectDataTypes()
   {
      if(TraceListening("trace"))
         if(std::string const line = DetectTrace(); !line.empty())
            trace(line);
      TIndexInfo::TLineCopy line;
      bool const parsed = FIndexInfo && FTotalLines > 0 && FindLine(1, std::min<std::uint32_t>(101, FTotalLines), line);
      // With the time column shown, column 0 is the stamp and column 1 is value 0 of the line.
      std::int32_t const shift = FHasTimeStamp ? 1 : 0;
      for(std::uint32_t c = 0; c <= FMaxColumns; ++c)
      {
         auto const column = static_cast<std::int32_t>(c);
         std::string const text = shift == 1 && column == 0 ? GetTimeStampString(1)
            : parsed                                       ? ElementOf(line, column - shift, true)
                                                           : std::string();
         auto *settings = static_cast<TColumnSettingsObject *>(FColumnSettings.GetObjectById(column));
         // An existing settings object is kept and just its format type replaced, so its other
         // settings survive a new detection.
         if(settings == nullptr)
         {
            settings = new TColumnSettingsObject;
            FColumnSettings.AddObject(column, settings);
         }
         settings->FFormatType = format_of(text);
      }
   }

   std::string TArrayFile::ElementOf(TIndexInfo::TLineCopy const &line, std::int32_t value, bool for_format)
   {
      // value counts the line's values from 0, without the time column. Short records are normal,
      // so a value past the end gives empty text.
      if(value < 0 || static_cast<std::size_t>(value) >= line.Offsets.size())
         return std::string();
      std::uint64_t const position = line.LineStart + line.Offsets[static_cast<std::size_t>(value)];
      return for_format ? FormatText(position) : ReadValue(position);
   }

   std::string TArrayFile::GetElement(std::uint32_t row, std::int32_t column)
   {
      // Rows count from 1, so row 0 is refused together with rows past the last.
      if(row == 0 || row > FTotalLines || column < 0)
         return std::string();
      if(FHasTimeStamp && column == 0)
         return GetTimeStampString(row);
      // One offset of the line, not all of them: a wide record's cell costs what the cell costs.
      TIndexInfo::TCellCopy cell;
      if(!FindCell(row, std::min(row + 100, FTotalLines), FHasTimeStamp ? column - 1 : column, cell) || !cell.HasOffset)
         return std::string();
      return ReadValue(cell.LineStart + cell.Offset);
   }

   namespace
   {
      // Empty text is 0, while text that is not a number is NaN. A cell that a short record lacks
      // therefore reads as 0.
      double number_of(std::string const &text)
      {
         if(text.empty())
            return 0;
         double value = 0;
         return TryStrToFloat(Trim(text), value) ? value : std::nan("");
      }
   }

   double TArrayFile::GetElementDouble(std::uint32_t row, std::int32_t column)
   {
      return number_of(GetElement(row, column));
   }

   double TArrayFile::ValueOf(TIndexInfo::TLineCopy const &line, std::int32_t column)
   {
      return number_of(ElementOf(line, FHasTimeStamp ? column - 1 : column));
   }

   // Builds a stamp from the year, day, hour and seconds columns or their fixed values, and
   // returns 0 when a needed part cannot be read or the date falls outside years 1 to 9999. The
   // text is filled in just for a valid stamp. Day is the day of the year and the time column
   // holds hours and minutes as one number.
   TDateTime TArrayFile::RealTimeStamp(TIndexInfo::TLineCopy const &line, std::string &text)
   {
      text.clear();
      auto const rounded = [&](std::int32_t column, std::int64_t &out) {
         double const value = ValueOf(line, column);
         // NaN or a huge number would not convert to an integer, so it is turned away before the
         // cast.
         if(!std::isfinite(value) || std::fabs(value) > 1e12)
            return false;
         out = static_cast<std::int64_t>(std::nearbyint(value));
         return true;
      };
      std::int64_t year = FFixedYear;
      if(FYearColumn >= 1 && !rounded(FYearColumn, year))
         return 0;
      std::int64_t hhmm = 0;
      bool const time_column = FTimeColumn >= 1;
      if(time_column && !rounded(FTimeColumn, hhmm))
         return 0;
      std::int64_t day = 0;
      if(FDayColumn >= 1)
      {
         if(!rounded(FDayColumn, day))
            return 0;
         // 2400 is midnight at the end of the day. Day 45 with 2400 becomes day 46, and as hour 24
         // fails the range test below, the time stays 00:00.
         if(time_column && hhmm == 2400)
            ++day;
      }
      else if(FDayColumn == -1)
         day = FFixedDay;
      std::int64_t hour = 0, minute = 0;
      if(time_column)
      {
         // 1435 splits into minute 35 and hour 14.
         minute = hhmm % 100;
         hour = (hhmm - minute) / 100;
      }
      else
      {
         // The fixed time in milliseconds of the day: 52,500,000 gives hour 14 and minute 875 % 60
         // = 35.
         std::int32_t const ms = DateTimeToTimeStamp(FFixedTime).Time;
         hour = ms / 3600000;
         minute = ms / 60000 % 60;
      }
      std::int64_t second = 0;
      if(FSecondColumn >= 1)
      {
         if(!rounded(FSecondColumn, second))
            return 0;
      }
      else if(FSecondColumn == -1)
         second = FFixedSeconds;
      // ProcessWideText reads this format back when it writes the time, so it has to be set before
      // the text is made.
      SetLongTimeFormat(second == 0 ? "hh:mm" : "hh:mm:ss");
      TDateTime first_day = 0, last_day = 0;
      if(year < 1 || year > 9999 || !TryEncodeDate(static_cast<int>(year), 1, 1, first_day))
         return 0;
      // Starts at midnight on January 1; time and day are then added to it.
      TTimeStamp parts = DateTimeToTimeStamp(first_day);
      // Not a time of day (2400 gives hour 24): the time part is left out.
      if(hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59)
         parts.Time = static_cast<std::int32_t>((hour * 3600 + minute * 60 + second) * 1000);
      // A missing day (or one below 1) is the year's first.
      if(day >= 1)
         parts.Date += day - 1;
      // A large day number can run past the last date of the calendar, so the sum is tested and
      // not just the year.
      TryEncodeDate(9999, 12, 31, last_day);
      if(parts.Date > DateTimeToTimeStamp(last_day).Date)
         return 0;
      TDateTime const stamp = TimeStampToDateTime(parts);
      // At midnight the time part is zero and ProcessWideText adds this text instead, in the same
      // form as the time format chosen above.
      char const *const midnight = second == 0 ? " 00:00" : " 00:00:00";
      switch(FSettings.StampTexts)
      {
      case TArrayReaderSettings::TStampTexts::FileFormat:
         text = FormatDateTime(FDateTimeString, stamp);
         break;
      case TArrayReaderSettings::TStampTexts::ProcessWide:
         text = ProcessWideText(stamp, FormatSettings().ShortDateFormat, midnight);
         break;
      case TArrayReaderSettings::TStampTexts::ProcessWideOwnDate:
      {
         std::string date;
         // A fixed year of 1990 or earlier is left out of the text, unless the stamps are
         // generated from first time and interval.
         if(FYearColumn != -1 || FFixedYear > 1990 || FDateTimeMethod == dtmFirstAndInterval)
            date = "yyyy-";
         if(FDayColumn != -1 || (FFixedDay >= 1 && FFixedDay <= 365))
            date += "mm-dd";
         // A stamp that cannot be written leaves its text empty.
         try
         {
            text = ProcessWideText(stamp, date, midnight);
         }
         catch(std::exception const &)
         {
            text.clear();
         }
         break;
      }
      }
      return stamp;
   }

   // Writes the date, and then the time if it is not midnight. At midnight the given text is
   // added, or nothing when midnight is null.
   std::string TArrayFile::ProcessWideText(TDateTime stamp, std::string const &date_format, char const *midnight) const
   {
      TFormatSettings const settings = FormatSettings();
      // An empty format would write the default form.
      std::string text = date_format.empty() ? std::string() : FormatDateTime(date_format, stamp, settings);
      if(DateTimeToTimeStamp(stamp).Time != 0)
      {
         if(!text.empty())
            text += ' ';
         text += FormatDateTime(settings.LongTimeFormat, stamp, settings);
      }
      else if(midnight != nullptr)
         text += midnight;
      return text;
   }

   // Returns the stamp of a row as a number, with 0 for none. Generated stamps are computed on
   // each call; real ones are taken from the index if they are there, else built from the record
   // and stored.
   TDateTime TArrayFile::GetTimeStamp(std::uint32_t row)
   {
      SetDateSeparator('-');
      SetTimeSeparator(':');
      ResetDateTimeStrings();
      // Row 1 is the first time, and row 5 lies four intervals later. The 1.0 makes the arithmetic
      // floating point. Rows past the last are computed as well.
      if(FDateTimeMethod == dtmFirstAndInterval)
         return row == 0 ? 0 : FFirstTime + (row - 1.0) * FDataInterval;
      if(FDateTimeMethod != dtmRealTime || row == 0 || row > FTotalLines)
         return 0;
      TIndexInfo::TLineCopy line;
      if(!FindLine(row, std::min(row + 1, FTotalLines), line))
         return 0;
      if(line.DateStamp != 0)
         return line.DateStamp;
      std::string text;
      TDateTime const stamp = RealTimeStamp(line, text);
      // 0 means no stamp, so a record that gives none is not stored and is worked out again at the
      // next call.
      if(stamp != 0)
         FIndexInfo->StoreDateStamp(static_cast<std::int32_t>(row), stamp, text);
      return stamp;
   }

   // The text form of GetTimeStamp, with the same store in the index. It goes by the stored text,
   // not the number, so a stamp whose text came out empty is built again.
   std::string TArrayFile::GetTimeStampString(std::uint32_t row)
   {
      if(row == 0 || row > FTotalLines)
         return std::string();
      if(FDateTimeMethod == dtmFirstAndInterval)
      {
         TDateTime const stamp = GetTimeStamp(row);
         if(!FSettings.GeneratedProcessWide)
            return FormatDateTime(FDateTimeString, stamp);
         std::string const date = FormatSettings().ShortDateFormat;
         if(TraceListening("trace"))
            trace(ProcessWideText(FFirstTime, date, nullptr));
         return ProcessWideText(stamp, date, nullptr);
      }
      if(FDateTimeMethod != dtmRealTime)
         return std::string();
      TIndexInfo::TLineCopy line;
      if(!FindLine(row, std::min(row + 100, FTotalLines), line))
         return std::string();
      if(!line.DateStampString.empty())
         return line.DateStampString;
      SetDateSeparator('-');
      SetTimeSeparator(':');
      ResetDateTimeStrings();
      std::string text;
      if(TDateTime const stamp = RealTimeStamp(line, text); stamp != 0)
         FIndexInfo->StoreDateStamp(static_cast<std::int32_t>(row), stamp, text);
      return text;
   }

   // Chooses the process-wide date and time formats from the time parts that are in use. Without
   // ResetsFormats nothing is touched, so formats set elsewhere stay.
   void TArrayFile::ResetDateTimeStrings()
   {
      if(!FSettings.ResetsFormats)
         return;
      SetDateSeparator('-');
      SetTimeSeparator(':');
      std::string date;
      if(FYearColumn != -1 || FFixedYear > 1990)
         date = "yyyy-";
      if(FDayColumn >= 1 || (FDayColumn == -1 && FFixedDay != 0) || FDateTimeMethod != dtmNone)
         date += "mm-dd";
      SetShortDateFormat(date);
      bool const minutes_only = FSecondColumn < 0 && !(FSecondColumn == -1 && FFixedSeconds != 0)
         && FDateTimeMethod == dtmNone;
      SetLongTimeFormat(minutes_only ? "hh:mm" : "hh:mm:ss");
   }

   // The method is stored first because the format choice below reads it. The kept stamps were
   // made under the old method and are forgotten at the end; without that, rows already shown
   // would keep their old texts.
   void TArrayFile::SetDateTimeMethod(TDateTimeMethod method)
   {
      FDateTimeMethod = method;
      if(ShowTimeColumn(method == dtmRealTime || method == dtmFirstAndInterval))
         NotifySubscribers(this, ViewFileMessage::ColumnsChanged,
            reinterpret_cast<TObserverTag>(static_cast<iViewFile *>(this)));
      ResetDateTimeStrings();
      InvalidateDateTimeStrings();
   }

   void TArrayFile::InvalidateDateTimeStrings()
   {
      if(FIndexInfo)
         FIndexInfo->ForgetDateStamps();
   }

   // Brings the "Time" name in front of the names, or takes it away, to suit the current method.
   // The types are detected again after a move, as each name then stands over another column.
   void TArrayFile::ArrayTimeOptionsChange()
   {
      if(FSettings.NamesOnlyTimeOptionsChange)
      {
         if(FDateTimeMethod == dtmNone)
         {
            // Formats go by column index: the columns moved with the name.
            if(is_time_name(FFieldNames))
            {
               FFieldNames.erase(FFieldNames.begin());
               DetectDataTypes();
            }
            return;
         }
         ShowTimeColumn(true);
         if(FDateTimeMethod == dtmFirstAndInterval)
            SetShortDateFormat("yyyy-mm-dd hh:nn:ss");
         if(!is_time_name(FFieldNames))
         {
            FFieldNames.insert(FFieldNames.begin(), "Time");
            DetectDataTypes();
         }
         return;
      }
      if(FDateTimeMethod == dtmNone)
      {
         if(is_time_name(FFieldNames))
            FFieldNames.erase(FFieldNames.begin());
         // The time column goes before the types are detected below, so column 0 is typed as the
         // first value again.
         ShowTimeColumn(false);
      }
      else
      {
         ShowTimeColumn(true);
         if(!is_time_name(FFieldNames))
            FFieldNames.insert(FFieldNames.begin(), "Time");
         if(FDateTimeMethod == dtmFirstAndInterval)
            SetShortDateFormat("yyyy-mm-dd hh:nn:ss");
      }
      DetectDataTypes();
   }

   void TArrayFile::Reload()
   {
      // The method is set aside, since it is dtmNone while the file is indexed afresh, and put
      // back afterwards.
      TDateTimeMethod const method = FDateTimeMethod;
      // The indexer is stopped before the file is closed and its index dropped.
      StopIndexer();
      CloseFile();
      FinalizeIndexInfo();
      if(!FSettings.ReloadKeepsNames)
      {
         FFieldNames.clear();
         FHasTimeStamp = false;
         FMaxColumns = 0;
      }
      FDateTimeMethod = dtmNone;
      if(!FSettings.ReloadKeepsCount)
         FTotalLines = 0;
      IndexFile(FFilename);
      // Putting the method back also shows or hides the time column and drops stamps made during
      // indexing; the names follow in the next call.
      SetDateTimeMethod(method);
      ArrayTimeOptionsChange();
      auto const tag = reinterpret_cast<TObserverTag>(static_cast<iViewFile *>(this));
      NotifySubscribers(this, ViewFileMessage::ColumnsChanged, tag);
      NotifySubscribers(this, ViewFileMessage::Reloaded, tag);
   }

   // Takes the indexer's news into this object. Without an index there is nothing to count, so
   // late news is ignored.
   void TArrayFile::HandleNews(std::uint32_t news, std::intptr_t)
   {
      if(!FIndexInfo)
         return;
      // True for a load whose first records were not ready when IndexFile returned; the columns
      // are settled now and subscribers told.
      if(news == IndexerNews::FirstLinesParsed && !FFirstRecordsTaken)
      {
         TakeFirstRecords();
         NotifySubscribers(this, ViewFileMessage::ColumnsChanged,
            reinterpret_cast<TObserverTag>(static_cast<iViewFile *>(this)));
      }
      else if(news == IndexerNews::LinesCounted)
      {
         // A negative count is held at 0, as it would turn into a huge number of rows in the
         // unsigned field.
         FTotalLines = static_cast<std::uint32_t>(std::max(FIndexInfo->TotalLines(), 0));
         NotifySubscribers(this, ViewFileMessage::LinesCounted, FTotalLines);
      }
      else if(news == IndexerNews::LocatingFinished)
      {
         // The count is taken before the loading test, so it is right even when the end of loading
         // has been told already.
         FTotalLines = static_cast<std::uint32_t>(std::max(FIndexInfo->TotalLines(), 0));
         // IndexFile has told it already when there was nothing to load.
         if(!FLoading)
            return;
         FLoading = false;
         NotifySubscribers(this, ViewFileMessage::LoadingFinished,
            reinterpret_cast<TObserverTag>(static_cast<TObject *>(this)));
      }
   }
}
