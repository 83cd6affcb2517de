/*
 * Edits an IPv6 address and, for components that have one, its network size in a single address
 * field. Text comes from the component's own formatting; store() runs its checks before it writes,
 * so each refusal is an exception that leaves the component as it was. The address and the size
 * are taken from the field separately and then set together.
 */
#include "settings/panel/paneltunewright2/IpAddr6Editor.h"

#include "settings/panel/MyIp6AddressCtrl.h"
#include "settings/panel/logic/AddressText.h"

#include "settings/components/settingcomp/CompIpAddr6.h"

#include "core/OStrAscStream.h"
#include "core/wx/OwxStringStream.h"

#include <optional>
#include <stdexcept>

#include <sys/socket.h>

namespace PanelTunewright2
{
   IpAddr6Editor::IpAddr6Editor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_):
      TextFieldEditorBase(panel_, setting_, comp_, comp_pos_)
   { }

   // The static cast relies on make_control() creating no other kind of field.
   MyIp6AddressCtrl *IpAddr6Editor::get_control() const
   { return static_cast<MyIp6AddressCtrl *>(control); }

   MyTextCtrl *IpAddr6Editor::make_control(wxWindow *parent)
   {
      return new MyIp6AddressCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "text");
   }

   wxString IpAddr6Editor::value_text()
   {
      Qel::OStrAscStream text;
      component().format(text, true);
      return make_wxString(text.str());
   }

   void IpAddr6Editor::store()
   {
      // The wider type is needed for set_address(), which takes the size too; a component of
      // another class makes the reference cast throw std::bad_cast.
      auto &target = dynamic_cast<Qel::Prydon::SettingComp::CompIpAddr6 &>(component());
      // Tested before get_address(), so an address is only taken from a field that calls itself
      // valid.
      if(!get_control()->is_valid())
         throw std::invalid_argument(target.get_name().c_str());
      Qel::SocketAddress const address = get_control()->get_address();
      if(address.get_family() != AF_INET6)
         throw std::invalid_argument("invalid socket address");
      // A size typed after "/" is kept when the component has one.
      std::optional<std::uint32_t> size;
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompIpAddr6Desc> const desc(target.get_desc());
      // For a component without a network size, size stays empty and the text is not searched for
      // one.
      if(desc->get_include_net_size())
      {
         // the refusal names the component, as every other one does
         try
         {
            size = ipv6_net_size_part(get_control()->GetValue().utf8_string());
         }
         catch(std::invalid_argument const &)
         {
            throw std::invalid_argument(target.get_name().c_str());
         }
      }
      // An empty size puts the component's present one back: with 64 held, a typed /48 stores 48,
      // and no size found stores 64 again.
      target.set_address(address, size.value_or(target.get_net_size()));
      // Marked last, so that a throw above does not leave an unchanged component marked.
      target.set_changed(true);
   }
}
