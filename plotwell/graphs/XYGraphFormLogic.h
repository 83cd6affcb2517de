#ifndef PLOTWELL_GRAPHS_XYGRAPHFORMLOGIC_H
#define PLOTWELL_GRAPHS_XYGRAPHFORMLOGIC_H

#include "plotwell/interfaces/iSelectionHolder.h"
#include "plotwell/graphs/TXYSeriesHolder.h"
#include "plotwell/graphs/GraphCommands.h"
#include "plotwell/runtime/TObject.h"
#include "plotwell/runtime/iObserver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Plotwell
{
   class iBaseGraphModel;
   class iViewSelection;

   namespace Chart
   {
      class Chart;
   }

   namespace XYView
   {
      constexpr std::int32_t HelpContext = 300;
      // More rows than this in one pair ask before they are plotted.
      constexpr std::int64_t AskRecordsAbove = 100000;
      // The "Plotting %s records ..." question of a pair of that many rows.
      std::string ExcessiveRecordsQuestion(std::int64_t rows);
   }

   // What the XY logic asks of its window. GUI thread only.
   class iXYGraphFormView
   {
   public:
      // Both lists get the same items; index -1 selects none.
      virtual void FillLists(std::vector<std::string> const &names) = 0;
      virtual void SelectListItems(int x_index, int y_index) = 0;
      // "WARNING" with OK and Cancel; true for OK.
      virtual bool AskExcessiveRecords(std::string const &text) = 0;
      // The series panel: the list changed (check boxes for new holders, a
      // repaint); a holder became the selected one.
      virtual void SeriesListChanged() = 0;
      virtual void SelectedSeriesChanged(TXYSeriesHolder *holder) = 0;
      // Deletes the holder through the series panel (its check box, its
      // series, the next one selected).
      virtual void DeleteSeriesHolder(TXYSeriesHolder *holder) = 0;
      virtual void HideForm() = 0;
      virtual void ShowForm() = 0;
      virtual void CloseForm() = 0;

   protected:
      ~iXYGraphFormView() = default;
   };

   // The XY window without its window: the model's column selections paired
   // into X-Y holders (the first two make the first pair), the X and Y
   // lists, and the plot of each visible pair over the rows both selections
   // share, asking once per redraw before a pair of more than 100000 rows.
   // It owns the holders; the chart must outlive it. observer is the window
   // as the model and the files hear it. GUI thread only.
   class TXYGraphFormLogic: public TObject
   {
   public:
      TXYGraphFormLogic(iXYGraphFormView &view, iObserver &observer, Chart::Chart &chart);
      ~TXYGraphFormLogic() override;
      TXYGraphFormLogic(TXYGraphFormLogic const &) = delete;
      TXYGraphFormLogic &operator=(TXYGraphFormLogic const &) = delete;

      void SetGraphModel(iBaseGraphModel *model);
      iBaseGraphModel *GetGraphModel() const noexcept { return FGraphModel; }
      // Leaves the model and every file the controller holds; frees the holders.
      void Leave();

      static TMessageSet SubscribedMessages();
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag);

      void SelectionAdded(iViewSelection *selection);
      void SelectionChanged(iViewSelection *selection);
      void SelectionRemoved(iViewSelection *selection);

      // The lists: every accepted selection under its field name.
      void UpdateDropdownLists();
      // The user chose item index of the X (Y) list.
      void XListChanged(int index);
      void YListChanged(int index);

      void InvalidateGraph();
      void CreateSeriesFor(TXYSeriesHolder &holder);
      // The series the options dialog edits: the last holder's.
      Chart::Series *GetSelectedSeries() const;
      void SetSelectedSeries(TXYSeriesHolder *holder);
      // "Clear": every pair deleted, last first; the selections stay.
      void ClearSeries();

      TXYSeriesList &SeriesList() noexcept { return FSeriesList; }
      TSelectionList const &SelectionList() const noexcept { return FSelectionList; }
      // How often the current redraw asked (tests).
      int QuestionsAsked() const noexcept { return FQuestions; }

      // What the window's tools show: Undo Zoom enabled while zoomed, the
      // gradient tool's picture.
      TGraphCommandState &Commands() noexcept { return FCommands; }
      TGraphCommandState const &Commands() const noexcept { return FCommands; }

   private:
      bool Contains(iViewSelection *selection) const;
      bool Accepted(iViewSelection *selection) const;
      int ListIndexOf(iViewSelection *selection) const;
      void Plot(TXYSeriesHolder &holder, bool &asked);

      iXYGraphFormView &FView;
      iObserver &FObserver;
      Chart::Chart &FChart;
      iBaseGraphModel *FGraphModel = nullptr;
      TSelectionList FSelectionList;
      TXYSeriesList FSeriesList;
      int FQuestions = 0;
      TGraphCommandState FCommands;
   };
}

#endif
