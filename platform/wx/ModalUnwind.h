#ifndef PLATFORM_WX_MODALUNWIND_H
#define PLATFORM_WX_MODALUNWIND_H

#include <functional>

namespace platform
{
   // For an ending that closes the main window by force (a logout or a
   // kill): a modal dialog is held on the stack of whoever showed it and
   // owned by the window too, so the window's close would free it under its
   // caller. Ends every modal dialog (as Cancel) and runs close once no
   // modal loop is left to return into: at once when none is open, else at
   // the first idle time after them. busy, when given, tells of modal states
   // the toolkit runs without its own loop (native message boxes the
   // program counts). A second call while one waits only ends the dialogs.
   // GUI thread only.
   void close_after_modal_loops(std::function<void()> close, std::function<bool()> busy = {});
}

#endif
