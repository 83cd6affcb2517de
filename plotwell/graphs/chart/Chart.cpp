/*
 * Holds the chart's state: its size and margins, its ordered series, its built-in and custom axes,
 * and the batching of change notices. Setters compare first and call Changed only for a real
 * difference. Changed raises the change count at once, but emits the signal only outside an
 * update; inside one it marks the notice as pending and the outermost EndUpdate sends it. The
 * chart owns axes and series through unique pointers, while the left and bottom slots merely point
 * at one of the owned axes.
 */
#include "plotwell/graphs/chart/Chart.h"

#include "plotwell/runtime/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace Plotwell::Chart
{
   namespace
   {
      // Turns a per cent of the size into whole pixels: 3 per cent of 640 is 19.2, so 19. Infinite
      // and NaN results become 0 before the cast, and the clamp keeps the margin between 0 and the
      // full size.
      int margin_pixels(double percent, int size)
      {
         double const pixels = std::nearbyint(percent * 0.01 * size);
         if(!std::isfinite(pixels))
            return 0;
         return static_cast<int>(std::clamp(pixels, 0.0, static_cast<double>(size)));
      }
   }

   // The left and bottom pointers are taken from the unique pointers, which works because the
   // header declares those first and members are initialised in declaration order.
   Chart::Chart():
      ChartPart(nullptr),
      left_axis(std::make_unique<Axis>(*this, false)),
      bottom_axis(std::make_unique<Axis>(*this, true)),
      right_axis(std::make_unique<Axis>(*this, false)),
      depth_axis(std::make_unique<Axis>(*this, false)),
      left(left_axis.get()),
      bottom(bottom_axis.get())
   {
      // Built quietly: the settings below are the chart's starting state.
      BeginUpdate();
      right_axis->OtherSide = true;
      depth_axis->Visible = false;
      // Leaves the update by hand instead of through EndUpdate, which would emit the signal for
      // these starting values.
      pending = false;
      --update_depth;
   }

   Chart::~Chart()
   {
      // Series go first: they refer to the axes.
      series.clear();
   }

   void Chart::SetSize(int width_, int height_)
   {
      // Negative sizes count as 0, so the comparison below also treats two different negative
      // sizes as no change.
      width_ = std::max(width_, 0);
      height_ = std::max(height_, 0);
      if(width_ == width && height_ == height)
         return;
      width = width_;
      height = height_;
      Changed();
   }

   void Chart::check_margin_index(int index) const
   {
      if(index < 0 || index > 3)
         throw EListError("margin index out of bounds (" + std::to_string(index) + ")");
   }

   double Chart::Margin(int index) const
   {
      check_margin_index(index);
      return margins[static_cast<std::size_t>(index)];
   }

   void Chart::SetMargin(int index, double percent)
   {
      set_margin(margins, index, percent);
   }

   // Shared by the screen and the printed margins; the index is checked before the array is
   // touched.
   void Chart::set_margin(std::array<double, 4> &list, int index, double percent)
   {
      check_margin_index(index);
      double &margin = list[static_cast<std::size_t>(index)];
      if(margin != percent)
      {
         margin = percent;
         Changed();
      }
   }

   void Chart::SetMargins(double left_, double top_, double right_, double bottom_)
   {
      UpdateScope scope(*this);
      SetMargin(0, left_);
      SetMargin(1, top_);
      SetMargin(2, right_);
      SetMargin(3, bottom_);
   }

   double Chart::PrintMargin(int index) const
   {
      check_margin_index(index);
      return print_margins[static_cast<std::size_t>(index)];
   }

   void Chart::SetPrintMargin(int index, double percent)
   {
      set_margin(print_margins, index, percent);
   }

   // Margins are per cents of the whole chart, not of what the legend leaves. With 640 x 480, the
   // starting margins and a 100 pixel legend on the right, the plot runs from 19 to 640 - 100 - 19
   // = 521 across and from 19 to 461 down.
   PlotRectangle Chart::PlotRect() const
   {
      int left = 0, top = 0, right = width, bottom = height;
      if(ChartLegend.Visible)
      {
         switch(ChartLegend.Alignment.Get())
         {
         case LegendAlignment::Left: left += legend_space; break;
         case LegendAlignment::Right: right -= legend_space; break;
         case LegendAlignment::Top: top += legend_space; break;
         case LegendAlignment::Bottom: bottom -= legend_space; break;
         }
      }
      PlotRectangle plot;
      plot.Left = left + margin_pixels(margins[0], width);
      plot.Top = top + margin_pixels(margins[1], height);
      // Margins that meet or cross give a plot of width 0 at its left edge, not a negative width;
      // the next line does the same for the height.
      plot.Right = std::max(plot.Left, right - margin_pixels(margins[2], width));
      plot.Bottom = std::max(plot.Top, bottom - margin_pixels(margins[3], height));
      return plot;
   }

   Series &Chart::AddSeries(SeriesKind kind)
   {
      // Each series has its own allocation, so the returned reference survives growth and
      // reordering of the list until that series is removed.
      series.push_back(std::make_unique<Series>(*this, kind));
      Changed();
      return *series.back();
   }

   Series &Chart::SeriesAt(std::size_t index) const
   {
      if(index >= series.size())
         throw EListError("series index out of bounds (" + std::to_string(index) + ")");
      return *series[index];
   }

   std::ptrdiff_t Chart::IndexOfSeries(Series const &item) const noexcept
   {
      for(std::size_t i = 0; i < series.size(); ++i)
         if(series[i].get() == &item)
            return static_cast<std::ptrdiff_t>(i);
      return -1;
   }

   void Chart::RemoveSeries(Series &item)
   {
      std::ptrdiff_t const index = IndexOfSeries(item);
      if(index < 0)
         return;
      // Destroys the series: the caller's reference is dangling from here on.
      series.erase(series.begin() + index);
      Changed();
   }

   void Chart::MoveSeries(std::size_t from, std::size_t to)
   {
      if(from >= series.size() || to >= series.size())
         throw EListError("series index out of bounds");
      if(from == to)
         return;
      auto moved = std::move(series[from]);
      series.erase(series.begin() + static_cast<std::ptrdiff_t>(from));
      // The target counts in the list after the removal, so the series ends at exactly that index:
      // moving 0 to 2 in A, B, C gives B, C, then B, C, A.
      series.insert(series.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
      Changed();
   }

   void Chart::RemoveAllSeries()
   {
      if(series.empty())
         return;
      series.clear();
      Changed();
   }

   bool Chart::OwnsAxis(Axis const &axis) const noexcept
   {
      if(&axis == left_axis.get() || &axis == bottom_axis.get() || &axis == right_axis.get() || &axis == depth_axis.get())
         return true;
      return std::any_of(custom_axes.begin(), custom_axes.end(), [&](auto const &owned) { return owned.get() == &axis; });
   }

   void Chart::SetLeftAxis(Axis &axis)
   {
      assign_axis(left, axis);
   }

   void Chart::SetBottomAxis(Axis &axis)
   {
      assign_axis(bottom, axis);
   }

   void Chart::assign_axis(Axis *&slot, Axis &axis)
   {
      // The slot is a bare pointer, so it may only refer to an axis this chart keeps alive.
      if(!OwnsAxis(axis))
         throw std::invalid_argument("the axis belongs to another chart");
      if(slot != &axis)
      {
         slot = &axis;
         Changed();
      }
   }

   Axis &Chart::AddCustomAxis(bool horizontal)
   {
      custom_axes.push_back(std::make_unique<Axis>(*this, horizontal));
      Changed();
      return *custom_axes.back();
   }

   Axis &Chart::CustomAxis(std::size_t index) const
   {
      if(index >= custom_axes.size())
         throw EListError("custom axis index out of bounds (" + std::to_string(index) + ")");
      return *custom_axes[index];
   }

   void Chart::RemoveCustomAxis(Axis &axis)
   {
      auto const found = std::find_if(custom_axes.begin(), custom_axes.end(), [&](auto const &owned) { return owned.get() == &axis; });
      if(found == custom_axes.end())
         return;
      // Holds the notice back until the function ends; listeners then see the series and slots
      // already moved and the axis gone.
      UpdateScope scope(*this);
      for(auto const &item: series)
      {
         if(item->CustomVertAxis() == &axis)
            item->SetCustomVertAxis(nullptr);
         if(item->CustomHorizAxis() == &axis)
            item->SetCustomHorizAxis(nullptr);
      }
      // The slots must leave the axis before it is erased below, or LeftAxis and BottomAxis would
      // return a destroyed object.
      if(left == &axis)
         left = left_axis.get();
      if(bottom == &axis)
         bottom = bottom_axis.get();
      custom_axes.erase(found);
      Changed();
   }

   void Chart::AdjustAxes()
   {
      // However many axes get a new range, listeners hear of it once.
      UpdateScope scope(*this);
      for(Axis *axis: {left_axis.get(), bottom_axis.get(), right_axis.get(), depth_axis.get()})
         axis->AdjustMaxMin();
      for(auto const &axis: custom_axes)
         axis->AdjustMaxMin();
   }

   void Chart::EndUpdate()
   {
      // A call without a matching BeginUpdate does nothing, and nested updates emit only when the
      // outermost one ends with a change pending.
      if(update_depth > 0 && --update_depth == 0 && pending)
      {
         // Cleared before the emission so that a listener opening its own update starts with no
         // change pending.
         pending = false;
         signal.Emit();
      }
   }

   void Chart::Changed()
   {
      // Counts even while the signal is held back, so a cache comparing counts inside an update
      // notices the change.
      ++change_count;
      if(update_depth > 0)
      {
         pending = true;
         return;
      }
      signal.Emit();
   }
}
