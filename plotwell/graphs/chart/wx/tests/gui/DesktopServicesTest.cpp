/*
 * Exercises the desktop side of the chart code in a running wx application: dialogs, the busy
 * cursor and progress window, fonts and system colours. The dialog tests queue replies in a
 * DialogAnswers object, call DialogRunner, which takes the next reply instead of waiting for a
 * user, and then read back what was asked. The busy tests share a fixture that installs its own
 * handler and a clock moved by hand, so long work can be played through without waiting. The font
 * and colour tests compare with what wxSystemSettings reports, so they do not depend on one theme.
 */
#include "plotwell/graphs/chart/wx/ChartPrintout.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/graphs/chart/wx/SystemColours.h"
#include "plotwell/graphs/chart/wx/WxBusyHandler.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"

#include "plotwell/graphs/chart/Colors.h"
#include "plotwell/runtime/TBusyScope.h"
#include "testsupport/HandClock.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/cmndata.h>
#include <wx/fdrepdlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <memory>
#include <string>
#include <vector>

using namespace Plotwell;
using namespace Plotwell::Chart;

namespace
{
   TEST(DialogAnswers, AnswerTheExpectedDialogsInOrder)
   {
      testsupport::DialogAnswers answers;
      DialogAnswer colour;
      colour.Accepted = true;
      colour.Colour = wxColour(1, 2, 3);
      DialogAnswer save;
      save.Accepted = true;
      save.Path = "/tmp/chart.png";
      // Replies are used up in the order queued here, so this chain must match the order of the
      // calls below: colour, message, save file, print.
      answers.Expect(DialogKind::Colour, colour).Button(wxNO).Expect(DialogKind::SaveFile, save).Cancel(DialogKind::Print);

      EXPECT_EQ(DialogRunner::PickColour(nullptr, *wxWHITE, "Series colour"), wxColour(1, 2, 3));
      EXPECT_EQ(DialogRunner::Message(nullptr, "Overwrite?", "Confirm", wxYES_NO), wxNO);
      EXPECT_EQ(DialogRunner::SaveFile(nullptr, "Export", "/tmp", "chart.png", "*.png"), "/tmp/chart.png");
      wxPrintDialogData print;
      Chart::Chart chart;
      ChartPrintout printout({&chart}, "chart");
      // The cancel reaches the caller as a result of its own, and the printout must not have been
      // laid out for nothing.
      EXPECT_EQ(DialogRunner::Print(nullptr, print, printout).Result, PrintResult::Cancelled);
      EXPECT_FALSE(printout.Prepared()) << "nothing laid out";
      // An ASSERT, because the lines after it index into the list.
      ASSERT_EQ(answers.Asked().size(), 4u);
      EXPECT_EQ(answers.Asked()[0].Title, "Series colour");
      EXPECT_EQ(answers.Asked()[1].Text, "Overwrite?");
      // For a save dialog the recorded text is the starting folder, not the proposed file name.
      EXPECT_EQ(answers.Asked()[2].Text, "/tmp");
   }

   TEST(DialogAnswers, AFindAnswerReachesTheParentAsAFindEvent)
   {
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame(new wxFrame(nullptr, wxID_ANY, "find"));
      std::string found;
      frame->Bind(wxEVT_FIND, [&](wxFindDialogEvent &event) { found = event.GetFindString().utf8_string(); });
      testsupport::DialogAnswers answers;
      DialogAnswer find;
      find.Accepted = true;
      find.FindText = "TOA5";
      find.FindFlags = wxFR_DOWN;
      answers.Expect(DialogKind::Find, find);
      wxFindReplaceData data;
      // A queued answer leaves no find window behind, so null comes back. The event has already
      // reached the frame when the call returns, which is why nothing is pumped before the check.
      EXPECT_EQ(DialogRunner::Find(frame.get(), data, "Find"), nullptr);
      EXPECT_EQ(found, "TOA5");
      // The text is also written into the caller's data, which started out empty.
      EXPECT_EQ(data.GetFindString().utf8_string(), "TOA5");
   }

   TEST(DialogAnswers, APopupMenusChoiceReachesTheWindowAsItsMenuEvent)
   {
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame(new wxFrame(nullptr, wxID_ANY, "menu"));
      std::vector<int> chosen;
      frame->Bind(wxEVT_MENU, [&](wxCommandEvent &event) { chosen.push_back(event.GetId()); });
      wxMenu menu;
      menu.Append(101, "Edit Selection");
      menu.AppendSeparator();
      menu.Append(102, "Check All");
      testsupport::DialogAnswers answers;
      // One reply for each of the three rounds: an item of the menu, no choice, and an id the menu
      // lacks. Only 102 may arrive as a menu event, yet all three menus count as asked.
      answers.Choose(102).Choose(wxID_NONE).Choose(999);
      for(int round = 0; round < 3; ++round)
         DialogRunner::PopupMenu(frame.get(), menu, wxPoint(10, 10));
      EXPECT_EQ(chosen, std::vector<int>{102}) << "closed without a choice, and an item the menu has not";
      ASSERT_EQ(answers.Asked().size(), 3u);
      EXPECT_EQ(answers.Asked()[0].Kind, DialogKind::Menu);
      // The recorded text holds each label followed by a line break; the separator adds nothing.
      EXPECT_EQ(answers.Asked()[0].Text, "Edit Selection\nCheck All\n");
   }

