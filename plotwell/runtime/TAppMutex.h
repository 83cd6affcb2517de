#ifndef PLOTWELL_RUNTIME_TAPPMUTEX_H
#define PLOTWELL_RUNTIME_TAPPMUTEX_H

#include "plotwell/runtime/TObject.h"
#include "plotwell/runtime/WindowMessages.h"

#include "platform/MessageWindow.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
   class NamedLock;
   class NamedSignal;
}

namespace Plotwell
{
   // Posted to the first instance's main window when a later one has
   // forwarded its command line; wParam and lParam 0.
   constexpr std::uint32_t WM_FORWARDPARAMS = WM_USER + 301;

   // The forwarding block shared by the instances of one program, little-
   // endian: AppHandle, WinHandle and EntryCount (4 bytes each), then 100
   // entries of a ParamCount (4 bytes) and 256 bytes of UTF-8 text padded
   // with zero bytes. Any of the user's processes may write it, so nothing
   // read from it is trusted.
   constexpr std::size_t ForwardBlockSize = 26012;
   constexpr std::int32_t ForwardEntryLimit = 100;
   constexpr std::size_t ForwardEntrySize = 260;
   constexpr std::size_t ForwardTextSize = 256;
   // A text keeps at least one zero byte after it.
   constexpr std::size_t ForwardTextLimit = ForwardTextSize - 1;

   struct TForwardedParams
   {
      std::string Text;
      std::int32_t ParamCount = 0;

      bool operator==(TForwardedParams const &) const = default;
   };

   // The block's fields over its bytes. The caller holds the map lock
   // for Add and TakeAll.
   class TForwardBlock
   {
   public:
      // bytes: ForwardBlockSize of them.
      explicit TForwardBlock(unsigned char *bytes_) noexcept: bytes(bytes_) {}

      std::int32_t AppHandle() const noexcept;
      void SetAppHandle(std::int32_t value) noexcept;
      std::int32_t WinHandle() const noexcept;
      void SetWinHandle(std::int32_t value) noexcept;
      // As stored, whatever it is.
      std::int32_t EntryCount() const noexcept;
      void SetEntryCount(std::int32_t value) noexcept;
      // EntryCount, a value outside 0 to 100 read as 0.
      std::int32_t UsedEntries() const noexcept;

      // Appends an entry; false, writing nothing, when the block is full
      // or the text is longer than ForwardTextLimit bytes.
      bool Add(std::string_view text, std::int32_t paramCount);
      // The entries in the order written, texts of 2 characters or fewer
      // left out, bad UTF-8 replaced; every entry taken is zeroed and the
      // count set to 0.
      std::vector<TForwardedParams> TakeAll();
      // All zero bytes.
      void Reset() noexcept;

   private:
      unsigned char *Entry(std::int32_t index) const noexcept;

      unsigned char *bytes;
   };

   // Decides at start whether this process is the program's first instance;
   // a later instance forwards its command line to the first and ends.
   //
   // In the runtime folder (platform::runtime_directory(), the user's own):
   // NAME.lock, whose lock the first instance holds for its life (so the
   // block of one that died is taken over and reset), the block NAME.map
   // (ForwardBlockSize bytes, 0600, mapped shared), the wake-up NAME.wake
   // and ViewAccessEvent.lock, the lock of every block. WinHandle holds
   // the first instance's process id. Main thread only; the guard's own
   // thread only posts WM_FORWARDPARAMS.
   class TAppMutex: public TObject
   {
   public:
      // name: the program file's name without its folder; empty for the
      // running program's.
      explicit TAppMutex(std::string name = std::string());
      ~TAppMutex() override;
      TAppMutex(TAppMutex const &) = delete;
      TAppMutex &operator=(TAppMutex const &) = delete;

      bool MapOwner() const noexcept { return FMapOwner; }
      bool GetMapOwner() const noexcept { return FMapOwner; }
      std::string const &MapName() const noexcept { return FName; }
      // Why there is no block; empty while there is one.
      std::string const &MapError() const noexcept { return FMapError; }
      bool HasMap() const noexcept { return MapPointer != nullptr; }

      // The first instance publishes itself and from now on posts
      // WM_FORWARDPARAMS to the window whenever a later one has forwarded.
      // Wake-ups pending at once merge into one message.
      void MainFormCreated(platform::WindowHandle window);

      // Appends the command line with this process's parameter count and
      // wakes the first instance. False, with nothing written or woken,
      // without a block, when the lock is not had within 1000 ms, when 100
      // entries wait, or when the text is longer than 255 UTF-8 bytes (cut,
      // it could name another file).
      bool ForwardParams(std::string const &Cmdl);

      // Takes every forwarded entry; nothing when the lock is not had
      // within 1000 ms (the entries then wait for the next wake-up).
      std::vector<TForwardedParams> GetForwardParameterList();

      // Tries the lock every 10 ms for at most 1000 ms.
      bool AcquireMap();
      void ReleaseMap();

      // On the block, without the lock; 0 and ignored without one.
      std::int32_t AppHandle() const noexcept;
      void SetAppHandle(std::int32_t value) noexcept;
      std::int32_t WinHandle() const noexcept;
      void SetWinHandle(std::int32_t value) noexcept;
      std::int32_t EntryCount() const noexcept;
      void SetEntryCount(std::int32_t value) noexcept;

   private:
      class TListener;

      bool OpenMap(std::string const &path);
      bool TakeLock();

      std::string FName;
      std::string FFolder;
      std::string FMapError;
      std::unique_ptr<platform::NamedLock> FOwnerLock;
      std::unique_ptr<platform::NamedLock> FMapAccessEvent;
      std::unique_ptr<platform::NamedSignal> FWake;
      std::unique_ptr<TListener> FListener;
      bool FMapOwner = false;
      unsigned char *MapPointer = nullptr;
   };

   // The program's guard: made by its start-up before the application
   // object runs and freed at its end; none before and after.
   TAppMutex *ApplicationMutex() noexcept;
   // A second create while one exists does nothing.
   void CreateApplicationMutex(std::string name = std::string());
   void FreeApplicationMutex() noexcept;
}

#endif
