#ifndef PLOTWELL_GRAPHS_WX_VIEWCHARTEXPORTFORM_H
#define PLOTWELL_GRAPHS_WX_VIEWCHARTEXPORTFORM_H

#include "plotwell/graphs/ExportRules.h"
#include "plotwell/graphs/chart/wx/ChartPicture.h"
#include "plotwell/runtime/wx/QelForm.h"

#include <wx/dialog.h>

#include <cstdint>
#include <memory>
#include <string>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxNotebook;
class wxPanel;
class wxRadioBox;
class wxSpinCtrl;
class wxStaticBoxSizer;
class wxTextCtrl;

namespace Plotwell
{
   namespace Chart
   {
      class Chart;
   }
   class iBaseGraphModel;
   class TQelUpDown;
   class TSeriesData;

   // Whether exports can be mailed: no mail service is reached here.
   constexpr bool MapiInstalled() noexcept { return false; }

   // The export dialog of every graph window: the chart as a picture of a
   // chosen format and size, or its data as the table text rebuilt from the
   // graph's files, XML, an HTML table or a worksheet; copied to the
   // clipboard or saved. Saves and copies run in a TBusyScope; their errors
   // are shown and the dialog stays. DataExport makes it for one modal run.
   // GUI thread only.
   class TViewChartExportForm: public TQelForm<wxDialog>
   {
   public:
      explicit TViewChartExportForm(wxWindow *owner);
      ~TViewChartExportForm() override;

      // The show's steps: sizes, series list, formats, buttons; then modal.
      int ShowModal() override;

      // Width / height of the chart when the dialog was shown.
      double IAspect = 0;
      // Set while the dialog itself writes the size edits.
      bool ChangingSize = false;
      iBaseGraphModel *FGraphModel = nullptr;
      Chart::Chart *ExportPanel = nullptr;
      std::string EmailName = "TeeChart";
      std::string DataFilter;

      // The chart has a series to export.
      bool ExistData() const;
      void PrepareOnShow();
      void EnableButtons();
      char GetSeparator() const;
      TExportPage Page() const;
      TDataFormat DataFormat() const;
      Chart::PictureFormat SelectedPictureFormat() const;
      // The exporter of the data format chosen, for the series chosen, with
      // the include boxes; "ASCII TOA File" gives the delimited text.
      std::unique_ptr<TSeriesData> CreateData() const;
      // Raise what the writers raise (EExportFileError, EExportTooLarge,
      // Chart::EPictureError).
      void SaveDataToFile(std::string const &fileName);
      void SavePictureToFile(std::string const &fileName);
      void CopyClick();
      void SaveClick();

      wxNotebook *PageControl1 = nullptr;
      wxPanel *TabPicture = nullptr;
      wxPanel *TabData = nullptr;
      wxListBox *LBFormat = nullptr;
      wxNotebook *PageOptions = nullptr;
      wxPanel *TabOptions = nullptr;
      wxPanel *TabSize = nullptr;
      wxSpinCtrl *EQuality = nullptr;
      wxTextCtrl *EWidth = nullptr;
      TQelUpDown *UDWidth = nullptr;
      wxTextCtrl *EHeight = nullptr;
      TQelUpDown *UDHeight = nullptr;
      wxCheckBox *CBAspect = nullptr;
      wxChoice *CBDelim = nullptr;
      wxTextCtrl *ECustom = nullptr;
      wxTextCtrl *EQuotes = nullptr;
      wxStaticBoxSizer *GroupBox1 = nullptr;
      wxCheckBox *CBLabels = nullptr;
      wxCheckBox *CBIndex = nullptr;
      wxCheckBox *CBHeader = nullptr;
      wxCheckBox *CBColors = nullptr;
      wxRadioBox *RGText = nullptr;
      wxChoice *CBSeries = nullptr;
      wxButton *BCopy = nullptr;
      wxButton *BSave = nullptr;
      wxButton *BSend = nullptr;
      wxButton *BClose = nullptr;
      wxButton *HelpButton = nullptr;

   private:
      wxPanel *BuildPicturePage();
      wxPanel *BuildDataPage();
      void RGFormatClick();
      void SizeChange(bool width);
      int SizeOf(wxTextCtrl *edit) const;
      void SetSize(wxTextCtrl *edit, int value);
      Chart::PictureOptions PictureSize() const;
      // Runs one save or copy: the busy cursor meanwhile, an error shown.
      template<class Work>
      void Exporting(Work work);
   };

   // The export dialog over the owner for the model's chart, shown modally and freed.
   void DataExport(wxWindow *owner, iBaseGraphModel *model, Chart::Chart &panel);
}

#endif
