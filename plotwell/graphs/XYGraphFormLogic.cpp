/*
 * Runs an XY graph window without touching its controls directly: messages come in through
 * ObserverNotify, the chart is changed here, and the window is told through FView. FSelectionList
 * holds the columns on offer, and FSeriesList the X/Y pairs plotted from them, each with its chart
 * series. A selection enters the first list and may start or complete a pair; when it goes, the
 * pairs that use it go too. Changes to what is plotted end in InvalidateGraph, which plots the
 * pairs afresh from their files. A position in FSelectionList is also the position in the window's
 * dropdown lists, so the two have to stay in step.
 */
#include "plotwell/graphs/XYGraphFormLogic.h"

#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TBusyScope.h"

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   namespace
   {
      // Reads the selection without a null test, so callers check the pointer first.
      bool IsColumnKind(iViewSelection *selection)
      {
         TSelectionType const type = selection->GetSelectionType();
         return type == stColumn || type == stColumnSegment;
      }

      // Rows beyond a file's end have no values: a whole column's stop row
      // stands for the end of its file.
      std::uint32_t LastRowOf(iViewSelection *selection)
      {
         std::uint32_t const stop = selection->GetStopRow();
         iViewFile *const file = selection->GetViewFile();
         return file != nullptr ? std::min(stop, file->GetTotalLines()) : 0;
      }

      // How many rows the busy scope hears about at a time.
      constexpr std::int64_t BusyStep = 4096;
   }

   namespace XYView
   {
      std::string ExcessiveRecordsQuestion(std::int64_t rows)
      {
         return getStrFormat("XYPlotExcessiveRecords", "XYGraphUnit",
            "Plotting %s records will take a long time, do you want to continue?", {IntToStr(rows)});
      }
   }

   TXYGraphFormLogic::TXYGraphFormLogic(iXYGraphFormView &view, iObserver &observer, Chart::Chart &chart):
      FView(view), FObserver(observer), FChart(chart)
   {
      FCommands.Enable(GraphCommand::UndoZoom, false);
      // Lives to the end of the constructor, so the chart settings below fall within one update.
      Chart::Chart::UpdateScope const once(FChart);
      FChart.ChartLegend.Visible = false;
      FChart.Title.Text = "";
      for(Chart::Axis *axis: {&FChart.BottomAxis(), &FChart.LeftAxis(), &FChart.RightAxis()})
         axis->Title.Visible = false;
      FChart.Color = Chart::clWhite;
      FChart.BackWall.Color = Chart::clWhite;
      FChart.PanelGradient.Direction = Chart::GradientDirection::DiagonalDown;
      FChart.Zoom.ZoomPen.Color = Chart::clBlack;
      FChart.Zoom.ZoomPen.Style = Chart::PenStyle::Dot;
   }

   // Destruction unsubscribes nothing by itself; that is the work of Leave.
   TXYGraphFormLogic::~TXYGraphFormLogic() = default;

   TMessageSet TXYGraphFormLogic::SubscribedMessages()
   {
      namespace M = ViewMessage;
      // A message added here also needs a case in ObserverNotify, whose default branch ignores
      // what it does not know.
      return {M::FileClosing, M::HideGraphs, M::ShowGraphs, M::SelectionEdited, M::SelectionAdded, M::SelectionRemoved,
         M::TopRowChanged, M::SelectedSelectionChanged, M::GraphWidthChanged, M::GraphPropertiesApplied,
         M::PlottingChanged, M::CloseGraphs, M::XYPairVisibilityChanged, M::XYPairSelected};
   }

   void TXYGraphFormLogic::SetGraphModel(iBaseGraphModel *model)
   {
      FGraphModel = model;
   }

   void TXYGraphFormLogic::Leave()
   {
      if(FGraphModel != nullptr)
      {
         FGraphModel->UnSubscribe(&FObserver);
         if(iViewFile *const file = FGraphModel->GetViewFile())
            file->UnSubscribe(&FObserver);
      }
      if(iViewController *const controller = ViewControl())
         for(std::int32_t i = 0, count = controller->GetViewFileCount(); i < count; ++i)
            if(iViewFile *const file = controller->GetViewFile(i))
               file->UnSubscribe(&FObserver);
      // The pairs go before the selections they point to, so no pair is left with a selection
      // whose reference has been dropped.
      FSeriesList.clear();
      FSelectionList.clear();
   }

   void TXYGraphFormLogic::ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
   {
      namespace M = ViewMessage;
      switch(ObsMessage)
      {
      case M::FileClosing:
         if(dynamic_cast<iViewFile *>(Sender) != nullptr && FGraphModel != nullptr)
            if(iViewFile *const file = FGraphModel->GetViewFile())
            {
               // Unsubscribed before the model lets go of the file, because GetViewFile could not
               // supply it afterwards.
               file->UnSubscribe(&FObserver);
               FGraphModel->SetViewFile(nullptr);
            }
         return;
      case M::HideGraphs:
         FView.HideForm();
         return;
      case M::ShowGraphs:
         FView.ShowForm();
         return;
      case M::SelectionEdited:
         SelectionChanged(TagInterface<iViewSelection>(tag));
         return;
      case M::SelectionAdded:
         SelectionAdded(TagInterface<iViewSelection>(tag));
         return;
      case M::SelectionRemoved:
         SelectionRemoved(TagInterface<iViewSelection>(tag));
         return;
      case M::GraphPropertiesApplied:
      case M::PlottingChanged:
      case M::XYPairVisibilityChanged:
         InvalidateGraph();
         return;
      case M::XYPairSelected:
      {
         InvalidateGraph();
         // The tag is only an address at this point. It must not be dereferenced until Contains
         // has found it in the list, as the pair may be gone or belong elsewhere.
         auto *const holder = reinterpret_cast<TXYSeriesHolder *>(tag);
         // Only a pair this window still holds.
         if(holder != nullptr && XYSeries::Contains(FSeriesList, holder))
            FView.SelectListItems(ListIndexOf(holder->XSelection()), ListIndexOf(holder->YSelection()));
         return;
      }
      case M::CloseGraphs:
         FView.CloseForm();
         return;
      default:
         return;
      }
   }

   bool TXYGraphFormLogic::Contains(iViewSelection *selection) const
   {
      // Asks the model, whereas Accepted asks this window's own list. A selection can be in the
      // model and not yet in the list, which is when SelectionAdded takes it in.
      return selection != nullptr && FGraphModel != nullptr && FGraphModel->ContainsSelection(selection);
   }

   bool TXYGraphFormLogic::Accepted(iViewSelection *selection) const
   {
      return ListIndexOf(selection) >= 0;
   }

   // Compares addresses only. The index doubles as the dropdown position, and -1 stands for no
   // entry.
   int TXYGraphFormLogic::ListIndexOf(iViewSelection *selection) const
   {
      if(selection == nullptr)
         return -1;
      for(std::size_t i = 0; i < FSelectionList.size(); ++i)
         if(FSelectionList[i].get() == selection)
            return static_cast<int>(i);
      return -1;
   }

   void TXYGraphFormLogic::SelectionAdded(iViewSelection *selection)
   {
      if(!Contains(selection))
         return;
      selection->SetFirstRowDisplayed(selection->GetStartRow());
      selection->SetLastRowDisplayed(selection->GetStopRow());
      // Only whole columns and column segments can be plotted, so other kinds are taken out of the
      // model again. The selection is not used after that call.
      if(!IsColumnKind(selection))
         FGraphModel->RemoveSelection(selection);
      else if(!Accepted(selection))
      {
         FSelectionList.emplace_back(selection);
         // The first column is paired with itself until a second arrives. Adding A gives the pair
         // (A, A), adding B turns it into (A, B), and a later C only joins the dropdown lists.
         if(FSeriesList.empty())
         {
            auto holder = std::make_unique<TXYSeriesHolder>();
            holder->SetXSelection(selection);
            holder->SetYSelection(selection);
            CreateSeriesFor(*holder);
            FSeriesList.push_back(std::move(holder));
            // Selected after the push, since the selection is made among the pairs of the list.
            SetSelectedSeries(FSeriesList.back().get());
         }
         else if(FSeriesList.size() == 1 && FSeriesList.front()->XSelection() == FSeriesList.front()->YSelection())
         {
            FSeriesList.front()->SetYSelection(selection);
            InvalidateGraph();
         }
      }
      UpdateDropdownLists();
   }

   void TXYGraphFormLogic::SelectionChanged(iViewSelection *selection)
   {
      if(!Contains(selection))
         return;
      // A temporary selection may be heard of first through an edit, so it is taken in here.
      if(selection->GetTemporary() && !Accepted(selection))
         SelectionAdded(selection);
      TXYSeriesHolder *const selected = XYSeries::Selected(FSeriesList);
      // With no selected pair the graph is always redrawn; otherwise only when the selected pair
      // uses this selection.
      if(selected == nullptr || selected->XSelection() == selection || selected->YSelection() == selection)
         InvalidateGraph();
   }

   void TXYGraphFormLogic::SelectionRemoved(iViewSelection *selection)
   {
      int const index = ListIndexOf(selection);
      if(index < 0)
         return;
      // This may drop a reference to the selection, so from here on its pointer is only compared,
      // never followed.
      FSelectionList.erase(FSelectionList.begin() + index);
      // Every pair that plots the selection goes: one left behind would read
      // a selection its model may free.
      for(;;)
      {
         // The search starts over after each removal, because erasing invalidates iterators and
         // the view may change the list too. Removing A from (A, B), (C, A) and (C, D) takes two
         // rounds and leaves (C, D).
         auto const at = std::find_if(FSeriesList.begin(), FSeriesList.end(), [selection](auto const &holder) {
            return holder->XSelection() == selection || holder->YSelection() == selection;
         });
         if(at == FSeriesList.end())
            break;
         TXYSeriesHolder *const holder = at->get();
         holder->FreeSeries();
         // The view is told while the holder still exists. It may remove the holder itself, hence
         // the Contains test before removing it here.
         FView.DeleteSeriesHolder(holder);
         if(XYSeries::Contains(FSeriesList, holder))
            XYSeries::Remove(FSeriesList, holder);
      }
      SetSelectedSeries(XYSeries::Selected(FSeriesList));
      UpdateDropdownLists();
   }

   void TXYGraphFormLogic::UpdateDropdownLists()
   {
      std::vector<std::string> names;
      names.reserve(FSelectionList.size());
      for(IntfPtr<iViewSelection> const &selection: FSelectionList)
      {
         iViewFile *const file = selection->GetViewFile();
         // A selection without a file still adds an empty name; leaving it out would shift the
         // later entries against FSelectionList.
         names.push_back(file != nullptr ? file->GetFieldName(selection->GetColumnIndex()) : std::string());
      }
      FView.FillLists(names);
      if(TXYSeriesHolder *const selected = XYSeries::Selected(FSeriesList))
         FView.SelectListItems(ListIndexOf(selected->XSelection()), ListIndexOf(selected->YSelection()));
      else
         FView.SelectListItems(-1, -1);
   }

   void TXYGraphFormLogic::XListChanged(int index)
   {
      TXYSeriesHolder *const selected = XYSeries::Selected(FSeriesList);
      // An index of -1, a list with nothing chosen, changes nothing.
      if(selected == nullptr || index < 0 || static_cast<std::size_t>(index) >= FSelectionList.size())
         return;
      selected->SetXSelection(FSelectionList[static_cast<std::size_t>(index)].get());
      InvalidateGraph();
      FView.SeriesListChanged();
   }

   void TXYGraphFormLogic::YListChanged(int index)
   {
      TXYSeriesHolder *const selected = XYSeries::Selected(FSeriesList);
      if(selected == nullptr || index < 0 || static_cast<std::size_t>(index) >= FSelectionList.size())
         return;
      selected->SetYSelection(FSelectionList[static_cast<std::size_t>(index)].get());
      InvalidateGraph();
      FView.SeriesListChanged();
   }

   void TXYGraphFormLogic::CreateSeriesFor(TXYSeriesHolder &holder)
   {
      iViewSelection *const x = holder.XSelection();
      Chart::TColor const color = x != nullptr ? x->GetSeriesColor() : Chart::clBlack;
      holder.SetSeries(&XYSeries::Create(FChart, color, Chart::PointerStyle::Rectangle, true));
   }

   Chart::Series *TXYGraphFormLogic::GetSelectedSeries() const
   {
      // Gives the series of the last pair in the list, or null when the list is empty.
      return FSeriesList.empty() ? nullptr : FSeriesList.back()->Series();
   }

   void TXYGraphFormLogic::SetSelectedSeries(TXYSeriesHolder *holder)
   {
      // The old choice is cleared first. A null holder stops there, without a call to the view.
      XYSeries::Select(FSeriesList, nullptr);
      if(holder == nullptr)
         return;
      XYSeries::Select(FSeriesList, holder);
      FView.SeriesListChanged();
      FView.SelectedSeriesChanged(holder);
   }

   void TXYGraphFormLogic::ClearSeries()
   {
      while(!FSeriesList.empty())
      {
         TXYSeriesHolder *const holder = FSeriesList.back().get();
         // As in SelectionRemoved, the view hears of the holder before it is destroyed and may
         // already have removed it.
         FView.DeleteSeriesHolder(holder);
         if(XYSeries::Contains(FSeriesList, holder))
            XYSeries::Remove(FSeriesList, holder);
      }
   }

   void TXYGraphFormLogic::InvalidateGraph()
   {
      FQuestions = 0;
      // Shared by all pairs of one redraw, so the user is asked at most once. A refusal leaves out
      // the pair that raised the question; the loop goes on with the next.
      bool asked = false;
      TBusyScope busy("Plotting the XY graph");
      Chart::Chart::UpdateScope const once(FChart);
      for(std::size_t i = 0; i < FSeriesList.size(); ++i)
         Plot(*FSeriesList[i], asked);
      // The automatic axes take the new points' ranges.
      FChart.AdjustAxes();
   }

   void TXYGraphFormLogic::Plot(TXYSeriesHolder &holder, bool &asked)
   {
      // Emptied before the checks, so a pair that returns early shows no points from an earlier
      // plot.
      if(Chart::Series *const series = holder.Series())
         series->Clear();
      iViewSelection *const xs = holder.XSelection();
      iViewSelection *const ys = holder.YSelection();
      if(xs == nullptr || ys == nullptr || !IsColumnKind(xs))
         return;
      if(holder.Series() == nullptr)
         holder.SetSeries(&XYSeries::Create(FChart, xs->GetSeriesColor(), Chart::PointerStyle::Rectangle, false));
      if(!holder.Visible)
         return;
      Chart::Series &series = *holder.Series();
      series.Active = true;
      iViewFile *const x_file = xs->GetViewFile();
      iViewFile *const y_file = ys->GetViewFile();
      if(x_file == nullptr || y_file == nullptr)
         return;
      // Only rows that both selections cover are plotted: X over 1 to 1000 and Y over 200 to 5000
      // give 200 to 1000, or 801 rows. The comparison comes before the subtraction, so ranges that
      // do not meet count as 0.
      std::uint32_t const start = std::max(xs->GetStartRow(), ys->GetStartRow());
      std::uint32_t const stop = std::min(LastRowOf(xs), LastRowOf(ys));
      std::int64_t const rows = stop >= start ? static_cast<std::int64_t>(stop) - start + 1 : 0;
      if(rows > XYView::AskRecordsAbove && !asked)
      {
         asked = true;
         ++FQuestions;
         if(!FView.AskExcessiveRecords(XYView::ExcessiveRecordsQuestion(rows)))
            return;
      }
      // The loop tests for its end only after a row is read, so an empty range must not reach it.
      if(rows == 0)
         return;
      TBusyScope busy("Plotting records", rows);
      std::int32_t const x_column = xs->GetColumnIndex();
      std::int32_t const y_column = ys->GetColumnIndex();
      for(std::uint32_t row = start;; ++row)
      {
         double const x = x_file->GetElementDouble(row, x_column);
         double const y = y_file->GetElementDouble(row, y_column);
         // X and Y are matched by row number, even from two files. A point needs both values, so a
         // NaN or an infinity in either drops the row.
         if(std::isfinite(x) && std::isfinite(y))
            series.AddXY(x, y);
         // Counted from the start row: with start 200, the first report comes at row 4295, when
         // 4096 rows are done.
         std::int64_t const done = static_cast<std::int64_t>(row) - start + 1;
         if(done % BusyStep == 0)
            busy.Step(done);
         if(row == stop)
            break;
      }
   }
}
