/*
 * Shares one fixed-size record between processes through a file mapped into memory. The
 * constructor opens the file, or makes it for a server, maps it and marks it active; a failure on
 * the way leaves pServerInfo null instead of throwing. The accessors test that pointer, so an
 * unmapped object reads defaults and ignores writes. Fields are reached by byte offset, which
 * keeps the layout independent of the compiler's padding and byte order.
 */
#include "plotwell/runtime/TQelIPCMap.h"

#include "plotwell/runtime/Trace.h"

#include "platform/UserDirs.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace Plotwell
{
   namespace
   {
      // The longest start of the text of at most count bytes that ends
      // between two characters.
      std::size_t WholeCharacters(std::string_view text, std::size_t count) noexcept
      {
         if(text.size() <= count)
            return text.size();
         // text[count] is the first byte cut off; while it is a UTF-8 continuation byte, the cut
         // moves back. A two-byte character at 254 and 255 with a count of 255 gives 254, dropping
         // it whole.
         while(count > 0 && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80)
            --count;
         return count;
      }
   }

   std::string TQelIPCMap::RecordPath()
   {
      std::string const folder = platform::runtime_directory();
      if(folder.empty())
         return {};
      return folder + "/" + LocalName;
   }

   TQelIPCMap::TQelIPCMap(TObject *AOwner, bool AsServer): FOwner(AOwner)
   {
      trace("IPCMap.Create 1");
      trace("IPCMap.Create 2");
      std::string const path = RecordPath();
      // Both of the launcher's names are the one file here.
      trace("IPCMap.Create 3");
      bool found = Open(path);
      if(!found)
      {
         trace("IPCMap.Create 4");
         found = Open(path);
      }
      // A file that exists but was refused by Open is not replaced: Make creates exclusively, so
      // it fails and the object stays unmapped.
      if(!found && AsServer)
      {
         CustomTrace("TidewellService", "Initializing IPCMap");
         trace("CreateFileMapping");
         found = Make(path);
         trace("CreateFileMapping hMap = " + std::to_string(hMap));
      }
      if(hMap < 0)
         return;
      trace("MapViewOfFile");
      void *const view = ::mmap(nullptr, ServerInfoLayout::Size, PROT_READ | PROT_WRITE, MAP_SHARED, hMap, 0);
      // The descriptor goes back to -1 so that the destructor does not close it a second time.
      if(view == MAP_FAILED)
      {
         ::close(std::exchange(hMap, -1));
         return;
      }
      pServerInfo = static_cast<std::uint8_t *>(view);
      trace("MapViewOfFile Done");
      // Must follow the assignment of pServerInfo, without which it does nothing. Clients mark the
      // record active as well as the server.
      SetIPCActive(true);
   }

   // Releases only this process's mapping and descriptor. The file stays, with its active byte as
   // last written.
   TQelIPCMap::~TQelIPCMap()
   {
      trace("IPCMap Destroy");
      trace("IPCMap UnMapViewOfFile");
      if(pServerInfo != nullptr)
         ::munmap(pServerInfo, ServerInfoLayout::Size);
      pServerInfo = nullptr;
      trace("IPCMap CloseHandle");
      if(hMap >= 0)
         ::close(hMap);
      hMap = -1;
      trace("IPCMap Destroyed");
   }

   bool TQelIPCMap::Open(std::string const &path)
   {
      if(path.empty())
         return false;
      // O_NOFOLLOW refuses a symbolic link as the last part of the path. The checks below use the
      // descriptor, not the path, so the file examined is the one that gets mapped.
      int const fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
      if(fd < 0)
         return false;
      struct stat info{};
      // A shorter mapping would fault where the record reads past it.
      if(::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
         || info.st_size < static_cast<off_t>(ServerInfoLayout::Size))
      {
         ::close(fd);
         return false;
      }
      hMap = fd;
      return true;
   }

   bool TQelIPCMap::Make(std::string const &path)
   {
      if(path.empty())
         return false;
      int const fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
      if(fd < 0)
         return false;
      // Growing the empty file fills it with zeros, so texts start empty and numbers at 0. On
      // failure the file is removed, because a short one would be refused by Open and would also
      // block the next exclusive create.
      if(::ftruncate(fd, static_cast<off_t>(ServerInfoLayout::Size)) != 0)
      {
         ::close(fd);
         ::unlink(path.c_str());
         return false;
      }
      hMap = fd;
      return true;
   }

   std::string TQelIPCMap::ReadText(std::size_t offset) const
   {
      if(pServerInfo == nullptr)
         return {};
      std::uint8_t const *const field = pServerInfo + offset;
      std::size_t const length = std::min<std::size_t>(field[0], ServerInfoLayout::TextBytes);
      return std::string(reinterpret_cast<char const *>(field + 1), length);
   }

   void TQelIPCMap::WriteText(std::size_t offset, std::string_view value)
   {
      if(pServerInfo == nullptr)
         return;
      // At most 255 bytes, so with the length byte a text stays inside its 256-byte field. Bytes
      // after a shorter new text keep their old content, which ReadText leaves out.
      std::size_t const length = WholeCharacters(value, ServerInfoLayout::TextBytes);
      std::uint8_t *const field = pServerInfo + offset;
      std::copy_n(reinterpret_cast<std::uint8_t const *>(value.data()), length, field + 1);
      field[0] = static_cast<std::uint8_t>(length);
   }

   std::uint32_t TQelIPCMap::ReadNumber(std::size_t offset, std::uint32_t absent) const noexcept
   {
      if(pServerInfo == nullptr)
         return absent;
      std::uint8_t const *const p = pServerInfo + offset;
      return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
         | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
   }

   void TQelIPCMap::WriteNumber(std::size_t offset, std::uint32_t value) noexcept
   {
      if(pServerInfo == nullptr)
         return;
      std::uint8_t *const p = pServerInfo + offset;
      // Lowest byte first, as ReadNumber puts them together: 258 is stored as 02 01 00 00.
      for(int i = 0; i < 4; ++i)
         p[i] = static_cast<std::uint8_t>(value >> (8 * i));
   }

   bool TQelIPCMap::IPCActive() const noexcept
   {
      // Reads the shared byte, not FIPCActive, so a change made by another process shows.
      return pServerInfo != nullptr && pServerInfo[ServerInfoLayout::IPCActive] != 0;
   }

   std::uint8_t TQelIPCMap::OperationMode() const noexcept
   {
      // The cast keeps the low byte: a stored 0x102 reads as 2.
      return static_cast<std::uint8_t>(ReadNumber(ServerInfoLayout::OperationMode, 1));
   }

   void TQelIPCMap::SetIPCActive(bool value) noexcept
   {
      if(pServerInfo == nullptr)
         return;
      pServerInfo[ServerInfoLayout::IPCActive] = value ? 1 : 0;
      FIPCActive = value;
   }
}
