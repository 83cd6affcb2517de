/*
 * Holds the program's parameters in one process-wide store behind a mutex and looks up name=value
 * options in them. Start-up hands in main's arguments through KeepCommandLine; a query that comes
 * earlier fills the store from /proc/self/cmdline, and a later set replaces what was read. Lookups
 * scan a copy, so the lock is not held while they compare names.
 */
#include "plotwell/runtime/CommandLine.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/ReplaceFile.h"
#include "platform/Mutex.h"

#include <optional>

namespace Plotwell
{
   namespace
   {
      struct Kept
      {
         platform::Mutex lock;
         // Without a value nothing has been set or read yet. An empty list is a different state: a
         // program started without parameters is not read again.
         std::optional<std::vector<std::string>> parameters QEL_GUARDED_BY(lock);
      };
      Kept &kept()
      {
         static Kept current;
         return current;
      }

      std::vector<std::string> read_own_command_line()
      {
         std::string bytes, error;
         bool missing = false;
         std::vector<std::string> parameters;
         if(!ReadWholeFile("/proc/self/cmdline", bytes, missing, error))
            return parameters;
         std::size_t start = 0;
         bool first = true;
         while(start < bytes.size())
         {
            std::size_t end = bytes.find('\0', start);
            if(end == std::string::npos)
               end = bytes.size();
            // Each argument ends in a NUL and the first is the program's name, so "prog\0a=1\0\0"
            // gives "a=1" and an empty parameter.
            if(!first)
               parameters.push_back(bytes.substr(start, end - start));
            first = false;
            start = end + 1;
         }
         return parameters;
      }
   }

   void KeepCommandLine(int argc, char const *const *argv)
   {
      std::vector<std::string> parameters;
      for(int i = 1; i < argc; ++i)
         parameters.emplace_back(argv[i] != nullptr ? argv[i] : "");
      SetCommandLineParameters(std::move(parameters));
   }

   void SetCommandLineParameters(std::vector<std::string> parameters)
   {
      Kept &current = kept();
      platform::LockGuard guard(current.lock);
      current.parameters = std::move(parameters);
   }

   std::vector<std::string> CommandLineParameters()
   {
      Kept &current = kept();
      platform::LockGuard guard(current.lock);
      if(!current.parameters)
         current.parameters = read_own_command_line();
      return *current.parameters;
   }

   std::string getCommandLineOptionValue(std::vector<std::string> const &parameters, std::string_view name)
   {
      for(std::string const &parameter: parameters)
      {
         std::string_view text = parameter;
         if(text.empty())
            continue;
         // "--" has to be tested before "-", or "--lang=de" would keep one dash and never match
         // "lang".
         if(text.substr(0, 2) == "--")
            text.remove_prefix(2);
         else if(text.front() == '/' || text.front() == '-')
            text.remove_prefix(1);
         // The first "=" splits, so "filter=a=b" has the value "a=b".
         std::size_t const equals = text.find('=');
         if(equals != std::string_view::npos && SameText(text.substr(0, equals), name))
            return std::string(text.substr(equals + 1));
      }
      return std::string();
   }

   std::string getCommandLineOptionValue(std::string_view name)
   {
      return getCommandLineOptionValue(CommandLineParameters(), name);
   }
}
