/*
 * Fits the docks left and right of the graph to the frame's width and keeps the frame from getting
 * too narrow for them. Two maps under the same dock key carry the state: one holds the width a
 * dock was given from outside, the other the width fitted last. A dock whose size differs from its
 * last fitted width was changed by someone else, and that size becomes the new wanted one. Fitting
 * only changes sizes; an Update() has to follow to show them.
 */
#include "zarvelgraph/app/FrameManager.h"

#include "zarvelgraph/app/logic/SideDocks.h"

#include <wx/aui/dockart.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace ZarvelGraph
{
   FrameManager::FrameManager()
   {
      // bound, so that it comes before the manager's own layout of the new size
      Bind(wxEVT_SIZE, &FrameManager::on_size, this);
   }

   void FrameManager::set_least_frame_size(wxSize const &size)
   {
      least_frame_size = size;
      // Without a managed window the size is only kept, and fit_side_docks applies it later.
      if(wxWindow *const frame = GetManagedWindow())
         frame->SetMinSize(size);
   }

   void FrameManager::on_size(wxSizeEvent &event)
   {
      // the manager's own size handler only lays out anew what its last
      // update built, so docks given new widths need an update
      if(fit_side_docks())
         Update();
      event.Skip();
   }

   void FrameManager::lay_out()
   {
      fit_side_docks();
      Update();
   }

   // Lends the narrowed docks their wanted widths while SavePerspective writes the text, then puts
   // the present ones back. A dock wanted at 300 and fitted to 200 is saved as 300; one since
   // dragged to 250 no longer matches its fitted width and is saved as 250.
   wxString FrameManager::save_layout()
   {
      std::vector<std::pair<wxAuiDockInfo *, int>> narrowed;
      for(std::size_t d = 0; d < m_docks.GetCount(); ++d)
      {
         wxAuiDockInfo &dock = m_docks.Item(d);
         DockKey const key(dock.dock_direction, dock.dock_layer, dock.dock_row);
         auto const last = fitted.find(key);
         auto const asked = wanted.find(key);
         if(last != fitted.end() && asked != wanted.end() && last->second == dock.size && asked->second != dock.size)
         {
            narrowed.emplace_back(&dock, dock.size);
            dock.size = asked->second;
         }
      }
      wxString const rtn = SavePerspective();
      for(auto const &[dock, size]: narrowed)
         dock->size = size;
      return rtn;
   }

   bool FrameManager::fit_side_docks()
   {
      wxWindow *const frame = GetManagedWindow();
      if(frame == nullptr)
         return false;
      wxAuiDockArt *const art = GetArtProvider();
      int const sash = art->GetMetric(wxAUI_DOCKART_SASH_SIZE);
      int const border = art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
      std::vector<wxAuiDockInfo *> docks;
      std::vector<SideDock> sides;
      for(std::size_t d = 0; d < m_docks.GetCount(); ++d)
      {
         wxAuiDockInfo &dock = m_docks.Item(d);
         bool const side = dock.dock_direction == wxAUI_DOCK_LEFT || dock.dock_direction == wxAUI_DOCK_RIGHT;
         if(!side || !dock.resizable || dock.toolbar || dock.size <= 0)
            continue;
         // the least width as the manager's layout reckons it
         int minimum = 0;
         bool bordered = false;
         bool shown = false;
         for(std::size_t p = 0; p < dock.panes.GetCount(); ++p)
         {
            wxAuiPaneInfo const *const pane = dock.panes.Item(p);
            if(pane->IsShown() && !pane->IsFloating())
            {
               shown = true;
               minimum = std::max(minimum, pane->min_size.x);
               bordered = bordered || (pane->min_size.x > 0 && pane->HasBorder());
            }
         }
         if(!shown)
            continue;
         // A border on both sides: a minimum of 100 with a border of 1 makes 102.
         if(bordered)
            minimum += 2 * border;
         DockKey const key(dock.dock_direction, dock.dock_layer, dock.dock_row);
         auto const last = fitted.find(key);
         // a width the user dragged to, or a layout loaded, is the one to come back to
         if(last == fitted.end() || last->second != dock.size)
            wanted[key] = dock.size;
         docks.push_back(&dock);
         sides.push_back(SideDock{wanted[key], minimum});
      }
      int least_width = 0;
      for(SideDock const &dock: sides)
         least_width += dock.minimum + sash;
      // with the graph's share of it beside them
      least_width = static_cast<int>(std::ceil(least_width / (1.0 - graph_share)));
      // The sum so far is client width, while the frame's minimum is an outer size, hence the
      // conversion. IncTo then raises it to least_frame_size where that is larger.
      wxSize least(frame->ClientToWindowSize(wxSize(least_width, 0)).x, 0);
      least.IncTo(least_frame_size);
      if(least != frame->GetMinSize())
         frame->SetMinSize(least);
      // Tested only after the least size is set, so that a frame whose side docks have gone is
      // also given its new minimum.
      if(docks.empty())
         return false;
      int const overhead = static_cast<int>(docks.size()) * sash;
      // Qualified because the plain name would find this member function. The widths are read by
      // the same index as docks and sides.
      std::vector<int> const widths = ZarvelGraph::fit_side_docks(frame->GetClientSize().x, overhead, sides);
      bool changed = false;
      for(std::size_t i = 0; i < docks.size(); ++i)
      {
         changed = changed || docks[i]->size != widths[i];
         docks[i]->size = widths[i];
         fitted[DockKey(docks[i]->dock_direction, docks[i]->dock_layer, docks[i]->dock_row)] = widths[i];
      }
      return changed;
   }
}
