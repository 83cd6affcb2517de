#ifndef PLOTWELL_GRAPHS_WX_XYSERIESDIALOGFORM_H
#define PLOTWELL_GRAPHS_WX_XYSERIESDIALOGFORM_H

#include "plotwell/graphs/XYSeriesSettings.h"
#include "plotwell/graphs/wx/XYSeriesLookControls.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/TSubject.h"
#include "plotwell/runtime/iSubject.h"
#include "plotwell/runtime/wx/QelForm.h"

#include <wx/dialog.h>

#include <cstdint>

class wxButton;
class wxCheckBox;
class wxChoice;

namespace Plotwell
{
   class TColorSwatch;
   class TWinSpinEdit;

   // "XY Series Options": the symbol and value marks of one XY pair's point
   // series, each written into the series at once; Cancel (also Escape or
   // closing) puts back what the series showed when the dialog got it, OK
   // keeps it. A new symbol colour tells the dialog's observers 181 with no
   // data, so the series panel repaints its swatch. Lives for one modal run.
   // GUI thread only.
   class TXYSeriesDialogForm: public TQelForm<wxDialog>, public TStaticInterfacedObject, public iSubject
   {
   public:
      static constexpr std::int32_t HelpContext = 311;

      explicit TXYSeriesDialogForm(wxWindow *parent = nullptr);
      ~TXYSeriesDialogForm() override;

      void SetSeries(Chart::Series *series);
      Chart::Series *GetSeries() const noexcept { return FSeries; }
      void StoreSettings();
      void RestoreSettings();
      TStoredSeriesSettings const &StoredSettings() const noexcept { return FStoredSettings; }

      void Subscribe(iObserver *Observer) override { FSubject.Subscribe(Observer); }
      void UnSubscribe(iObserver *Observer) override { FSubject.UnSubscribe(Observer); }
      void NotifySubscribers(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override
      {
         FSubject.NotifySubscribers(Sender, ObsMessage, tag);
      }

      // The "..." buttons' work once a colour is chosen.
      void SymbolColorChosen(Chart::TColor color);
      void MarkColorChosen(Chart::TColor color);
      void CancelButtonClick();

      TColorSwatch *ColorPanel = nullptr;
      wxButton *Button1 = nullptr;
      wxChoice *SymbolComboBox = nullptr;
      wxCheckBox *cbShowMarks = nullptr;
      wxCheckBox *cbRoundFrame = nullptr;
      wxCheckBox *cbTransparent = nullptr;
      TWinSpinEdit *seDrawEvery = nullptr;
      TColorSwatch *stMarkColor = nullptr;
      wxButton *MarkColorButton = nullptr;
      wxChoice *cbMarkStyle = nullptr;
      wxButton *Button2 = nullptr;
      wxButton *CancelButton = nullptr;
      wxButton *HelpButton = nullptr;

   private:
      void Build();
      void BindControls();

      Chart::Series *FSeries = nullptr;
      TSubject FSubject;
      TStoredSeriesSettings FStoredSettings;
      TXYSeriesLookControls FLook;
   };
}

#endif
