#ifndef PLOTWELL_APP_WX_GUARDED_H
#define PLOTWELL_APP_WX_GUARDED_H

// The main window's files name it here; the graph windows share it.
#include "plotwell/runtime/Guarded.h"

#endif
