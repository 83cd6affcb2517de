#ifndef PLOTWELL_WIDGETS_WX_USERLISTSELECTION_H
#define PLOTWELL_WIDGETS_WX_USERLISTSELECTION_H

#include <functional>

class wxListBox;

namespace Plotwell
{
   // Calls picked when the user selects an entry of the list by mouse or
   // key. GTK selects a list's first row when the list takes the focus with
   // nothing selected: a selection without a press is undone and reported to
   // nobody.
   void BindUserSelection(wxListBox *list, std::function<void(int index)> picked);
}

#endif
