#include "settings/panel/logic/LinkTarget.h"

#include "core/Ascii.h"

#include <string_view>

LinkTarget link_target(std::string const &address, std::string const &page_folder)
{
   if(!address.empty() && (address[0] == '#' || address[0] == '?'))
      return {LinkTarget::in_window, address};
   // 7 is the length of "mailto:"; a shorter address gives a shorter piece, which cannot match.
   if(address.find("http://") != std::string::npos || address.find("https://") != std::string::npos ||
      Qel::Ascii::equal_no_case(std::string_view(address).substr(0, 7), "mailto:"))
      return {LinkTarget::browser, address};
   std::string path(page_folder);
   if(path.empty() || (path.back() != '/' && path.back() != '\\'))
      path += '/';
   path += address;
   return {LinkTarget::local_file, path};
}
