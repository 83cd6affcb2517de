#ifndef PLATFORM_DATAPROTECTION_H
#define PLATFORM_DATAPROTECTION_H

#include <optional>
#include <string>

namespace platform
{
   // Protects bytes so that only this user on this machine can read them
   // back: AES-256-GCM under a random key kept in a file of the user's
   // config folder, mode 0600, made once (processes starting together end up
   // with the same key). The protected form is hexadecimal digits of the
   // nonce, the cipher text and the tag. Throws std::runtime_error when no
   // key can be had.
   std::string protect_data(std::string const &clear);

   // The clear bytes; nothing for a value that was not protected under this
   // user's key, or was damaged, or is no such hexadecimal text.
   std::optional<std::string> unprotect_data(std::string const &text);

   // Where the key is kept.
   std::string data_protection_key_path();

   // Marks the process not dumpable, for a program that holds passwords: no
   // core file is written, and no process of another user may read its
   // memory. False when the system refused.
   bool keep_out_of_core_dumps() noexcept;
}

#endif
