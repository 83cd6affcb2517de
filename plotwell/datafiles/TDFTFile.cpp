/*
 * Opens TOB1, TOB2 and TOB3 data files and serves their rows and columns as text or numbers. A
 * library handle does the reference reading of the header and of single records, while a second,
 * own reading of the header yields byte places from which whole columns can be decoded straight
 * from file blocks. IndexFile must run first: it reads both headers, then counts TOB1 rows by
 * arithmetic or starts a thread that fills a list mapping rows to byte positions. Single values go
 * through ReadFileRecord, which keeps one formatted record buffered. Column passes compare sample
 * records with the library's reading and hand the remaining rows to it where the two differ. The
 * thread shares FRLEList under its critical section and reports through a message window.
 */
#include "plotwell/datafiles/TDFTFile.h"

#include "plotwell/datafiles/FileTypeDetection.h"
#include "plotwell/datafiles/TIndexInfo.h"
#include "plotwell/datafiles/TobValues.h"
#include "plotwell/datafiles/ValueConversions.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/Trace.h"

#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>

namespace Plotwell
{
   namespace
   {
      constexpr char news_class[] = "PlotwellBinaryFileNews";
      constexpr std::uint8_t CR = 13, LF = 10;
      // Stands in FLastRow while no record is buffered; FBufferValid is tested beside it, so the
      // marker alone does not decide whether the buffer can be used.
      constexpr std::uint32_t no_row = 999999999;
      constexpr std::size_t run_values = 256;   // the most values a column pass hands at once
      std::string invalid_structure()
      {
         return getStr("STR_InvalidTOBFileStructure", "TDFTFile", "Invalid TOB file structure.");
      }

      // A steady clock keeps the measured load time right when the system time is set during a
      // load.
      double seconds_now()
      {
         return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      }

      // Accepts trimmed text that parses as an integer from 0 to limit. On refusal value is left
      // untouched, so the caller's starting value stands: with a limit of 65535, "65536" returns
      // false.
      bool whole_number(std::string const &text, std::uint64_t limit, std::uint64_t &value)
      {
         std::int64_t number = 0;
         if(!TryStrToInt64(Trim(text), number) || number < 0 || static_cast<std::uint64_t>(number) > limit)
            return false;
         value = static_cast<std::uint64_t>(number);
         return true;
      }

      // The width of a type name of a header; false for one outside the table.
      bool type_of(std::string const &name, TTobTypeName &type, char const *ascii_error, std::function<void(std::string_view)> const &on_error)
      {
         if(TobTypeFromName(Trim(name), type))
            return true;
         // Only unknown names that begin with ASCII are reported; other unknown names just give
         // false.
         if(SameText(Trim(name).substr(0, 5), "ASCII"))
            on_error(ascii_error);
         // A refused name leaves a default type behind, because ReadTob1Header goes on to use the
         // type's width even after a failure.
         type = TTobTypeName{};
         return false;
      }
   }

   TDFTFile::TDFTFile(TViewFileType type, TDftExports const &exports): FDFTDLL(std::make_unique<TQELDFTDll>(exports))
   {
      FFileType = type;
      FDFTDLL->LoadDLL("");
      // The window class name is shared by all instances, so it is registered once for the process
      // and not once per file.
      static std::once_flag registered;
      std::call_once(registered, [] { platform::register_window_class(news_class, MessageCatcher); });
      FMessageHWnd = platform::create_window(news_class, "binary file");
      // MessageCatcher finds its object through this value. Messages that arrive while the window
      // is still being created find null there and go to the default procedure.
      platform::set_window_user_data(FMessageHWnd, reinterpret_cast<std::uintptr_t>(this));
      FHasTimeStamp = true;
      FHasRecordNumbers = true;
      FUseBuffer = true;
   }

   TDFTFile::~TDFTFile()
   {
      // The thread is stopped before the file is closed and the window destroyed, because it holds
      // the window's handle and a reference to the list and its lock.
      BeginDestroy();
      StopFrameIndexing();
      CloseFile();
      platform::destroy_window(FMessageHWnd);
   }

   std::intptr_t TDFTFile::MessageCatcher(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
      std::intptr_t lparam)
   {
      auto *file = reinterpret_cast<TDFTFile *>(platform::window_user_data(window));
      if(file == nullptr || message != TM_INDEXER_NEWS)
         return platform::default_window_proc(window, message, wparam, lparam);
      // For indexer news, wparam carries the kind of news and lparam the record count.
      file->HandleNews(static_cast<std::uint32_t>(wparam), static_cast<std::uint32_t>(lparam));
      return 1;
   }

   void TDFTFile::HandleNews(std::uint32_t news, std::uint32_t count)
   {
      if(news == IndexerNews::LinesCounted)
      {
         // The count is asked of the thread, since the one in the message may have been overtaken
         // by now, and it can only raise FTotalLines here. For TOB1 there is no thread, and the
         // count already set by IndexFile or Reload stays.
         if(FTOB3IndexingThread && FTOB3IndexingThread->RecordCount() > FTotalLines)
            FTotalLines = FTOB3IndexingThread->RecordCount();
         FLoadElapsedTime = seconds_now() - FLoadBeginTime;
         NotifySubscribers(this, ViewFileMessage::LinesCounted, count);
      }
      else if(news == IndexerNews::LocatingFinished)
      {
         if(FTOB3IndexingThread)
         {
            std::string const info = FTOB3IndexingThread->StopInfo();
            if(!info.empty())
               AddFileInfoLine(info);
         }
         FLoading = false;
         // The pointer is converted to TObject before it becomes a tag, so that a receiver casting
         // the tag back to TObject gets the right address whatever the order of the base classes.
         NotifySubscribers(this, ViewFileMessage::LoadingFinished, reinterpret_cast<TObserverTag>(static_cast<TObject *>(this)));
      }
   }

   // Can be called again after a close, as the handle is nulled. The buffered record is dropped
   // along with the handle it was read from.
   void TDFTFile::CloseFile()
   {
      FFileStream.reset();
      if(FFileHandle != nullptr)
         FDFTDLL->CloseFile(FFileHandle);
      FFileHandle = nullptr;
      FBufferValid = false;
      FLastRow = no_row;
   }

   // Replaces any open handle with a fresh one for FFilename. On each failure the handle is nulled
   // before the throw, so ReadFileRecord then refuses rows instead of using a dead handle.
   void TDFTFile::OpenLibrary()
   {
      if(FFileHandle != nullptr)
         FDFTDLL->CloseFile(FFileHandle);
      FBufferValid = false;
      FLastRow = no_row;
      FFileHandle = FDFTDLL->OpenFile(FFilename);
      switch(FDFTDLL->OpenFileResult)
      {
      case Dft::dftOpenSuccess: break;
      case Dft::dftOpenFileCorrupt: FFileHandle = nullptr; throw TFileLoadException(invalid_structure());
      case Dft::dftOpenUnknownFileType:
         FFileHandle = nullptr;
         throw TFileLoadException(getStr("STR_UnknownFileType", "TDFTFile", "Unknown file type."));
      default:
         FFileHandle = nullptr;
         throw TFileLoadException(getStrFormat("STR_FailedToOpen", "TDFTFile", "%s Failed to open.", {FFilename}));
      }
   }

