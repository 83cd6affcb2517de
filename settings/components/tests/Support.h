/*
 * Helpers that take a component from XML text to results a test can compare. The path runs from
 * parse_xml through desc_of to comp_of; then input and read_from feed a component, and format,
 * format_wide and written return what it gives out. Message bodies are plain byte vectors, with
 * the header added on the way in and removed on the way out.
 */
#ifndef SETTINGS_COMPONENTS_TESTS_SUPPORT_H
#define SETTINGS_COMPONENTS_TESTS_SUPPORT_H

#include "settings/components/Message.h"
#include "settings/components/settingcomp/CompBase.h"
#include "settings/components/settingcomp/Factory.h"

#include "core/OStrAscStream.h"
#include "core/StrUni.h"
#include "core/xml/Element.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace support
{
   using Qel::Prydon::Message;
   using Qel::Prydon::SettingComp::CompBase;
   using Qel::Prydon::SettingComp::DescBase;

   inline Qel::SharedPtr<Qel::Xml::Element> parse_xml(std::string const &xml)
   {
      // The name given here is only a start: the parsed text supplies the one by which desc_of
      // picks the description's type.
      Qel::SharedPtr<Qel::Xml::Element> elem(new Qel::Xml::Element(L"x"));
      std::istringstream in(xml);
      elem->input(in);
      return elem;
   }

   // A description of the element's type read from the element's text.
   inline Qel::SharedPtr<DescBase> desc_of(std::string const &xml, std::string const &folder = "")
   {
      auto elem = parse_xml(xml);
      Qel::Prydon::SettingComp::Factory factory;
      auto desc = factory.create_desc(elem->get_name());
      desc->read_xml(*elem, folder.c_str());
      return desc;
   }

   // The description is passed to its own make_component so that the component can refer to it
   // through the shared pointer. Passing one description twice gives two components that can be
   // copied to each other.
   inline Qel::SharedPtr<CompBase> comp_of(Qel::SharedPtr<DescBase> const &desc)
   { return desc->make_component(desc, Qel::SharedPtr<CompBase>()); }

   inline Qel::SharedPtr<CompBase> comp_of(std::string const &xml)
   { return comp_of(desc_of(xml)); }

   // Uses the stored length rather than the terminator, so a zero character inside the text would
   // show up in a comparison.
   inline std::string text(Qel::StrAsc const &s)
   { return std::string(s.c_str(), s.length()); }

   inline std::string format(CompBase const &comp, bool for_display)
   {
      Qel::OStrAscStream out;
      // The classic locale keeps the decimal point and the lack of digit grouping independent of
      // the machine's settings.
      out.imbue(std::locale::classic());
      comp.format(out, for_display);
      return text(out.str());
   }

   inline std::wstring format_wide(CompBase const &comp, bool for_display)
   {
      std::wostringstream out;
      out.imbue(std::locale::classic());
      comp.format_wide(out, for_display);
      return out.str();
   }

   inline void input(CompBase &comp, std::string const &text, bool for_display)
   {
      std::istringstream in(text);
      comp.input(in, for_display);
   }

   inline Qel::SharedPtr<Message> message_of(std::vector<std::uint8_t> const &body)
   {
      // A header as in a reply to a settings request: 143 is 0x8F, followed by transaction number
      // 0. The component's reads start right behind it.
      std::vector<std::uint8_t> bytes{ 0xF2, 143, 0 };
      bytes.insert(bytes.end(), body.begin(), body.end());
      return Qel::SharedPtr<Message>(new Message(bytes.data(), std::uint32_t(bytes.size()), true));
   }

   // The body bytes of a message.
   inline std::vector<std::uint8_t> body_of(Message const &message)
   {
      // The range starts after the header, so a message without a body gives an empty vector.
      auto const *start = message.get_storage();
      return std::vector<std::uint8_t>(start + Message::header_size, start + message.length());
   }

   // Takes a non-const component because writing can change it: an over-long string stays cut
   // afterwards.
   inline std::vector<std::uint8_t> written(CompBase &comp)
   {
      Qel::SharedPtr<Message> message(new Message);
      comp.write(message);
      return body_of(*message);
   }

   inline void read_from(CompBase &comp, std::vector<std::uint8_t> const &body)
   { comp.read(message_of(body)); }
}

#endif
