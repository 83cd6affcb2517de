/*
 * Keeps the points of a series in parallel columns, with colours and labels in sparse columns
 * sorted by point index, and the cells of a tower in a map from grid position to point index. The
 * x, y and null columns have one length at all times, and z is either empty or just as long.
 * Whatever inserts or removes points has to move the indices in the sparse columns and in the map
 * along with them. Changes to the points end in values_changed(), which gives the series a new
 * version and reports the change.
 */
#include "plotwell/graphs/chart/Series.h"

#include "plotwell/graphs/chart/Axis.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Plotwell::Chart
{
   // Copies setting by setting, so a setting added to the class has to be added here too.
   void SeriesMarks::Assign(SeriesMarks const &other)
   {
      Visible = other.Visible;
      Clip = other.Clip;
      Shape = other.Shape;
      Transparent = other.Transparent;
      DrawEvery = other.DrawEvery;
      Color = other.Color;
      Style = other.Style;
      Arrow.Assign(other.Arrow);
      Callout.Assign(other.Callout);
   }

   void SeriesPointer::Assign(SeriesPointer const &other)
   {
      Visible = other.Visible;
      Style = other.Style;
      HorizSize = other.HorizSize;
      VertSize = other.VertSize;
      InflateMargins = other.InflateMargins;
   }

   // A binary search, which relies on the entries being sorted. The pointer leads into the column
   // and holds only until the column next changes; nullptr means the point has nothing of its own.
   template<class T>
   T const *Series::SparseColumn<T>::find(std::size_t index) const
   {
      auto const found = std::lower_bound(entries.begin(), entries.end(), index,
         [](std::pair<std::size_t, T> const &entry, std::size_t i) { return entry.first < i; });
      return found != entries.end() && found->first == index ? &found->second : nullptr;
   }

   template<class T>
   void Series::SparseColumn<T>::set(std::size_t index, T value)
   {
      auto const found = std::lower_bound(entries.begin(), entries.end(), index,
         [](std::pair<std::size_t, T> const &entry, std::size_t i) { return entry.first < i; });
      // An index has at most one entry: a second value replaces the first, and a new one goes in
      // at the place that keeps the order.
      if(found != entries.end() && found->first == index)
         found->second = std::move(value);
      else
         entries.insert(found, {index, std::move(value)});
   }

   template<class T>
   void Series::SparseColumn<T>::insert_at(std::size_t index)
   {
      // Opens a gap at index without filling it, so this has to come before set() for the new
      // point. Raising all later entries alike keeps them sorted.
      for(auto &entry: entries)
         if(entry.first >= index)
            ++entry.first;
   }

   template<class T>
   void Series::SparseColumn<T>::erase(std::size_t start, std::size_t count)
   {
      // Comparing the difference avoids start + count, which could overflow. The first test has to
      // stand first, as the unsigned difference would wrap for smaller indices.
      std::erase_if(entries, [&](auto const &entry) { return entry.first >= start && entry.first - start < count; });
      // The entries in the range are gone by now, so what remains from start on lies past its end.
      // Deleting 3 points from 2 on drops an entry at 3 and moves one at 7 to 4.
      for(auto &entry: entries)
         if(entry.first >= start)
            entry.first -= count;
   }

   Series::Series(Chart &chart_, SeriesKind kind_):
      ChartPart(&chart_),
      Color(*this, clRed),
      chart(chart_),
      kind(kind_)
   {
   }

   Series::~Series() = default;

   void Series::SetKind(SeriesKind next)
   {
      if(next == kind)
         return;
      kind = next;
      Changed();
   }

   void Series::SetCustomVertAxis(Axis *axis)
   {
      assign_axis(custom_vert, axis);
   }

   void Series::SetCustomHorizAxis(Axis *axis)
   {
      assign_axis(custom_horiz, axis);
   }

   // The slot is the series' own pointer for one of the two directions. A foreign axis is refused
   // before anything changes; nullptr is accepted and returns the series to the chart's axis.
   void Series::assign_axis(Axis *&slot, Axis *axis)
   {
      if(axis != nullptr && !chart.OwnsAxis(*axis))
         throw std::invalid_argument("the axis belongs to another chart");
      if(axis != slot)
      {
         slot = axis;
         Changed();
      }
   }

   Axis &Series::VertAxis() const
   {
      return custom_vert != nullptr ? *custom_vert : chart.LeftAxis();
   }

   Axis &Series::HorizAxis() const
   {
      return custom_horiz != nullptr ? *custom_horiz : chart.BottomAxis();
   }

   void Series::values_changed()
   {
      // Unique over all series, so that a cache keyed by it never takes a
      // new series for an old one.
      static std::uint64_t last_version = 0;
      // The counter is shared by all series without a lock, which relies on the GUI thread rule. A
      // series without any change yet has version 0, which the counter never hands out before
      // wrapping.
      values_version = ++last_version;
      Changed();
   }

   // All the Add methods end here. The result is the index where the point landed, which in
   // ascending order need not be the last.
   std::size_t Series::insert_point(double x_value, double y_value, bool is_null, std::string const &label, TColor color)
   {
      std::size_t index = x.size();
      // Points that arrive in order skip the search and are appended. The search itself needs the
      // X values to be ascending already. With 1, 3, 5 present, a new 3 goes to index 2, after its
      // equal.
      if(XValues.Order.Get() == ValueOrder::Ascending && !x.empty() && x.back() > x_value)
         index = static_cast<std::size_t>(std::upper_bound(x.begin(), x.end(), x_value) - x.begin());
      auto const at = static_cast<std::ptrdiff_t>(index);
      x.insert(x.begin() + at, x_value);
      y.insert(y.begin() + at, y_value);
      null.insert(null.begin() + at, is_null);
      // Only a series with grid cells has depths; the new point gets 0 to keep the column as long
      // as the others.
      if(!z.empty())
         z.insert(z.begin() + at, 0.0);
      // An appended point moves no other, so the shifting, which walks all entries, is left out.
      // For a point in the middle it has to happen before the new colour and label are set, or
      // they would be moved on to the next point.
      if(index != x.size() - 1)
      {
         colors.insert_at(index);
         labels.insert_at(index);
         if(!cells.empty())
            for(auto &cell: cells)
               if(cell.second >= index)
                  ++cell.second;
      }
      // The default colour and an empty label are not stored, which keeps the columns sparse.
      if(color != clDefault)
         colors.set(index, color);
      if(!label.empty())
         labels.set(index, label);
      values_changed();
      return index;
   }

   std::size_t Series::Add(double value, std::string const &label, TColor color)
   {
      // The size is read before the point goes in, so the first point gets X 0 and the fourth 3.
      return insert_point(static_cast<double>(x.size()), value, false, label, color);
   }

   std::size_t Series::AddXY(double x_value, double y_value, std::string const &label, TColor color)
   {
      return insert_point(x_value, y_value, false, label, color);
   }

   std::size_t Series::AddNull(std::string const &label)
   {
      // The Y of 0 only fills the column; the null bit keeps it out of the ranges.
      return insert_point(static_cast<double>(x.size()), 0.0, true, label, clDefault);
   }

   std::size_t Series::AddNullXY(double x_value, double y_value, std::string const &label)
   {
      return insert_point(x_value, y_value, true, label, clDefault);
   }

   void Series::Clear()
   {
      // Clearing an empty series keeps its version, so caches stay valid.
      if(x.empty())
         return;
      x.clear();
      y.clear();
      null.clear();
      z.clear();
      colors.clear();
      labels.clear();
      cells.clear();
      values_changed();
   }

   void Series::check_index(std::size_t index) const
   {
      if(index >= x.size())
         throw EListError("point index out of bounds (" + std::to_string(index) + ")");
   }

   void Series::Delete(std::size_t index)
   {
      Delete(index, 1);
   }

   void Series::Delete(std::size_t start, std::size_t count)
   {
      // Written without start + count, which could overflow. Of 10 points, start 8 with count 3 is
      // refused because only 2 are left; start 10 with count 0 passes and does nothing.
      if(start > x.size() || count > x.size() - start)
         throw EListError("points " + std::to_string(start) + " to " + std::to_string(start) + "+" + std::to_string(count)
            + " out of bounds (" + std::to_string(x.size()) + " points)");
      if(count == 0)
         return;
      auto const first = static_cast<std::ptrdiff_t>(start);
      auto const last = static_cast<std::ptrdiff_t>(start + count);
      x.erase(x.begin() + first, x.begin() + last);
      y.erase(y.begin() + first, y.begin() + last);
      null.erase(null.begin() + first, null.begin() + last);
      if(!z.empty())
         z.erase(z.begin() + first, z.begin() + last);
      colors.erase(start, count);
      labels.erase(start, count);
      if(!cells.empty())
      {
         // The map holds point indices as its values, so it needs the same two steps as a sparse
         // column: drop the deleted ones first, then move the later ones down.
         std::erase_if(cells, [&](auto const &cell) { return cell.second >= start && cell.second - start < count; });
         for(auto &cell: cells)
            if(cell.second >= start)
               cell.second -= count;
      }
      values_changed();
   }

   double Series::XValue(std::size_t index) const
   {
      check_index(index);
      return x[index];
   }

   double Series::YValue(std::size_t index) const
   {
      check_index(index);
      return y[index];
   }

   bool Series::IsNull(std::size_t index) const
   {
      check_index(index);
      return null[index];
   }

   std::string Series::Label(std::size_t index) const
   {
      check_index(index);
      std::string const *label = labels.find(index);
      return label != nullptr ? *label : std::string();
   }

   TColor Series::PointColor(std::size_t index) const
   {
      check_index(index);
      TColor const *color = colors.find(index);
      return color != nullptr ? *color : clDefault;
   }

   TColor Series::DrawColor(std::size_t index) const
   {
      TColor const own = PointColor(index);
      if(own != clDefault)
         return own;
      if(ColorEachPoint && (kind == SeriesKind::Bar || kind == SeriesKind::Histogram))
         return PaletteColor(index);
      return Color.Get();
   }

   namespace
   {
      // Leaves low and high alone when no value counts. The null column is read by the same index,
      // so it must be at least as long as the values.
      bool range_of(std::vector<double> const &values, std::vector<bool> const &null, double &low, double &high)
      {
         bool any = false;
         double lo = std::numeric_limits<double>::infinity();
         double hi = -lo;
         for(std::size_t i = 0; i < values.size(); ++i)
         {
            double const v = values[i];
            if(null[i] || !std::isfinite(v))
               continue;
            any = true;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
         }
         if(any)
         {
            low = lo;
            high = hi;
         }
         return any;
      }
   }

   bool Series::XRange(double &low, double &high) const
   {
      return range_of(x, null, low, high);
   }

   bool Series::YRange(double &low, double &high) const
   {
      return range_of(y, null, low, high);
   }

   bool Series::ZRange(double &low, double &high) const
   {
      if(z.empty())
         return false;
      return range_of(z, null, low, high);
   }

   double Series::SmallestPositive(bool along_x, double low, double high) const
   {
      std::vector<double> const &values = along_x ? x : y;
      // Zero can stand for "none yet" because only values above zero get through. From -2, 0.5, 20
      // and 30 within 1..100 the result is 20.
      double best = 0;
      for(std::size_t i = 0; i < values.size(); ++i)
      {
         double const v = values[i];
         if(null[i] || !std::isfinite(v) || v <= 0 || v < low || v > high)
            continue;
         if(best == 0 || v < best)
            best = v;
      }
      return best;
   }

   void Series::SetGridValue(int x_index, int z_index, double value)
   {
      int const columns = NumXValues, rows = NumZValues;
      if(x_index < 1 || x_index > columns || z_index < 1 || z_index > rows)
         throw EListError("grid cell (" + std::to_string(x_index) + ", " + std::to_string(z_index) + ") outside "
            + std::to_string(columns) + " x " + std::to_string(rows));
      // Column in the upper half, row in the lower: cell (2, 3) has the key 2 * 2^32 + 3, so no
      // two cells share one.
      std::uint64_t const key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(x_index)) << 32
         | static_cast<std::uint32_t>(z_index);
      auto const found = cells.find(key);
      if(found != cells.end())
      {
         // A cell set before keeps its point and index; only the value changes, and a null mark is
         // lifted.
         y[found->second] = value;
         null[found->second] = false;
         values_changed();
         return;
      }
      // Points added by other means may have left z empty. It is filled with zeros first, so that
      // the depth pushed below lands at the same index as its x and y.
      if(z.size() != x.size())
         z.assign(x.size(), 0.0);
      x.push_back(x_index);
      y.push_back(value);
      null.push_back(false);
      z.push_back(z_index);
      // The point was appended, so its index is the new size less one and no other index moves.
      cells.emplace(key, x.size() - 1);
      values_changed();
   }

   bool Series::GridValue(int x_index, int z_index, double &value) const
   {
      // Must build the key just as SetGridValue does. Indices are not checked against the grid: a
      // cell that was never set is simply not found, and value stays as it was.
      std::uint64_t const key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(x_index)) << 32
         | static_cast<std::uint32_t>(z_index);
      auto const found = cells.find(key);
      if(found == cells.end())
         return false;
      value = y[found->second];
      return true;
   }

   double Series::ZValue(std::size_t index) const
   {
      check_index(index);
      return z.empty() ? 0.0 : z[index];
   }
}
