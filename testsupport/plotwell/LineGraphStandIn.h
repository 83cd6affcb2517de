/*
 * Gives a test a line-graph model that runs on an in-memory file and a bare form. The constructor
 * fills in the file, makes the model on the form and file, and hands both file and model to the
 * controller; Add then puts column selections on the model. Selection colours and format settings
 * live outside the object, so both are set afresh at the start, and the format settings again at
 * the end.
 */
#ifndef TESTSUPPORT_PLOTWELL_LINEGRAPHSTANDIN_H
#define TESTSUPPORT_PLOTWELL_LINEGRAPHSTANDIN_H

#include "plotwell/interfaces/iGraphForm.h"
#include "plotwell/interfaces/iGraphModel.h"
#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TGraphModel.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"

#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/ViewStandIns.h"

#include <cstdint>
#include <string>

namespace testsupport::plotwell
{
   // A graph window: a chart and nothing more. A test that shows a chart
   // gives it as shown, and the window it draws in as the handle.
   struct GraphFormStandIn: Plotwell::TStaticInterfacedObject, Plotwell::iGraphForm
   {
      void ObserverNotify(Plotwell::TObject *, std::uint32_t, Plotwell::TObserverTag) override {}
      Plotwell::TMessageSet GetSubscribedMessages() override { return {}; }
      void BringToFront() override {}
      void Show() override {}
      void SetStayOnTop(bool) override {}
      // A chart given by the test wins over the form's own; the form does not own it, so it must
      // outlive its use here.
      Plotwell::Chart::Chart *GetChart() override { return shown != nullptr ? shown : &chart; }
      wxWindow *GetWHandle() override { return handle; }
      Plotwell::Chart::Chart chart;
      Plotwell::Chart::Chart *shown = nullptr;
      wxWindow *handle = nullptr;
   };

   // The controller, a graph form and a line-graph model on one file of
   // lines rows, one a second; columns 2 and 3 are numbers, 4 text.
   struct LineGraphStandIn
   {
      ControllerStandIn controller;
      MemoryViewFile file{"/data/a.dat"};
      GraphFormStandIn form;
      Plotwell::iGraphModel *model = nullptr;
      int made = 0;

      explicit LineGraphStandIn(std::uint32_t lines = 100, Plotwell::Chart::Chart *shown = nullptr,
         wxWindow *handle = nullptr)
      {
         form.shown = shown;
         form.handle = handle;
         Plotwell::RefillSelectionColors();
         Plotwell::ResetFormatSettings();
         file.SetFields({"TIMESTAMP", "RECORD", "Temp", "RH", "Label"});
         file.SetColumnFormat(1, Plotwell::cfInt);
         file.SetColumnFormat(2, Plotwell::cfFloat);
         file.SetColumnFormat(3, Plotwell::cfFloat);
         file.SetColumnFormat(4, Plotwell::cfString);
         file.SetLines(lines);
         file.first_time = 40000;
         // Time stamps count in days, so this is one second: row 1 is at 40000 and row 61 at 40000
         // + 60/86400, a minute later.
         file.time_step = 1.0 / 86400;
         file.SetTopRow(1);
         controller.files = {&file};
         model = Plotwell::LineGraphModelCreate("Graph1", &form, &file);
         controller.graph_model = model;
      }
      ~LineGraphStandIn()
      {
         // The controller lets go first, so it is not left pointing at a released model.
         controller.graph_model = nullptr;
         model->Release();
         // Members are destroyed in reverse order, form before file, so a subscription left here
         // would have the file notify a destroyed form as it goes.
         file.UnSubscribe(&form);
         Plotwell::ResetFormatSettings();
      }
      // A copy would release the same model twice.
      LineGraphStandIn(LineGraphStandIn const &) = delete;
      LineGraphStandIn &operator=(LineGraphStandIn const &) = delete;

      // A column selection of the file, named, added to the model.
      Plotwell::iViewSelection *Add(std::int32_t column, std::uint32_t start, std::uint32_t stop,
         std::string name = {}, Plotwell::TSelectionType type = Plotwell::stColumnSegment)
      {
         Plotwell::iViewSelection *const selection =
            model->NewSelection(&file, static_cast<std::uint32_t>(column), start, stop);
         selection->SetSelectionType(type);
         // The count rises only for unnamed selections: adding unnamed, "X", unnamed gives Sel1,
         // X, Sel2.
         selection->SetName(name.empty() ? "Sel" + std::to_string(++made) : name);
         model->AddSelection(selection);
         return selection;
      }
   };
}

#endif
