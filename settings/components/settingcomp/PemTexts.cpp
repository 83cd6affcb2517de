#include "settings/components/settingcomp/PemTexts.h"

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
}
