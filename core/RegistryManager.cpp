/*
 * Reads and writes settings in the platform's registry store, either through a RegistryManager
 * bound to a product and version or through free functions that take a key path. Reads fetch the
 * raw bytes first and then convert them with dword_from, string_from or bytes_from, which leave
 * the output alone when the value is too long. Writes go through set_at, which creates the key
 * when needed. Numbers are stored as four bytes, lowest first, whatever the machine's own byte
 * order.
 */
#include "core/RegistryManager.h"

#include "core/MsgExcept.h"
#include "core/OStrAscStream.h"
#include "core/VersionNumber.h"
#include "platform/UserDirs.h"

#include <algorithm>

namespace Qel::Win32
{
   // The extern declaration in the header gives this constant external linkage; without it the
   // name would be local to this source.
   char const registry_base_key[] = "SOFTWARE\\Brenmoor Instruments";

   namespace
   {
      // Reads of strings and byte strings take at most this many bytes; a
      // longer value counts as absent.
      constexpr std::size_t value_buffer_size = 260;

      bool is_local_server(StrAsc const &server)
      {
         return server == "localhost";
      }

      StrAsc join(StrAsc const &left, StrAsc const &right)
      {
         StrAsc rtn(left);
         rtn += '\\';
         rtn += right;
         return rtn;
      }

      // The value is asked for only when the key could be opened, and a missing key and a missing
      // value give the same false.
      bool query_at(RootKey root, StrAsc const &path, StrAsc const &name, platform::RegValue &value)
      {
         KeyHandle key;
         return platform::reg_open_key(root, path.c_str(), key) == platform::reg_result::success &&
            platform::reg_query_value(key, name.c_str(), value) == platform::reg_result::success;
      }

      bool set_at(RootKey root, StrAsc const &path, StrAsc const &name, platform::RegType type, void const *data, std::size_t length)
      {
         KeyHandle key;
         if(platform::reg_create_key(root, path.c_str(), key) != platform::reg_result::success)
            return false;
         // The explicit length keeps zero bytes, which nearly every small number contains.
         std::string_view const bytes(static_cast<char const *>(data), length);
         return platform::reg_set_value(key, name.c_str(), type, bytes) == platform::reg_result::success;
      }

      // A value read into a 4-byte zeroed buffer; longer values do not fit.
      bool dword_from(platform::RegValue const &value, std::uint32_t &out)
      {
         if(value.data.size() > 4)
            return false;
         // The first byte is the lowest: bytes 34 12 give 0x1234, and an empty value gives 0.
         std::uint32_t rtn = 0;
         for(std::size_t i = 0; i < value.data.size(); ++i)
            rtn |= std::uint32_t(static_cast<unsigned char>(value.data[i])) << (8 * i);
         out = rtn;
         return true;
      }

      // A string read takes the bytes before the first zero.
      bool string_from(platform::RegValue const &value, StrAsc &out)
      {
         if(value.data.size() > value_buffer_size)
            return false;
         // Without a zero byte find gives npos, which min turns into the full size.
         std::size_t const end = std::min(value.data.find('\0'), value.data.size());
         out.clear();
         out.append(value.data.data(), static_cast<std::uint32_t>(end));
         return true;
      }

      // Unlike string_from, this keeps zero bytes and whatever follows them.
      bool bytes_from(platform::RegValue const &value, StrBin &out)
      {
         if(value.data.size() > value_buffer_size)
            return false;
         out.clear();
         out.append(value.data.data(), static_cast<std::uint32_t>(value.data.size()));
         return true;
      }

      // The inverse of dword_from: 0x1234 becomes the bytes 34 12 00 00.
      std::string dword_bytes(std::uint32_t value)
      {
         std::string rtn;
         for(int i = 0; i < 4; ++i)
            rtn += char((value >> (8 * i)) & 0xff);
         return rtn;
      }
   }