   // Copies the library's formatted bytes into a vector of this object, so HeaderBuffer and
   // FormatBuffer do not hang on the library's own buffer. A null buffer becomes an empty vector,
   // in which FieldBytes finds no field.
   void TDFTFile::TakeFormatBuffer(std::vector<std::uint8_t> &into)
   {
      char const *buffer = nullptr;
      std::uint32_t const length = FDFTDLL->GetFormatBuffer(FFileHandle, buffer);
      if(buffer == nullptr)
         into.clear();
      else
         into.assign(reinterpret_cast<std::uint8_t const *>(buffer), reinterpret_cast<std::uint8_t const *>(buffer) + length);
   }

   // Loads a file from the start. For TOB1 the row count is final on return; for TOB2 and TOB3 the
   // thread may still be counting, and FLoading stays true until its LocatingFinished news is
   // handled. Any failure stops the thread, closes the file and is thrown on to the caller.
   void TDFTFile::IndexFile(std::string const &FileName)
   {
      FLoading = true;
      FLoadBeginTime = seconds_now();
      LCEvent.ResetEvent();
      ResetDateTimeStrings();
      FPos = 0;
      FFilename = FileName;
      FFileSelections.clear();
      try
      {
         OpenLibrary();
         Dft::TDFTFileType const type = FDFTDLL->GetFileType(FFileHandle);
         if(type == Dft::dftTypeInvalidHandle)
            throw TFileLoadException(getStr("STR_InvalidTOBStructure", "TDFTFile", "Invalid TOB file structure"));
         FFileType = static_cast<TViewFileType>(type);
         if(FFileType != ftTOB1 && FFileType != ftTOB2 && FFileType != ftTOB3)
            throw TFileLoadException(getStr("STR_UnknownFileType", "TDFTFile", "Unknown file type."));
         // ReadFileRecord formats records with the same output type and options, so the field
         // lines read from this header describe the byte layout of FormatBuffer.
         FFormatOptions = 2;
         FDFTDLL->FormatDataFileHeader(FFileHandle, Dft::dftOutputTOB1, FFormatOptions);
         TakeFormatBuffer(HeaderBuffer);

         // The own reading of the header comes before the formatted one: it settles FHasTimeStamp
         // and the table interval, which ReadFormattedHeader uses to build the stamp column, and
         // ReadTobHeader empties FFields when it is done.
         if(FFileType == ftTOB1)
            ReadTob1Header();
         else
            ReadTobHeader();
         if(FFileType == ftTOB2)
         {
            FHeaderSize = 8;
            FFooterSize = 4;
         }
         ReadFormattedHeader();

         std::uint32_t const header_length = FDFTDLL->GetHeaderLength(FFileHandle);
         if(FFileType == ftTOB1)
         {
            // The stamp column is marked as a frame field and left out of the sum, then counted as
            // 8 bytes. A stamp with two 4-byte values gives 8 + 8 = 16.
            std::uint32_t widths = 0;
            for(TField const &field: FFields)
               if(!field.FFrameField)
                  widths += field.FFieldSize;
            FRecordSize = widths + (FHasTimeStamp ? 8 : 0);
            FDataPosition = header_length;
            FHeaderSize = 0;
            FFooterSize = 0;
            // A TOB1 file has no frames, so each record counts as a frame of one: FFrameSize,
            // summed from the type line by ReadTob1Header, is the step from record to record.
            FRecordsPerFrame = 1;
            if(FFrameSize == 0)
               throw TFileLoadException(invalid_structure());
         }
         FAxisType = FHasTimeStamp ? atDateTimeAxis : atRecordNumberAxis;
         MakeColumnSettings();

         if(FFileType == ftTOB1)
         {
            // The count has to be set before the interval is worked out, because ReadFileRecord
            // refuses rows beyond FTotalLines.
            FTotalLines = CountTob1Records();
            if(FHasTimeStamp && FTotalLines > 1)
               SetIntervalFromRecords();
            else
               FInterval = 0;
            // The count takes the same way as the thread's news, so that HandleNews sets the
            // elapsed time and tells the subscribers for TOB1 as well.
            platform::post_message(FMessageHWnd, TM_INDEXER_NEWS, IndexerNews::LinesCounted, FTotalLines);
            FLoading = false;
            NotifySubscribers(this, ViewFileMessage::LoadingFinished, reinterpret_cast<TObserverTag>(static_cast<TObject *>(this)));
         }
         else
         {
            // The header length given by the library replaces the position at which ReadTobHeader
            // stopped reading.
            FDataPosition = header_length;
            StartFrameIndexing(true);
         }
      }
      catch(...)
      {
         FLoading = false;
         StopFrameIndexing();
         CloseFile();
         throw;
      }
      NotifySubscribers(this, ViewFileMessage::IndexingStarted, 0);
   }

   // Counts whole records after the header; a partly written last one is dropped. With a size of
   // 1055, data from 250 and 16-byte records, 805 / 16 gives 50. The result is capped at
   // 4294967294 to stay within 32 bits.
   std::uint32_t TDFTFile::CountTob1Records() const
   {
      if(FFrameSize == 0 || FSize <= FDataPosition)
         return 0;
      std::uint64_t const records = (FSize - FDataPosition) / FFrameSize;
      return records > std::numeric_limits<std::uint32_t>::max() - 1 ? std::numeric_limits<std::uint32_t>::max() - 1
                                                                     : static_cast<std::uint32_t>(records);
   }

   // Switches the line reader to the file itself, stops the use of buffered records and limits how
   // far a header may be read. The first value, the file type, is already taken on return, so
   // callers go on with the station name. EndOwnHeader undoes the limit and the buffer switch.
   void TDFTFile::BeginOwnHeader()
   {
      FUseBuffer = false;
      TViewFile::OpenFile(FFilename);
      ReadFromMemory(nullptr, 0);
      SetReadLimit(HeaderReadLimit);
      SeekTo(0);
      GetNextCharacter(true, true);
      FFileTypeString = GetString();
   }

   void TDFTFile::EndOwnHeader()
   {
      SetReadLimit(UINT64_MAX);
      FUseBuffer = true;
   }

   // Reads the values that follow the file type on the first header line. TOB1 and the library's
   // formatted header have the table name at its end; TOB2 and TOB3 give it as the first value of
   // the second line, so ReadTobHeader passes false.
   void TDFTFile::ReadEnvironment(bool with_table)
   {
      bool comma_missing = false;
      for(std::string *value: {&FStationName, &FModelName, &FSerialNumber, &FOSVersion, &FDLDName, &FDLDSignature})
         *value = NextHeaderValue(comma_missing);
      if(with_table)
         FTableName = NextHeaderValue(comma_missing);
      // The rest of the line is skipped only if the values have not already run up to its end;
      // otherwise a whole header line would be lost.
      if(FCurrentCharacter != CR && FCurrentCharacter != LF)
         NextLine();
   }

