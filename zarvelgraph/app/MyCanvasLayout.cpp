// The graph view's side of the layout, which the network model runs.
#include "zarvelgraph/app/MyCanvas.h"

#include "zarvelgraph/app/MyStatusBar.h"
#include "zarvelgraph/app/ViewFrame.h"
#include "zarvelgraph/app/ViewStrings.h"

#include <wx/dcclient.h>

void MyCanvas::schedule_layout()
{
   model.schedule_layout();
}

void MyCanvas::set_show_metrics(bool on)
{
   model.set_show_metrics(on);
}

void MyCanvas::do_layout()
{
   model.do_layout();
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
   return model.write_dot_file();
}

namespace
{
   // The screen's, which the layout's inches become pixels at.
   void take_resolution(wxWindow *window, ZarvelGraph::NetworkModel &model)
   {
      wxClientDC dc(window);
      wxSize const ppi = dc.GetPPI();
      model.set_pixels_per_inch(ppi.x, ppi.y);
   }
}

bool MyCanvas::read_plain_layout()
{
   take_resolution(this, model);
   return model.read_plain_layout();
}

void MyCanvas::on_layout_starting()
{
   frame->refresh_node_list();
   take_resolution(this, model);
}

void MyCanvas::on_graph_sized(int width, int height)
{
   SetInitialSize(wxSize(width, height));
   frame->layout_resized();
}

void MyCanvas::on_layout_read(bool placed_nodes)
{
   if(fit_after_layout && placed_nodes)
   {
      fit_after_layout = false;
      fit_graph();
   }
}

void MyCanvas::on_layout_running(bool running)
{
   // the status bar's free field, so that the view keeps its picture
   if(MyStatusBar *const bar = frame->get_status_bar(); bar != nullptr)
      bar->SetStatusText(running ? ViewStrings::text(62) : wxString(), 0);
}
