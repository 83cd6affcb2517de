/*
 * Paints a small map of the whole canvas and turns mouse positions on it into scrolling. The
 * canvas owns the shapes, bounds and view; this window reads them afresh at each paint and passes
 * them through OverviewMap, which converts between world and panel. Mouse input goes the other
 * way, from panel point to world point to scroll_to(). The scaled background is the one costly
 * part, so it is kept between paints and remade when the bounds or the picture change.
 */
#include "zarvelgraph/canvas/Navigation.h"

#include "zarvelgraph/canvas/BuiltinPictures.h"
#include "zarvelgraph/canvas/CanvasBase.h"
#include "zarvelgraph/canvas/MyBitmapButton.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

namespace Shapes
{
   // Runs on across drags and is never reset, so a new drag may scroll at its first motion: a
   // count left at 5 becomes 6.
   unsigned Navigation::drag_motions = 0;

   namespace
   {
      int const panel = OverviewMap::panel_size;
   }

   // The window starts at panel size while expanded is false, so draw() leaves it blank until
   // expand() brings flag, size and button into line.
   Navigation::Navigation(CanvasBase *canvas_):
      wxScrolledWindow(canvas_, wxID_ANY, wxDefaultPosition, wxSize(panel, panel), 0, "panel"),
      canvas(canvas_),
      expand_picture(BuiltinPictures::overview_expand()),
      collapse_picture(BuiltinPictures::overview_collapse())
   {
      SetBackgroundStyle(wxBG_STYLE_PAINT);
      SetCursor(wxCursor(wxCURSOR_HAND));
      int const w = collapse_picture.GetWidth();
      int const h = collapse_picture.GetHeight();
      toggle_button = new MyBitmapButton(this, id_toggle, collapse_picture,
         wxPoint(panel - (w + 2), panel - (h + 2)), wxDefaultSize,
         wxBORDER_NONE | wxTRANSPARENT_WINDOW | wxBU_EXACTFIT, wxDefaultValidator, "button");
      toggle_button->SetCursor(wxCursor(wxCURSOR_HAND));

      Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent &) { });
      // wxWidgets expects a window that captures the mouse to handle losing it; there is no drag
      // state to undo.
      Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent &) { });
      Bind(wxEVT_PAINT, &Navigation::on_paint, this);
      for(auto type: {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION})
         Bind(type, &Navigation::on_mouse, this);
      Bind(wxEVT_BUTTON, &Navigation::on_toggle, this, id_toggle);
   }

   void Navigation::expand(bool expanded_)
   {
      expanded = expanded_;
      if(expanded)
      {
         SetSize(panel, panel);
         toggle_button->Move(panel - (collapse_picture.GetWidth() + 2), panel - (collapse_picture.GetHeight() + 2));
         toggle_button->set_all_bitmaps(collapse_picture);
      }
      else
      {
         // Collapsed, the window is just the button and 2 pixels: a 16 by 16 picture gives 18 by
         // 18.
         SetSize(expand_picture.GetWidth() + 2, expand_picture.GetHeight() + 2);
         toggle_button->Move(0, 0);
         toggle_button->set_all_bitmaps(expand_picture);
      }
      // The place depends on the new size, so this follows SetSize(). In an 800 by 600 canvas an
      // 18 by 18 window moves to (782, 582).
      wxSize const outer = canvas->GetSize();
      wxSize const own = GetSize();
      Move(outer.x - own.x, outer.y - own.y);
      Refresh();
   }

   void Navigation::rescale()
   {
      map.set_bounds(canvas->get_bounds());
      // Dropped first, so each early return below leaves no picture made for older bounds.
      scaled_picture = wxBitmap();
      if(!picture.IsOk() || (canvas->get_layer_mask() & CanvasBase::background_layer) == 0 || !map.valid())
         return;
      int const width = map.scaled_length_x(picture.GetWidth());
      int const height = map.scaled_length_y(picture.GetHeight());
      // Bounds far larger than the picture can shrink a side to 0 pixels, and no bitmap can be
      // made of that.
      if(width >= 1 && height >= 1)
         scaled_picture = wxBitmap(picture.Scale(width, height, wxIMAGE_QUALITY_NORMAL));
   }

   void Navigation::set_background_image(wxImage const &picture_)
   {
      // Does not repaint; the new picture shows at the next paint.
      picture = picture_;
      rescale();
   }

   void Navigation::draw(wxDC &dc)
   {
      dc.SetBackground(wxBrush(canvas->GetBackgroundColour()));
      dc.Clear();
      // Collapsed, only the cleared ground is needed, as the button is a child window that paints
      // itself.
      if(!expanded)
         return;
      WorldRect const bounds = canvas->get_bounds();
      // Compared at each paint, so the canvas need not report changed bounds, and scaling is
      // skipped while they stay the same.
      if(!(bounds == last_bounds))
      {
         last_bounds = bounds;
         rescale();
      }
      map.set_bounds(bounds);
      if(map.valid())
      {
         if(scaled_picture.IsOk() && (canvas->get_layer_mask() & CanvasBase::background_layer) != 0)
         {
            ScreenPoint const at = map.picture_offset();
            dc.DrawBitmap(scaled_picture, at.x, at.y, true);
         }
         dc.SetPen(*wxRED_PEN);
         dc.SetBrush(*wxRED_BRUSH);
         for(CanvasBase::shape_handle const &shape: canvas->get_shapes())
         {
            // Lines get no dot; only the shapes they join are marked.
            if(shape->is_line())
               continue;
            ScreenPoint const mark = map.marker_at(shape->get_position());
            dc.DrawEllipse(mark.x, mark.y, OverviewMap::marker_size, OverviewMap::marker_size);
         }
         ScreenRect const v = map.view_rect(canvas->current_view());
         dc.SetPen(*wxBLACK_PEN);
         dc.SetBrush(*wxTRANSPARENT_BRUSH);
         dc.DrawRectangle(v.x, v.y, v.width, v.height);
         if(scaled_picture.IsOk())
         {
            // A second frame one pixel inside the black one keeps the view visible on a dark
            // picture: 40 by 30 outside, 38 by 28 inside.
            dc.SetPen(*wxWHITE_PEN);
            dc.DrawRectangle(v.x + 1, v.y + 1, v.width - 2, v.height - 2);
         }
      }
      dc.SetPen(*wxLIGHT_GREY_PEN);
      dc.SetBrush(*wxLIGHT_GREY_BRUSH);
      // Drawn last, so the left and top edge lines lie over picture and dots.
      dc.DrawRectangle(0, 0, 1, panel);
      dc.DrawRectangle(0, 0, panel, 1);
   }

   void Navigation::on_paint(wxPaintEvent &)
   {
      // as the canvas: no buffer of no size
      wxSize const client = GetClientSize();
      if(client.x < 1 || client.y < 1)
      {
         wxPaintDC dc(this);
         return;
      }
      wxBufferedPaintDC dc(this);
      draw(dc);
   }

   void Navigation::act(wxPoint const &point)
   {
      // The mapping as the last paint made it, from the bounds as they are.
      map.set_bounds(canvas->get_bounds());
      if(!map.valid())
         return;
      canvas->scroll_to(map.target_of(point.x, point.y), true);
   }

   void Navigation::on_mouse(wxMouseEvent &event)
   {
      if(event.LeftDown())
      {
         if(!HasCapture())
            CaptureMouse();
      }
      else if(event.Dragging() && event.LeftIsDown())
      {
         // Scrolling at each third motion keeps a fast drag from flooding the canvas with animated
         // scrolls.
         if(++drag_motions % 3 == 0)
            act(event.GetPosition());
      }
      else if(event.LeftUp())
      {
         while(HasCapture())
            ReleaseMouse();
         // A plain click scrolls only here, on release. It also brings a drag to its final point
         // when the last motions were not acted on.
         act(event.GetPosition());
      }
   }

   void Navigation::on_toggle(wxCommandEvent &)
   {
      // The state changes before the canvas is told, so its handler sees the new one.
      expand(!expanded);
      canvas->on_controls_toggled();
   }
}
