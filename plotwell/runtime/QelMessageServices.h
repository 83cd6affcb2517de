#ifndef PLOTWELL_RUNTIME_QELMESSAGESERVICES_H
#define PLOTWELL_RUNTIME_QELMESSAGESERVICES_H

#include "plotwell/runtime/TAsynchronousDeleter.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/TqelAsynchronousMessageRouter.h"
#include "plotwell/runtime/TqelsynchronousMessageRouter.h"

namespace Plotwell
{
   // The process's routers, deleter and one-shot service: made by the start
   // call and freed by the stop call, in the same order, both on the GUI
   // thread (whose loop then delivers and fires). The shell calls them at
   // start and end, test fixtures around each test. A second start while
   // running does nothing; so does a stop while stopped.
   void StartQelMessageServices();
   void StopQelMessageServices();

   // None while the services are stopped.
   TqelsynchronousMessageRouter *QelSynchronousRouter() noexcept;
   TqelAsynchronousMessageRouter *QelAsynchronousRouter() noexcept;
   TAsynchronousDeleter *QelAsynchronousDeleter() noexcept;
}

#endif
