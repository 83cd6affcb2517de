#ifndef TESTSUPPORT_DIGEST_H
#define TESTSUPPORT_DIGEST_H

#include "core/MD5.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace testsupport
{
   // The MD5 digest of the bytes in lower-case hexadecimal: results recorded
   // once and compared in later runs (tests link core, which has MD5).
   inline std::string md5_hex(void const *bytes, std::size_t count)
   {
      Qel::MD5_CTX context;
      Qel::MD5Init(&context);
      Qel::MD5Update(&context, bytes, static_cast<std::int32_t>(count));
      unsigned char digest[16];
      Qel::MD5Final(&context, digest);
      static char const hex[] = "0123456789abcdef";
      std::string rtn;
      for(unsigned char const b : digest)
      {
         rtn += hex[b >> 4];
         rtn += hex[b & 15];
      }
      return rtn;
   }

   inline std::string md5_hex(std::string const &bytes)
   { return md5_hex(bytes.data(), bytes.size()); }
}

#endif