   // Works out the TOB1 record layout from the name and type lines: where each value lies within a
   // record and how long the record is. The columns shown to the user come later, from
   // ReadFormattedHeader.
   void TDFTFile::ReadTob1Header()
   {
      BeginOwnHeader();
      FHasRecordNumbers = false;
      ReadEnvironment(true);
      FHasTimeStamp = false;
      std::vector<std::string> names, skipped, types;
      ReadValueLine(names, [this](std::string const &name) {
         if(SameText(name, "SECONDS") || SameText(name, "NANOSECONDS"))
            FHasTimeStamp = true;
         if(SameText(name, "RECORD") || SameText(name, "RN"))
            FHasRecordNumbers = true;
      });
      // The two lines between names and types hold units and processing, which ReadFieldLines
      // takes from the formatted header instead.
      ReadValueLine(skipped);
      ReadValueLine(skipped);
      ReadValueLine(types);
      std::uint64_t size = 0;
      FValueFields.clear();
      // Marks the comparison in PlacesAgree as not yet made. It has to be reset whenever
      // FValueFields is built anew, or an answer for the previous header would stand.
      FPlacesAgree = -1;
      bool seconds = false, nanoseconds = false, known = types.size() == names.size();
      for(std::size_t i = 0; i < types.size(); ++i)
      {
         TTobTypeName type;
         // type_of is written before known so that it runs for each type. The other way round, the
         // first failure would cut the later calls short, along with their messages and widths.
         known = type_of(types[i], type, "Error reading string length in TOB1 File Header",
                    [this](std::string_view text) { DoOnError(text); })
            && known;
         // The first SECONDS and NANOSECONDS are the stamp, as the library takes them.
         std::string const name = i < names.size() ? names[i] : std::string();
         if(!seconds && SameText(name, "SECONDS"))
            seconds = true;
         else if(!nanoseconds && SameText(name, "NANOSECONDS"))
            nanoseconds = true;
         else if(size <= 0x7FFFFFFF)
            FValueFields.push_back({name, type.Type, static_cast<std::uint32_t>(size), type.Width, type.BigEndian8});
         // Stamp columns take up room in the record although they get no place of their own. With
         // SECONDS, NANOSECONDS, RECORD and one value of 4 bytes each, the places lie at 8 and 12,
         // and FFrameSize becomes 16.
         size += type.Width;
      }
      // A record too long for a signed 32-bit size becomes 0, which IndexFile turns away as an
      // invalid structure.
      FFrameSize = size > 0x7FFFFFFF ? 0 : static_cast<std::uint32_t>(size);
      // With no places PlacesAgree is false, and the columns are then read through the library.
      if(!known || FFrameSize == 0)
         FValueFields.clear();
      EndOwnHeader();
   }

   // Reads the frame geometry of a TOB2 or TOB3 file: frame, header and footer sizes, record size
   // and validation stamp. FFields serves here only to add up the widths and is emptied again for
   // ReadFormattedHeader; FValueFields keeps the byte places.
   void TDFTFile::ReadTobHeader()
   {
      BeginOwnHeader();
      FFooterSize = 4;
      FAxisType = atDateTimeAxis;
      FHasRecordNumbers = true;
      if(SameText(FFileTypeString, "TOB3"))
      {
         FFileType = ftTOB3;
         FHeaderSize = 12;
      }
      else if(SameText(FFileTypeString, "TOB2"))
      {
         FFileType = ftTOB2;
         FHeaderSize = 8;
         // TOB2 gets no record numbers, so GetElement and GetRecordNumber answer with the row
         // number less one.
         FHasRecordNumbers = false;
      }
      else
      {
         // For any other type string no places are kept, so column passes read through the
         // library.
         FValueFields.clear();
         FFileStream.reset();
         EndOwnHeader();
         return;
      }
      ReadEnvironment(false);
      std::vector<std::string> table;
      ReadValueLine(table);
      // A short line is filled up with empty strings, so the fixed indexes below stay within the
      // vector.
      table.resize(9);
      FTableName = table[0];
      FTableRecordInterval = table[1];
      FTableRecordIntervalValue = IntervalFromString(FTableRecordInterval);
      SetInterval(FTableRecordIntervalValue);
      std::uint64_t frame = 0, records = 0, stamp = 0, ring = 0;
      // Only the frame size and the validation stamp are required. Table size, ring record and
      // removal time fall back to 0 when they do not parse. The verdict waits until the field
      // lines have given the record size too.
      bool const geometry = whole_number(table[2], 0x7FFFFFFF, frame) && whole_number(table[4], 65535, stamp);
      FFrameSize = static_cast<std::uint32_t>(frame);
      FTableSize = whole_number(table[3], 0xFFFFFFFF, records) ? static_cast<std::uint32_t>(records) : 0;
      FValidationStamp = static_cast<std::uint16_t>(stamp);
      FResolution = table[5];
      FRingRecord = whole_number(table[6], 0x7FFFFFFF, ring) ? static_cast<std::int32_t>(ring) : 0;
      std::int64_t removal = 0;
      FRemovalTime = FFileType == ftTOB3 && TryStrToInt64(Trim(table[7]), removal) ? removal : 0;

      FFields.clear();
      FHasTimeStamp = false;   // the own field lines take the columns from 1 below
      FPlacesAgree = -1;
      ReadFieldLines(false, &FValueFields);
      std::uint64_t size = 0;
      for(TField const &field: FFields)
         size += field.FFieldSize;
      FRecordSize = size > 0x7FFFFFFF ? 0 : static_cast<std::uint32_t>(size);
      if(!geometry || FRecordSize == 0 || FFrameSize < FHeaderSize + FFooterSize)
         throw TFileLoadException(invalid_structure());
      // Whole records that fit between frame header and footer; what is left over is padding. A
      // TOB3 frame of 1024 bytes with 20-byte records gives (1024 - 12 - 4) / 20 = 50, with 8
      // bytes unused.
      FRecordsPerFrame = (FFrameSize - FHeaderSize - FFooterSize) / FRecordSize;
      if(FRecordsPerFrame == 0 || FRecordsPerFrame > 0xFFFF)
         throw TFileLoadException(invalid_structure());
      std::uint64_t const frames = FSize / FFrameSize;
      FNumberOfFrames = frames > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<std::int32_t>(frames);
      // A first estimate, which counts the file's header bytes as if they were frames and takes
      // each frame as full. StartFrameIndexing replaces it with the number of records really
      // found.
      std::uint64_t const estimate = frames * FRecordsPerFrame;
      FTotalLines = estimate > 0xFFFFFFFEull ? 0xFFFFFFFEu : static_cast<std::uint32_t>(estimate);
      FDataPosition = FPos;

      FFields.clear();
      // The size is read from the open stream, so this must come before the stream is released.
      // ReadFramesColumn opens a stream of its own, whereas TOB1 keeps this one open for
      // ReadTob1Column.
      RefreshSize();
      FFileStream.reset();
      EndOwnHeader();
      FHasTimeStamp = true;
   }

