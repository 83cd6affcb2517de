#ifndef CORE_BLOWFISH_H
#define CORE_BLOWFISH_H

#include "core/StrBin.h"

#include <cstdint>

namespace Qel
{
   // The Blowfish block cipher (64-bit blocks, 16 rounds) with an ECB
   // wrapper over byte buffers. Once constructed it is only read, so one
   // keyed object may serve several threads at once.
   class Blowfish
   {
   public:
      // The key must not be empty; bytes beyond the 72nd are never used.
      Blowfish(void const *key, std::uint32_t key_length);
      virtual ~Blowfish();
      Blowfish(Blowfish const &) = delete;
      Blowfish &operator=(Blowfish const &) = delete;

      void encipher_block(std::uint32_t &left, std::uint32_t &right) const;
      void decipher_block(std::uint32_t &left, std::uint32_t &right) const;

      // ECB over the buffer, the last block filled up with zero bytes; out
      // is replaced and ends up a multiple of 8 bytes long. Each block's
      // halves are read little-endian, or big-endian with the flag set.
      void encrypt(StrBin &out, void const *data, std::uint32_t length, bool big_endian) const;
      void decrypt(StrBin &out, void const *data, std::uint32_t length, bool big_endian) const;

   private:
      std::uint32_t round_function(std::uint32_t x) const;
      template<class Subkey>
      void rounds(std::uint32_t &left, std::uint32_t &right, Subkey subkey) const;
      void crypt(StrBin &out, void const *data, std::uint32_t length, bool big_endian, bool enciphering) const;

      std::uint32_t *p_array;
      std::uint32_t *s_boxes;   // four boxes of 256 words, one after another
   };

   // n rounded up to the next multiple of 8.
   std::uint32_t blowfish_padded_length(std::uint32_t n);
}

#endif
