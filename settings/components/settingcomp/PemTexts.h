#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_PEMTEXTS_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_PEMTEXTS_H

#include "core/StrAsc.h"
#include "core/StrBin.h"

#include <cstdint>

namespace Qel::Prydon
{
   class Message;
}

// The marker texts that the TLS components look for in PEM text; every
// search for them is exact.
namespace Qel::Prydon::SettingComp::PemTexts
{
   extern StrAsc const rsa_key_begin;
   extern StrAsc const rsa_key_end;
   extern StrAsc const certificate_begin;
   extern StrAsc const certificate_end;
   // What every PEM begin line starts with.
   extern StrAsc const begin_prefix;
   extern StrAsc const proc_type_encrypted;
   extern StrAsc const dek_info;
   extern StrAsc const aes_256_cbc;
   extern StrAsc const aes_128_cbc;

   // Where the text first stands in the bytes at or after start; the
   // bytes' length when it does not.
   std::uint32_t find(StrBin const &bytes, StrAsc const &text, std::uint32_t start = 0);

   // A 16-bit length, most significant byte first, then the bytes; a block
   // over 65535 bytes is std::out_of_range with the component's name,
   // before anything is added.
   void add_block(Message &message, void const *bytes, std::uint32_t length, StrAsc const &name);
}

#endif