   // Builds the final column list from the header as the library formatted it, using the same line
   // reader on HeaderBuffer. These columns, and not those of the own reading, are what the column
   // numbers of the public methods refer to.
   void TDFTFile::ReadFormattedHeader()
   {
      static std::uint8_t const nothing = 0;
      // A null pointer is how this class switches the reader back to the file, so an empty header
      // buffer needs some other address.
      ReadFromMemory(HeaderBuffer.empty() ? &nothing : HeaderBuffer.data(), HeaderBuffer.size());
      SeekTo(0);
      GetNextCharacter(true, true);
      FFileTypeString = GetString();
      ReadEnvironment(true);
      FFields.clear();
      FRecordIndex = -1;
      FProcessFieldList.Clear();
      // The stamp becomes column 0 but takes no bytes of FormatBuffer: the offsets that
      // ReadFieldLines gives the following fields start at 0 again. Its value comes from
      // FLastRecordTimeStamp.
      if(FHasTimeStamp)
      {
         TField stamp;
         stamp.FFieldIndex = 0;
         stamp.FFieldName = "TimeStamp";
         stamp.FDataType = dtBNSec;
         stamp.FFieldOffset = 0;
         stamp.FFieldSize = 8;
         stamp.FFrameField = true;
         stamp.FInterval = FTableRecordIntervalValue;
         FFields.push_back(std::move(stamp));
      }
      ReadFieldLines(true);
      ReadFromMemory(nullptr, 0);
   }

   void TDFTFile::RefreshSize()
   {
      if(FFileStream)
         FSize = FFileStream->Size();
   }

   // Reads the four lines of names, units, processing and types and appends one field per name to
   // those already in FFields. Units or processing lines that are too short leave the rest blank.
   // If places is given, it receives the byte place of each field, or nothing at all.
   void TDFTFile::ReadFieldLines(bool formatted, std::vector<TFileField> *places)
   {
      std::size_t const first = FFields.size();
      std::vector<std::string> names, units, processing, types;
      ReadValueLine(names, [&](std::string const &name) {
         TField field;
         field.FFieldIndex = static_cast<std::int32_t>(FFields.size());
         field.FFieldName = name;
         // The first matching name wins, as the index is set only while it is still -1.
         if(formatted && FRecordIndex == -1 && (SameText(name, "RECORD") || SameText(name, "RECNBR")))
            FRecordIndex = field.FFieldIndex;
         FFields.push_back(std::move(field));
      });
      // An empty list is handled apart, since subtracting one from an unsigned zero would wrap.
      if(formatted)
         SetMaxColumns(FFields.empty() ? 0 : static_cast<std::uint32_t>(FFields.size() - 1));
      ReadValueLine(units);
      ReadValueLine(processing);
      ReadValueLine(types);
      for(std::size_t i = 0; first + i < FFields.size(); ++i)
      {
         TField &field = FFields[first + i];
         if(i < units.size())
            field.FUnit = units[i];
         if(i < processing.size())
         {
            field.FProcessing = processing[i];
            if(formatted)
               FProcessFieldList.Recognize(field.FProcessing, static_cast<std::uint32_t>(field.FFieldIndex), true);
         }
      }
      // Offsets are running sums of the widths: 4, 2 and 4 bytes give offsets 0, 4 and 6. The sum
      // is kept in 64 bits so that an absurd header cannot wrap it back to a small, plausible
      // offset.
      std::uint64_t offset = 0;
      bool placed = places != nullptr && types.size() == FFields.size() - first;
      if(places != nullptr)
         places->clear();
      for(std::size_t i = 0; i < types.size() && first + i < FFields.size(); ++i)
      {
         TField &field = FFields[first + i];
         TTobTypeName type;
         if(!type_of(types[i], type, "Error reading string length in TOB3 File Header",
               [this](std::string_view text) { DoOnError(text); }))
         {
            placed = false;
            continue;   // no type, no offset, no width
         }
         field.FDataType = type.Type;
         field.FFieldOffset = offset > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<std::uint32_t>(offset);
         field.FFieldSize = type.Width;
         if(placed && offset <= 0x7FFFFFFF)
            places->push_back({field.FFieldName, type.Type, static_cast<std::uint32_t>(offset), type.Width, type.BigEndian8});
         offset += type.Width;
      }
      // All or nothing: other methods pair places and columns by index alone, so a single missing
      // entry would shift those after it onto the wrong columns.
      if(places != nullptr && (!placed || places->size() != FFields.size() - first))
         places->clear();
      if(formatted)
      {
         trace("FFields.count = " + std::to_string(FFields.size()));
         if(TraceListening("TOBHeader"))
            for(TField const &field: FFields)
            {
               CustomTrace("TOBHeader", "FieldName = " + field.FFieldName);
               CustomTrace("TOBHeader", "FieldOffset = " + std::to_string(field.FFieldOffset));
            }
      }
   }

   // Gives each column a display format that suits its data type, stored under the field index by
   // which GetElement looks it up.
   void TDFTFile::MakeColumnSettings()
   {
      FColumnSettings.Clear();
      for(TField const &field: FFields)
      {
         auto *settings = new TColumnSettingsObject;
         settings->FFormatType = TobColumnFormat(field.FDataType);
         if(settings->FFormatType == cfDateTime)
            settings->SetFormatString("yyyy-mm-dd hh:nn:ss.zzz");
         FColumnSettings.AddObject(field.FFieldIndex, settings);
      }
   }

   void TDFTFile::SetIntervalFromRecords()
   {
      // From the records' own nanoseconds: a day count carries no finer digits than microseconds.
      if(!ReadFileRecord(1))
         return;
      // Kept aside because the next ReadFileRecord overwrites FLastRecordTimeStamp.
      std::int64_t const first = FLastRecordTimeStamp;
      if(!ReadFileRecord(2))
         return;
      // The difference is taken in unsigned arithmetic, where overflow from odd stamps wraps
      // instead of being undefined. Records a minute apart give 60000000000.
      SetInterval(static_cast<std::int64_t>(static_cast<std::uint64_t>(FLastRecordTimeStamp) - static_cast<std::uint64_t>(first)));
   }

