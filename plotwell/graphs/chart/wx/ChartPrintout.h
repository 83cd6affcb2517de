#ifndef PLOTWELL_GRAPHS_CHART_WX_CHARTPRINTOUT_H
#define PLOTWELL_GRAPHS_CHART_WX_CHARTPRINTOUT_H

#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/Painter.h"
#include "plotwell/graphs/chart/wx/DesktopPrintout.h"

#include <wx/print.h>

#include <string>
#include <vector>

class wxPreviewFrame;

namespace Plotwell::Chart
{
   // Prints charts, one a page: each drawn as large as fits, in its own
   // proportions, centred in the page less the chart's print margins, at
   // the printer's resolution. The charts must outlive the printout.
   class ChartPrintout: public DesktopPrintout
   {
   public:
      ChartPrintout(std::vector<Chart *> pages_, std::string const &title);

      // Where the chart of a page goes, in device pixels of the page.
      RectI ChartPlace(int page);

   protected:
      int Paginate(PageChoice const &choice) override;
      bool PrintDocumentPage(int page) override;

   private:
      std::vector<Chart *> pages;
   };

   // The printer settings of the charts' printing, kept while the program
   // runs: each print's dialog starts with the choices of the one before.
   // The program may hand them its own (null: the charts' own again); they
   // must outlive every print of a chart.
   wxPrintDialogData &ChartPrintData();
   void SetChartPrintData(wxPrintDialogData *data) noexcept;

   // Opens the preview of the charts in a frame of its own with the page
   // navigator and the given caption; its Print prints them as PrintCharts
   // does. Null when the printing system cannot preview (no printer set up).
   wxPreviewFrame *PreviewCharts(wxWindow *parent, std::vector<Chart *> const &pages, std::string const &caption,
      wxPrintData const &print_data = ChartPrintData().GetPrintData());

   // Prints the charts through the desktop's print dialog (DialogRunner) on
   // the printer chosen there, and says so when printing failed; false when
   // nothing was printed. data keeps the user's choices.
   bool PrintCharts(wxWindow *parent, std::vector<Chart *> const &pages, std::string const &title,
      wxPrintDialogData &data = ChartPrintData());
}

#endif
