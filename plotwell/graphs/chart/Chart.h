#ifndef PLOTWELL_GRAPHS_CHART_CHART_H
#define PLOTWELL_GRAPHS_CHART_CHART_H

#include "plotwell/graphs/chart/Axis.h"
#include "plotwell/graphs/chart/ChangeSignal.h"
#include "plotwell/graphs/chart/Gradient.h"
#include "plotwell/graphs/chart/Pen.h"
#include "plotwell/graphs/chart/Series.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Plotwell::Chart
{
   // A wall of the plot: the back one in 2-D, in 3-D also the left,
   // bottom and (when made visible) right sides of the box.
   class Wall: public ChartPart
   {
   public:
      explicit Wall(ChartPart &owner, TColor color, bool visible = true):
         ChartPart(&owner), Visible(*this, visible), Color(*this, color) {}

      Property<bool> Visible;
      Property<TColor> Color;
      Property<bool> Transparent{*this, false};
      // Hidden when the view turns it away (3-D).
      Property<bool> AutoHide{*this, false};
      Gradient WallGradient{this};
   };

   // The chart's side the legend stands on.
   enum class LegendAlignment : std::uint8_t
   {
      Left,
      Right,
      Top,
      Bottom
   };

   class Legend: public ChartPart
   {
   public:
      explicit Legend(ChartPart &owner): ChartPart(&owner) {}

      Property<bool> Visible{*this, true};
      Property<LegendAlignment> Alignment{*this, LegendAlignment::Right};
      Property<TColor> Color{*this, clWhite};
      Font LegendFont{*this};
      Gradient LegendGradient{this};
   };

   class ChartTitle: public ChartPart
   {
   public:
      explicit ChartTitle(ChartPart &owner): ChartPart(&owner) {}

      Property<std::string> Text{*this, ""};
      Property<bool> Visible{*this, true};
      Font TitleFont{*this, clBlue};
   };

   // The rectangle the user drags to zoom, in chart pixels.
   class ZoomRectangle: public ChartPart
   {
   public:
      explicit ZoomRectangle(ChartPart &owner): ChartPart(&owner) {}

      Property<bool> Allow{*this, true};
      Property<bool> Animated{*this, false};
      Property<int> X0{*this, 0};
      Property<int> Y0{*this, 0};
      Property<int> X1{*this, 0};
      Property<int> Y1{*this, 0};
      Pen ZoomPen{*this, clBlack};
      Brush ZoomBrush{*this, clWhite};
   };

   enum class PanningMode : std::uint8_t
   {
      None,
      Both
   };

   // The 3-D view (see Projection3D): angles in degrees, the rest in per cent.
   class View3DSettings: public ChartPart
   {
   public:
      explicit View3DSettings(ChartPart &owner): ChartPart(&owner) {}

      Property<bool> View3D{*this, false};
      // Depth as per cent of the plot's size.
      Property<int> Chart3DPercent{*this, 15};
      Property<bool> Orthogonal{*this, true};
      Property<int> Perspective{*this, 15};
      Property<int> Zoom{*this, 100};
      Property<int> Elevation{*this, 345};
      Property<int> Rotation{*this, 345};
   };

   // The plot rectangle: the chart less its margins.
   struct PlotRectangle
   {
      int Left = 0, Top = 0, Right = 0, Bottom = 0;
      int Width() const noexcept { return Right - Left; }
      int Height() const noexcept { return Bottom - Top; }
   };

   // A chart: its panel, walls, legend and title, its ordered series and its
   // axes, and one change signal that every part reports into. Changes made
   // within BeginUpdate / EndUpdate (or an UpdateScope) are signalled once
   // at the end. GUI thread only.
   class Chart: public ChartPart
   {
   public:
      Chart();
      ~Chart() override;

      Property<TColor> Color{*this, clBtnFace};
      Gradient PanelGradient{this};
      Wall BackWall{*this, clWhite};
      Wall LeftWall{*this, 0x80FFFF};
      Wall BottomWall{*this, clWhite};
      Wall RightWall{*this, clSilver, false};
      Legend ChartLegend{*this};
      ChartTitle Title{*this};
      ZoomRectangle Zoom{*this};
      Property<PanningMode> Panning{*this, PanningMode::Both};
      View3DSettings View3D{*this};
      Property<int> ColorPalette{*this, 0};
      // Each series is drawn inside the band of its two axes.
      Property<bool> ClipSeries{*this, true};

      // The chart's size in pixels, set by the window that shows it.
      void SetSize(int width, int height);
      int Width() const noexcept { return width; }
      int Height() const noexcept { return height; }

      // Margins in per cent of the size: 0 left, 1 top, 2 right, 3 bottom.
      // Another index raises EListError.
      double Margin(int index) const;
      void SetMargin(int index, double percent);
      void SetMargins(double left, double top, double right, double bottom);
      // Margins of a printed page, in per cent of the page.
      double PrintMargin(int index) const;
      void SetPrintMargin(int index, double percent);

      // Each margin is nearest(margin x 0.01 x size) pixels, inside the
      // strip the legend takes on its side.
      PlotRectangle PlotRect() const;

      // The depth of the legend's strip in pixels, from the chart's edge on
      // the legend's side; set by the drawer as it lays the legend out (it
      // needs the text sizes), 0 while the legend is hidden or empty. Not a
      // change: it follows the chart's own settings.
      void SetLegendSpace(int pixels) noexcept { legend_space = pixels > 0 ? pixels : 0; }
      int LegendSpace() const noexcept { return legend_space; }

      Series &AddSeries(SeriesKind kind);
      std::size_t SeriesCount() const noexcept { return series.size(); }
      Series &SeriesAt(std::size_t index) const;
      // Index of the series, or -1.
      std::ptrdiff_t IndexOfSeries(Series const &item) const noexcept;
      void RemoveSeries(Series &item);
      void MoveSeries(std::size_t from, std::size_t to);
      void RemoveAllSeries();

      Axis &LeftAxis() const noexcept { return *left; }
      Axis &BottomAxis() const noexcept { return *bottom; }
      Axis &RightAxis() const noexcept { return *right_axis; }
      Axis &DepthAxis() const noexcept { return *depth_axis; }
      // The chart's own left and bottom axes, whatever LeftAxis and
      // BottomAxis are set to.
      Axis &BuiltInLeftAxis() const noexcept { return *left_axis; }
      Axis &BuiltInBottomAxis() const noexcept { return *bottom_axis; }
      // Any axis of this chart; series that draw on the left or bottom axis
      // then draw on it.
      void SetLeftAxis(Axis &axis);
      void SetBottomAxis(Axis &axis);

      Axis &AddCustomAxis(bool horizontal);
      std::size_t CustomAxisCount() const noexcept { return custom_axes.size(); }
      Axis &CustomAxis(std::size_t index) const;
      // Series on it go back to the chart's left or bottom axis.
      void RemoveCustomAxis(Axis &axis);
      bool OwnsAxis(Axis const &axis) const noexcept;

      // Adjusts every automatic axis to its series.
      void AdjustAxes();

      [[nodiscard]] ChangeSignal::Connection OnChange(std::function<void()> call) { return signal.Connect(std::move(call)); }
      void BeginUpdate() noexcept { ++update_depth; }
      void EndUpdate();
      void Changed() override;

      class UpdateScope
      {
      public:
         explicit UpdateScope(Chart &chart_): chart(chart_) { chart.BeginUpdate(); }
         ~UpdateScope() { chart.EndUpdate(); }
         UpdateScope(UpdateScope const &) = delete;
         UpdateScope &operator=(UpdateScope const &) = delete;

      private:
         Chart &chart;
      };

      // Rises with every change of the chart or a part (for caches).
      std::uint64_t ChangeCount() const noexcept { return change_count; }

   private:
      void check_margin_index(int index) const;
      void set_margin(std::array<double, 4> &list, int index, double percent);
      void assign_axis(Axis *&slot, Axis &axis);

      int width = 0;
      int height = 0;
      int legend_space = 0;
      std::array<double, 4> margins{3, 4, 3, 4};
      std::array<double, 4> print_margins{15, 15, 15, 15};
      std::unique_ptr<Axis> left_axis, bottom_axis, right_axis, depth_axis;
      Axis *left = nullptr;
      Axis *bottom = nullptr;
      std::vector<std::unique_ptr<Axis>> custom_axes;
      std::vector<std::unique_ptr<Series>> series;
      ChangeSignal signal;
      int update_depth = 0;
      bool pending = false;
      std::uint64_t change_count = 0;
   };
}

#endif
