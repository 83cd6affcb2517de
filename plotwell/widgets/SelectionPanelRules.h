#ifndef PLOTWELL_WIDGETS_SELECTIONPANELRULES_H
#define PLOTWELL_WIDGETS_SELECTIONPANELRULES_H

#include <functional>
#include <string>

namespace Plotwell
{
   class iGraphModel;
   class iViewSelection;

   // A selection of a date-time or text column keeps its row in a line
   // graph's selection panel but shows nothing there.
   bool SelectionPanelShowsRow(iViewSelection *selection);

   // The text of a selection's value at the graph cursor: " **" while it has
   // none (infinite); for the binary, array and database files the column's
   // own number format, for the others "%g".
   std::string SelectionCursorText(iViewSelection *selection);

   // The selection panel's moves of the selected selection's value axis
   // between the chart's sides. Each does nothing unless the model's
   // selected selection has an axis model with a chart axis. GUI thread only.
   class TSelectionPanelAxes
   {
   public:
      // zoomed: whether the graph window's chart shows a zoom now.
      TSelectionPanelAxes(iGraphModel *model, std::function<bool()> zoomed);

      // The common axis of the other side, or this side again.
      void MoveToLeftCommon();
      void MoveToRightCommon();
      // The selection's own axis to that side; the others of its axis
      // model there are hidden, and one of those left on the other side
      // is shown.
      void MoveToLeftSide();
      void MoveToRightSide();
      void MoveToOtherSide();
      // The first selection of the axis model with its axis on that side
      // shows it, with its grid.
      void FindLeftAxis();
      void FindRightAxis();

   private:
      iViewSelection *Moving();
      void MoveToCommon(bool right);
      void MoveToSide(bool right);
      void FindAxis(bool right);
      void HideOthersOn(iViewSelection *moving, bool right);

      iGraphModel *model;
      std::function<bool()> zoomed;
   };
}

#endif
