#ifndef PLOTWELL_RUNTIME_TOBJECT_H
#define PLOTWELL_RUNTIME_TOBJECT_H

#include <string>
#include <typeinfo>

namespace Plotwell
{
   // The root of the viewer's objects: whatever a keyed list holds, a
   // notification names as its sender, or an interface leads back to.
   class TObject
   {
   public:
      virtual ~TObject() = default;
   };

   // The class name as trace texts show it: unqualified, "TObserver".
   std::string ClassNameOf(std::type_info const &type);
}

#endif
