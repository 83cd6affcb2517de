#ifndef SETTINGS_PANEL_COMMONSTRINGS_H
#define SETTINGS_PANEL_COMMONSTRINGS_H

#include "settings/panel/logic/WidgetryStrings.h"

#include <wx/string.h>

#include <cstdint>

// A row of one of the panel library's string tables in the current
// language, looked up each time a text is used. Throws std::invalid_argument
// for an id the table does not hold.
wxString widgetry_text(WidgetryStrings::context_type context, std::uint32_t id);

// The shared labels of the library's dialogs ("common").
inline wxString common_string(std::uint32_t id)
{ return widgetry_text(WidgetryStrings::common, id); }

// The rows the dialogs use by name.
namespace common_strings
{
   inline constexpr std::uint32_t ok = 1;
   inline constexpr std::uint32_t cancel = 2;
   inline constexpr std::uint32_t print = 3;
   inline constexpr std::uint32_t forward = 4;
   inline constexpr std::uint32_t back = 5;
   inline constexpr std::uint32_t save = 6;
   inline constexpr std::uint32_t apply = 7;
   inline constexpr std::uint32_t compare = 30;
   inline constexpr std::uint32_t select_compare = 31;
   inline constexpr std::uint32_t true_text = 32;
   inline constexpr std::uint32_t false_text = 33;
}

#endif
