#ifndef TUNEWRIGHT_APP_KEYBOARDFOCUS_H
#define TUNEWRIGHT_APP_KEYBOARDFOCUS_H

class wxTopLevelWindow;

namespace Tunewright
{
   // Whether GTK has a control of the window to give the keys to. It has
   // none once the control that had the focus is disabled, and none when a
   // disabled one was asked to take it; the toolkit may still name that
   // control as focused all the same.
   bool has_keyboard_focus(wxTopLevelWindow &window);
}

#endif
