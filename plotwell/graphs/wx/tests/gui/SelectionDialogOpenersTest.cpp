/*
 * Drives a real FFT or histogram window through its toolbar event and panel buttons, answers the
 * modal dialogs that open, and checks both what they show and what they leave in the model. The
 * fixture registers the dialogs, and Open then builds a file, a window and a model that know each
 * other. An answer has to be queued with modal.Expect before the click that opens its dialog,
 * since that click does not return until the dialog has closed. Steps build on each other: the
 * selection made by the setup is the one the properties dialog edits next.
 */
#include "plotwell/graphs/wx/SelectionDialogOpeners.h"

#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TBaseGraphModel.h"
#include "plotwell/graphs/wx/FFTForm.h"
#include "plotwell/graphs/wx/FFTSelectionForm.h"
#include "plotwell/graphs/wx/FFTSelectionPanel.h"
#include "plotwell/graphs/wx/ProcessSelectorForm.h"

#include "testsupport/plotwell/MessageServicesFixture.h"
#include "testsupport/plotwell/OutputColumns.h"
#include "testsupport/plotwell/ViewStandIns.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::click;
   using testsupport::plotwell::MemoryViewFile;

   // An FFT or histogram window over a file of two outputs of its kind, with
   // the program's dialogs registered.
   struct RegisteredDialogsTest: testsupport::plotwell::MessageServicesFixture
   {
      testsupport::ModalAnswers modal;
      testsupport::plotwell::ControllerStandIn controller;
      MemoryViewFile file{"/data/spectra.dat"};
      // A weak reference turns null if wx destroys the window first, so the delete in the
      // destructor then does nothing instead of freeing it twice.
      wxWeakRef<TFFTForm> form;
      iBaseGraphModel *model = nullptr;

      RegisteredDialogsTest()
      {
         RefillSelectionColors();
         RegisterSelectionDialogs();
      }
      ~RegisteredDialogsTest() override
      {
         UnregisterSelectionDialogs();
         delete form.get();
         controller.graph_model = nullptr;
      }

      void Open(TProcessType type)
      {
         // The last field of the FFT text is the output option: 0 makes the first output complex,
         // which the "Real" page title below depends on. With six columns in the first output, the
         // second one starts at column 8.
         char const *const first = type == ptFFT ? "FFT,4,0.01,0" : "Hst,6,1,0,60";
         char const *const second = type == ptFFT ? "FFT,8,0.01,1" : "Hst,5,1,0,50";
         testsupport::plotwell::SetOutputFields(file, {{"First", first, 6}, {"Second", second, 5}});
         file.SetLines(30);
         file.SetTopRow(1);
         controller.files = {&file};
         controller.active = &file;
         form = new TFFTForm(nullptr);
         // Window and model each keep a graph type of their own, so both get the same argument
         // here and below.
         form->SetGraphType(type);
         model = GraphModelCreate(type == ptFFT ? "FFT1" : "Histogram1", form.get(), &file);
         model->SetGraphType(type);
         model->SetSeriesType(type == ptFFT ? stBar : stHistogram);
         model->Subscribe(form.get());
         controller.graph_model = model;
         form->SetViewFile(&file);
         form->SetGraphModel(model);
         form->Show(true);
         testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); });
      }
   };

   TEST_F(RegisteredDialogsTest, ModifySelectionOpensTheFFTSetupAndEditItsSelectionProperties)
   {
      Open(ptFFT);
      modal.Expect([&](wxDialog &dialog) {
         EXPECT_EQ(dialog.GetTitle(), "Fast Fourier Transform Setup");
         auto &setup = dynamic_cast<TProcessSelectorForm &>(dialog);
         EXPECT_EQ(setup.ComboBox->GetCount(), 2u);
         click(setup.OkButton);
      });
      wxCommandEvent modify(wxEVT_TOOL, TFFTForm::FFTInfoButton);
      form->GetEventHandler()->ProcessEvent(modify);
      // Stops the test when the list is empty, because front() on an empty vector is undefined.
      ASSERT_EQ(model->GetSelections().size(), 1u) << "the setup made the first output's selection";
      iViewSelection *const selection = model->GetSelections().front().get();
      EXPECT_NE(selection->GetSeries(), nullptr) << "the window drew it";

      modal.Expect([&](wxDialog &dialog) {
         auto &properties = dynamic_cast<TFFTSelectionForm &>(dialog);
         EXPECT_EQ(properties.GetViewSelection(), selection);
         EXPECT_EQ(properties.PageControl->GetPageText(1), "Real") << "a complex output";
         click(properties.CancelButton);
      });
      click(form->FFTSelectionPanel1->EditButton);

      // New copies the selection and opens the setup for the copy.
      modal.Expect([&](wxDialog &dialog) {
         auto &setup = dynamic_cast<TProcessSelectorForm &>(dialog);
         EXPECT_TRUE(setup.Logic().GetNameSelection());
         // Setting a wxChoice from code sends no event, so the choice event has to follow for the
         // form to notice the second output.
         setup.ComboBox->SetSelection(1);
         click(setup.ComboBox, wxEVT_CHOICE);
         click(setup.OkButton);
      });
      click(form->FFTSelectionPanel1->NewButton);
      ASSERT_EQ(model->GetSelections().size(), 2u);
      EXPECT_EQ(model->GetSelectedSelection()->GetStartColumn(), 8u) << "the copy moved to the second output";
      // Setup, properties and the setup for the copy make three; a dialog too many or too few
      // shows up here.
      EXPECT_EQ(modal.Shown(), 3);
   }

   TEST_F(RegisteredDialogsTest, AHistogramWindowOpensTheHistogramSetup)
   {
      Open(ptHistogram);
      modal.Expect([&](wxDialog &dialog) {
         EXPECT_EQ(dialog.GetTitle(), "Histogram Setup");
         click(dynamic_cast<TProcessSelectorForm &>(dialog).OkButton);
      });
      wxCommandEvent modify(wxEVT_TOOL, TFFTForm::FFTInfoButton);
      form->GetEventHandler()->ProcessEvent(modify);
      ASSERT_EQ(model->GetSelections().size(), 1u);
      modal.Expect([&](wxDialog &dialog) {
         auto &properties = dynamic_cast<TFFTSelectionForm &>(dialog);
         // The complex FFT output has four pages, with a value axis page for each of its two
         // plots.
         EXPECT_EQ(properties.PageControl->GetPageCount(), 3u) << "a histogram has no second plot";
         click(properties.OkButton);
      });
      click(form->FFTSelectionPanel1->EditButton);
      EXPECT_EQ(modal.Shown(), 2);
   }
}
