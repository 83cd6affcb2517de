/*
 * Builds two texts for the help pane: why a session did not start, and a help text with the failed
 * rules' messages set in. Neither function keeps state, and the wording of the first comes row by
 * row through the callback it is given.
 */
#include "settings/panel/logic/PanelTexts.h"

#include "core/OStrAscStream.h"

namespace PanelTunewright2
{
   Qel::StrAsc start_failure_text(
      std::uint32_t reason, std::uint16_t device_type, std::uint8_t major_version, panel_text_type const &text)
   {
      Qel::OStrAscStream out;
      out << text(text_load_failed);
      switch(reason)
      {
      case 1:
         out << text(text_type_code) << device_type << text(text_type_not_defined);
         break;
      case 2:
         // Widened because a stream writes an 8-bit integer as a character; version 2 has to
         // appear as the digit "2".
         out << text(text_version_number) << static_cast<std::uint32_t>(major_version)
             << text(text_version_not_defined) << device_type;
         break;
      case 3:
         out << text(text_comm_failed);
         break;
      case 4:
         out << text(text_invalid_security_code);
         break;
      case 5:
         out << text(text_locked);
         break;
      default:
         out << text(text_unrecognised);
         break;
      }
      return out.str();
   }

   Qel::StrAsc with_rule_block(Qel::StrAsc const &help_text, std::list<Qel::StrAsc> const &messages)
   {
      if(messages.empty())
         return help_text;
      Qel::StrAsc block("<font color=\"red\"><hr>");
      for(auto const &message: messages)
      {
         block += message;
         block += "<br>";
      }
      block += "<hr></font><br>";
      Qel::StrAsc rtn(help_text);
      std::uint32_t const body = rtn.find("<body>", 0, false);
      // A position at or past the length counts as not found. In "<html><body>x" the tag is found
      // at 6, so the block goes in at 12, just behind its six characters.
      std::uint32_t const at = body < rtn.length() ? body + 6 : 0;
      rtn.insert(block.c_str(), block.length(), at);
      return rtn;
   }
}
