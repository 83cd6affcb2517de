#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_PEMTEXTS_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_PEMTEXTS_H

#include "core/StrAsc.h"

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
}

#endif
