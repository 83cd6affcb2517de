#ifndef SETTINGS_PANEL_LOGIC_PANELTEXTS_H
#define SETTINGS_PANEL_LOGIC_PANELTEXTS_H

#include "core/StrAsc.h"

#include <cstdint>
#include <functional>
#include <list>

namespace PanelTunewright2
{
   // A row of the panel's own string table by id.
   typedef std::function<Qel::StrAsc(std::uint32_t)> panel_text_type;

   // Row ids of the panel's string table used by the session's life cycle.
   enum panel_text_id: std::uint32_t
   {
      text_load_failed = 14,
      text_unrecognised = 15,
      text_type_code = 16,
      text_type_not_defined = 17,
      text_version_number = 18,
      text_version_not_defined = 19,
      text_comm_failed = 20,
      text_invalid_security_code = 21,
      text_locked = 22,
      text_cancelled = 23,
      text_saved = 24,
      text_commit_failed = 25,
      text_current_setting = 36,
      text_defaults_loaded = 37,
      text_main_tab = 38
   };

   // What the help pane shows when a session could not start, from the
   // manager's reason and what the device reported.
   Qel::StrAsc start_failure_text(
      std::uint32_t reason, std::uint16_t device_type, std::uint8_t major_version, panel_text_type const &text);

   // The help text with the failed rules' messages as a red block right after
   // its "<body>" (any letter case), or at its start without one; the text
   // unchanged when no rule failed.
   Qel::StrAsc with_rule_block(Qel::StrAsc const &help_text, std::list<Qel::StrAsc> const &messages);
}

#endif
