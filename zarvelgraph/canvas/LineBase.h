#ifndef ZARVELGRAPH_CANVAS_LINEBASE_H
#define ZARVELGRAPH_CANVAS_LINEBASE_H

#include "core/SharedPtr.h"
#include "zarvelgraph/canvas/ShapeBase.h"

#include <wx/pen.h>

namespace Shapes
{
   // A line from an anchor of one shape to an anchor of another. It keeps
   // both shapes alive and holds one use of each anchor while it lives.
   class LineBase: public ShapeBase
   {
   public:
      typedef Qel::SharedPtr<ShapeBase> shape_handle;

      // A null end throws the shared pointer's null exception.
      LineBase(CanvasBase *canvas, shape_handle from, shape_handle to, int from_key, int to_key);
      ~LineBase() override;

      void draw(wxDC &dc) override;
      void draw_selected(wxDC &dc) override;
      void draw_label(wxDC &dc) override;
      bool hit_test(wxPoint const &point, bool with_margin) override;
      bool is_line() override;
      // Pictures offered for the markers: a blue ball each.
      virtual wxBitmap start_marker();
      virtual wxBitmap end_marker();

      void set_start_marker(wxBitmap const &marker);
      void set_end_marker(wxBitmap const &marker);
      void set_pen_style(wxPenStyle style);
      shape_handle const &get_from() const { return from; }
      shape_handle const &get_to() const { return to; }
      int get_from_key() const { return from_key; }
      int get_to_key() const { return to_key; }
      // The two ends on the screen: the anchor centres.
      wxPoint start_point();
      wxPoint end_point();

   protected:
      void draw_with(wxDC &dc, wxColour const &colour, int width);

      shape_handle from;
      int from_key;
      shape_handle to;
      int to_key;
      wxBitmap start_picture;
      wxBitmap end_picture;
      wxPenStyle pen_style = wxPENSTYLE_SOLID;
   };
}

#endif
