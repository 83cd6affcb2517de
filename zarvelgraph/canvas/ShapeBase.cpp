/*
 * Gives a canvas shape its geometry, its drawing and the mouse handling of its anchors. Position,
 * size and the canvas's current view make the screen rectangle; box() adds the margin, and hit
 * tests, anchor lookups and anchor drawing work from that, so no screen coordinates are stored.
 * Changes to the state are followed by a request to the canvas to repaint. on_mouse follows hover,
 * press, drag and release through hovered_key, dragged_key and the canvas's drag mode, which have
 * to stay in step.
 */
#include "zarvelgraph/canvas/ShapeBase.h"

#include "zarvelgraph/canvas/BuiltinPictures.h"
#include "zarvelgraph/canvas/CanvasBase.h"

#include <wx/dcclient.h>

namespace Shapes
{
   namespace
   {
      ScreenPoint to_point(wxPoint const &p)
      { return {p.x, p.y}; }

      wxPoint to_wx(ScreenPoint p)
      { return {p.x, p.y}; }

      int const handle_sides[] = {
         Side::up_left, Side::up, Side::up_right, Side::right,
         Side::down_right, Side::down, Side::down_left, Side::left};
   }

   ShapeBase::ShapeBase(CanvasBase *canvas_):
      canvas(canvas_),
      handle_picture(BuiltinPictures::grey_ball())
   { }

   ShapeBase::~ShapeBase() = default;

   void ShapeBase::refresh_canvas()
   {
      // False leaves the background unerased before the repaint, which is queued and not done at
      // once.
      if(canvas)
         canvas->Refresh(false);
   }

   ShapeBox ShapeBase::box()
   {
      // Computed on each call, so a scroll, a zoom or a new label is taken up at once; a box kept
      // across such a change would be stale. The margin loses its fraction.
      wxRect const r = get_screen_rect();
      return ShapeBox({r.x, r.y, r.width, r.height}, truncate(get_margin()));
   }

   void ShapeBase::draw(wxDC &dc)
   {
      wxDCPenChanger pen(dc, wxPen(border_colour, border_width, wxPENSTYLE_SOLID));
      wxDCBrushChanger brush(dc, wxBrush(fill_colour, wxBRUSHSTYLE_SOLID));
      wxRect const r = get_screen_rect();
      // The border is drawn outside the shape's rectangle: with width 1, a 100 x 40 rectangle at
      // (10, 10) is drawn as 102 x 42 at (9, 9).
      int const b = border_width;
      dc.DrawRoundedRectangle(r.x - b, r.y - b, r.width + 2 * b, r.height + 2 * b, 10.0);
   }

   void ShapeBase::draw_selected(wxDC &dc)
   {
      wxDCPenChanger pen(dc, wxPen(selection_colour, selected_width, wxPENSTYLE_SOLID));
      wxDCBrushChanger brush(dc, *wxTRANSPARENT_BRUSH);
      wxRect const r = get_screen_rect();
      int const hw = handle_picture.GetWidth() / 2;
      int const hh = handle_picture.GetHeight() / 2;
      dc.DrawRectangle(r.x - hw, r.y - hh, r.width + 2 * hw, r.height + 2 * hh);
      for(int side: handle_sides)
      {
         wxPoint const offset = anchor_offset(side);
         // The offset is the corner of the side's anchor square, the same square handle_at tests,
         // so moving one without the other would part the picture from its clickable area.
         dc.DrawBitmap(handle_picture, r.x + offset.x, r.y + offset.y, true);
      }
   }

   void ShapeBase::draw_overlay(wxDC &dc)
   {
      // The hovered anchor may have been removed since the last mouse move; side_of would then
      // give -1 and the mark would land in the centre.
      if(!hovered_key || !anchors.contains(*hovered_key))
         return;
      wxDCPenChanger pen(dc, *wxRED_PEN);
      wxDCBrushChanger brush(dc, *wxTRANSPARENT_BRUSH);
      ScreenRect const square = box().anchor_square(anchors.side_of(*hovered_key));
      dc.DrawRoundedRectangle(square.x, square.y, square.width, square.height, 3.0);
   }

   void ShapeBase::draw_label(wxDC &dc)
   {
      wxRect const r = get_screen_rect();
      // Centred across and flush with the bottom edge; a label 60 wide on a shape 40 wide starts
      // 10 pixels to the left of it.
      int const tx = r.x + (r.width - label_width) / 2;
      int const ty = r.y + r.height - label_height;
      dc.GradientFillLinear(wxRect(tx, ty, label_width, label_height), *wxWHITE, wxColour(204, 204, 204), wxSOUTH);
      dc.DrawText(label, tx, ty);
   }

   void ShapeBase::on_right_click(wxPoint const &)
   { }

   void ShapeBase::on_double_click(wxPoint const &)
   { }

   void ShapeBase::on_left_up(wxPoint const &)
   { }

   void ShapeBase::on_context_menu()
   { }

   void ShapeBase::write_tooltip(std::ostream &)
   { }

   bool ShapeBase::hit_test(wxPoint const &point, bool with_margin)
   { return box().hit(to_point(point), with_margin); }

   void ShapeBase::set_position(WorldPoint const &point, bool refresh)
   {
      position = point;
      // Without refresh the move stays unseen until something else repaints, so a caller that
      // moves many shapes can repaint once at the end.
      if(refresh)
         refresh_canvas();
   }

   int ShapeBase::get_width()
   { return label_width; }

   int ShapeBase::get_height()
   { return label_height; }

   wxRect ShapeBase::get_screen_rect()
   {
      // Uses the virtual size getters, so a derived shape that overrides them changes its drawing,
      // hit area and anchor squares together.
      ScreenRect const r = canvas->current_view().shape_rect(position, get_width(), get_height());
      return {r.x, r.y, r.width, r.height};
   }

