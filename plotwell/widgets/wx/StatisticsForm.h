#ifndef PLOTWELL_WIDGETS_WX_STATISTICSFORM_H
#define PLOTWELL_WIDGETS_WX_STATISTICSFORM_H

#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/iObserver.h"
#include "plotwell/runtime/wx/QelForm.h"
#include "plotwell/widgets/StatisticsTable.h"

#include <wx/dialog.h>

#include <cstdint>
#include <optional>
#include <vector>

class wxButton;
class wxGrid;
class wxStaticText;

namespace Plotwell
{
   class iGraphModel;
   class iViewSelection;

   // The modal list of a line graph's column selections with the range each
   // covers and its figures. It follows the model's selections while open.
   // The host owns and frees it; GUI thread only.
   class TStatisticsForm: public TQelForm<wxDialog>, public TStaticInterfacedObject, public iObserver
   {
   public:
      explicit TStatisticsForm(wxWindow *owner = nullptr);
      ~TStatisticsForm() override;

      // Subscribes to the model, computes every allowed selection's figures
      // and fills the grid. A selection whose minimum is not finite stops
      // this before anything is shown, and the window asks to close.
      void SetGraphModel(iGraphModel *model);
      iGraphModel *GetGraphModel() const noexcept { return FGraphModel; }
      bool CloseAsked() const noexcept { return FCloseAsked; }
      std::int32_t RowCount() const noexcept { return FRowCount; }

      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override;

      wxGrid *StatGrid = nullptr;
      wxStaticText *Label1 = nullptr;
      wxButton *CloseButton = nullptr;
      wxButton *HelpButton = nullptr;

   private:
      void FillGrid();
      void ResizeColumns(std::vector<std::optional<TStatisticsTexts>> const &rows);
      void FitToGrid();
      void SetRows(std::int32_t count);
      void Leave();

      iGraphModel *FGraphModel = nullptr;
      std::int32_t FRowCount = 1;
      bool FCloseAsked = false;
   };
}

#endif
