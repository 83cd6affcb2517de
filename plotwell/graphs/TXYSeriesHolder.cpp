/*
 * Creates, selects and deletes the X-Y pairs of a graph, keeping each pair's point series on the
 * chart just as long as its holder owns it. New takes two selections from the model, has Create
 * put a styled series on the chart, and gives both to a new holder. The selected pair is marked by
 * a flag on the holder itself, and Select clears that flag over the whole list before setting one.
 * Holders only point to their selections, so deleting a pair leaves the selections alone.
 */
#include "plotwell/graphs/TXYSeriesHolder.h"

#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/graphs/chart/Chart.h"

#include <algorithm>

namespace Plotwell
{
   TXYSeriesHolder::~TXYSeriesHolder()
   {
      FreeSeries();
   }

   void TXYSeriesHolder::SetSeries(Chart::Series *series)
   {
      // Without this check, setting the same series again would take it off its chart and then
      // store a pointer to the removed series.
      if(series == FSeries)
         return;
      FreeSeries();
      FSeries = series;
   }

   void TXYSeriesHolder::FreeSeries()
   {
      // The field is cleared before the chart is called, so code that reaches this holder during
      // the removal finds no series, and a second FreeSeries does nothing.
      Chart::Series *const series = FSeries;
      FSeries = nullptr;
      if(series != nullptr)
         series->ParentChart().RemoveSeries(*series);
   }

   namespace XYSeries
   {
      using Chart::RGBColor;

      // New draws an index up to size(), so a colour added here takes part without further change,
      // but the array size in the header must grow with it.
      std::array<Chart::TColor, 18> const NewColors = {RGBColor(0, 0, 128), RGBColor(255, 0, 0), RGBColor(0, 128, 0),
         RGBColor(0, 0, 255), RGBColor(0, 0, 0), RGBColor(255, 0, 255), RGBColor(102, 153, 51), RGBColor(153, 51, 51),
         RGBColor(128, 128, 0), RGBColor(0, 102, 255), RGBColor(255, 102, 51), RGBColor(0, 128, 128),
         RGBColor(153, 102, 102), RGBColor(128, 128, 128), RGBColor(102, 0, 102), RGBColor(204, 102, 0),
         RGBColor(0, 153, 255), RGBColor(0, 204, 153)};

      std::array<Chart::PointerStyle, 12> const NewPointerStyles = {Chart::PointerStyle::Rectangle,
         Chart::PointerStyle::Circle, Chart::PointerStyle::Triangle, Chart::PointerStyle::DownTriangle,
         Chart::PointerStyle::Cross, Chart::PointerStyle::DiagCross, Chart::PointerStyle::Star,
         Chart::PointerStyle::Diamond, Chart::PointerStyle::SmallDot, Chart::PointerStyle::LeftTriangle,
         Chart::PointerStyle::RightTriangle, Chart::PointerStyle::Hexagon};

      Chart::Series &Create(Chart::Chart &chart, Chart::TColor color, Chart::PointerStyle style, bool value_marks)
      {
         // The scope needs a name to last until the function returns and cover every setting
         // below; an unnamed temporary would end on this line.
         Chart::Chart::UpdateScope const once(chart);
         Chart::Series &series = chart.AddSeries(Chart::SeriesKind::Point);
         series.DrawBetweenPoints = false;
         series.Color = color;
         series.Marks.Visible = false;
         series.Marks.Clip = true;
         series.Marks.Arrow.Color = Chart::clSilver;
         series.Marks.Callout.Color = Chart::clBlack;
         if(value_marks)
            series.Marks.Style = Chart::MarksStyle::Value;
         series.Pointer.Style = style;
         series.Pointer.InflateMargins = true;
         series.Pointer.Visible = true;
         series.Pointer.HorizSize = PointerSize;
         series.Pointer.VertSize = PointerSize;
         series.XValues.Name = "X";
         series.XValues.Order = Chart::ValueOrder::None;
         series.YValues.Name = "Y";
         series.YValues.Order = Chart::ValueOrder::None;
         series.Active = true;
         return series;
      }

      TXYSeriesHolder *Selected(TXYSeriesList const &list) noexcept
      {
         for(std::unique_ptr<TXYSeriesHolder> const &holder: list)
            if(holder->Selected)
               return holder.get();
         return nullptr;
      }

      void Select(TXYSeriesList const &list, TXYSeriesHolder *holder) noexcept
      {
         // The holder is not looked up in the list, so the caller must pass one that belongs to
         // it.
         for(std::unique_ptr<TXYSeriesHolder> const &each: list)
            each->Selected = false;
         if(holder != nullptr)
            holder->Selected = true;
      }

      bool Contains(TXYSeriesList const &list, TXYSeriesHolder const *holder) noexcept
      {
         // Compares addresses and does not read through the holder.
         return std::any_of(list.begin(), list.end(), [holder](auto const &each) { return each.get() == holder; });
      }

      TXYSeriesHolder *Remove(TXYSeriesList &list, TXYSeriesHolder *holder)
      {
         if(holder == nullptr)
            return Selected(list);
         auto const at = std::find_if(list.begin(), list.end(), [holder](auto const &each) { return each.get() == holder; });
         std::ptrdiff_t noted = -1;
         if(at != list.end())
         {
            noted = at - list.begin();
            // Moved out first so that the holder outlives its place in the list. Its series leaves
            // the chart at the end of this block, when the list no longer contains the pair.
            std::unique_ptr<TXYSeriesHolder> const gone = std::move(*at);
            list.erase(at);
            gone->Selected = false;
         }
         if(list.empty())
            return nullptr;
         // Removing index 2 selects index 1. Removing index 0, or a holder that was not listed
         // (noted is -1), selects index 0. The empty list has been dealt with above, so the index
         // is valid.
         std::size_t const next = noted > 0 ? static_cast<std::size_t>(noted - 1) : 0;
         Select(list, list[next].get());
         return list[next].get();
      }

      TXYSeriesHolder *New(TXYSeriesList &list, iBaseGraphModel &model, Chart::Chart &chart, TXYRandom const &random)
      {
         iViewSelection *const x = model.GetSelectedSelection();
         if(x == nullptr)
            return nullptr;
         TSelectionList const &selections = model.GetSelections();
         // X and Y are the same selection when the selected one is also the last.
         iViewSelection *const y = selections.empty() ? x : selections.back().get();
         // Without a random function the first entry is taken. A draw that is too high is cut to
         // the last entry: 18 out of 18 gives 17.
         auto draw = [&random](std::size_t count) {
            std::size_t const drawn = random ? random(count) : 0;
            return drawn < count ? drawn : count - 1;
         };
         Chart::TColor const color = NewColors[draw(NewColors.size())];
         Chart::PointerStyle const style = NewPointerStyles[draw(NewPointerStyles.size())];
         auto holder = std::make_unique<TXYSeriesHolder>();
         holder->SetXSelection(x);
         holder->SetYSelection(y);
         // The holder owns the series before it enters the list, so if push_back throws, the
         // series still leaves the chart.
         holder->SetSeries(&Create(chart, color, style, true));
         list.push_back(std::move(holder));
         Select(list, list.back().get());
         return list.back().get();
      }
   }
}
