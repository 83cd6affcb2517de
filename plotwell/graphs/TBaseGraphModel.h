#ifndef PLOTWELL_GRAPHS_TBASEGRAPHMODEL_H
#define PLOTWELL_GRAPHS_TBASEGRAPHMODEL_H

#include "plotwell/graphs/TSelectionHolder.h"

#include <string>

namespace Plotwell
{
   // The model behind one graph window, and the controller's windowless
   // "None" model of the grids: the holder with a window, a graph type, a
   // series type and a file, which accepts only the selections its graph
   // type can show. The line-graph model derives from it. Freed by
   // Release, which frees its selections too. GUI thread only.
   class TBaseGraphModel: public TSelectionHolder, public virtual iBaseGraphModel
   {
   public:
      explicit TBaseGraphModel(iViewFile *file = nullptr): FViewFile(file) {}

      // The holder's part, then a closing file's selections leave.
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;

      void SetGraphForm(iGraphForm *form) override { FGraphForm = form; }
      iGraphForm *GetGraphForm() override { return FGraphForm; }
      void SetSelectedSelection(iViewSelection *selection) override;
      iViewSelection *GetSelectedSelection() override;
      iViewSelection *GetLastSelectedSelection() override { return FLastSelectedSelection; }
      iViewSelection *GetSecondarySelection() override { return FSecondarySelection; }
      void SetSecondarySelection(iViewSelection *selection) override { FSecondarySelection = selection; }
      void SetGraphType(TProcessType value) override { FGraphType = value; }
      TProcessType GetGraphType() override { return FGraphType; }
      void SetNANValue(double value) override { FNANValue = value; }
      double GetNANValue() override { return FNANValue; }
      void SetName(std::string const &value) override { FName = value; }
      std::string GetName() override { return FName; }
      iViewFile *GetViewFile() override { return FViewFile; }
      void SetViewFile(iViewFile *file) override { FViewFile = file; }
      void SetReplaceNAN(bool value) override { FReplaceNAN = value; }
      bool GetReplaceNAN() override { return FReplaceNAN; }
      TSelectionList &GetSelections() override { return FSelections; }
      TSeriesType GetSeriesType() override { return FSeriesType; }
      void SetSeriesType(TSeriesType value) override;
      bool GetShowValues() override { return FShowValues; }
      void SetShowValues(bool value) override;
      bool ViewFileAssociated(iViewFile *file) override { return file == FViewFile; }
      TSelectionList GetRowSelections() override;
      TSelectionList GetColumnSelections() override;
      iBaseGraphModel *Duplicate(std::string const &name, iGraphForm *window) override;
      void ClearGraphSelections() override;
      void AddSelection(iViewSelection *selection) override;
      void RemoveSelection(iViewSelection *selection) override;
      void SelectionChanged(iViewSelection *selection) override;
      void SelectionResized(iViewSelection *selection) override;
      bool SelectionAllowed(iViewSelection *selection) override;
      void BringGraphToFront() override;
      // Frees its selections and then the model: a derived Release calls it last.
      void Release() override;
      iViewSelection *CopySelection(iViewSelection *selection, bool add, bool new_color) override;
      // The holder's, given the window's chart.
      iViewSelection *NewSelection(iViewFile *file, std::uint32_t column, std::uint32_t start_row,
         std::uint32_t stop_row) override;
      // The same, and the model shows the file from now on.
      iViewSelection *NewRowSelection(iViewFile *file, std::uint32_t row, std::uint32_t start_column,
         std::uint32_t stop_column) override;

   protected:
      // Removes each selection from the last to the first and frees it;
      // with clear_files its file first forgets its selected selection.
      void RemoveAndFreeSelections(bool clear_files);

      iGraphForm *FGraphForm = nullptr;
      bool FReleasing = false;
      bool FShowValues = false;
      iViewFile *FViewFile;
      TProcessType FGraphType = ptUnknown;
      TSeriesType FSeriesType = stBar;
      double FNANValue = 0;
      std::string FName;
      bool FReplaceNAN = false;
   };

   // A model for a new graph window (none for the grids' holder) showing
   // the file, subscribed to the controller; the file tells the window its
   // messages. The caller sets graph and series type and subscribes the window.
   iBaseGraphModel *GraphModelCreate(std::string const &name, iGraphForm *window, iViewFile *file);
}

#endif
