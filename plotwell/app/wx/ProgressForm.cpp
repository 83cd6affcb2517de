/*
 * Shows how far a page job has come and passes a wish to cancel on to the view controller. The job
 * reports its page count through ProgressFormNewPage, which updates label and bar and then yields,
 * so that Cancel can be handled in the middle of the job. FFromPage shifts the job's own count to
 * the page numbers shown. The global pointer is set only while a window is in use, and reports
 * without one are ignored.
 */
#include "plotwell/app/wx/ProgressForm.h"

#include "plotwell/interfaces/iViewController.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace Plotwell
{
   TProgressForm *ProgressForm = nullptr;

   TProgressForm::TProgressForm(wxWindow *owner):
      wxDialog(owner, wxID_ANY, "Preparing Pages ...", wxDefaultPosition, wxDefaultSize, wxCAPTION)
   {
      SetFont(wxFont(wxFontInfo(8).FaceName("Tahoma")));
      auto *sizer = new wxBoxSizer(wxVERTICAL);
      ProgressLabel = new wxStaticText(this, wxID_ANY, "Preparing page 1 of 72");
      ProgressBar = new wxGauge(this, wxID_ANY, 1, wxDefaultPosition, FromDIP(wxSize(353, 25)));
      CancelButton = new wxButton(this, wxID_CANCEL, "Cancel");
      sizer->Add(ProgressLabel, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, FromDIP(24));
      sizer->Add(ProgressBar, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, FromDIP(24));
      sizer->Add(CancelButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, FromDIP(16));
      SetSizer(sizer);
      wxSize const best = GetBestSize();
      wxSize const wanted = FromDIP(wxSize(404, 159));
      SetClientSize(std::max(best.GetWidth(), wanted.GetWidth()), std::max(GetSizer()->GetMinSize().GetHeight(), wanted.GetHeight()));
      SetEscapeId(wxID_CANCEL);
      CancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { CancelButtonClick(); });
      // Esc and the window's close reach Cancel, never a hidden window.
      Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
         // A close that can be vetoed becomes a cancel request and the window stays; one that
         // cannot takes its normal course.
         if(event.CanVeto())
         {
            event.Veto();
            CancelButtonClick();
         }
         else
            event.Skip();
      });
   }

   TProgressForm::~TProgressForm()
   {
      // HideProgressForm has already cleared the pointer, and a newer window may have taken its
      // place, so only a pointer to this one is cleared.
      if(ProgressForm == this)
         ProgressForm = nullptr;
   }

   // The toolkit's bar counts from 0: it shows the pages from the first
   // as a position over the range.
   void TProgressForm::ShowBar(std::int32_t position)
   {
      FBarPosition = position;
      // With pages 3 to 10 the range is 7: page 3 stands at 0 and page 10 at 7. A single page
      // would give 0, hence the minimum of 1.
      int const range = std::max(1, FTotalNumberOfPages - FFromPage);
      ProgressBar->SetRange(range);
      ProgressBar->SetValue(std::clamp(position - FFromPage, 0, range));
   }

   void TProgressForm::SetTotalNumberOfPages(std::int32_t Value)
   {
      FTotalNumberOfPages = Value;
      ShowBar(FCurrentPage + FFromPage - 1);
   }

   void TProgressForm::SetFromPage(std::int32_t Value)
   {
      FFromPage = Value;
      ShowBar(FCurrentPage + FFromPage - 1);
   }

   void TProgressForm::SetCurrentPage(std::int32_t Value)
   {
      FCurrentPage = Value;
      // The job counts from 1, so its 2nd page with FFromPage 5 is page 6.
      std::int32_t const page = Value + FFromPage - 1;
      ShowBar(page);
      ProgressLabel->SetLabel(
         wxString::Format(FRepaginating ? "Re-paginating:  page %d" : "Preparing page %d", static_cast<int>(page)));
      Layout();
      Refresh();
      // Paints at once, as the running job keeps the event loop from doing it.
      Update();
      // A click on Cancel is handled here, during the job.
      if(wxTheApp != nullptr)
         wxTheApp->SafeYieldFor(this, wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
   }

   void TProgressForm::CancelButtonClick()
   {
      iViewController *const controller = ViewControl();
      if(controller == nullptr)
         return;
      // This only asks the controller to stop; the window is not hidden here.
      if(FRepaginating)
         controller->CancelPagination();
      else
         controller->CancelPrinting();
   }

   void ShowProgressForm(wxWindow *owner)
   {
      if(ProgressForm != nullptr)
         return;
      if(owner == nullptr && wxTheApp != nullptr)
         owner = wxTheApp->GetTopWindow();
      ProgressForm = new TProgressForm(owner);
      ProgressForm->CentreOnParent();
      ProgressForm->Show();
      ProgressForm->Update();
   }

   void HideProgressForm()
   {
      if(ProgressForm == nullptr)
         return;
      TProgressForm *const form = ProgressForm;
      // Cleared before Destroy, which may delete the window later, so that no page report reaches
      // a window on its way out.
      ProgressForm = nullptr;
      form->Hide();
      form->Destroy();
   }

   void ProgressFormNewPage(std::int32_t componentPages)
   {
      if(ProgressForm != nullptr)
         ProgressForm->SetCurrentPage(componentPages);
   }
}
