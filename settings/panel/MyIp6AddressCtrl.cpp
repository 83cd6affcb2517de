/*
 * Restricts typing to the characters of an IPv6 address and prefix length, and sizes the field for
 * the longest such text. Validity checks, resolving and the completion on focus loss each read the
 * field's current text afresh, so no parsed address is stored.
 */
#include "settings/panel/MyIp6AddressCtrl.h"

#include "settings/panel/AddressFocus.h"
#include "settings/panel/TextFit.h"
#include "settings/panel/logic/AddressText.h"

#include "core/Trace.h"

#include <exception>
#include <string>

MyIp6AddressCtrl::MyIp6AddressCtrl(wxWindow *parent, wxWindowID id, wxString const &value, wxPoint const &pos,
   wxSize const &size, long style, wxValidator const &validator, wxString const &name):
   MyTextCtrl(parent, id, value, pos, size, style, validator, name)
{
   // With exclude mode off, the characters added below are the ones let in, not the ones kept out.
   set_exclude_mode(false);
   add_filter_chars('0', '9');
   add_filter_chars('a', 'f');
   add_filter_chars('A', 'F');
   add_filter_chars(':', ':');
   add_filter_chars('/', '/');
   SetMinSize(wxSize(200, -1));
   // a full address with a network size, as wide as the font makes it
   fit_width_to(*this, "0000:0000:0000:0000:0000:0000:0000:0000/128");
}

bool MyIp6AddressCtrl::is_valid() const
{
   return ipv6_text_valid(address_text_of(this), true);
}

Qel::SocketAddress MyIp6AddressCtrl::get_address() const
{
   Qel::SocketAddress rtn;
   // Cleared first, so that a failed or empty lookup returns the empty address.
   rtn.clear();
   try
   {
      // The prefix length is cut off before the lookup: fe80::1/64 is resolved as fe80::1.
      std::string const host(ipv6_address_part(address_text_of(this)));
      Qel::SocketAddress::addresses_type found;
      Qel::SocketAddress::resolve(found, host.c_str(), 0, false, false);
      if(!found.empty())
         rtn = found.front();
   }
   catch(std::exception &e)
   {
      // text that names no address gives the empty one, as the entry rule refuses it anyway
      Qel::trace("address not resolved: %s", e.what());
   }
   return rtn;
}

// The shared helper does the work; the first function judges the text, the second supplies its
// completed form.
void MyIp6AddressCtrl::on_focus_lost(wxFocusEvent &event)
{
   complete_address_on_focus_loss(
      this, event, [](std::string const &text) { return ipv6_text_valid(text, false); },
      [](std::string const &text) { return complete_ipv6_text(text); });
}
