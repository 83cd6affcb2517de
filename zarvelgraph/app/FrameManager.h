#ifndef ZARVELGRAPH_APP_FRAMEMANAGER_H
#define ZARVELGRAPH_APP_FRAMEMANAGER_H

#include <wx/aui/framemanager.h>

#include <map>
#include <tuple>

namespace ZarvelGraph
{
   // The main frame's docking manager: as the frame narrows, the pane
   // columns beside the graph give up width so that the graph keeps its
   // share (SideDocks.h), none below what its controls need; as it widens
   // again they grow back to the widths the user or the stored layout gave
   // them. The frame may not become narrower than the columns' least widths
   // and the graph's share of it. GUI thread only.
   class FrameManager: public wxAuiManager
   {
   public:
      FrameManager();

      // The frame's least outer size whatever its panes (150 x 150); set once
      // the frame is managed.
      void set_least_frame_size(wxSize const &size);

      // Fits the side docks to the frame's present width and sets its least
      // size; true if a dock's width changed, which an Update() then shows.
      bool fit_side_docks();

      // fit_side_docks, then Update(): what the frame calls for a layout.
      void lay_out();

      // The layout text, with each side dock at the width it was given
      // rather than one a narrow frame left it.
      wxString save_layout();

   private:
      void on_size(wxSizeEvent &event);

      wxSize least_frame_size;
      // a dock by direction, layer and row, as the layout text names it
      using DockKey = std::tuple<int, int, int>;
      // the width each dock was given other than by fit_side_docks
      std::map<DockKey, int> wanted;
      // the width fit_side_docks gave it last
      std::map<DockKey, int> fitted;
   };
}

#endif
