#ifndef PLOTWELL_DATAFILES_TINDEXEDTEXTFILE_H
#define PLOTWELL_DATAFILES_TINDEXEDTEXTFILE_H

#include "plotwell/datafiles/TIndexInfo.h"
#include "plotwell/datafiles/TLineWalker.h"
#include "plotwell/datafiles/TTextIndexer.h"
#include "plotwell/datafiles/TViewFile.h"
#include "plotwell/runtime/TFormatSettings.h"

#include "platform/MessageWindow.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Plotwell
{
   class TUtf8Check;

   // What the text readers share: the indexing state, the indexer thread,
   // the hidden window that turns the indexer's news into notifications on
   // the GUI thread, row requests, and the field reader of a parsed line.
   // A view asks RowState first: a row the indexer has not parsed shows as
   // loading until RowsArrived. A reader that parses rows itself (the
   // table files) reads a row not parsed yet from its line at once, so no
   // read waits for the indexer; the others wait for it, bounded. A row
   // that is not parsed reads as nothing, never as another row.
   class TIndexedTextFile: public TViewFile
   {
   public:
      // How far past a view's bound a cell is read to judge its encoding.
      static constexpr std::size_t EncodingWindow = 4096;

      TIndexedTextFile();
      ~TIndexedTextFile() override;

      void RequestLines(TLineRequestInfo const &info) override;
      // Ready when the row is parsed or its block's request was served;
      // else the block is asked for (once) and the row is Loading.
      TRowState RowState(std::uint32_t row) override;
      // The raw text of a parsed line; empty for a row not parsed.
      std::string GetLine(std::uint32_t row) override;
      // The reader's GetElement with each field read no further than the bound.
      std::string GetElementPart(std::uint32_t row, std::int32_t column, std::size_t max_bytes, bool &cut) override;
      // The cell read as a number; NaN when it is none.
      double GetElementDouble(std::uint32_t row, std::int32_t column) override;
      // The row's time stamp as the indexer read it.
      std::string GetTimeStampString(std::uint32_t row) override;
      std::uint32_t GetRowIndex(std::uint32_t record_number) override { return RowOfRecord(record_number); }
      std::uint32_t GetRowIndex(TDateTime time) override { return RowOfTime(time, true); }
      // One pass over the lines from the index's positions, each cell read
      // as GetElement reads it, without parsing or keeping the lines; the
      // cell at a time for a reader whose lines it cannot walk.
      bool ReadColumn(std::uint32_t first, std::uint32_t last, std::int32_t column, TColumnTake const &take) override;
      // The stamps read from the lines themselves, as the indexer finds
      // them: no line is parsed or kept. A stamp the bytes read do not hold
      // whole is read as GetTimeStamp reads it.
      std::vector<TDateTime> GetTimeStamps(std::vector<std::uint32_t> const &rows) override;
      void Reload() override { ReloadFile(); }
      void IndexNewRecords() override;
      void ReloadIfChanged() override;

      // For tests and fuzzing; before IndexFile.
      void SetWaits(TIndexWaits const &waits) { FWaits = waits; }
      TIndexWaits const &Waits() const noexcept { return FWaits; }

      std::shared_ptr<TIndexInfo> const &IndexInfo() const noexcept { return FIndexInfo; }
      TTextIndexer *Indexer() const noexcept { return FIndexer.get(); }
      bool IndexerRunning() const noexcept { return FIndexer && FIndexer->Running(); }

   protected:
      virtual std::unique_ptr<TTextIndexer> MakeIndexer(std::shared_ptr<TIndexInfo> info,
         platform::WindowHandle owner) = 0;
      // Whether the indexer lives on a shared host thread (TIndexHost), not one of its own.
      virtual bool IndexesOnHost() const { return false; }
      // Whether a row not parsed yet is parsed on the calling thread, from
      // its line, rather than waited for.
      virtual bool ParsesRowsHere() const { return false; }

      // What the first lines tell (column types, the interval), once they
      // are parsed: at IndexFile when they are ready by then, else at the
      // indexer's news of them; the same either way.
      virtual void FirstLinesTaken() { }
      // Calls FirstLinesTaken once the first lines are ready, and settles
      // the width; true when it ran now.
      bool TakeFirstLines();
      // The news of the first lines: TakeFirstLines, and the views told.
      void FirstLinesNews();
      // The lines the first walk found; 0 before the first lines are ready.
      std::int32_t FirstLinesWalked() const;

      // One news of the indexer, on the GUI thread: 195 takes the count, 220
      // also drops a last line indexed without a time stamp (it is no record
      // yet) and ends loading.
      virtual void HandleNews(std::uint32_t news, std::intptr_t data);

      // The row's time stamp: the parsed one kept with the line, or the
      // scan of its text (0 when it does not scan), kept from then on.
      TDateTime StampOfRow(std::uint32_t row, std::uint32_t ask_last, TFormatSettings const &settings);

      // The settings a table file's stamps scan by: "yyyy-mm-dd", then the
      // time format. The reader's own, not the process-wide ones, which
      // another reader may set at any time.
      static TFormatSettings TableStampSettings(char const *long_time);

      // Reload: the file closed, a new index, IndexFile again with FReloading
      // set, then 217.
      void ReloadFile();

      // How a column pass finds column n (n >= 1) of a line: as field n of
      // its separated fields, line ends ending the line.
      struct TLineFields
      {
         bool Walkable = true;   // false: the pass reads a cell at a time
         char Separator = ',';
         // Quotes hide separators after the first field.
         bool TrackQuotes = true;
         // An unquoted first field ends at the first separator, quotes or not;
         // else its quotes count as the later fields' do.
         bool PlainFirstField = false;
         // Only a CR ends a line for the indexer.
         bool CrOnlyEnds = false;
         // An unquoted first field is the stamp's text too (blanks before it
         // passed over); else only a quoted one is.
         bool PlainStamp = false;
      };
      virtual TLineFields LineFields() const { return TLineFields{false}; }
      // The settings GetTimeStamp reads a stamp's text with; none: the
      // stamps are read a row at a time.
      virtual bool PassStampSettings(TFormatSettings &settings)
      {
         (void)settings;
         return false;
      }
      // The stamp of a line's stamp text, as GetTimeStamp makes it.
      virtual TDateTime StampOfText(std::string const &text, TFormatSettings const &settings);

      // Where the rows begin to to start, from the runs (walked within an
      // irregular run); located tells which were found.
      void LineStarts(std::uint32_t begin, std::uint32_t to, std::vector<std::uint64_t> &starts, std::vector<bool> &located);
      // The starts of the lines first to last of an irregular run, walked by their line ends.
      std::vector<std::uint64_t> WalkLineStarts(TRLEList::TLineLookup const &run, std::uint64_t first, std::uint64_t last);

      void InitializeIndexInfo();
      void FinalizeIndexInfo();
      // Creates and starts the indexer; a reader that parses rows itself
      // has read the first lines when it returns and waits for no thread,
      // the others wait (bounded) for them. False when they are not there.
      bool StartIndexer();
      void StopIndexer();

      // Asks the indexer for the rows and, when asked to, waits (bounded).
      void GetRows(std::uint32_t first, std::uint32_t last, bool wait);
      // The row parsed here from its line (its start found in the runs) and
      // stored; false when its start is not known.
      bool ParseRowHere(std::uint32_t row);
      // How many rows from one not parsed yet are parsed with it when it lies
      // in an irregular run: the walk from the run's start finds them anyway,
      // so a column pass does not walk the run again for each of them.
      virtual std::uint32_t RowsParsedTogether() const { return 1; }

      // The row's parsed line; when missing, the rows up to ask_last are
      // asked for and waited for once.
      bool FindLine(std::uint32_t row, std::uint32_t ask_last, TIndexInfo::TLineCopy &line);
      // The same for one cell read: the line without its offsets but entry's.
      bool FindCell(std::uint32_t row, std::uint32_t ask_last, std::int32_t entry, TIndexInfo::TCellCopy &cell);

      // One field from its position: up to the separator (outside quotes,
      // when they are tracked), a line end or the end of the file; quotes
      // kept. At a line's start the line ends before it are passed over; a
      // field after a separator starts right there (an empty last field does
      // not read the next line). No more than FFieldLimit bytes are kept;
      // FFieldCut then tells that the field goes on. A check is fed the
      // field up to EncodingWindow bytes past the bound, so that what a
      // view shows of a giant cell costs a bounded read too.
      std::string ReadField(std::uint64_t position, bool at_line_start, std::uint8_t separator = ',',
         bool track_quotes = true, TUtf8Check *check = nullptr);
      // The bytes from the position (the first always) up to a line end.
      std::string ReadLineText(std::uint64_t position);

      // The file's size now.
      void RefreshSize();

      // The table's width: the header's columns, or the first lines' when
      // they are wider; unchanged until the first lines are parsed. True
      // when it changed.
      bool SettleColumns();

      std::uint32_t FHeaderColumns = 0;
      std::size_t FFieldLimit = SIZE_MAX;
      bool FFieldCut = false;

      std::shared_ptr<TIndexInfo> FIndexInfo;
      std::unique_ptr<TTextIndexer> FIndexer;
      platform::WindowHandle FMessageHWnd = platform::WindowHandle::none;
      TIndexWaits FWaits;
      bool FReloading = false;

   private:
      // copy, and when it finds nothing, copy again after the rows were asked
      // for. A template: a cell read makes no std::function, so no allocation.
      template <class Copy>
      bool Found(std::uint32_t row, std::uint32_t ask_last, Copy const &copy);
      static std::intptr_t MessageCatcher(platform::WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t);

      // Row blocks asked for by RowState: false while asked, true once served.
      std::map<std::uint32_t, bool> FAskedBlocks;
      bool FFirstLinesTaken = false;
      std::unique_ptr<TFileParser> FRowParser;
      std::unique_ptr<TLineWalker> FColumnWalker;
      TFileStream const *FColumnWalkerStream = nullptr;
      std::map<std::intptr_t, std::unique_ptr<TLineRequestInfo>> pending_requests;
      std::intptr_t next_request = 1;
   };
}

#endif
