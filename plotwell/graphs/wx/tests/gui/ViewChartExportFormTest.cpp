/*
 * Drives the chart export dialog through its controls and checks what reaches the clipboard and
 * the disk. A test calls Run, which queues an answer for the modal dialog and then calls
 * DataExport; the driver works the form while it is open, and checks of files and messages follow
 * once it has closed. Clipboard, file chooser and message box are replaced for the life of the
 * fixture, so the tests can read back what the export sent to them. The chart is brought to an
 * exact size first, since the expected sizes and the aspect come from it.
 */
#include "plotwell/graphs/wx/ViewChartExportForm.h"

#include "plotwell/interfaces/iAxisModel.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/graphs/TextClipboard.h"
#include "plotwell/graphs/ToaExport.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/wx/ChartWindow.h"
#include "plotwell/runtime/PlainMessage.h"

#include "testsupport/ScratchDir.h"
#include "testsupport/plotwell/BusyLog.h"
#include "testsupport/plotwell/LineGraphStandIn.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::click;

   // Stands in as the text clipboard for as long as it lives and then puts the former one back.
   // The registration holds its address, so an instance has to stay where it was made.
   struct KeptText: iTextClipboard
   {
      KeptText(): previous(SetTextClipboard(this)) {}
      ~KeptText() override { SetTextClipboard(previous); }
      void SetText(std::string const &value) override { text = value; }
      iTextClipboard *previous;
      std::string text;
   };

   // Binary mode keeps CR LF pairs and 0x0A bytes as they are on disk, which the comparisons of
   // the TOA text and of the sheet's last bytes need. A file that cannot be opened gives an empty
   // string, not an error.
   std::string Read(std::filesystem::path const &path)
   {
      std::ifstream in(path, std::ios::binary);
      std::ostringstream all;
      all << in.rdbuf();
      return all.str();
   }

   // A line graph window of 400 x 200 chart pixels with two selections shown.
   struct ExportTest: ::testing::Test
   {
      testsupport::ModalAnswers modal;
      testsupport::DialogAnswers dialogs;
      testsupport::ScratchDir dir;
      KeptText clipboard;
      std::vector<std::string> messages;
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame{new wxFrame(nullptr, wxID_ANY, "Graph1")};
      // The frame owns its child window, so nothing here deletes it.
      Chart::ChartWindow *chart = new Chart::ChartWindow(frame.get());
      testsupport::plotwell::LineGraphStandIn graph{6, &chart->GetChart(), frame.get()};
      iViewSelection *temp = nullptr;
      iViewSelection *rh = nullptr;

      ExportTest()
      {
         auto *sizer = new wxBoxSizer(wxVERTICAL);
         sizer->Add(chart, 1, wxEXPAND);
         frame->SetSizer(sizer);
         frame->SetClientSize(400, 200);
         frame->Show();
         // Layout reaches the chart through events, so the wait is on the size the chart itself
         // reports. The first test expects the same 400 and 200 in the form's edits.
         testsupport::pump_wx_until([&] { return chart->GetChart().Width() == 400 && chart->GetChart().Height() == 200; });
         temp = Shown(2, "Temp");
         rh = Shown(3, "RH");
         SetPlainMessageBox([this](std::string const &text) { messages.push_back(text); });
      }
      // The message hook captured this fixture, so it is emptied before the members it writes to
      // are destroyed.
      ~ExportTest() override { SetPlainMessageBox({}); }

      iViewSelection *Shown(std::int32_t column, std::string const &name)
      {
         // The range is row 1 to the file's last line, so the exports hold every row.
         iViewSelection *const selection = graph.Add(column, 1, graph.file.Lines(), name);
         selection->GetAxisModel()->MoveToSelectionExtents();
         return selection;
      }

      // DataExport as a graph window calls it, the dialog worked by the driver.
      void Run(std::function<void(TViewChartExportForm &)> const &driver)
      {
         // The answer has to be queued before DataExport, because the dialog runs inside that
         // call. A dialog of another type makes the reference cast throw.
         modal.Expect([&](wxDialog &dialog) {
            auto &form = dynamic_cast<TViewChartExportForm &>(dialog);
            testsupport::pump_wx_until([&] { return form.IsShownOnScreen(); });
            driver(form);
            // A driver may have closed the form itself, so Close is clicked only while the form is
            // still modal.
            if(form.IsModal())
               click(form.BClose);
         });
         DataExport(frame.get(), graph.model, chart->GetChart());
      }

      static void Format(TViewChartExportForm &form, TDataFormat format)
      {
         // SetSelection sends no event, so the radio box event is made by hand. The enum value
         // serves as the button index, so the buttons must stand in the order of TDataFormat.
         form.RGText->SetSelection(static_cast<int>(format));
         wxCommandEvent event(wxEVT_RADIOBOX, form.RGText->GetId());
         event.SetInt(static_cast<int>(format));
         event.SetEventObject(form.RGText);
         form.RGText->GetEventHandler()->ProcessEvent(event);
      }

      void SaveAs(TViewChartExportForm &form, std::string const &name, int filter)
      {
         Chart::DialogAnswer answer;
         answer.Accepted = true;
         answer.Path = (dir.path() / name).string();
         answer.FilterIndex = filter;
         // Queued before the click, since the click is what opens the save dialog.
         dialogs.Expect(Chart::DialogKind::SaveFile, answer);
         click(form.BSave);
      }

      static void Shot(wxWindow &window, std::string const &name)
      {
         // The picture is for people to look at; no expectation here reads it.
         testsupport::save_picture(window, GRAPHS_SCREENSHOT_DIR, name);
      }
   };

   TEST_F(ExportTest, OpensOnThePicturePageWithTheChartsSizeAndKeepsItsAspect)
   {
      Run([&](TViewChartExportForm &form) {
         // The sizer's minimum is the room all controls need; a smaller client area would cut some
         // off.
         wxSize const best = form.GetSizer()->GetMinSize();
         EXPECT_GE(form.GetClientSize().GetWidth(), best.GetWidth());
         EXPECT_GE(form.GetClientSize().GetHeight(), best.GetHeight());
         EXPECT_EQ(form.PageControl1->GetSelection(), 0);
         EXPECT_EQ(form.LBFormat->GetCount(), 4u);
         EXPECT_EQ(form.LBFormat->GetSelection(), 0);
         EXPECT_EQ(form.EWidth->GetValue(), "400");
         EXPECT_EQ(form.EHeight->GetValue(), "200");
         EXPECT_DOUBLE_EQ(form.IAspect, 2.0);
         // Three entries: "All" and one for each of the two selections.
         EXPECT_EQ(form.CBSeries->GetCount(), 3u);
         EXPECT_EQ(form.CBSeries->GetString(0), "All");
         EXPECT_EQ(form.CBSeries->GetString(1), "Temp");
         EXPECT_EQ(form.CBSeries->GetSelection(), 0);
         EXPECT_EQ(form.CBDelim->GetStringSelection(), "Tab");
         EXPECT_EQ(form.RGText->GetStringSelection(), "ASCII TOA File");
         EXPECT_TRUE(form.BCopy->IsEnabled());
         EXPECT_TRUE(form.BSave->IsEnabled());
         EXPECT_FALSE(form.BSend->IsEnabled()) << "exports are not mailed";
         Shot(form, "graph-export-picture.png");

         // The aspect is 400 / 200 = 2, so width 800 gives height 400 and height 101 gives width
         // 202. With the box off, width 300 leaves 101 alone. SetValue on a text control sends its
         // own text event, so none is made here.
         form.EWidth->SetValue("800");
         EXPECT_EQ(form.EHeight->GetValue(), "400");
         form.EHeight->SetValue("101");
         EXPECT_EQ(form.EWidth->GetValue(), "202");
         form.CBAspect->SetValue(false);
         form.EWidth->SetValue("300");
         EXPECT_EQ(form.EHeight->GetValue(), "101");

         // JPEG has options; the others only the size.
         form.LBFormat->SetSelection(1);
         click(form.LBFormat, wxEVT_LISTBOX);
         // The options page is taken out of the notebook for formats without options, so FindPage
         // tells whether it is there.
         EXPECT_NE(form.PageOptions->FindPage(form.TabOptions), wxNOT_FOUND);
         form.LBFormat->SetSelection(3);
         click(form.LBFormat, wxEVT_LISTBOX);
         EXPECT_EQ(form.PageOptions->FindPage(form.TabOptions), wxNOT_FOUND);
      });
   }

   TEST_F(ExportTest, TheDataPagesButtonsFollowTheFormat)
   {
      Run([&](TViewChartExportForm &form) {
         form.PageControl1->SetSelection(1);
         testsupport::pump_wx();
         EXPECT_TRUE(form.BCopy->IsEnabled());
         EXPECT_FALSE(form.CBHeader->IsEnabled()) << "the table text takes its header from the files";
         Shot(form, "graph-export-data.png");
         Format(form, TDataFormat::Xml);
         EXPECT_TRUE(form.CBHeader->IsEnabled());
         EXPECT_TRUE(form.CBColors->IsEnabled());
         Format(form, TDataFormat::HtmlTable);
         EXPECT_FALSE(form.CBColors->IsEnabled());
         Format(form, TDataFormat::Excel);
         EXPECT_FALSE(form.BCopy->IsEnabled());
         EXPECT_TRUE(form.BSave->IsEnabled());
         // Item 4 is the custom delimiter: it enables the edit, and GetSeparator then returns the
         // character typed there.
         form.CBDelim->SetSelection(4);
         click(form.CBDelim, wxEVT_CHOICE);
         EXPECT_TRUE(form.ECustom->IsEnabled());
         form.ECustom->SetValue("|");
         EXPECT_EQ(form.GetSeparator(), '|');
         // Changing the delimiter must leave the chosen format alone.
         EXPECT_EQ(form.RGText->GetSelection(), static_cast<int>(TDataFormat::Excel));
      });
   }

   TEST_F(ExportTest, CopiesAndSavesEachFormat)
   {
      testsupport::plotwell::BusyLog busy;
      Run([&](TViewChartExportForm &form) {
         form.PageControl1->SetSelection(1);
         testsupport::pump_wx();
         // The table text's Copy is the delimited text: with a comma, CSV.
         form.CBDelim->SetSelection(2);
         click(form.CBDelim, wxEVT_CHOICE);
         // Entry 1 is "Temp" alone, so the header below has no RH column.
         form.CBSeries->SetSelection(1);
         click(form.BCopy);
         EXPECT_EQ(clipboard.text.substr(0, clipboard.text.find("\r\n")), "\"TIMESTAMP\",\"Temp\"");
         // One header line and six data rows, each ended by a line feed.
         EXPECT_EQ(std::count(clipboard.text.begin(), clipboard.text.end(), '\n'), 7);

         // Back to "All", so that the files hold both selections; the XML and HTML checks below
         // count on RH being there.
         form.CBSeries->SetSelection(0);
         SaveAs(form, "graph.dat", 0);
         // The name has no extension; filter 3 supplies .xls and also moves the radio box to
         // Excel.
         SaveAs(form, "graph", 3);
         EXPECT_EQ(form.RGText->GetSelection(), static_cast<int>(TDataFormat::Excel)) << "the type chosen in the dialog";
         SaveAs(form, "graph.xml", 1);
         SaveAs(form, "graph.htm", 2);

         // The same Save button writes a picture once the picture page is in front.
         form.PageControl1->SetSelection(0);
         testsupport::pump_wx();
         SaveAs(form, "graph.png", 0);
      });
      // The streamed text is evaluated only on failure, thus only when there is a first message.
      EXPECT_TRUE(messages.empty()) << messages.front();
      EXPECT_EQ(Read(dir.path() / "graph.dat"), ToaExportText(graph.model->GetSelections()));
      std::string const sheet = Read(dir.path() / "graph.xls");
      // The length is given because the bytes hold zeros, at which a plain C string would end.
      EXPECT_EQ(sheet.substr(0, 12), std::string("\x09\x08\x08\x00\x00\x00\x10\x00\x00\x00\x00\x00", 12));
      EXPECT_EQ(sheet.substr(sheet.size() - 4), std::string("\x0A\x00\x00\x00", 4));
      pugi::xml_document xml;
      EXPECT_TRUE(xml.load_file((dir.path() / "graph.xml").c_str()));
      EXPECT_EQ(std::distance(xml.child("chart").children("series").begin(), xml.child("chart").children("series").end()), 2);
      EXPECT_NE(Read(dir.path() / "graph.htm").find("<th>RH</th>"), std::string::npos);
      EXPECT_EQ(Read(dir.path() / "graph.png").substr(1, 3), "PNG");
      // One copy and five saves make six.
      EXPECT_GE(busy.begun, 6) << "every save and copy ran in a busy scope";
      EXPECT_EQ(busy.begun, busy.ended);
   }

   TEST_F(ExportTest, AnExportTheWorksheetCannotHoldIsRefusedAndShown)
   {
      Chart::Series &long_series = chart->GetChart().AddSeries(Chart::SeriesKind::Line);
      long_series.Title = "Long";
      // 65535 points are one more than the 65534 rows a sheet may hold. They go straight into the
      // chart, with no selection behind them.
      for(int i = 0; i < 65535; ++i)
         long_series.AddXY(i, i);
      Run([&](TViewChartExportForm &form) {
         form.PageControl1->SetSelection(1);
         testsupport::pump_wx();
         SaveAs(form, "big.xls", 3);
         EXPECT_TRUE(form.IsModal()) << "the dialog stays for another try";
      });
      EXPECT_EQ(messages, std::vector<std::string>{"The Excel format holds at most 65534 data rows."});
      // The refusal must leave no partial file behind.
      EXPECT_FALSE(std::filesystem::exists(dir.path() / "big.xls"));
   }
}
