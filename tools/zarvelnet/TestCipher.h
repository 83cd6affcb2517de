/*
 * XORs bytes with a repeating key and five repeating start bytes. Both directions go through
 * apply, which keeps no position between calls: each call begins again at the first key byte and
 * the first start byte, so messages can be handled in any order as long as initialise is not
 * called between the two directions.
 */
#ifndef TOOLS_ZARVELNET_TESTCIPHER_H
#define TOOLS_ZARVELNET_TESTCIPHER_H

#include "routerengine/CipherBase.h"

#include <cstdint>
#include <string>

namespace zarvelnet
{
   // A cipher for tests only: each byte XOR a key byte XOR a byte of the five
   // it was initialised with. Encryption and decryption are the same.
   class TestCipher: public Qel::Zarvel::CipherBase
   {
   public:
      // An empty key is replaced by a one-byte key, because apply takes its index modulo the key's
      // size.
      explicit TestCipher(std::string key_ = "zarvel", std::uint8_t code_ = 1, std::uint32_t max_body_ = 900):
         key(key_.empty() ? std::string(1, '\0') : key_),
         code(code_),
         max_body(max_body_)
      { }

      std::uint32_t get_max_body_len() override { return max_body; }
      void encrypt(Qel::StrBin &out, unsigned char const *bytes, std::uint32_t length) override { apply(out, bytes, length); }
      void decrypt(Qel::StrBin &out, unsigned char const *bytes, std::uint32_t length) override { apply(out, bytes, length); }
      std::uint8_t get_cipher_code() override { return code; }
      void initialise(unsigned char const *bytes, std::uint32_t length) override
      {
         // Missing bytes become zero and those past the fifth are ignored: {7, 9} gives 7, 9, 0,
         // 0, 0.
         for(std::uint32_t i = 0; i < 5; ++i)
            start[i] = i < length ? bytes[i] : 0;
         ++initialised;
      }

      std::uint32_t initialised = 0;

   private:
      void apply(Qel::StrBin &out, unsigned char const *bytes, std::uint32_t length)
      {
         // With a six-byte key, byte 7 uses key[1] and start[2], and the pattern repeats after 30
         // bytes.
         for(std::uint32_t i = 0; i < length; ++i)
            out.append(static_cast<unsigned char>(bytes[i] ^ static_cast<unsigned char>(key[i % key.size()]) ^ start[i % 5]));
      }

      std::string key;
      std::uint8_t code;
      std::uint32_t max_body;
      unsigned char start[5] = {};
   };
}

#endif
