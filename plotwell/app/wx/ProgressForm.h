#ifndef PLOTWELL_APP_WX_PROGRESSFORM_H
#define PLOTWELL_APP_WX_PROGRESSFORM_H

#include <wx/dialog.h>

#include <cstdint>

class wxButton;
class wxGauge;
class wxStaticText;

namespace Plotwell
{
   // The small modeless window that counts the pages being prepared and
   // offers Cancel (also Esc). Each page it is told about lets pending
   // events run, so that a click on Cancel arrives during a job. GUI
   // thread only.
   class TProgressForm: public wxDialog
   {
   public:
      explicit TProgressForm(wxWindow *owner);
      // Going with its owner, it leaves no ProgressForm behind.
      ~TProgressForm() override;

      void SetTotalNumberOfPages(std::int32_t Value);
      void SetFromPage(std::int32_t Value);
      // Shows page Value + FromPage - 1.
      void SetCurrentPage(std::int32_t Value);
      void SetRepaginating(bool Value) noexcept { FRepaginating = Value; }
      std::int32_t TotalNumberOfPages() const noexcept { return FTotalNumberOfPages; }
      std::int32_t FromPage() const noexcept { return FFromPage; }
      std::int32_t CurrentPage() const noexcept { return FCurrentPage; }
      bool Repaginating() const noexcept { return FRepaginating; }
      // The bar's range and position in pages.
      std::int32_t BarMinimum() const noexcept { return FFromPage; }
      std::int32_t BarMaximum() const noexcept { return FTotalNumberOfPages; }
      std::int32_t BarPosition() const noexcept { return FBarPosition; }

      wxStaticText *ProgressLabel = nullptr;
      wxGauge *ProgressBar = nullptr;
      wxButton *CancelButton = nullptr;

   private:
      void CancelButtonClick();
      void ShowBar(std::int32_t position);

      std::int32_t FTotalNumberOfPages = 0;
      std::int32_t FFromPage = 1;
      std::int32_t FCurrentPage = 0;
      bool FRepaginating = false;
      std::int32_t FBarPosition = 0;
   };

   // The one progress window of every printing path, while it shows.
   extern TProgressForm *ProgressForm;
   // Makes and shows it when there is none (owner: the main window, or the
   // one given).
   void ShowProgressForm(wxWindow *owner = nullptr);
   void HideProgressForm();
   // Its current page becomes the page count so far.
   void ProgressFormNewPage(std::int32_t componentPages);
}

#endif
