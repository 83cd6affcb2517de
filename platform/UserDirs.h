#ifndef PLATFORM_USERDIRS_H
#define PLATFORM_USERDIRS_H

#include <string>

namespace platform
{
   // $HOME when it is an absolute path, else the home directory of the
   // user's account; "/" when neither is known. No trailing "/".
   std::string home_directory();

   // $XDG_CONFIG_HOME when it is an absolute path (relative ones are
   // ignored, as the XDG rules say), else home_directory() + "/.config".
   std::string config_directory();
}

#endif
