#ifndef PLOTWELL_INTERFACES_IBASEGRAPHMODEL_H
#define PLOTWELL_INTERFACES_IBASEGRAPHMODEL_H

#include "plotwell/interfaces/GraphTypes.h"
#include "plotwell/interfaces/TProcessFieldInfo.h"
#include "plotwell/interfaces/iSelectionHolder.h"

#include <string>

namespace Plotwell
{
   class iGraphForm;

   // The model behind one graph window (or the grid's windowless holder):
   // its window, graph type, series type and file, and which selections a
   // graph of its type accepts. The operations stand in their interface
   // order; where the order names one of the holder's again, a comment
   // stands in its place. GUI thread only.
   class iBaseGraphModel: public virtual iSelectionHolder
   {
   public:
      virtual void SetGraphForm(iGraphForm *form) = 0;
      virtual iGraphForm *GetGraphForm() = 0;
      virtual void SetSelectedSelection(iViewSelection *selection) = 0;
      // The current selection while it is listed, else the previous one,
      // else the first.
      virtual iViewSelection *GetSelectedSelection() = 0;
      virtual iViewSelection *GetLastSelectedSelection() = 0;
      virtual iViewSelection *GetSecondarySelection() = 0;
      virtual void SetSecondarySelection(iViewSelection *selection) = 0;
      virtual void SetGraphType(TProcessType value) = 0;
      virtual TProcessType GetGraphType() = 0;
      virtual void SetNANValue(double value) = 0;
      virtual double GetNANValue() = 0;
      virtual void SetName(std::string const &value) = 0;
      virtual std::string GetName() = 0;
      virtual iViewFile *GetViewFile() = 0;
      virtual void SetViewFile(iViewFile *file) = 0;
      virtual void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) = 0;
      virtual void SetReplaceNAN(bool value) = 0;
      virtual bool GetReplaceNAN() = 0;
      // GetSelections, the holder's.
      virtual TSeriesType GetSeriesType() = 0;
      // Changes the class of every selection's series, keeping its points.
      virtual void SetSeriesType(TSeriesType value) = 0;
      virtual bool GetShowValues() = 0;
      virtual void SetShowValues(bool value) = 0;
      virtual bool ViewFileAssociated(iViewFile *file) = 0;
      // New lists: the row selections of this graph type's outputs, and the
      // column and column-segment selections.
      virtual TSelectionList GetRowSelections() = 0;
      virtual TSelectionList GetColumnSelections() = 0;
      // A new model of this file and graph type for the window; no selections.
      virtual iBaseGraphModel *Duplicate(std::string const &name, iGraphForm *window) = 0;
      // Removes and frees every selection.
      virtual void ClearGraphSelections() = 0;
      // AddSelection, RemoveSelection, SelectionChanged, SelectionResized:
      // the holder's.
      virtual bool SelectionAllowed(iViewSelection *selection) = 0;
      virtual void BringGraphToFront() = 0;
      // Release, the holder's: it frees the selections and the model.
      // A copy of the selection owned by this model; with new_color it
      // takes a colour of its own, else it carries on the source's.
      virtual iViewSelection *CopySelection(iViewSelection *selection, bool add, bool new_color) = 0;
      // NewSelection, NewRowSelection: the holder's.

   protected:
      ~iBaseGraphModel() = default;
   };
}

#endif
