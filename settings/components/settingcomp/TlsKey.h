#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_TLSKEY_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_TLSKEY_H

#include "settings/components/settingcomp/CompBase.h"
#include "settings/components/settingcomp/TlsKeyDesc.h"

#include "core/StrAsc.h"
#include "core/StrBin.h"

namespace Qel::Prydon::SettingComp
{
   // An RSA private key, given as PEM text and kept as its DER bytes. An
   // encrypted key stays encrypted: its bytes and its DEK-Info header are
   // kept and written back, never decrypted.
   class TlsKey: public CompBase
   {
   public:
      // The longest block a message can carry behind its 16-bit length.
      static constexpr std::uint32_t max_block = 65535;

      explicit TlsKey(SharedPtr<DescBase> const &desc_);

      // A 16-bit length and the bytes: PEM text when they hold the key's
      // begin line, else DER.
      void read(SharedPtr<Message> const &message) override;
      // std::out_of_range (the name) when the block would not fit.
      void write(SharedPtr<Message> const &message) override;
      void format_wide(std::wostream &out, bool for_display) const override;
      void format(std::ostream &out, bool for_display) const override;
      // The whole rest of the stream as PEM text; empty text clears the
      // key. std::invalid_argument with one of the section's texts, or
      // std::out_of_range (the name) for text over 65535 bytes.
      void input(std::istream &in, bool for_display) override;
      StrAsc format_str() const override;
      void input_str(StrAsc const &text) override;
      void copy(CompBase const &other) override;

      Qel::StrBin const &get_content() const
      { return content; }
      StrAsc const &get_dek_info() const
      { return dek_info; }

   protected:
      void parse(Qel::StrBin const &buffer);

      Qel::StrBin content;
      SharedPtr<TlsKeyDesc> typed_desc;
      StrAsc dek_info;
   };
}

#endif
