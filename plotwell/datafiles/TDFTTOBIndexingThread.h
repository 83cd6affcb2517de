#ifndef PLOTWELL_DATAFILES_TDFTTOBINDEXINGTHREAD_H
#define PLOTWELL_DATAFILES_TDFTTOBINDEXINGTHREAD_H

#include "plotwell/datafiles/TDFTRLEList.h"
#include "plotwell/datafiles/TFileStream.h"
#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/runtime/TEvent.h"
#include "plotwell/runtime/TThread.h"

#include "platform/MessageWindow.h"
#include "platform/Mutex.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   // The frame geometry a walk needs, from the file's own header.
   struct TTobGeometry
   {
      TViewFileType FileType = ftTOB3;
      std::uint32_t RecordSize = 0;
      std::uint32_t FrameSize = 0;
      std::uint32_t RecordsPerFrame = 0;
      std::uint32_t HeaderSize = 12;   // 8 for TOB2
      std::uint64_t DataPosition = 0;
      std::uint16_t ValidationStamp = 0;
   };

   // Counts the records of a TOB2/TOB3 file in the background by walking its
   // frames once around the ring from the oldest, reading only footers (and
   // TOB3 minor-frame headers) through 1 MiB blocks, and fills the frame
   // index: one entry for the first frame and one after every break in the
   // run of full frames (minor frames, empty frames, frames skipped after a
   // bad stamp). Positions are unrolled from the oldest frame. A frame with
   // an invalid stamp is passed over when one of the next 10 frames is valid;
   // otherwise the walk stops there and says so in StopInfo.
   //
   // Posts TM_INDEXER_NEWS to the owner window: 195 with the count once
   // PublishRecords more are counted and PublishMs have passed, and at the
   // end; then 220. Sets the event once 2 records are counted, and at the end.
   class TDFTTOBIndexingThread: public TThread
   {
   public:
      TDFTTOBIndexingThread(std::string FileName, TTobGeometry const &geometry, platform::RecursiveMutex &list_lock,
         TDFTRLEList &list, platform::WindowHandle owner, TEvent *event);
      ~TDFTTOBIndexingThread() override;

      std::uint32_t PublishRecords = 15000;
      std::uint32_t PublishMs = 100;
      // Where the walk's trace lines go; set before the walk, as tests do,
      // it takes every line, else they go to channel "TOB3" while someone
      // listens there.
      std::function<void(std::string const &)> TraceSink;

      std::uint32_t RecordCount() const noexcept { return FRecordCount.load(std::memory_order_acquire); }
      std::uint64_t OldestDataOffset() const noexcept { return FOldestDataOffset.load(); }
      // Empty, or "Indexing stopped at byte <n>: no valid frame found."; read after 220.
      std::string StopInfo() const;

      // The walk itself, on the calling thread; news(code, count) for each news.
      void Walk(std::function<void(std::uint32_t, std::uint32_t)> const &news);

   protected:
      void Execute() override;

   private:
      bool Footer(std::uint64_t offset, std::uint32_t &word);
      void SetEventOnce();
      void Trace(std::string const &text);
      // The beginning record number of the TOB3 header at the offset.
      std::uint32_t RecordNumberAt(std::uint64_t offset);

      bool tracing = false;

      std::string const FFilename;
      TTobGeometry const geometry;
      // The file's lock and list: the file reads what the walk adds.
      platform::RecursiveMutex &FRLEListCriticalSection;
      TDFTRLEList &FRLEList QEL_GUARDED_BY(FRLEListCriticalSection);
      platform::WindowHandle const FOwnerWindowHandle;
      TEvent *const LCEvent;
      std::atomic<std::uint32_t> FRecordCount{0};
      std::atomic<std::uint64_t> FOldestDataOffset{0};
      bool event_set = false;
      mutable platform::Mutex info_lock;
      std::string stop_info QEL_GUARDED_BY(info_lock);

      std::unique_ptr<TFileStream> stream;
      std::vector<std::uint8_t> block;
      std::uint64_t block_origin = 0;
      std::size_t block_length = 0;
   };
}

#endif
