#include "plotwell/app/wx/ViewPrintSystem.h"

#include "plotwell/app/TPrintPreview.h"
#include "plotwell/app/wx/ProgressForm.h"
#include "plotwell/app/wx/TextForm.h"
#include "plotwell/graphs/RecordedPicture.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"

#include <wx/dcgraph.h>
#include <wx/dcprint.h>
#include <wx/dcps.h>
#include <wx/generic/dcpsg.h>
#include <wx/dcscreen.h>
#include <wx/generic/printps.h>
#include <wx/paper.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Plotwell
{
   namespace
   {
      std::optional<bool> PrintersInstalledAnswer;

      struct TPaperCode
      {
         std::int16_t Code;
         wxPaperSize Id;
      };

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

      int ScreenDpi()
      {
         wxScreenDC screen;
         int const ppi = screen.GetPPI().y;
         return ppi > 0 ? ppi : 96;
      }

      // The resolution a font's size is taken at: a PostScript DC takes
      // points as its own units.
      double FontDpiOf(wxDC &dc)
      {
         return wxDynamicCast(&dc, wxPostScriptDC) != nullptr ? 72.0 : dc.GetPPI().y;
      }

      // Draws a page in hundredths of an inch onto a DC whose logical units
      // are its device pixels, at ppi of them an inch.
      template <class Draw>
      void OnDevice(wxDC &dc, int ppi, Draw const &draw)
      {
         double const scale = ppi / 100.0;
         // A PostScript DC takes a font's size in its own units, points
         // elsewhere: fonts grow with its resolution.
         double const fontDpi = FontDpiOf(dc);
         double const fontScale = fontDpi > 0 ? ppi / fontDpi : 1;
         if(auto *printer = wxDynamicCast(&dc, wxPrinterDC))
         {
            wxGCDC smooth(*printer);
            smooth.SetDeviceOrigin(dc.GetDeviceOrigin().x, dc.GetDeviceOrigin().y);
            Chart::WxPainter painter(smooth);
            TScaledPainter scaled(painter, scale, fontScale);
            draw(scaled);
         }
         else
         {
            Chart::WxPainter painter(dc, false);
            TScaledPainter scaled(painter, scale, fontScale);
            draw(scaled);
         }
      }

      // The printout's DC: its units device pixels, its origin the paper's
      // corner; the printer's pixels an inch.
      int PreparePage(wxPrintout &printout, wxDC &dc)
      {
         dc.SetUserScale(1, 1);
         dc.SetLogicalOrigin(0, 0);
         wxRect const paper = printout.GetPaperRectPixels();
         int shift = 0;
         // The toolkit's PostScript turns a landscape page about the paper's
         // corner, which leaves the drawing beside the paper: it comes back
         // by the page's height.
         if(auto *const ps = dynamic_cast<wxPostScriptDCImpl *>(dc.GetImpl());
            ps != nullptr && ps->GetPrintData().GetOrientation() == wxLANDSCAPE)
            shift = dc.GetSize().GetHeight();
         dc.SetDeviceOrigin(paper.x, paper.y + shift);
         int ppi_x = 0, ppi_y = 0;
         printout.GetPPIPrinter(&ppi_x, &ppi_y);
         return ppi_y > 0 ? ppi_y : 72;
      }

      TPrinterPaper PaperOf(wxPrintData const &data)
      {
         TPrinterPaper paper;
         paper.PaperSize = PaperCodeOf(data.GetPaperId());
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
      return id == wxPAPER_A_PLUS ? 57 : 0;
   }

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
      spec.Size = std::max(1, static_cast<int>(std::lround(font.GetFractionalPointSize())));
      spec.Bold = font.GetWeight() >= wxFONTWEIGHT_BOLD;
      spec.Italic = font.GetStyle() == wxFONTSTYLE_ITALIC;
      return spec;
   }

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
      source.GetLine = [&form](std::uint64_t line) { return form.GetLine(line); };
      source.TotalLines = form.GetTotalLines();
      source.TextHeight = form.TextHeight();
      // TextHeight left the lines' font on the canvas.
      source.PageNumberWidth = form.GetSourceCanvas().GetTextExtent(PageNumberSample).GetWidth();
      source.Font = FontSpecOf(form.GetFont());
      return source;
   }

   TDirectPrintout::TDirectPrintout(TPrintPreview &component_, iDirectPrintJob &job_, wxPrintData const &data_,
      std::string const &title):
      wxPrintout(wxString::FromUTF8(title.c_str())), component(component_), job(job_), data(data_)
   {
   }

   void TDirectPrintout::OnPreparePrinting()
   {
      try
      {
         count = std::max(0, job.Prepare(PaperOf(data)));
      }
      catch(...)
      {
         failure = std::current_exception();
         count = 0;
      }
   }

   bool TDirectPrintout::HasPage(int page)
   {
      return page >= 1 && page <= count && !(stopped && page > sent);
   }

   void TDirectPrintout::GetPageInfo(int *minPage, int *maxPage, int *fromPage, int *toPage)
   {
      *minPage = *fromPage = count > 0 ? 1 : 0;
      *maxPage = *toPage = count;
   }

   bool TDirectPrintout::OnPrintPage(int page)
   {
      wxDC *const dc = GetDC();
      if(dc == nullptr || !HasPage(page) || failure)
         return false;
      int const ppi = PreparePage(*this, *dc);
      bool more = true;
      try
      {
         OnDevice(*dc, ppi, [&](iPageCanvas &canvas) {
            component.SetDirectTarget(&canvas);
            more = job.PrintPage(page);
            component.SetDirectTarget(nullptr);
         });
      }
      catch(...)
      {
         component.SetDirectTarget(nullptr);
         failure = std::current_exception();
         stopped = true;
         return false;
      }
      sent = page;
      if(!more)
         stopped = true;
      return true;
   }

   void TDirectPrintout::Rethrow()
   {
      if(failure)
         std::rethrow_exception(std::exchange(failure, nullptr));
   }

   namespace
   {
      class TRecordedPrintout: public wxPrintout
      {
      public:
         TRecordedPrintout(TPrintPreview &component, int from, int to):
            wxPrintout("Print Preview"), component(component), from(from), to(to)
         {
         }

         bool HasPage(int page) override { return page >= 1 && page <= to - from + 1 && !component.Aborted(); }
         void GetPageInfo(int *minPage, int *maxPage, int *fromPage, int *toPage) override
         {
            *minPage = *fromPage = 1;
            *maxPage = *toPage = to - from + 1;
         }
         bool OnPrintPage(int page) override
         {
            wxDC *const dc = GetDC();
            if(dc == nullptr || !HasPage(page))
               return false;
            int const recorded = from + page - 1;
            if(component.OnProgress)
               component.OnProgress(recorded);
            if(component.Aborted())
               return false;
            int const ppi = PreparePage(*this, *dc);
            OnDevice(*dc, ppi, [&](iPageCanvas &canvas) { component.Page(recorded).Replay(canvas); });
            return true;
         }

      private:
         TPrintPreview &component;
         int from, to;
      };

      bool RunPrinter(wxWindow *parent, wxPrintout &printout, wxPrintDialogData &data)
      {
         // The printout numbers its own pages from 1: every one of them prints.
         wxPrintDialogData all(data);
         all.SetAllPages(true);
         all.SetMinPage(1);
         all.SetMaxPage(32767);
         all.SetFromPage(1);
         all.SetToPage(32767);
         wxPrintData const &print = data.GetPrintData();
         if(print.GetPrintMode() == wxPRINT_MODE_FILE && !print.GetFilename().empty())
         {
            wxPostScriptPrinter printer(&all);
            return printer.Print(parent, &printout, false);
         }
         wxPrinter printer(&all);
         return printer.Print(parent, &printout, false);
      }
   }

   bool PrintRecordedPages(wxWindow *parent, TPrintPreview &component, int from, int to, wxPrintDialogData &data)
   {
      from = std::max(1, from);
      to = std::min(to, component.TotalPages());
      if(to < from || component.Mode() != TPrintPreview::TMode::Recorded)
         return false;
      TRecordedPrintout printout(component, from, to);
      return RunPrinter(parent, printout, data);
   }

   wxBitmap RenderRecordedPage(TPrintPreview const &component, int page, int ppi)
   {
      int const width = std::max(1, static_cast<int>(std::lround(component.PageWidth() * ppi / 100.0)));
      int const height = std::max(1, static_cast<int>(std::lround(component.PageHeight() * ppi / 100.0)));
      wxBitmap bitmap(width, height, 24);
      {
         wxMemoryDC dc(bitmap);
         dc.SetBackground(*wxWHITE_BRUSH);
         dc.Clear();
         wxGCDC smooth(dc);
         Chart::WxPainter painter(smooth);
         double const fontScale = smooth.GetPPI().y > 0 ? static_cast<double>(ppi) / smooth.GetPPI().y : 1;
         component.ReplayPage(page, painter, ppi / 100.0, fontScale);
      }
      return bitmap;
   }

   namespace
   {
      // The pixels an inch pictures measure their text at (a bitmap's).
      int PictureMeasurePPI()
      {
         static int const ppi = [] {
            wxBitmap scratch(1, 1, 24);
            wxMemoryDC dc(scratch);
            return dc.GetPPI().y > 0 ? dc.GetPPI().y : 96;
         }();
         return ppi;
      }

      // A raster of a picture stretched into place by the DC itself, so that
      // a printer's resolution makes no larger bitmap.
      void DrawRaster(wxDC &dc, TRecordedPicture::Raster const &raster, Chart::RectI place)
      {
         if(raster.Width <= 0 || raster.Height <= 0 || place.Width() <= 0 || place.Height() <= 0 ||
            raster.Pixels.size() != static_cast<std::size_t>(raster.Width) * static_cast<std::size_t>(raster.Height) * 3)
            return;
         wxImage image(raster.Width, raster.Height, false);
         std::copy(raster.Pixels.begin(), raster.Pixels.end(), image.GetData());
         double const sx = static_cast<double>(place.Width()) / raster.Width;
         double const sy = static_cast<double>(place.Height()) / raster.Height;
         double userX = 1, userY = 1;
         dc.GetUserScale(&userX, &userY);
         dc.SetUserScale(userX * sx, userY * sy);
         dc.DrawBitmap(wxBitmap(image), static_cast<int>(std::lround(place.Left / sx)), static_cast<int>(std::lround(place.Top / sy)));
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
         if(width / height > aspect)
            width = height * aspect;
         else
            height = width / aspect;
      }
      graphic->Natural = {PixelsToHundredths(static_cast<std::int32_t>(std::lround(width)), ppi),
         PixelsToHundredths(static_cast<std::int32_t>(std::lround(height)), ppi)};
      int const measuredAt = PictureMeasurePPI();
      graphic->Draw = [picture, measuredAt](Chart::Painter &device, Chart::RectI place) {
         auto *const painter = dynamic_cast<Chart::WxPainter *>(&device);
         wxDC *const dc = painter != nullptr ? &painter->GetDC() : nullptr;
         double const fontDpi = dc != nullptr ? FontDpiOf(*dc) : 0;
         // Play grows the text with the picture; the device's own font
         // resolution is taken out again.
         TScaledPainter scaled(device, 1.0, fontDpi > 0 ? measuredAt / fontDpi : 1.0);
         picture->Play(scaled, place, [dc](TRecordedPicture::Raster const &raster, Chart::RectI at) {
            if(dc != nullptr)
               DrawRaster(*dc, raster, at);
         });
      };
      return graphic;
   }

   TWxPrintSystem::TWxPrintSystem(wxWindow *owner_): owner(owner_), measureBitmap(16, 16, 24), measureDC(measureBitmap)
   {
      measure = std::make_unique<Chart::WxPainter>(measureDC, true);
      // The toolkit's own settings would bring the desktop's default paper back.
      dialogData.GetPrintData().SetPaperId(wxPAPER_LETTER);
      dialogData.GetPrintData().ConvertToNative();
   }

   TWxPrintSystem::~TWxPrintSystem()
   {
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
      return PaperOf(dialogData.GetPrintData());
   }

   Chart::Painter &TWxPrintSystem::Measure()
   {
      return *measure;
   }

   std::int32_t TWxPrintSystem::ScreenPPI()
   {
      return ScreenDpi();
   }

   std::optional<TPrintRange> TWxPrintSystem::PrintDialog(TPrintDialogRequest const &request)
   {
      wxPrintDialogData data(dialogData);
      data.SetNoCopies(1);
      data.SetMinPage(request.MinPage);
      data.SetMaxPage(request.MaxPage);
      data.SetFromPage(request.FromPage);
      data.SetToPage(request.ToPage);
      data.SetAllPages(false);
      data.EnablePageNumbers(request.PageNumbers);
      if(!Chart::DialogRunner::Print(owner, data))
         return std::nullopt;
      dialogData = data;
      if(data.GetAllPages() || !request.PageNumbers)
         return TPrintRange{request.FromPage, request.ToPage};
      return TPrintRange{data.GetFromPage(), data.GetToPage()};
   }

   bool TWxPrintSystem::PrintDirect(TPrintPreview &component, iDirectPrintJob &job, std::string const &title)
   {
      TDirectPrintout printout(component, job, dialogData.GetPrintData(), title);
      bool const printed = RunPrinter(owner, printout, dialogData);
      printout.Rethrow();
      return printed;
   }

   void TWxPrintSystem::ShowProgress(std::int32_t totalPages, std::int32_t fromPage)
   {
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
