#ifndef PLOTWELL_GRAPHS_TGRAPHMODEL_H
#define PLOTWELL_GRAPHS_TGRAPHMODEL_H

#include "plotwell/interfaces/iGraphModel.h"
#include "plotwell/graphs/TBaseGraphModel.h"

#include <string>
#include <vector>

namespace Plotwell
{
   // The model behind a line graph: which column selections may be
   // plotted, one horizontal axis model per file (or one for all) laid out
   // in bands of the chart, and how the axes scroll: the scroll bar's axis
   // alone, the others following it, or all together by a common offset.
   // Freed by Release. GUI thread only.
   class TGraphModel: public TBaseGraphModel, public iGraphModel
   {
   public:
      explicit TGraphModel(iViewFile *file);
      ~TGraphModel() override;

      // 70, 93, 94, 188, 190, 195, 198, 221 and 224; 186 is delivered directly.
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override;

      void AddSelection(iViewSelection *selection) override;
      void RemoveSelection(iViewSelection *selection) override;
      void SelectionChanged(iViewSelection *selection) override;
      void SelectionResized(iViewSelection *selection) override;
      void Release() override;
      iViewSelection *CopySelection(iViewSelection *selection, bool add, bool new_color) override;
      void ClearGraphSelections() override;
      bool ViewFileAssociated(iViewFile *file) override;
      TSelectionList GetColumnSelections() override;
      void SetSeriesType(TSeriesType value) override;
      bool SelectionAllowed(iViewSelection *selection) override;

      TLineOption GetLineOption() override { return FLineOption; }
      void SetLineOption(TLineOption value) override;
      iAxisModel *GetDefaultAxis() override { return GetAxis(0); }
      bool GetMultipleAxes() override { return FMultipleAxes; }
      void SetMultipleAxes(bool value) override { FMultipleAxes = value; }
      iAxisModel *GetScrollbarScrolls() override { return FScrollbarScrolls; }
      void SetScrollbarScrolls(iAxisModel *axis) override { FScrollbarScrolls = axis; }
      bool GetScrollAll() override { return FScrollAll; }
      void SetScrollAll(bool value) override;
      void ScrollAllTo(double position) override;
      double GetLatestStopPosition() override { return FLatestStopPosition; }
      double GetScrollAllPosition() override { return FScrollAllPosition; }
      double GetScrollAllIncrement() override { return FScrollAllIncrement; }
      std::int32_t GetAxisCount() override { return static_cast<std::int32_t>(FAxisLibrary.size()); }
      void ResizeAxes() override;
      bool DefaultHorizontalAxis(iViewSelection *selection) override;
      bool DefaultVerticalAxis(iViewSelection *selection) override;
      iAxisModel *AddAxis(Chart::Axis *axis) override;
      iAxisModel *GetAxis(std::int32_t index) override;
      void EvaluateAxes() override {}
      bool GetDrawAllPoints() override { return FDrawAllPoints; }
      void SetDrawAllPoints(bool value) override;
      bool GetIgnoreNulls() override { return FIgnoreNulls; }
      void SetIgnoreNulls(bool value) override;
      bool GetCommonAxes() override { return FCommonAxes; }
      void SetCommonAxes(bool value) override;
      double ScrollRange() override { return FLatestStopPosition; }
      void Scroll(std::int32_t row) override;
      void Scroll(double position) override;
      bool Synchronizable() override;
      bool GetSynchronize() override { return FSynchronize; }
      void SetSynchronize(bool value) override;
      iGraphModel *DuplicateLineGraph(std::string const &name, iGraphForm *form) override;
      TViewAxisType GetAxisType() override { return FAxisType; }
      void SetAxisType(TViewAxisType value) override { FAxisType = value; }
      void ResetAxisFormat() override;
      bool GetTimeScrolling() override { return FTimeScrolling; }
      void SetTimeScrolling(bool value) override { FTimeScrolling = value; }

      // Outside the interface.
      void AddSelectionToGraph(iViewSelection *selection);
      void SynchronizeAxes();
      bool GetSetSelectionOnRemoved() const noexcept { return FSetSelectionOnRemoved; }
      double GetEarliestStartPosition() const noexcept { return FEarliestStartPosition; }

   private:
      // Takes the axis model out of the list; the first left scrolls when it
      // scrolled, else none does.
      void DropAxis(iAxisModel *axis);
      void RemoveDisallowed(iViewSelection *selection);
      static bool ColumnPlottable(iViewSelection *selection);

      bool FMultipleAxes = true;
      bool FCommonAxes = true;
      bool FSynchronize = false;
      bool FTimeScrolling = false;
      iAxisModel *FScrollbarScrolls = nullptr;
      std::vector<iAxisModel *> FAxisLibrary;
      TLineOption FLineOption = soLineOnly;
      std::vector<iViewFile *> FViewFiles;
      bool FDrawAllPoints = true;
      bool FIgnoreNulls = false;
      bool FScrollAll = false;
      bool FIgnoreGridScroll = false;
      TViewAxisType FAxisType = atDateTimeAxis;
      double FEarliestStartPosition = 0;
      double FLatestStopPosition = 0;
      double FScrollAllPosition = 0;
      double FScrollAllIncrement = 0;
      bool FSetSelectionOnRemoved = true;
   };

   // A line-graph model for a new graph window showing the file: named,
   // with the window as its graph form, the window subscribed to the file
   // and to the model, the model to the controller.
   iGraphModel *LineGraphModelCreate(std::string const &name, iGraphForm *window, iViewFile *file);
}

#endif
