#include "settings/components/settingcomp/TlsCertificate.h"

#include "settings/components/settingcomp/AttributeReads.h"
#include "settings/components/settingcomp/Conversions.h"
#include "settings/components/settingcomp/PemTexts.h"

#include "settings/components/Message.h"

#include "core/Base64.h"
#include "core/LocalStringLoader.h"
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
         strid_unfinished = 1,
         strid_wrong_type,
         strid_not_pem
      };

      Qel::LocalStringLoader::default_type const rows[] = {
         { strid_unfinished, "a certificate was begun but not finished", nullptr, 0 },
         { strid_wrong_type, "wrong type of PEM file", nullptr, 0 },
         { strid_not_pem, "certificates must be PEM encoded", nullptr, 0 },
         { 0, nullptr, nullptr, 0 } };

      Qel::LocalStringLoader certificate_strings("ivratools", "1.9", "Qel::Prydon::SettingComp::TlsCertificate", rows);

      using PemTexts::find;

      template <class Out, class Char>
      void write_certificates(Out &out, TlsCertificate::certificates_type const &certificates)
      {
         for(auto const &certificate: certificates)
         {
            out << PemTexts::certificate_begin << Char('\n');
            base64_encode(out, certificate.contents(), certificate.length());
            out << Char('\n') << PemTexts::certificate_end << Char('\n');
         }
      }
   }

   SharedPtr<CompBase> TlsCertificateDesc::make_component(SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &)
   { return SharedPtr<CompBase>(new TlsCertificate(self)); }

   void TlsCertificateDesc::read_xml(Xml::Element &elem, StrAsc const &folder)
   {
      static AttributeNames const names(common_names(), { "requires-der" });
      AttributeReads const attrs(elem, names);
      read_common(elem, attrs, folder);
      requires_der = attrs.boolean(common_attr_count, false);
   }

   TlsCertificate::TlsCertificate(SharedPtr<DescBase> const &desc_):
      CompBase(desc_),
      typed_desc(desc_)
   { }

   void TlsCertificate::read(SharedPtr<Message> const &message)
   {
      Message &m = *message;
      certificates_type found;
      std::uint16_t length = m.read_uint2(true);
      while(length != 0)
      {
         Qel::StrBin bytes;
         m.read_bytes(bytes, length, false);
         if(find(bytes, PemTexts::certificate_begin, 0) < bytes.length())
         {
            parse(bytes);
            return;
         }
         found.push_back(bytes);
         if(m.remaining() < 2)
            break;
         length = m.read_uint2(true);
      }
      certificates.swap(found);
   }

   void TlsCertificate::write(SharedPtr<Message> const &message)
   {
      Message &m = *message;
      if(typed_desc->get_requires_der())
      {
         for(auto const &certificate: certificates)
            if(certificate.length() > max_block)
               throw std::out_of_range(get_name().c_str());
         for(auto const &certificate: certificates)
         {
            // A block of length 0 ends the list: what followed would be lost.
            if(!certificate.empty())
               PemTexts::add_block(m, certificate.contents(), certificate.length(), get_name());
         }
      }
      else
      {
         StrAsc const text = format_str();
         PemTexts::add_block(m, text.c_str(), text.length(), get_name());
      }
      m.add_uint2(0, true);
   }

   void TlsCertificate::format_wide(std::wostream &out, bool) const
   { write_certificates<std::wostream, wchar_t>(out, certificates); }

   void TlsCertificate::format(std::ostream &out, bool) const
   { write_certificates<std::ostream, char>(out, certificates); }

   void TlsCertificate::input(std::istream &in, bool)
   {
      input_pem(in);
      changed = true;
   }

   void TlsCertificate::input_pem(std::istream &in)
   {
      Qel::StrBin buffer;
      if(!Conversions::read_rest(in, buffer, max_block))
         throw std::out_of_range(get_name().c_str());
      parse(buffer);
   }

   void TlsCertificate::parse(Qel::StrBin const &buffer)
   {
      std::uint32_t const len = buffer.length();
      certificates_type found;
      std::uint32_t pos = 0;
      while(pos < len)
      {
         std::uint32_t const b = find(buffer, PemTexts::certificate_begin, pos);
         if(b >= len)
            break;
         std::uint32_t const body = b + PemTexts::certificate_begin.length();
         std::uint32_t const e = find(buffer, PemTexts::certificate_end, body);
         if(e >= len)
            throw std::invalid_argument(certificate_strings.get_string(strid_unfinished).c_str());
         Qel::StrBin certificate;
         base64_decode(certificate, reinterpret_cast<char const *>(buffer.contents()) + body, e - body);
         found.push_back(certificate);
         pos = e + PemTexts::certificate_end.length();
      }
      if(found.empty() && len > 0)
      {
         if(find(buffer, PemTexts::begin_prefix, 0) < len)
            throw std::invalid_argument(certificate_strings.get_string(strid_wrong_type).c_str());
         throw std::invalid_argument(certificate_strings.get_string(strid_not_pem).c_str());
      }
      certificates.swap(found);
   }

   StrAsc TlsCertificate::format_str() const
   { return CompBase::format_str(); }

   void TlsCertificate::input_str(StrAsc const &text)
   { CompBase::input_str(text); }

   void TlsCertificate::copy(CompBase const &other)
   {
      auto const *source = dynamic_cast<TlsCertificate const *>(&other);
      if(source != nullptr && source != this)
         certificates = source->certificates;
   }
}
