/*
 * Maps points of a chart's 3-D box to the screen and back, and tells a painter how far points lie
 * and which faces show. The constructor turns the view settings into plain numbers once, and the
 * other methods work on those alone. ToScreen and FromScreen share homogeneous(), so one undoes
 * the other as long as the divisor is not held at its lower bound. Distance and Faces carry the
 * same orthogonal and turned branches themselves, so a change to the projection has to reach them
 * too.
 */
#include "plotwell/graphs/chart/Projection3D.h"

#include "plotwell/graphs/chart/Chart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Plotwell::Chart
{
   namespace
   {
      // What lies at or behind the viewer is held just in front of it.
      constexpr double nearest_scale = 0.05;
      // A face seen edge on (to within rounding) shows nothing.
      constexpr double edge_on = 1e-9;

      double radians(int degrees)
      {
         // The remainder keeps its sign: 375 becomes 15 and -15 stays -15, which sine and cosine
         // treat like 345.
         return std::fmod(static_cast<double>(degrees), 360.0) * std::numbers::pi / 180.0;
      }
   }

   Projection3D::Projection3D(Chart const &chart)
   {
      PlotRectangle const plot = chart.PlotRect();
      left = plot.Left;
      top = plot.Top;
      width = plot.Width();
      height = plot.Height();
      cx = left + width / 2;
      cy = top + height / 2;
      View3DSettings const &view = chart.View3D;
      enabled = view.View3D;
      // With 3-D view off the other fields keep their initial values, so Depth() is 0.
      if(!enabled)
         return;
      int const percent = std::clamp(view.Chart3DPercent.Get(), 0, 100);
      // For a plot of 400 x 300 pixels, 15 per cent gives 45 pixels.
      depth = percent / 100.0 * std::min(width, height);
      cz = depth / 2;
      zoom = std::clamp(view.Zoom.Get(), 1, MaxZoom) / 100.0;
      orthogonal = view.Orthogonal;
      if(orthogonal)
      {
         // A depth of 100 shifts by about 70.7 each way. As the depth is at most the smaller side,
         // the shift stays below 0.71 of either side, and the factors fx and fy, which are divided
         // by later, stay above zero.
         shift_x = shift_y = depth * std::numbers::sqrt2 / 2;
         return;
      }
      double const r = radians(view.Rotation), e = radians(view.Elevation);
      cos_r = std::cos(r);
      sin_r = std::sin(r);
      cos_e = std::cos(e);
      sin_e = std::sin(e);
      int const perspective = std::clamp(view.Perspective.Get(), 0, 100);
      // More perspective brings the viewer closer: on a plot 800 pixels wide and less high, 50 per
      // cent gives 800 and 100 gives 400. The test keeps zero from being a divisor.
      if(perspective > 0)
         viewer = std::max(width, height) * 50.0 / perspective;
   }

   Point3D Projection3D::turned(Point3D const &point) const noexcept
   {
      double const x = point.X - cx, y = point.Y - cy, z = point.Z - cz;
      // At 345 degrees sin_r is about -0.26, so a normal pointing right gets a negative z1, which
      // is towards the viewer. The elevation below works on z1, so the order of the two turns
      // matters.
      double const x1 = x * cos_r - z * sin_r;
      double const z1 = x * sin_r + z * cos_r;
      return {x1, y * cos_e + z1 * sin_e, -y * sin_e + z1 * cos_e};
   }

   Projection3D::Homogeneous Projection3D::homogeneous(Point3D const &point) const noexcept
   {
      if(orthogonal)
      {
         // With a width of 400 and a shift of 40, fx is 0.9: the front right corner lands at 360
         // from the left, the back one at 400.
         double const along = depth > 0 ? point.Z / depth : 0;
         double const fx = width > 0 ? (width - shift_x) / width : 1;
         double const fy = height > 0 ? (height - shift_y) / height : 1;
         double const x = left + (point.X - left) * fx + along * shift_x;
         double const y = top + shift_y + (point.Y - top) * fy - along * shift_y;
         return {x - cx, y - cy, 1};
      }
      Point3D const view = turned(point);
      // Without a turn the front face has view.Z equal to -cz, so w is 1 and its size is kept. A
      // point one viewer distance further back has w of 2 and shows at half size.
      double const w = viewer > 0 ? (viewer + view.Z + cz) / viewer : 1;
      return {view.X, view.Y, w};
   }

   PointF Projection3D::ToScreen(Point3D const &point) const noexcept
   {
      if(!enabled)
         return {point.X, point.Y};
      Homogeneous const h = homogeneous(point);
      // At or behind the viewer w would be zero or negative, which would divide by zero or mirror
      // the point through the centre.
      double const w = std::max(h.w, nearest_scale);
      return {cx + zoom * h.nx / w, cy + zoom * h.ny / w};
   }

   bool Projection3D::FromScreen(PointF screen, double z, PointF &plane) const noexcept
   {
      if(!enabled)
      {
         plane = screen;
         return true;
      }
      double const u = (screen.X - cx) / zoom, v = (screen.Y - cy) / zoom;
      // For one depth the numerators and the divisor are affine in x and y:
      // two linear equations.
      Homogeneous const at = homogeneous({cx, cy, z});
      // One step of a pixel in x, and below in y, gives the exact coefficients, because the terms
      // are affine.
      Homogeneous const dx = homogeneous({cx + 1, cy, z});
      Homogeneous const dy = homogeneous({cx, cy + 1, z});
      // Each row states nx - u * w = 0, or ny - v * w = 0, for the offset from the centre.
      double const a11 = (dx.nx - at.nx) - u * (dx.w - at.w), a12 = (dy.nx - at.nx) - u * (dy.w - at.w);
      double const a21 = (dx.ny - at.ny) - v * (dx.w - at.w), a22 = (dy.ny - at.ny) - v * (dy.w - at.w);
      double const b1 = u * at.w - at.nx, b2 = v * at.w - at.ny;
      double const det = a11 * a22 - a12 * a21;
      // Put as a negated comparison so that a NaN determinant is refused as well.
      if(!(std::fabs(det) > 1e-12) || !std::isfinite(det))
         return false;
      double const x = (b1 * a22 - a12 * b2) / det, y = (a11 * b2 - b1 * a21) / det;
      if(!std::isfinite(x) || !std::isfinite(y))
         return false;
      plane = {cx + x, cy + y};
      return true;
   }

   double Projection3D::Distance(Point3D const &point) const noexcept
   {
      if(!enabled)
         return point.Z;
      if(orthogonal)
      {
         // Along the direction the projection looks.
         double const a = depth > 0 ? shift_x / depth : 0;
         double const fx = width > 0 ? (width - shift_x) / width : 1;
         double const fy = height > 0 ? (height - shift_y) / height : 1;
         // The weights are the direction of the line of sight, so the sum grows along it from
         // front to back.
         return -a / fx * point.X + a / fy * point.Y + point.Z;
      }
      Point3D const view = turned(point);
      if(viewer <= 0)
         return view.Z;
      // The viewer sits at z of -(viewer + cz) in turned coordinates, so this is the true distance
      // to it.
      return std::hypot(view.X, view.Y, view.Z + cz + viewer);
   }

   bool Projection3D::Faces(Point3D const &normal, Point3D const &on_face) const noexcept
   {
      if(!enabled)
         return normal.Z < -edge_on;
      if(orthogonal)
      {
         double const a = depth > 0 ? shift_x / depth : 0;
         double const fx = width > 0 ? (width - shift_x) / width : 1;
         double const fy = height > 0 ? (height - shift_y) / height : 1;
         // A negative product with the line of sight means that the normal points back at the
         // viewer.
         return -a / fx * normal.X + a / fy * normal.Y + normal.Z < -edge_on;
      }
      // The normal turned as the box turns, without the move to its centre.
      double const x1 = normal.X * cos_r - normal.Z * sin_r;
      double const z1 = normal.X * sin_r + normal.Z * cos_r;
      Point3D const n{x1, normal.Y * cos_e + z1 * sin_e, -normal.Y * sin_e + z1 * cos_e};
      if(viewer <= 0)
         return n.Z < -edge_on;
      Point3D const p = turned(on_face);
      // With perspective the line of sight differs from point to point, so it is taken from
      // on_face to the viewer.
      double const to_viewer_z = -viewer - cz - p.Z;
      double const reach = std::hypot(p.X, p.Y, to_viewer_z);
      // The product grows with the distance, so the tolerance is scaled by reach to stay a limit
      // on the angle.
      return n.X * -p.X + n.Y * -p.Y + n.Z * to_viewer_z > edge_on * reach;
   }
}
