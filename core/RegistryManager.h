#ifndef CORE_REGISTRYMANAGER_H
#define CORE_REGISTRYMANAGER_H

#include "core/StrAsc.h"
#include "core/StrBin.h"
#include "platform/RegistryStore.h"

#include <cstdint>

namespace Qel::Win32
{
   // Root keys of the registry store.
   using RootKey = platform::Hive;
   inline constexpr RootKey HKEY_LOCAL_MACHINE = platform::Hive::local_machine;
   inline constexpr RootKey HKEY_CURRENT_USER = platform::Hive::current_user;
   using KeyHandle = platform::RegKey;

   // The maker's key; every path below is relative to a root key.
   extern char const registry_base_key[];

   // Binds a product and version to the maker's key. Reads come from the
   // first existing key of base\product\version and base\product; writes
   // go to base\product\version. Every registry operation fails quietly:
   // readers leave their output as it was, writers report nothing.
   class RegistryManager
   {
   public:
      // Keeps only the first two numbers of the version ("2.06" gives
      // "2.6"); throws MsgExcept "Invalid version number specified" when
      // the text has fewer than two.
      RegistryManager(StrAsc const &product, StrAsc const &version);
      virtual ~RegistryManager();

      // Opens the first existing candidate key (a server part other than
      // "localhost" is appended to each). Returns 0 on success, else the
      // code of the last attempt.
      static long open_key(
         RootKey root, KeyHandle &key, StrAsc const &base, StrAsc const &product,
         StrAsc const &version, StrAsc const &server);

      // The caller's value stays when nothing can be read, so it serves as
      // the default. A value of at most 4 bytes reads zero-extended.
      std::int32_t read_dword(std::int32_t &value, StrAsc const &name, RootKey root);
      std::uint32_t read_dword(std::uint32_t &value, StrAsc const &name, RootKey root);
      bool read_bool(bool &flag, StrAsc const &name, RootKey root);
      char const *read_string(StrAsc &out, StrAsc const &name, RootKey root);

      void write_dword(std::int32_t value, StrAsc const &name, RootKey root);
      void write_dword(std::uint32_t value, StrAsc const &name, RootKey root);
      void write_bool(bool flag, StrAsc const &name, RootKey root);
      void write_string(StrAsc const &text, StrAsc const &name, RootKey root);

      // The value "WorkDir" (local machine) with a "/" appended when it
      // lacks one; a text already in out counts as found. With neither,
      // $HOME/BrenmoorInst/product/version/.
      char const *get_work_dir(StrAsc &out);

      void set_server(StrAsc const &server_)
      { server = server_; }

      StrAsc const &get_product() const
      { return product; }
      StrAsc const &get_version() const
      { return version; }
      StrAsc const &get_server() const
      { return server; }

   private:
      StrAsc write_key_path() const;
      bool query(StrAsc const &name, RootKey root, platform::RegValue &value) const;
      void write_value(StrAsc const &name, RootKey root, platform::RegType type, void const *data, std::uint32_t length);

      StrAsc product;
      StrAsc version;
      StrAsc server;
   };

   // Values directly under the maker's key.
   char const *read_registry_string(StrAsc &out, StrAsc const &name, RootKey root);
   bool read_registry_dword(std::uint32_t &out, StrAsc const &name, RootKey root);
   bool write_registry_dword(std::uint32_t value, StrAsc const &name, RootKey root);

   // Values under a key the caller names; writers create the key.
   char const *read_registry_string(StrAsc &out, StrAsc const &name, StrAsc const &key_path, RootKey root);
   bool write_registry_string(StrAsc const &text, StrAsc const &name, StrAsc const &key_path, RootKey root);
   bool read_registry_bytes(StrBin &out, StrAsc const &name, StrAsc const &key_path, RootKey root);
   bool write_registry_bytes(StrBin const &bytes, StrAsc const &name, StrAsc const &key_path, RootKey root);
}

namespace Qel
{
   // The work directory of a product and version, as its RegistryManager
   // gives it; the manager's exceptions pass through.
   char const *get_work_dir(StrAsc &out, StrAsc const &product, StrAsc const &version);
}

#endif
