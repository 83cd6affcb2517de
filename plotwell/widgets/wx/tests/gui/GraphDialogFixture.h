#ifndef PLOTWELL_WIDGETS_WX_TESTS_GUI_GRAPHDIALOGFIXTURE_H
#define PLOTWELL_WIDGETS_WX_TESTS_GUI_GRAPHDIALOGFIXTURE_H

#include "plotwell/interfaces/iAxisModel.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/graphs/chart/wx/ChartWindow.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/iObserver.h"
#include "plotwell/runtime/wx/QelHelp.h"

#include "EditWidgetsShots.h"
#include "testsupport/plotwell/LineGraphStandIn.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace graph_dialogs
{
   using namespace Plotwell;

   // Every message an observer of a model hears.
   struct Heard: TStaticInterfacedObject, iObserver
   {
      // The sender is dropped; message and tag are kept in the order they arrive.
      void ObserverNotify(TObject *, std::uint32_t message, TObserverTag tag) override { got.push_back({message, tag}); }
      TMessageSet GetSubscribedMessages() override { return TMessageSet::All(); }
      std::vector<testsupport::plotwell::Sent> got;
      // Keeps the order heard and any repeats: after messages 5, 7, 5 with tags a, b, c, asking
      // for 5 gives a, c.
      std::vector<TObserverTag> TagsOf(std::uint32_t message) const
      {
         std::vector<TObserverTag> tags;
         for(auto const &each: got)
            if(each.message == message)
               tags.push_back(each.tag);
         return tags;
      }
   };

   // A graph window on the screen: a frame showing the stand-in line
   // graph's chart, with the desktop's dialogs, the program's modal forms,
   // the help and the plain messages answered or kept.
   struct GraphDialogTest: ::testing::Test
   {
      // Members are destroyed in reverse order, so the graph goes first, then the frame with its
      // chart, and these answers last.
      testsupport::ModalAnswers modal;
      testsupport::DialogAnswers dialogs;
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame{
         new wxFrame(nullptr, wxID_ANY, "Graph1", wxDefaultPosition, wxSize(640, 400))};
      Chart::ChartWindow *chart = new Chart::ChartWindow(frame.get());
      // The graph is given the chart and the frame, so it must be declared after both.
      testsupport::plotwell::LineGraphStandIn graph{20, &chart->GetChart(), frame.get()};
      std::vector<std::int32_t> help;
      std::vector<std::string> messages;

      GraphDialogTest()
      {
         auto *sizer = new wxBoxSizer(wxVERTICAL);
         sizer->Add(chart, 1, wxEXPAND);
         frame->SetSizer(sizer);
         edit_widgets::show(*frame);
         // Both hooks capture this fixture, so they must not outlive it.
         SetHelpViewer([this](THelpCommand, std::int32_t context, std::string const &) { help.push_back(context); });
         SetPlainMessageBox([this](std::string const &text) { messages.push_back(text); });
      }
      ~GraphDialogTest() override
      {
         // Empty functions replace the hooks before the vectors they write to are destroyed.
         SetHelpViewer({});
         SetPlainMessageBox({});
      }

      Chart::Chart &TheChart() { return chart->GetChart(); }

      // A column selection drawn on the graph, rows 1 to the end.
      iViewSelection *Shown(std::int32_t column, std::string const &name)
      {
         iViewSelection *const selection = graph.Add(column, 1, graph.file.Lines(), name);
         // Moves the axes to the selection's own extents, so the graph shows the range that was
         // just added.
         selection->GetAxisModel()->MoveToSelectionExtents();
         return selection;
      }

      // An accepted answer for a colour request, with the parts in red, green, blue order.
      static Chart::DialogAnswer Colour(unsigned char red, unsigned char green, unsigned char blue)
      {
         Chart::DialogAnswer answer;
         answer.Accepted = true;
         answer.Colour = wxColour(red, green, blue);
         return answer;
      }
   };

   // The window shows all it holds: at least its sizer's best size.
   inline void ExpectFits(wxWindow &window)
   {
      // The sizer's minimum is the least space in which its controls fit; a smaller client area
      // would cut some of them off.
      wxSize const best = window.GetSizer()->GetMinSize();
      EXPECT_GE(window.GetClientSize().GetWidth(), best.GetWidth());
      EXPECT_GE(window.GetClientSize().GetHeight(), best.GetHeight());
   }
}

#endif
