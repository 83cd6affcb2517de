#ifndef PLOTWELL_APP_WX_PREVIEWFORM_H
#define PLOTWELL_APP_WX_PREVIEWFORM_H

#include "plotwell/app/wx/PreviewWindow.h"
#include "plotwell/graphs/PreviewForm.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/iObserver.h"

#include <cstdint>
#include <memory>

namespace Plotwell
{
   class TWxPrintSystem;

   // The print preview of pages its user draws: the user draws into the
   // page component between its BeginDoc and EndDoc (through PPreview1, or
   // Component() directly); the window pages through them, zooms, pans,
   // prints a range, and on a new orientation clears them and asks the
   // user to draw again (OnOrientationChange). The wind rose shows it; the
   // main window's hex print only records and prints through it. Each user
   // makes one when PreviewForm is empty and frees it when done. GUI
   // thread only; the print system must outlive it.
   class TPreviewForm: public TPreviewWindow, public iPreviewForm, public TStaticInterfacedObject, public iObserver
   {
   public:
      static constexpr char const *CannotShowModalText = "Cannot make a visible window modal";

      TPreviewForm(wxWindow *owner, TWxPrintSystem &system);
      ~TPreviewForm() override;

      // iPreviewForm
      iPreviewPage &PPreview1() override;
      // The progress window's last page (while one shows) and the page
      // range of both edits.
      void SetProgressTotalNumberOfPages(int Value) override;
      bool IsShowing() override { return IsShown(); }
      // Modal until closed; a window already shown, disabled or modal is
      // refused (EInvalidOperation). The program's closing ends it with
      // wxID_CANCEL.
      int ShowModal() override;

      // The component's document ends and its pages go.
      void PrintingCancelled();
      // The component's document ends; the progress window re-paginates no more.
      void PaginationCancelled();
      // What is recorded is printed no more.
      void Abort();
      bool Aborted() const noexcept { return FAborted; }
      bool ShowProgressForm() const noexcept { return FShowProgressForm; }
      void SetShowProgressForm(bool Value) noexcept { FShowProgressForm = Value; }
      bool Repaginating() const noexcept { return FRepaginating; }

      void FirstPage() override;
      void PreviousPage() override;
      void NextPage() override;
      void LastPage() override;
      // Pages From (at least 1) to To (at least From) to the printer.
      void Print() override;
      void PrintPage() override;
      void SetPrintOrientation(TPrinterOrientation orientation) override;

      // 226: the program closes.
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override;

   protected:
      void FromChanged() override;
      void ToChanged() override;

   private:
      class TPage;
      void BeginDocument();
      void NewPage();
      void EndDocument();
      void Progress();
      void ShowCurrentPage();

      TWxPrintSystem &FSystem;
      std::unique_ptr<TPage> FPage;
      bool FShowProgressForm = true;
      bool FRepaginating = false;
      bool FAborted = false;
   };

   // The preview window while one exists.
   extern TPreviewForm *PreviewForm;
   // What graph windows print through: a preview window over the view
   // printer's print system (none without one).
   std::unique_ptr<iPreviewForm> MakePreviewForm(wxWindow *owner);
}

#endif
