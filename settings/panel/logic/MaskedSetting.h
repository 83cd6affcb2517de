#ifndef SETTINGS_PANEL_LOGIC_MASKEDSETTING_H
#define SETTINGS_PANEL_LOGIC_MASKEDSETTING_H

#include <iosfwd>

namespace Qel::Prydon
{
   class Setting;
}

// Writes the setting as Setting::format does, with every character of a
// password string or a TLS private key replaced by "*" (its length stays
// visible), as the settings report shows them.
void format_setting_masked(Qel::Prydon::Setting const &setting, std::ostream &out, bool for_display);

#endif
