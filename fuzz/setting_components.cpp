// Every setting component type, in each of its description's variants, fed
// arbitrary bytes as its wire form and arbitrary text as its plain and
// display forms. A value read must write bytes that read back to a value
// writing the same bytes again; a refused text must leave the value as it
// was; nothing but the components' own exceptions may leave.
#include "fuzz/ModelExceptions.h"

#include "settings/components/Message.h"
#include "settings/components/settingcomp/CompBase.h"
#include "settings/components/settingcomp/Factory.h"
#include "settings/components/settingcomp/PemTexts.h"
#include "settings/components/settingcomp/TlsCertificate.h"
#include "settings/components/settingcomp/TlsKey.h"

#include "core/IBuffStream.h"
#include "core/MsgExcept.h"
#include "core/OStrAscStream.h"
#include "core/xml/Element.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
   using Qel::Prydon::Message;
   using Qel::Prydon::SettingComp::CompBase;
   using Qel::Prydon::SettingComp::DescBase;
   using Bytes = std::vector<unsigned char>;

   // The first input byte, modulo the number of entries, picks one. Adding, removing or moving an
   // entry changes which description an existing input reaches.
   char const *const descriptions[] = {
      "<uint1 name=\"a\"/>",
      "<int1 name=\"a\" min=\"-5\" max=\"100\"/>",
      "<uint2 name=\"a\" max=\"1000\"/>",
      "<int2 name=\"a\"/>",
      "<uint4 name=\"a\"/>",
      "<int4 name=\"a\" min=\"-7\" max=\"70000\"/>",
      "<bool name=\"a\"/>",
      "<float name=\"a\"/>",
      "<float name=\"a\" min=\"-1\" max=\"1\" digits=\"3\"/>",
      "<double name=\"a\"/>",
      "<serial-no name=\"a\"/>",
      "<serial-no name=\"a\" max=\"16777215\"/>",
      "<enum name=\"a\"><item name=\"Off\" value=\"1\"/><item name=\"On\" value=\"2\" min-minor=\"3\"/></enum>",
      "<enum name=\"a\" case-sensitive=\"1\"><item name=\"x\" value=\"0\"/></enum>",
      "<enumi4 name=\"a\"><item name=\"neg\" value=\"-70000\"/><item name=\"pos\" value=\"5\"/></enumi4>",
      "<enumi2 name=\"a\"><item name=\"two\" value=\"2\"/></enumi2>",
      "<string name=\"a\" length=\"16\"/>",
      "<string name=\"a\" length=\"0\"/>",
      "<string name=\"a\" length=\"64\" multi-line=\"1\" validate=\"[a-z0-9 \\n]*\"/>",
      "<choice name=\"a\" length=\"8\"><item name=\"Fast\" value=\"1\"/><item name=\"Slow\" value=\"2\"/></choice>",
      "<bitfield name=\"a\" size=\"5\"/>",
      "<bitfield name=\"a\" size=\"31\" reverse=\"1\"/>",
      "<bitfield name=\"a\" size=\"12\"/>",
      "<ipaddr name=\"a\"/>",
      "<ipaddr name=\"a\" as-string=\"1\"/>",
      "<ipaddr6 name=\"a\"/>",
      "<ipaddr6 name=\"a\" include-net-size=\"1\"/>",
      "<ipaddr6 name=\"a\" as-string=\"1\" include-net-size=\"1\"/>",
      "<ipaddr6 name=\"a\" as-string=\"1\"/>",
      "<tls-private-key name=\"a\"/>",
      "<tls-private-key name=\"a\" requires-der=\"1\"/>",
      "<tls-certificate name=\"a\"/>",
      "<tls-certificate name=\"a\" requires-der=\"1\"/>",
      "<md-float-array name=\"a\"/>",
      "<ssid name=\"a\" pick=\"1\" ssid-pos=\"0\" dbm-pos=\"1\" encrypted-pos=\"2\"/>",
   };
   constexpr std::size_t description_count = sizeof(descriptions) / sizeof(descriptions[0]);

   // The exceptions the components raise by design; anything else escapes.
   using fuzz_model::refused;

   Qel::SharedPtr<DescBase> desc_of(std::size_t index)
   {
      // All descriptions are built at the first call, whichever index is asked for, and kept for
      // later inputs. The index must be below description_count, as the entry point's modulo
      // ensures.
      static std::vector<Qel::SharedPtr<DescBase>> made;
      if(made.empty())
      {
         Qel::Prydon::SettingComp::Factory factory;
         for(auto const *xml: descriptions)
         {
            Qel::Xml::Element elem(L"x");
            std::istringstream in(xml);
            elem.input(in);
            // The element starts out named "x"; reading the XML gives it its real name, such as
            // "uint1", and that name decides which kind of description the factory makes.
            auto desc = factory.create_desc(elem.get_name());
            desc->read_xml(elem, "/lib");
            made.push_back(desc);
         }
      }
      return made[index];
   }

   Qel::SharedPtr<CompBase> make(Qel::SharedPtr<DescBase> const &desc)
   { return desc->make_component(desc, Qel::SharedPtr<CompBase>()); }

   // The wire form, or nothing when the value is too large to be sent.
   std::optional<Bytes> wire_of(CompBase &comp)
   {
      // A refusal by write gives nothing instead of a partial body. Otherwise the message header
      // is cut off, so that two results compare by the value's bytes alone.
      Qel::SharedPtr<Message> message(new Message);
      if(refused([&] { comp.write(message); }))
         return std::nullopt;
      return Bytes(message->get_storage() + Message::header_size, message->get_storage() + message->length());
   }

   // Decoded TLS bytes that happen to hold a begin line would read back as
   // PEM text: the wire form itself cannot tell them apart.
   template <class Bin>
   bool holds(Bin const &bytes, Qel::StrAsc const &marker)
   { return bytes.find(marker.c_str(), marker.length(), 0, true) < bytes.length(); }

   bool ambiguous(CompBase const &comp)
   {
      namespace pem = Qel::Prydon::SettingComp::PemTexts;
      // Only the two TLS kinds can be ambiguous. One certificate holding the marker is enough to
      // exempt the whole component.
      if(auto const *key = dynamic_cast<Qel::Prydon::SettingComp::TlsKey const *>(&comp))
         return holds(key->get_content(), pem::rsa_key_begin);
      if(auto const *certs = dynamic_cast<Qel::Prydon::SettingComp::TlsCertificate const *>(&comp))
         for(auto const &certificate: certs->get_certificates())
            if(holds(certificate, pem::certificate_begin))
               return true;
      return false;
   }

   void check_wire(Qel::SharedPtr<DescBase> const &desc, std::uint8_t const *data, std::uint32_t len)
   {
      // Reads the input into one component, writes it, reads that into a second component and
      // writes again. A refusal of the first read is a normal end, because arbitrary bytes need
      // not form a value.
      auto comp = make(desc);
      // Three leading bytes stand before the body, here and for the second read, because wire_of
      // returns the body without its header.
      std::vector<std::uint8_t> bytes{ 0xF2, 143, 0 };
      bytes.insert(bytes.end(), data, data + len);
      Qel::SharedPtr<Message> message(new Message(bytes.data(), std::uint32_t(bytes.size()), false));
      if(refused([&] { comp->read(message); }))
         return;
      auto const b1 = wire_of(*comp);
      // A value that cannot be written, or whose bytes could be taken for PEM text, has no second
      // form to compare.
      if(!b1 || ambiguous(*comp))
         return;
      auto again = make(desc);
      std::vector<std::uint8_t> bytes1{ 0xF2, 143, 0 };
      bytes1.insert(bytes1.end(), b1->begin(), b1->end());
      Qel::SharedPtr<Message> message1(new Message(bytes1.data(), std::uint32_t(bytes1.size()), false));
      // The component wrote these bytes itself, so refusing them now is a failure, unlike a
      // refusal of the raw input above.
      if(refused([&] { again->read(message1); }))
         __builtin_trap();
      auto const b2 = wire_of(*again);
      // The two written forms are compared with each other, not with the input, since the input
      // may spell the same value differently or carry bytes the component does not keep.
      if(!b2 || *b2 != *b1)
         __builtin_trap();
   }

   void use_text_forms(CompBase &comp)
   {
      // The results are thrown away; what matters is that the calls end properly. Formatting runs
      // outside refused, so even one of the components' own exceptions would escape from it,
      // whereas the numeric getters may refuse, as for a value with no such number.
      Qel::OStrAscStream out;
      comp.format(out, true);
      comp.format(out, false);
      std::wostringstream wide;
      comp.format_wide(wide, true);
      comp.format_wide(wide, false);
      comp.format_str();
      refused([&] { comp.get_uint1(); });
      refused([&] { comp.get_int2(); });
      refused([&] { comp.get_uint2(); });
      refused([&] { comp.get_int4(); });
      refused([&] { comp.get_uint4(); });
      refused([&] { comp.get_float(); });
      refused([&] { comp.get_double(); });
   }

   void check_text(Qel::SharedPtr<DescBase> const &desc, std::string const &text)
   {
      // Form 0 goes through input_str, form 1 through the stream reader with its flag true and
      // form 2 with it false. Each form gets a new component, so a value accepted by one cannot
      // affect the next.
      for(int form = 0; form < 3; ++form)
      {
         auto comp = make(desc);
         auto const before = wire_of(*comp);
         bool const failed = refused([&] {
            if(form == 0)
               comp->input_str(Qel::StrAsc(text.c_str(), std::uint32_t(text.size())));
            else
            {
               // The stream is given the length as well as the pointer, so zero bytes in the text
               // do not shorten it.
               Qel::IBuffStream in(text.data(), text.size());
               comp->input(in, form == 1);
            }
         });
         // Only a refusal demands an unchanged value; an accepted text may alter it. If the value
         // could not be written either before or after, both results are empty and count as equal.
         if(failed && wire_of(*comp) != before)
            __builtin_trap();
         // Runs after a refusal too, so a component left with its old value must still format and
         // convert.
         use_text_forms(*comp);
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   // One byte is needed to pick the description. The upper limit of 131072 bytes, that one
   // included, leaves a body length that fits in the 32-bit count below.
   if(size < 1 || size > (1u << 17))
      return 0;
   auto const desc = desc_of(data[0] % description_count);
   auto const len = static_cast<std::uint32_t>(size - 1);
   // The same body is used first as wire bytes and then as text, so a single input tries both
   // readers of the chosen description.
   check_wire(desc, data + 1, len);
   check_text(desc, std::string(reinterpret_cast<char const *>(data + 1), len));
   return 0;
}
