// Each graph kind opened from the main window's commands over a table of a
// generated file of process outputs, as a user opens it.
#include "plotwell/app/wx/tests/gui/DrawnData.h"
#include "plotwell/app/wx/tests/gui/ProgramWindows.h"
#include "plotwell/app/wx/tests/gui/SetupAnswers.h"

#include "plotwell/graphs/ColorStack.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/widgets/ViewGridModel.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"

#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/ToolkitComplaints.h"
#include "testsupport/wx/WindowManager.h"

#include "tools/datagen/Toa5Writer.h"

#include <wx/weakref.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using namespace mainform_tests;
   using Id = TMainForm;

   std::string const XYWarning = "You must make at least two valid column selections of at least three or more "
                                 "records before an XY Plot can be created.";
   // The generated file's value columns: the wind speed and its direction.
   std::int32_t const SpeedColumn = 2, DirectionColumn = 4;
   std::uint32_t const Records = 96;

   struct KindCase
   {
      char const *name;
      int command;
      std::string caption;
      // The set-up dialog's title; none: the grid's selections make the graph.
      char const *dialog;
      // The grid's selections before the command: whole columns.
      std::vector<std::int32_t> columns;
   };

   void PrintTo(KindCase const &c, std::ostream *out)
   {
      *out << c.name;
   }

   KindCase const Kinds[] = {
      {"LineGraph", Id::idNewLineGraph, "Graph1", nullptr, {SpeedColumn}},
      {"XYPlot", Id::idNewXYPlot, "XY Plot1", nullptr, {SpeedColumn, DirectionColumn}},
      {"Histogram", Id::idNewHistogram, "Histogram1", "Histogram Setup", {}},
      {"FFT", Id::idNewFFT, "FFT1", "Fast Fourier Transform Setup", {}},
      {"Rainflow", Id::idNewRainflow, "Rainflow1", "Rainflow Setup", {}},
      {"WindRose", Id::idNewWindRose, "Windrose1 - outputs.dat", "Wind Rose Selection", {}},
   };

   struct DesktopDisplay
   {
      testsupport::WindowManager manager;
   };

   // The program's windows over a table of ten-minute process outputs.
   struct GraphKindsTest: DesktopDisplay, ProgramWindows, ::testing::Test
   {
      testsupport::ModalAnswers modal;
      TMDIChild *table = nullptr;

      void SetUp() override
      {
         RefillSelectionColors();
         Datagen::Toa5Options options;
         options.process_outputs = true;
         options.lines = Records;
         options.interval_seconds = 600;
         std::string path = Path("outputs.dat");
         Datagen::write_toa5(path, options);
         frame->CreateMDIChild(path, vmGrid);
         table = dynamic_cast<TMDIChild *>(frame->ActiveViewForm());
         ASSERT_NE(table, nullptr);
         Loaded(*table);
         frame->UpdateButtons();
      }

      // Whole columns selected in the grid, as the user drags them. With
      // another graph chosen they would go to it: "None" is chosen first.
      void SelectColumns(std::vector<std::int32_t> const &columns)
      {
         if(columns.empty())
            return;
         if(frame->GraphComboBox->GetCount() > 0)
         {
            frame->GraphComboBox->SetSelection(0);
            testsupport::click(frame->GraphComboBox, wxEVT_CHOICE);
         }
         iSelectionHolder *const grid = table->QelViewGrid->Model().GetSelectionHolder();
         ASSERT_NE(grid, nullptr);
         for(std::int32_t column: columns)
            grid->AddSelection(
               grid->NewSelection(table->GetViewFile(), static_cast<std::uint32_t>(column), 1, Records));
         testsupport::pump_wx();
         frame->UpdateButtons();
      }

      // The set-up dialog answered with OK as it offers itself.
      void AnswerSetup(char const *title, bool &seen)
      {
         modal.Expect([title, &seen](wxDialog &shown) {
            EXPECT_EQ(shown.GetTitle(), title);
            seen = true;
            EXPECT_TRUE(AnswerSetupWithOk(shown)) << "not a set-up dialog";
         });
      }

      // The kind's window, opened by its command as the case says.
      TGraphFormBase *Open(KindCase const &c)
      {
         SelectColumns(c.columns);
         bool seen = false;
         if(c.dialog != nullptr)
            AnswerSetup(c.dialog, seen);
         Press(c.command);
         EXPECT_EQ(seen, c.dialog != nullptr);
         return GraphWindow(c.caption);
      }
   };

   // The share of pure black pixels: the screen where nothing painted yet
   // is black, where text and lines are only a little of it.
   double BlackShare(wxImage const &picture)
   {
      std::size_t black = 0;
      std::size_t const pixels = static_cast<std::size_t>(picture.GetWidth()) * picture.GetHeight();
      unsigned char const *const rgb = picture.GetData();
      for(std::size_t k = 0; k < pixels; ++k)
         black += rgb[3 * k] == 0 && rgb[3 * k + 1] == 0 && rgb[3 * k + 2] == 0;
      return pixels == 0 ? 1.0 : static_cast<double>(black) / static_cast<double>(pixels);
   }

   struct EachKind: GraphKindsTest, ::testing::WithParamInterface<KindCase>
   {
   };

   TEST_P(EachKind, ItsCommandOnTheTableOpensItsWindowWithDataDrawn)
   {
      KindCase const &c = GetParam();
      testsupport::ToolkitComplaints complaints;
      wxWeakRef<TGraphFormBase> window = Open(c);
      ASSERT_TRUE(window) << c.caption;
      iBaseGraphModel *const model = controller->GetGraphModel();
      ASSERT_NE(model, nullptr);
      EXPECT_EQ(model->GetGraphForm() != nullptr ? model->GetGraphForm()->GetWHandle() : nullptr, window.get());
      EXPECT_FALSE(model->GetSelections().empty());
      EXPECT_EQ(GraphEntries(), (std::vector<std::string>{"None", model->GetName()})) << "the selector lists it";
      EXPECT_EQ(table->GetSelectionHolder(), nullptr);

      // The window alone at the left of the screen, the frame moved aside:
      // its picture is what the window itself shows.
      window->SetSize(0, 0, window->FromDIP(720), window->FromDIP(480));
      frame->Move(window->GetSize().GetWidth() + 16, 0);
      ASSERT_TRUE(testsupport::pump_wx_until(
         [&] { return window && !frame->GetScreenRect().Intersects(window->GetScreenRect()); }));
      wxImage picture;
      EXPECT_TRUE(testsupport::pump_wx_until([&] {
         Settle(*window);
         picture = testsupport::client_picture(*window);
         return BlackShare(picture) < 0.2;
      })) << "the whole window painted";
      EXPECT_GT(DrawnData(*window, *model), 0u) << "data drawn after the repaint";
      wxFileName::Mkdir(APP_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
      wxInitAllImageHandlers();
      EXPECT_TRUE(picture.SaveFile(
         wxString(APP_SCREENSHOT_DIR) + "/graph-kind-" + c.name + ".png", wxBITMAP_TYPE_PNG));
      EXPECT_TRUE(said.empty()) << said.front();
      EXPECT_EQ(complaints.lines(), std::vector<std::string>());
   }

   INSTANTIATE_TEST_SUITE_P(OverProcessOutputs, EachKind, ::testing::ValuesIn(Kinds),
      [](::testing::TestParamInfo<KindCase> const &info) { return std::string(info.param.name); });

   TEST_F(GraphKindsTest, NewXYPlotWarnsWithoutTwoColumnsOfNumbersAndOpensNothing)
   {
      struct Case
      {
         char const *name;
         std::vector<std::int32_t> columns;
      } const cases[] = {
         {"nothing selected", {}},
         {"one column", {SpeedColumn}},
         {"the time stamps and one column", {0, SpeedColumn}},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.name);
         SelectColumns(c.columns);
         said.clear();
         Press(Id::idNewXYPlot);
         testsupport::pump_wx();
         EXPECT_EQ(said, std::vector<std::string>{XYWarning});
         EXPECT_EQ(GraphWindowCount(), 0u);
         EXPECT_EQ(GraphEntries(), std::vector<std::string>{"None"});
         if(iSelectionHolder *const grid = table->QelViewGrid->Model().GetSelectionHolder())
            grid->ClearSelections(table->GetViewFile());
      }
   }

   TEST_F(GraphKindsTest, TheSelectorAndThePopUpListEveryKindAndClosingTheFileClosesThem)
   {
      std::vector<wxWeakRef<TGraphFormBase>> windows;
      std::vector<std::string> names{"None"};
      int number = 0;
      for(KindCase c: Kinds)
      {
         // Each window is numbered on from the last.
         ++number;
         std::string const base = c.caption.substr(0, c.caption.find('1'));
         c.caption = base + std::to_string(number) + c.caption.substr(c.caption.find('1') + 1);
         TGraphFormBase *const window = Open(c);
         ASSERT_NE(window, nullptr) << c.caption;
         windows.emplace_back(window);
         names.push_back(controller->GetGraphModel()->GetName());
      }
      EXPECT_EQ(GraphEntries(), names);
      EXPECT_EQ(names, (std::vector<std::string>{"None", "Graph1", "XY Plot2", "Histogram3", "FFT4", "Rainflow5",
                          "Windrose6"}));

      // "Add Selections to Graph" offers each graph after "None".
      table->UpdateGraphMenu();
      std::vector<std::string> offered;
      for(iBaseGraphModel *const model: table->GraphMenuModels())
         offered.push_back(model->GetName());
      EXPECT_EQ(offered, std::vector<std::string>(names.begin() + 1, names.end()));

      // Stay on top holds the chosen one, whatever its kind.
      frame->GraphComboBox->SetSelection(3);
      testsupport::click(frame->GraphComboBox, wxEVT_CHOICE);
      Press(Id::idStayOnTop);
      EXPECT_TRUE(controller->GetStayOnTop());
      EXPECT_TRUE(windows[2] && windows[2]->HasFlag(wxSTAY_ON_TOP)) << "Histogram3";
      Press(Id::idStayOnTop);
      EXPECT_FALSE(controller->GetStayOnTop());

      table->Close();
      EXPECT_TRUE(testsupport::pump_wx_until([&] {
         return std::none_of(windows.begin(), windows.end(), [](wxWeakRef<TGraphFormBase> const &w) { return bool(w); });
      })) << "the file's graphs close with it";
      EXPECT_EQ(GraphWindowCount(), 0u);
      EXPECT_EQ(GraphEntries(), std::vector<std::string>{"None"});
   }
}
