/*
 * Shows a shape's tool-tip text as an HTML page in a frame of its own. set_content lets the shape
 * write its text, wraps it in a page with the system's tool-tip colours and shows the frame, or
 * hides it when there is nothing to say.
 */
#include "zarvelgraph/canvas/TooltipWindow.h"

#include "core/wx/OwxStringStream.h"
#include "settings/panel/MyHtmlWindow.h"
#include "zarvelgraph/canvas/CanvasBase.h"
#include "zarvelgraph/canvas/ShapeBase.h"
#include "zarvelgraph/canvas/logic/TooltipPage.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include <sstream>

namespace Shapes
{
   namespace
   {
      Rgb rgb_of(wxColour const &colour)
      { return {colour.Red(), colour.Green(), colour.Blue()}; }
   }

   TooltipWindow::TooltipWindow(CanvasBase *canvas_):
      wxFrame(canvas_, wxID_ANY, "Shape ToolTip", wxDefaultPosition, wxDefaultSize,
         wxRESIZE_BORDER | wxFRAME_NO_TASKBAR, "frame"),
      canvas(canvas_)
   {
      auto *sizer = new wxBoxSizer(wxVERTICAL);
      // The frame deletes its child windows and takes over the sizer through SetSizer, so neither
      // is deleted by hand.
      html = new MyHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
         wxSUNKEN_BORDER | wxHW_SCROLLBAR_AUTO, "htmlwindow");
      html->SetMinSize(wxSize(200, 200));
      sizer->Add(html, 1, wxEXPAND);
      SetSizer(sizer);
      Hide();
   }

   void TooltipWindow::set_content(Qel::SharedPtr<ShapeBase> const &shape)
   {
      if(shape.get_rep() == nullptr)
      {
         Hide();
         return;
      }
      std::ostringstream text;
      shape->write_tooltip(text);
      // Shapes that keep the base write_tooltip write nothing and end here.
      if(text.str().empty())
      {
         Hide();
         return;
      }
      wxColour const background = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
      wxColour const foreground = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT);
      Qel::StrAsc const written(text.str().c_str(), static_cast<std::uint32_t>(text.str().size()));
      page = make_wxString(TooltipPage::make(rgb_of(background), rgb_of(foreground), written));
      // Loaded before Show, so that the frame does not come up with the previous shape's text.
      html->SetPage(page);
      html->SetForegroundColour(foreground);
      Show();
      Raise();
   }
}
