#include "settings/components/settingcomp/TlsKey.h"

#include "settings/components/settingcomp/AttributeReads.h"
#include "settings/components/settingcomp/Conversions.h"
#include "settings/components/settingcomp/PemTexts.h"

#include "settings/components/Message.h"

#include "core/Base64.h"
#include "core/LocalStringLoader.h"
#include "core/OStrAscStream.h"
#include "core/xml/Element.h"

#include <istream>
#include <ostream>
#include <stdexcept>

namespace Qel::Prydon::SettingComp
{
   namespace
   {
      enum strings_id_type
      {
         strid_missing_footer = 1,
         strid_missing_encryption,
         strid_unsupported_encryption,
         strid_not_rsa_key
      };

      Qel::LocalStringLoader::default_type const rows[] = {
         { strid_missing_footer, "the PEM file has missing footer", nullptr, 0 },
         { strid_missing_encryption, "the PEM file is missing the encryption specification", nullptr, 0 },
         { strid_unsupported_encryption, "the encryption specified is not supported by this device", nullptr, 0 },
         { strid_not_rsa_key, "an RSA private key PEM file not specified", nullptr, 0 },
         { 0, nullptr, nullptr, 0 } };

      Qel::LocalStringLoader key_strings("ivratools", "1.9", "Qel::Prydon::SettingComp::TlsKey", rows);

      using PemTexts::find;

      char const *text_of(Qel::StrBin const &buffer, std::uint32_t start)
      { return reinterpret_cast<char const *>(buffer.contents()) + start; }
   }

   SharedPtr<CompBase> TlsKeyDesc::make_component(SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &)
   { return SharedPtr<CompBase>(new TlsKey(self)); }

   void TlsKeyDesc::read_xml(Xml::Element &elem, StrAsc const &folder)
   {
      static AttributeNames const names(common_names(), { "requires-der" });
      AttributeReads const attrs(elem, names);
      read_common(elem, attrs, folder);
      requires_der = attrs.boolean(common_attr_count, false);
   }

   TlsKey::TlsKey(SharedPtr<DescBase> const &desc_):
      CompBase(desc_),
      typed_desc(desc_)
   { }

   void TlsKey::read(SharedPtr<Message> const &message)
   {
      Message &m = *message;
      std::uint16_t const length = m.read_uint2(true);
      Qel::StrBin bytes;
      m.read_bytes(bytes, length, false);
      if(find(bytes, PemTexts::rsa_key_begin, 0) < bytes.length())
         parse(bytes);
      else
      {
         content = bytes;
         dek_info.cut(0);
      }
   }

   void TlsKey::write(SharedPtr<Message> const &message)
   {
      Message &m = *message;
      if(typed_desc->get_requires_der())
         PemTexts::add_block(m, content.contents(), content.length(), get_name());
      else
      {
         StrAsc const text = format_str();
         PemTexts::add_block(m, text.c_str(), text.length(), get_name());
      }
   }

   void TlsKey::format_wide(std::wostream &out, bool for_display) const
   {
      OStrAscStream text;
      format(text, for_display);
      out << text.str();
   }

   void TlsKey::format(std::ostream &out, bool) const
   {
      if(content.empty())
         return;
      out << PemTexts::rsa_key_begin << "\r\n";
      if(dek_info.length() > 0)
         out << PemTexts::proc_type_encrypted << "\r\n" << PemTexts::dek_info << dek_info << "\r\n\r\n";
      base64_encode(out, content.contents(), content.length());
      out << "\r\n" << PemTexts::rsa_key_end << "\r\n";
   }

   void TlsKey::input(std::istream &in, bool)
   {
      Qel::StrBin buffer;
      if(!Conversions::read_rest(in, buffer, max_block))
         throw std::out_of_range(get_name().c_str());
      parse(buffer);
   }

   void TlsKey::parse(Qel::StrBin const &buffer)
   {
      std::uint32_t const len = buffer.length();
      if(len == 0)
      {
         content.clear();
         changed = true;
         return;
      }
      std::uint32_t const h = find(buffer, PemTexts::rsa_key_begin, 0);
      if(h >= len)
         throw std::invalid_argument(key_strings.get_string(strid_not_rsa_key).c_str());
      std::uint32_t const f = find(buffer, PemTexts::rsa_key_end, h);
      if(f >= len)
         throw std::invalid_argument(key_strings.get_string(strid_missing_footer).c_str());
      StrAsc new_dek_info;
      std::uint32_t body_start;
      std::uint32_t body_end = f;
      if(find(buffer, PemTexts::proc_type_encrypted, h) < len)
      {
         std::uint32_t const d = find(buffer, PemTexts::dek_info, h);
         std::uint32_t const e = d < len ? buffer.find("\n", 1, d, true) : len;
         if(d >= f || e >= f)
            throw std::invalid_argument(key_strings.get_string(strid_missing_encryption).c_str());
         if(find(buffer, PemTexts::aes_256_cbc, d) >= e && find(buffer, PemTexts::aes_128_cbc, d) >= e)
            throw std::invalid_argument(key_strings.get_string(strid_unsupported_encryption).c_str());
         std::uint32_t const value_start = d + PemTexts::dek_info.length();
         new_dek_info.assign(text_of(buffer, value_start), e - value_start);
         // The line end is written again by format; a carriage return kept
         // here would be doubled on every round through the text.
         while(new_dek_info.length() > 0 && new_dek_info.last() == '\r')
            new_dek_info.cut(new_dek_info.length() - 1);
         body_start = e;
      }
      else
         body_start = h + PemTexts::rsa_key_begin.length();
      Qel::StrBin new_content;
      base64_decode(new_content, text_of(buffer, body_start), body_end - body_start);
      content = new_content;
      dek_info = new_dek_info;
      changed = true;
   }

   StrAsc TlsKey::format_str() const
   { return CompBase::format_str(); }

   void TlsKey::input_str(StrAsc const &text)
   { CompBase::input_str(text); }

   void TlsKey::copy(CompBase const &other)
   {
      if(auto const *source = dynamic_cast<TlsKey const *>(&other))
      {
         content = source->content;
         dek_info = source->dek_info;
      }
   }
}
