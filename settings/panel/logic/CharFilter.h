#ifndef SETTINGS_PANEL_LOGIC_CHARFILTER_H
#define SETTINGS_PANEL_LOGIC_CHARFILTER_H

#include <cstdint>
#include <string>
#include <vector>

// The character filter of the library's text fields: a sorted list of
// character codes that are refused (exclude mode, the start) or the only
// ones taken. An empty list takes everything in both modes.
class CharFilter
{
public:
   void set_exclude_mode(bool exclude_)
   { exclude = exclude_; }
   bool get_exclude_mode() const
   { return exclude; }

   // Adds first to last, both included; nothing when last is below first.
   void add_chars(std::int32_t first, std::int32_t last);

   bool accepts(std::int32_t code) const;

   // Whether a typed key reaches the field: the editing keys always do,
   // every key with Ctrl or Alt held, else what the filter accepts.
   bool passes_key(std::int32_t key_code, bool control_or_alt) const;

   // The characters of the text the filter accepts, in order.
   std::u32string accepted_of(std::u32string const &text) const;

private:
   std::vector<std::int32_t> chars;
   bool exclude = true;
};

#endif
