/*
 * Turns a short text into hexadecimal digits of nonce, cipher text and tag with AES-256-GCM, and
 * back. Both directions fetch the key from its file on every call, and whichever call comes first
 * makes that file when there is none. The key is not cached, so the file is the only state between
 * calls. Protecting reports failure by an exception, unprotecting by an empty optional.
 */
#include "platform/DataProtection.h"

#include "platform/UserDirs.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
   namespace
   {
      constexpr std::size_t key_size = 32;
      constexpr std::size_t nonce_size = 12;
      constexpr std::size_t tag_size = 16;
      // A protected value is the protection of a short text (a password).
      constexpr std::size_t max_text = 64 * 1024;

      using Bytes = std::vector<unsigned char>;
      using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

      // False means only that the file could not be opened, which the_key answers by making one. A
      // file that opens but fails a test throws instead, so an unfit key is never replaced
      // silently.
      bool read_key(std::string const &path, Bytes &key)
      {
         int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
         if(fd < 0)
            return false;
         struct stat info{};
         // Tests the open descriptor, not the path, so that the file examined is the file read.
         // Mode 0640 fails, since 0640 & 077 leaves 040.
         bool good = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() &&
            (info.st_mode & 077) == 0 && info.st_size == static_cast<off_t>(key_size);
         key.assign(key_size, 0);
         good = good && ::read(fd, key.data(), key_size) == static_cast<ssize_t>(key_size);
         ::close(fd);
         if(!good)
            throw std::runtime_error("the key file " + path + " is not a key of this user's");
         return true;
      }

      // Made whole under another name and linked into place, so that a
      // reader never sees half a key and racing makers keep the first.
      void make_key(std::string const &path)
      {
         Bytes key(key_size);
         if(RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
            throw std::runtime_error("no random key can be made");
         std::string const temporary = path + "." + std::to_string(::getpid()) + ".new";
         int const fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
         if(fd < 0)
            throw std::runtime_error("the key file " + path + " cannot be made");
         // Synced before it is linked, so the final name does not appear ahead of the key's bytes.
         bool const written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
         ::close(fd);
         // EEXIST means another maker linked its key first; that one stays and the caller reads it
         // back.
         if(written && ::link(temporary.c_str(), path.c_str()) != 0 && errno != EEXIST)
         {
            ::unlink(temporary.c_str());
            throw std::runtime_error("the key file " + path + " cannot be made");
         }
         ::unlink(temporary.c_str());
         if(!written)
            throw std::runtime_error("the key file " + path + " cannot be written");
      }

      Bytes the_key()
      {
         std::string const path = data_protection_key_path();
         ::mkdir(config_directory().c_str(), 0700);
         Bytes key;
         if(!read_key(path, key))
         {
            make_key(path);
            // Reads the file even after making one, because the key in place may be another
            // process's. A symbolic link at the path ends here: O_NOFOLLOW refuses it, the link
            // call finds the name taken, and this second read fails too.
            if(!read_key(path, key))
               throw std::runtime_error("the key file " + path + " cannot be read");
         }
         return key;
      }

      char const hex_digits[] = "0123456789abcdef";

      int hex_value(char ch)
      {
         if(ch >= '0' && ch <= '9')
            return ch - '0';
         if(ch >= 'a' && ch <= 'f')
            return ch - 'a' + 10;
         if(ch >= 'A' && ch <= 'F')
            return ch - 'A' + 10;
         return -1;
      }
   }

   std::string data_protection_key_path()
   { return config_directory() + "/qel-data-protection.key"; }

   std::string protect_data(std::string const &clear)
   {
      if(clear.size() > max_text)
         throw std::runtime_error("the text is too long to protect");
      Bytes const key = the_key();
      // Five clear bytes take 12 + 5 + 16 = 33 bytes here and 66 digits in the result.
      Bytes out(nonce_size + clear.size() + tag_size);
      // A fresh nonce for each call: GCM loses its protection when one key meets the same nonce
      // twice.
      if(RAND_bytes(out.data(), static_cast<int>(nonce_size)) != 1)
         throw std::runtime_error("no random nonce can be made");
      Context context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
      int length = 0;
      int final_length = 0;
      if(!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), out.data()) != 1 ||
         EVP_EncryptUpdate(context.get(), out.data() + nonce_size, &length,
            reinterpret_cast<unsigned char const *>(clear.data()), static_cast<int>(clear.size())) != 1 ||
         EVP_EncryptFinal_ex(context.get(), out.data() + nonce_size + length, &final_length) != 1 ||
         EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(tag_size),
            out.data() + nonce_size + clear.size()) != 1)
         throw std::runtime_error("the text cannot be protected");
      std::string rtn;
      rtn.reserve(out.size() * 2);
      for(unsigned char const byte: out)
      {
         rtn += hex_digits[byte >> 4];
         rtn += hex_digits[byte & 0xF];
      }
      return rtn;
   }

   std::optional<std::string> unprotect_data(std::string const &text)
   {
      // The shortest value is 56 digits, an empty text's nonce and tag. The check also keeps the
      // subtraction for clear_size from wrapping below zero.
      if(text.size() % 2 != 0 || text.size() < 2 * (nonce_size + tag_size) || text.size() > 2 * (max_text + nonce_size + tag_size))
         return std::nullopt;
      Bytes bytes(text.size() / 2);
      for(std::size_t i = 0; i < bytes.size(); ++i)
      {
         int const high = hex_value(text[2 * i]);
         int const low = hex_value(text[2 * i + 1]);
         if(high < 0 || low < 0)
            return std::nullopt;
         bytes[i] = static_cast<unsigned char>(high * 16 + low);
      }
      Bytes key;
      try
      {
         key = the_key();
      }
      catch(std::runtime_error const &)
      {
         return std::nullopt;
      }
      std::size_t const clear_size = bytes.size() - nonce_size - tag_size;
      // One spare byte, so the buffer has storage even for an empty text; the result leaves it
      // out.
      Bytes clear(clear_size + 1);
      Context context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
      int length = 0;
      int final_length = 0;
      // The tag must be set before the final call, which compares it; until that succeeds the
      // bytes in clear are unverified and must not be returned.
      if(!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), bytes.data()) != 1 ||
         EVP_DecryptUpdate(context.get(), clear.data(), &length, bytes.data() + nonce_size, static_cast<int>(clear_size)) != 1 ||
         EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tag_size),
            bytes.data() + nonce_size + clear_size) != 1 ||
         EVP_DecryptFinal_ex(context.get(), clear.data() + length, &final_length) != 1)
         return std::nullopt;
      return std::string(reinterpret_cast<char const *>(clear.data()), clear_size);
   }

   // Applies to the whole process, so one call early, before secrets are in memory, covers what
   // follows.
   bool keep_out_of_core_dumps() noexcept
   {
      return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
   }
}
