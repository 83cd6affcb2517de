#ifndef ZARVELGRAPH_APP_MYNODE_H
#define ZARVELGRAPH_APP_MYNODE_H

#include "messaging/zvrouter/NetworkTracker.h"
#include "zarvelgraph/canvas/ShapeBase.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

class MyCanvas;

namespace ZarvelGraph
{
   class AppConfig;
}

// One node of the followed network on the graph view: its label in a
// rounded box, with a position the user may pin, kept per network and
// address in the per-server settings. GUI thread only.
class MyNode: public Shapes::ShapeBase
{
public:
   using record_type = Ivra::ZvRouter::NetworkTrackerHelpers::node_type;

   MyNode(record_type const &record, MyCanvas *view);
   ~MyNode() override;

   void draw_selected(wxDC &dc) override;
   void draw_overlay(wxDC &dc) override;
   void draw_label(wxDC &dc) override;
   void on_right_click(wxPoint const &point) override;
   void on_left_up(wxPoint const &point) override;
   // Every move is stored, pinned or not.
   void set_position(Shapes::WorldPoint const &point, bool refresh) override;
   int get_width() override;
   int get_height() override;
   bool is_line() override;
   double get_margin() override;
   int next_free_side() override;
   bool on_mouse(wxMouseEvent &event) override;

   void set_record(record_type const &record_);
   record_type const &get_record() const
   { return record; }
   std::uint16_t get_address() const
   { return record.address; }

   // " [address] " and, with a server device, its name and a blank (UTF-8).
   Qel::StrAsc get_node_label() const;

   void set_locked(bool locked_, bool save);
   bool get_locked() const
   { return locked; }

   // Whether the node may leave the view: no line ends at it and none of
   // its dialogs is shown.
   bool can_remove();

   // Hands a node's new label to the node's ping dialog, when it has one.
   void rename_in_ping_dialog(Qel::StrAsc const &label, std::uint16_t address, bool present);

protected:
   // The node's dialogs; none until the node's commands open them.
   virtual bool has_shown_dialog()
   { return false; }

private:
   MyCanvas *view;
   bool locked;
   record_type record;
   Qel::SharedPtr<ZarvelGraph::AppConfig> settings;
};

#endif
