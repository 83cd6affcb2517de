#ifndef SETTINGS_PANEL_LOGIC_LINKTARGET_H
#define SETTINGS_PANEL_LOGIC_LINKTARGET_H

#include <string>

// Where a link of a linked HTML window leads.
struct LinkTarget
{
   enum kind_type
   {
      in_window, // an anchor or a query: the window's own link handling
      browser,   // an address on the web or a mail address, given to the
                 // desktop as it is
      local_file // a file beside the shown page, opened in the window
   };
   kind_type kind;
   // The web address, or the path of the local file.
   std::string where;
};

// A link that starts with "#" or "?" stays in the window; one that holds
// "http://" or "https://" anywhere, or starts with "mailto:" (in any case),
// goes to the desktop; any other names a
// file relative to the folder of the shown page (empty for a page given as
// text), joined with "/" unless the folder ends in "/" or "\".
LinkTarget link_target(std::string const &address, std::string const &page_folder);

#endif
