#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_TLSCERTIFICATE_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_TLSCERTIFICATE_H

#include "settings/components/settingcomp/CompBase.h"
#include "settings/components/settingcomp/TlsCertificateDesc.h"

#include "core/StrBin.h"

#include <iosfwd>
#include <list>

namespace Qel::Prydon::SettingComp
{
   // A list of X.509 certificates (a certificate and its chain, say), given
   // as PEM text and kept as their DER bytes.
   class TlsCertificate: public CompBase
   {
   public:
      typedef std::list<Qel::StrBin> certificates_type;

      static constexpr std::uint32_t max_block = 65535;

      explicit TlsCertificate(SharedPtr<DescBase> const &desc_);

      // Blocks behind 16-bit lengths up to a length of 0: DER certificates,
      // or one block of PEM text.
      void read(SharedPtr<Message> const &message) override;
      // std::out_of_range (the name) when a block would not fit.
      void write(SharedPtr<Message> const &message) override;
      void format_wide(std::wostream &out, bool for_display) const override;
      void format(std::ostream &out, bool for_display) const override;
      void input(std::istream &in, bool for_display) override;
      StrAsc format_str() const override;
      void input_str(StrAsc const &text) override;
      void copy(CompBase const &other) override;

      // Replaces the list with the certificates of the PEM text, once the
      // whole text was read; std::invalid_argument with one of the
      // section's texts, std::out_of_range (the name) over 65535 bytes.
      void input_pem(std::istream &in);

      certificates_type const &get_certificates() const
      { return certificates; }

   protected:
      void parse(Qel::StrBin const &buffer);

      certificates_type certificates;
      SharedPtr<TlsCertificateDesc> typed_desc;
   };
}

#endif
