// Registry values of any type and content, read as the library reads typed
// values: dwords (also from binary or string data), booleans, strings and
// byte strings of any length, the work directory and the password key. Each
// record of the input is a value: one byte for the name and type, one for
// the length, then the data.
#include "core/PasswordCoding.h"
#include "core/RegistryManager.h"
#include "core/StrBin.h"
#include "platform/RegistryData.h"
#include "platform/RegistryStore.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <stdio.h>
#include <stdlib.h>

namespace
{
   using namespace Qel::Win32;

   // The low three bits of a record's first byte index this table, so the order of the entries
   // decides which value a given input sets.
   char const *const names[] = {"WorkDir", "Count", "Flag", "Languages", "Language", "PasswordKey", "Blob", "Other"};
   char const *const keys[] = {
      "SOFTWARE\\Brenmoor Instruments", "SOFTWARE\\Brenmoor Instruments\\FuzzProduct",
      "SOFTWARE\\Brenmoor Instruments\\FuzzProduct\\2.6", "SOFTWARE\\Elsewhere"};

   std::string const &store_path()
   {
      // The lambda runs once, at the first call. Both environment changes come before the first
      // registry call so that the store is made under the fresh temporary folder. The string is
      // never deleted, so the returned reference holds until the process ends.
      static std::string const *rtn = [] {
         char pattern[] = "/tmp/fuzz-registry-XXXXXX";
         if(::mkdtemp(pattern) == nullptr)
            std::abort();
         ::setenv("XDG_CONFIG_HOME", pattern, 1);
         ::unsetenv("QEL_PASSWORD_KEY");
         platform::RegKey key;
         // makes the store's folder
         if(platform::reg_create_key(platform::Hive::local_machine, "SOFTWARE", key) != 0)
            std::abort();
         return new std::string(platform::registry_store_path(platform::Hive::local_machine));
      }();
      return *rtn;
   }

   void replace_store(std::string const &text)
   {
      // The inner block closes the stream, and so flushes the text, before the rename. The
      // temporary file lies beside the store, so the rename replaces the store whole instead of
      // leaving it half written.
      std::string const temp = store_path() + ".fuzz";
      {
         std::ofstream out(temp, std::ios::binary | std::ios::trunc);
         out << text;
      }
      if(std::rename(temp.c_str(), store_path().c_str()) != 0)
         std::abort();
   }

   void check_text(Qel::StrAsc const &text)
   {
      // A length of exactly 260 passes. A zero byte inside the counted length aborts, since the
      // text would then end early for readers of c_str().
      if(text.length() > 260 || std::memchr(text.c_str(), 0, text.length()) != nullptr)
         std::abort();
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size > 8192)
      return 0;
   platform::RegistryData hive;
   static platform::RegType const types[] = {platform::RegType::string, platform::RegType::dword, platform::RegType::binary};
   for(std::size_t at = 0; at + 2 <= size;)
   {
      std::uint8_t const pick = data[at];
      // Doubling lets one byte reach lengths up to 510, past the 260 that the checks below allow.
      // A record cut short by the end of the input keeps what is left.
      std::size_t length = data[at + 1] * 2u;
      at += 2;
      if(length > size - at)
         length = size - at;
      std::string value(reinterpret_cast<char const *>(data + at), length);
      at += length;
      // The bit fields for type and key overlap. For example, 41 gives type 5 % 3 = 2 (binary),
      // key 41 >> 5 = 1 and name 41 % 8 = 1, a binary Count under the second key.
      platform::RegType const type = types[(pick >> 3) % 3];
      // A dword is held as exactly four bytes: shorter data is filled with zero bytes, longer data
      // is cut.
      if(type == platform::RegType::dword)
         value.resize(4);
      hive.set_value(keys[(pick >> 5) % 4], names[pick % 8], type, value);
   }
   replace_store(hive.format());

   RegistryManager manager("FuzzProduct", "2.06");
   std::int32_t signed_value = -1;
   std::uint32_t unsigned_value = 7;
   bool flag = true;
   manager.read_dword(signed_value, "Count", HKEY_LOCAL_MACHINE);
   manager.read_dword(unsigned_value, "Blob", HKEY_LOCAL_MACHINE);
   manager.read_bool(flag, "Flag", HKEY_LOCAL_MACHINE);
   Qel::StrAsc text;
   check_text(manager.read_string(text, "Languages", HKEY_LOCAL_MACHINE));
   Qel::StrAsc work;
   manager.get_work_dir(work);
   // Whatever WorkDir holds, even nothing, the folder must come back non-empty and ending in a
   // slash.
   if(work.length() == 0 || work.last() != '/')
      std::abort();

   Qel::StrAsc direct;
   read_registry_string(direct, "Languages", HKEY_LOCAL_MACHINE);
   check_text(direct);
   read_registry_dword(unsigned_value, "Language", HKEY_LOCAL_MACHINE);
   Qel::StrBin bytes;
   read_registry_bytes(bytes, "Blob", "SOFTWARE\\Elsewhere", HKEY_LOCAL_MACHINE);
   if(bytes.length() > 260)
      std::abort();
   Qel::StrAsc const key = Qel::password_key_setting();
   if(key.length() != 8)
      std::abort();
   return 0;
}
