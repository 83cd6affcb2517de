/*
 * Describes a private key setting: the constructor fixes the type code, read_xml fills the
 * description from its element, and make_component then builds a component for it.
 */
#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_TLSKEYDESC_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_TLSKEYDESC_H

#include "settings/components/settingcomp/DescBase.h"

namespace Qel::Prydon::SettingComp
{
   // A "tls-private-key"; "requires-der" sends the key's bytes instead of
   // its PEM text.
   class TlsKeyDesc: public DescBase
   {
   public:
      // requires_der starts false, so a description that has read no XML asks for PEM text.
      TlsKeyDesc():
         DescBase(type_tls_private_key),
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