   // Starts indexing into a new, empty list. A thread from an earlier run must be stopped before
   // this, as Reload does, because it refers to the list replaced here. With wait set, the call
   // blocks until the first records are reported or the time runs out.
   void TDFTFile::StartFrameIndexing(bool wait)
   {
      TTobGeometry geometry;
      geometry.FileType = FFileType;
      geometry.RecordSize = FRecordSize;
      geometry.FrameSize = FFrameSize;
      geometry.RecordsPerFrame = FRecordsPerFrame;
      geometry.HeaderSize = FFileType == ftTOB2 ? 8 : 12;
      geometry.DataPosition = FDataPosition;
      geometry.ValidationStamp = FValidationStamp;
      TDFTRLEList *list = nullptr;
      {
         // Readers reach the list under the same lock, so they see either the old or the new one
         // whole.
         platform::LockGuard guard(FRLEListCriticalSection);
         FRLEList = std::make_unique<TDFTRLEList>();
         list = FRLEList.get();
      }
      bool const tracing = TraceListening("trace");
      // The event is reset before the thread exists; done later, it could wipe out a signal
      // already given.
      LCEvent.ResetEvent();
      if(tracing)
         trace("ResetEvent " + std::to_string(platform::tick_count()));
      FTOB3IndexingThread = std::make_unique<TDFTTOBIndexingThread>(FFilename, geometry, FRLEListCriticalSection,
         *list, FMessageHWnd, wait ? &LCEvent : nullptr);
      if(FIndexOnCallingThread)
         FTOB3IndexingThread->RunHere();
      else
         FTOB3IndexingThread->Start();
      if(!wait)
         return;
      // A timeout is no failure: the thread goes on, and its later news raises the row count
      // through HandleNews.
      bool const timed_out = LCEvent.WaitFor(FFirstRecordsWaitMs) != TWaitResult::wrSignaled;
      trace(timed_out ? "Wait for Event timed out" : "Event is in a signaled state");
      if(tracing)
         trace("Wait for Event " + std::to_string(platform::tick_count()) + (timed_out ? " timeout" : " signaled"));
      // Takes the records found so far, which may be fewer than the file holds. It must precede
      // the interval, whose reads are checked against FTotalLines.
      FTotalLines = FTOB3IndexingThread->RecordCount();
      if(!timed_out && FHasTimeStamp && FTotalLines > 1)
         SetIntervalFromRecords();
      else
         FInterval = 0;
   }

   void TDFTFile::StopFrameIndexing()
   {
      // The thread's destructor ends and joins it; the list it fills goes after it.
      FTOB3IndexingThread.reset();
   }

   // The lock is needed because the thread may be adding to the list at the same moment.
   std::size_t TDFTFile::FrameIndexBytes()
   {
      platform::LockGuard guard(FRLEListCriticalSection);
      return FRLEList ? FRLEList->MemoryBytes() : 0;
   }

   // Takes up data added to an open file. The header is not read again, so columns, record layout
   // and frame geometry stay as IndexFile found them.
   void TDFTFile::Reload()
   {
      if(FFileHandle == nullptr)
         return;
      // While frames are still being indexed the request is dropped; a TOB1 file is counted at
      // once, so it does not have to wait.
      if(FFileType != ftTOB1 && FLoading)
         return;
      FLoading = true;
      try
      {
         StopFrameIndexing();
         OpenLibrary();
      }
      catch(...)
      {
         FLoading = false;
         throw;
      }
      if(FFileType == ftTOB1)
      {
         FUseBuffer = true;
         // The stream opened for the TOB1 header is still open and reports the present size, which
         // the count depends on.
         RefreshSize();
         FTotalLines = CountTob1Records();
         platform::post_message(FMessageHWnd, TM_INDEXER_NEWS, IndexerNews::LinesCounted, FTotalLines);
         FLoading = false;
      }
      else
      {
         std::error_code error;
         // Framed files keep no stream open, so the size comes from the file system; if that
         // fails, the last known size is kept.
         std::uintmax_t const size = std::filesystem::file_size(FFilename, error);
         if(!error)
            FSize = size;
         // Does not wait, so the caller is not held up. FLoading stays true until the thread's
         // LocatingFinished news arrives, and the old row count stands until a higher one is
         // reported.
         StartFrameIndexing(false);
      }
   }

   void TDFTFile::ReloadIfChanged()
   {
      std::error_code error;
      std::uintmax_t const size = std::filesystem::file_size(FFilename, error);
      // A size that cannot be read counts as no change, so a file out of reach for a moment keeps
      // its loaded state.
      if(!error && size != FSize)
         Reload();
   }

   // Makes one row current: on success FormatBuffer, FLastRecordTimeStamp and FBufferRecordNumber
   // all belong to it. Rows count from 1, and row 0 reads the first record. It returns false for a
   // row out of range or an unreadable record, but throws if the seek itself fails.
   bool TDFTFile::ReadFileRecord(std::uint32_t row)
   {
      if(row > FTotalLines || FFileHandle == nullptr)
         return false;
      std::uint32_t const index = row == 0 ? 0 : row - 1;
      // Several columns of one row are mostly asked for in turn, so this saves a seek, a read and
      // a format for each of them.
      if(FBufferValid && index == FLastRow)
         return true;
      // The library reads on by its own walk of the records, which may part
      // from the reader's in a damaged file (record sizes, frames): a row is
      // always sought where the reader puts it, so that it reads alike
      // whatever row came before. Seeking only moves a position.
      std::int64_t position = 0;
      // Positions handed to the library count from the start of the data, not of the file. Row 3
      // with 16-byte records lies at 2 * 16 = 32.
      if(FFileType == ftTOB1)
         position = static_cast<std::int64_t>(std::uint64_t(index) * FFrameSize);
      else
      {
         platform::LockGuard guard(FRLEListCriticalSection);
         position = FRLEList ? static_cast<std::int64_t>(FRLEList->GetDataPosition(index)) : 0;
      }
      try
      {
         FDFTDLL->SeekDataEx(FFileHandle, position);
      }
      catch(TDFTSeekException const &)
      {
         // The library's position is unknown after a failed seek, so the buffered record is given
         // up as well.
         FBufferValid = false;
         throw TFileLoadException(getStrFormat("STR_FailedToLoad", "TDFTFile", "Failed to load %s", {FFilename}));
      }
      std::int32_t word1 = 0, word2 = 0;
      std::int64_t stamp = 0;
      Dft::TRecordResult result = Dft::dftReadUnknownFailure;
      FBufferRecordNumber = FDFTDLL->ReadNextRecord(FFileHandle, word1, word2, stamp, result);
      FLastRecordTimeStamp = stamp;
      // Formatting is tried only after a successful read. The stamp above has been overwritten
      // even if this fails, so callers must look at the result before using it.
      FBufferValid = result == Dft::dftReadSuccess
         && FDFTDLL->FormatRecord(FFileHandle, Dft::dftOutputTOB1, FFormatOptions) == Dft::dftFormatSuccess;
      if(!FBufferValid)
      {
         FLastRow = no_row;
         return false;
      }
      TakeFormatBuffer(FormatBuffer);
      FLastRow = index;
      return true;
   }

   // Gives null for a column outside the list, including the -1 that FRecordIndex holds when there
   // is no record column. The pointer goes stale when FFields is rebuilt.
   TField const *TDFTFile::FieldOfColumn(std::int32_t column) const noexcept
   {
      if(column < 0 || static_cast<std::size_t>(column) >= FFields.size())
         return nullptr;
      return &FFields[static_cast<std::size_t>(column)];
   }

   std::uint8_t const *TDFTFile::FieldBytes(TField const &field) const
   {
      // The header gave every typed field its width (ASCII: n).
      if(field.FFieldSize == 0 || std::uint64_t(field.FFieldOffset) + field.FFieldSize > FormatBuffer.size())
         return nullptr;
      return FormatBuffer.data() + field.FFieldOffset;
   }

