#ifndef TESTSUPPORT_PROCESSLOCALE_H
#define TESTSUPPORT_PROCESSLOCALE_H

#include <clocale>
#include <string>

namespace testsupport
{
   // Sets the C library's locale of the process (all categories, or one) for
   // one test and puts the old one back. available() is false when the system
   // has no such locale; the old one then stays.
   class ProcessLocaleGuard
   {
   public:
      explicit ProcessLocaleGuard(char const *name, int category = LC_ALL):
         category(category), saved(std::setlocale(category, nullptr))
      { set = std::setlocale(category, name) != nullptr; }
      ~ProcessLocaleGuard()
      { std::setlocale(category, saved.c_str()); }
      ProcessLocaleGuard(ProcessLocaleGuard const &) = delete;
      ProcessLocaleGuard &operator=(ProcessLocaleGuard const &) = delete;

      bool available() const
      { return set; }

   private:
      int category;
      std::string saved;
      bool set = false;
   };
}

#endif
