/*
 * Restricts typing to digits and dots, and sizes the field for the longest dotted address. The
 * text is checked or converted anew at each call, and completed when the focus leaves.
 */
#include "settings/panel/MyIpAddressCtrl.h"

#include "settings/panel/AddressFocus.h"
#include "settings/panel/TextFit.h"
#include "settings/panel/logic/AddressText.h"

#include "core/SocketAddress.h"

MyIpAddressCtrl::MyIpAddressCtrl(wxWindow *parent, wxWindowID id, wxString const &value, wxPoint const &pos,
   wxSize const &size, long style, wxValidator const &validator, wxString const &name):
   MyTextCtrl(parent, id, value, pos, size, style, validator, name)
{
   set_exclude_mode(false);
   add_filter_chars('0', '9');
   add_filter_chars('.', '.');
   fit_width_to(*this, "255.255.255.255");
}

bool MyIpAddressCtrl::is_valid() const
{
   return ipv4_text_valid(address_text_of(this), false);
}

// Converts the text as it stands, without consulting is_valid().
std::uint32_t MyIpAddressCtrl::get_address() const
{
   return Qel::inet_addr_to_uint4(address_text_of(this).c_str());
}

// Judges the text by the same rule and flag as is_valid().
void MyIpAddressCtrl::on_focus_lost(wxFocusEvent &event)
{
   complete_address_on_focus_loss(
      this, event, [](std::string const &text) { return ipv4_text_valid(text, false); },
      [](std::string const &text) { return complete_ipv4_text(text); });
}