   std::string TDFTFile::GetElement(std::uint32_t row, std::int32_t column)
   {
      if(column == 0 && FHasTimeStamp)
      {
         if(!ReadFileRecord(row))
            return std::string();
         TFormatSettings const &settings = FormatSettings();
         return FormatDateTime(settings.ShortDateFormat + " " + settings.LongTimeFormat,
            TobNanosecondsToDateTime(FLastRecordTimeStamp));
      }
      // Without a record column FRecordIndex is -1; the second test keeps a column of -1 from
      // matching it.
      if(column == FRecordIndex && column >= 0)
      {
         if(row > FTotalLines)
            return std::string();
         // Computed in signed 64 bits, so row 1 shows 0 and row 0 shows -1 instead of a wrapped
         // number.
         if(!FHasRecordNumbers)
            return std::to_string(static_cast<std::int64_t>(row) - 1);
         if(!ReadFileRecord(row))
            return std::string();
         return std::to_string(FBufferRecordNumber);
      }
      TField const *field = FieldOfColumn(column);
      if(field == nullptr || !ReadFileRecord(row))
         return std::string();
      std::uint8_t const *bytes = FieldBytes(*field);
      if(bytes == nullptr)
         return std::string();
      auto const *settings = static_cast<TColumnSettingsObject const *>(FColumnSettings.GetObjectById(column));
      std::string const format = settings != nullptr ? settings->GetFormatString() : std::string("0.00");
      iViewController *const controller = ViewControl();
      bool const bool_strings = controller != nullptr && controller->GetUseBoolStrings();
      return TobFieldText(field->FDataType, bytes, field->FFieldSize, format, bool_strings);
   }

   // NaN stands for no value: an unknown column, a row past the end or an unreadable field. For
   // the stamp and record columns, a row within range that cannot be read gives the 0 of
   // GetTimeStamp or GetRecordNumber instead.
   double TDFTFile::GetElementDouble(std::uint32_t row, std::int32_t column)
   {
      double const nan = std::numeric_limits<double>::quiet_NaN();
      if(column == 0 && FHasTimeStamp)
         return row > FTotalLines ? nan : GetTimeStamp(row);
      if(column == FRecordIndex && column >= 0)
         return row > FTotalLines ? nan : GetRecordNumber(row);
      TField const *field = FieldOfColumn(column);
      return field == nullptr ? nan : LibraryValue(row, *field);
   }

   double TDFTFile::LibraryValue(std::uint32_t row, TField const &field)
   {
      std::uint8_t const *const bytes = ReadFileRecord(row) ? FieldBytes(field) : nullptr;
      return bytes == nullptr ? std::numeric_limits<double>::quiet_NaN() : TobFieldNumber(field.FDataType, bytes);
   }

   // The number of leading columns that have no entry in FValueFields: the stamp, and for TOB3 the
   // record number kept in the frames. TOB3 with a stamp gives 2, so column 5 belongs to
   // FValueFields[3].
   std::size_t TDFTFile::ValueFieldColumn() const noexcept
   {
      return (FHasTimeStamp ? 1 : 0) + (FFileType == ftTOB3 ? 1 : 0);
   }

   // Decides once per header whether values may be decoded from raw bytes by the own places; the
   // answer is kept until a header is read again. Names, types and widths must match field for
   // field, as a shift by one column would give believable but wrong numbers.
   bool TDFTFile::PlacesAgree()
   {
      if(FPlacesAgree < 0)
      {
         // The two readings of the header (the library's and this one) agree
         // field for field, or the library's reading stands.
         std::size_t const skip = ValueFieldColumn();
         bool agree = !FValueFields.empty() && FFields.size() == FValueFields.size() + skip && FFrameSize > 0;
         for(std::size_t k = 0; agree && k < FValueFields.size(); ++k)
         {
            TField const &field = FFields[k + skip];
            TFileField const &place = FValueFields[k];
            agree = !field.FFrameField && field.FFieldName == place.Name && field.FDataType == place.Type
               && field.FFieldSize == place.Width && place.Width > 0;
         }
         // TOB3's record number is the library's first field, from the frames.
         if(agree && FFileType == ftTOB3)
            agree = FRecordIndex == 1;
         FPlacesAgree = agree ? 1 : 0;
      }
      return FPlacesAgree == 1;
   }

   // Compares a raw record with the library's reading of the same row, value by value. PlacesAgree
   // must have held before, since fields and places are paired by index here. As a side effect the
   // row becomes the buffered one.
   bool TDFTFile::RecordAgrees(std::uint32_t row, std::uint8_t const *record, std::uint64_t position)
   {
      std::size_t const skip = ValueFieldColumn();
      if(!ReadFileRecord(row))
         return false;
      // For framed files the library must also stand exactly one record past the position, or it
      // took the row from elsewhere. UINT64_MAX leaves this test out.
      if(position != UINT64_MAX
         && FDFTDLL->GetDataOffsetEx(FFileHandle) != static_cast<std::int64_t>(position + FRecordSize))
         return false;
      for(std::size_t k = 0; k < FValueFields.size(); ++k)
      {
         TFileField const &place = FValueFields[k];
         std::uint8_t const *const formatted = FieldBytes(FFields[k + skip]);
         std::uint8_t const *const bytes = record + place.Offset;
         if(formatted == nullptr)
            return false;
         // Some types are stored in the opposite byte order to the formatted one, so raw bytes 1
         // to 8 must match formatted bytes 8 to 1.
         bool const same = place.Reversed
            ? std::equal(bytes, bytes + place.Width, std::make_reverse_iterator(formatted + place.Width))
            : std::memcmp(formatted, bytes, place.Width) == 0;
         if(!same)
            return false;
      }
      return true;
   }

