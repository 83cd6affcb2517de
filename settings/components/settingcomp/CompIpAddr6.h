#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_COMPIPADDR6_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_COMPIPADDR6_H

#include "settings/components/settingcomp/CompBase.h"
#include "settings/components/settingcomp/CompIpAddr6Desc.h"

#include "core/SocketAddress.h"

#include <cstdint>

namespace Qel::Prydon::SettingComp
{
   // An IPv6 address and a network prefix length (64 until set). The text
   // is the address in hexadecimal groups, then "/" and the size when the
   // description includes it.
   class CompIpAddr6: public CompBase
   {
   public:
      explicit CompIpAddr6(SharedPtr<DescBase> const &desc_);

      void read(SharedPtr<Message> const &message) override;
      void write(SharedPtr<Message> const &message) override;
      void format_wide(std::wostream &out, bool for_display) const override;
      void format(std::ostream &out, bool for_display) const override;
      // Hexadecimal digits and ":" up to any other character; "/" and a
      // size when the size is part of the value. std::invalid_argument
      // "invalid IPv6 address" or "invalid network size specified", or the
      // resolver's exception.
      void input(std::istream &in, bool for_display) override;
      void copy(CompBase const &other) override;

      SocketAddress const &get_address() const
      { return address; }
      void set_address(SocketAddress const &address_)
      { address = address_; }
      // Both, as an editor stores them; std::invalid_argument "invalid
      // network size specified" above 128, the component then unchanged.
      void set_address(SocketAddress const &address_, std::uint32_t net_size_);
      std::uint32_t get_net_size() const
      { return net_size; }

   protected:
      StrAsc text() const;

      SocketAddress address;
      std::uint32_t net_size;
      SharedPtr<CompIpAddr6Desc> typed_desc;
   };
}

#endif
