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

   // Where per-user sockets and lock files go: $XDG_RUNTIME_DIR when it is an
   // absolute path, else runtime_directory_under("/tmp").
   std::string runtime_directory();

   // PARENT/qel-runtime-UID, made (mode 0700) when missing. When that is not
   // a directory of the user's own closed to everyone else (someone may
   // have planted it), it is left as it is and a private
   // PARENT/qel-runtime-UID-XXXXXX serves instead: the first such folder of
   // the user's that is there already, else a fresh one (mkdtemp). Empty
   // when none can be made.
   std::string runtime_directory_under(std::string const &parent);

   // A program's own folder of sockets and lock files:
   // $XDG_RUNTIME_DIR/APP when that is an absolute path, else /tmp/APP-UID;
   // made (mode 0700) when missing. Throws std::runtime_error when it is not
   // a directory of the user's own, closed to everyone else.
   std::string app_runtime_directory(std::string const &app);
}

#endif
