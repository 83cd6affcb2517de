#ifndef SETTINGS_PANEL_LOGIC_ADDRESSTEXT_H
#define SETTINGS_PANEL_LOGIC_ADDRESSTEXT_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The rules of the address entry fields, on UTF-8 text. Each check runs in
// one pass over the text. "Partial" accepts what may still grow into an
// address (the empty text among them), "complete" only a whole address.

// Dotted IPv4: at most four groups of at most three digits, each at most 255,
// no empty group before a dot; complete with four groups.
bool ipv4_text_valid(std::string_view text, bool complete);

// A partially valid text filled up to four groups: "" gives "0.0.0.0", a
// missing group "0" ("10" gives "10.0.0.0", "10.1." gives "10.1.0.0"). Any
// other text is returned as it is.
std::string complete_ipv4_text(std::string_view text);

// IPv6 in hexadecimal groups with at most one "::" standing for the missing
// groups, then optionally "/" and decimal digits; blanks are skipped. At most
// eight groups of at most four digits; complete with eight groups (a "::"
// counts as making them up). A single leading colon is taken.
bool ipv6_text_valid(std::string_view text, bool complete);

// "" gives "::0"; every other text is returned as it is.
std::string complete_ipv6_text(std::string_view text);

// The text before its first "/".
std::string_view ipv6_address_part(std::string_view text);

// The network size typed after the first "/": nullopt without a "/"; the
// decimal number after it, or 64 when no digit follows (as the component
// reads it). std::invalid_argument "invalid network size specified" above
// 128 or for any other character.
std::optional<std::uint32_t> ipv6_net_size_part(std::string_view text);

#endif
