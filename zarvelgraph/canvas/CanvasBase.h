#ifndef ZARVELGRAPH_CANVAS_CANVASBASE_H
#define ZARVELGRAPH_CANVAS_CANVASBASE_H

#include "core/SharedPtr.h"
#include "zarvelgraph/canvas/ShapeBase.h"
#include "zarvelgraph/canvas/logic/Viewport.h"

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <vector>

class MyBitmapButton;

namespace Shapes
{
   class MyScrollBtn;
   class Navigation;
   class TooltipWindow;

   // A zoomable, pannable surface of shapes: world units shown at one scale
   // from one origin, painted in layers over an optional background picture,
   // with selection, dragging, a pan pad, an overview and hover tool tips.
   // It knows nothing of what the shapes stand for. GUI thread only.
   class CanvasBase: public wxWindow
   {
   public:
      typedef Qel::SharedPtr<ShapeBase> shape_handle;

      enum DragMode
      {
         drag_outline = 0,
         drag_anchor = 1,
         drag_idle = 2
      };

      static constexpr int id_pan_up = 21499;
      static constexpr int id_pan_left = 21500;
      static constexpr int id_pan_right = 21501;
      static constexpr int id_pan_down = 21502;
      static constexpr int id_pan_centre = 21503;
      static constexpr int id_pan_toggle = 21504;
      static constexpr int id_hover_timer = 21505;
      static constexpr int hover_ms = 2500;
      // Layer bit that also shows the background picture.
      static constexpr int background_layer = 1;

      CanvasBase(wxWindow *parent, int layer_mask);
      ~CanvasBase() override;

      virtual void prepare_draw(wxDC &dc);
      virtual WorldRect get_bounds();
      virtual void draw(wxDC &dc);
      virtual void draw_shapes(wxDC &dc);
      virtual void on_right_up_empty(int x, int y);
      virtual void on_left_up_empty(int x, int y);
      virtual void add_shape(shape_handle shape);
      virtual void remove_shape(ShapeBase *shape);
      virtual void select_shape(shape_handle shape, bool scroll_into_view);
      virtual void select_shape_ptr(ShapeBase *shape, bool scroll_into_view);
      virtual double get_scale();
      virtual void set_scale(double scale);
      virtual WorldPoint get_origin();
      virtual void set_origin(WorldPoint const &origin);
      virtual void centre_view();
      virtual void zoom_to_fit();
      virtual void on_controls_toggled();
      virtual int get_layer_mask();
      virtual void set_layer_mask(int mask);
      virtual void show_pan_buttons(bool show);
      virtual void expand_overview(bool expand);
      virtual wxCursor default_cursor();
      virtual wxCursor idle_cursor();
      virtual bool forward_mouse(wxMouseEvent &event);

      // Prints all shapes on one page through the print dialog.
      void print();
      // A picture file that does not exist leaves no picture.
      void set_background_file(wxString const &path);
      void set_background_image(wxImage const &picture);
      wxString const &get_background_file() const { return background_file; }
      // Cuts and scales the visible part of the picture.
      void update_background();
      wxImage const &background_image() const { return background_picture; }
      shape_handle get_selected_shape() const { return selected; }
      bool is_navigation_expanded() const;
      void clear_shapes();
      shape_handle shape_at(int x, int y, bool with_margin);
      shape_handle first_shape_in(WorldRect const &rect, bool include_lines);
      WorldPoint top_left_of_shapes();
      void scroll_to(WorldPoint const &point, bool animated);
      void ensure_visible(WorldPoint const &point);
      void scroll_by(double dx, double dy);
      // A new scale that keeps the world point under that pixel where it is
      // (through set_scale and set_origin); zoom_about_centre keeps the one
      // at the middle of the client area.
      void zoom_about(double scale, ScreenPoint at);
      void zoom_about_centre(double scale);
      WorldPoint screen_to_world(int x, int y) const;
      wxPoint world_to_screen(WorldPoint const &point) const;
      double to_world_length(int pixels) const;
      int to_screen_length(double length) const;
      void set_drag_mode(int mode);
      int get_drag_mode() const { return drag_mode; }
      void set_tooltips_enabled(bool enabled);
      bool get_tooltips_enabled() const { return tooltips_enabled; }

      // The scale and origin over the current client size.
      Viewport current_view() const;
      std::vector<shape_handle> const &get_shapes() const { return shapes; }
      bool are_pan_buttons_shown() const { return pan_shown; }
      Navigation *get_navigation() const { return navigation; }
      TooltipWindow *get_tooltip_window() const { return tooltip; }

   protected:
      wxTimer &get_hover_timer() { return hover_timer; }
      wxBitmap const &get_background_bitmap() const { return background_bitmap; }

   private:
      void on_erase(wxEraseEvent &event);
      void on_paint(wxPaintEvent &event);
      void on_key(wxKeyEvent &event);
      void on_size(wxSizeEvent &event);
      void on_pan(wxCommandEvent &event);
      void on_pan_centre(wxCommandEvent &event);
      void on_pan_toggle(wxCommandEvent &event);
      void on_wheel(wxMouseEvent &event);
      void on_mouse(wxMouseEvent &event);
      void on_hover_timer(wxTimerEvent &event);
      void outline_drag(wxMouseEvent &event);
      void restart_hover_timer();
      void sort_shapes();
      void place_navigation();
      void picture_changed();

      wxRect outline_rect;
      std::vector<shape_handle> shapes;
      int drag_mode = drag_idle;
      wxPoint grab_offset;
      Viewport view;
      wxPoint background_offset;
      shape_handle selected;
      wxString background_file;
      wxImage background_picture;
      wxBitmap background_bitmap;
      MyBitmapButton *toggle_button = nullptr;
      MyScrollBtn *up_button = nullptr;
      MyScrollBtn *left_button = nullptr;
      MyScrollBtn *right_button = nullptr;
      MyScrollBtn *down_button = nullptr;
      MyBitmapButton *centre_button = nullptr;
      wxBitmap pad_shown_picture;
      wxBitmap pad_hidden_picture;
      Navigation *navigation = nullptr;
      bool pan_shown = false;
      wxTimer hover_timer;
      TooltipWindow *tooltip = nullptr;
      wxPoint hover_position;
      int layer_mask;
      bool tooltips_enabled = true;

      wxDECLARE_EVENT_TABLE();
   };
}

#endif
