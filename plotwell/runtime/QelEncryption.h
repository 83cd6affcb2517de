#ifndef PLOTWELL_RUNTIME_QELENCRYPTION_H
#define PLOTWELL_RUNTIME_QELENCRYPTION_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct blowfish_ctx;

namespace Plotwell
{
   // One keyed Blowfish cipher: P-array and S-boxes.
   class TBlowfishState
   {
   public:
      TBlowfishState();
      ~TBlowfishState();
      TBlowfishState(TBlowfishState const &) = delete;
      TBlowfishState &operator=(TBlowfishState const &) = delete;

      blowfish_ctx *Context() const noexcept { return context.get(); }

   private:
      std::unique_ptr<blowfish_ctx> context;
   };

   // The published key schedule; the key bytes are taken cyclically, so
   // 1 to 56 bytes are accepted (std::invalid_argument otherwise).
   void Blowfish_Init(TBlowfishState &State, unsigned char const *Key, std::size_t KeyLength);
   // One block as two 32-bit halves, the left one the first published four bytes.
   void Blowfish_Encrypt(TBlowfishState const &State, std::uint32_t &Left, std::uint32_t &Right) noexcept;
   void Blowfish_Decrypt(TBlowfishState const &State, std::uint32_t &Left, std::uint32_t &Right) noexcept;

   // Stored passwords: zero-padded 8-byte blocks, each half little-endian,
   // enciphered one by one under the key the build fixes. Safe on any
   // thread; the cipher is keyed on first use and never changed.
   std::string EncryptPassword(std::string const &Data);
   // Whole blocks are deciphered (a shorter input as one zero-padded block),
   // bytes behind the last whole block stay; the result ends before the
   // first byte below 32.
   std::string DecryptPassword(std::string const &Data);
   std::string GetValidCharacters(std::string const &Data);
}

#endif
