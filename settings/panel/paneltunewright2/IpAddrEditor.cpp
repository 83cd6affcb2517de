/*
 * Edits an IPv4 address held as one 32-bit number, using the component's formatting for display
 * and the address field's own check and conversion for storing.
 */
#include "settings/panel/paneltunewright2/IpAddrEditor.h"

#include "settings/panel/MyIpAddressCtrl.h"

#include "core/OStrAscStream.h"
#include "core/wx/OwxStringStream.h"

#include <stdexcept>

namespace PanelTunewright2
{
   IpAddrEditor::IpAddrEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_):
      TextFieldEditorBase(panel_, setting_, comp_, comp_pos_)
   { }

   // The static cast holds because make_control() creates this class and no other.
   MyIpAddressCtrl *IpAddrEditor::get_control() const
   { return static_cast<MyIpAddressCtrl *>(control); }

   MyTextCtrl *IpAddrEditor::make_control(wxWindow *parent)
   {
      return new MyIpAddressCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "text");
   }

   wxString IpAddrEditor::value_text()
   {
      Qel::OStrAscStream text;
      component().format(text, true);
      return make_wxString(text.str());
   }

   void IpAddrEditor::store()
   {
      Qel::Prydon::SettingComp::CompBase &target = component();
      // The exception carries the component's name and comes before the write, so a refused text
      // keeps the old address.
      if(!get_control()->is_valid())
         throw std::invalid_argument(target.get_name().c_str());
      target.set_uint4(get_control()->get_address());
   }
}
