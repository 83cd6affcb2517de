#ifndef SETTINGS_PANEL_COMMONSTRINGS_H
#define SETTINGS_PANEL_COMMONSTRINGS_H

#include <wx/string.h>

namespace Qel
{
   class LocalStringLoader;
}

#include <cstdint>

// The shared labels of the library's dialogs ("widgetry" 2.10, "common"), in
// the current language; looked up each time a text is used. Throws
// std::invalid_argument for an id the table does not hold.
wxString common_string(std::uint32_t id);

// The table itself, registered once for every window that uses it.
Qel::LocalStringLoader const &common_strings_table();

// The rows the dialogs use by name.
namespace common_strings
{
   inline constexpr std::uint32_t ok = 1;
   inline constexpr std::uint32_t cancel = 2;
}

#endif
