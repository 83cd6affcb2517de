#ifndef CORE_MD5_H
#define CORE_MD5_H

#include <cstdint>

namespace Qel
{
   // RFC 1321 message digest, used by the challenge logon.
   struct MD5_CTX
   {
      std::uint32_t count_low;
      std::uint32_t count_high;
      std::uint32_t state[4];
      unsigned char buffer[64];
   };

   void MD5Init(MD5_CTX *context);

   // A length of 0 or less does nothing.
   void MD5Update(MD5_CTX *context, void const *bytes, std::int32_t length);

   // Pads, appends the bit count and writes the digest; the context is left
   // as it is.
   void MD5Final(MD5_CTX *context, unsigned char digest[16]);
}

#endif
