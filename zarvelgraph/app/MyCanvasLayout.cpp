// The graph view's side of the layout, which the network model runs.
#include "zarvelgraph/app/MyCanvas.h"

#include "zarvelgraph/app/ViewFrame.h"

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