   // The server starts as "localhost", which adds no part to the key paths until set_server names
   // another.
   RegistryManager::RegistryManager(StrAsc const &product_, StrAsc const &version_):
      product(product_),
      server("localhost")
   {
      VersionNumber const parts(version_.c_str());
      if(parts.size() < 2)
         throw MsgExcept("Invalid version number specified");
      // Written from the parsed numbers, not copied from the text, so different spellings of one
      // version share a key: "3.10.7" gives "3.10".
      OStrAscStream text;
      text << parts[0] << "." << parts[1];
      version = text.str();
   }

   RegistryManager::~RegistryManager()
   { }

   // The parameters hide the members of the same names, as the method is static. With product
   // "Scan", version "2.6" and server "lab1" it tries base\Scan\2.6\lab1, then base\Scan\lab1. An
   // empty version leaves only the second form.
   long RegistryManager::open_key(
      RootKey root, KeyHandle &key, StrAsc const &base, StrAsc const &product, StrAsc const &version,
      StrAsc const &server)
   {
      StrAsc candidates[2];
      int count = 0;
      if(version.length() > 0)
         candidates[count++] = join(join(base, product), version);
      candidates[count++] = join(base, product);
      long rtn = platform::reg_result::not_found;
      for(int i = 0; i < count; ++i)
      {
         if(server.length() > 0 && !is_local_server(server))
            candidates[i] = join(candidates[i], server);
         rtn = platform::reg_open_key(root, candidates[i].c_str(), key);
         if(rtn == platform::reg_result::success)
            break;
      }
      return rtn;
   }

   // The fallback works by key and not by value: when the versioned key exists but lacks the name,
   // base\product is not searched for it.
   bool RegistryManager::query(StrAsc const &name, RootKey root, platform::RegValue &value) const
   {
      KeyHandle key;
      return open_key(root, key, registry_base_key, product, version, server) == platform::reg_result::success &&
         platform::reg_query_value(key, name.c_str(), value) == platform::reg_result::success;
   }

   // This is the first key that reads try. Once a write has created it, reads in that root stop
   // there and no longer reach values under base\product.
   StrAsc RegistryManager::write_key_path() const
   {
      // Unlike the read candidates, an empty server name is not skipped; the
      // trailing separator it leaves names the same key.
      StrAsc rtn(join(join(registry_base_key, product), version));
      if(!is_local_server(server))
         rtn = join(rtn, server);
      return rtn;
   }

   void RegistryManager::write_value(
      StrAsc const &name, RootKey root, platform::RegType type, void const *data, std::uint32_t length)
   {
      // The result is dropped here, so a caller that must know whether a write worked needs the
      // free functions instead.
      set_at(root, write_key_path(), name, type, data, length);
   }

   std::int32_t RegistryManager::read_dword(std::int32_t &value, StrAsc const &name, RootKey root)
   {
      // Starting from the caller's value keeps it as the default. Negative numbers survive the
      // trip through unsigned: -1 is stored as 0xffffffff and read back as -1.
      std::uint32_t temp = static_cast<std::uint32_t>(value);
      read_dword(temp, name, root);
      value = static_cast<std::int32_t>(temp);
      return value;
   }

   std::uint32_t RegistryManager::read_dword(std::uint32_t &value, StrAsc const &name, RootKey root)
   {
      platform::RegValue found;
      // A value of more than 4 bytes is treated like a missing one, since dword_from then leaves
      // the output alone.
      if(query(name, root, found))
         dword_from(found, value);
      return value;
   }

   bool RegistryManager::read_bool(bool &flag, StrAsc const &name, RootKey root)
   {
      // The default travels as 1 or 0, and any stored number other than 0 reads as true.
      std::uint32_t value = flag ? 1 : 0;
      read_dword(value, name, root);
      flag = value != 0;
      return flag;
   }

   // A missing or overlong value leaves the text in out, so the returned characters may be the
   // caller's own default.
   char const *RegistryManager::read_string(StrAsc &out, StrAsc const &name, RootKey root)
   {
      platform::RegValue found;
      if(query(name, root, found))
         string_from(found, out);
      return out.c_str();
   }

