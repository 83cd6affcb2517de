/*
 * Prints charts one to a page and previews them. PrintCharts and PreviewCharts both build a
 * ChartPrintout, which finds each chart's rectangle with ChartPlace and draws the chart there by
 * moving the DC's origin and enlarging its scale. The preview's Print comes back to PrintCharts
 * with the settings that ChartPrintData returns at that moment. Charts are held by plain pointer
 * throughout and are not owned here.
 */
#include "plotwell/graphs/chart/wx/ChartPrintout.h"

#include "plotwell/graphs/chart/ChartDrawer.h"
#include "plotwell/graphs/chart/ChartSizeScope.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/runtime/PlainMessage.h"

#include <wx/dcgraph.h>
#include <wx/dcprint.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Plotwell::Chart
{
   namespace
   {
      // Three charts propose pages 1 to 3; no charts give 0 to 0 rather than a first page that
      // does not exist.
      PageProposal EveryChart(std::size_t count)
      {
         int const pages = static_cast<int>(count);
         PageProposal proposal;
         proposal.Min = proposal.From = pages > 0 ? 1 : 0;
         proposal.Max = proposal.To = pages;
         proposal.ToTheEnd = true;
         return proposal;
      }
   }

   // The base is constructed before the members, so the size is read from pages_ before the vector
   // is moved away.
   ChartPrintout::ChartPrintout(std::vector<Chart *> pages_, std::string const &title):
      DesktopPrintout(title, EveryChart(pages_.size())), pages(std::move(pages_))
   {
   }

   int ChartPrintout::Paginate(PageChoice const &)
   {
      // One chart takes one page whatever the page choice is, so the choice is not looked at.
      return static_cast<int>(pages.size());
   }

   RectI ChartPrintout::ChartPlace(int page)
   {
      // Pages count from 1, the vector from 0; at() throws for a page outside the list.
      Chart const &chart = *pages.at(static_cast<std::size_t>(page - 1));
      int page_width = 0, page_height = 0;
      GetPageSizePixels(&page_width, &page_height);
      auto margin = [&](int index, int size) {
         // Margins are percentages of the page side: 10 on a side of 5000 pixels gives 500. Index
         // 0 is left, 1 top, 2 right and 3 bottom.
         double const percent = std::clamp(chart.PrintMargin(index), 0.0, 100.0);
         return static_cast<int>(std::lround(percent * size / 100));
      };
      RectI area{margin(0, page_width), margin(1, page_height), page_width - margin(2, page_width),
         page_height - margin(3, page_height)};
      // Each margin is held to 100 percent, but opposite ones can still add up to more, such as 60
      // and 50. The empty rectangle tells PrintDocumentPage to draw nothing.
      if(area.Width() <= 0 || area.Height() <= 0)
         return {area.Left, area.Top, area.Left, area.Top};
      // In the proportions the chart has on the screen.
      double const aspect = chart.Width() > 0 && chart.Height() > 0
         ? static_cast<double>(chart.Width()) / chart.Height()
         : static_cast<double>(area.Width()) / area.Height();
      // Tries the full width first. In an area of 4000 x 6000, a chart of 800 x 400 gets 4000 x
      // 2000. One of 400 x 800 would need a height of 8000, so the height is cut to 6000 and the
      // width becomes 3000.
      int width = area.Width();
      int height = static_cast<int>(std::lround(width / aspect));
      if(height > area.Height())
      {
         height = area.Height();
         width = std::min(area.Width(), static_cast<int>(std::lround(height * aspect)));
      }
      // Half of the spare room goes on each side; in the second case above that is 500 pixels left
      // of the chart.
      int const left = area.Left + (area.Width() - width) / 2;
      int const top = area.Top + (area.Height() - height) / 2;
      return {left, top, left + width, top + height};
   }

   bool ChartPrintout::PrintDocumentPage(int page)
   {
      wxDC *dc = GetDC();
      if(dc == nullptr || page < 1 || page > static_cast<int>(pages.size()))
         return false;
      // One logical unit is one pixel of the page, in the preview too.
      MapScreenSizeToDevice();
      RectI const place = ChartPlace(page);
      // Margins that leave no room give a blank page, not a failure.
      if(place.Width() <= 0 || place.Height() <= 0)
         return true;
      Chart &chart = *pages[static_cast<std::size_t>(page - 1)];
      // Laid out at its size on the screen and drawn as large as its place,
      // as its picture is: its text, lines and legend keep their proportions.
      int const width = chart.Width() > 0 ? chart.Width() : place.Width();
      int const height = chart.Height() > 0 ? chart.Height() : place.Height();
      // A chart 800 wide in a place 4000 wide is drawn 5 times as large. Without a size of its own
      // the chart is laid out at the size of its place, and the factor is 1.
      double const grow_x = static_cast<double>(place.Width()) / width;
      double const grow_y = static_cast<double>(place.Height()) / height;
      ChartSizeScope sized(chart, width, height);
      auto draw = [&](wxDC &target, WxPainter &painter) {
         double scale_x = 1, scale_y = 1;
         dc->GetUserScale(&scale_x, &scale_y);
         wxPoint const origin = dc->GetDeviceOrigin();
         // The device origin is in device pixels but place is in page pixels, so it goes through
         // the page's scale first: at a scale of 0.25 a left edge of 400 moves the origin by 100.
         target.SetDeviceOrigin(origin.x + static_cast<int>(std::lround(place.Left * scale_x)),
            origin.y + static_cast<int>(std::lround(place.Top * scale_y)));
         target.SetUserScale(scale_x * grow_x, scale_y * grow_y);
         painter.SetScales(1, FontScaleOnDevice(target, BitmapPPI()));
         ChartDrawer drawer(chart);
         drawer.Draw(painter);
         // In the preview or file case target is the page's own DC, which would otherwise keep
         // this chart's origin and scale.
         target.SetUserScale(scale_x, scale_y);
         target.SetDeviceOrigin(origin.x, origin.y);
      };
      // A printer takes the anti-aliased drawing; a preview's or a file's DC
      // keeps its own scaling.
      if(auto *printer = wxDynamicCast(dc, wxPrinterDC))
      {
         wxGCDC smooth(*printer);
         WxPainter painter(smooth);
         draw(smooth, painter);
      }
      else
      {
         WxPainter painter(*dc, true);
         draw(*dc, painter);
      }
      return true;
   }

   namespace
   {
      wxPrintDialogData *HandedChartPrintData = nullptr;
   }

   wxPrintDialogData &ChartPrintData()
   {
      // Default arguments are evaluated at each call, so settings handed over with
      // SetChartPrintData count from the next print or preview on.
      if(HandedChartPrintData != nullptr)
         return *HandedChartPrintData;
      // Never freed: it outlives every window, and the toolkit's printing
      // is gone before static objects are.
      static auto *const data = new wxPrintDialogData();
      return *data;
   }

   void SetChartPrintData(wxPrintDialogData *data) noexcept
   {
      HandedChartPrintData = data;
   }

   namespace
   {
      // The preview's Print goes through the desktop's print dialog as the
      // charts' own printing does.
      class ChartPrintPreview: public wxPrintPreview
      {
      public:
         // wxPrintPreview owns both printouts: the first draws the preview, and a second that is
         // not null is what gives the frame its Print button.
         ChartPrintPreview(std::vector<Chart *> const &pages, std::string const &caption, wxPrintData *data):
            wxPrintPreview(new ChartPrintout(pages, caption), new ChartPrintout(pages, caption), data), pages(pages),
            caption(caption)
         {
         }

         bool Print(bool) override
         {
            // Builds a fresh printout rather than using the second one from the constructor.
            return PrintCharts(GetFrame(), pages, caption);
         }

      private:
         // Copied because the preview lives on after PreviewCharts returns; the charts pointed to
         // have to last as long.
         std::vector<Chart *> pages;
         std::string caption;
      };
   }

   wxPreviewFrame *PreviewCharts(wxWindow *parent, std::vector<Chart *> const &pages, std::string const &caption,
      wxPrintData const &print_data)
   {
      // The preview wants a pointer to data that is not const, so it gets a copy.
      wxPrintData data(print_data);
      auto preview = std::make_unique<ChartPrintPreview>(pages, caption, &data);
      // Until release() below, the unique_ptr deletes the preview and its printouts on the way
      // out; after that the frame owns the preview.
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
      ChartPrintout printout(pages, title);
      PrintOutcome const outcome = DialogRunner::Print(parent, data, printout);
      // Any outcome other than Printed returns false, but only Failed shows a message.
      if(outcome.Result == PrintResult::Failed)
         ShowPlainMessage(PrintFailedMessage(outcome.Error, outcome.File));
      return outcome.Result == PrintResult::Printed;
   }
}
