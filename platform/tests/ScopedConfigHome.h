#ifndef PLATFORM_TESTS_SCOPEDCONFIGHOME_H
#define PLATFORM_TESTS_SCOPEDCONFIGHOME_H

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <stdlib.h>

// Gives a test its own temporary directory with XDG_CONFIG_HOME and HOME
// inside it, so that nothing reaches the user's real configuration. Further
// variables can be saved with keep(); all are put back on destruction.
class ScopedConfigHome
{
public:
   ScopedConfigHome()
   {
      char pattern[] = "/tmp/qeltest-XXXXXX";
      if(mkdtemp(pattern) == nullptr)
         std::abort();
      root = pattern;
      keep("XDG_CONFIG_HOME");
      keep("HOME");
      setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
      setenv("HOME", (root / "home").c_str(), 1);
   }

   ~ScopedConfigHome()
   {
      for(auto it = saved.rbegin(); it != saved.rend(); ++it)
      {
         if(it->second)
            setenv(it->first.c_str(), it->second->c_str(), 1);
         else
            unsetenv(it->first.c_str());
      }
      std::error_code ignored;
      std::filesystem::remove_all(root, ignored);
   }

   ScopedConfigHome(ScopedConfigHome const &) = delete;
   ScopedConfigHome &operator=(ScopedConfigHome const &) = delete;

   void keep(char const *name)
   {
      char const *value = std::getenv(name);
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
   }

   std::filesystem::path const &path() const { return root; }

private:
   std::filesystem::path root;
   std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

#endif
