/*
 * Opens one window of each graph kind through the controller and prints it from its preview to a
 * PDF file. A table of GraphCase rows holds what differs between the kinds: the creating call, the
 * file's data, the expected window class, caption and set-up dialog. The fixture fills an
 * in-memory view file to suit the row, and both parameterised tests then create the graph from it.
 * Modal dialogs block the call that shows them, so their answers are registered with the modal
 * helper before that call.
 */
#include "plotwell/app/wx/tests/gui/ProgramWindows.h"
#include "plotwell/app/wx/tests/gui/SetupAnswers.h"

#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/wx/FFTForm.h"
#include "plotwell/graphs/wx/GraphForm.h"
#include "plotwell/graphs/wx/ProcessSelectorForm.h"
#include "plotwell/graphs/wx/RainflowForm.h"
#include "plotwell/graphs/wx/WindroseForm.h"
#include "plotwell/graphs/wx/WindroseSelectorForm.h"
#include "plotwell/graphs/wx/XYGraphForm.h"

#include "plotwell/app/TViewPrinter.h"
#include "plotwell/app/wx/PreviewForm.h"
#include "plotwell/app/wx/ViewPrintSystem.h"
#include "plotwell/graphs/wx/PreviewFormFactory.h"

#include "testsupport/ScratchDir.h"
#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/OutputColumns.h"
#include "testsupport/plotwell/WindFile.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/PrintedFile.h"

