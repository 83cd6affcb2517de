#ifndef PLATFORM_REGISTRYSTORE_H
#define PLATFORM_REGISTRYSTORE_H

#include "platform/RegistryData.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform
{
   // The two hives the library uses, each kept in a text file of its own
   // (RegistryData describes the form) under $XDG_CONFIG_HOME/qel-registry/
   // (default ~/.config): HKLM.txt and HKCU.txt.
   enum class Hive
   {
      local_machine,
      current_user
   };

   // Results, numbered as the Windows registry functions number theirs.
   namespace reg_result
   {
      constexpr long success = 0;
      constexpr long not_found = 2;          // ERROR_FILE_NOT_FOUND
      constexpr long out_of_memory = 14;     // ERROR_OUTOFMEMORY
      constexpr long invalid_parameter = 87; // ERROR_INVALID_PARAMETER
      constexpr long bad_path = 161;         // ERROR_BAD_PATHNAME
      constexpr long store_unreadable = 1009; // ERROR_BADDB
      constexpr long io_failed = 1016;       // ERROR_REGISTRY_IO_FAILED
   }

   // An opened key: the hive and the key's normalised path. Opening checks
   // that the key exists at that moment; nothing is held open.
   struct RegKey
   {
      Hive hive = Hive::local_machine;
      std::string path;
   };

   struct RegistryStoreStatus
   {
      enum class State
      {
         absent,      // no file yet: an empty hive
         readable,
         unreadable   // never rewritten until someone mends or removes it
      };
      State state = State::absent;
      std::string path;
      std::string detail;   // why it cannot be read
   };

   // Every function below looks at the store file afresh, so values written
   // by another process are seen at once; the parsed store is kept and the
   // file read again only when its size, modification time or inode changed.
   // Writes take an exclusive lock on a
   // lock file beside the store, read it, change it and replace it through
   // a temporary file and a rename, so readers never see a half-written
   // store. A store that cannot be read fails every operation with
   // store_unreadable; the first failure of each kind writes one trace line
   // naming the file. No exception leaves a reg_ function: running out of
   // memory gives out_of_memory. All functions are safe to call from any
   // thread.

   std::string registry_store_path(Hive hive);
   RegistryStoreStatus registry_store_status(Hive hive);

   // For tests: how many times a store file was parsed in this process.
   std::uint64_t registry_store_parse_count();

   long reg_open_key(Hive hive, std::string_view path, RegKey &key);

   // Creates the key and every missing parent.
   long reg_create_key(Hive hive, std::string_view path, RegKey &key);

   long reg_query_value(RegKey const &key, std::string_view name, RegValue &value);

   // A dword takes exactly 4 bytes of data, least significant first.
   long reg_set_value(RegKey const &key, std::string_view name, RegType type, std::string_view data);
}

#endif
