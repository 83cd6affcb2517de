#include "zarvelgraph/app/FrameToolBar.h"

#include <wx/stattext.h>

#include <vector>

namespace ZarvelGraph
{
   FrameToolBar::FrameToolBar(wxWindow *parent, long style):
      wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style)
   {
      // bound, so that it comes before the bar's own layout of the new size
      Bind(wxEVT_SIZE, &FrameToolBar::on_size, this);
   }

   void FrameToolBar::on_size(wxSizeEvent &event)
   {
      fit_controls(GetClientSize().x);
      event.Skip();
   }

   void FrameToolBar::fit_controls(int width)
   {
      if(m_sizer == nullptr || width <= 0)
         return;
      std::vector<wxWindow *> controls;
      for(std::size_t i = 0; i < m_items.GetCount(); ++i)
      {
         // a control's item carries its window; tools, separators and spacers none
         wxAuiToolBarItem &item = m_items.Item(i);
         if(item.GetWindow() != nullptr)
            controls.push_back(item.GetWindow());
      }
      for(wxWindow *const control: hidden)
         control->Show();
      hidden.clear();
      // the bar's sizer leaves a hidden control out of its least width
      for(auto control = controls.rbegin(); control != controls.rend() && m_sizer->CalcMin().x > width; ++control)
      {
         if((*control)->IsShown())
         {
            (*control)->Hide();
            hidden.insert(*control);
         }
      }
      // a label goes with the control it names
      for(std::size_t i = 0; i + 1 < controls.size(); ++i)
      {
         if(dynamic_cast<wxStaticText *>(controls[i]) != nullptr && controls[i]->IsShown() && hidden.count(controls[i + 1]) != 0)
         {
            controls[i]->Hide();
            hidden.insert(controls[i]);
         }
      }
   }
}
