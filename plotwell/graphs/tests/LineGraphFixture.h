#ifndef PLOTWELL_GRAPHS_TESTS_LINEGRAPHFIXTURE_H
#define PLOTWELL_GRAPHS_TESTS_LINEGRAPHFIXTURE_H

#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TAxisModel.h"
#include "plotwell/graphs/TGraphModel.h"
#include "plotwell/graphs/TViewSelection.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/TBusyScope.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/TObserver.h"

#include "testsupport/plotwell/BusyLog.h"
#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/MessageRecorder.h"
#include "testsupport/plotwell/ViewStandIns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace linegraph
{
   using namespace Plotwell;
   using testsupport::plotwell::ControllerStandIn;
   using testsupport::plotwell::MemoryViewFile;

   // A line graph window: a chart and nothing more.
   struct GraphWindow: TStaticInterfacedObject, iGraphForm
   {
      void ObserverNotify(TObject *, std::uint32_t, TObserverTag) override {}
      TMessageSet GetSubscribedMessages() override { return {}; }
      void BringToFront() override {}
      void Show() override {}
      void SetStayOnTop(bool) override {}
      Chart::Chart *GetChart() override { return &chart; }
      wxWindow *GetWHandle() override { return nullptr; }
      Chart::Chart chart;
   };

   using Recorder = testsupport::plotwell::MessageRecorder;
   using testsupport::plotwell::BusyLog;

   // A file of lines rows, one a second from day 40000, whose cells hold
   // their row number unless the test says otherwise; columns 2 and 3 are
   // numbers, 4 text and 5 date-times.
   inline void ShapeFile(MemoryViewFile &file, std::uint32_t lines)
   {
      file.SetFields({"TIMESTAMP", "RECORD", "Temp", "RH", "Label", "When"});
      file.SetColumnFormat(1, cfInt);
      file.SetColumnFormat(2, cfFloat);
      file.SetColumnFormat(3, cfFloat);
      file.SetColumnFormat(4, cfString);
      file.SetColumnFormat(5, cfDateTime);
      file.SetLines(lines);
      file.first_time = 40000;
      file.time_step = 1.0 / 86400;
      file.SetTopRow(1);   // an open file's grid shows its first row
   }

   // The points that are not gaps never share a value of Y: each row's
   // value is its own, so a row twice would show.
   inline bool NoRowTwice(Chart::Series const &series)
   {
      std::set<double> seen;
      for(std::size_t i = 0; i < series.Count(); ++i)
         if(!series.IsNull(i) && !seen.insert(series.YValue(i)).second)
            return false;
      return true;
   }

   // The controller, a window and a line-graph model on file a; b is a
   // second file for graphs of two.
   struct LineGraph: testing::Test
   {
      ControllerStandIn controller;
      MemoryViewFile file{"/data/a.dat"}, other{"/data/b.dat"};
      GraphWindow window;
      iGraphModel *model = nullptr;

      LineGraph()
      {
         RefillSelectionColors();
         ResetFormatSettings();
         ShapeFile(file, 5000);
         ShapeFile(other, 3000);
         controller.files = {&file, &other};
         model = LineGraphModelCreate("Graph1", &window, &file);
         controller.graph_model = model;
      }
      ~LineGraph() override
      {
         controller.graph_model = nullptr;
         model->Release();
         // The window leaves the file as the program's does when it goes.
         file.UnSubscribe(&window);
         ResetFormatSettings();
      }

      // A permanent column selection of the file, added to the model.
      iViewSelection *Add(MemoryViewFile &of, std::int32_t column, std::uint32_t start, std::uint32_t stop,
         TSelectionType type = stColumnSegment)
      {
         iViewSelection *const selection = model->NewSelection(&of, static_cast<std::uint32_t>(column), start, stop);
         selection->SetSelectionType(type);
         selection->SetName("Sel" + std::to_string(++made));
         model->AddSelection(selection);
         return selection;
      }

      TAxisModel &AxisOf(iViewSelection *selection)
      {
         return dynamic_cast<TAxisModel &>(*selection->GetAxisModel());
      }

      static std::vector<double> Xs(Chart::Series const &series)
      {
         std::vector<double> xs;
         for(std::size_t i = 0; i < series.Count(); ++i)
            xs.push_back(series.XValue(i));
         return xs;
      }

      int made = 0;
   };
}

#endif
