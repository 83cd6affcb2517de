#ifndef SETTINGS_PANEL_LOGIC_SUMMARYFILENAME_H
#define SETTINGS_PANEL_LOGIC_SUMMARYFILENAME_H

#include "core/LgrDate.h"
#include "core/StrAsc.h"

#include <cstdint>

namespace Qel::Prydon
{
   class ConfigSummary;
}

// The name offered when a summary is saved: the model number, "-" and the
// serial number unless it is 0, then "-", the eight-digit date of the time
// stamp and ".xml". Digits are never grouped, whatever the user's locale.
// A "/", "\\", ".." or control character of the model number becomes "_",
// so the name is always a plain file name.
Qel::StrAsc default_summary_file_name(Qel::StrAsc const &model_no, std::uint32_t serial_no, Qel::LgrDate const &stamp);

// The same from the summary's own model number, serial number and time
// stamp (when it was taken, or the one its file holds).
Qel::StrAsc default_summary_file_name(Qel::Prydon::ConfigSummary const &summary);

#endif
