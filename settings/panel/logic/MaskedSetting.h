#ifndef SETTINGS_PANEL_LOGIC_MASKEDSETTING_H
#define SETTINGS_PANEL_LOGIC_MASKEDSETTING_H

#include <iosfwd>

#include "core/StrAsc.h"

namespace Qel::Prydon
{
   class Setting;
   namespace SettingComp
   {
      class CompBase;
   }
}

// Writes the setting as Setting::format does, with every character of a
// password string or a TLS private key replaced by "*" (its length stays
// visible), as the settings report shows them.
void format_setting_masked(Qel::Prydon::Setting const &setting, std::ostream &out, bool for_display);

// Whether a component of the setting holds a secret (CompBase::is_secret).
bool has_secret(Qel::Prydon::Setting const &setting);

// The component's display text (UTF-8), a secret's as one "*" per character.
Qel::StrAsc masked_component_text(Qel::Prydon::SettingComp::CompBase const &comp);

#endif
