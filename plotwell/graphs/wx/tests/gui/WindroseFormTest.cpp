/*
 * Tests the wind rose window with its graph model, its selector dialog, its export and its print
 * preview. Open makes the model and the form and subscribes the form to the model, so a change to
 * the model's selections reaches the rose. Tests make such changes through the selector or on the
 * model directly, then read the rose's counts and units. The help viewer and the preview factory
 * are hooks outside the fixture, which its destructor empties.
 */
#include "plotwell/graphs/wx/WindroseForm.h"

#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TBaseGraphModel.h"
#include "plotwell/graphs/chart/wx/ChartPicture.h"
#include "plotwell/graphs/wx/PreviewFormFactory.h"
#include "plotwell/graphs/wx/WindRose.h"
#include "plotwell/graphs/wx/WindroseSelectorForm.h"
#include "plotwell/runtime/wx/QelHelp.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/plotwell/MessageRecorder.h"
#include "testsupport/plotwell/MessageServicesFixture.h"
#include "testsupport/plotwell/ViewStandIns.h"
#include "testsupport/plotwell/WindFile.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::plotwell::MemoryViewFile;

   // A wind rose window as the controller opens one, over a file of two
   // wind-vector outputs of 50 rows.
   struct WindroseFormTest: testsupport::plotwell::MessageServicesFixture
   {
      testsupport::ModalAnswers modal;
      testsupport::plotwell::ControllerStandIn controller;
      MemoryViewFile file{"/data/mast/wind.dat"};
      // Turns null when the window is destroyed, so a test may delete the form itself and the
      // destructor's delete then does nothing.
      wxWeakRef<TWindroseForm> form;
      iBaseGraphModel *model = nullptr;
      std::vector<std::int32_t> help;

      WindroseFormTest()
      {
         RefillSelectionColors();
         testsupport::plotwell::MakeWindFile(file);
         file.SetTopRow(1);
         controller.files = {&file};
         controller.active = &file;
         // Keeps just the context number of each help call.
         SetHelpViewer([this](THelpCommand, std::int32_t context, std::string const &) { help.push_back(context); });
      }
      ~WindroseFormTest() override
      {
         // The hooks go first, as they may hold references to the fixture or to a test's locals.
         // The form is then deleted while the file and the controller, both members, still exist.
         SetHelpViewer({});
         SetPreviewFormFactory({});
         delete form.get();
         controller.graph_model = nullptr;
      }

      // Called by each test and not by the constructor, so that a test can change the file first
      // or open several windows in turn.
      void Open()
      {
         auto *const made = new TBaseGraphModel(&file);
         made->SetGraphType(ptWindVector);
         model = made;
         form = new TWindroseForm;
         model->SetGraphForm(form.get());
         // Subscribed before any selection exists, so the form hears of the first one added.
         model->Subscribe(form.get());
         form->SetGraphModel(model);
         form->Show();
         testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); });
      }

      // The selector over the model, worked by the driver until it closes.
      void RunSelector(std::function<void(TWindroseSelectorForm &)> const &driver)
      {
         // Queued before the button click, because the selector runs inside ToolButton1Click until
         // OkButtonClick closes it.
         modal.Expect([&](wxDialog &shown) {
            auto *const selector = dynamic_cast<TWindroseSelectorForm *>(&shown);
            // A failed ASSERT here, or in a driver, leaves only that lambda and not the test
            // around it.
            ASSERT_NE(selector, nullptr);
            testsupport::pump_wx_until([&] { return selector->IsShownOnScreen(); });
            // Handles what showing the dialog has posted, so that the driver finds it settled.
            testsupport::pump_wx();
            driver(*selector);
            selector->OkButtonClick();
         });
         form->ToolButton1Click();
      }

      static void Choose(wxChoice *list, int index)
      {
         // SetSelection sends no event, so the handler is reached by one made by hand.
         list->SetSelection(index);
         wxCommandEvent event(wxEVT_CHOICE, list->GetId());
         event.SetEventObject(list);
         event.SetInt(index);
         list->GetEventHandler()->ProcessEvent(event);
      }

      std::uint32_t Column(std::size_t index)
      {
         // at() throws for a missing selection, so a wrong count shows as a failed test and not as
         // a stray read.
         return model->GetSelections().at(index)->GetStartColumn();
      }
   };

   TEST_F(WindroseFormTest, TheSelectorMakesSpeedAndDirectionOfTheFirstOutputAndTheSecondAddsTwoMore)
   {
      Open();
      ASSERT_TRUE(model->GetSelections().empty());
      RunSelector([&](TWindroseSelectorForm &selector) {
         // The model was empty before, so both selections were made by opening the selector. Each
         // output has three columns, 2 to 4 and 5 to 7; the speed is its first and the direction
         // its last.
         ASSERT_EQ(model->GetSelections().size(), 2u);
         EXPECT_EQ(Column(0), 2u);
         EXPECT_EQ(Column(1), 4u);
         for(auto const &selection: model->GetSelections())
         {
            EXPECT_EQ(selection->GetStartRow(), 1u);
            EXPECT_EQ(selection->GetStopRow(), 50u);
            EXPECT_EQ(selection->GetSelectionType(), stColumn);
         }
         EXPECT_EQ(model->GetSelections()[0]->GetProcessType(), ptWindSpeed);
         EXPECT_EQ(model->GetSelections()[1]->GetProcessType(), ptWindDirection);
         EXPECT_EQ(selector.WindSpeedComboBox->GetCount(), 2u);
         EXPECT_EQ(selector.WindSpeedComboBox->GetSelection(), 0);
         EXPECT_EQ(selector.WindDirectionComboBox->GetSelection(), 1);
         EXPECT_EQ(selector.WindDataComboBox->GetCount(), 2u);
         EXPECT_EQ(selector.WindDataComboBox->GetString(1), "Gust_S_WVT");

         // Every field as wide as it needs, the client as drawn or more.
         wxSize const client = selector.GetClientSize();
         // FromDIP scales the drawn size to the display, so the check holds at other resolutions
         // too.
         EXPECT_GE(client.GetWidth(), selector.FromDIP(487));
         EXPECT_GE(client.GetHeight(), selector.FromDIP(279));
         for(wxWindow *field: {static_cast<wxWindow *>(selector.WindDataComboBox),
                static_cast<wxWindow *>(selector.WindSpeedComboBox), static_cast<wxWindow *>(selector.OkButton)})
            EXPECT_GE(field->GetSize().GetWidth(), field->GetBestSize().GetWidth()) << field->GetName();
         testsupport::save_picture(selector, GRAPHS_SCREENSHOT_DIR, "wind-rose-selector.png");

         // The second output appends its pair and leaves the first in place. Both columns are
         // selected now, and the speed list has grown to four entries.
         Choose(selector.WindDataComboBox, 1);
         ASSERT_EQ(model->GetSelections().size(), 4u);
         EXPECT_EQ(Column(2), 5u);
         EXPECT_EQ(Column(3), 7u);
         EXPECT_EQ(selector.WindSpeedSelection(), model->GetSelections()[2].get());
         EXPECT_EQ(selector.WindSpeedComboBox->GetCount(), 4u);
      });
      EXPECT_EQ(modal.Shown(), 1);
      // The rose shows the first speed and direction selections: all 50 rows, metric.
      EXPECT_EQ(form->WindRose->Counts().Count(), 50);
      testsupport::save_picture(*form, GRAPHS_SCREENSHOT_DIR, "wind-rose-window.png");
   }

   TEST_F(WindroseFormTest, TheRangeEditsOfTheSelectorMoveBothSelections)
   {
      Open();
      RunSelector([&](TWindroseSelectorForm &selector) {
         iViewSelection *const speed = selector.WindSpeedSelection();
         iViewSelection *const direction = selector.WindDirectionSelection();
         ASSERT_NE(direction, nullptr);
         // The edits take record numbers, one less than the row: record 9 is row 10. Both
         // selections have to move together, since a speed and a direction of the same row make
         // one observation.
         selector.BeginRecordNumberEdit->SetValue("9");
         EXPECT_EQ(speed->GetStartRow(), 10u);
         EXPECT_EQ(direction->GetStartRow(), 10u);
         // An ending record before the initial one stays as entered.
         selector.EndRecordNumberEdit->SetValue("4");
         EXPECT_EQ(speed->GetStopRow(), 5u);
         selector.EndRecordNumberEdit->SetValue("39");
         EXPECT_EQ(speed->GetStopRow(), 40u);
         // The interval counts on from the initial row: 10 + 5 = 15. Both ends belong to the
         // range, so the rose then counts 15 - 10 + 1 = 6 rows.
         selector.SelectionIntervalEdit->SetValue("5");
         EXPECT_EQ(speed->GetStopRow(), 15u);
         EXPECT_EQ(direction->GetStopRow(), 15u);
      });
      // Rows 10 to 15.
      EXPECT_EQ(form->WindRose->Counts().Count(), 6);
   }

   TEST_F(WindroseFormTest, AWindVectorSelectionDrawsWithTheUnitsOfItsSpeedColumn)
   {
      // The units are spelled in differing case, as the text of a file's speed column.
      struct Case
      {
         char const *units;
         TUnits expected;
      };
      for(Case const c: {Case{"M/s", unMetric}, Case{"mph", unStandard}, Case{"Knots", unKnots}})
      {
         // The file is refilled before Open, so that the new window and its model start from this
         // case's units.
         testsupport::plotwell::MakeWindFile(file, c.units);
         Open();
         // One block over columns 2 to 4 and rows 1 to 50, in place of separate speed and
         // direction selections.
         iViewSelection *const block = model->NewBlockSelection(&file, 2, 4, 1, 50);
         // Set before AddSelection: adding is what makes the subscribed form draw, and the block
         // must be known as a wind vector by then.
         block->SetProcessInfo(file.GetProcessFieldList().Get(0));
         model->AddSelection(block);
         EXPECT_EQ(form->WindRose->GetUnits(), c.expected) << c.units;
         EXPECT_EQ(form->WindRose->Counts().Count(), 50);
         // Closes this case's window before the next Open points form at another one.
         delete form.get();
      }
   }

   TEST_F(WindroseFormTest, ToggledTwiceTheGradientIsBackAndItsImageTen)
   {
      Open();
      // Image 10 goes with the gradient shown, 11 with it hidden.
      EXPECT_EQ(form->GradientImage(), 10);
      form->GradientButtonClick();
      EXPECT_EQ(form->GradientImage(), 11);
      EXPECT_FALSE(form->WindRose->GetShowGradient());
      form->GradientButtonClick();
      EXPECT_EQ(form->GradientImage(), 10);
      EXPECT_TRUE(form->WindRose->GetShowGradient());
      form->HelpButtonClick();
      EXPECT_EQ(help, (std::vector<std::int32_t>{500}));
   }

   TEST_F(WindroseFormTest, ExportWritesTheFileChosenByItsExtension)
   {
      Open();
      testsupport::ScratchDir dir;
      {
         // Lives in its own block, so the file chooser is replaced only for this one save.
         testsupport::DialogAnswers answers;
         testsupport::DialogAnswers::Reply save;
         save.Accepted = true;
         save.Path = (dir / "rose.JPG").string();
         answers.Expect(testsupport::DialogAnswers::Kind::SaveFile, save);
         form->SaveDataButtonClick();
         ASSERT_EQ(answers.Asked().size(), 1u);
         EXPECT_EQ(answers.Asked()[0].Title, "Save wind rose as");
      }
      // The first two bytes of a JPEG: the capitals in the extension still choose that format.
      EXPECT_EQ(testsupport::read_file(dir / "rose.JPG").substr(0, 2), "\xFF\xD8");
   }

   // A preview that keeps what the window does with it.
   struct PreviewStandIn: iPreviewForm, iPreviewPage
   {
      // Kept apart from the preview, because the window owns and destroys the preview while the
      // test still has to read what happened, freed included.
      struct Log
      {
         std::vector<Chart::RectI> painted;
         int shown = 0, clears = 0;
         bool freed = false;
         TPreviewOrientation orientation = poPortrait;
         // Runs inside ShowModal, at the point where a user would work the preview.
         std::function<void(PreviewStandIn &)> while_shown;
      };
      Log &log;
      bool showing = false;

      explicit PreviewStandIn(Log &log_): log(log_) {}
      ~PreviewStandIn() override { log.freed = true; }

      // One object plays both the preview form and its page, so calls to either end in the same
      // log.
      iPreviewPage &PPreview1() override { return *this; }
      void SetProgressTotalNumberOfPages(int) override {}
      bool IsShowing() override { return showing; }
      int ShowModal() override
      {
         ++log.shown;
         showing = true;
         if(log.while_shown)
            log.while_shown(*this);
         showing = false;
         return wxID_OK;
      }
      TPreviewOrientation GetOrientation() override { return log.orientation; }
      void SetUnits(TPreviewUnits) override {}
      void SetCanvasFont(Chart::FontSpec const &) override {}
      void SetPageSize(int, int) override {}
      void BeginDoc() override {}
      void EndDoc() override {}
      void Clear() override { ++log.clears; }
      // Units convert to themselves, so the logged rectangles are the window's own numbers.
      int ConvertX(int value) override { return value; }
      int ConvertY(int value) override { return value; }
      void PaintGraphicEx(Chart::RectI rect, std::shared_ptr<TRecordedPicture const>, bool, bool, bool) override
      {
         log.painted.push_back(rect);
      }
   };

   TEST_F(WindroseFormTest, PrintingPaintsThePortraitPageAndAnOrientationChangePaintsItAgain)
   {
      Open();
      PreviewStandIn::Log log;
      // The factory hands over ownership, and log is declared first so that it outlives each
      // preview.
      SetPreviewFormFactory([&](wxWindow *) { return std::make_unique<PreviewStandIn>(log); });
      log.while_shown = [&](PreviewStandIn &preview) {
         // The log's value changes before the call, so GetOrientation already answers landscape if
         // it is asked during the change.
         log.orientation = poLandscape;
         preview.OnOrientationChange(poLandscape);
      };
      form->PrintPreviewButtonClick();
      EXPECT_EQ(log.shown, 1);
      EXPECT_EQ(log.clears, 1);
      // Landscape swaps the two values of each corner: (50, 100) becomes (100, 50) and (800, 1000)
      // becomes (1000, 800). The single clear belongs to the second painting; without it both
      // would be in the preview.
      EXPECT_EQ(log.painted, (std::vector<Chart::RectI>{{50, 100, 800, 1000}, {100, 50, 1000, 800}}));
      EXPECT_TRUE(log.freed);
      // The flag raised for an orientation change must be down again after printing.
      EXPECT_FALSE(form->ChangingPrintOrientation());
   }

   TEST_F(WindroseFormTest, WithoutThePreviewWindowOfTheProgramPrintingDoesNothing)
   {
      Open();
      // With an empty factory the click has to return quietly, leaving the window open and the
      // flag down.
      SetPreviewFormFactory({});
      form->PrintPreviewButtonClick();
      EXPECT_FALSE(form->ChangingPrintOrientation());
      EXPECT_TRUE(form->IsShown());
   }
}
