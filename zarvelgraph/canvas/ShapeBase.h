#ifndef ZARVELGRAPH_CANVAS_SHAPEBASE_H
#define ZARVELGRAPH_CANVAS_SHAPEBASE_H

#include "zarvelgraph/canvas/logic/AnchorSet.h"
#include "zarvelgraph/canvas/logic/ShapeBox.h"
#include "zarvelgraph/canvas/logic/Viewport.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/event.h>
#include <wx/string.h>

#include <optional>
#include <ostream>

namespace Shapes
{
   class CanvasBase;

   // A labelled box on a canvas, placed by its centre in world units and
   // sized in screen pixels, with anchors where lines end. Held by shared
   // pointers; knows its canvas but does not own it. GUI thread only.
   class ShapeBase
   {
   public:
      explicit ShapeBase(CanvasBase *canvas);
      virtual ~ShapeBase();
      ShapeBase(ShapeBase const &) = delete;
      ShapeBase &operator=(ShapeBase const &) = delete;

      virtual void draw(wxDC &dc);
      virtual void draw_selected(wxDC &dc);
      virtual void draw_overlay(wxDC &dc);
      virtual void draw_label(wxDC &dc);
      // Hooks of the canvas's mouse handling, at screen points.
      virtual void on_right_click(wxPoint const &point);
      virtual void on_double_click(wxPoint const &point);
      virtual void on_left_up(wxPoint const &point);
      virtual void on_context_menu();
      // The tool-tip text as HTML; none in the base.
      virtual void write_tooltip(std::ostream &out);
      virtual bool hit_test(wxPoint const &point, bool with_margin);
      virtual void set_position(WorldPoint const &point, bool refresh);
      virtual int get_width();
      virtual int get_height();
      virtual wxRect get_screen_rect();
      virtual WorldRect get_bounds(bool with_anchors);
      virtual bool is_line();
      virtual double get_margin();
      virtual int next_free_side();
      virtual bool keeps_selection();
      // Anchor editing; true when the event was used.
      virtual bool on_mouse(wxMouseEvent &event);
      virtual void set_anchor_side(int key, int side);
      virtual int get_layers();
      virtual int get_default_z();

      void set_label(wxString const &label);
      wxString const &get_label() const { return label; }
      void set_border_width(int width);
      void set_selected_width(int width);
      void set_selection_colour(wxColour const &colour);
      void set_selected_fill_colour(wxColour const &colour);
      void set_border_colour(wxColour const &colour);
      void set_fill_colour(wxColour const &colour);
      int get_border_width() const { return border_width; }
      int get_selected_width() const { return selected_width; }
      wxColour const &get_selection_colour() const { return selection_colour; }
      wxColour const &get_selected_fill_colour() const { return selected_fill_colour; }
      wxColour const &get_border_colour() const { return border_colour; }
      wxColour const &get_fill_colour() const { return fill_colour; }
      WorldPoint get_position() const { return position; }

      void add_anchor(int key, int side);
      void remove_anchor(int key);
      // -1 when there is no such anchor.
      int get_anchor_side(int key) const;
      wxPoint anchor_offset(int side);
      // The middle of the anchor's square on the screen; of the centre
      // square when there is no such anchor.
      wxPoint anchor_centre(int key);
      int nearest_side(wxPoint const &point, int current_side);
      int handle_at(wxPoint const &point);
      void clear_hover();
      std::optional<int> get_hovered_key() const { return hovered_key; }
      AnchorSet const &get_anchors() const { return anchors; }

      // Set by the canvas; lower is nearer the front.
      int get_z() const { return z_order; }
      void set_z(int z) { z_order = z; }
      CanvasBase *get_canvas() const { return canvas; }

   protected:
      ShapeBox box();
      void refresh_canvas();

      CanvasBase *canvas;
      wxString label;
      int label_width = 0;
      int label_height = 0;
      WorldPoint position;
      int selected_width = 2;
      wxColour selection_colour{0, 255, 0};
      wxColour selected_fill_colour{0, 255, 0};
      int border_width = 1;
      wxColour border_colour{0, 0, 255};
      wxColour fill_colour{255, 255, 255};
      AnchorSet anchors;
      wxBitmap handle_picture;
      // No key is hovered or dragged while these are empty: -1 is a key too.
      std::optional<int> dragged_key;
      int dragged_side = -1;
      std::optional<int> hovered_key;
      int z_order = 0;
   };
}

#endif
