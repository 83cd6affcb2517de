#ifndef PLOTWELL_DATAFILES_TFINDARRAYIDOBJECT_H
#define PLOTWELL_DATAFILES_TFINDARRAYIDOBJECT_H

#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/TSubject.h"
#include "plotwell/runtime/TThread.h"
#include "plotwell/runtime/iSubject.h"

#include "platform/MessageWindow.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Plotwell
{
   // The finder's messages to its window.
   constexpr std::uint32_t TM_ARRAY_ID_FOUND = 2300;   // an id not seen before: id
   constexpr std::uint32_t TM_ARRAY_IDS_DONE = 2301;   // after the last id: the thread has ended

   // Notification of the finder: an id, with the id as the tag.
   constexpr std::uint32_t ArrayIdFound = 1;
   // The finder ends after this many ids: no one browses more arrays, and
   // the ids it keeps stay bounded whatever the file holds.
   constexpr std::size_t FoundArrayIdsAtMost = 1024;

   // Reads a comma-delimited array file to its end (or its
   // FoundArrayIdsAtMost-th id), line by line, and posts each leading id it
   // has not seen before to the owner window, then the end. Run and freed by TIndexHost.
   class TFindArrayIDThread: public TThread
   {
   public:
      TFindArrayIDThread(std::string filename, platform::WindowHandle owner, std::shared_ptr<std::atomic<bool>> stop);
      ~TFindArrayIDThread() override;

   protected:
      void Execute() override;

   private:
      std::string const FFilename;
      platform::WindowHandle const FOwnerHandle;
      std::shared_ptr<std::atomic<bool>> const stop;
   };

   // Finds the array ids of a comma-delimited file in the background and
   // tells its observers each one (notification 1, the id as the tag) on
   // the GUI thread, in the order they first appear; it tells no end.
   //
   // Ownership: before FindIds the owner frees it with Destroy; FindIds
   // hands it to its scan, and it frees itself when its thread has ended
   // (its observers are then told nothing more). Every call on the GUI thread.
   class TFindArrayIDObject: public TStaticInterfacedObject, public iSubject
   {
   public:
      TFindArrayIDObject();
      ~TFindArrayIDObject() override;
      TFindArrayIDObject(TFindArrayIDObject const &) = delete;
      TFindArrayIDObject &operator=(TFindArrayIDObject const &) = delete;

      // The label file is kept for the caller, not read.
      void FindIds(std::string const &FileName, std::string const &FSLFileName);
      // Frees an object whose scan has not begun.
      void Destroy();
      // Called once as the object goes, whether its scan ended or its owner
      // freed it (which stops the scan).
      void SetOnGone(std::function<void()> handler) { FOnGone = std::move(handler); }

      std::string const &GetFilename() const noexcept { return FFilename; }
      std::string const &GetFSLFilename() const noexcept { return FFSLFilename; }

      void Subscribe(iObserver *Observer) override { FSubject.Subscribe(Observer); }
      void UnSubscribe(iObserver *Observer) override { FSubject.UnSubscribe(Observer); }
      void NotifySubscribers(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override
      {
         FSubject.NotifySubscribers(Sender, ObsMessage, tag);
      }

   private:
      static std::intptr_t WindowProc(platform::WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t);

      std::string FFilename;
      std::string FFSLFilename;
      TSubject FSubject;
      platform::WindowHandle FMessageHWnd = platform::WindowHandle::none;
      std::shared_ptr<std::atomic<bool>> const stop = std::make_shared<std::atomic<bool>>(false);
      TFindArrayIDThread *FFindArrayIDThread = nullptr;   // until it is started; it frees itself
      std::function<void()> FOnGone;
   };
}

#endif
