/*
 * Records pages drawn by a caller and lets the user page through them, print them or have them
 * drawn again in another orientation. A caller draws through TPage, which passes the work to the
 * page component FComponent. The component reports back through four callbacks: the start disables
 * the window and may open the progress window, each page moves the progress on, and the end sets
 * the page range and enables the window again. Abort only raises a flag and tells the component,
 * and the next progress callback does the cleaning up. Everything runs on data shared with the
 * base window, above all FComponent and PageCanvas.
 */
#include "plotwell/app/wx/PreviewForm.h"

#include "plotwell/app/TViewPrinter.h"
#include "plotwell/app/wx/ProgressForm.h"
#include "plotwell/app/wx/ViewPrintSystem.h"
#include "plotwell/app/ShellMessages.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/QelUpDown.h"

#include <wx/statusbr.h>

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   // Set by the first window made and cleared by that same window; a second one made meanwhile
   // leaves it alone.
   TPreviewForm *PreviewForm = nullptr;

   namespace
   {
      // The largest value a 16-bit signed integer holds, so page counts clamped to it survive the
      // casts to std::int16_t below.
      constexpr std::int32_t MostPages = 32767;

      std::int32_t RoundedValue(TQelNumberEdit const &edit) noexcept
      {
         return static_cast<std::int32_t>(std::lround(edit.Value()));
      }
   }

   // What a graph window draws on: the page component in hundredths of an
   // inch, in the printer's orientation of the moment.
   class TPreviewForm::TPage final: public iPreviewPage
   {
   public:
      TPage(TPreviewForm &form_): form(form_) {}

      // Not a plain getter: it also turns the component to the printer's orientation. SetPageSize
      // reads the component's orientation, so a caller should ask for this first.
      TPreviewOrientation GetOrientation() override
      {
         TPrinterOrientation const orientation = form.FSystem.PrinterPaper().Orientation;
         form.FComponent.SetOrientation(orientation);
         return orientation == TPrinterOrientation::poLandscape ? poLandscape : poPortrait;
      }
      void SetUnits(TPreviewUnits value) override { units = value; }
      void SetCanvasFont(Chart::FontSpec const &font) override { form.FComponent.SetFont(font); }
      // The component takes the paper's sides as for upright paper, while the caller gives them as
      // seen. In landscape they are swapped: 1100 by 850 is stored as width 850 and height 1100.
      void SetPageSize(int width, int height) override
      {
         TPrintPreview &component = form.FComponent;
         bool const landscape = component.Orientation() == TPrinterOrientation::poLandscape;
         component.SetPaperWidth(landscape ? height : width);
         component.SetPaperHeight(landscape ? width : height);
      }
      void BeginDoc() override { form.FComponent.BeginDoc(); }
      void EndDoc() override { form.FComponent.EndDoc(); }
      void Clear() override
      {
         form.FComponent.Clear();
         form.PageCanvas->PageChanged();
      }
      // Hundredths of an inch to the pixels a picture is made in.
      int ConvertX(int value) override { return ToPixels(value); }
      int ConvertY(int value) override { return ToPixels(value); }
      void PaintGraphicEx(Chart::RectI rect, std::shared_ptr<TRecordedPicture const> graphic, bool proportional,
         bool shrink_only, bool centre) override
      {
         TPrintPreview &component = form.FComponent;
         // The recorded picture is wrapped at the screen's resolution, the same one ConvertX and
         // ConvertY use, so sizes worked out with them match.
         component.PaintGraphicEx(rect, PageGraphicOf(std::move(graphic), component.ScreenPPI()), proportional, shrink_only, centre);
      }

   private:
      // At 96 pixels per inch, 250 hundredths of an inch become 250 * 96 / 100 = 240 pixels. In
      // pixel units the value comes back unchanged.
      int ToPixels(int value) const
      {
         if(units == mmPixel)
            return value;
         return static_cast<int>(std::lround(value * form.FComponent.ScreenPPI() / 100.0));
      }

      TPreviewForm &form;
      TPreviewUnits units = mmHiInch;
   };

   TPreviewForm::TPreviewForm(wxWindow *owner, TWxPrintSystem &system):
      TPreviewWindow(owner, wxSize(751, 602), wxFont(wxFontInfo(8).FaceName("MS Sans Serif")), system, "0"),
      FSystem(system), FPage(std::make_unique<TPage>(*this))
   {
      if(PreviewForm == nullptr)
         PreviewForm = this;
      FShowProgressForm = true;
      FAborted = false;
      FRepaginating = false;
      // A page of 8.5 by 11 inches in hundredths of an inch, until a caller sets its own size.
      FComponent.SetPaperWidth(850);
      FComponent.SetPaperHeight(1100);
      FComponent.OnBeginDoc = [this] { BeginDocument(); };
      FComponent.OnNewPage = [this] { NewPage(); };
      FComponent.OnEndDoc = [this] { EndDocument(); };
      FComponent.OnProgress = [this](std::int32_t) { Progress(); };
   }

   TPreviewForm::~TPreviewForm()
   {
      // FComponent belongs to the base class and outlives this part of the object, so it must not
      // keep callbacks into it.
      FComponent.OnBeginDoc = nullptr;
      FComponent.OnNewPage = nullptr;
      FComponent.OnEndDoc = nullptr;
      FComponent.OnProgress = nullptr;
      if(PreviewForm == this)
         PreviewForm = nullptr;
   }

   iPreviewPage &TPreviewForm::PPreview1()
   {
      return *FPage;
   }

   void TPreviewForm::SetProgressTotalNumberOfPages(int Value)
   {
      if(ProgressForm != nullptr && FShowProgressForm)
         ProgressForm->SetTotalNumberOfPages(Value);
      // A total of 0 gives the range 1 to 1, and 40000 gives 1 to 32767.
      auto const pages = static_cast<std::int16_t>(std::clamp<int>(Value, 1, MostPages));
      for(TQelUpDown *upDown: {FromPageUpDown, ToPageUpDown})
      {
         upDown->SetMin(1);
         upDown->SetMax(pages);
      }
      ToPageNumberEdit->setMinValue(1);
      ToPageNumberEdit->setMaxValue(pages);
      FromPageNumberEdit->setMinValue(1);
      FromPageNumberEdit->setMaxValue(pages);
      // The values follow once both edits have their new limits, so neither is set against an old
      // range.
      FromPageNumberEdit->setValue(1);
      ToPageUpDown->SetPosition(pages);
      ToPageNumberEdit->setValue(pages);
   }

   int TPreviewForm::ShowModal()
   {
      // Tested before the watch is made, so a refused call leaves no subscription behind.
      if(IsShown() || !IsEnabled() || IsModal())
         throw EInvalidOperation(CannotShowModalText);
      // Heard only while modal: the program's closing ends the loop.
      struct TClosingWatch
      {
         TPreviewForm &Form;
         iViewController *Controller = ViewControl();
         explicit TClosingWatch(TPreviewForm &form): Form(form)
         {
            if(Controller != nullptr)
               Controller->Subscribe(&Form);
         }
         // Runs however the modal loop ends, by exception too. If the program's controller has
         // been replaced or withdrawn meanwhile, the old pointer may be dead and is left
         // untouched.
         ~TClosingWatch()
         {
            if(Controller != nullptr && Controller == ViewControl())
               Controller->UnSubscribe(&Form);
         }
      } const watch(*this);
      return wxDialog::ShowModal();
   }

   void TPreviewForm::ObserverNotify(TObject *, std::uint32_t ObsMessage, TObserverTag)
   {
      // A message can arrive just before the modal loop starts or after it ended, and EndModal is
      // only allowed inside it.
      if(ObsMessage == ShellMessage::Closing && IsModal())
         EndModal(wxID_CANCEL);
   }

   TMessageSet TPreviewForm::GetSubscribedMessages()
   {
      return {ShellMessage::Closing};
   }

   void TPreviewForm::PrintingCancelled()
   {
      FComponent.EndDoc();
      FComponent.Clear();
      // The canvas keeps a rendered picture of the page, so it must be told that the pages are
      // gone.
      PageCanvas->PageChanged();
   }

   void TPreviewForm::PaginationCancelled()
   {
      FComponent.EndDoc();
      FRepaginating = false;
      if(ProgressForm != nullptr)
         ProgressForm->SetRepaginating(false);
   }

   void TPreviewForm::Abort()
   {
      // Stays set after the printing has stopped, so a caller can still ask Aborted; the next
      // BeginDocument clears it.
      FAborted = true;
      FComponent.Abort();
   }

   // The window stays disabled until EndDocument, which keeps the user from paging or printing
   // while pages are still being recorded.
   void TPreviewForm::BeginDocument()
   {
      FAborted = false;
      Enable(false);
      if(ProgressForm == nullptr && FShowProgressForm)
      {
         // Qualified because the member function of the same name hides the free one.
         Plotwell::ShowProgressForm(this);
         if(FRepaginating)
            ProgressForm->SetRepaginating(true);
      }
   }

   void TPreviewForm::NewPage()
   {
      if(ProgressForm != nullptr)
         ProgressForm->SetCurrentPage(FComponent.TotalPages());
   }

   // The progress window goes first and the window is enabled only once its page range is right.
   // The edits get a range of at least one page even for an empty document.
   void TPreviewForm::EndDocument()
   {
      if(FShowProgressForm)
         HideProgressForm();
      std::int32_t const total = FComponent.TotalPages();
      auto const pages = static_cast<std::int16_t>(std::clamp<std::int32_t>(total, 1, MostPages));
      ShowPageStatus(1, total);
      ToPageNumberEdit->setMinValue(1);
      ToPageNumberEdit->setMaxValue(pages);
      ToPageUpDown->SetMax(pages);
      ToPageUpDown->SetPosition(pages);
      ToPageNumberEdit->setValue(pages);
      Enable(true);
      PageCanvas->PageChanged();
   }

   // The component calls this while it works, which gives an abort raised in between its chance to
   // take effect.
   void TPreviewForm::Progress()
   {
      if(!FAborted)
         return;
      // The printing in progress stops at this page.
      FComponent.Abort();
      PrintingCancelled();
   }

   // Reads the page back from the component instead of trusting the number asked for, so the
   // status line and the canvas show the page it really stands on.
   void TPreviewForm::ShowCurrentPage()
   {
      ShowPageStatus(FComponent.CurrentPage(), FComponent.TotalPages());
      PageCanvas->PageChanged();
   }

   void TPreviewForm::FirstPage()
   {
      FComponent.SetCurrentPage(1);
      ShowCurrentPage();
   }

   void TPreviewForm::PreviousPage()
   {
      FComponent.SetCurrentPage(FComponent.CurrentPage() - 1);
      ShowCurrentPage();
   }

   void TPreviewForm::NextPage()
   {
      FComponent.SetCurrentPage(FComponent.CurrentPage() + 1);
      ShowCurrentPage();
   }

   void TPreviewForm::LastPage()
   {
      FComponent.SetCurrentPage(FComponent.TotalPages());
      ShowCurrentPage();
   }

   void TPreviewForm::Print()
   {
      // Forces a usable range whatever the edits hold: 0 and 0 print page 1, while 5 and 3 print
      // page 5 alone.
      std::int32_t const from = std::max(1, RoundedValue(*FromPageNumberEdit));
      std::int32_t const to = std::max(from, RoundedValue(*ToPageNumberEdit));
      if(FSystem.AnyPrintersInstalled())
         PrintRecordedPages(this, FComponent, from, to, FSystem.DialogData());
   }

   void TPreviewForm::PrintPage()
   {
      std::int32_t const page = FComponent.CurrentPage();
      // With no page recorded the current page is below 1 and nothing is printed.
      if(page >= 1 && FSystem.AnyPrintersInstalled())
         PrintRecordedPages(this, FComponent, page, page, FSystem.DialogData());
   }

   // The old pages go first, as they were laid out for the other orientation. Printer data and
   // component are both turned before OnOrientationChange, because its receiver may draw again at
   // once. Without a receiver the preview stays empty.
   void TPreviewForm::SetPrintOrientation(TPrinterOrientation orientation)
   {
      FComponent.Clear();
      FSystem.DialogData().GetPrintData().SetOrientation(orientation == TPrinterOrientation::poLandscape ? wxLANDSCAPE : wxPORTRAIT);
      FComponent.SetOrientation(orientation);
      FRepaginating = true;
      PageCanvas->PageChanged();
      if(OnOrientationChange)
         OnOrientationChange(orientation == TPrinterOrientation::poLandscape ? poLandscape : poPortrait);
   }

   // Moves the other end along instead of refusing the input: From 7 with To 4 makes To 7. Should
   // that set off ToChanged, it finds the two equal and stops.
   void TPreviewForm::FromChanged()
   {
      if(RoundedValue(*ToPageNumberEdit) < RoundedValue(*FromPageNumberEdit))
         ToPageNumberEdit->setValue(FromPageNumberEdit->Value());
   }

   // The mirror case: lowering To to 2 with From at 5 pulls From down to 2.
   void TPreviewForm::ToChanged()
   {
      if(RoundedValue(*ToPageNumberEdit) < RoundedValue(*FromPageNumberEdit))
         FromPageNumberEdit->setValue(ToPageNumberEdit->Value());
   }

   // Gives null when there is no view printer or its print system is of another type, so callers
   // must test the result. The caller owns the window returned.
   std::unique_ptr<iPreviewForm> MakePreviewForm(wxWindow *owner)
   {
      TViewPrinter *const printer = ViewPrinter();
      auto *const system = printer != nullptr ? dynamic_cast<TWxPrintSystem *>(printer->PrintSystem()) : nullptr;
      if(system == nullptr)
         return nullptr;
      return std::make_unique<TPreviewForm>(owner, *system);
   }
}
