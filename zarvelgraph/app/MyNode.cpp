#include "zarvelgraph/app/MyNode.h"

#include "zarvelgraph/app/AppServices.h"
#include "zarvelgraph/app/MyCanvas.h"
#include "zarvelgraph/canvas/LineBase.h"

#include "core/wx/OwxStringStream.h"

#include <wx/dcgraph.h>

#include <exception>
#include <string>

namespace
{
   char const is_locked_name[] = "is-locked";
   char const locked_x_name[] = "locked-x";
   char const locked_y_name[] = "locked-y";
}

MyNode::MyNode(record_type const &record_, MyCanvas *view_):
   ShapeBase(view_),
   view(view_),
   locked(false),
   record(record_),
   settings(ZarvelGraph::AppServices::get().config)
{
   bool stored_lock = false;
   double x = 0;
   double y = 0;
   if(settings.get_rep() != nullptr)
   {
      // a value that does not read keeps its default
      try { settings->get_node_bool(stored_lock, record.address, is_locked_name); } catch(std::exception &) { }
      try { settings->get_node_double(x, record.address, locked_x_name); } catch(std::exception &) { }
      try { settings->get_node_double(y, record.address, locked_y_name); } catch(std::exception &) { }
   }
   MyNode::set_position({x, y}, false);
   if(stored_lock)
      set_locked(true, false);
}

MyNode::~MyNode() = default;

void MyNode::draw_selected(wxDC &dc)
{
   wxDCPenChanger pen(dc, wxPen(selection_colour, border_width, wxPENSTYLE_SOLID));
   wxDCBrushChanger brush(dc, wxBrush(selected_fill_colour, wxBRUSHSTYLE_SOLID));
   wxRect const r = get_screen_rect();
   int const b = border_width;
   dc.DrawRoundedRectangle(r.x - b, r.y - b, r.width + 2 * b, r.height + 2 * b, 10.0);
}

void MyNode::draw_overlay(wxDC &)
{ }

void MyNode::draw_label(wxDC &dc)
{
   wxRect const r = get_screen_rect();
   dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
   dc.DrawText(label, r.x + r.width / 2 - label_width / 2, r.y + r.height / 2 - label_height / 2);
}

void MyNode::on_right_click(wxPoint const &point)
{
   view->popup_node_menu(this, point);
}

void MyNode::on_left_up(wxPoint const &)
{
   view->on_node_clicked(this);
}

void MyNode::set_position(Shapes::WorldPoint const &point, bool refresh)
{
   Shapes::WorldPoint const old = position;
   ShapeBase::set_position(point, refresh);
   if(settings.get_rep() != nullptr && (old.x != point.x || old.y != point.y))
   {
      settings->set_node_double(point.x, record.address, locked_x_name);
      settings->set_node_double(point.y, record.address, locked_y_name);
   }
}

int MyNode::get_width()
{ return label_width + 10; }

int MyNode::get_height()
{ return label_height + 10; }

bool MyNode::is_line()
{ return false; }

double MyNode::get_margin()
{ return 0; }

int MyNode::next_free_side()
{ return 240; }

bool MyNode::on_mouse(wxMouseEvent &)
{ return false; }

void MyNode::set_record(record_type const &record_)
{
   record = record_;
}

Qel::StrAsc MyNode::get_node_label() const
{
   Qel::StrAsc rtn(" [");
   rtn += std::to_string(record.address).c_str();
   rtn += "] ";
   if(record.device.get_rep() != nullptr)
   {
      rtn += record.device->get_name().to_utf8();
      rtn += " ";
   }
   return rtn;
}

void MyNode::set_locked(bool locked_, bool save)
{
   locked = locked_;
   set_border_colour(*wxBLACK);
   set_border_width(locked ? 3 : 1);
   if(save && settings.get_rep() != nullptr)
      settings->set_node_bool(locked, record.address, is_locked_name);
}

bool MyNode::can_remove()
{
   if(has_shown_dialog())
      return false;
   for(auto const &shape: view->get_shapes())
   {
      auto *line = dynamic_cast<Shapes::LineBase *>(shape.get_rep());
      if(line != nullptr && (line->get_from().get_rep() == this || line->get_to().get_rep() == this))
         return false;
   }
   return true;
}

void MyNode::rename_in_ping_dialog(Qel::StrAsc const &, std::uint16_t, bool)
{
   // the ping dialog comes with the node's commands
}
