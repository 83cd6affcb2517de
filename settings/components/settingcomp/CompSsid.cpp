/*
 * Moves a network name between messages, text and its description's attributes. The name is kept
 * at whatever length it arrives, and the limit is applied when it is written to a message. Both
 * input methods can set the changed mark, while read and copy leave it alone.
 */
#include "settings/components/settingcomp/CompSsid.h"

#include "settings/components/settingcomp/AttributeReads.h"
#include "settings/components/settingcomp/Conversions.h"

#include "settings/components/Message.h"

#include "core/xml/Element.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <stdexcept>

namespace Qel::Prydon::SettingComp
{
   namespace
   {
      // Compared with length() in write, the one place that enforces it.
      std::uint32_t const longest_ssid = 32;
   }

   SharedPtr<CompBase> CompSsidDesc::make_component(SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &)
   { return SharedPtr<CompBase>(new CompSsid(self)); }

   void CompSsidDesc::read_xml(Xml::Element &elem, StrAsc const &folder)
   {
      // Must keep the order of the names below, which follow the common ones.
      enum: std::uint32_t { pick_attr = common_attr_count, ssid_pos_attr, dbm_pos_attr, encrypted_pos_attr };
      static AttributeNames const names(common_names(), { "pick", "ssid-pos", "dbm-pos", "encrypted-pos" });
      AttributeReads const attrs(elem, names);
      read_common(elem, attrs, folder);
      pick_id = attrs.number<std::uint16_t>(pick_attr);
      ssid_pos = attrs.number<std::uint32_t>(ssid_pos_attr);
      dbm_pos = attrs.number<std::uint32_t>(dbm_pos_attr);
      encrypted_pos = attrs.number<std::uint32_t>(encrypted_pos_attr);
   }

   CompSsid::CompSsid(SharedPtr<DescBase> const &desc_):
      CompBase(desc_),
      typed_desc(desc_)
   { }

   void CompSsid::read(SharedPtr<Message> const &message)
   {
      Message &m = *message;
      StrAsc temp;
      m.read_str(temp);
      ssid = temp;
   }

   void CompSsid::write(SharedPtr<Message> const &message)
   {
      // Shortening alters the stored name itself, so after a write the text forms show the
      // shortened name too.
      Message &m = *message;
      if(ssid.length() > longest_ssid)
         ssid.cut(Conversions::utf8_cut_length(ssid, longest_ssid));
      m.add_str(ssid.c_str());
   }

   void CompSsid::format_wide(std::wostream &out, bool for_display) const
   {
      out << ssid;
      // The plain form ends its name with a newline; the display form is the bare name.
      if(!for_display)
         out << L'\n';
   }

   void CompSsid::format(std::ostream &out, bool for_display) const
   {
      out << ssid;
      if(!for_display)
         out << '\n';
   }

   // Takes the rest of the stream, so spaces inside a name survive, then trims the right end. The
   // mark is set even if the name is the same.
   void CompSsid::input(std::istream &in, bool)
   {
      StrAsc temp;
      Conversions::read_rest(in, temp, UINT32_MAX);
      Conversions::trim_right(temp);
      ssid = temp;
      changed = true;
   }

   StrAsc CompSsid::format_str() const
   { return ssid; }

   void CompSsid::input_str(StrAsc const &text)
   {
      // Unlike input, an equal name returns early and does not count as a change.
      if(ssid.compare(text.c_str(), text.length(), false) == 0)
         return;
      ssid = text;
      changed = true;
   }

   void CompSsid::copy(CompBase const &other)
   {
      // A component of another kind is ignored without error, and this name stays.
      if(auto const *source = dynamic_cast<CompSsid const *>(&other))
         ssid = source->ssid;
   }
}
