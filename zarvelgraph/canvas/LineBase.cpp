/*
 * Draws a line between two shapes and keeps an anchor in use on each of them. The constructor
 * takes the anchors and the destructor gives them back under the same keys. The ends are never
 * stored: drawing, labelling and hit testing ask the shapes for their anchor centres each time, so
 * a line follows a moved shape by itself.
 */
#include "zarvelgraph/canvas/LineBase.h"

#include "zarvelgraph/canvas/BuiltinPictures.h"
#include "zarvelgraph/canvas/logic/LineSegment.h"

namespace Shapes
{
   namespace
   {
      LineBase::shape_handle const &required(LineBase::shape_handle const &end)
      {
         // Runs in the initialiser list, so a null end throws before either anchor is taken.
         if(end.get_rep() == nullptr)
            throw Qel::SharedPtrException<ShapeBase>();
         return end;
      }

      void draw_marker(wxDC &dc, wxBitmap const &marker, wxPoint const &centre)
      {
         // A marker not yet set draws nothing. One 9 pixels wide at x 100 starts at 100 - 4 = 96.
         if(marker.IsOk())
            dc.DrawBitmap(marker, centre.x - marker.GetWidth() / 2, centre.y - marker.GetHeight() / 2, true);
      }
   }

   LineBase::LineBase(CanvasBase *canvas_, shape_handle from_, shape_handle to_, int from_key_, int to_key_):
      ShapeBase(canvas_),
      from(required(from_)),
      from_key(from_key_),
      to(required(to_)),
      to_key(to_key_)
   {
      set_border_width(2);
      set_selected_width(3);
      from->add_anchor(from_key, from->next_free_side());
      to->add_anchor(to_key, to->next_free_side());
   }

   LineBase::~LineBase()
   {
      // The handles still hold both shapes here, so the anchors can be released whatever else has
      // dropped them.
      from->remove_anchor(from_key);
      to->remove_anchor(to_key);
   }

   wxPoint LineBase::start_point()
   { return from->anchor_centre(from_key); }

   wxPoint LineBase::end_point()
   { return to->anchor_centre(to_key); }

   void LineBase::draw_with(wxDC &dc, wxColour const &colour, int width)
   {
      wxPoint const p1 = start_point();
      wxPoint const p2 = end_point();
      wxDCPenChanger pen(dc, wxPen(colour, width, pen_style));
      dc.DrawLine(p1, p2);
      draw_marker(dc, start_picture, p1);
      draw_marker(dc, end_picture, p2);
   }

   void LineBase::draw(wxDC &dc)
   { draw_with(dc, border_colour, border_width); }

   void LineBase::draw_selected(wxDC &dc)
   { draw_with(dc, selection_colour, selected_width); }

   void LineBase::draw_label(wxDC &dc)
   {
      wxPoint const p1 = start_point();
      wxPoint const p2 = end_point();
      ScreenRect const r = LineSegment({p1.x, p1.y}, {p2.x, p2.y}).span();
      // A span at x 10 of width 100 with a label 40 wide puts the text at 10 + 50 - 20 = 40.
      dc.DrawText(label, r.x + r.width / 2 - label_width / 2, r.y + r.height / 2 - label_height / 2);
   }

   bool LineBase::hit_test(wxPoint const &point, bool)
   {
      wxPoint const p1 = start_point();
      wxPoint const p2 = end_point();
      return LineSegment({p1.x, p1.y}, {p2.x, p2.y}).hit({point.x, point.y});
   }

   bool LineBase::is_line()
   { return true; }

   // Only an offer: drawing uses start_picture, which stays empty until set_start_marker() is
   // called.
   wxBitmap LineBase::start_marker()
   { return BuiltinPictures::blue_ball(); }

   wxBitmap LineBase::end_marker()
   { return BuiltinPictures::blue_ball(); }

   void LineBase::set_start_marker(wxBitmap const &marker)
   {
      start_picture = marker;
      refresh_canvas();
   }

   void LineBase::set_end_marker(wxBitmap const &marker)
   {
      end_picture = marker;
      refresh_canvas();
   }

   void LineBase::set_pen_style(wxPenStyle style)
   {
      pen_style = style;
      refresh_canvas();
   }
}