   void RegistryManager::write_dword(std::int32_t value, StrAsc const &name, RootKey root)
   {
      write_dword(static_cast<std::uint32_t>(value), name, root);
   }

   void RegistryManager::write_dword(std::uint32_t value, StrAsc const &name, RootKey root)
   {
      std::string const bytes = dword_bytes(value);
      write_value(name, root, platform::RegType::dword, bytes.data(), 4);
   }

   void RegistryManager::write_bool(bool flag, StrAsc const &name, RootKey root)
   {
      write_dword(std::uint32_t(flag ? 1 : 0), name, root);
   }

   void RegistryManager::write_string(StrAsc const &text, StrAsc const &name, RootKey root)
   {
      // Stored without a closing zero; string_from accepts values with or without one.
      write_value(name, root, platform::RegType::string, text.c_str(), text.length());
   }

   // Builds the text only and creates no directory. Pass an empty out to get the stored or default
   // directory, because read_string leaves earlier text in place and that text would win. A stored
   // "/data/run" comes back as "/data/run/".
   char const *RegistryManager::get_work_dir(StrAsc &out)
   {
      read_string(out, "WorkDir", HKEY_LOCAL_MACHINE);
      if(out.length() > 0)
      {
         if(out.last() != '/')
            out += '/';
      }
      else
      {
         // Here out is empty. With home "/home/me", product "Scan" and version "2.6" the path ends
         // in "Scan/2.6/".
         out = platform::home_directory().c_str();
         if(out.last() != '/')
            out += '/';
         out += "BrenmoorInst/";
         out += product;
         out += '/';
         if(version.length() > 0)
         {
            out += version;
            out += '/';
         }
      }
      return out.c_str();
   }

   char const *read_registry_string(StrAsc &out, StrAsc const &name, RootKey root)
   {
      return read_registry_string(out, name, registry_base_key, root);
   }

   // Unlike the manager's read_dword this reports failure: false means that the key or value is
   // missing or longer than 4 bytes, and out is unchanged.
   bool read_registry_dword(std::uint32_t &out, StrAsc const &name, RootKey root)
   {
      platform::RegValue found;
      return query_at(root, registry_base_key, name, found) && dword_from(found, out);
   }

   bool write_registry_dword(std::uint32_t value, StrAsc const &name, RootKey root)
   {
      std::string const bytes = dword_bytes(value);
      return set_at(root, registry_base_key, name, platform::RegType::dword, bytes.data(), 4);
   }

   // Returns out's characters whether or not something was read, so a caller has to preset out to
   // recognise a missing value.
   char const *read_registry_string(StrAsc &out, StrAsc const &name, StrAsc const &key_path, RootKey root)
   {
      platform::RegValue found;
      if(query_at(root, key_path, name, found))
         string_from(found, out);
      return out.c_str();
   }

   // False when the key could not be opened or created, or the value could not be stored.
   bool write_registry_string(StrAsc const &text, StrAsc const &name, StrAsc const &key_path, RootKey root)
   {
      return set_at(root, key_path, name, platform::RegType::string, text.c_str(), text.length());
   }

   // An empty stored value counts as read: the result is true and out is emptied. On false, out
   // keeps its bytes.
   bool read_registry_bytes(StrBin &out, StrAsc const &name, StrAsc const &key_path, RootKey root)
   {
      platform::RegValue found;
      return query_at(root, key_path, name, found) && bytes_from(found, out);
   }

   bool write_registry_bytes(StrBin const &bytes, StrAsc const &name, StrAsc const &key_path, RootKey root)
   {
      return set_at(root, key_path, name, platform::RegType::binary, bytes.contents(), bytes.length());
   }
}

namespace Qel
{
   char const *get_work_dir(StrAsc &out, StrAsc const &product, StrAsc const &version)
   {
      // A version with fewer than two numbers throws here, before out is touched.
      Win32::RegistryManager manager(product, version);
      return manager.get_work_dir(out);
   }
}