   WorldRect ShapeBase::get_bounds(bool with_anchors)
   {
      // The size is taken as world units here, whatever the view's scale. Lines get no extra room
      // for anchors.
      WorldRect const bounds = WorldRect::around(position, get_width(), get_height());
      if(with_anchors && !is_line())
         return anchors.grow(bounds, get_margin());
      return bounds;
   }

   bool ShapeBase::is_line()
   { return false; }

   double ShapeBase::get_margin()
   { return 24.0; }

   int ShapeBase::next_free_side()
   { return anchors.next_free_side(); }

   bool ShapeBase::keeps_selection()
   { return false; }

   bool ShapeBase::on_mouse(wxMouseEvent &event)
   {
      ScreenPoint const pointer = to_point(event.GetPosition());
      // Read once, before a press or release below changes the mode. The mode belongs to the
      // canvas, not to this shape, so the drag branch also asks for dragged_key.
      bool const anchor_drag = canvas->get_drag_mode() == CanvasBase::drag_anchor;
      if(event.Moving() && !anchor_drag)
      {
         std::optional<int> const before = hovered_key;
         hovered_key = box().anchor_at(pointer, anchors);
         // Compares optionals, so going from an anchor with key -1 to empty space still counts as
         // a change.
         if(hovered_key != before)
            refresh_canvas();
         return false;
      }
      if(event.LeftDown())
      {
         hovered_key.reset();
         dragged_key = box().anchor_at(pointer, anchors);
         dragged_side = -1;
         // A press off the anchors is left to the caller, with the drag mode untouched.
         if(!dragged_key)
            return false;
         dragged_side = anchors.side_of(*dragged_key);
         canvas->set_drag_mode(CanvasBase::drag_anchor);
         return true;
      }
      if(event.Dragging() && event.LeftIsDown() && anchor_drag && dragged_key)
      {
         int const current = anchors.side_of(*dragged_key);
         // The anchor's present side is passed along so that it counts as free; otherwise the
         // anchor could not stay where it is.
         int const side = box().nearest_side(pointer, current, anchors);
         if(side == current)
            return false;
         // Goes to the set directly and not through the virtual set_anchor_side, so overrides are
         // not called while the pointer is still dragging.
         anchors.set_side(*dragged_key, side);
         refresh_canvas();
         return true;
      }
      if(event.LeftUp() && anchor_drag)
      {
         if(dragged_key)
            set_anchor_side(*dragged_key, dragged_side);
         // Mode and key are cleared together: a key left set could let a later drag, begun on
         // another shape, move this shape's anchor.
         canvas->set_drag_mode(CanvasBase::drag_idle);
         dragged_key.reset();
         dragged_side = -1;
         return true;
      }
      return false;
   }

   void ShapeBase::set_anchor_side(int key, int side)
   {
      if(anchors.set_side(key, side))
         refresh_canvas();
   }

   int ShapeBase::get_layers()
   { return 1; }

   int ShapeBase::get_default_z()
   { return 0; }

   void ShapeBase::set_label(wxString const &label_)
   {
      label = label_;
      // Zeroed first, so an empty label gives the base shape a size of 0 x 0.
      label_width = label_height = 0;
      if(!label.empty())
      {
         wxClientDC dc(canvas);
         // Measured in the canvas's font. Nothing here measures again when that font changes; the
         // label has to be set anew.
         dc.SetFont(canvas->GetFont());
         wxCoord width = 0, height = 0, descent = 0;
         dc.GetTextExtent(label, &width, &height, &descent);
         label_width = width;
         // A text 13 high with a descent of 3 makes the label 16 high.
         label_height = height + descent;
      }
      refresh_canvas();
   }

   void ShapeBase::set_border_width(int width)
   {
      border_width = width;
      refresh_canvas();
   }

   void ShapeBase::set_selected_width(int width)
   {
      selected_width = width;
      refresh_canvas();
   }

   void ShapeBase::set_selection_colour(wxColour const &colour)
   {
      selection_colour = colour;
      refresh_canvas();
   }

   void ShapeBase::set_selected_fill_colour(wxColour const &colour)
   {
      selected_fill_colour = colour;
      refresh_canvas();
   }

   void ShapeBase::set_border_colour(wxColour const &colour)
   {
      border_colour = colour;
      refresh_canvas();
   }

   void ShapeBase::set_fill_colour(wxColour const &colour)
   {
      fill_colour = colour;
      refresh_canvas();
   }

   void ShapeBase::add_anchor(int key, int side)
   {
      anchors.add(key, side);
      refresh_canvas();
   }

   void ShapeBase::remove_anchor(int key)
   {
      // Repaints only when the last use is gone; while other lines still use the key, the anchor
      // stays as it was.
      if(anchors.remove(key))
         refresh_canvas();
   }

   int ShapeBase::get_anchor_side(int key) const
   { return anchors.side_of(key); }

   wxPoint ShapeBase::anchor_offset(int side)
   { return to_wx(box().anchor_offset(side)); }

   wxPoint ShapeBase::anchor_centre(int key)
   {
      int const side = anchors.contains(key) ? anchors.side_of(key) : Side::centre;
      return to_wx(box().anchor_centre(side));
   }

   int ShapeBase::nearest_side(wxPoint const &point, int current_side)
   { return box().nearest_side(to_point(point), current_side, anchors); }

   int ShapeBase::handle_at(wxPoint const &point)
   { return box().handle_at(to_point(point)); }

   void ShapeBase::clear_hover()
   {
      if(hovered_key)
      {
         hovered_key.reset();
         refresh_canvas();
      }
   }
}
