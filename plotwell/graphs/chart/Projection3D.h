#ifndef PLOTWELL_GRAPHS_CHART_PROJECTION3D_H
#define PLOTWELL_GRAPHS_CHART_PROJECTION3D_H

#include "plotwell/graphs/chart/Painter.h"

namespace Plotwell::Chart
{
   class Chart;

   // A point of a chart's box: x and y in the pixels of the plot rectangle
   // (its front face, where the axes map their values), z the depth behind
   // that face in pixels.
   struct Point3D
   {
      double X = 0, Y = 0, Z = 0;
   };

   // How a chart in 3-D view shows its box on the flat screen: the plot
   // rectangle is the front face, the box runs Depth() pixels back
   // (View3D.Chart3DPercent of the plot's smaller side).
   // - Orthogonal: the back face shifts up and to the right at 45 degrees;
   //   the front face gives up that shift, so the whole box stays inside
   //   the plot rectangle. Rotation and elevation are not used.
   // - Otherwise the box turns about its centre: Rotation about the upright
   //   (345 shows the right-hand sides), then Elevation about the
   //   horizontal (345 shows the tops; 360 and 0 look straight on); with
   //   Perspective (per cent, 0 none) what lies further back shrinks
   //   towards the centre, and at no turn the front face is the plot
   //   rectangle itself.
   // Zoom (per cent) scales the whole picture about the plot's centre.
   // With 3-D view off, every point is where its x and y say. The settings
   // are read when it is made. GUI thread only.
   class Projection3D
   {
   public:
      explicit Projection3D(Chart const &chart);

      bool Enabled() const noexcept { return enabled; }
      double Depth() const noexcept { return depth; }

      PointF ToScreen(Point3D const &point) const noexcept;
      PointF ToScreen(double x, double y, double z) const noexcept { return ToScreen(Point3D{x, y, z}); }

      // The point of the plane at depth z that shows at the screen point;
      // false, changing nothing, when that plane is seen edge on there.
      bool FromScreen(PointF screen, double z, PointF &plane) const noexcept;

      // How far a point lies from the viewer, for drawing the furthest
      // first: only the order of two distances means anything.
      double Distance(Point3D const &point) const noexcept;

      // Whether the side of a face that its normal points to is seen.
      bool Faces(Point3D const &normal, Point3D const &on_face) const noexcept;

      // Settings held to what the drawing can use.
      static constexpr int MaxZoom = 1000;

   private:
      // The point in homogeneous screen terms about the plot's centre:
      // screen = centre + zoom * (nx, ny) / w.
      struct Homogeneous
      {
         double nx = 0, ny = 0, w = 1;
      };
      Homogeneous homogeneous(Point3D const &point) const noexcept;
      // The turned point about the box's centre: view x, y and depth.
      Point3D turned(Point3D const &point) const noexcept;

      bool enabled = false;
      bool orthogonal = false;
      double depth = 0;
      double left = 0, top = 0, width = 0, height = 0;
      double cx = 0, cy = 0, cz = 0;
      double zoom = 1;
      // Orthogonal shift of the back face.
      double shift_x = 0, shift_y = 0;
      double cos_r = 1, sin_r = 0, cos_e = 1, sin_e = 0;
      // Viewer distance in front of the front face; 0 without perspective.
      double viewer = 0;
   };
}

#endif
