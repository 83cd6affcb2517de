/*
 * Turns passwords into lower-case hex text and back through one shared Blowfish codec. Both
 * directions fetch it from password_codec, which reads the key setting and builds the codec under
 * a lock when none is cached. A change of the setting therefore has no effect until
 * reset_password_codec drops the cached codec.
 */
#include "core/PasswordCoding.h"

#include "core/Ascii.h"
#include "core/Blowfish.h"
#include "core/ConfiguredKey.h"
#include "core/SecureString.h"
#include "core/StrBin.h"
#include "platform/Mutex.h"

#include <cstdlib>
#include <memory>

#include <string.h>

namespace Qel
{
   namespace
   {
      char const default_password_key[] = "K2WM5RQX";

      bool is_valid_password_key(StrAsc const &key)
      {
         if(key.length() != 8)
            return false;
         for(std::uint32_t i = 0; i < key.length(); ++i)
         {
            char const c = key.c_str()[i];
            if(!Ascii::is_upper(c) && !Ascii::is_digit(c))
               return false;
         }
         return true;
      }

      // The codec, keyed on first use. Several threads may ask at the same
      // moment: the lock makes one of them key it. A reset gives the next
      // caller a fresh one while earlier callers finish with theirs.
      struct CodecCache
      {
         platform::Mutex lock;
         std::shared_ptr<Blowfish const> codec QEL_GUARDED_BY(lock);
      };

      CodecCache &codec_cache()
      {
         // Allocated once and not deleted, so the cache still exists for code that runs while
         // statics are being destroyed.
         static CodecCache *const rtn = new CodecCache;
         return *rtn;
      }

      std::shared_ptr<Blowfish const> password_codec()
      {
         CodecCache &cache = codec_cache();
         platform::LockGuard guard(cache.lock);
         if(!cache.codec)
         {
            // The key is read with the lock held, so nothing called from here may ask for the
            // codec or reset it.
            StrAsc const key(password_key_setting());
            cache.codec = std::make_shared<Blowfish const>(key.c_str(), key.length());
         }
         // The copy of the pointer is made under the lock and keeps the codec alive for its
         // caller, even past a reset.
         return cache.codec;
      }
   }

   StrAsc password_key_setting()
   {
      // The key itself is never traced: it is what keeps stored passwords
      // from being read at a glance.
      return configured_key(
         "PasswordKey", "QEL_PASSWORD_KEY", default_password_key, is_valid_password_key,
         "8 upper-case letters or digits");
   }

   void reset_password_codec()
   {
      CodecCache &cache = codec_cache();
      platform::LockGuard guard(cache.lock);
      cache.codec.reset();
   }

   char const *encode_password(StrAsc &out, StrUni const &password)
   {
      StrAsc utf8;
      password.to_utf8(utf8);
      StrBin enciphered;
      password_codec()->encrypt(enciphered, utf8.c_str(), utf8.length(), false);
      // The plain UTF-8 copy is needed no longer once it is enciphered.
      SecureString::wipe(utf8);
      out.clear();
      for(std::uint32_t i = 0; i < enciphered.length(); ++i)
      {
         // High half first, the order decode_password expects: byte 0x4a becomes "4a".
         unsigned char const b = enciphered.contents()[i];
         out.append_char(Ascii::lower_hex_digits[b >> 4]);
         out.append_char(Ascii::lower_hex_digits[b & 0x0f]);
      }
      return out.c_str();
   }

   char const *decode_password(StrAsc &out, StrAsc const &text)
   {
      StrBin bytes;
      // Holds the first digit of a pair, or -1 between pairs. For "4a", 4 waits here until 4 * 16
      // + 10 gives 74. A last digit without a partner is dropped.
      int high = -1;
      for(std::uint32_t i = 0; i < text.length(); ++i)
      {
         char const c = text.c_str()[i];
         int const digit = Ascii::hex_value(c);
         if(digit < 0)
            continue;
         if(high < 0)
            high = digit;
         else
         {
            bytes.append(static_cast<unsigned char>(high * 16 + digit));
            high = -1;
         }
      }
      StrBin plain;
      password_codec()->decrypt(plain, bytes.contents(), bytes.length(), false);
      std::uint32_t end = 0;
      while(end < plain.length() && plain.contents()[end] != 0)
         ++end;
      // The input text has been read completely by now, so out may be the same string as text.
      out.clear();
      out.append(reinterpret_cast<char const *>(plain.contents()), end);
      ::explicit_bzero(plain.contents(), plain.capacity());
      return out.c_str();
   }
}
