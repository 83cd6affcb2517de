/*
 * Keeps one file-level count that each object raises when built and lowers exactly once, in
 * release() or else the destructor.
 */
#include "settings/panel/ModalCounter.h"

#include <cstdint>

namespace
{
   std::int32_t open_count = 0;
}

ModalCounter::ModalCounter():
   released(false)
{
   ++open_count;
}

ModalCounter::~ModalCounter()
{
   if(!released)
      --open_count;
}

void ModalCounter::release()
{
   if(!released)
   {
      --open_count;
      released = true;
   }
}

bool ModalCounter::is_any_open()
{
   return open_count > 0;
}
