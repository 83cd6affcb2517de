/*
 * Passes a target to xdg-open as its single argument. OpenWithDesktop calls the hook that
 * SetDesktopSpawn stored in installed(), or start when that hook is empty; both report success as
 * a bool.
 */
#include "plotwell/runtime/OpenWithDesktop.h"

#include "plotwell/runtime/TGuardedValue.h"
#include "plotwell/runtime/Trace.h"

#include "platform/ChildProcess.h"

#include <exception>

namespace Plotwell
{
   namespace
   {
      TGuardedValue<TDesktopSpawn> &installed()
      {
         static TGuardedValue<TDesktopSpawn> spawn;
         return spawn;
      }

      bool start(std::string const &program, std::vector<std::string> const &arguments)
      {
         // A launch that throws becomes a trace line and false, so the caller sees no
         // std::exception from here.
         try
         {
            // Not waited for: the object hands the child to the reaper.
            platform::ChildProcess child(program, arguments);
            return true;
         }
         catch(std::exception const &error)
         {
            trace("OpenWithDesktop: cannot start " + program + ": " + error.what());
            return false;
         }
      }
   }

   void SetDesktopSpawn(TDesktopSpawn spawn)
   {
      installed().Set(std::move(spawn));
   }

   bool OpenWithDesktop(std::string const &target)
   {
      if(target.empty())
         return false;
      std::string const argument = target.front() == '-' ? "./" + target : target;
      // Held as a local copy, so SetDesktopSpawn on another thread cannot empty it between the
      // test and the call.
      TDesktopSpawn const spawn = installed().Get();
      std::vector<std::string> const arguments{argument};
      return spawn ? spawn("xdg-open", arguments) : start("xdg-open", arguments);
   }
}
