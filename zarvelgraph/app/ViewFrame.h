#ifndef ZARVELGRAPH_APP_VIEWFRAME_H
#define ZARVELGRAPH_APP_VIEWFRAME_H

#include "core/LgrDate.h"
#include "core/StrAsc.h"
#include "core/StrUni.h"

#include <wx/string.h>

#include <vector>

class MyNode;
class MyStatusBar;
class wxTopLevelWindow;

namespace PanelTunewright2
{
   class HtmlPrinter;
}

namespace ZarvelGraph
{
   // What the graph view needs of the main frame that owns it: the frame
   // includes the view, the view only this. GUI thread only.
   class ViewFrame
   {
   public:
      virtual ~ViewFrame() = default;

      // The window itself: the parent of the view's dialogs, closed when
      // the server lacks what the view needs.
      virtual wxTopLevelWindow *get_frame() = 0;

      // The event log; both return the line's time stamp.
      virtual Qel::StrAsc add_log(wxString const &message) = 0;
      virtual Qel::StrAsc add_log_at(Qel::LgrDate const &time, wxString const &message) = 0;
      virtual void clear_log() = 0;

      // The router choice.
      virtual void on_router_added(Qel::StrAsc const &name) = 0;
      virtual void on_router_deleted(Qel::StrAsc const &name) = 0;
      virtual void clear_routers() = 0;
      virtual wxString get_selected_router() = 0;

      virtual MyStatusBar *get_status_bar() const = 0;
      virtual void update_zoom_text() = 0;
      // The graph's size changed after a layout.
      virtual void layout_resized() = 0;
      virtual void start_network_mapper() = 0;
      // The server's port devices from the latest network-map notification.
      virtual std::vector<Qel::StrUni> get_port_names() const = 0;
      virtual void refresh_node_list() = 0;
      // The view's selection moved.
      virtual void select_in_node_list(MyNode *node) = 0;
      // What the settings panel prints through.
      virtual PanelTunewright2::HtmlPrinter *get_panel_printer() const = 0;
      // File > Select Server is offered (not under a launcher that names the server).
      virtual bool can_select_server() const = 0;
   };
}

#endif