   // Decodes one column from file blocks. False means that take asked to stop. True means that all
   // rows before rest have been handed over, and the caller reads from rest on through the
   // library; leaving early with true is thus how this pass steps aside.
   bool TDFTFile::ReadTob1Column(std::uint32_t first, std::uint32_t last, std::int32_t column, TColumnRunTake const &take,
      std::uint64_t &rest)
   {
      rest = std::max(first, 1u);
      TField const *const field = FieldOfColumn(column);
      std::size_t const skip = ValueFieldColumn();
      if(!FFileStream || field == nullptr || static_cast<std::size_t>(column) < skip || !PlacesAgree())
         return true;
      TFileField const place = FValueFields[static_cast<std::size_t>(column) - skip];
      // Values are handed on as doubles decoded from at most 8 bytes; wider fields are left to the
      // library.
      if(place.Width > 8)
         return true;
      std::vector<std::uint8_t> block(FPassBlockBytes);
      std::uint64_t origin = 0;
      std::size_t held = 0;
      // The values taken, of the rows from from on.
      double values[run_values];
      std::size_t count = 0;
      std::uint64_t from = rest;
      // Hands over the gathered values and moves from to the row after them. An empty batch counts
      // as success without calling take.
      auto hand = [&] {
         bool const go = count == 0 || take(static_cast<std::uint32_t>(from), values, count);
         from += count;
         count = 0;
         return go;
      };
      last = std::min(last, FTotalLines);
      for(; rest <= last; ++rest)
      {
         std::uint64_t const start = FDataPosition + (rest - 1) * FFrameSize;
         // True for the first row too, as nothing is held yet, and later whenever the record does
         // not lie wholly within the block.
         if(start < origin || start + FFrameSize > origin + held)
         {
            // Gathered values go out before the new block is checked. If the check fails, rest is
            // then exactly the first row not handed over, so the library takes up with neither a
            // gap nor a repeat.
            if(!hand())
               return false;
            origin = start;
            held = FFileStream->ReadAt(start, block.data(), block.size());
            // The first two records of each block are checked against the
            // library's reading of them (the second read on from the first,
            // as the library steps from record to record): where they
            // differ, the library reads on.
            if(held < FFrameSize || !RecordAgrees(static_cast<std::uint32_t>(rest), block.data()))
               return true;
            if(rest < last && held >= 2 * std::size_t(FFrameSize)
               && !RecordAgrees(static_cast<std::uint32_t>(rest + 1), block.data() + FFrameSize))
               return true;
         }
         values[count++] = PlaceValue(place, block.data() + (start - origin));
         if(count == run_values && !hand())
            return false;
      }
      return hand();
   }

   // The counterpart of ReadTob1Column for framed files, with the same meaning of rest and of the
   // result. Rows are taken in groups that the index reports as lying together; a group whose
   // frame cannot be made out goes through the library, and the pass then continues with the next.
   bool TDFTFile::ReadFramesColumn(std::uint32_t first, std::uint32_t last, std::int32_t column, TColumnRunTake const &take,
      std::uint64_t &rest)
   {
      rest = std::max(first, 1u);
      TField const *const field = FieldOfColumn(column);
      std::size_t const skip = ValueFieldColumn();
      if(field == nullptr || static_cast<std::size_t>(column) < skip || !FTOB3IndexingThread || !PlacesAgree()
         || FRecordSize == 0 || FRecordSize > FPassBlockBytes || FFrameSize < FHeaderSize + FFooterSize)
         return true;
      TFileField const place = FValueFields[static_cast<std::size_t>(column) - skip];
      if(place.Width > 8)
         return true;
      std::unique_ptr<TFileStream> stream;
      try
      {
         stream = std::make_unique<TFileStream>(FFilename);
      }
      catch(std::exception const &)
      {
         return true;
      }
      std::uint64_t const fs = FFrameSize, rs = FRecordSize, h = FHeaderSize;
      std::uint64_t const size = stream->Size();
      std::uint64_t const file_frames = size > FDataPosition ? (size - FDataPosition) / fs : 0;
      // The ring as the library took it when it opened the file, unrolled
      // from the walk's oldest frame; a tail of frames without a stamp is
      // not part of it, for the library as for the walk.
      std::int64_t const length = FDFTDLL->GetDataLengthEx(FFileHandle);
      std::uint64_t const frames = length > 0 && static_cast<std::uint64_t>(length) % fs == 0 ? static_cast<std::uint64_t>(length) / fs : 0;
      if(frames == 0 || frames > file_frames)
         return true;
      {
         platform::LockGuard guard(FRLEListCriticalSection);
         if(!FRLEList || FRLEList->Count() == 0)
            return true;
      }
      // Index positions run from the oldest frame as if the ring were cut open there. With 100
      // frames and the oldest in file slot 30, slot 0 is file slot 30, slot 69 is 99 and slot 70
      // is 0.
      std::uint64_t const oldest_at = FTOB3IndexingThread->OldestDataOffset();
      std::uint64_t const oldest = oldest_at >= FDataPosition ? (oldest_at - FDataPosition) / fs : frames;
      if(oldest >= frames)
         return true;

      std::vector<std::uint8_t> block;
      std::uint64_t origin = 0;
      std::size_t held = 0;
      int unchecked = 0;
      // The file's bytes from offset on, the block read from from on when it does not hold them.
      auto bytes_at = [&](std::uint64_t from, std::uint64_t offset, std::uint64_t count) -> std::uint8_t const * {
         // The pointer returned is good only until the next call, which may refill the block. That
         // is why footers are copied out as values and the records are fetched last.
         if(offset < origin || offset + count > origin + held)
         {
            origin = from;
            held = ReadBlock(*stream, from, block, FPassBlockBytes);
            // The first two records each block places are checked against the library's reading of them.
            unchecked = 2;
            if(offset < origin || offset + count > origin + held)
               return nullptr;
         }
         return block.data() + (offset - origin);
      };
      std::uint64_t minors_of = UINT64_MAX;
      std::vector<TMinorFrame> minors;
      last = std::min(last, FTotalLines);
      std::uint64_t const most = FPassBlockBytes / rs;
      // When a whole frame fits into a block, reading starts at the frame's beginning, so footer
      // and records come from one read. Larger frames have the two read separately.
      bool const whole = fs <= FPassBlockBytes;
      // The slot of the group before and its file slot: a group mostly lies in the next one.
      std::uint64_t slot = 0, file_slot = oldest;
      while(rest <= last)
      {
         std::uint64_t position = 0, following = 0;
         {
            // Locked anew for each group, so the indexing thread is not shut out for the length of
            // a pass.
            platform::LockGuard guard(FRLEListCriticalSection);
            if(!FRLEList)
               return true;
            position = FRLEList->GetDataPosition(static_cast<std::uint32_t>(rest - 1), following);
         }
         // A group ends where the index says the records stop lying together, at the last row
         // wanted, or when a block is full.
         std::uint64_t n = std::min<std::uint64_t>({following, last - rest + 1, most});
         // The subtraction is unsigned, so a position before the current slot wraps to a huge
         // value and takes the full recalculation below, as does a jump of more than one slot. The
         // common step to the next slot only needs the wrap at the end of the ring.
         if(position - slot * fs >= fs)
         {
            if(position - slot * fs < 2 * fs)
               ++slot, file_slot = file_slot + 1 == frames ? 0 : file_slot + 1;
            else
               slot = position / fs, file_slot = slot < frames ? (oldest + slot) % frames : 0;
         }
         std::uint64_t const in_slot = position - slot * fs;
         std::uint8_t const *records = nullptr;
         if(slot < frames)
         {
            // The library takes a record from where its footer says the
            // frame's (or a minor frame's) records lie; anything else, as
            // a slot it passes over, it reads itself.
            std::uint64_t const base = FDataPosition + file_slot * fs;
            // A footer is the 4 bytes that end at end, stored low byte first; bytes that cannot be
            // read count as a zero word.
            auto footer_at = [&](std::uint64_t end) {
               std::uint8_t const *const word = bytes_at(whole ? base : base + end - 4, base + end - 4, 4);
               return TFrameFooter{word != nullptr ? LoadLE32(word) : 0};
            };
            TFrameFooter const footer = footer_at(fs);
            std::uint64_t start = 0, past = 0;
            if(StampIsValid(footer.GetValidationStamp(), FValidationStamp))
            {
               // Such a frame is divided into minor frames, each with its own header and footer,
               // so the records do not run on evenly through it.
               if(footer.GetMinor() && footer.GetOffset() != 0)
               {
                  // The map is kept for the slot, as one frame can be visited by several groups.
                  if(minors_of != slot)
                     minors = MapMinorFrames(footer, FFrameSize, FHeaderSize, FRecordSize,
                        [&](std::uint32_t end) { return footer_at(end); });
                  minors_of = slot;
                  // Picks the first minor frame that ends beyond the position. With a 12-byte
                  // header and 20-byte records, one of 3 records from 0 covers 12 to 72, so
                  // position 88 passes on to the next.
                  for(TMinorFrame const &minor: minors)
                     if(minor.Records != 0 && in_slot < minor.Start + h + minor.Records * rs)
                     {
                        start = minor.Start + h;
                        past = start + minor.Records * rs;
                        break;
                     }
               }
               else if(!footer.GetEmpty())
               {
                  start = h;
                  past = h + std::uint64_t(FRecordsPerFrame) * rs;
               }
            }
            // The position must fall on the start of a record. With records from 12 and 20 bytes
            // each, 52 is the third, while 60 is left to the library. When no range was found,
            // start and past are both 0 and nothing passes.
            if(in_slot >= start && in_slot < past && (in_slot == start || (in_slot - start) % rs == 0))
            {
               // Cuts the group at the end of the records. From 972 with records ending at 1012
               // and 20 bytes each, a group of 10 becomes 2.
               if(in_slot + n * rs > past)
                  n = (past - in_slot) / rs;
               records = bytes_at(whole ? base : base + in_slot, base + in_slot, n * rs);
            }
         }
         if(records == nullptr)
         {
            if(!TakeLibraryRows(rest, rest + n - 1, *field, take))
               return false;
            rest += n;
            continue;
         }
         // Runs before any value of the group is handed over, so on a mismatch rest still names
         // the first row for the library to read.
         for(std::uint64_t k = 0; k < n && unchecked > 0; ++k, --unchecked)
            if(!RecordAgrees(static_cast<std::uint32_t>(rest + k), records + k * rs, position + k * rs))
               return true;
         double values[run_values];
         // Values go out in batches no larger than the local array.
         for(std::uint64_t done = 0; done < n;)
         {
            std::size_t const count = static_cast<std::size_t>(std::min<std::uint64_t>(n - done, run_values));
            std::uint8_t const *record = records + done * rs;
            for(std::size_t i = 0; i < count; ++i, record += rs)
               values[i] = PlaceValue(place, record);
            if(!take(static_cast<std::uint32_t>(rest + done), values, count))
               return false;
            done += count;
         }
         rest += n;
      }
      return true;
   }

