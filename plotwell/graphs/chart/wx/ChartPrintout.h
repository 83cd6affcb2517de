#ifndef PLOTWELL_GRAPHS_CHART_WX_CHARTPRINTOUT_H
#define PLOTWELL_GRAPHS_CHART_WX_CHARTPRINTOUT_H

#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/Painter.h"

#include <wx/print.h>

#include <string>
#include <vector>

class wxPreviewFrame;

namespace Plotwell::Chart
{
   // Prints charts, one a page: each drawn as large as fits, in its own
   // proportions, centred in the page less the chart's print margins, at
   // the printer's resolution. The charts must outlive the printout.
   class ChartPrintout: public wxPrintout
   {
   public:
      ChartPrintout(std::vector<Chart *> pages_, std::string const &title);

      bool HasPage(int page) override;
      void GetPageInfo(int *min_page, int *max_page, int *from, int *to) override;
      bool OnPrintPage(int page) override;

      // Where the chart of a page goes, in device pixels of the page.
      RectI ChartPlace(int page);

   private:
      std::vector<Chart *> pages;
   };

   // Opens the preview of the charts in a frame of its own with the page
   // navigator and the given caption; null when the printing system cannot
   // preview (no printer set up).
   wxPreviewFrame *PreviewCharts(wxWindow *parent, std::vector<Chart *> const &pages, std::string const &caption,
      wxPrintData const &print_data = wxPrintData());

   // Prints the charts after the print dialog (through DialogRunner); false
   // when it was cancelled or printing failed. data keeps the user's choices.
   bool PrintCharts(wxWindow *parent, std::vector<Chart *> const &pages, std::string const &title, wxPrintDialogData &data);
}

#endif
