#ifndef PLOTWELL_GRAPHS_TESTS_GRAPHFORMFIXTURE_H
#define PLOTWELL_GRAPHS_TESTS_GRAPHFORMFIXTURE_H

#include "LineGraphFixture.h"

#include "plotwell/graphs/GraphFormLogic.h"

#include "testsupport/plotwell/MessageServicesFixture.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace graphform
{
   using namespace Plotwell;
   using linegraph::MemoryViewFile;
   using linegraph::ShapeFile;

   // A line graph window without a toolkit: the logic with its chart and
   // tools, the model's notifications handed to it, and a view that keeps
   // what it is told and answers as the test says.
   struct FakeGraphWindow: TStaticInterfacedObject, iGraphForm, iGraphFormView
   {
      Chart::Chart chart;
      Chart::CursorTool cursor{chart};
      Chart::ZoomPanTool zoom{chart};
      TGraphFormLogic logic{*this, chart, cursor, zoom};

      FakeGraphWindow() { chart.SetSize(800, 600); }

      // iObserver
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override
      {
         heard.push_back(ObsMessage);
         logic.ObserverNotify(Sender, ObsMessage, tag);
      }
      TMessageSet GetSubscribedMessages() override { return logic.GetSubscribedMessages(); }

      // iGraphForm
      void BringToFront() override {}
      void Show() override {}
      void SetStayOnTop(bool) override {}
      Chart::Chart *GetChart() override { return &chart; }
      wxWindow *GetWHandle() override { return nullptr; }

      // iGraphFormView
      void Changed(TGraphViewPart part) override { ++changed[part]; }
      void ModelAttached(iGraphModel *model) override { attached = model; }
      bool AskExcessiveRecords(std::string const &text) override
      {
         asked.push_back(text);
         return ask ? ask(text) : true;
      }
      void ProcessMessages() override
      {
         ++processed;
         if(on_process)
            on_process();
      }
      void FocusScrollBar() override { ++scroll_bar_focused; }
      bool IntervalPickerFocused() override { return picker_focused; }
      bool EditFieldFocused() override { return picker_focused || records_focused; }
      TChartPoint MousePosition() override { return mouse; }
      void HideForm() override { ++hidden; }
      void ShowForm() override { ++shown; }
      void CloseForm() override { ++closed; }

      std::vector<std::uint32_t> heard;
      std::map<TGraphViewPart, int> changed;
      iGraphModel *attached = nullptr;
      std::function<bool(std::string const &)> ask;
      std::vector<std::string> asked;
      std::function<void()> on_process;
      int processed = 0, scroll_bar_focused = 0, hidden = 0, shown = 0, closed = 0;
      bool picker_focused = false, records_focused = false;
      TChartPoint mouse;
   };

   // The controller, the window and a line-graph model on file a (5000
   // rows, one a second) and file b (3000 rows, two seconds apart); the
   // message services run on a hand clock.
   struct GraphForm: testsupport::plotwell::MessageServicesFixture
   {
      linegraph::ControllerStandIn controller;
      MemoryViewFile file{"/data/a.dat"}, other{"/data/b.dat"};
      FakeGraphWindow window;
      iGraphModel *model = nullptr;
      int made = 0;

      explicit GraphForm(std::uint32_t lines = 5000, std::uint32_t other_lines = 3000)
      {
         RefillSelectionColors();
         ResetFormatSettings();
         ShapeFile(file, lines);
         ShapeFile(other, other_lines);
         other.time_step = 2.0 / 86400;
         controller.files = {&file, &other};
         model = LineGraphModelCreate("Graph1", &window, &file);
         controller.graph_model = model;
         window.logic.SetGraphModel(model);
      }
      ~GraphForm() override
      {
         window.logic.BeginClose();
         controller.graph_model = nullptr;
         model->UnSubscribe(&window);
         model->Release();
         file.UnSubscribe(&window);
         other.UnSubscribe(&window);
         ResetFormatSettings();
      }

      TGraphFormLogic &logic() { return window.logic; }

      // A column selection of the file, named, added to the model.
      iViewSelection *Add(MemoryViewFile &of, std::int32_t column, std::uint32_t start, std::uint32_t stop,
         TSelectionType type = stColumnSegment)
      {
         if(&of != &file)
            of.Subscribe(&window);
         iViewSelection *const selection = model->NewSelection(&of, static_cast<std::uint32_t>(column), start, stop);
         selection->SetSelectionType(type);
         selection->SetName("Sel" + std::to_string(++made));
         model->AddSelection(selection);
         return selection;
      }

      // The y of a band's middle: the per cent of the plot's height the
      // selection's value axis spans.
      int MiddleOf(iViewSelection *selection)
      {
         Chart::PlotRectangle const plot = window.chart.PlotRect();
         Chart::Axis const &axis = *selection->GetAxis();
         double const middle = (axis.StartPosition.Get() + axis.EndPosition.Get()) / 2;
         return plot.Top + static_cast<int>(middle * plot.Height() / 100);
      }

      // The user draws a zoom rectangle.
      void Zoom(int x0, int y0, int x1, int y1)
      {
         window.zoom.LeftDown(x0, y0);
         window.zoom.LeftMove(x1, y1);
         window.zoom.LeftUp(x1, y1);
      }
   };
}

#endif