   TEST(DialogAnswers, AnUnexpectedDialogFailsAndIsCancelled)
   {
      // The macro wants exactly one failure with this text in it, so the nullopt check inside must
      // itself pass. With nothing queued, the dialog is reported and then treated as cancelled.
      // The title was left out of the call, hence the empty quotes.
      EXPECT_NONFATAL_FAILURE(
         {
            testsupport::DialogAnswers answers;
            EXPECT_EQ(DialogRunner::PickColour(nullptr, *wxRED), std::nullopt);
         },
         "the colour dialog \"\" came unexpected");
      // A reply of the wrong kind is not handed over. As a second failure would break the macro,
      // the font reply must not be reported again as unused when the block ends.
      EXPECT_NONFATAL_FAILURE(
         {
            testsupport::DialogAnswers answers;
            answers.Accept(DialogKind::Font);
            EXPECT_EQ(DialogRunner::OpenFile(nullptr, "Open", "/", "*"), std::nullopt);
         },
         "the open file dialog came where the font dialog was expected");
      // No dialog is opened here, so the failure comes from the destructor of answers. The object
      // therefore has to live inside the block that the macro watches.
      EXPECT_NONFATAL_FAILURE(
         {
            testsupport::DialogAnswers answers;
            answers.Accept(DialogKind::PageSetup);
         },
         "left unused");
   }

   // Puts a WxBusyHandler in place for one test and restores the former handler afterwards.
   // Members are built in the order declared, so the clock is ready before the handler, and the
   // handler before its address is passed on to initialise previous.
   class BusyProgress: public ::testing::Test
   {
   protected:
      BusyProgress(): previous(SetBusyHandler(&handler)) {}
      ~BusyProgress() override { SetBusyHandler(previous); }

      // Steps a scope through the given time, checking at every step
      // whether the progress window shows; returns whether it ever did.
      bool run_for(std::uint32_t milliseconds, std::uint32_t step)
      {
         bool shown = false;
         {
            // The scope's total equals the milliseconds, so one unit of progress is one
            // millisecond; that is why the window's value can be compared with the loop's time.
            TBusyScope scope("Reading the file", milliseconds);
            EXPECT_TRUE(wxIsBusy());
            for(std::uint32_t at = step; at <= milliseconds; at += step)
            {
               // Time moves before the step, so that the step already sees the new time.
               clock.advance(step);
               scope.Step(at);
               if(wxProgressDialog *dialog = handler.Progress())
               {
                  shown = true;
                  EXPECT_TRUE(dialog->IsShown());
                  EXPECT_EQ(dialog->GetValue(), static_cast<int>(at));
                  EXPECT_EQ(dialog->GetMessage().utf8_string(), "Reading the file");
               }
               testsupport::pump_wx();
            }
         }
         // Checked after the inner block, because it is the end of the scope that takes the window
         // and the busy cursor away.
         EXPECT_EQ(handler.Progress(), nullptr);
         EXPECT_FALSE(wxIsBusy());
         return shown;
      }

      // Declared before the ScopedClock that refers to it, and so destroyed after it.
      testsupport::HandClock clock;
      platform::ScopedClock scoped{clock};
      WxBusyHandler handler;
      iBusyHandler *previous;
   };

   TEST_F(BusyProgress, LongWorkShowsTheProgressWindowAfterHalfASecond)
   {
      // Twenty steps of 100 ms run well past the half second.
      EXPECT_TRUE(run_for(2000, 100));
   }

   TEST_F(BusyProgress, ShortWorkShowsOnlyTheBusyCursor)
   {
      // Ten steps of 10 ms end at 100 ms, long before the window is due.
      EXPECT_FALSE(run_for(100, 10));
   }

