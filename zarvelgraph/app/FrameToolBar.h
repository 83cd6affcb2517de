#ifndef ZARVELGRAPH_APP_FRAMETOOLBAR_H
#define ZARVELGRAPH_APP_FRAMETOOLBAR_H

#include <wx/aui/auibar.h>

#include <set>

namespace ZarvelGraph
{
   // The main frame's tool bar: when the frame is too narrow for all of it,
   // the controls that no longer fit whole are hidden from the right, where
   // the toolkit would squeeze them below the least size they can be drawn
   // at; they come back as the bar widens. Their commands stay in the menus.
   // GUI thread only.
   class FrameToolBar: public wxAuiToolBar
   {
   public:
      FrameToolBar(wxWindow *parent, long style);

      // Hides or shows the controls for a bar `width` pixels wide.
      void fit_controls(int width);

   private:
      void on_size(wxSizeEvent &event);

      // the controls fit_controls hid
      std::set<wxWindow *> hidden;
   };
}

#endif
