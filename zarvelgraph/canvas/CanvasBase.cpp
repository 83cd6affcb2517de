/*
 * Runs a window that shows a list of shapes over an optional background picture and lets the user
 * select, drag, pan and zoom. The list is kept sorted by z with the topmost shape first: painting
 * walks it backwards, hit tests walk it forwards. Mouse events go to the selected shape first and
 * reach outline dragging and click handling if it does not take them. Scale and origin live in the
 * view, and the ready-scaled background bitmap depends on both, so changes to them go through
 * set_scale and set_origin, which rebuild it and ask for a repaint.
 */
#include "zarvelgraph/canvas/CanvasBase.h"

#include "zarvelgraph/canvas/BuiltinPictures.h"
#include "zarvelgraph/canvas/MyBitmapButton.h"
#include "zarvelgraph/canvas/MyScrollBtn.h"
#include "zarvelgraph/canvas/Navigation.h"
#include "zarvelgraph/canvas/Printout.h"
#include "zarvelgraph/canvas/TooltipWindow.h"
#include "zarvelgraph/canvas/logic/AnchorSet.h"
#include "zarvelgraph/canvas/logic/BackgroundPlan.h"
#include "zarvelgraph/canvas/logic/ScrollAnimation.h"
#include "zarvelgraph/canvas/logic/TooltipPage.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/print.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

namespace Shapes
{
   // Key-down, char and char hook share one handler, which tells them apart by event type. The
   // wheel entry stands before the general mouse entry, which would match wheel events too.
   wxBEGIN_EVENT_TABLE(CanvasBase, wxWindow)
      EVT_ERASE_BACKGROUND(CanvasBase::on_erase)
      EVT_PAINT(CanvasBase::on_paint)
      EVT_KEY_DOWN(CanvasBase::on_key)
      EVT_CHAR(CanvasBase::on_key)
      EVT_CHAR_HOOK(CanvasBase::on_key)
      EVT_SIZE(CanvasBase::on_size)
      EVT_BUTTON(CanvasBase::id_pan_toggle, CanvasBase::on_pan_toggle)
      EVT_BUTTON(CanvasBase::id_pan_up, CanvasBase::on_pan)
      EVT_BUTTON(CanvasBase::id_pan_left, CanvasBase::on_pan)
      EVT_BUTTON(CanvasBase::id_pan_right, CanvasBase::on_pan)
      EVT_BUTTON(CanvasBase::id_pan_down, CanvasBase::on_pan)
      EVT_BUTTON(CanvasBase::id_pan_centre, CanvasBase::on_pan_centre)
      EVT_MOUSEWHEEL(CanvasBase::on_wheel)
      EVT_MOUSE_EVENTS(CanvasBase::on_mouse)
      EVT_TIMER(CanvasBase::id_hover_timer, CanvasBase::on_hover_timer)
   wxEND_EVENT_TABLE()

   namespace
   {
      long const button_style = wxBORDER_NONE | wxTRANSPARENT_WINDOW | wxBU_EXACTFIT;

      template <class Button>
      Button *make_button(wxWindow *parent, int id, wxBitmap const &picture, wxPoint const &pos)
      {
         // The parent window owns the button and deletes it along with its other children.
         Button *button = new Button(parent, id, picture, pos, wxDefaultSize, button_style, wxDefaultValidator, "button");
         button->SetCursor(wxCursor(wxCURSOR_HAND));
         return button;
      }

      // One common layer is enough: layers 6 with mask 2 share a bit and show, layers 4 with mask
      // 2 do not.
      bool shown_with(ShapeBase &shape, int mask)
      { return (shape.get_layers() & mask) != 0; }
   }