   // A question to the user hides the cursor and the progress window of
   // the work that waits; the work's own time counts again from the resume.
   TEST_F(BusyProgress, APauseShowsTheNormalCursorAndNoProgressUntilTheResume)
   {
      {
         TBusyScope scope("Opening", 1000);
         // 600 ms is past the half second, so the next step brings up the window the pause then
         // has to hide.
         clock.advance(600);
         scope.Step(100);
         ASSERT_NE(handler.Progress(), nullptr);
         {
            TBusyPause const asking;
            EXPECT_FALSE(wxIsBusy());
            EXPECT_FALSE(handler.Progress()->IsShown());
            // Declared after the pause and so destroyed before it: when the pause ends, only the
            // outer scope is left to get its cursor and window back.
            TBusyScope inner("Connecting");
            EXPECT_FALSE(wxIsBusy()) << "a scope begun meanwhile waits too";
            // A step during the pause must not bring the window back. The handler still keeps the
            // window, merely hidden, so Progress() can be dereferenced here.
            scope.Step(200);
            EXPECT_FALSE(handler.Progress()->IsShown());
         }
         EXPECT_TRUE(wxIsBusy());
         EXPECT_TRUE(handler.Progress()->IsShown());
      }
      EXPECT_FALSE(wxIsBusy());
      {
         TBusyScope scope("Connecting", 1000);
         {
            TBusyPause const asking;
            // Were these 5000 ms counted as work, the step after the pause would open the window.
            clock.advance(5000);
         }
         scope.Step(10);
         EXPECT_EQ(handler.Progress(), nullptr) << "the user's time is not the work's";
      }
      EXPECT_FALSE(wxIsBusy());
   }

   // Work on another thread can be stopped: its progress window has a
   // Cancel, and a press is told; other work's has none.
   TEST_F(BusyProgress, WorkThatCanStopOffersCancelAndAPressIsTold)
   {
      for(bool const can_stop: {true, false})
      {
         TBusyScope scope("Finding arrays", 1000);
         if(can_stop)
            scope.AllowCancel();
         clock.advance(600);
         scope.Step(100);
         ASSERT_NE(handler.Progress(), nullptr);
         testsupport::pump_wx();
         auto *const cancel = dynamic_cast<wxButton *>(handler.Progress()->FindWindow(wxID_CANCEL));
         // A missing button and a hidden one both count as offering no Cancel.
         EXPECT_EQ(cancel != nullptr && cancel->IsShown(), can_stop);
         // In the second round this also shows that the press of the first round has not carried
         // over.
         EXPECT_FALSE(scope.Cancelled());
         // Leaves the round without a click when there is no button to press, so click never gets
         // a null pointer.
         if(cancel == nullptr || !can_stop)
            continue;
         testsupport::click(cancel);
         EXPECT_TRUE(scope.Cancelled());
      }
      TBusyScope next("Reading rows", 1000);
      EXPECT_FALSE(next.Cancelled()) << "a Cancel ends with its work";
   }

   TEST(ChartFonts, TheChartsFaceNamesBecomeTheDesktopsFaces)
   {
      wxFont const gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
      // Both names are expected to give the desktop's own GUI face, while size and weight still
      // come from the spec.
      for(char const *name: {"Tahoma", "MS Sans Serif"})
      {
         FontSpec spec;
         spec.Name = name;
         spec.Size = 11;
         spec.Bold = true;
         wxFont const font = WxFont(spec);
         EXPECT_EQ(font.GetFaceName(), gui.GetFaceName()) << name;
         EXPECT_EQ(font.GetPointSize(), 11) << name;
         EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD) << name;
      }
      // No size is set, so the 8 points expected below are what a spec gets by default. The face
      // name is not compared, only that the font has a fixed width, since the desktop may supply
      // another face for this name.
      FontSpec mono;
      mono.Name = "Courier New";
      mono.Italic = true;
      wxFont const font = WxFont(mono);
      EXPECT_TRUE(font.IsFixedWidth());
      EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_ITALIC);
      EXPECT_EQ(font.GetPointSize(), 8);
   }

   TEST(SystemColours, TheTableTakesTheDesktopThemesColours)
   {
      // Changes a table that outlives this test, so the reset at the end has to be reached; the
      // checks between are EXPECTs, which do not return early.
      LoadSystemColours();
      // Each pair ties an index of the table to the wx colour it must have been loaded from.
      for(auto [index, which]: {std::pair{15, wxSYS_COLOUR_BTNFACE}, std::pair{5, wxSYS_COLOUR_WINDOW},
             std::pair{8, wxSYS_COLOUR_WINDOWTEXT}, std::pair{13, wxSYS_COLOUR_HIGHLIGHT}})
      {
         wxColour const theme = wxSystemSettings::GetColour(which);
         EXPECT_EQ(ColorToRGB(SystemColor(index)), RGBColor(theme.Red(), theme.Green(), theme.Blue())) << index;
      }
      ActiveStyleColours const style = ActiveStyle();
      EXPECT_EQ(style.Panel, ColorToRGB(clBtnFace));
      // The shades depend on the theme, so the check is only that the two ends differ and a
      // gradient can be seen.
      EXPECT_NE(style.ToolBarGradientBase, style.ToolBarGradientEnd);
      ResetSystemColors();
   }
}
