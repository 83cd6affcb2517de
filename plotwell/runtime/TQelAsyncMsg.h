#ifndef PLOTWELL_RUNTIME_TQELASYNCMSG_H
#define PLOTWELL_RUNTIME_TQELASYNCMSG_H

#include "plotwell/runtime/TQelStream.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Plotwell
{
   // A stream handed between threads and receivers: made with one
   // reference; whoever keeps it beyond a call adds one with incRefCnt
   // (only while still holding one), whoever is done with it calls release,
   // and the last release frees it. Nothing else frees it: make it with new
   // and never delete it.
   class TQelAsyncMsg: public TQelStream
   {
   public:
      TQelAsyncMsg() = default;
      TQelAsyncMsg(TQelAsyncMsg const &) = delete;
      TQelAsyncMsg &operator=(TQelAsyncMsg const &) = delete;

      void incRefCnt() noexcept { refCnt.fetch_add(1); }
      // Safe on any thread.
      void release() noexcept;
      std::int32_t debuggetrefcnt() const noexcept { return refCnt.load(); }

   protected:
      ~TQelAsyncMsg() override = default;

   private:
      std::atomic<std::int32_t> refCnt{1};
   };

   // Holds one reference and releases it at the end of its scope.
   struct TQelMsgReleaser
   {
      void operator()(TQelAsyncMsg *msg) const noexcept { msg->release(); }
   };
   template <class Msg>
   using TQelMsgHold = std::unique_ptr<Msg, TQelMsgReleaser>;
}

#endif
