#include "plotwell/graphs/chart/wx/ChartPrintout.h"

#include "plotwell/graphs/chart/ChartDrawer.h"
#include "plotwell/graphs/chart/ChartSizeScope.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"

#include <wx/dcgraph.h>
#include <wx/dcprint.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Plotwell::Chart
{
   ChartPrintout::ChartPrintout(std::vector<Chart *> pages_, std::string const &title):
      wxPrintout(wxString::FromUTF8(title.c_str())), pages(std::move(pages_))
   {
   }

   bool ChartPrintout::HasPage(int page)
   {
      return page >= 1 && page <= static_cast<int>(pages.size());
   }

   void ChartPrintout::GetPageInfo(int *min_page, int *max_page, int *from, int *to)
   {
      *min_page = *from = pages.empty() ? 0 : 1;
      *max_page = *to = static_cast<int>(pages.size());
   }

   RectI ChartPrintout::ChartPlace(int page)
   {
      Chart const &chart = *pages.at(static_cast<std::size_t>(page - 1));
      int page_width = 0, page_height = 0;
      GetPageSizePixels(&page_width, &page_height);
      auto margin = [&](int index, int size) {
         double const percent = std::clamp(chart.PrintMargin(index), 0.0, 100.0);
         return static_cast<int>(std::lround(percent * size / 100));
      };
      RectI area{margin(0, page_width), margin(1, page_height), page_width - margin(2, page_width),
         page_height - margin(3, page_height)};
      if(area.Width() <= 0 || area.Height() <= 0)
         return {area.Left, area.Top, area.Left, area.Top};
      // In the proportions the chart has on the screen.
      double const aspect = chart.Width() > 0 && chart.Height() > 0
         ? static_cast<double>(chart.Width()) / chart.Height()
         : static_cast<double>(area.Width()) / area.Height();
      int width = area.Width();
      int height = static_cast<int>(std::lround(width / aspect));
      if(height > area.Height())
      {
         height = area.Height();
         width = std::min(area.Width(), static_cast<int>(std::lround(height * aspect)));
      }
      int const left = area.Left + (area.Width() - width) / 2;
      int const top = area.Top + (area.Height() - height) / 2;
      return {left, top, left + width, top + height};
   }

   bool ChartPrintout::OnPrintPage(int page)
   {
      wxDC *dc = GetDC();
      if(dc == nullptr || !HasPage(page))
         return false;
      // One logical unit is one pixel of the page, in the preview too.
      MapScreenSizeToDevice();
      RectI const place = ChartPlace(page);
      if(place.Width() <= 0 || place.Height() <= 0)
         return true;
      int ppi_x = 0, ppi_y = 0, screen_x = 0, screen_y = 0;
      GetPPIPrinter(&ppi_x, &ppi_y);
      GetPPIScreen(&screen_x, &screen_y);
      double const pen_scale = screen_y > 0 && ppi_y > 0 ? static_cast<double>(ppi_y) / screen_y : 1;
      // Fonts grow with the DC's own resolution; the preview's DC has the
      // screen's.
      double const font_scale = dc->GetPPI().y > 0 && ppi_y > 0 ? static_cast<double>(ppi_y) / dc->GetPPI().y : 1;

      Chart &chart = *pages[static_cast<std::size_t>(page - 1)];
      ChartSizeScope sized(chart, place.Width(), place.Height());
      auto draw = [&](wxDC &target, Painter &painter) {
         double scale_x = 1, scale_y = 1;
         dc->GetUserScale(&scale_x, &scale_y);
         target.SetUserScale(scale_x, scale_y);
         target.SetDeviceOrigin(dc->GetDeviceOrigin().x, dc->GetDeviceOrigin().y);
         target.SetLogicalOrigin(-place.Left, -place.Top);
         ChartDrawer drawer(chart);
         drawer.Draw(painter);
         target.SetLogicalOrigin(0, 0);
      };
      // A printer takes the anti-aliased drawing; a preview's or a file's DC
      // keeps its own scaling.
      if(auto *printer = wxDynamicCast(dc, wxPrinterDC))
      {
         wxGCDC smooth(*printer);
         WxPainter painter(smooth);
         painter.SetScales(pen_scale, font_scale);
         draw(smooth, painter);
      }
      else
      {
         WxPainter painter(*dc, true);
         painter.SetScales(pen_scale, font_scale);
         draw(*dc, painter);
      }
      return true;
   }

   wxPreviewFrame *PreviewCharts(wxWindow *parent, std::vector<Chart *> const &pages, std::string const &caption,
      wxPrintData const &print_data)
   {
      wxPrintData data(print_data);
      auto preview = std::make_unique<wxPrintPreview>(new ChartPrintout(pages, caption), new ChartPrintout(pages, caption), &data);
      if(!preview->IsOk())
         return nullptr;
      auto *frame = new wxPreviewFrame(preview.release(), parent, wxString::FromUTF8(caption.c_str()), wxDefaultPosition,
         wxDefaultSize);
      frame->Initialize();
      wxSize const best = frame->GetBestSize();
      frame->SetSize(frame->FromDIP(wxSize(std::max(best.GetWidth(), 800), std::max(best.GetHeight(), 700))));
      frame->Centre();
      frame->Show();
      return frame;
   }

   bool PrintCharts(wxWindow *parent, std::vector<Chart *> const &pages, std::string const &title, wxPrintDialogData &data)
   {
      data.SetMinPage(1);
      data.SetMaxPage(static_cast<int>(pages.size()));
      if(!DialogRunner::Print(parent, data))
         return false;
      wxPrinter printer(&data);
      ChartPrintout printout(pages, title);
      bool const printed = printer.Print(parent, &printout, false);
      data = printer.GetPrintDialogData();
      return printed;
   }
}
