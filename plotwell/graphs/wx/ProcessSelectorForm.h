#ifndef PLOTWELL_GRAPHS_WX_PROCESSSELECTORFORM_H
#define PLOTWELL_GRAPHS_WX_PROCESSSELECTORFORM_H

#include "plotwell/graphs/ProcessSelectorLogic.h"
#include "plotwell/runtime/wx/QelForm.h"

#include <wx/dialog.h>

#include <memory>

class wxButton;
class wxChoice;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

namespace Plotwell
{
   class iBaseGraphModel;
   class TQelNumberEdit;
   class TViewUpDown;
   class TWinSpinEdit;

   // The texts and the drawn size of one setup dialog.
   struct TSelectorFormTexts
   {
      char const *Name;
      char const *Caption;
      char const *Group;
      char const *ListLabel;
      char const *RecordLabel;
      int Width, Height;
   };

   // A setup dialog of a graph window: which output of the file it shows
   // (the list), and which record (the spin edit of rows showing record
   // numbers, and the time stamp beside it); the information box below
   // describes the selection. What it does lives in TProcessSelectorLogic.
   // The caller makes it, gives it the model, shows it modally (a dialog
   // that asked to close at once returns at once) and frees it. GUI thread
   // only.
   class TProcessSelectorForm: public TQelForm<wxDialog>, private iProcessSelectorView
   {
   public:
      TProcessSelectorForm(wxWindow *owner, TSelectorKind kind, TSelectorFormTexts const &texts);
      ~TProcessSelectorForm() override;

      void SetGraphModel(iBaseGraphModel *model);
      // The panel's New: the dialog names the selection it makes.
      void SetNameSelection(bool value) noexcept { FLogic->SetNameSelection(value); }
      TProcessSelectorLogic &Logic() noexcept { return *FLogic; }
      // Nothing to show: no output of its kind (the FFT dialog closes).
      bool HasEntries() const noexcept { return FLogic->ItemCount() > 0; }

      int ShowModal() override;

      wxStaticBox *GroupBox1 = nullptr;
      wxStaticText *Label2 = nullptr;
      wxChoice *ComboBox = nullptr;
      wxStaticText *Label1 = nullptr;
      TWinSpinEdit *RecordNumberEdit1 = nullptr;
      wxTextCtrl *DateTimeEdit = nullptr;
      TQelNumberEdit *RecordNumberEdit = nullptr;
      TViewUpDown *RecordNumberUpDown = nullptr;
      wxTextCtrl *InfoMemo = nullptr;
      wxButton *OkButton = nullptr;
      wxButton *HelpButton = nullptr;

      void OkButtonClick();
      void HelpButtonClick();

   private:
      void Changed(TSelectorPart part) override;
      void ShowItems();
      void Refit();

      std::unique_ptr<TProcessSelectorLogic> FLogic;
      // Set while the dialog writes a control, whose change is then not the user's.
      bool FWriting = false;
   };

   // "Fast Fourier Transform Setup": the FFT output and record of an FFT window.
   class TFFTSelectorForm: public TProcessSelectorForm
   {
   public:
      explicit TFFTSelectorForm(wxWindow *owner = nullptr);
   };

   // "Histogram Setup": the histogram output and record of a histogram window.
   class THistogramSelectorForm: public TProcessSelectorForm
   {
   public:
      explicit THistogramSelectorForm(wxWindow *owner = nullptr);
   };

   // "Rainflow Setup": the rainflow output and record of a rainflow window.
   class TRainflowSelectorForm: public TProcessSelectorForm
   {
   public:
      explicit TRainflowSelectorForm(wxWindow *owner = nullptr);
   };
}

#endif
