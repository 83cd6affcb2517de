#include "settings/components/settingcomp/PemTexts.h"

#include "settings/components/Message.h"

#include <stdexcept>

namespace Qel::Prydon::SettingComp::PemTexts
{
   StrAsc const rsa_key_begin("-----BEGIN RSA PRIVATE KEY-----");
   StrAsc const rsa_key_end("-----END RSA PRIVATE KEY-----");
   StrAsc const certificate_begin("-----BEGIN CERTIFICATE-----");
   StrAsc const certificate_end("-----END CERTIFICATE-----");
   StrAsc const begin_prefix("-----BEGIN ");
   StrAsc const proc_type_encrypted("Proc-Type: 4,ENCRYPTED");
   StrAsc const dek_info("DEK-Info: ");
   StrAsc const aes_256_cbc("AES-256-CBC");
   StrAsc const aes_128_cbc("AES-128-CBC");

   std::uint32_t find(StrBin const &bytes, StrAsc const &text, std::uint32_t start)
   { return bytes.find(text.c_str(), text.length(), start, true); }

   void add_block(Message &message, void const *bytes, std::uint32_t length, StrAsc const &name)
   {
      if(length > 65535)
         throw std::out_of_range(name.c_str());
      message.add_uint2(static_cast<std::uint16_t>(length), true);
      message.add_bytes(bytes, length, false);
   }
}
