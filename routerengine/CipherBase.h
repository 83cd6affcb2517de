#ifndef ROUTERENGINE_CIPHERBASE_H
#define ROUTERENGINE_CIPHERBASE_H

#include "core/StrBin.h"

#include <cstdint>

namespace Qel::Zarvel
{
   // A cipher of the encrypted message body. The router initialises it with
   // the body's first five bytes before each encryption or decryption.
   class CipherBase
   {
   public:
      virtual ~CipherBase() = default;

      // The largest plain body it takes.
      virtual std::uint32_t get_max_body_len() = 0;

      // Append the result to out.
      virtual void encrypt(Qel::StrBin &out, unsigned char const *bytes, std::uint32_t length) = 0;
      virtual void decrypt(Qel::StrBin &out, unsigned char const *bytes, std::uint32_t length) = 0;

      // 0 to 15, carried in the body beside the inner protocol.
      virtual std::uint8_t get_cipher_code() = 0;

      virtual void initialise(unsigned char const *bytes, std::uint32_t length) = 0;
   };
}

#endif
