/*
 * Collects the distinct ids of an array file on a worker thread and hands them to observers on the
 * GUI thread. FindIds gives a TFindArrayIDThread to TIndexHost; its Execute posts one message for
 * each new id and a last one at the end. WindowProc turns the former into notifications and
 * deletes the finder on the latter. Both sides hold the stop flag by shared_ptr, so it outlives
 * whichever goes first.
 */
#include "plotwell/datafiles/TFindArrayIDObject.h"

#include "plotwell/datafiles/ArrayIds.h"
#include "plotwell/datafiles/TFileStream.h"
#include "plotwell/datafiles/TIndexHost.h"
#include "plotwell/runtime/Trace.h"

#include <mutex>
#include <set>

namespace Plotwell
{
   namespace
   {
      constexpr char window_class[] = "PlotwellArrayIdFinder";
   }

   TFindArrayIDThread::TFindArrayIDThread(std::string filename, platform::WindowHandle owner,
      std::shared_ptr<std::atomic<bool>> stop_):
      FFilename(std::move(filename)), FOwnerHandle(owner), stop(std::move(stop_))
   {
   }

   TFindArrayIDThread::~TFindArrayIDThread()
   {
      Terminate();
      WaitFor();
   }

   void TFindArrayIDThread::Execute()
   {
      try
      {
         TFileStream const stream(FFilename);
         std::set<std::int32_t> seen;
         // The scan also ends once enough ids are found: the flag is the scan's alone.
         ScanLineIds(stream, UINT64_MAX, stop.get(), [&](std::int32_t id) {
            // The id that brings the set to 1024 is still posted and then raises the flag; further
            // ids the scan may bring are dropped by the size test.
            if(seen.size() < FoundArrayIdsAtMost && seen.insert(id).second)
               platform::post_message(FOwnerHandle, TM_ARRAY_ID_FOUND, static_cast<std::uint32_t>(id), 0);
            if(seen.size() >= FoundArrayIdsAtMost)
               stop->store(true);
         });
      }
      catch(std::exception const &e)
      {
         // A file that cannot be read has no ids.
         trace(std::string("Array id finder: ") + e.what());
      }
      // Stands after the try block so that a failed open posts it too; without it the finder would
      // stay, as Destroy no longer frees it once the scan was handed over.
      platform::post_message(FOwnerHandle, TM_ARRAY_IDS_DONE, 0, 0);
   }

   TFindArrayIDObject::TFindArrayIDObject()
   {
      static std::once_flag registered;
      std::call_once(registered, [] { platform::register_window_class(window_class, WindowProc); });
      FMessageHWnd = platform::create_window(window_class, "array ids");
      platform::set_window_user_data(FMessageHWnd, reinterpret_cast<std::uintptr_t>(this));
      FFindArrayIDThread = new TFindArrayIDThread(std::string(), FMessageHWnd, stop);
   }

   TFindArrayIDObject::~TFindArrayIDObject()
   {
      stop->store(true);
      if(std::function<void()> const gone = std::move(FOnGone))
         gone();
      delete FFindArrayIDThread;
      // Cleared before the window goes, so that a message arriving during destroy_window takes the
      // default path and not a half-destroyed finder.
      platform::set_window_user_data(FMessageHWnd, 0);
      platform::destroy_window(FMessageHWnd);
   }

   void TFindArrayIDObject::FindIds(std::string const &FileName, std::string const &FSLFileName)
   {
      if(FFindArrayIDThread == nullptr)
         return;   // one scan per object
      FFilename = FileName;
      FFSLFilename = FSLFileName;
      // The thread takes the name at its creation; the suspended one stands in until now.
      delete FFindArrayIDThread;
      FFindArrayIDThread = nullptr;
      // On the workers the array windows' indexers share: a thread of its own each would add up.
      TIndexHost::Instance().RunAndFree(new TFindArrayIDThread(FFilename, FMessageHWnd, stop));
   }

   void TFindArrayIDObject::Destroy()
   {
      // A null pointer means the scan was handed over and TM_ARRAY_IDS_DONE will delete the
      // finder; deleting it here as well would free it twice.
      if(FFindArrayIDThread != nullptr)
         delete this;
   }

   std::intptr_t TFindArrayIDObject::WindowProc(platform::WindowHandle window, std::uint32_t message,
      std::uintptr_t wparam, std::intptr_t lparam)
   {
      auto *finder = reinterpret_cast<TFindArrayIDObject *>(platform::window_user_data(window));
      if(finder == nullptr)
         return platform::default_window_proc(window, message, wparam, lparam);
      if(message == TM_ARRAY_ID_FOUND)
      {
         // An id of -5 travels in wparam as 4294967291; narrowing to 32 bits and then making it
         // signed gives -5 again.
         finder->FSubject.NotifySubscribers(finder, ArrayIdFound,
            static_cast<TObserverTag>(static_cast<std::int32_t>(static_cast<std::uint32_t>(wparam))));
         return 1;
      }
      if(message == TM_ARRAY_IDS_DONE)
      {
         delete finder;
         return 1;
      }
      return platform::default_window_proc(window, message, wparam, lparam);
   }
}
