#ifndef CORE_PASSWORDCODING_H
#define CORE_PASSWORDCODING_H

#include "core/StrAsc.h"
#include "core/StrUni.h"

// How passwords are kept in files: the key policy and the coding, over the
// Blowfish cipher of core/Blowfish.h.
namespace Qel
{
   // The key of the library's password codec: the value "PasswordKey" of
   // the maker's key in HKEY_LOCAL_MACHINE, else the environment variable
   // QEL_PASSWORD_KEY, else "K2WM5RQX". A value that is not exactly 8
   // upper-case letters or digits is ignored with a trace line. The codec
   // reads this once, on the first password it codes (again after a reset).
   StrAsc password_key_setting();

   // Forgets the keyed codec, so that the next password is coded with the
   // key setting as it stands then. For tests, which change the setting.
   void reset_password_codec();

   // Obfuscates a password for storage: its UTF-8 bytes enciphered with the
   // library's password key and written as lower-case hex digits. Both fill
   // out and return its text. This hides a password from a casual glance;
   // it does not protect it from anyone who has the key.
   char const *encode_password(StrAsc &out, StrUni const &password);

   // Reads the hex digits of the text (anything else is skipped), deciphers
   // them and gives the bytes before the first zero byte: the password's
   // UTF-8 form.
   char const *decode_password(StrAsc &out, StrAsc const &text);
}

#endif
