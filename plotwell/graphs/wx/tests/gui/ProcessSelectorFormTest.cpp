/*
 * Works the FFT, histogram and rainflow setup dialogs on the screen over a file in memory, and
 * checks how the chosen output and the typed record reach the model's selection. A test calls Make
 * for the file and the model, hands the model to a dialog with SetGraphModel and shows it through
 * Run, whose driver works the controls while ShowModal is still running. Dialog and test look at
 * the same selection object, so the driver can check each change at once. The one-shot timers
 * follow the fixture's clock, which After moves, so a delay is tested to the millisecond.
 */
#include "plotwell/graphs/wx/ProcessSelectorForm.h"

#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TBaseGraphModel.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/WinSpinEdit.h"

#include "testsupport/plotwell/LineGraphStandIn.h"
#include "testsupport/plotwell/MessageServicesFixture.h"
#include "testsupport/plotwell/OutputColumns.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::click;
   using testsupport::plotwell::MemoryViewFile;

   // A graph model on a file of two outputs of one kind: records from 100
   // at row 1, the time stamps the row numbers. The setup dialogs stand over
   // nothing: no graph window is the controller's.
   struct SetupDialogTest: testsupport::plotwell::MessageServicesFixture
   {
      testsupport::ModalAnswers modal;
      testsupport::plotwell::ControllerStandIn controller;
      MemoryViewFile file{"/data/pier/spectra.dat"};
      testsupport::plotwell::GraphFormStandIn form;
      // Null until Make, so a test that ends before it leaves the destructor nothing to release.
      TBaseGraphModel *model = nullptr;
      // The help contexts asked for, oldest first. Tests compare the whole list, so one call too
      // many fails them as well.
      std::vector<std::int32_t> help;

      SetupDialogTest()
      {
         RefillSelectionColors();
         SetHelpViewer([this](THelpCommand, std::int32_t context, std::string const &) { help.push_back(context); });
      }
      ~SetupDialogTest() override
      {
         // The viewer holds this fixture's address and has to go before the fixture does.
         SetHelpViewer({});
         // Members are destroyed after this body, so the model is released while the file and the
         // form it was given still exist.
         if(model != nullptr)
            model->Release();
      }

      // Call it once per test: a second call would overwrite the model pointer without a release.
      // The counts are the columns each output takes. The first output starts at column 2, so with
      // a first_count of 5 the second starts at 7.
      void Make(TProcessType type, std::string const &first, std::string const &second, int first_count, int second_count)
      {
         std::string const stem = type == ptFFT ? "Spectrum" : type == ptHistogram ? "WindHist" : "CycleCount";
         testsupport::plotwell::SetOutputFields(file, {{stem, first, first_count}, {"Other", second, second_count}});
         file.SetLines(50);
         // Row and record number differ by 99, so a check can't mistake one for the other: row 13
         // is record 112, and the last row, 50, is record 149.
         file.record = [](std::uint32_t row) { return row + 99; };
         file.SetTopRow(1);
         controller.files = {&file};
         controller.active = &file;
         model = new TBaseGraphModel(&file);
         model->SetGraphType(type);
         model->SetGraphForm(&form);
      }

      // The size check doesn't stop the test, hence the null for an empty list; of several
      // selections it is the first. The pointer stays the model's to free.
      iViewSelection *Only()
      {
         EXPECT_EQ(model->GetSelections().size(), 1u);
         return model->GetSelections().empty() ? nullptr : model->GetSelections().front().get();
      }

      // The dialog on the screen, worked by the driver, until it closes.
      int Run(TProcessSelectorForm &dialog, std::function<void(TProcessSelectorForm &)> const &driver)
      {
         // The answer is set up first because ShowModal doesn't return until the dialog ends. The
         // driver has to end it, by OkButton or by Close.
         modal.Expect([&](wxDialog &shown) {
            EXPECT_EQ(&shown, &dialog);
            testsupport::pump_wx_until([&] { return dialog.IsShownOnScreen(); });
            testsupport::pump_wx();
            driver(dialog);
         });
         return dialog.ShowModal();
      }

      // One pass of the one-shot timers after ms milliseconds.
      void After(std::uint32_t ms)
      {
         // The clock moves before the pass, so that the pass finds the timers that fall due within
         // ms.
         clock.advance(ms);
         TimerPass();
      }

      static void Type(TWinSpinEdit *spin, std::string const &text)
      {
         // SetValue sends the text event that a keystroke would, so the dialog reacts. ChangeValue
         // would put the text in silently.
         spin->Edit()->SetValue(wxString::FromUTF8(text));
      }

      static void Choose(wxChoice *list, int index)
      {
         // wxChoice sends no event for a selection made in code, so the event follows by hand,
         // when a handler can already read the new index.
         list->SetSelection(index);
         click(list, wxEVT_CHOICE);
      }

      // Every field at least as wide as what it shows, the client as large
      // as it was drawn and as its sizer needs.
      static void ExpectFits(TProcessSelectorForm &dialog, int width, int height)
      {
         wxSize const client = dialog.GetClientSize();
         wxSize const best = dialog.GetSizer()->GetMinSize();
         // The drawn size is scaled to the display first, and the larger of it and the sizer's
         // minimum counts. Where FromDIP doubles, a drawn 364 asks for 728 pixels.
         EXPECT_GE(client.GetWidth(), std::max(dialog.FromDIP(width), best.GetWidth()));
         EXPECT_GE(client.GetHeight(), std::max(dialog.FromDIP(height), best.GetHeight()));
         for(wxWindow *field: {static_cast<wxWindow *>(dialog.ComboBox), static_cast<wxWindow *>(dialog.RecordNumberEdit1),
                static_cast<wxWindow *>(dialog.DateTimeEdit), static_cast<wxWindow *>(dialog.OkButton)})
         {
            // DateTimeEdit is hidden over a file without time stamps, and the width of a hidden
            // field doesn't matter.
            if(field->IsShown())
            {
               EXPECT_GE(field->GetSize().GetWidth(), field->GetBestSize().GetWidth()) << field->GetName();
            }
         }
      }

      static void Shot(wxWindow &window, std::string const &name)
      {
         testsupport::save_picture(window, GRAPHS_SCREENSHOT_DIR, name);
      }
   };

   TEST_F(SetupDialogTest, TheFFTSetupOffersTheOutputsMovesTheSelectionAndOKPutsTheTypedRecordBack)
   {
      Make(ptFFT, "FFT,8,0.01,1", "FFT,16,0.5,3", 5, 9);
      TFFTSelectorForm dialog;
      dialog.SetGraphModel(model);
      ASSERT_TRUE(dialog.HasEntries());
      iViewSelection *const selection = Only();
      TColor const color = selection->GetSeriesColor();
      int const result = Run(dialog, [&](TProcessSelectorForm &shown) {
         EXPECT_EQ(shown.GetTitle(), "Fast Fourier Transform Setup");
         EXPECT_EQ(shown.GetName(), "FFTSelectorForm");
         EXPECT_EQ(shown.GroupBox1->GetLabel(), " Select the FFT and record number ");
         EXPECT_EQ(shown.Label2->GetLabel(), "FFT Select");
         ASSERT_EQ(shown.ComboBox->GetCount(), 2u);
         EXPECT_EQ(shown.ComboBox->GetString(0), "Spectrum");
         EXPECT_EQ(shown.ComboBox->GetString(1), "Other");
         EXPECT_EQ(shown.ComboBox->GetSelection(), 0);
         EXPECT_EQ(shown.RecordNumberEdit1->GetText(), "100");
         EXPECT_TRUE(shown.DateTimeEdit->IsShown());
         EXPECT_EQ(shown.DateTimeEdit->GetValue(), "1");
         EXPECT_FALSE(shown.RecordNumberEdit->IsShown());
         EXPECT_TRUE(shown.InfoMemo->GetValue().StartsWith("Selection:\n  Record Number: 100\n  1\n  From Column 2\n"));
         ExpectFits(shown, 364, 264);
         Shot(shown, "fft-selector.png");

         Choose(shown.ComboBox, 1);
         EXPECT_EQ(selection->GetStartColumn(), 7u);
         // A choice moves the selection there is and makes no new one, so the colour has to stay
         // the same.
         EXPECT_EQ(selection->GetSeriesColor(), color);
         EXPECT_NE(shown.InfoMemo->GetValue().Find("  FFT Option: Power Spectrum"), wxNOT_FOUND);

         Type(shown.RecordNumberEdit1, "0112");
         // Record 112 less 99 is row 13; the leading zero makes no difference to the number.
         EXPECT_EQ(selection->GetRowIndex(), 13);
         EXPECT_EQ(shown.RecordNumberEdit1->GetText(), "0112") << "the typed text stays";
         EXPECT_EQ(shown.DateTimeEdit->GetValue(), "13");
         testsupport::press_hook(&shown, WXK_F1);
         click(shown.OkButton);
      });
      EXPECT_EQ(result, wxID_OK);
      // The spin edit's value is the row, its text the record number of that row.
      EXPECT_EQ(dialog.RecordNumberEdit1->GetValue(), 13);
      EXPECT_EQ(dialog.RecordNumberEdit1->GetText(), "112");
      // The clock never moved after the typing, so a one-shot that OK had left behind would still
      // be waiting here.
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 0u);
      EXPECT_EQ(help, std::vector<std::int32_t>{600});
   }

   TEST_F(SetupDialogTest, AnFFTSetupWithoutFFTOutputsReturnsUnshown)
   {
      // The process string decides what is offered, not the name: the first output is still called
      // Spectrum, yet its Hst string keeps it out of the FFT dialog.
      Make(ptFFT, "Hst,4,1,0,100", "Hst,4,1,0,100", 4, 4);
      TFFTSelectorForm dialog;
      dialog.SetGraphModel(model);
      EXPECT_FALSE(dialog.HasEntries());
      // No answer is set up for this call: ShowModal has to come back by itself, without a window.
      EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
      EXPECT_EQ(modal.Shown(), 0);
      EXPECT_TRUE(model->GetSelections().empty());
   }

   TEST_F(SetupDialogTest, TheHistogramSetupKeepsTheTypedTextUntilOKAndHidesTheTimeStampsAFileHasNot)
   {
      Make(ptHistogram, "Hst,4,1,0,100", "Hst,3,2,0,30", 4, 3);
      file.SetHasTimeStamp(false);
      file.SetTopRow(7);
      THistogramSelectorForm dialog;
      dialog.SetGraphModel(model);
      iViewSelection *const selection = Only();
      int const result = Run(dialog, [&](TProcessSelectorForm &shown) {
         EXPECT_EQ(shown.GetTitle(), "Histogram Setup");
         EXPECT_EQ(shown.Label1->GetLabel(), "Histogram Record/Timestamp");
         EXPECT_EQ(shown.ComboBox->GetString(0), "WindHist");
         EXPECT_FALSE(shown.DateTimeEdit->IsShown());
         EXPECT_EQ(shown.RecordNumberEdit1->GetText(), "106") << "shown, it starts at the grid's top row";
         // The edit shows record 106 for top row 7, but the selection stays on row 1, record 100,
         // until something is typed.
         EXPECT_EQ(selection->GetRowIndex(), 1);
         EXPECT_TRUE(shown.InfoMemo->GetValue().StartsWith("Selection:\n  Record Number: 100\n  From Column: 2\n"));
         ExpectFits(shown, 364, 264);
         Shot(shown, "histogram-selector.png");
         Type(shown.RecordNumberEdit1, "0120");
         EXPECT_EQ(selection->GetRowIndex(), 21);
         // Together 460 seconds, far past the half second after which the rainflow dialog rewrites
         // its text. Here the leading zero has to last until OK.
         After(60000);
         After(400000);
         EXPECT_EQ(shown.RecordNumberEdit1->GetText(), "0120");
         click(shown.OkButton);
      });
      EXPECT_EQ(result, wxID_OK);
      EXPECT_EQ(dialog.RecordNumberEdit1->GetValue(), 21);
      EXPECT_EQ(dialog.RecordNumberEdit1->GetText(), "120");
   }

   TEST_F(SetupDialogTest, TheRainflowSetupShowsATypedRecordsNumberHalfASecondLater)
   {
      Make(ptRainflowHistogram, "RFH,2,3,0,10,0.5", "RFH,2,2,-5,5,0.25", 6, 4);
      TRainflowSelectorForm dialog;
      dialog.SetGraphModel(model);
      iViewSelection *const selection = Only();
      int const result = Run(dialog, [&](TProcessSelectorForm &shown) {
         EXPECT_EQ(shown.GetTitle(), "Rainflow Setup");
         EXPECT_EQ(shown.ComboBox->GetString(1), "Other");
         // The lines follow the first output's string in order: 2 mean bins, 3 amplitude bins,
         // limits 0 and 10, smallest amplitude 0.5. Its 6 columns are 2 times 3.
         EXPECT_EQ(shown.InfoMemo->GetValue(),
            "Histogram: CycleCount(1)\nMean bins: 2\nAmp bins: 3\nLow Limit: 0.00\nHigh Limit: 10.00\nMin Amp: 0.50");
         ExpectFits(shown, 356, 272);
         Shot(shown, "rainflow-selector.png");
         Type(shown.RecordNumberEdit1, "1");
         Type(shown.RecordNumberEdit1, "117");
         EXPECT_EQ(selection->GetRowIndex(), 18);
         After(499);
         EXPECT_EQ(shown.RecordNumberEdit1->GetText(), "117");
         // ChangeValue sends no event, so the row stays 18 and the wait begun by 117 runs on. At
         // 500 ms the 11 has to give way to 18 + 99 = 117, which shows that the number comes from
         // the row and not from the text.
         shown.RecordNumberEdit1->Edit()->ChangeValue("11");
         After(1);
         EXPECT_EQ(shown.RecordNumberEdit1->GetText(), "117") << "the row's own record number";
         EXPECT_EQ(shown.RecordNumberEdit1->GetValue(), 18);
         click(shown.HelpButton);
         click(shown.OkButton);
      });
      EXPECT_EQ(result, wxID_OK);
      EXPECT_EQ(help, std::vector<std::int32_t>{400});
   }

   TEST_F(SetupDialogTest, ClosingASetupDialogIsItsOK)
   {
      Make(ptRainflowHistogram, "RFH,2,3,0,10,0.5", "RFH,2,2,-5,5,0.25", 6, 4);
      TRainflowSelectorForm dialog;
      dialog.SetGraphModel(model);
      int const result = Run(dialog, [&](TProcessSelectorForm &shown) {
         // The clock stands still, so Close comes within the half second after the typing. The
         // dialog lives on this test's stack, and a one-shot left waiting would call into a
         // destroyed object.
         Type(shown.RecordNumberEdit1, "130");
         shown.Close();
      });
      EXPECT_EQ(result, wxID_OK);
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 0u) << "nothing left to call into the dialog";
   }
}