   // The slow way, one library read per row. Unreadable rows are handed on as NaN, so the values
   // of a batch always belong to consecutive rows. Rows are counted in 64 bits, so the loop also
   // ends when to is the largest 32-bit number.
   bool TDFTFile::TakeLibraryRows(std::uint64_t from, std::uint64_t to, TField const &field, TColumnRunTake const &take)
   {
      double values[run_values];
      for(std::uint64_t at = from; at <= to;)
      {
         std::uint64_t const row = at;
         std::size_t count = 0;
         for(; count < run_values && at <= to; ++count, ++at)
            values[count] = LibraryValue(static_cast<std::uint32_t>(at), field);
         if(!take(static_cast<std::uint32_t>(row), values, count))
            return false;
      }
      return true;
   }

   bool TDFTFile::ReadColumn(std::uint32_t first, std::uint32_t last, std::int32_t column, TColumnTake const &take)
   {
      TField const *const field = FieldOfColumn(column);
      // Stamps and record numbers have no place among the raw values, so the base class reads
      // them.
      if(field == nullptr || (column == 0 && FHasTimeStamp) || column == FRecordIndex)
         return TViewFile::ReadColumn(first, last, column, take);
      // Unpacks each batch into single calls; a refusal in the middle of one stops the whole pass.
      return ReadColumnRuns(first, last, column, [&take](std::uint32_t row, double const *values, std::size_t count) {
         for(std::size_t i = 0; i < count; ++i)
            if(!take(row + static_cast<std::uint32_t>(i), values[i]))
               return false;
         return true;
      });
   }

   bool TDFTFile::ReadColumnRuns(std::uint32_t first, std::uint32_t last, std::int32_t column, TColumnRunTake const &take)
   {
      TField const *const field = FieldOfColumn(column);
      if(field == nullptr || (column == 0 && FHasTimeStamp) || column == FRecordIndex)
         return TViewFile::ReadColumnRuns(first, last, column, take);   // through ReadColumn's own reading
      // The block passes move rest forward past the rows they have handed over; whatever they
      // leave, up to all rows, is read through the library at the end.
      std::uint64_t rest = std::max(first, 1u);
      if(FFileType == ftTOB1 && !ReadTob1Column(first, last, column, take, rest))
         return false;
      if((FFileType == ftTOB2 || FFileType == ftTOB3) && !ReadFramesColumn(first, last, column, take, rest))
         return false;
      last = std::min(last, FTotalLines);
      return rest > last || TakeLibraryRows(rest, last, *field, take);
   }

   // Gives 0 for row 0, for a file without stamps, for an unreadable record and while the own
   // header is being read, when FUseBuffer is off.
   TDateTime TDFTFile::GetTimeStamp(std::uint32_t row)
   {
      if(row == 0 || !FHasTimeStamp || !FUseBuffer || !ReadFileRecord(row))
         return 0;
      return TobNanosecondsToDateTime(FLastRecordTimeStamp);
   }

   std::string TDFTFile::GetTimeStampString(std::uint32_t row)
   {
      if(row == 0 || !FHasTimeStamp || !ReadFileRecord(row))
         return std::string();
      return FormatDateTime(FDateTimeString, TobNanosecondsToDateTime(FLastRecordTimeStamp));
   }

   // Without record numbers the row's zero-based position stands in, so row 1 gives 0. An
   // unreadable record also gives 0.
   std::uint32_t TDFTFile::GetRecordNumber(std::uint32_t row)
   {
      if(!FHasRecordNumbers || FieldOfColumn(FRecordIndex) == nullptr)
         return row - 1;
      if(!ReadFileRecord(row))
         return 0;
      return FBufferRecordNumber;
   }

   // This and the two lookups below return an empty string for a column outside the list.
   std::string TDFTFile::GetFieldName(std::int32_t index)
   {
      TField const *field = FieldOfColumn(index);
      return field ? field->FFieldName : std::string();
   }

   std::string TDFTFile::GetFieldUnits(std::int32_t index)
   {
      TField const *field = FieldOfColumn(index);
      return field ? field->FUnit : std::string();
   }

   std::string TDFTFile::GetProcessString(std::int32_t index)
   {
      TField const *field = FieldOfColumn(index);
      return field ? field->FProcessing : std::string();
   }
}
