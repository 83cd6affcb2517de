#ifndef TESTSUPPORT_EXCEPTIONS_H
#define TESTSUPPORT_EXCEPTIONS_H

#include <exception>
#include <string>

namespace testsupport
{
   // The text of what fn throws, or "(nothing thrown)".
   template <class Fn>
   std::string what_of(Fn &&fn)
   {
      try
      {
         fn();
      }
      catch(std::exception const &e)
      {
         return e.what();
      }
      return "(nothing thrown)";
   }
}

#endif
