/*
 * Walks the frames of a TOB2/TOB3 file from the oldest to the newest and builds the run list from
 * which the reader finds its records. Walk first settles how many frames the ring holds and where
 * it begins, then judges each frame by its footer: full frames extend a run, minor frames get
 * entries of their own, empty and bad ones break the run. Entries go into the shared list under
 * the reader's lock, the count into an atomic. The event releases a reader waiting for the first
 * records, and news codes report progress and the end.
 */
#include "plotwell/datafiles/TDFTTOBIndexingThread.h"

#include "plotwell/datafiles/TIndexInfo.h"
#include "plotwell/datafiles/TobFormat.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Trace.h"

#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace Plotwell
{
   namespace
   {
      constexpr std::size_t block_size = 1 << 20;
      // How many frames after a bad one are tried before the walk gives up.
      constexpr int resync_frames = 10;

      std::string hex8(std::uint32_t value)
      {
         return IntToHex(value, 8);
      }
   }

   void TDFTTOBIndexingThread::Trace(std::string const &text)
   {
      if(TraceSink)
         TraceSink(text);
      else
         CustomTrace("TOB3", text);
   }

   std::uint32_t TDFTTOBIndexingThread::RecordNumberAt(std::uint64_t offset)
   {
      // Zeroed first, so bytes that a short read leaves out count as 0.
      std::uint8_t bytes[4] = {};
      stream->ReadAt(offset + 8, bytes, 4);
      return LoadLE32(bytes);
   }

   // The lock and the list belong to the reader and must outlive the walk. The event may be null;
   // it is tested before each use.
   TDFTTOBIndexingThread::TDFTTOBIndexingThread(std::string FileName, TTobGeometry const &setup,
      platform::RecursiveMutex &list_lock, TDFTRLEList &list, platform::WindowHandle owner, TEvent *event):
      FFilename(std::move(FileName)),
      geometry(setup),
      FRLEListCriticalSection(list_lock),
      FRLEList(list),
      FOwnerWindowHandle(owner),
      LCEvent(event)
   {
   }

   // Waits for the walk to end while the stream and block it uses still exist. The frame loop
   // looks at the terminate flag before each frame.
   TDFTTOBIndexingThread::~TDFTTOBIndexingThread()
   {
      Terminate();
      WaitFor();
   }

   std::string TDFTTOBIndexingThread::StopInfo() const
   {
      // A lock of its own, so asking for the text does not wait for the record list.
      platform::LockGuard guard(info_lock);
      return stop_info;
   }

   // Reads the 4-byte footer word at offset; false when the file does not give 4 bytes there. A
   // caller that ignores the result should set word beforehand, as the block path leaves it
   // untouched on failure.
   bool TDFTTOBIndexingThread::Footer(std::uint64_t offset, std::uint32_t &word)
   {
      // Frames of 64 KiB and more: one small read a footer; smaller ones through the block.
      if(geometry.FrameSize >= 0x10000)
      {
         std::uint8_t bytes[4] = {};
         bool const ok = stream->ReadAt(offset, bytes, 4) == 4;
         word = LoadLE32(bytes);
         return ok;
      }
      // The new block starts at the footer asked for, which suits a forward walk: with 1024-byte
      // frames one full block serves 1024 footers. A step back before the block, as at the ring's
      // wrap, reads anew.
      if(offset < block_origin || offset + 4 > block_origin + block_length)
      {
         block_origin = offset;
         block_length = ReadBlock(*stream, offset, block, block_size);
         if(block_length < 4)
            return false;
      }
      word = LoadLE32(block.data() + (offset - block_origin));
      return true;
   }

   void TDFTTOBIndexingThread::SetEventOnce()
   {
      if(!event_set && LCEvent)
      {
         event_set = true;
         LCEvent->SetEvent();
         if(tracing)
            Trace("SetEvent - Indexing thread");
      }
   }

   void TDFTTOBIndexingThread::Walk(std::function<void(std::uint32_t, std::uint32_t)> const &news)
   {
      TTobGeometry const &g = geometry;
      tracing = TraceSink || TraceListening("TOB3");
      {
         // The sizes go in before the first entry, because a lookup between two appends already
         // computes with them.
         platform::LockGuard guard(FRLEListCriticalSection);
         FRLEList.FFileType = g.FileType;
         FRLEList.FHeaderSize = g.HeaderSize;
         FRLEList.FRecordSize = g.RecordSize;
         FRLEList.FFrameSize = g.FrameSize;
      }
      FRecordCount.store(0);
      // Rules out a division by a zero frame size and frames that could hold no record. An
      // unusable geometry still runs to the end below with no frames, so the waiting reader is
      // released.
      bool usable = g.FrameSize >= g.HeaderSize + 4 && g.RecordSize > 0 && g.RecordsPerFrame > 0;
      try
      {
         if(usable)
            stream = std::make_unique<TFileStream>(FFilename);
      }
      catch(std::exception const &e)
      {
         trace(std::string("TOB indexing: ") + e.what());
         usable = false;
      }
      std::uint64_t const size = usable ? stream->Size() : 0;
      // A partly written frame at the end is not counted: with data from 512, 1024-byte frames and
      // a size of 5000, 4488 / 1024 gives 4. The size test keeps the unsigned difference from
      // wrapping.
      std::uint64_t const file_frames = usable && size > g.DataPosition ? (size - g.DataPosition) / g.FrameSize : 0;
      auto stamp_of = [&](std::uint64_t frame) {
         std::uint32_t word = 0;
         Footer(g.DataPosition + frame * g.FrameSize + g.FrameSize - 4, word);
         return TFrameFooter{word}.GetValidationStamp();
      };
      // The walk wraps at the ring's end, not after frames that hold no stamp.
      std::uint64_t const frames = RingFrameCount(file_frames, g.ValidationStamp, stamp_of);
      std::uint64_t const oldest = FindOldestFrame(frames, g.ValidationStamp, stamp_of,
         [] { trace("TOB indexing: the oldest frame was not found; the walk starts at frame 0"); });
      // List positions count from the oldest frame, so this is the place in the file they are
      // relative to.
      FOldestDataOffset.store(g.DataPosition + oldest * g.FrameSize);
      bool const tob3 = g.FileType == ftTOB3;
      if(tracing && frames > 0)
      {
         std::uint32_t first = 0, last = 0;
         Footer(g.DataPosition + g.FrameSize - 4, first);
         Footer(g.DataPosition + frames * g.FrameSize - 4, last);
         Trace("First Validation Stamp = " + hex8(TFrameFooter{first}.GetValidationStamp()));
         Trace("Last Validation Stamp = " + hex8(TFrameFooter{last}.GetValidationStamp()));
         if(TFrameFooter{first}.GetValidationStamp() == TFrameFooter{last}.GetValidationStamp())
            Trace("Stamps are Equal");
         Trace("SeekToOldest result = " + std::to_string(oldest));
         Trace("File Position = " + std::to_string(g.DataPosition + oldest * g.FrameSize));
         std::uint32_t word = 0;
         Footer(g.DataPosition + (oldest + 1) * g.FrameSize - 4, word);
         Trace("FindFirstFrame - Validation Stamp: " + hex8(TFrameFooter{word}.GetValidationStamp()));
         if(TFrameFooter{word}.GetRemovalmark())
            Trace("FindFirstFrame RemovalMark");
      }

      auto last_news = std::chrono::steady_clock::now();
      std::uint32_t published = 0;
      std::uint32_t count = 0;
      bool need_entry = true;
      // The run starts at the present count, so add has to come before counted for the same
      // records. The lock is held for one append only, which lets the reader look up records
      // during the walk.
      auto add = [&](std::uint64_t offset, std::uint32_t records) {
         platform::LockGuard guard(FRLEListCriticalSection);
         FRLEList.AddInfo(count, offset, static_cast<std::uint16_t>(records));
      };
      // The clock is asked only once enough records are counted, and then
      // again after an eighth of that many: a frame costs little more than
      // its footer.
      std::uint32_t next_check = PublishRecords;
      auto counted = [&](std::uint32_t records) {
         count += records;
         // Stored after the entry is in the list, so the records counted here already have a run.
         FRecordCount.store(count, std::memory_order_release);
         if(!event_set && count >= 2)
            SetEventOnce();
         if(count - published < next_check)
            return;
         auto const now = std::chrono::steady_clock::now();
         if(now - last_news >= std::chrono::milliseconds(PublishMs))
         {
            published = count;
            last_news = now;
            next_check = PublishRecords;
            news(IndexerNews::LinesCounted, count);
         }
         else
            next_check = count - published + std::max<std::uint32_t>(PublishRecords / 8, 1);
      };
      // The slot of frame u, counted along (no division a frame).
      std::uint64_t slot = oldest;
      // The frame that slot currently belongs to; a difference from u shows that frames were
      // jumped.
      std::uint64_t slot_of = 0;
      for(std::uint64_t u = 0; u < frames && !Terminated(); ++u)
      {
         if(slot_of != u)
            slot = (oldest + u) % frames;   // after a jump over bad frames
         slot_of = u + 1;
         if(tracing && u != 0 && slot == 0)
            Trace("Data Wrapped.  File position = " + std::to_string(g.DataPosition + frames * g.FrameSize));
         std::uint64_t const base = g.DataPosition + slot * g.FrameSize;
         if(++slot == frames)
            slot = 0;
         std::uint32_t word = 0;
         if(!Footer(base + g.FrameSize - 4, word))
            break;
         TFrameFooter const footer{word};
         if(tracing)
         {
            Trace("FrameOffset = " + std::to_string(base));
            if(tob3)
               Trace("Beginning Record Number = " + std::to_string(RecordNumberAt(base)));
            Trace("Validation Stamp: " + hex8(footer.GetValidationStamp()) + ", " +
                  std::to_string(footer.GetValidationStamp()));
         }
         if(!StampIsValid(footer.GetValidationStamp(), g.ValidationStamp))
         {
            // Passed over when a valid frame follows soon; else the walk ends here.
            std::uint64_t next = u + 1;
            // For a bad frame 20 this tries 21 to 30, wrapping with the ring but not going past
            // the last frame.
            for(; next < frames && next <= u + resync_frames; ++next)
            {
               std::uint32_t w = 0;
               if(Footer(g.DataPosition + ((oldest + next) % frames) * g.FrameSize + g.FrameSize - 4, w)
                  && StampIsValid(TFrameFooter{w}.GetValidationStamp(), g.ValidationStamp))
                  break;
            }
            if(next < frames && next <= u + resync_frames)
            {
               if(tracing)
                  Trace("Resynch in progress");
               // One less, as the loop's own increment then lands on the valid frame. The skipped
               // frames add nothing to the count, so record numbers run on without a gap.
               u = next - 1;
               need_entry = true;
               continue;
            }
            platform::LockGuard guard(info_lock);
            stop_info = "Indexing stopped at byte " + std::to_string(base) + ": no valid frame found.";
            break;
         }
         // Unlike base, this ignores the wrap: with 8 frames of 1024 bytes and the oldest in slot
         // 5, frame 3 lies in slot 0 but its unrolled position is 3072.
         std::uint64_t const unrolled = u * g.FrameSize;
         if(footer.GetMinor() && footer.GetOffset() != 0)
         {
            if(tracing)
            {
               Trace("Footer indicates minor frame ");
               Trace("Minor Frame - Validation Stamp: " + hex8(footer.GetValidationStamp()));
            }
            // The footers inside the slot are read straight from the stream, which leaves the
            // block in place for the frames that follow.
            std::vector<TMinorFrame> const minors =
               MapMinorFrames(footer, g.FrameSize, g.HeaderSize, g.RecordSize, [&](std::uint32_t end) {
                  std::uint8_t bytes[4] = {};
                  stream->ReadAt(base + end - 4, bytes, 4);
                  return TFrameFooter{LoadLE32(bytes)};
               });
            if(tracing)
            {
               // as found: from the slot's end back
               for(auto minor = minors.rbegin(); minor != minors.rend(); ++minor)
               {
                  Trace("Iterating backward through minor frames");
                  if(minor->Records == 0)
                     continue;
                  Trace("Records per minor frame = " + std::to_string(minor->Records));
                  if(tob3)
                     Trace("Minor frame header beginning record number = " +
                           std::to_string(RecordNumberAt(base + minor->Start)));
                  Trace("Minor frame stored offset = " + std::to_string(unrolled + minor->Start + g.HeaderSize));
               }
            }
            for(TMinorFrame const &minor: minors)
               if(minor.Records > 0 && minor.Records <= 0xFFFF)
               {
                  add(unrolled + minor.Start + g.HeaderSize, minor.Records);
                  counted(minor.Records);
               }
            need_entry = true;
            continue;
         }
         if(footer.GetEmpty())
         {
            // The next full frame lies further on than the run's arithmetic would put it, so it
            // needs a new entry.
            need_entry = true;
            continue;
         }
         // One entry serves all full frames in a row. With 10 records a frame, five full frames,
         // an empty one and three full ones give entries at records 0 and 50, the second at 6
         // frames plus the header, and a count of 80.
         if(need_entry)
         {
            if(tracing)
               Trace("Offset = " + std::to_string(unrolled + g.HeaderSize));
            add(unrolled + g.HeaderSize, g.RecordsPerFrame);
            need_entry = false;
         }
         counted(g.RecordsPerFrame);
      }
      // Set whatever happened above, so a file with fewer than two records does not hold the
      // reader for its whole wait.
      if(LCEvent)
         LCEvent->SetEvent();
      event_set = true;
      if(tracing)
         Trace("SetEvent - Indexing thread - final " + std::to_string(platform::tick_count()));
      // Sent regardless of the publishing interval, since the last records may not have been
      // reported yet; the finish follows so that the owner has the full count by then.
      news(IndexerNews::LinesCounted, count);
      news(IndexerNews::LocatingFinished, 0);
      // The thread object can outlive the walk, so the file and the block's memory are given up
      // here.
      stream.reset();
      block.clear();
      block.shrink_to_fit();
   }

   void TDFTTOBIndexingThread::Execute()
   {
      // Posts the news to the owner's window instead of calling the reader from this thread.
      Walk([this](std::uint32_t code, std::uint32_t value) {
         platform::post_message(FOwnerWindowHandle, TM_INDEXER_NEWS, code, value);
      });
   }
}
