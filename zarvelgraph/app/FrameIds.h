#ifndef ZARVELGRAPH_APP_FRAMEIDS_H
#define ZARVELGRAPH_APP_FRAMEIDS_H

#include "zarvelgraph/app/logic/Product.h"

namespace ZarvelGraph
{
   // Window and command ids of the main frame, its panes and menus.
   enum frame_id: int
   {
      id_select_server = 6000,
      id_router_choice = 6001,
      id_show_log = 6002,
      id_show_hop_metrics = 6003,
      id_clear_log = 6004,
      id_show_list = 6005,
      id_sort_by_name = 6006,
      id_pause_log = 6007,
      id_show_toolbar = 6008,
      id_show_status_bar = 6009,
      id_help = 6010,
      id_print = 6011,
      id_unlock_all = 6013,
      id_save_log = 6014,
      id_restore_default_view = 6015,
      id_zoom_in = 6016,
      id_zoom_out = 6017,
      id_zoom_box = 6018,
      // one per router of the choice: id_first_router + its index
      id_first_router = 6099,
      id_last_router = 10193,
      id_update_ui_first = 5999,
      id_update_ui_last = 6019
   };

   // Names of the docking panes.
   inline constexpr char const pane_canvas[] = "canvas";
   inline constexpr char const pane_node_list[] = "node-list";
   inline constexpr char const pane_log[] = "log-window";
   inline constexpr char const pane_toolbar[] = "toolbar";
   inline constexpr char const pane_status_bar[] = "statusbar";
}

#endif
