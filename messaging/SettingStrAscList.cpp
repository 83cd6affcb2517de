/*
 * Turns a list of narrow strings into text or packet records and back. Both read and parse gather
 * elements in a local list and swap it in as the last step, so a packet that ends early or a
 * tokenizer exception leaves the old value.
 */
#include "messaging/SettingStrAscList.h"

#include "messaging/Packet.h"
#include "messaging/SettingText.h"

#include <ostream>

namespace Ivra
{
   void SettingStrAscList::format(std::ostream &out) const
   {
      for(auto const &element: value)
         out << '{' << element << "}\n" << std::flush;
   }

   bool SettingStrAscList::read(Packet &message)
   {
      value_type elements;
      bool const whole = SettingText::read_counted(message, [&] {
         Qel::StrAsc element;
         if(!message.try_read_astr(element))
            return false;
         elements.push_back(element);
         return true;
      });
      if(whole)
         value.swap(elements);
      return whole;
   }

   bool SettingStrAscList::parse(char const *text)
   {
      return SettingText::caught([&] {
         Qel::CommandLine parts;
         SettingText::split(parts, text);
         value_type elements;
         Qel::StrAsc element;
         // The first index without an argument ends the loop; a text with no arguments therefore
         // empties the list and still returns true.
         for(std::uint32_t i = 0; parts.get_argument(element, i); ++i)
            elements.push_back(element);
         value.swap(elements);
         return true;
      });
   }

   void SettingStrAscList::write(Packet &message) const
   {
      message.add_uint4(std::uint32_t(value.size()), true);
      for(auto const &element: value)
         SettingText::write_text(message, element);
   }
}
