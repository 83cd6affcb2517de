/*
 * Opens file streams from char or StrUni names, adding the in or out bit to whatever mode the
 * caller gives; a null char name is opened as an empty one.
 */
#include "core/ifstream.h"
#include "core/ofstream.h"

#include "core/SystemName.h"

namespace Qel
{
   ifstream::ifstream(char const *name, std::ios_base::openmode mode)
   {
      // a UTF-8 name goes to the system as it is
      std::ifstream::open(name ? name : "", mode | std::ios_base::in);
   }

   void ifstream::open(StrUni const &name, std::ios_base::openmode mode)
   { std::ifstream::open(system_name(name), mode | std::ios_base::in); }

   // The open called here is this class's own, which converts the name.
   ofstream::ofstream(StrUni const &name, std::ios_base::openmode mode)
   { open(name, mode); }

   ofstream::ofstream(char const *name, std::ios_base::openmode mode)
   { std::ofstream::open(name ? name : "", mode | std::ios_base::out); }

   void ofstream::open(StrUni const &name, std::ios_base::openmode mode)
   { std::ofstream::open(system_name(name), mode | std::ios_base::out); }
}
