#ifndef PLOTWELL_RUNTIME_TQELIPCMAP_H
#define PLOTWELL_RUNTIME_TQELIPCMAP_H

#include "plotwell/runtime/TObject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Plotwell
{
   // The launcher's record, 1040 bytes: length-prefixed 8-bit texts (a
   // length byte, then up to 255 bytes) and little-endian u4 numbers.
   namespace ServerInfoLayout
   {
      constexpr std::size_t WorkingDirectory = 0;
      constexpr std::size_t Host = 256;
      constexpr std::size_t Port = 512;
      constexpr std::size_t TBPort = 516;
      constexpr std::size_t ApplicationDirectory = 520;
      constexpr std::size_t MapOwner = 776;
      constexpr std::size_t IPCActive = 1032;
      constexpr std::size_t OperationMode = 1036;
      constexpr std::size_t Size = 1040;
      constexpr std::size_t TextBytes = 255;
   }

   // The record in its shared memory: the file "Tidewell_3.2" in
   // platform::runtime_directory(), mapped shared. The launcher's two
   // names of it (across logon sessions and in this one) are that one file
   // here. A file that is not a regular file of the user's own, or is
   // shorter than the record, counts as absent.
   //
   // Either mapped for the object's whole life or never. Reads and writes
   // are plain memory accesses, without a lock, as the launcher's are; GUI
   // thread.
   class TQelIPCMap: public TObject
   {
   public:
      static constexpr char const *GlobalName = "Global\\Tidewell_3.2";
      static constexpr char const *LocalName = "Tidewell_3.2";

      // Maps the record; AsServer makes a zero-filled one (0600) when there
      // is none. Marks it active.
      explicit TQelIPCMap(TObject *AOwner = nullptr, bool AsServer = false);
      ~TQelIPCMap() override;
      TQelIPCMap(TQelIPCMap const &) = delete;
      TQelIPCMap &operator=(TQelIPCMap const &) = delete;

      // Where the record lives; empty without a runtime directory.
      static std::string RecordPath();

      bool Mapped() const noexcept { return pServerInfo != nullptr; }
      TObject *Owner() const noexcept { return FOwner; }

      // The defaults without a record: empty texts, 0, false, mode 1.
      std::string WorkingDirectory() const { return ReadText(ServerInfoLayout::WorkingDirectory); }
      std::string Host() const { return ReadText(ServerInfoLayout::Host); }
      std::uint32_t Port() const noexcept { return ReadNumber(ServerInfoLayout::Port, 0); }
      std::uint32_t TBPort() const noexcept { return ReadNumber(ServerInfoLayout::TBPort, 0); }
      std::string ApplicationDirectory() const { return ReadText(ServerInfoLayout::ApplicationDirectory); }
      std::string MapOwner() const { return ReadText(ServerInfoLayout::MapOwner); }
      bool IPCActive() const noexcept;
      // The low byte of the field.
      std::uint8_t OperationMode() const noexcept;

      // Nothing without a record. Texts are cut to 255 bytes, at a
      // character's start so that what stays is whole UTF-8.
      void SetWorkingDirectory(std::string_view value) { WriteText(ServerInfoLayout::WorkingDirectory, value); }
      void SetHost(std::string_view value) { WriteText(ServerInfoLayout::Host, value); }
      void SetPort(std::uint32_t value) noexcept { WriteNumber(ServerInfoLayout::Port, value); }
      void SetTBPort(std::uint32_t value) noexcept { WriteNumber(ServerInfoLayout::TBPort, value); }
      void SetApplicationDirectory(std::string_view value) { WriteText(ServerInfoLayout::ApplicationDirectory, value); }
      void SetMapOwner(std::string_view value) { WriteText(ServerInfoLayout::MapOwner, value); }
      void SetIPCActive(bool value) noexcept;
      void SetOperationMode(std::uint32_t value) noexcept { WriteNumber(ServerInfoLayout::OperationMode, value); }

   private:
      bool Open(std::string const &path);
      bool Make(std::string const &path);
      std::string ReadText(std::size_t offset) const;
      void WriteText(std::size_t offset, std::string_view value);
      std::uint32_t ReadNumber(std::size_t offset, std::uint32_t absent) const noexcept;
      void WriteNumber(std::size_t offset, std::uint32_t value) noexcept;

      TObject *FOwner;
      int hMap = -1;
      std::uint8_t *pServerInfo = nullptr;
      bool FIPCActive = false;
   };
}

#endif
