#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_TLSCERTIFICATEDESC_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_TLSCERTIFICATEDESC_H

#include "settings/components/settingcomp/DescBase.h"

namespace Qel::Prydon::SettingComp
{
   // A "tls-certificate"; "requires-der" sends each certificate's bytes
   // instead of the PEM text.
   class TlsCertificateDesc: public DescBase
   {
   public:
      TlsCertificateDesc():
         DescBase(type_tls_certificate),
         requires_der(false)
      { }

      SharedPtr<CompBase> make_component(
         SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &previous) override;
      void read_xml(Xml::Element &elem, StrAsc const &folder) override;

      bool get_requires_der() const
      { return requires_der; }

   protected:
      bool requires_der;
   };
}

#endif