#include <wx/button.h>
#include <wx/print.h>
#include <wx/weakref.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using namespace mainform_tests;
   using testsupport::plotwell::MemoryViewFile;

   using TCreate = iBaseGraphModel *(TViewController::*)(iViewFile *, iSelectionHolder *);

   // Has the same shape as the functions Through makes, so that a row can hold either in its
   // create.
   iBaseGraphModel *NewLineGraph(TViewController &controller, iViewFile *file)
   {
      return controller.CreateNewLineGraph(file, nullptr);
   }

   struct GraphCase
   {
      char const *name;
      std::function<iBaseGraphModel *(TViewController &, iViewFile *)> create;
      // The file's outputs: none, one of a processing, or wind vectors.
      enum class Data { Plain, Output, Wind } data;
      // Handed to SetOutputFields unchanged for the plain and output rows. A wind row never reads
      // it, because MakeWindFile fills the file instead.
      char const *processing;
      // The window's class, checked by the driver.
      std::function<bool(wxWindow *)> is_window;
      // The whole window label. The number is 1 because each test has a controller of its own, and
      // the wind rose adds the file's name to the model's.
      std::string caption;
      // The set-up dialog's title; none: no dialog.
      char const *dialog;
   };

   // GoogleTest finds this by argument-dependent lookup, so it must stay in GraphCase's namespace.
   // With it a failure message shows the row's name, not its bytes.
   void PrintTo(GraphCase const &c, std::ostream *out)
   {
      *out << c.name;
   }

   // Also true for a class derived from Form, and false for null.
   template<class Form>
   bool Is(wxWindow *window)
   {
      return dynamic_cast<Form *>(window) != nullptr;
   }

   // The declared type TCreate fixes the two-parameter signature, so the right member is taken
   // even if the name is overloaded.
   TCreate const XY = &TViewController::CreateNewXYGraph;
   TCreate const Histogram = &TViewController::CreateNewHistogram;
   TCreate const FFT = &TViewController::CreateNewFFT;
   TCreate const Rainflow = &TViewController::CreateNewRainflowHistogram;
   TCreate const Windrose = &TViewController::CreateNewWindrose;

   // The member pointer is captured by value, so the returned function stays valid after this call
   // has ended.
   std::function<iBaseGraphModel *(TViewController &, iViewFile *)> Through(TCreate create)
   {
      return [create](TViewController &controller, iViewFile *file) { return (controller.*create)(file, nullptr); };
   }

   // Six rows run through two tests each. Histogram and FFT share the class TFFTForm, so it is the
   // caption and the dialog title that tell those two apart.
   GraphCase const Cases[] = {
      {"LineGraph", &NewLineGraph, GraphCase::Data::Plain, "", &Is<TGraphForm>, "Graph1", nullptr},
      {"XYPlot", Through(XY), GraphCase::Data::Plain, "", &Is<TXYGraphForm>, "XY Plot1", nullptr},
      {"Histogram", Through(Histogram), GraphCase::Data::Output, "Hst,4,1,0,100", &Is<TFFTForm>, "Histogram1",
         "Histogram Setup"},
      {"FFT", Through(FFT), GraphCase::Data::Output, "FFT,8,0.01,1", &Is<TFFTForm>, "FFT1",
         "Fast Fourier Transform Setup"},
      {"Rainflow", Through(Rainflow), GraphCase::Data::Output, "RFH,2,3,0,10,0.5", &Is<TRainflowForm>,
         "Rainflow1", "Rainflow Setup"},
      {"Windrose", Through(Windrose), GraphCase::Data::Wind, "", &Is<TWindroseForm>, "Windrose1 - wind.dat",
         "Wind Rose Selection"},
   };

   // The controller's CreateNew… through the program's factory, over a
   // file of its own: each opens its real window.
   struct GraphWindowsTest: ::testing::TestWithParam<GraphCase>
   {
      // Declared before the program, so it is destroyed after it: windows the program still has
      // can't outlive the file they were opened on.
      MemoryViewFile file{"/data/mast/wind.dat"};
      ProgramWindows program;
      testsupport::ModalAnswers modal;

      GraphWindowsTest()
      {
         RefillSelectionColors();
         GraphCase const &c = GetParam();
         if(c.data == GraphCase::Data::Wind)
            testsupport::plotwell::MakeWindFile(file);
         else
         {
            testsupport::plotwell::SetOutputFields(file, {{"Out", c.processing, 4}});
            file.SetLines(50);
         }
         file.SetTopRow(1);
      }
   };

   TEST_P(GraphWindowsTest, OpensItsWindowCaptionedWithItsSetupAnsweredAndClosingRemovesIt)
   {
      GraphCase const &c = GetParam();
      bool dialog_seen = false;
      // Registered before the create call, which shows the dialog and does not return until it is
      // answered.
      if(c.dialog != nullptr)
         modal.Expect([&](wxDialog &shown) {
            EXPECT_EQ(shown.GetTitle(), c.dialog);
            dialog_seen = true;
            EXPECT_TRUE(AnswerSetupWithOk(shown)) << "not a set-up dialog";
         });

      iBaseGraphModel *const model = c.create(*program.controller, &file);
      ASSERT_NE(model, nullptr);
      // Without this a kind that skipped its dialog would pass, since the checks inside the
      // expectation would simply not run.
      EXPECT_EQ(dialog_seen, c.dialog != nullptr);
      iGraphForm *const form = model->GetGraphForm();
      ASSERT_NE(form, nullptr);
      // The weak reference becomes null when the window is destroyed, which is how the end of the
      // test sees that it has really gone.
      wxWeakRef<wxWindow> window = form->GetWHandle();
      ASSERT_TRUE(window);
      EXPECT_TRUE(c.is_window(window.get()));
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return window && window->IsShownOnScreen(); }));
      EXPECT_EQ(window->GetLabel(), c.caption);
      // For the wind rose the model is "Windrose1" and the label "Windrose1 - wind.dat"; for the
      // other kinds the two are the same text.
      EXPECT_EQ(model->GetName() + (c.data == GraphCase::Data::Wind ? " - wind.dat" : ""), c.caption);
      EXPECT_EQ(program.controller->GetGraphModel(), model);
      if(c.dialog != nullptr)
      {
         EXPECT_FALSE(model->GetSelections().empty()) << "the set-up made the selection";
      }

      // Held by reference, so the search after closing sees the list as it is then. That search
      // compares the pointer and does not follow it, since the model may be gone by then.
      TGraphModelList const &models = program.controller->GetGraphModelList();
      EXPECT_NE(std::find(models.begin(), models.end(), model), models.end());
      EXPECT_EQ(program.GraphEntries(), std::vector<std::string>{model->GetName()}) << "the selector lists it";

      // The forced close can't be vetoed, but wx deletes a top-level window later, from its event
      // loop. Hence the pumping until the reference is null.
      window->Close(true);
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return !window; }));
      EXPECT_EQ(std::find(models.begin(), models.end(), model), models.end()) << "190 took it from the list";
      EXPECT_TRUE(program.GraphEntries().empty()) << "and the selector";
   }

   // The tool that prints the window: its print preview.
   int PrintTool(wxWindow *window)
   {
      // The button ids belong to each form class, so the class decides. Whatever matches none of
      // the four is taken for a wind rose; a new window class in Cases needs its own branch here.
      if(Is<TGraphForm>(window))
         return TGraphForm::PrintPreviewButton;
      if(Is<TXYGraphForm>(window))
         return TXYGraphForm::PrintPreviewButton;
      if(Is<TFFTForm>(window))
         return TFFTForm::PrintPreviewButton;
      if(Is<TRainflowForm>(window))
         return TRainflowForm::PrintPreviewButton;
      return TWindroseForm::PrintPreviewButton;
   }

   TEST_P(GraphWindowsTest, ItsPreviewsPrintWritesItsPageThroughTheDesktopsPrintDialog)
   {
      GraphCase const &c = GetParam();
      if(c.dialog != nullptr)
         modal.Expect([](wxDialog &shown) { AnswerSetupWithOk(shown); });
      // Declared before the printer that is given its address, so it is destroyed after it.
      TWxPrintSystem system(program.frame.get());
      TViewPrinter printer;
      printer.SetPrintSystem(&system);
      SetViewPrinter(&printer);
      SetPreviewFormFactory(MakePreviewForm);
      testsupport::ScratchDir scratch;
      std::filesystem::path const printed = scratch / (std::string(c.name) + ".pdf");

      iBaseGraphModel *const model = c.create(*program.controller, &file);
      ASSERT_NE(model, nullptr);
      wxWeakRef<wxWindow> window = model->GetGraphForm()->GetWHandle();
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return window && window->IsShownOnScreen(); }));
      wxCommandEvent print(wxEVT_TOOL, PrintTool(window.get()));
      print.SetEventObject(window.get());
      // The two kinds of preview need opposite orders. The wind rose's is modal, so its handling
      // is registered before the event is sent; the charts' is an ordinary frame, which is looked
      // for once the event has returned.
      if(Is<TWindroseForm>(window.get()))
      {
         // The program's own preview window, shown modally: its Print.
         bool pressed = false;
         modal.Expect([&](wxDialog &shown) {
            auto *const preview = dynamic_cast<TPreviewForm *>(&shown);
            // A failed assertion here leaves the lambda and not the test. The flag pressed then
            // stays false and fails the check after the event.
            ASSERT_NE(preview, nullptr);
            testsupport::pump_wx_until([&] { return preview->IsShownOnScreen(); });
            {
               // Must exist before Print is clicked, as the print dialog appears during that
               // click. The braces end it before the preview is closed.
               testsupport::DialogAnswers answers;
               answers.PrintToFile(printed);
               testsupport::click(preview->PrintButton);
            }
            pressed = true;
            testsupport::click(preview->CloseButton);
         });
         window->GetEventHandler()->ProcessEvent(print);
         EXPECT_TRUE(pressed);
      }
      else
      {
         // The charts' preview frame: the Print of its page navigator.
         window->GetEventHandler()->ProcessEvent(print);
         wxPreviewFrame *preview = nullptr;
         for(wxWindow *const shown: wxTopLevelWindows)
            if(auto *const frame = dynamic_cast<wxPreviewFrame *>(shown))
               preview = frame;
         ASSERT_NE(preview, nullptr);
         ASSERT_TRUE(testsupport::pump_wx_until([&] { return preview->IsShownOnScreen(); }));
         {
            testsupport::DialogAnswers answers;
            answers.PrintToFile(printed);
            // Sent to the control bar, which handles wxID_PREVIEW_PRINT itself, so no button has
            // to be found.
            wxCommandEvent press(wxEVT_BUTTON, wxID_PREVIEW_PRINT);
            preview->GetControlBar()->GetEventHandler()->ProcessEvent(press);
         }
         // The frame is pumped away before the printer it prints through is unset and the locals
         // behind that printer end.
         wxWeakRef<wxPreviewFrame> gone(preview);
         preview->Close(true);
         testsupport::pump_wx_until([&] { return !gone; });
      }
      // Both settings outlast the test, and the printer is a local, so its address must not stay
      // registered.
      SetPreviewFormFactory({});
      SetViewPrinter(nullptr);

      ASSERT_TRUE(std::filesystem::exists(printed));
      EXPECT_EQ(testsupport::printed_page_count(printed), 1);
      wxImage const page = testsupport::printed_picture(printed, 1, APP_SCREENSHOT_DIR, std::string("print-graph-") + c.name + "-page1");
      // More than 2 percent of the page must be inked, so a blank page fails although the file
      // exists and has its one page.
      EXPECT_GT(testsupport::inked_share(page), 0.02) << "the chart on its page";
      EXPECT_TRUE(program.said.empty());
      window->Close(true);
      testsupport::pump_wx_until([&] { return !window; });
   }

   // The row's name becomes the end of the test's name, as in "/FFT". GoogleTest needs these names
   // to be unique and made of letters and digits.
   INSTANTIATE_TEST_SUITE_P(EachKind, GraphWindowsTest, ::testing::ValuesIn(Cases),
      [](::testing::TestParamInfo<GraphCase> const &info) { return std::string(info.param.name); });
}