   CanvasBase::CanvasBase(wxWindow *parent, int layer_mask_):
      hover_timer(this, id_hover_timer),
      layer_mask(layer_mask_)
   {
      // Painting is buffered over the whole client area.
      SetBackgroundStyle(wxBG_STYLE_PAINT);
      // The window exists from here on, so the child windows have to be made after this call.
      Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
         wxCLIP_CHILDREN | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE, "panel");
      SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_DESKTOP));
      tooltip = new TooltipWindow(this);

      pad_shown_picture = BuiltinPictures::pad_shown();
      pad_hidden_picture = BuiltinPictures::pad_hidden();
      wxBitmap const up = BuiltinPictures::pan_arrow(Side::up);
      wxBitmap const left = BuiltinPictures::pan_arrow(Side::left);
      wxBitmap const right = BuiltinPictures::pan_arrow(Side::right);
      wxBitmap const down = BuiltinPictures::pan_arrow(Side::down);
      wxBitmap const centre = BuiltinPictures::pan_centre();
      // The pad is a cross laid out from the picture sizes. With pictures of 24 pixels the left
      // button is at x 10, the centre at 39 and the right at 68, which leaves 5 pixels between
      // neighbours; the vertical positions work the same way.
      int const wl = left.GetWidth();
      int const hu = up.GetHeight();
      int const wc = centre.GetWidth();
      int const hc = centre.GetHeight();
      toggle_button = make_button<MyBitmapButton>(this, id_pan_toggle, pad_shown_picture, {2, 2});
      up_button = make_button<MyScrollBtn>(this, id_pan_up, up, {wl + 15, 10});
      left_button = make_button<MyScrollBtn>(this, id_pan_left, left, {10, hu + 15});
      centre_button = make_button<MyBitmapButton>(this, id_pan_centre, centre, {wl + 15, hu + 15});
      right_button = make_button<MyScrollBtn>(this, id_pan_right, right, {wl + wc + 20, hu + 15});
      down_button = make_button<MyScrollBtn>(this, id_pan_down, down, {wl + 15, hu + hc + 20});

      navigation = new Navigation(this);
      place_navigation();
   }

   CanvasBase::~CanvasBase()
   {
      // A timer still running must not fire into a half-destroyed window. The shapes are then let
      // go while the canvas's other members still exist.
      hover_timer.Stop();
      selected = shape_handle();
      shapes.clear();
   }

   // Fills the present client size into a copy of the view. Use this instead of view for anything
   // that depends on how much of the world is visible, such as centring or cutting out the
   // background.
   Viewport CanvasBase::current_view() const
   {
      Viewport result = view;
      wxSize const client = GetClientSize();
      result.set_client_size(client.x, client.y);
      return result;
   }

   void CanvasBase::prepare_draw(wxDC &)
   { }

   // Lines do not count towards the bounds. A background picture does, from the world's zero point
   // and with one unit per pixel, so one of 800 by 600 pixels stretches the bounds to at least
   // (800, 600).
   WorldRect CanvasBase::get_bounds()
   {
      WorldRect bounds;
      for(shape_handle const &shape: shapes)
         if(!shape->is_line())
            bounds.contribute(shape->get_bounds(true));
      if(background_picture.IsOk())
         bounds.contribute({0, 0, double(background_picture.GetWidth()), double(background_picture.GetHeight())});
      return bounds;
   }

   void CanvasBase::draw(wxDC &dc)
   {
      dc.SetBackground(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
      dc.Clear();
      // The bitmap is already scaled and cut for the current view by update_background, so it is
      // drawn as it is.
      if((layer_mask & background_layer) != 0 && background_bitmap.IsOk())
         dc.DrawBitmap(background_bitmap, background_offset, true);
      draw_shapes(dc);
      if(drag_mode == drag_outline)
      {
         // The outline is drawn over the shapes, not inverted: the toolkit's
         // Cairo contexts cannot invert, and every paint redraws all anyway.
         dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
         dc.SetBrush(*wxTRANSPARENT_BRUSH);
         dc.DrawRectangle(outline_rect);
      }
   }

   void CanvasBase::draw_shapes(wxDC &dc)
   {
      dc.SetFont(GetFont());
      // The front of the list is the topmost shape, so drawing starts at the back and the front
      // paints over the rest.
      for(auto it = shapes.rbegin(); it != shapes.rend(); ++it)
      {
         ShapeBase &shape = **it;
         if(!shown_with(shape, layer_mask))
            continue;
         if(it->get_rep() == selected.get_rep())
            shape.draw_selected(dc);
         else
            shape.draw(dc);
         shape.draw_label(dc);
      }
      // Overlays get a pass of their own, or a shape drawn later would cover the overlay of one
      // below it.
      for(auto it = shapes.rbegin(); it != shapes.rend(); ++it)
         if(shown_with(**it, layer_mask))
            (*it)->draw_overlay(dc);
   }

   // Does nothing here. on_mouse calls it after a right click that hits no shape, when the
   // selection is already cleared.
   void CanvasBase::on_right_up_empty(int, int)
   { }

   // Does nothing here. on_mouse calls it when the left button goes up and no shape is selected.
   void CanvasBase::on_left_up_empty(int, int)
   { }

   // Puts low z values first, which means on top. The sort is stable, so shapes of equal z keep
   // their order and do not swap places on screen.
   void CanvasBase::sort_shapes()
   {
      std::stable_sort(shapes.begin(), shapes.end(),
         [](shape_handle const &a, shape_handle const &b) { return a->get_z() < b->get_z(); });
   }

   // The new shape goes to the end before sorting, so it lands beneath the shapes that already
   // have the same z.
   void CanvasBase::add_shape(shape_handle shape)
   {
      shape->set_z(shape->get_default_z());
      shapes.push_back(shape);
      sort_shapes();
      Refresh(false);
   }

   // Looks the shape up by address and does nothing if it is not in the list.
   void CanvasBase::remove_shape(ShapeBase *shape)
   {
      auto found = std::find_if(shapes.begin(), shapes.end(),
         [shape](shape_handle const &s) { return s.get_rep() == shape; });
      if(found == shapes.end())
         return;
      // Deselecting comes before erasing, or the canvas would keep a removed shape as its
      // selection.
      if(selected.get_rep() == shape)
         select_shape_ptr(nullptr, true);
      // The list may have been re-sorted meanwhile.
      found = std::find_if(shapes.begin(), shapes.end(),
         [shape](shape_handle const &s) { return s.get_rep() == shape; });
      if(found != shapes.end())
         shapes.erase(found);
      Refresh(false);
   }

   // Makes shape the selection; an empty handle clears it. The parameters are copies on
   // purpose-neutral terms: the handle stays valid even if it came from the list that is sorted
   // below.
   void CanvasBase::select_shape(shape_handle shape, bool scroll_into_view)
   {
      shape_handle const previous = selected;
      selected = shape;
      if(shape.get_rep() && scroll_into_view && !shape->is_line())
      {
         // Both rectangles are in client coordinates. A shape that is partly outside already
         // counts as out of view and is scrolled to the centre.
         wxRect const client(GetClientSize());
         if(!client.Contains(shape->get_screen_rect()))
            scroll_to(shape->get_position(), true);
      }
      // z changes only with a new selection, or selecting the same shape again would lift it
      // further each time. With a default z of 0 the selected shape gets -1, which sorts it before
      // its equals, and goes back to 0 when another is chosen.
      if(shape.get_rep() != previous.get_rep())
      {
         if(shape.get_rep())
            shape->set_z(shape->get_z() - 1);
         if(previous.get_rep())
            previous->set_z(previous->get_default_z());
         sort_shapes();
         Refresh(true);
      }
   }

   // Turns a bare pointer into the handle held in the list. Null and a shape that is not in the
   // list both clear the selection.
   void CanvasBase::select_shape_ptr(ShapeBase *shape, bool scroll_into_view)
   {
      auto found = std::find_if(shapes.begin(), shapes.end(),
         [shape](shape_handle const &s) { return s.get_rep() == shape; });
      if(shape != nullptr && found != shapes.end())
         select_shape(*found, scroll_into_view);
      else
      {
         // Through select_shape, so that the old selection gets its z back.
         select_shape(shape_handle(), scroll_into_view);
         // select_shape repaints only on a change, so this covers the case where nothing was
         // selected before.
         Refresh(true);
      }
   }

   double CanvasBase::get_scale()
   { return view.get_scale(); }

   void CanvasBase::set_scale(double scale)
   {
      view.set_scale(scale);
      // The background bitmap was made for the old scale and has to be rebuilt before the next
      // paint.
      update_background();
      Refresh(false);
   }

   WorldPoint CanvasBase::get_origin()
   { return view.get_origin(); }

   void CanvasBase::set_origin(WorldPoint const &origin)
   {
      view.set_origin(origin);
      // The bitmap may hold just a part of the picture, so a new origin needs a new cut.
      update_background();
      Refresh(false);
   }

   void CanvasBase::centre_view()
   {
      WorldRect const b = get_bounds();
      scroll_to({b.x + b.width * 0.5, b.y + b.height * 0.5}, false);
   }

   // Changes the scale alone; on_pan_centre follows it with centre_view. Without shapes the scale
   // stays as it is, even if there is a background picture.
   void CanvasBase::zoom_to_fit()
   {
      if(shapes.empty())
         return;
      WorldRect const b = get_bounds();
      wxSize const client = GetClientSize();
      // The smaller ratio makes both directions fit: a client area of 800 by 600 and bounds of
      // 1600 by 600 give 0.5 and 1, so 0.5 is used. A zero width yields infinity, which leaves the
      // choice to the height, and the other way round.
      double const scale = std::min(client.y / b.height, client.x / b.width);
      // Bounds without extent have no scale that fits them.
      if(std::isfinite(scale))
         set_scale(scale);
   }

   // Does nothing here. on_pan_toggle calls it once the pad has been shown or hidden.
   void CanvasBase::on_controls_toggled()
   { }

   int CanvasBase::get_layer_mask()
   { return layer_mask; }

   void CanvasBase::set_layer_mask(int mask)
   {
      // An unchanged mask costs neither a rescale of the navigation nor a repaint.
      if(mask == layer_mask)
         return;
      layer_mask = mask;
      navigation->rescale();
      Refresh(false);
   }

   // The toggle itself stays visible, since it is the button that brings the hidden pad back. Its
   // picture follows the new state.
   void CanvasBase::show_pan_buttons(bool show)
   {
      pan_shown = show;
      toggle_button->set_all_bitmaps(show ? pad_shown_picture : pad_hidden_picture);
      for(wxWindow *button: std::initializer_list<wxWindow *>{up_button, left_button, centre_button, right_button, down_button})
         button->Show(show);
   }

   void CanvasBase::expand_overview(bool expand)
   { navigation->expand(expand); }

   wxCursor CanvasBase::default_cursor()
   { return wxCursor(wxCURSOR_HAND); }

   wxCursor CanvasBase::idle_cursor()
   { return default_cursor(); }

   // Offers the event to the selected shape and returns whether the shape took it. on_mouse does
   // its own handling when this returns false.
   bool CanvasBase::forward_mouse(wxMouseEvent &event)
   {
      if(!selected.get_rep())
         return false;
      // During an anchor drag the shape gets the events even when the pointer has left it.
      // Otherwise the pointer has to be on the shape, unless the shape asks to keep the selection.
      if(drag_mode != drag_anchor && !selected->hit_test(event.GetPosition(), true) && !selected->keeps_selection())
      {
         selected->clear_hover();
         return false;
      }
      return selected->on_mouse(event);
   }

   void CanvasBase::print()
   {
      wxPrintData data;
      data.SetOrientation(wxLANDSCAPE);
      data.SetPaperId(wxPAPER_LETTER);
      wxPrintDialogData dialog_data(data);
      wxPrinter printer(&dialog_data);
      Printout printout(this);
      // The last argument asks for the print dialog first, so landscape Letter is just the
      // dialog's starting choice.
      printer.Print(this, &printout, true);
   }

   // The common end of both background setters. background_picture must be set before, because the
   // navigation gets the picture from it and the scaled bitmap is cut from it.
   void CanvasBase::picture_changed()
   {
      navigation->set_background_image(background_picture);
      update_background();
      Refresh(false);
   }

   // If the file does not exist, the empty picture replaces the old background, yet the path is
   // still remembered.
   void CanvasBase::set_background_file(wxString const &path)
   {
      background_file = path;
      wxImage picture;
      if(wxFileName::FileExists(path))
      {
         // Without registered handlers no format can be decoded. The PNG handler serves as the
         // sign that they have been registered.
         if(!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxInitAllImageHandlers();
         picture.LoadFile(path, wxBITMAP_TYPE_ANY, 0);
      }
      background_picture = picture;
      picture_changed();
   }

   void CanvasBase::set_background_image(wxImage const &picture)
   {
      background_picture = picture;
      // The picture no longer comes from a file, so the old path must not stay behind.
      background_file.clear();
      picture_changed();
   }

   // Rebuilds the bitmap that draw puts on the screen. It has to run after each change of picture,
   // scale, origin or client size, or the background no longer lines up with the shapes.
   void CanvasBase::update_background()
   {
      int const width = background_picture.IsOk() ? background_picture.GetWidth() : 0;
      int const height = background_picture.IsOk() ? background_picture.GetHeight() : 0;
      BackgroundPlan const plan = BackgroundPlan::make(current_view(), width, height);
      // An invalid bitmap makes draw skip the background.
      if(plan.empty)
      {
         background_bitmap = wxBitmap();
         return;
      }
      // Cutting comes before scaling, so at a high zoom the pixels outside the planned part are
      // not scaled up as well.
      wxImage const part = plan.whole ? background_picture
         : background_picture.GetSubImage(wxRect(plan.part.x, plan.part.y, plan.part.width, plan.part.height));
      background_offset = wxPoint(plan.offset.x, plan.offset.y);
      background_bitmap = wxBitmap(part.Scale(plan.scaled_width, plan.scaled_height, wxIMAGE_QUALITY_NORMAL));
   }

   bool CanvasBase::is_navigation_expanded() const
   { return navigation->is_expanded(); }

   void CanvasBase::clear_shapes()
   {
      // The selection goes first, so that the old selection's z is restored
      // while the list still holds it.
      select_shape_ptr(nullptr, true);
      shapes.clear();
      Refresh(false);
   }

   // The list starts with the topmost shape, so the first hit is the one seen under the pointer.
   // Shapes on hidden layers are passed over, and an empty handle means no hit.
   CanvasBase::shape_handle CanvasBase::shape_at(int x, int y, bool with_margin)
   {
      for(shape_handle const &shape: shapes)
         if(shown_with(*shape, layer_mask) && shape->hit_test(wxPoint(x, y), with_margin))
            return shape;
      return shape_handle();
   }

   // Works in world coordinates and, unlike shape_at, does not look at the layer mask, so shapes
   // on hidden layers are found too.
   CanvasBase::shape_handle CanvasBase::first_shape_in(WorldRect const &rect, bool include_lines)
   {
      for(shape_handle const &shape: shapes)
      {
         if(shape->is_line() && !include_lines)
            continue;
         if(shape->get_bounds(include_lines).overlaps(rect))
            return shape;
      }
      return shape_handle();
   }

   // The corner moves only to smaller values from where it starts, so shapes further right or
   // below do not pull it towards them. It compares positions rather than bounds.
   WorldPoint CanvasBase::top_left_of_shapes()
   {
      WorldPoint corner;
      for(shape_handle const &shape: shapes)
      {
         if(shape->is_line())
            continue;
         WorldPoint const p = shape->get_position();
         corner.x = std::min(corner.x, p.x);
         corner.y = std::min(corner.y, p.y);
      }
      return corner;
   }

   // Brings point to the centre of the client area. When animated, all steps run inside this call,
   // and it returns after the last one.
   void CanvasBase::scroll_to(WorldPoint const &point, bool animated)
   {
      WorldPoint const target = current_view().centred_on(point);
      if(!animated)
      {
         set_origin(target);
         return;
      }
      ScrollAnimation animation(view.get_origin(), target);
      WorldPoint step;
      while(animation.next(step))
      {
         set_origin(step);
         // Paints the step at once. Refresh alone merely marks the window, and the steps would
         // merge into one jump at the end.
         Update();
      }
   }

   void CanvasBase::ensure_visible(WorldPoint const &point)
   {
      // The left and top edges count as visible, the right and bottom ones do not: with x from 0
      // to 100 a point at 0 stays put, while one at 100 triggers the scroll.
      WorldRect const v = current_view().visible();
      if(point.x < v.x || point.y < v.y || point.x >= v.x + v.width || point.y >= v.y + v.height)
         scroll_to(point, false);
   }

   void CanvasBase::zoom_about(double scale, ScreenPoint at)
   {
      // The new origin has to be worked out before set_scale, because it depends on what the old
      // scale shows at this pixel.
      WorldPoint const origin = current_view().origin_keeping(at, scale);
      set_scale(scale);
      set_origin(origin);
   }

   void CanvasBase::zoom_about_centre(double scale)
   {
      wxSize const client = GetClientSize();
      zoom_about(scale, {client.x / 2, client.y / 2});
   }

   // The distances are in world units and go straight onto the origin. Positive values move the
   // view the way the right and down pan buttons do.
   void CanvasBase::scroll_by(double dx, double dy)
   {
      WorldPoint const origin = view.get_origin();
      set_origin({origin.x + dx, origin.y + dy});
   }

   WorldPoint CanvasBase::screen_to_world(int x, int y) const
   { return view.to_world(x, y); }

   wxPoint CanvasBase::world_to_screen(WorldPoint const &point) const
   {
      ScreenPoint const p = view.to_screen(point);
      return {p.x, p.y};
   }

   double CanvasBase::to_world_length(int pixels) const
   { return view.to_world_length(pixels); }

   int CanvasBase::to_screen_length(double length) const
   { return view.to_screen_length(length); }

   // Going idle restores the cursor; for other modes the cursor is left as it is.
   void CanvasBase::set_drag_mode(int mode)
   {
      drag_mode = mode;
      if(mode == drag_idle)
         SetCursor(idle_cursor());
   }

   // Stopping the timer keeps a tooltip that is already due from appearing after tooltips were
   // turned off. When they are turned on, the next mouse move starts it again.
   void CanvasBase::set_tooltips_enabled(bool enabled)
   {
      tooltips_enabled = enabled;
      if(hover_timer.IsRunning())
         hover_timer.Stop();
   }

   // Taking the event without erasing avoids flicker, as draw clears the whole buffer itself.
   void CanvasBase::on_erase(wxEraseEvent &)
   { }

   void CanvasBase::on_paint(wxPaintEvent &)
   {
      // A layout may size the window to nothing while the toolkit still
      // draws it where it was: a buffer of no size would break the drawing
      // context of every window above.
      wxSize const client = GetClientSize();
      if(client.x < 1 || client.y < 1)
      {
         // A paint event needs its paint dc even if nothing is drawn, or the area stays marked as
         // unpainted and some platforms send the event again and again.
         wxPaintDC dc(this);
         return;
      }
      // The buffer is copied to the window when this dc is destroyed at the end of the function.
      wxBufferedPaintDC dc(this);
      prepare_draw(dc);
      draw(dc);
   }

   void CanvasBase::on_key(wxKeyEvent &event)
   {
      // The char hook runs before the key-down of the same key press: acting
      // on both would move a shape twice and undo every Tab.
      if(event.GetEventType() == wxEVT_CHAR_HOOK)
      {
         event.Skip();
         return;
      }
      // the frame's accelerators see only what the canvas passes on
      if(!selected.get_rep())
      {
         // With nothing selected, plain keys stop here, while combinations with Ctrl or Alt travel
         // on.
         if(event.ControlDown() || event.AltDown())
            event.Skip();
         return;
      }
      int const key = event.GetKeyCode();
      bool const arrow = key == WXK_LEFT || key == WXK_RIGHT || key == WXK_UP || key == WXK_DOWN;
      if(event.GetEventType() != wxEVT_KEY_DOWN)
      {
         // This is the char event. Arrows were dealt with at key-down and end here, other keys
         // pass on.
         if(!arrow)
            event.Skip();
         return;
      }
      double const step = view.get_scale();
      WorldPoint p = selected->get_position();
      switch(key)
      {
      case WXK_LEFT: p.x -= step; break;
      case WXK_RIGHT: p.x += step; break;
      case WXK_UP: p.y -= step; break;
      case WXK_DOWN: p.y += step; break;
      case WXK_TAB:
         {
            auto found = std::find_if(shapes.begin(), shapes.end(),
               [this](shape_handle const &s) { return s.get_rep() == selected.get_rep(); });
            if(found != shapes.end())
            {
               ++found;
               // After the last shape the front of the list is next. select_shape sorts the list,
               // so found must not be used after this call.
               select_shape(found == shapes.end() ? shapes.front() : *found, true);
            }
            event.Skip();
            return;
         }
      default:
         event.Skip();
         return;
      }
      selected->set_position(p, true);
   }

   // Keeps the navigation in the bottom right corner: a canvas of 800 by 600 and a navigation of
   // 150 by 100 put it at (650, 500).
   void CanvasBase::place_navigation()
   {
      wxSize const size = GetSize();
      wxSize const own = navigation->GetSize();
      navigation->Move(size.x - own.x, size.y - own.y);
   }

   void CanvasBase::on_size(wxSizeEvent &event)
   {
      place_navigation();
      update_background();
      event.Skip();
   }

   // The four arrow buttons share this handler and are told apart by their id. Up and left lower
   // the origin, down and right raise it.
   void CanvasBase::on_pan(wxCommandEvent &event)
   {
      int const step = view.pan_step();
      WorldPoint p = view.get_origin();
      switch(event.GetId())
      {
      case id_pan_up: p.y -= step; break;
      case id_pan_down: p.y += step; break;
      case id_pan_left: p.x -= step; break;
      case id_pan_right: p.x += step; break;
      }
      set_origin(p);
   }

   void CanvasBase::on_pan_centre(wxCommandEvent &)
   {
      // The scale goes first, because the origin that centres the view depends on it.
      zoom_to_fit();
      centre_view();
   }

   void CanvasBase::on_pan_toggle(wxCommandEvent &)
   {
      show_pan_buttons(!pan_shown);
      on_controls_toggled();
   }

   // Does nothing and does not skip the event, so wheel turns end here instead of going on to
   // on_mouse.
   void CanvasBase::on_wheel(wxMouseEvent &)
   { }

   // Moves a shape by a dotted outline: a press selects and records the grip, dragging moves the
   // outline, and the release moves the shape itself. An anchor drag belongs to the selected shape
   // and is left alone.
   void CanvasBase::outline_drag(wxMouseEvent &event)
   {
      if(drag_mode == drag_anchor)
         return;
      wxPoint const pointer = event.GetPosition();
      if(event.LeftDown())
      {
         set_drag_mode(drag_idle);
         select_shape(shape_at(pointer.x, pointer.y, true), false);
         // The newly selected shape sees the press first. If it takes it, for example to begin a
         // drag of its own, no outline is prepared.
         if(selected.get_rep() && !selected->on_mouse(event))
         {
            outline_rect = selected->get_screen_rect();
            // Remembers where the shape was gripped, so the outline does not jump to the pointer.
            // A press at (130, 85) on a shape at (100, 70) gives (30, 15); with the pointer at
            // (200, 100) the outline is then at (170, 85).
            grab_offset = pointer - outline_rect.GetTopLeft();
         }
         Refresh(false);
      }
      else if(event.Dragging() && event.LeftIsDown())
      {
         if(!selected.get_rep() || selected->is_line())
            return;
         // A drag has to start on the shape, but once it runs the pointer may get ahead of it.
         if(drag_mode != drag_outline && !selected->hit_test(pointer, true))
            return;
         drag_mode = drag_outline;
         outline_rect.SetTopLeft(pointer - grab_offset);
         Refresh(false);
      }
      else if(event.LeftUp() && drag_mode == drag_outline)
      {
         wxPoint const corner = pointer - grab_offset;
         outline_rect = wxRect();
         grab_offset = wxPoint();
         set_drag_mode(drag_idle);
         if(selected.get_rep())
         {
            // The outline's corner is in pixels while the shape's size is its own, so the view
            // works out the position from both.
            WorldPoint const centre = view.drop_centre({corner.x, corner.y},
               selected->get_width(), selected->get_height());
            selected->set_position(centre, true);
         }
      }
   }

   // Order matters here: the selected shape comes first, then outline_drag, which may change the
   // selection, and then the click handling that relies on it.
   void CanvasBase::on_mouse(wxMouseEvent &event)
   {
      bool const handled = forward_mouse(event);
      if(!handled)
      {
         outline_drag(event);
         wxPoint const pointer = event.GetPosition();
         if(event.RightUp())
         {
            // A right click without a position has no shape to look up, so it goes to the selected
            // shape.
            if(pointer != wxDefaultPosition)
            {
               shape_handle const shape = shape_at(pointer.x, pointer.y, false);
               select_shape(shape, false);
               if(shape.get_rep())
                  shape->on_right_click(pointer);
               else
                  on_right_up_empty(pointer.x, pointer.y);
            }
            else if(selected.get_rep())
               selected->on_context_menu();
         }
         else if(event.LeftDClick())
         {
            shape_handle const shape = shape_at(pointer.x, pointer.y, false);
            select_shape(shape, false);
            if(shape.get_rep())
               shape->on_double_click(pointer);
         }
         else if(event.LeftUp())
         {
            // The release goes to the selected shape, wherever the pointer is by now.
            if(selected.get_rep())
               selected->on_left_up(pointer);
            else
               on_left_up_empty(pointer.x, pointer.y);
         }
      }
      // Moving means without a button held, so drags start no tooltip. It counts even if the shape
      // took the event.
      if(event.Moving() && tooltips_enabled)
      {
         hover_position = event.GetPosition();
         restart_hover_timer();
      }
      // Events that no shape took still get the toolkit's default handling.
      if(!handled)
         event.Skip();
   }

   // Each move starts the one-shot timer afresh, so it fires once the pointer has rested. While a
   // tooltip is showing, a pending shot is kept, so steady movement cannot put off its update.
   void CanvasBase::restart_hover_timer()
   {
      if(tooltip->IsShown() && hover_timer.IsRunning())
         return;
      hover_timer.StartOnce(hover_ms);
   }

   void CanvasBase::on_hover_timer(wxTimerEvent &)
   {
      wxPoint const screen_pointer = wxGetMousePosition();
      // The pointer has moved on since the last recorded move, so the tooltip is left as it is.
      if(ScreenToClient(screen_pointer) != hover_position)
         return;
      shape_handle const shape = shape_at(hover_position.x, hover_position.y, true);
      // The tooltip is told about an empty spot too, before the return below.
      tooltip->set_content(shape);
      if(!shape.get_rep())
         return;
      wxRect const parent = GetParent() ? GetParent()->GetScreenRect() : GetScreenRect();
      // The size is read after set_content, since the new content may change it.
      wxSize const size = tooltip->GetSize();
      ScreenPoint const corner = TooltipPage::place({screen_pointer.x, screen_pointer.y}, size.x, size.y,
         {parent.x, parent.y, parent.width, parent.height});
      tooltip->Move(corner.x, corner.y);
   }
}
