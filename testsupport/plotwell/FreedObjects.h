#ifndef TESTSUPPORT_PLOTWELL_FREEDOBJECTS_H
#define TESTSUPPORT_PLOTWELL_FREEDOBJECTS_H

#include "plotwell/runtime/TObject.h"
#include "plotwell/runtime/TQelMsg.h"

#include <atomic>

namespace testsupport::plotwell
{
   // An object and a message that count their own end, so a test sees who
   // freed what and when.
   struct FreedObject: Plotwell::TObject
   {
      explicit FreedObject(std::atomic<int> &count_): count(count_) {}
      ~FreedObject() override { ++count; }
      std::atomic<int> &count;
   };

   struct FreedMsg: Plotwell::TQelMsg
   {
      explicit FreedMsg(std::atomic<int> &count_, std::int32_t type = 0): TQelMsg(type), count(count_) {}
      ~FreedMsg() override { ++count; }
      std::atomic<int> &count;
   };
}

#endif
