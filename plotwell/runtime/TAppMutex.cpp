/*
 * Decides which process of a program comes first and carries the command lines of later ones to it
 * through a memory-mapped block. The constructor settles ownership with a lock that it tries once,
 * then maps the block; the owner clears it. A later process adds an entry under the access lock
 * and then sets the wake-up signal, on which the owner's listener thread posts a window message;
 * GetForwardParameterList empties the block. Without a block nothing is raised: forwarding answers
 * false and reading gives an empty list.
 */
#include "plotwell/runtime/TAppMutex.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/CommandLine.h"
#include "plotwell/runtime/TextEncoding.h"
#include "plotwell/runtime/Trace.h"

#include "platform/NamedLock.h"
#include "platform/NamedSignal.h"
#include "platform/UserDirs.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Plotwell
{
   namespace
   {
      constexpr std::size_t header_size = 12;
      constexpr auto lock_try_interval = std::chrono::milliseconds(10);
      constexpr auto lock_wait = std::chrono::milliseconds(1000);
      // How long the listener sleeps before it looks whether it should end,
      // should its own wake-up not reach it.
      constexpr int listener_poll_ms = 250;

      std::int32_t get_i32(unsigned char const *at) noexcept
      {
         // Each byte is widened to unsigned before the shift, since a top byte of 128 or more
         // shifted as int would reach the sign bit. Bytes 2C 01 00 00 give 44 + 256 = 300, and
         // four FF bytes give -1.
         std::uint32_t const value = std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16
            | std::uint32_t(at[3]) << 24;
         return static_cast<std::int32_t>(value);
      }

      void put_i32(unsigned char *at, std::int32_t value) noexcept
      {
         auto const bits = static_cast<std::uint32_t>(value);
         for(int i = 0; i < 4; ++i)
            at[i] = static_cast<unsigned char>(bits >> (8 * i));
      }

      std::string address_of(void const *at)
      {
         return IntToStr(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(at)));
      }

      std::string own_program_name()
      {
         std::error_code ignored;
         return std::filesystem::read_symlink("/proc/self/exe", ignored).filename().string();
      }

      std::string error_text(std::string const &what)
      {
         return what + ": " + std::strerror(errno);
      }
   }

   std::int32_t TForwardBlock::AppHandle() const noexcept { return get_i32(bytes); }
   void TForwardBlock::SetAppHandle(std::int32_t value) noexcept { put_i32(bytes, value); }
   std::int32_t TForwardBlock::WinHandle() const noexcept { return get_i32(bytes + 4); }
   void TForwardBlock::SetWinHandle(std::int32_t value) noexcept { put_i32(bytes + 4, value); }
   std::int32_t TForwardBlock::EntryCount() const noexcept { return get_i32(bytes + 8); }
   void TForwardBlock::SetEntryCount(std::int32_t value) noexcept { put_i32(bytes + 8, value); }

   std::int32_t TForwardBlock::UsedEntries() const noexcept
   {
      // The check keeps Entry inside the block whatever another process has stored: a count of -1
      // or 101 is taken as 0, and the next Add starts again at entry 0.
      std::int32_t const count = EntryCount();
      return count >= 0 && count <= ForwardEntryLimit ? count : 0;
   }

   // No bound is checked here; callers pass 0 to 99. Index 1 starts at 12 + 260 = 272, and index
   // 99 at 25752, so the last entry ends exactly at 26012, the size of the block.
   unsigned char *TForwardBlock::Entry(std::int32_t index) const noexcept
   {
      return bytes + header_size + ForwardEntrySize * static_cast<std::size_t>(index);
   }

   bool TForwardBlock::Add(std::string_view text, std::int32_t paramCount)
   {
      std::int32_t const count = UsedEntries();
      if(count >= ForwardEntryLimit || text.size() > ForwardTextLimit)
         return false;
      trace("Entry added: " + std::string(text));
      SetEntryCount(count + 1);
      unsigned char *const entry = Entry(count);
      trace("W_Entry Count = " + IntToStr(count + 1) + "   Location = " + address_of(entry));
      // The whole text field is cleared first, so a short text leaves nothing of an earlier longer
      // one, and with at most 255 bytes copied the last byte stays zero.
      std::memset(entry + 4, 0, ForwardTextSize);
      std::memcpy(entry + 4, text.data(), text.size());
      put_i32(entry, paramCount);
      return true;
   }

   std::vector<TForwardedParams> TForwardBlock::TakeAll()
   {
      std::vector<TForwardedParams> rtn;
      std::int32_t const count = UsedEntries();
      for(std::int32_t i = 0; i < count; ++i)
      {
         unsigned char *const entry = Entry(i);
         trace(IntToStr(i) + " R_EntryCount = " + IntToStr(count) + "   Location = " + address_of(entry));
         char const *const text = reinterpret_cast<char const *>(entry + 4);
         // The search for the zero byte ends at 255, so a text that lacks its terminator isn't
         // read on into the next entry.
         std::size_t const length = ::strnlen(text, ForwardTextLimit);
         std::size_t replaced = 0;
         // The length test below sees the repaired text: "ab" is dropped and "a.b" kept, and a
         // lone character outside the basic plane counts as 2 units and is dropped.
         std::string utf8 = ValidUtf8(std::string_view(text, length), replaced);
         // characters as the first instance counts them: UTF-16 units
         if(Utf8ToUtf16(utf8, replaced).size() > 2)
            rtn.push_back(TForwardedParams{std::move(utf8), get_i32(entry)});
         std::memset(entry, 0, ForwardEntrySize);
      }
      SetEntryCount(0);
      return rtn;
   }

   void TForwardBlock::Reset() noexcept
   {
      std::memset(bytes, 0, ForwardBlockSize);
   }

   // Waits on the wake-up and posts the message for each round of them.
   class TAppMutex::TListener
   {
   public:
      TListener(std::string const &path, platform::WindowHandle window_):
         signal(path),
         window(static_cast<std::uintptr_t>(window_))
      {
         signal.listen();
         // The thread starts last, when the members it uses have been built and the signal is
         // being listened to.
         worker = std::thread([this] { Run(); });
      }

      ~TListener()
      {
         // The flag is set before the signal, so the woken thread finds it and ends without
         // posting. The join must finish before the members go, as Run uses them until its end.
         stopping = true;
         signal.set();
         worker.join();
      }

      void SetWindow(platform::WindowHandle window_) noexcept
      {
         window = static_cast<std::uintptr_t>(window_);
      }

   private:
      void Run()
      {
         while(!stopping)
         {
            if(!signal.wait(listener_poll_ms))
               continue;
            // Reset comes before the post. A wake-up set after it starts another round, while one
            // set before it has its entry in the block by the time the message is handled; the
            // other way round, a late wake-up could be wiped unanswered.
            signal.reset();
            if(!stopping)
               platform::post_message(platform::WindowHandle(window.load()), WM_FORWARDPARAMS, 0, 0);
         }
      }

      platform::NamedSignal signal;
      std::atomic<std::uintptr_t> window;
      std::atomic<bool> stopping{false};
      std::thread worker;
   };

   TAppMutex::TAppMutex(std::string name): FName(name.empty() ? own_program_name() : std::move(name))
   {
      FFolder = platform::runtime_directory();
      if(FFolder.empty())
      {
         FMapError = "no runtime folder of this user's own, closed to others";
         return;
      }
      // The name becomes part of file names in the runtime folder, so a slash in it would lead to
      // another folder.
      if(FName.empty() || FName.find('/') != std::string::npos || FName == "." || FName == "..")
      {
         FMapError = "the program name " + FName + " names no file";
         return;
      }
      std::string const base = FFolder + "/" + FName;
      try
      {
         FMapAccessEvent = std::make_unique<platform::NamedLock>(FFolder + "/ViewAccessEvent.lock");
         FOwnerLock = std::make_unique<platform::NamedLock>(base + ".lock");
         FWake = std::make_unique<platform::NamedSignal>(base + ".wake");
      }
      catch(std::exception const &error)
      {
         FMapError = error.what();
         // All three go together, and MapPointer is still null, which is what the other methods
         // test before they use the block.
         FMapAccessEvent.reset();
         FOwnerLock.reset();
         FWake.reset();
         return;
      }
      bool const owner = FOwnerLock->try_lock();
      if(!OpenMap(base + ".map"))
      {
         FOwnerLock->unlock();
         return;
      }
      if(owner)
      {
         // whatever a dead first instance left goes; a forwarder writing
         // this moment finishes first
         bool const locked = TakeLock();
         TForwardBlock(MapPointer).Reset();
         if(locked)
            FMapAccessEvent->unlock();
      }
      FMapOwner = owner;
      trace(" MapName = " + FName);
   }

   bool TAppMutex::OpenMap(std::string const &path)
   {
      int const fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
      if(fd < 0)
      {
         FMapError = error_text("cannot open " + path);
         return false;
      }
      struct stat info{};
      // A size that already fits is left alone, so opening doesn't disturb entries others have
      // written; a new file grows from 0 to 26012 zero bytes. Touching a mapped page beyond the
      // end of a shorter file would raise SIGBUS.
      bool good = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
      if(!good)
         FMapError = path + " is no plain file";
      else if(static_cast<std::size_t>(info.st_size) != ForwardBlockSize
              && ::ftruncate(fd, static_cast<off_t>(ForwardBlockSize)) != 0)
      {
         FMapError = error_text("cannot size " + path);
         good = false;
      }
      if(good)
      {
         void *const at = ::mmap(nullptr, ForwardBlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
         if(at == MAP_FAILED)
            FMapError = error_text("cannot map " + path);
         else
            MapPointer = static_cast<unsigned char *>(at);
      }
      ::close(fd);
      return MapPointer != nullptr;
   }

   TAppMutex::~TAppMutex()
   {
      // The listener goes first, so no message is posted once teardown goes on. Only the mapping
      // is dropped; the file stays, and the next first instance clears it.
      FListener.reset();
      if(MapPointer != nullptr)
         ::munmap(MapPointer, ForwardBlockSize);
   }

   void TAppMutex::MainFormCreated(platform::WindowHandle window)
   {
      if(!FMapOwner)
         return;
      std::int32_t const self = static_cast<std::int32_t>(::getpid());
      SetWinHandle(self);
      SetAppHandle(self);
      if(FListener)
      {
         FListener->SetWindow(window);
         return;
      }
      try
      {
         FListener = std::make_unique<TListener>(FFolder + "/" + FName + ".wake", window);
      }
      catch(std::exception const &error)
      {
         // The program runs on without a listener. FListener is still null, so another call tries
         // again.
         trace(std::string("MainFormCreated: forwarded command lines will not be heard: ") + error.what());
      }
   }

   bool TAppMutex::ForwardParams(std::string const &Cmdl)
   {
      // Both refusals come before the lock, so they cost no waiting. A mapped block also means
      // that FWake exists, since the constructor makes it first.
      if(MapPointer == nullptr || Cmdl.size() > ForwardTextLimit)
         return false;
      if(!AcquireMap())
         return false;
      bool const added =
         TForwardBlock(MapPointer).Add(Cmdl, static_cast<std::int32_t>(CommandLineParameters().size()));
      ReleaseMap();
      // The signal follows the release, so the woken instance needn't wait for this one to let go
      // of the lock.
      if(added)
         FWake->set();
      return added;
   }

   std::vector<TForwardedParams> TAppMutex::GetForwardParameterList()
   {
      if(MapPointer == nullptr || !AcquireMap())
         return {};
      std::vector<TForwardedParams> rtn = TForwardBlock(MapPointer).TakeAll();
      ReleaseMap();
      return rtn;
   }

   bool TAppMutex::TakeLock()
   {
      if(!FMapAccessEvent)
         return false;
      // steady_clock keeps the limit at 1000 ms even when the system time is changed. The lock is
      // tried before the deadline is looked at, so at least one try is made.
      auto const deadline = std::chrono::steady_clock::now() + lock_wait;
      while(!FMapAccessEvent->try_lock())
      {
         if(std::chrono::steady_clock::now() >= deadline)
            return false;
         std::this_thread::sleep_for(lock_try_interval);
      }
      return true;
   }

   bool TAppMutex::AcquireMap()
   {
      return TakeLock();
   }

   void TAppMutex::ReleaseMap()
   {
      trace("ReleaseMap");
      if(FMapAccessEvent)
         FMapAccessEvent->unlock();
   }

   std::int32_t TAppMutex::AppHandle() const noexcept
   {
      return MapPointer != nullptr ? TForwardBlock(MapPointer).AppHandle() : 0;
   }

   void TAppMutex::SetAppHandle(std::int32_t value) noexcept
   {
      if(MapPointer != nullptr)
         TForwardBlock(MapPointer).SetAppHandle(value);
   }

   std::int32_t TAppMutex::WinHandle() const noexcept
   {
      return MapPointer != nullptr ? TForwardBlock(MapPointer).WinHandle() : 0;
   }

   void TAppMutex::SetWinHandle(std::int32_t value) noexcept
   {
      if(MapPointer != nullptr)
         TForwardBlock(MapPointer).SetWinHandle(value);
   }

   std::int32_t TAppMutex::EntryCount() const noexcept
   {
      return MapPointer != nullptr ? TForwardBlock(MapPointer).EntryCount() : 0;
   }

   void TAppMutex::SetEntryCount(std::int32_t value) noexcept
   {
      if(MapPointer != nullptr)
         TForwardBlock(MapPointer).SetEntryCount(value);
   }

   namespace
   {
      std::unique_ptr<TAppMutex> &application_mutex()
      {
         static std::unique_ptr<TAppMutex> guard;
         return guard;
      }
   }

   TAppMutex *ApplicationMutex() noexcept
   {
      return application_mutex().get();
   }

   void CreateApplicationMutex(std::string name)
   {
      // A guard whose block failed counts as existing too, so a second create doesn't try again;
      // FreeApplicationMutex has to come first.
      if(!application_mutex())
         application_mutex() = std::make_unique<TAppMutex>(std::move(name));
   }

   void FreeApplicationMutex() noexcept
   {
      application_mutex().reset();
   }
}
