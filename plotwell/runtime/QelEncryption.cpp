/*
 * Wraps the Nettle Blowfish cipher for two uses: single blocks given as two 32-bit halves, and
 * passwords kept as byte strings. Both pass through Block, which lays the halves out as the
 * big-endian bytes the library takes; the password path first reads its halves in little-endian
 * order. A state has to be keyed by Blowfish_Init before a block goes through it. The password
 * functions share one state that is keyed when first needed.
 */
#include "plotwell/runtime/QelEncryption.h"

#include "plotwell/runtime/PasswordKey.h"
#include "plotwell/runtime/Trace.h"

#include <nettle/blowfish.h>

#include <stdexcept>
#include <vector>

namespace Plotwell
{
   TBlowfishState::TBlowfishState(): context(std::make_unique<blowfish_ctx>()) {}

   TBlowfishState::~TBlowfishState() = default;

   void Blowfish_Init(TBlowfishState &State, unsigned char const *Key, std::size_t KeyLength)
   {
      // A length of zero has to be refused here: the padding loop below would add nothing and
      // never end.
      if(KeyLength == 0 || KeyLength > BLOWFISH_MAX_KEY_SIZE)
         throw std::invalid_argument("A Blowfish key has 1 to 56 bytes.");
      // The schedule reads the key cyclically: repeating a short key until it
      // is long enough for the library keeps the same schedule.
      std::vector<std::uint8_t> key(Key, Key + KeyLength);
      // Only whole copies are appended, so the cyclic order holds: a 3-byte key grows to 6, then 9
      // bytes. The copies come from Key because inserting a vector's own range into itself is not
      // allowed.
      while(key.size() < BLOWFISH_MIN_KEY_SIZE)
         key.insert(key.end(), Key, Key + KeyLength);
      // Its weak-key answer changes nothing: every key is used as given.
      static_cast<void>(blowfish_set_key(State.Context(), key.size(), key.data()));
   }

   namespace
   {
      void PutBig(std::uint8_t *out, std::uint32_t value) noexcept
      {
         out[0] = static_cast<std::uint8_t>(value >> 24);
         out[1] = static_cast<std::uint8_t>(value >> 16);
         out[2] = static_cast<std::uint8_t>(value >> 8);
         out[3] = static_cast<std::uint8_t>(value);
      }

      std::uint32_t GetBig(std::uint8_t const *in) noexcept
      {
         // Without the casts a byte would be promoted to a signed int, and a first byte of 128 or
         // more would not fit after the shift by 24.
         return std::uint32_t(in[0]) << 24 | std::uint32_t(in[1]) << 16 | std::uint32_t(in[2]) << 8 | in[3];
      }

      // Taking the cipher as a parameter lets one body serve both directions. The halves are read
      // and then overwritten with the result.
      template<typename Cipher>
      void Block(Cipher cipher, TBlowfishState const &State, std::uint32_t &Left, std::uint32_t &Right) noexcept
      {
         std::uint8_t block[BLOWFISH_BLOCK_SIZE];
         PutBig(block, Left);
         PutBig(block + 4, Right);
         cipher(State.Context(), sizeof block, block, block);
         Left = GetBig(block);
         Right = GetBig(block + 4);
      }

      // Stored passwords keep each half in little-endian order.
      template<typename Cipher>
      void StoredBlock(Cipher cipher, TBlowfishState const &State, char *bytes) noexcept
      {
         auto *b = reinterpret_cast<unsigned char *>(bytes);
         // Bytes 01 02 03 04 become 0x04030201, which PutBig hands to the cipher as 04 03 02 01.
         // The loop below reverses the order again on the way back.
         auto left = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
         auto right = std::uint32_t(b[4]) | std::uint32_t(b[5]) << 8 | std::uint32_t(b[6]) << 16 | std::uint32_t(b[7]) << 24;
         Block(cipher, State, left, right);
         for(int i = 0; i < 4; ++i)
         {
            b[i] = static_cast<unsigned char>(left >> (8 * i));
            b[4 + i] = static_cast<unsigned char>(right >> (8 * i));
         }
      }

      struct TPasswordCipher: TBlowfishState
      {
         TPasswordCipher()
         {
            // Neither the key nor any password is ever traced.
            CustomTrace("Trace", "QelEncryption_Initialization_begin");
            Blowfish_Init(*this, PasswordKey, sizeof PasswordKey);
            CustomTrace("Trace", "QelEncryption_Initialization_end");
         }
      };

      TBlowfishState const &PasswordCipher()
      {
         // A local static is built once even when several threads arrive together; the others wait
         // until the key schedule is ready.
         static TPasswordCipher const cipher;
         return cipher;
      }
   }

   void Blowfish_Encrypt(TBlowfishState const &State, std::uint32_t &Left, std::uint32_t &Right) noexcept
   {
      Block(blowfish_encrypt, State, Left, Right);
   }

   void Blowfish_Decrypt(TBlowfishState const &State, std::uint32_t &Left, std::uint32_t &Right) noexcept
   {
      Block(blowfish_decrypt, State, Left, Right);
   }

   std::string EncryptPassword(std::string const &Data)
   {
      // Empty data still takes one block; 8 bytes take one, 9 take two and 16 take two.
      auto blocks = Data.size() <= 8 ? 1 : (Data.size() - 1) / 8 + 1;
      std::string result = Data;
      result.resize(blocks * 8, '\0');
      auto const &cipher = PasswordCipher();
      for(std::size_t i = 0; i < blocks; ++i)
         StoredBlock(blowfish_encrypt, cipher, result.data() + 8 * i);
      return result;
   }

   std::string DecryptPassword(std::string const &Data)
   {
      // Without this test the padding below would make a block of zeros out of nothing and
      // decipher it.
      if(Data.empty())
         return {};
      std::string result = Data;
      if(result.size() < 8)
         result.resize(8, '\0');
      auto const &cipher = PasswordCipher();
      // The division drops a partial block: with 12 bytes only the first 8 are deciphered.
      for(std::size_t i = 0; i < result.size() / 8; ++i)
         StoredBlock(blowfish_decrypt, cipher, result.data() + 8 * i);
      return GetValidCharacters(result);
   }

   // Cuts the zero padding off a deciphered password: "abc" was stored with five zeros behind it
   // and ends at the first of them. The unsigned cast keeps bytes from 128 up, as in UTF-8 text,
   // from counting as negative where char is signed.
   std::string GetValidCharacters(std::string const &Data)
   {
      std::size_t end = 0;
      while(end < Data.size() && static_cast<unsigned char>(Data[end]) >= 32)
         ++end;
      return Data.substr(0, end);
   }
}
