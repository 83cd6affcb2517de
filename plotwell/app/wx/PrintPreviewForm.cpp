#include "plotwell/app/wx/PrintPreviewForm.h"

#include "plotwell/app/TViewPrinter.h"
#include "plotwell/app/wx/TextForm.h"
#include "plotwell/app/wx/ViewPrintSystem.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/QelUpDown.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   TPrintPreviewForm *PrintPreviewForm = nullptr;

   namespace
   {
      constexpr int HelpContextOfPreview = 40;
      constexpr int MinZoom = 10;
      constexpr int MaxZoom = 800;
   }

   TRecordedPageCanvas::TRecordedPageCanvas(wxWindow *parent, TPrintPreview &component):
      wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE),
      FComponent(component)
   {
      SetBackgroundColour(wxColour(128, 128, 128));
      SetScrollRate(10, 10);
      Bind(wxEVT_PAINT, &TRecordedPageCanvas::OnPaint, this);
      Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent &event) {
         if(OnLeftClick)
            OnLeftClick(event.ShiftDown());
      });
   }

   void TRecordedPageCanvas::PageChanged()
   {
      Redraw();
   }

   void TRecordedPageCanvas::SetZoom(int percent)
   {
      FZoom = std::clamp(percent, MinZoom, MaxZoom);
      Redraw();
   }

   void TRecordedPageCanvas::ZoomToWidth()
   {
      int const ppi = std::max(1, FComponent.ScreenPPI());
      double const width = FComponent.PageWidth() * ppi / 100.0 + FromDIP(20);
      SetZoom(static_cast<int>(GetClientSize().GetWidth() * 100 / std::max(1.0, width)));
   }

   void TRecordedPageCanvas::ZoomToPage()
   {
      int const ppi = std::max(1, FComponent.ScreenPPI());
      double const width = FComponent.PageWidth() * ppi / 100.0 + FromDIP(20);
      double const height = FComponent.PageHeight() * ppi / 100.0 + FromDIP(20);
      wxSize const client = GetClientSize();
      SetZoom(static_cast<int>(std::min(client.GetWidth() * 100 / std::max(1.0, width),
         client.GetHeight() * 100 / std::max(1.0, height))));
   }

   void TRecordedPageCanvas::Redraw()
   {
      if(FComponent.TotalPages() < 1)
         FPicture = wxBitmap();
      else
         FPicture = RenderRecordedPage(FComponent, 1, std::max(1, FComponent.ScreenPPI() * FZoom / 100));
      int const border = FromDIP(10);
      SetVirtualSize(FPicture.IsOk() ? wxSize(FPicture.GetWidth() + 2 * border, FPicture.GetHeight() + 2 * border) : wxSize(1, 1));
      Refresh();
   }

   void TRecordedPageCanvas::OnPaint(wxPaintEvent &)
   {
      wxPaintDC dc(this);
      DoPrepareDC(dc);
      if(!FPicture.IsOk())
         return;
      int const border = FromDIP(10);
      // The page in the middle when it is narrower than the window.
      int const x = std::max(border, (GetClientSize().GetWidth() - FPicture.GetWidth()) / 2);
      dc.DrawBitmap(FPicture, x, border);
   }

   namespace
   {
      // Wide enough for the largest page number.
      void FitPageEdit(TQelNumberEdit &edit)
      {
         edit.SetMinSize(wxSize(edit.GetSizeFromTextSize(edit.GetTextExtent("32767")).GetWidth(), -1));
      }
   }

   TPrintPreviewForm::TPrintPreviewForm(wxWindow *owner, iPrintSystem &system):
      wxDialog(owner, wxID_ANY, "Print Preview", wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      FSystem(system), PPreview1(TPrintPreview::TMode::Recorded, system.Measure(), system.ScreenPPI())
   {
      SetFont(wxFont(wxFontInfo(8).FaceName("Tahoma")));
      SetHelpContext(this, HelpContextOfPreview);
      FPrintingCancelled = false;
      PPreview1.SetUnits(TPrintPreview::TUnits::mmLoEnglish);

      wxBoxSizer *const top = new wxBoxSizer(wxVERTICAL);
      wxPanel *const bar = new wxPanel(this);
      wxBoxSizer *const tools = new wxBoxSizer(wxHORIZONTAL);
      auto button = [&](char const *label, auto handler) {
         wxButton *const made = new wxButton(bar, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
         made->SetToolTip(label);
         made->Bind(wxEVT_BUTTON, [this, handler](wxCommandEvent &) { (this->*handler)(); });
         tools->Add(made, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
         return made;
      };
      FirstPageButton = button("First Page", &TPrintPreviewForm::FirstPage);
      PreviousPageButton = button("Previous Page", &TPrintPreviewForm::PreviousPage);
      NextPageButton = button("Next Page", &TPrintPreviewForm::NextPage);
      LastPageButton = button("Last Page", &TPrintPreviewForm::LastPage);
      PrintButton = button("Print", &TPrintPreviewForm::Print);
      PrintPageButton = button("Print Page", &TPrintPreviewForm::PrintPage);
      PrintPageButton->Hide();
      PageWidthButton = button("Page Width", &TPrintPreviewForm::PageWidth);
      FullPageButton = button("Full Page", &TPrintPreviewForm::FullPage);
      PortraitButton = new wxButton(bar, wxID_ANY, "Portrait", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
      PortraitButton->SetToolTip("Portrait");
      PortraitButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { SetPrintOrientation(TPrinterOrientation::poPortrait); });
      tools->Add(PortraitButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
      LandscapeButton = new wxButton(bar, wxID_ANY, "Landscape", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
      LandscapeButton->SetToolTip("Landscape");
      LandscapeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { SetPrintOrientation(TPrinterOrientation::poLandscape); });
      tools->Add(LandscapeButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
      HelpPageButton = new wxButton(bar, wxID_ANY, "Help Page", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
      HelpPageButton->SetToolTip("Help Page");
      SetHelpContext(HelpPageButton, HelpContextOfPreview);
      HelpPageButton->Bind(wxEVT_BUTTON, [](wxCommandEvent &) { HelpShowContext(HelpContextOfPreview); });
      tools->Add(HelpPageButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);

      tools->AddSpacer(FromDIP(8));
      CloseButton = new wxButton(bar, wxID_CANCEL, "&Close", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
      CloseButton->SetToolTip("Close Print Preview");
      tools->Add(CloseButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
      auto pageEdit = [&](char const *label, char const *name, char const *text, TQelNumberEdit *&edit, TQelUpDown *&upDown) {
         tools->Add(new wxStaticText(bar, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(8));
         edit = new TQelNumberEdit(bar, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, name);
         edit->setAllowFloat(false);
         edit->setMinValue(0);
         edit->setMaxValue(32767);
         upDown = new TQelUpDown(bar);
         upDown->SetMin(0);
         upDown->SetMax(32767);
         upDown->SetWrap(false);
         upDown->SetAssociate(edit);
         upDown->SetPosition(static_cast<std::int16_t>(std::stoi(text)));
         edit->setText(text);
         FitPageEdit(*edit);
         tools->Add(edit, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
         tools->Add(upDown, 0, wxALIGN_CENTER_VERTICAL);
      };
      pageEdit("From Page", "FromPageNumberEdit", "0", FromPageNumberEdit, FromPageUpDown);
      pageEdit("To Page", "ToPageNumberEdit", "1", ToPageNumberEdit, ToPageUpDown);
      ToPageNumberEdit->setMinValue(1);
      FromPageNumberEdit->OnChange = [this](wxObject *) { FromChanged(); };
      ToPageNumberEdit->OnChange = [this](wxObject *) { ToChanged(); };
      bar->SetSizer(tools);
      top->Add(bar, 0, wxEXPAND);

      PageCanvas = new TRecordedPageCanvas(this, PPreview1);
      PageCanvas->OnLeftClick = [this](bool shift) {
         PageCanvas->SetZoom(PageCanvas->Zoom() + (shift ? -ZoomStep : ZoomStep));
      };
      top->Add(PageCanvas, 1, wxEXPAND);

      StatusBar1 = new wxStatusBar(this, wxID_ANY, 0);
      int const widths[8] = {FromDIP(100), -1, -1, -1, -1, -1, -1, -2};
      StatusBar1->SetFieldsCount(8, widths);
      char const *const legend[8] = {"", "Zoom In", "Left Click", "Zoom Out", "Shift+Left Click", "Panning", "Right  Click", ""};
      for(int field = 1; field < 8; ++field)
         StatusBar1->SetStatusText(legend[field], field);
      top->Add(StatusBar1, 0, wxEXPAND);

      SetSizer(top);
      wxSize const best = top->GetMinSize();
      SetClientSize(wxSize(std::max(FromDIP(855), best.GetWidth()), std::max(FromDIP(660), best.GetHeight())));
      SetMinClientSize(best);
      CentreOnScreen();
      FFromPageNumber = static_cast<std::int32_t>(std::lround(FromPageNumberEdit->Value()));
      FToPageNumber = static_cast<std::int32_t>(std::lround(ToPageNumberEdit->Value()));

      Bind(wxEVT_SHOW, [this](wxShowEvent &event) {
         event.Skip();
         if(!event.IsShown())
            return;
         // The edits' borders are known once they are on screen.
         FitPageEdit(*FromPageNumberEdit);
         FitPageEdit(*ToPageNumberEdit);
         wxSize const best = GetSizer()->GetMinSize();
         wxSize const client = GetClientSize();
         if(best.GetWidth() > client.GetWidth() || best.GetHeight() > client.GetHeight())
            SetClientSize(wxSize(std::max(best.GetWidth(), client.GetWidth()), std::max(best.GetHeight(), client.GetHeight())));
         SetMinClientSize(best);
         Layout();
         FormShow();
      });
   }

   void TPrintPreviewForm::SetGridSource(std::function<TGridPrintSource()> source)
   {
      FGrid = std::move(source);
      FText = nullptr;
      FViewMode = TViewMode::vmGrid;
   }

   void TPrintPreviewForm::SetTextSource(std::function<TTextPrintSource()> source, TViewMode mode)
   {
      FText = std::move(source);
      FGrid = nullptr;
      FViewMode = mode == TViewMode::vmHex ? TViewMode::vmHex : TViewMode::vmText;
   }

   void TPrintPreviewForm::FormShow()
   {
      FOrientation = FSystem.PrinterPaper().Orientation;
      SetCurrentPage(1);
      UpdatePageLimits();
   }

   TPrinterPaper TPrintPreviewForm::GetPageDimensions()
   {
      return FSystem.PrinterPaper();
   }

   void TPrintPreviewForm::SetCurrentPage(std::int32_t PreviewPageNumber)
   {
      FCurrentPage = PreviewPageNumber;
      Render(FCurrentPage);
      ShowStatus();
   }

   void TPrintPreviewForm::ShowStatus()
   {
      StatusBar1->SetStatusText(wxString::Format("Page %d of %d", FCurrentPage, FNumberOfPages), 0);
   }

   void TPrintPreviewForm::UpdatePageLimits()
   {
      FCurrentPage = 1;
      FromPageNumberEdit->setMinValue(1);
      FromPageNumberEdit->setMaxValue(std::max(1, FNumberOfPages));
      ToPageNumberEdit->setMaxValue(std::max(1, FNumberOfPages));
      ToPageNumberEdit->setValue(std::max(1, FNumberOfPages));
      FFromPageNumber = static_cast<std::int32_t>(std::lround(FromPageNumberEdit->Value()));
      FToPageNumber = static_cast<std::int32_t>(std::lround(ToPageNumberEdit->Value()));
   }

   void TPrintPreviewForm::FromChanged()
   {
      FFromPageNumber = static_cast<std::int32_t>(std::lround(FromPageNumberEdit->Value()));
      if(FCurrentPage < FFromPageNumber)
         SetCurrentPage(FFromPageNumber);
   }

   void TPrintPreviewForm::ToChanged()
   {
      FToPageNumber = static_cast<std::int32_t>(std::lround(ToPageNumberEdit->Value()));
      FromPageNumberEdit->setMaxValue(FToPageNumber);
      if(FToPageNumber < FCurrentPage)
         SetCurrentPage(FToPageNumber);
   }

   void TPrintPreviewForm::FirstPage()
   {
      SetCurrentPage(1);
   }

   void TPrintPreviewForm::PreviousPage()
   {
      // Never below page 1, whatever the From edit holds.
      SetCurrentPage(std::max({FCurrentPage - 1, FFromPageNumber, 1}));
   }

   void TPrintPreviewForm::NextPage()
   {
      SetCurrentPage(std::min(FCurrentPage + 1, FToPageNumber));
   }

   void TPrintPreviewForm::LastPage()
   {
      SetCurrentPage(FNumberOfPages);
   }

   void TPrintPreviewForm::Print()
   {
      TViewPrinter *const printer = ViewPrinter();
      if(printer == nullptr)
         return;
      switch(FViewMode)
      {
      case TViewMode::vmGrid:
         if(FGrid)
            printer->PrintGrid(FGrid(), FFromPageNumber, FToPageNumber);
         break;
      case TViewMode::vmText:
         if(FText)
            printer->PrintText(FText(), FFromPageNumber, FToPageNumber);
         break;
      case TViewMode::vmHex:
         if(FText)
            printer->PrintHex(FText(), FFromPageNumber, FToPageNumber);
         break;
      }
   }

   void TPrintPreviewForm::PrintPage()
   {
      auto *const system = dynamic_cast<TWxPrintSystem *>(&FSystem);
      if(system == nullptr || PPreview1.TotalPages() < 1 || !FSystem.AnyPrintersInstalled())
         return;
      PrintRecordedPages(this, PPreview1, 1, 1, system->DialogData());
   }

   void TPrintPreviewForm::PageWidth()
   {
      PageCanvas->ZoomToWidth();
   }

   void TPrintPreviewForm::FullPage()
   {
      PageCanvas->ZoomToPage();
   }

   void TPrintPreviewForm::SetPrintOrientation(TPrinterOrientation orientation)
   {
      FOrientation = orientation;
      if(auto *const system = dynamic_cast<TWxPrintSystem *>(&FSystem))
      {
         wxPrintData &data = system->DialogData().GetPrintData();
         data.SetOrientation(orientation == TPrinterOrientation::poLandscape ? wxLANDSCAPE : wxPORTRAIT);
      }
      Render(FCurrentPage);
      UpdatePageLimits();
   }

   void TPrintPreviewForm::Render(std::int32_t page)
   {
      bool drawn = false;
      switch(FViewMode)
      {
      case TViewMode::vmGrid: drawn = RenderGrid(page); break;
      case TViewMode::vmText: drawn = RenderText(page); break;
      case TViewMode::vmHex: drawn = RenderHex(page); break;
      }
      if(drawn)
         PageCanvas->PageChanged();
   }

   namespace
   {
      // The page asked for within the pages there are (0 is page 1).
      std::int64_t Within(std::int64_t page, std::int64_t count) noexcept
      {
         return std::clamp<std::int64_t>(page, 1, std::max<std::int64_t>(1, count));
      }

      std::int32_t Count(std::int64_t pages) noexcept
      {
         return static_cast<std::int32_t>(std::min<std::int64_t>(pages, 32767));
      }
   }

   bool TPrintPreviewForm::RenderGrid(std::int64_t page)
   {
      if(!FGrid)
         return false;
      TGridPrintSource const grid = FGrid();
      TPrinterPaper const paper = GetPageDimensions();
      // The printer's own sides: no paper table here.
      TPageGeometry const geometry = PageGeometry(
         TPaperDimensions{TenthsMmToHundredths(paper.WidthTenthsMm), TenthsMmToHundredths(paper.LengthTenthsMm)},
         paper.PaperSize, FOrientation);
      PPreview1.SetFont(grid.Font);
      TTablePagination const pages = PaginateTable(geometry, grid, PPreview1.ScreenPPI());
      if(pages.TotalRows == 0)
         return false;
      if(!pages.Printable())
      {
         FSystem.ShowError(TViewPrinter::TooFewRowsText);
         return false;
      }
      FNumberOfPages = Count(pages.NumberOfPages);
      FPageShown = Within(page, pages.NumberOfPages);
      PPreview1.Clear();
      PPreview1.SetPaperWidth(geometry.PaperWidth);
      PPreview1.SetPaperHeight(geometry.PaperLength);
      PPreview1.SetOrientation(FOrientation);
      PPreview1.BeginDoc();
      try
      {
         DrawTablePage(PPreview1, pages, grid, FPageShown, PPreview1.ConvertX(PPreview1.TextWidth(PageNumberSample)));
      }
      catch(std::bad_alloc const &)
      {
         // Out of memory ends the drawing quietly.
      }
      PPreview1.EndDoc();
      return true;
   }

   bool TPrintPreviewForm::RenderText(std::int64_t page)
   {
      if(!FText)
         return false;
      TTextPrintSource const text = FText();
      if(text.TotalLines == 0)
         return false;
      TPageGeometry const geometry = LetterPageGeometry(FOrientation);
      PPreview1.SetFont(text.Font);
      TTextPagination const pages = PaginateText(geometry, text, PPreview1.ScreenPPI());
      if(!pages.Printable() || pages.NumberOfPages <= 0)
      {
         FSystem.ShowError(TViewPrinter::TooFewRowsText);
         return false;
      }
      FNumberOfPages = Count(pages.NumberOfPages);
      FPageShown = Within(page, pages.NumberOfPages);
      PPreview1.Clear();
      PPreview1.SetPaperWidth(geometry.PaperWidth);
      PPreview1.SetPaperHeight(geometry.PaperLength);
      PPreview1.SetOrientation(FOrientation);
      PPreview1.BeginDoc();
      DrawTextPage(PPreview1, pages, text, FPageShown, PPreview1.ConvertX(text.PageNumberWidth));
      PPreview1.EndDoc();
      return true;
   }

   bool TPrintPreviewForm::RenderHex(std::int64_t page)
   {
      if(!FText)
         return false;
      TTextPrintSource const hex = FText();
      if(hex.TotalLines == 0)
         return false;
      TPageGeometry const geometry = LetterPageGeometry(FOrientation);
      PPreview1.SetFont(hex.Font);
      THexPagination const pages = PaginateHex(geometry, hex, PPreview1.ScreenPPI());
      if(!pages.Printable())
      {
         FSystem.ShowError(TViewPrinter::TooFewRowsText);
         return false;
      }
      FNumberOfPages = Count(pages.NumberOfPages);
      FPageShown = Within(page, pages.NumberOfPages);
      PPreview1.Clear();
      PPreview1.SetPaperWidth(geometry.PaperWidth);
      PPreview1.SetPaperHeight(geometry.PaperLength);
      PPreview1.SetOrientation(FOrientation);
      PPreview1.BeginDoc();
      DrawHexPage(PPreview1, pages, hex, FPageShown, PPreview1.ConvertX(hex.PageNumberWidth));
      PPreview1.EndDoc();
      return true;
   }

   TPrintPreviewForm *MakePrintPreviewForm(wxWindow *owner)
   {
      if(PrintPreviewForm != nullptr)
         return PrintPreviewForm;
      TViewPrinter *const printer = ViewPrinter();
      if(printer == nullptr || printer->PrintSystem() == nullptr)
         return nullptr;
      PrintPreviewForm = new TPrintPreviewForm(owner != nullptr ? owner : wxTheApp->GetTopWindow(), *printer->PrintSystem());
      PrintPreviewForm->Bind(wxEVT_DESTROY, [](wxWindowDestroyEvent &event) {
         event.Skip();
         if(event.GetEventObject() == PrintPreviewForm)
            PrintPreviewForm = nullptr;
      });
      return PrintPreviewForm;
   }

   int PrintPreviewExecute(wxWindow *owner, TQelViewGrid &grid)
   {
      TPrintPreviewForm *const form = MakePrintPreviewForm(owner);
      if(form == nullptr)
         return wxID_CANCEL;
      form->SetGridSource([&grid] { return GridPrintSource(grid); });
      int const result = form->ShowModal();
      form->SetGridSource(nullptr);
      return result;
   }

   int PrintPreviewTextExecute(wxWindow *owner, iTextForm &text)
   {
      TPrintPreviewForm *const form = MakePrintPreviewForm(owner);
      if(form == nullptr)
         return wxID_CANCEL;
      form->SetTextSource([&text] { return TextPrintSource(text); }, TPrintPreviewForm::TViewMode::vmText);
      int const result = form->ShowModal();
      form->SetTextSource(nullptr, TPrintPreviewForm::TViewMode::vmText);
      return result;
   }

   int PrintPreviewHexExecute(wxWindow *owner, iTextForm &hex)
   {
      TPrintPreviewForm *const form = MakePrintPreviewForm(owner);
      if(form == nullptr)
         return wxID_CANCEL;
      form->SetTextSource([&hex] { return TextPrintSource(hex); }, TPrintPreviewForm::TViewMode::vmHex);
      int const result = form->ShowModal();
      form->SetTextSource(nullptr, TPrintPreviewForm::TViewMode::vmHex);
      return result;
   }
}
