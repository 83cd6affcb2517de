#ifndef SETTINGS_PANEL_LOGIC_HTMLCHARSET_H
#define SETTINGS_PANEL_LOGIC_HTMLCHARSET_H

#include "core/StrAsc.h"

// The character set the HTML windows declare: the system's ANSI code page,
// which is code page 1252 here.
inline constexpr char const html_system_charset[] = "windows-1252";

// The page with a content-type declaration of that character set: inserted
// after the "<head>" that follows "<html>", or, for a page without "<html>",
// a whole document around it. A page with "<html>" but no head after it is
// returned as it is. The tags are matched exactly, case included.
Qel::StrAsc add_charset_header(Qel::StrAsc const &page, char const *charset = html_system_charset);

#endif
