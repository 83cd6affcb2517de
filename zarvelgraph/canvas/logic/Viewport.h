#ifndef ZARVELGRAPH_CANVAS_LOGIC_VIEWPORT_H
#define ZARVELGRAPH_CANVAS_LOGIC_VIEWPORT_H

namespace Shapes
{
   struct WorldPoint
   {
      double x = 0;
      double y = 0;
      bool operator==(WorldPoint const &) const = default;
   };

   struct ScreenPoint
   {
      int x = 0;
      int y = 0;
      bool operator==(ScreenPoint const &) const = default;
   };

   struct ScreenRect
   {
      int x = 0;
      int y = 0;
      int width = 0;
      int height = 0;
      bool operator==(ScreenRect const &) const = default;

      // Right and bottom edges are outside, as the toolkit counts them.
      bool contains(ScreenPoint p) const
      { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
      bool contains(ScreenRect const &r) const
      { return contains(ScreenPoint{r.x, r.y}) && contains(ScreenPoint{r.x + r.width - 1, r.y + r.height - 1}); }
      ScreenRect grown(int by) const
      { return {x - by, y - by, width + 2 * by, height + 2 * by}; }
   };

   struct WorldRect
   {
      double x = 0;
      double y = 0;
      double width = 0;
      double height = 0;
      bool operator==(WorldRect const &) const = default;

      // The box of width x height around a centre, halves in whole numbers.
      static WorldRect around(WorldPoint centre, int width, int height);

      // Adds r to a bounding box: an empty box becomes r, a box covers a
      // further r of no negative extent.
      void contribute(WorldRect const &r);

      // Width or height not positive when the two do not overlap.
      WorldRect intersection(WorldRect const &r) const;
      bool overlaps(WorldRect const &r) const;
   };

   // A product truncated toward zero; values beyond int clamp, NaN gives 0.
   int truncate(double value);

   // How the world is shown on the client area: pixels per world unit and the
   // world point at the top-left corner.
   class Viewport
   {
   public:
      static constexpr double min_scale = 0.01;
      static constexpr int pan_units = 25;

      // Anything not above the minimum (NaN too) is the minimum.
      static double clamp_scale(double scale);

      double get_scale() const { return scale; }
      void set_scale(double scale_) { scale = clamp_scale(scale_); }
      WorldPoint get_origin() const { return origin; }
      void set_origin(WorldPoint origin_) { origin = origin_; }
      int client_width() const { return width; }
      int client_height() const { return height; }
      void set_client_size(int width_, int height_)
      {
         width = width_;
         height = height_;
      }

      ScreenPoint to_screen(WorldPoint p) const;
      WorldPoint to_world(int x, int y) const;
      double to_world_length(int pixels) const { return pixels / scale; }
      int to_screen_length(double length) const { return truncate(length * scale); }

      // Where a shape of that pixel size centred on p lies on the screen.
      ScreenRect shape_rect(WorldPoint centre, int width, int height) const;

      WorldRect visible() const;
      // The origin that puts p in the middle of the client area.
      WorldPoint centred_on(WorldPoint p) const;
      // The origin at which the scale (clamped) shows the world point now at
      // that pixel at the same pixel.
      WorldPoint origin_keeping(ScreenPoint at, double new_scale) const;
      // World units one press of a pan button moves.
      int pan_step() const { return truncate(scale * pan_units); }
      // The centre of a shape dropped with its top-left corner at that pixel.
      WorldPoint drop_centre(ScreenPoint corner, int width, int height) const;

   private:
      double scale = 1.0;
      WorldPoint origin;
      int width = 0;
      int height = 0;
   };
}

#endif
