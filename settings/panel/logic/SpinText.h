#ifndef SETTINGS_PANEL_LOGIC_SPINTEXT_H
#define SETTINGS_PANEL_LOGIC_SPINTEXT_H

#include <cstdint>
#include <string_view>

// The number in a spin control's text, read as the C library's base-10 long
// conversion reads it where long has 32 bits: leading white space skipped, an
// optional sign, then digits; whatever follows is ignored, text without a
// number reads as 0 and a number beyond the 32-bit range as the nearest limit.
// Locale-proof, and linear in the text.
std::int32_t read_spin_text(std::string_view text);

#endif
