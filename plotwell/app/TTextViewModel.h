#ifndef PLOTWELL_APP_TTEXTVIEWMODEL_H
#define PLOTWELL_APP_TTEXTVIEWMODEL_H

#include "plotwell/app/TTextViewIndexer.h"
#include "plotwell/datafiles/TIndexInfo.h"
#include "plotwell/interfaces/iViewController.h"

#include "platform/MessageWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Plotwell
{
   class TFileParser;
   class TTextLineFinder;

   // The text view without its window: the file's own reader, the line
   // index an indexer thread fills, and the lines read and decoded from it.
   // The indexer reports to a hidden window of the model; there the count
   // is taken and OnLinesCounted tells the window. Lines are numbered from
   // 1; the total is one more than the lines indexed.
   //
   // GUI thread only (the thread that made it).
   class TTextViewModel
   {
   public:
      // Makes the indexer of an index; tests give one that fails or waits.
      using TIndexerMaker = std::function<std::unique_ptr<TTextViewIndexer>(
         std::shared_ptr<TIndexInfo> info, std::string const &filename, platform::WindowHandle owner)>;

      TTextViewModel();
      // Stops the indexer and waits for it.
      ~TTextViewModel();
      TTextViewModel(TTextViewModel const &) = delete;
      TTextViewModel &operator=(TTextViewModel const &) = delete;

      // Stores the name, opens the reader (its EFOpenError passes, leaving
      // the model without a file), starts the indexer and waits until it
      // has counted the lines of its first block (at most ReadyWaitMs).
      void LoadFile(std::string const &Filename);
      // In vmText with a file: stops the indexer, drops its reports not yet
      // taken and starts a new one on a new index. Lines, total and reader
      // stay as they are until the new one reports; then the reader takes
      // the file's size anew.
      void Reload();

      // The line's text without its line end; empty from the total on.
      std::string GetLine(std::uint32_t LineNumber);
      // The same, of no more than the first max_bytes bytes of the line;
      // cut says whether the line is longer.
      std::string GetLine(std::uint32_t LineNumber, std::uint64_t max_bytes, bool &cut);
      // What the view shows and prints of a line: its first ShownLineBytes
      // bytes, and an ellipsis when it is longer.
      static constexpr std::uint64_t ShownLineBytes = 16384;
      std::string ShownLine(std::uint32_t LineNumber);
      std::uint32_t GetTotalLines() const noexcept { return FTotalLines; }

      std::string const &GetFilename() const noexcept { return FFilename; }
      bool HasFile() const noexcept { return Parser != nullptr; }
      TViewMode GetViewMode() const noexcept { return FViewMode; }
      void SetViewMode(TViewMode mode) noexcept { FViewMode = mode; }

      // Whether an indexer walks the file and has not reported its end.
      bool Indexing() const noexcept { return FIndexing; }
      // What the main window's status panel says of the indexing:
      // "Indexing <name>: <n> lines" while it runs, "Indexing <name>
      // stopped: <reason>" after a read error, else empty.
      std::string ProgressText() const;

      // After each report taken, and after LoadFile's first lines.
      std::function<void()> OnLinesCounted;

      // How long LoadFile waits for the first lines.
      std::uint32_t ReadyWaitMs = 15000;
      void SetIndexerMaker(TIndexerMaker maker) { FIndexerMaker = std::move(maker); }
      // The indexer walks on the calling thread, to its end, inside LoadFile
      // and Reload; its reports wait for the thread's messages. For fuzzing.
      void SetIndexOnCallingThread(bool value) noexcept { FIndexHere = value; }

      // For tests: the index being built, its indexer and the window it reports to.
      std::shared_ptr<TIndexInfo> IndexInfo() const { return FIndexInfo; }
      TTextViewIndexer *Indexer() const noexcept { return FIndexer.get(); }
      platform::WindowHandle MessageWindow() const noexcept { return FMessageHWnd; }
      // The bytes the model's own reader has read, for the tests of bounded reads.
      std::uint64_t BytesRead() const noexcept;

   private:
      static std::intptr_t MessageCatcher(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
         std::intptr_t lparam);
      void StartIndexer();
      void StopIndexer();
      void LinesCounted();
      // Finds line ends through the reader, by the indexer's rules.
      TTextLineFinder &ScanFinder();
      // The start of the line from the exact start of an earlier one.
      std::uint64_t ScanTo(std::int32_t from_line, std::uint64_t from_position, std::int32_t line);

      TViewMode FViewMode = vmText;
      std::string FFilename;
      std::unique_ptr<TFileParser> Parser;
      std::shared_ptr<TIndexInfo> FIndexInfo;           // the one the indexer fills
      std::unique_ptr<TTextViewIndexer> FIndexer;
      std::shared_ptr<TIndexInfo> FShownIndex;          // the one lines are read from
      // Lines longer than this are measured again to their CR (TLineSample).
      std::uint64_t FShownLongLimit = TLineSample::NoLongLines;
      platform::WindowHandle FMessageHWnd = platform::WindowHandle::none;
      std::uint32_t FTotalLines = 0;
      bool FIndexing = false;
      TIndexerMaker FIndexerMaker;
      bool FIndexHere = false;
      // The last line a scan reached in the shown index.
      std::int32_t FScanLine = 0;
      std::uint64_t FScanStart = 0;
      std::unique_ptr<TTextLineFinder> FScanFinder;
   };
}

#endif
