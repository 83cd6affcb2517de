// The graph view's layout through the outside layout program.
#include "zarvelgraph/app/MyCanvas.h"

#include "zarvelgraph/app/MyFrame.h"
#include "zarvelgraph/app/MyNode.h"
#include "zarvelgraph/app/ViewStrings.h"
#include "zarvelgraph/app/logic/LayoutExchange.h"
#include "zarvelgraph/canvas/MyLink.h"

#include "core/wx/OwxStringStream.h"

#include <wx/dcclient.h>

#include <cstdlib>
#include <fstream>
#include <vector>

using ViewStrings::text;

void MyCanvas::schedule_layout()
{
   if(closing || !layout_wanted)
      return;
   if(layout_timer == 0)
      layout_timer = timers().arm(this, layout_delay_ms);
   else
      timers().reset(layout_timer);
}

void MyCanvas::set_show_metrics(bool on)
{
   show_metrics = on;
   schedule_layout();
}

void MyCanvas::layout_failed(wxString const &line)
{
   if(!layout_failure_told)
      log(line);
   layout_failure_told = true;
}

void MyCanvas::do_layout()
{
   Qel::StrAsc parameters("-Tplain -o \"");
   parameters += layout_dir;
   parameters += "temp.qgf\" \"";
   parameters += layout_dir;
   parameters += "temp.dot\"";
   layout_runner.bind(new Qel::Win32::ProgramRunner(
      nullptr, layout_program, parameters, layout_timeout_ms, 0, false, false, "open"));
   frame->refresh_node_list();
   write_dot_file();
   layout_runner->start();
   ++layout_count;
   switch(layout_runner->get_outcome())
   {
   case Qel::Win32::ProgramRunner::outcome_ended:
      if(layout_runner->get_exit_code() == 0)
      {
         layout_failure_told = false;
         read_plain_layout();
      }
      else
         layout_failed(text(61) + wxString::Format("%u", layout_runner->get_exit_code()));
      break;
   case Qel::Win32::ProgramRunner::outcome_start_failed:
      layout_failed(text(59) + make_wxString(layout_runner->get_message()));
      break;
   default:
      layout_failed(text(60));
      break;
   }
   Refresh(true);
}

void MyCanvas::fit_graph()
{
   // a graph larger than the view is shown whole; a smaller one keeps 100%
   zoom_to_fit();
   if(get_scale() > 1.0)
      set_scale(1.0);
   centre_view();
   // the boxes keep their size at any scale, which the bounds leave out
   wxRect const view(GetClientSize());
   auto all_inside = [&] {
      for(auto const &shape: get_shapes())
      {
         if(!shape->is_line() && !view.Contains(shape->get_screen_rect()))
            return false;
      }
      return true;
   };
   while(!all_inside() && get_scale() * 0.95 >= smallest_fit_scale)
   {
      set_scale(get_scale() * 0.95);
      centre_view();
   }
}

bool MyCanvas::write_dot_file()
{
   std::ofstream out((std::string(layout_dir.c_str()) + "temp.dot").c_str(), std::ios::binary | std::ios::trunc);
   if(!out)
      return false;
   std::vector<GraphLayout::DotNode> nodes;
   std::vector<GraphLayout::DotLink> links;
   for(auto const &shape: get_shapes())
   {
      if(auto *node = dynamic_cast<MyNode *>(shape.get_rep()); node != nullptr)
      {
         GraphLayout::DotNode dot;
         dot.address = node->get_address();
         auto const &record = node->get_record();
         if(record.device.get_rep() != nullptr)
         {
            dot.has_device = true;
            dot.device_name = record.device->get_name().to_utf8();
         }
         dot.locked = node->get_locked();
         dot.x = node->get_position().x;
         dot.y = node->get_position().y;
         nodes.push_back(dot);
      }
      else if(auto *link = dynamic_cast<MyLink *>(shape.get_rep()); link != nullptr)
         links.push_back({link->get_address_a(), link->get_address_b(), link->get_cost()});
   }
   GraphLayout::write_dot(out, {dot_graph_attributes, dot_node_attributes, dot_edge_attributes}, nodes, links);
   return true;
}

bool MyCanvas::read_plain_layout()
{
   std::ifstream in((std::string(layout_dir.c_str()) + "temp.qgf").c_str(), std::ios::binary);
   if(!in)
   {
      Refresh(true);
      return false;
   }
   wxClientDC dc(this);
   wxSize const ppi = dc.GetPPI();
   auto const layout = GraphLayout::read_plain(in, ppi.x, ppi.y, [](int n) { return std::rand() % n; });
   if(layout.has_graph)
   {
      graph_scale = layout.scale;
      graph_width = layout.width;
      graph_height = layout.height;
      SetInitialSize(wxSize(graph_width, graph_height));
      frame->layout_resized();
   }
   for(auto const &placed: layout.nodes)
   {
      if(placed.address < 0 || placed.address > 0xFFFF)
         continue;
      MyNode *const node = find_node(static_cast<std::uint16_t>(placed.address));
      if(node != nullptr && !node->get_locked())
         node->set_position({placed.x, placed.y}, true);
   }
   for(auto const &edge: layout.edges)
   {
      if(edge.tail < 0 || edge.tail > 0xFFFF || edge.head < 0 || edge.head > 0xFFFF)
         continue;
      MyLink *const link = find_link(static_cast<std::uint16_t>(edge.tail), static_cast<std::uint16_t>(edge.head));
      if(link != nullptr)
         link->set_label(show_metrics ? make_wxString(edge.label) : wxString());
   }
   if(layout.unreadable_line)
      log(make_wxString(GraphLayout::unreadable_text(*layout.unreadable_line)));
   if(fit_after_layout && !layout.nodes.empty())
   {
      fit_after_layout = false;
      fit_graph();
   }
   Refresh(true);
   return true;
}
