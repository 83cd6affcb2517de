/*
 * Brings pages to the printer through the wx toolkit. Two printouts run through DialogRunner: one
 * lets a direct job draw each page as it is asked for, the other replays pages the component has
 * recorded. Each settles its page count in Paginate, from the paper chosen, and then draws a page
 * by setting the DC to device pixels and scaling hundredths of an inch onto it. The paper, font
 * and picture helpers turn toolkit values into the ones pagination works with. TWxPrintSystem
 * keeps the dialog data from one print to the next, along with the painter that text is measured
 * with.
 */
#include "plotwell/app/wx/ViewPrintSystem.h"

#include "plotwell/app/TPrintPreview.h"
#include "plotwell/app/wx/ProgressForm.h"
#include "plotwell/app/wx/TextForm.h"
#include "plotwell/graphs/RecordedPicture.h"
#include "plotwell/graphs/chart/wx/DesktopPrintout.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"

#include <wx/dcgraph.h>
#include <wx/dcprint.h>
#include <wx/dcscreen.h>
#include <wx/paper.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace Plotwell
{
   namespace
   {
      // Shared by every TWxPrintSystem, since SetPrintersInstalledAnswer is static; it holds until
      // it is set again.
      std::optional<bool> PrintersInstalledAnswer;

      struct TPaperCode
      {
         std::int16_t Code;
         wxPaperSize Id;
      };

      // Searched both ways, so each code and each id stands here once. The order matters to
      // PaperOfPage, which takes the first entry that fits: papers with the same sides, such as
      // letter and small letter, come out as the earlier one.
      constexpr std::array<TPaperCode, 46> PaperCodes{{
         {1, wxPAPER_LETTER}, {2, wxPAPER_LETTERSMALL}, {3, wxPAPER_TABLOID}, {4, wxPAPER_LEDGER},
         {5, wxPAPER_LEGAL}, {6, wxPAPER_STATEMENT}, {7, wxPAPER_EXECUTIVE}, {8, wxPAPER_A3}, {9, wxPAPER_A4},
         {10, wxPAPER_A4SMALL}, {11, wxPAPER_A5}, {12, wxPAPER_B4}, {13, wxPAPER_B5}, {14, wxPAPER_FOLIO},
         {15, wxPAPER_QUARTO}, {16, wxPAPER_10X14}, {17, wxPAPER_11X17}, {18, wxPAPER_NOTE}, {19, wxPAPER_ENV_9},
         {20, wxPAPER_ENV_10}, {21, wxPAPER_ENV_11}, {22, wxPAPER_ENV_12}, {23, wxPAPER_ENV_14},
         {24, wxPAPER_CSHEET}, {25, wxPAPER_DSHEET}, {26, wxPAPER_ESHEET}, {27, wxPAPER_ENV_DL},
         {28, wxPAPER_ENV_C5}, {29, wxPAPER_ENV_C3}, {30, wxPAPER_ENV_C4}, {31, wxPAPER_ENV_C6},
         {32, wxPAPER_ENV_C65}, {33, wxPAPER_ENV_B4}, {34, wxPAPER_ENV_B5}, {35, wxPAPER_ENV_B6},
         {36, wxPAPER_ENV_ITALY}, {37, wxPAPER_ENV_MONARCH}, {38, wxPAPER_ENV_PERSONAL},
         {39, wxPAPER_FANFOLD_US}, {40, wxPAPER_FANFOLD_STD_GERMAN}, {41, wxPAPER_FANFOLD_LGL_GERMAN},
         {42, wxPAPER_ISO_B4}, {43, wxPAPER_JAPANESE_POSTCARD}, {44, wxPAPER_9X11}, {45, wxPAPER_10X11},
         {46, wxPAPER_15X11},
      }};

      // Only the vertical resolution counts; 96 replaces a missing one, so the result is never
      // zero.
      int ScreenDpi()
      {
         wxScreenDC screen;
         int const ppi = screen.GetPPI().y;
         return ppi > 0 ? ppi : 96;
      }

      // Draws a page in hundredths of an inch onto a DC whose logical units
      // are its device pixels, at ppi of them an inch; text as large as the
      // screen measured it.
      template <class Draw>
      void OnDevice(wxDC &dc, int ppi, Draw const &draw)
      {
         // At 600 pixels an inch the scale is 6, so a place 250 hundredths from the corner lands
         // on pixel 1500.
         double const scale = ppi / 100.0;
         if(auto *printer = wxDynamicCast(&dc, wxPrinterDC))
         {
            wxGCDC smooth(*printer);
            // The graphics context gets the origin that PreparePage set on the printer's DC, so
            // that drawing still counts from the paper's corner.
            smooth.SetDeviceOrigin(dc.GetDeviceOrigin().x, dc.GetDeviceOrigin().y);
            Chart::WxPainter painter(smooth);
            TScaledPainter scaled(painter, scale, Chart::FontScaleOnDevice(smooth, ppi));
            draw(scaled);
         }
         else
         {
            Chart::WxPainter painter(dc, false);
            TScaledPainter scaled(painter, scale, Chart::FontScaleOnDevice(dc, ppi));
            draw(scaled);
         }
      }

      // The printout's DC: its units device pixels, its origin the paper's
      // corner; the printer's pixels an inch.
      int PreparePage(wxPrintout &printout, wxDC &dc)
      {
         // Any scale or origin the DC came with is undone first: OnDevice does its own scaling and
         // would otherwise be scaled twice.
         dc.SetUserScale(1, 1);
         dc.SetLogicalOrigin(0, 0);
         wxRect const paper = printout.GetPaperRectPixels();
         // The rectangle is told relative to the printable area, so its corner is usually
         // negative: with an unprintable edge of 50 pixels the origin moves to -50, -50.
         dc.SetDeviceOrigin(paper.x, paper.y);
         int ppi_x = 0, ppi_y = 0;
         printout.GetPPIPrinter(&ppi_x, &ppi_y);
         // A printer that tells no resolution counts as 72 an inch, which keeps the scale in
         // OnDevice above zero.
         return ppi_y > 0 ? ppi_y : 72;
      }

      // The paper in the dialog's settings. The width is the short side whichever way the page
      // lies; the orientation is told apart from it.
      TPrinterPaper PaperOf(wxPrintData const &data)
      {
         TPrinterPaper paper;
         paper.PaperSize = PaperCodeOf(data.GetPaperId());
         // The print data hold whole millimetres, so A4's 210 by 297 becomes 2100 by 2970. The
         // paper database, asked next, holds tenths and is preferred: letter's 215.9 mm does not
         // fit in whole millimetres.
         wxSize tenths = data.GetPaperSize() * 10;
         if(wxThePrintPaperDatabase != nullptr && data.GetPaperId() != wxPAPER_NONE)
            if(wxPrintPaperType const *type = wxThePrintPaperDatabase->FindPaperType(data.GetPaperId()))
               tenths = type->GetSize();
         int const shortSide = std::min(tenths.GetWidth(), tenths.GetHeight());
         int const longSide = std::max(tenths.GetWidth(), tenths.GetHeight());
         // Letter when the printer tells no size.
         paper.WidthTenthsMm = shortSide > 0 ? shortSide : 2159;
         paper.LengthTenthsMm = longSide > 0 ? longSide : 2794;
         paper.Orientation =
            data.GetOrientation() == wxLANDSCAPE ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait;
         return paper;
      }
   }

   std::int16_t PaperCodeOf(wxPaperSize id) noexcept
   {
      for(TPaperCode const &entry: PaperCodes)
         if(entry.Id == id)
            return entry.Code;
      // 57 is kept out of the table, so PaperOfPage, which searches only the table, never answers
      // it.
      return id == wxPAPER_A_PLUS ? 57 : 0;
   }

   // The inverse of PaperCodeOf: an id that has a code comes back unchanged through both, any
   // other ends as wxPAPER_NONE.
   wxPaperSize PaperIdOf(std::int16_t code) noexcept
   {
      for(TPaperCode const &entry: PaperCodes)
         if(entry.Code == code)
            return entry.Id;
      return code == 57 ? wxPAPER_A_PLUS : wxPAPER_NONE;
   }

   Chart::FontSpec FontSpecOf(wxFont const &font)
   {
      Chart::FontSpec spec;
      spec.Name = font.GetFaceName().utf8_string();
      // Sizes become whole points, 9.5 giving 10, and never less than 1.
      spec.Size = std::max(1, static_cast<int>(std::lround(font.GetFractionalPointSize())));
      spec.Bold = font.GetWeight() >= wxFONTWEIGHT_BOLD;
      spec.Italic = font.GetStyle() == wxFONTSTYLE_ITALIC;
      return spec;
   }

   // Widths and row height are copied as the grid shows them now, in column order; resizing a
   // column afterwards does not reach this source.
   TGridPrintSource GridPrintSource(TQelViewGrid &grid)
   {
      TGridPrintSource source;
      source.File = grid.GetViewFile();
      for(std::int32_t column = 0; column < grid.GetColCount(); ++column)
         source.ColumnWidths.push_back(grid.GetColWidth(column));
      source.RowHeight = grid.GetRowHeight();
      source.HeaderRows = grid.Model().HeaderRowsShown();
      source.Font = FontSpecOf(grid.GetFont());
      return source;
   }

   TTextPrintSource TextPrintSource(iTextForm &form)
   {
      TTextPrintSource source;
      // Lines are fetched from the form only when they are asked for, while the total is taken
      // now. The form is held by reference and must outlive the source.
      source.GetLine = [&form](std::uint64_t line) { return form.GetLine(line); };
      source.TotalLines = form.GetTotalLines();
      source.TextHeight = form.TextHeight();
      // TextHeight left the lines' font on the canvas.
      source.PageNumberWidth = form.GetSourceCanvas().GetTextExtent(PageNumberSample).GetWidth();
      source.Font = FontSpecOf(form.GetFont());
      return source;
   }

   namespace
   {
      Chart::PageProposal ProposalOf(TPrintDialogRequest const &request)
      {
         Chart::PageProposal proposal;
         proposal.Min = request.MinPage;
         proposal.Max = request.MaxPage;
         proposal.From = request.FromPage;
         proposal.To = request.ToPage;
         proposal.ToTheEnd = request.ToTheEnd;
         proposal.PageNumbers = request.PageNumbers;
         return proposal;
      }

      // The paper of a page as it lies, in tenths of a millimetre: its code
      // is the listed paper of its sides, give or take a millimetre.
      TPrinterPaper PaperOfPage(wxSize tenths)
      {
         TPrinterPaper paper;
         int const shortSide = std::min(tenths.GetWidth(), tenths.GetHeight());
         int const longSide = std::max(tenths.GetWidth(), tenths.GetHeight());
         // A side of zero or less takes letter's measure, so a page without any size is matched as
         // letter below.
         paper.WidthTenthsMm = shortSide > 0 ? shortSide : 2159;
         paper.LengthTenthsMm = longSide > 0 ? longSide : 2794;
         // Here the orientation comes from the sides themselves; a square page counts as portrait.
         paper.Orientation = tenths.GetWidth() > tenths.GetHeight() ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait;
         if(wxThePrintPaperDatabase != nullptr)
            for(TPaperCode const &entry: PaperCodes)
               if(wxPrintPaperType const *type = wxThePrintPaperDatabase->FindPaperType(entry.Id))
               {
                  wxSize const listed = type->GetSize();
                  int const listedShort = std::min(listed.GetWidth(), listed.GetHeight());
                  int const listedLong = std::max(listed.GetWidth(), listed.GetHeight());
                  // Short is compared with short and long with long, so a landscape page finds its
                  // paper too. A page of 2102 by 2968 is within 10 tenths of A4's 2100 by 2970 and
                  // gets code 9. Where nothing fits, PaperSize keeps its initial value.
                  if(std::abs(listedShort - paper.WidthTenthsMm) <= 10 && std::abs(listedLong - paper.LengthTenthsMm) <= 10)
                  {
                     paper.PaperSize = entry.Code;
                     break;
                  }
               }
         return paper;
      }

      // Only a failure carries text, built from the outcome's error and file; PrintRecordedPages
      // shows that text.
      TPrintResult ResultOf(Chart::PrintOutcome const &outcome)
      {
         switch(outcome.Result)
         {
         case Chart::PrintResult::Printed: return {TPrintOutcome::Printed, {}};
         case Chart::PrintResult::Cancelled: return {TPrintOutcome::Cancelled, {}};
         case Chart::PrintResult::Stopped: return {TPrintOutcome::Stopped, {}};
         case Chart::PrintResult::Failed: break;
         }
         return {TPrintOutcome::Failed, Chart::PrintFailedMessage(outcome.Error, outcome.File)};
      }
   }

   // Component and job are kept by reference and must outlive the printout.
   TDirectPrintout::TDirectPrintout(TPrintPreview &component_, iDirectPrintJob &job_, TPrintDialogRequest const &request,
      std::string const &title):
      Chart::DesktopPrintout(title, ProposalOf(request)), component(component_), job(job_)
   {
   }

   int TDirectPrintout::Paginate(Chart::PageChoice const &choice)
   {
      std::optional<TPrintRange> entered;
      // An empty Entered means that no range was typed, and the job is then given none instead of
      // the choice's From and To.
      if(!choice.Entered.empty())
         entered = TPrintRange{choice.From, choice.To};
      std::int64_t const pages = job.Prepare(PaperOfPage(PaperTenthsMm()), entered);
      // The job counts in 64 bits and the printout in int: a negative count becomes 0, and one too
      // large the largest int.
      return static_cast<int>(std::clamp<std::int64_t>(pages, 0, std::numeric_limits<int>::max()));
   }

   bool TDirectPrintout::PrintDocumentPage(int page)
   {
      wxDC *const dc = GetDC();
      if(dc == nullptr)
         return false;
      int const ppi = PreparePage(*this, *dc);
      bool more = true;
      try
      {
         OnDevice(*dc, ppi, [&](iPageCanvas &canvas) {
            // The canvas lives only inside OnDevice, so the component is pointed at it for this
            // one page and released before the call returns.
            component.SetDirectTarget(&canvas);
            more = job.PrintPage(page);
            component.SetDirectTarget(nullptr);
         });
      }
      catch(...)
      {
         // After a throw the canvas is already gone; without this the component would keep a
         // pointer to it. The exception then goes on to the caller.
         component.SetDirectTarget(nullptr);
         throw;
      }
      return more;
   }

   namespace
   {
      // Recorded pages from..to of the component, the document's pages 1 to
      // its page count; record, when given, draws them once the dialog is
      // accepted.
      class TRecordedPrintout: public Chart::DesktopPrintout
      {
      public:
         TRecordedPrintout(TPrintPreview &component, Chart::PageProposal const &proposal,
            std::function<void(TPrinterPaper const &)> record):
            Chart::DesktopPrintout("Print Preview", proposal), component(component), record(std::move(record))
         {
         }

      protected:
         int Paginate(Chart::PageChoice const &) override
         {
            // Recording waits until here because the paper is known only once the dialog is
            // accepted. It may itself be aborted or leave the component in another mode, hence the
            // check after it: such a document has no pages.
            if(record)
               record(PaperOfPage(PaperTenthsMm()));
            if(component.Aborted() || component.Mode() != TPrintPreview::TMode::Recorded)
               return 0;
            return component.TotalPages();
         }

         bool PrintDocumentPage(int page) override
         {
            wxDC *const dc = GetDC();
            if(dc == nullptr || page < 1 || page > component.TotalPages())
               return false;
            // Progress is told before the abort check, so a callback that aborts at page 3 keeps
            // page 3 from being drawn.
            if(component.OnProgress)
               component.OnProgress(page);
            if(component.Aborted())
               return false;
            int const ppi = PreparePage(*this, *dc);
            OnDevice(*dc, ppi, [&](iPageCanvas &canvas) { component.Page(page).Replay(canvas); });
            return true;
         }

      private:
         TPrintPreview &component;
         std::function<void(TPrinterPaper const &)> record;
      };
   }

   TPrintOutcome PrintRecordedPages(wxWindow *parent, TPrintPreview &component, int from, int to, wxPrintDialogData &data,
      TRecordedPrint const &print)
   {
      // With Record the pages are yet to be drawn, so the caller's count is used in place of the
      // component's. For 5 pages, a request for 0 to 9 becomes 1 to 5.
      int const pages = print.Pages > 0 ? print.Pages : component.TotalPages();
      from = std::max(1, from);
      to = std::min(to, pages);
      // An abort from before matters only when the pages already recorded are to be printed; with
      // Record, Paginate checks again once they are drawn anew.
      if(to < from || component.Mode() != TPrintPreview::TMode::Recorded || (!print.Record && component.Aborted()))
         return TPrintOutcome::Cancelled;
      Chart::PageProposal proposal;
      proposal.Min = 1;
      proposal.Max = pages;
      proposal.From = from;
      proposal.To = to;
      proposal.PageNumbers = print.PageNumbers;
      TRecordedPrintout printout(component, proposal, print.Record);
      TPrintResult const result = ResultOf(Chart::DialogRunner::Print(parent, data, printout));
      if(result.Outcome == TPrintOutcome::Failed)
         ShowPlainMessage(result.Error);
      return result.Outcome;
   }

   wxBitmap RenderRecordedPage(TPrintPreview const &component, int page, int ppi)
   {
      // A page of 850 by 1100 hundredths at 96 pixels an inch gives 816 by 1056 pixels. At least 1
      // pixel is kept each way, as a bitmap needs a size.
      int const width = std::max(1, static_cast<int>(std::lround(component.PageWidth() * ppi / 100.0)));
      int const height = std::max(1, static_cast<int>(std::lround(component.PageHeight() * ppi / 100.0)));
      wxBitmap bitmap(width, height, 24);
      {
         // The scope ends the painter and both DCs before the bitmap is handed back, so that all
         // drawing has reached it.
         wxMemoryDC dc(bitmap);
         dc.SetBackground(*wxWHITE_BRUSH);
         dc.Clear();
         wxGCDC smooth(dc);
         Chart::WxPainter painter(smooth);
         // The context sizes text by its own resolution; the ratio brings it to ppi. Rendering at
         // 192 on a context of 96 doubles the text along with the page.
         double const fontScale = smooth.GetPPI().y > 0 ? static_cast<double>(ppi) / smooth.GetPPI().y : 1;
         component.ReplayPage(page, painter, ppi / 100.0, fontScale);
      }
      return bitmap;
   }

   namespace
   {
      // A raster of a picture stretched into place by the DC itself, so that
      // a printer's resolution makes no larger bitmap.
      void DrawRaster(wxDC &dc, TRecordedPicture::Raster const &raster, Chart::RectI place)
      {
         // Three bytes a pixel are expected, so 4 by 2 pixels need exactly 24. This keeps the copy
         // below within the image's buffer, and the divisions by sx and sy away from zero.
         if(raster.Width <= 0 || raster.Height <= 0 || place.Width() <= 0 || place.Height() <= 0 ||
            raster.Pixels.size() != static_cast<std::size_t>(raster.Width) * static_cast<std::size_t>(raster.Height) * 3)
            return;
         wxImage image(raster.Width, raster.Height, false);
         std::copy(raster.Pixels.begin(), raster.Pixels.end(), image.GetData());
         double const sx = static_cast<double>(place.Width()) / raster.Width;
         double const sy = static_cast<double>(place.Height()) / raster.Height;
         double userX = 1, userY = 1;
         dc.GetUserScale(&userX, &userY);
         // The user scale does the stretching, and it also multiplies positions, so those are
         // divided by it first: a raster 100 wide in a place 300 wide has sx 3, and a left edge of
         // 60 is passed as 20.
         dc.SetUserScale(userX * sx, userY * sy);
         dc.DrawBitmap(wxBitmap(image), static_cast<int>(std::lround(place.Left / sx)), static_cast<int>(std::lround(place.Top / sy)));
         // The caller goes on drawing on this DC and expects its own scale.
         dc.SetUserScale(userX, userY);
      }
   }

   std::shared_ptr<TPageGraphic const> PageGraphicOf(std::shared_ptr<TRecordedPicture const> picture, int ppi)
   {
      if(!picture)
         return nullptr;
      auto graphic = std::make_shared<TPageGraphic>();
      // Its frame cut to the proportions it was drawn in.
      double width = picture->Width(), height = picture->Height();
      if(width > 0 && height > 0 && picture->DrawingWidth() > 0 && picture->DrawingHeight() > 0)
      {
         double const aspect = static_cast<double>(picture->DrawingWidth()) / picture->DrawingHeight();
         // The longer way is cut: a frame of 400 by 200 around a drawing of 300 by 200 has
         // proportion 2 against 1.5, so its width becomes 300.
         if(width / height > aspect)
            width = height * aspect;
         else
            height = width / aspect;
      }
      graphic->Natural = {PixelsToHundredths(static_cast<std::int32_t>(std::lround(width)), ppi),
         PixelsToHundredths(static_cast<std::int32_t>(std::lround(height)), ppi)};
      int const measuredAt = Chart::BitmapPPI();
      // The function holds a share of the picture, which therefore lives as long as the graphic.
      // The measuring resolution is fixed now, not when the page is drawn.
      graphic->Draw = [picture, measuredAt](Chart::Painter &device, Chart::RectI place) {
         // A device that is not a WxPainter offers no DC: its text scale stays 1 and rasters are
         // left out.
         auto *const painter = dynamic_cast<Chart::WxPainter *>(&device);
         wxDC *const dc = painter != nullptr ? &painter->GetDC() : nullptr;
         // Play grows the text with the picture; the device's own font
         // resolution is taken out again.
         TScaledPainter scaled(device, 1.0, dc != nullptr ? Chart::FontScaleOnDevice(*dc, measuredAt) : 1.0);
         picture->Play(scaled, place, [dc](TRecordedPicture::Raster const &raster, Chart::RectI at) {
            if(dc != nullptr)
               DrawRaster(*dc, raster, at);
         });
      };
      return graphic;
   }

   // The small bitmap only gives the memory DC a surface to measure text on; nothing drawn there
   // is shown.
   TWxPrintSystem::TWxPrintSystem(wxWindow *owner_): owner(owner_), measureBitmap(16, 16, 24), measureDC(measureBitmap)
   {
      measure = std::make_unique<Chart::WxPainter>(measureDC, true);
      // The toolkit's own settings would bring the desktop's default paper back.
      dialogData.GetPrintData().SetPaperId(wxPAPER_LETTER);
      // Has to follow SetPaperId, as it passes the settings on to the toolkit's native print data.
      dialogData.GetPrintData().ConvertToNative();
   }

   TWxPrintSystem::~TWxPrintSystem()
   {
      // The painter works on the DC, so it goes first; the bitmap is then deselected before it is
      // destroyed.
      measure.reset();
      measureDC.SelectObject(wxNullBitmap);
   }

   void TWxPrintSystem::SetPrintersInstalledAnswer(std::optional<bool> answer) noexcept
   {
      PrintersInstalledAnswer = answer;
   }

   bool TWxPrintSystem::AnyPrintersInstalled()
   {
      // The desktop's print dialog always offers printing to a file.
      return PrintersInstalledAnswer.value_or(true);
   }

   TPrinterPaper TWxPrintSystem::PrinterPaper()
   {
      // Read afresh at each call, so a change made through DialogData counts from the next one.
      return PaperOf(dialogData.GetPrintData());
   }

   Chart::Painter &TWxPrintSystem::Measure()
   {
      // The reference is good for as long as this object lives.
      return *measure;
   }

   std::int32_t TWxPrintSystem::ScreenPPI()
   {
      return ScreenDpi();
   }

   TPrintResult TWxPrintSystem::Print(TPrintPreview &component, iDirectPrintJob &job, TPrintDialogRequest const &request,
      std::string const &title)
   {
      // The dialog data outlast each print, so a number of copies left in them would otherwise be
      // proposed again.
      dialogData.SetNoCopies(1);
      TDirectPrintout printout(component, job, request, title);
      return ResultOf(Chart::DialogRunner::Print(owner, dialogData, printout));
   }

   void TWxPrintSystem::ShowProgress(std::int32_t totalPages, std::int32_t fromPage)
   {
      // Comes first, because ProgressForm is used right after it.
      ShowProgressForm(owner);
      ProgressForm->SetFromPage(fromPage);
      ProgressForm->SetTotalNumberOfPages(totalPages);
   }

   void TWxPrintSystem::ProgressNewPage(std::int32_t componentPages)
   {
      ProgressFormNewPage(componentPages);
   }

   void TWxPrintSystem::HideProgress()
   {
      HideProgressForm();
   }

   void TWxPrintSystem::ShowError(std::string const &text)
   {
      ShowPlainMessage(text);
   }
}
