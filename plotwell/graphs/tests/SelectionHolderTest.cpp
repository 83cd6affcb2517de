/*
 * Checks how selection holders and graph models create, colour, admit, announce and let go of
 * selections. The fixture sets up a controller, two files in memory and a model named "None"; a
 * test then makes selections through a holder, adds them, and compares the messages a Recorder has
 * heard with an exact list. Making and adding are separate steps, and a selection that is removed,
 * refused or never added is released by the test, while one still held goes with its model. The
 * colour stack and the process-messages hook are shared by the whole program, so tests refill the
 * one and reset the other.
 */
#include "plotwell/graphs/TBaseGraphModel.h"

#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TViewSelection.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/TObserver.h"
#include "plotwell/runtime/TTraceListener.h"

#include "platform/MessageLoop.h"
#include "platform/MessageWindow.h"

#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/TraceChannels.h"
#include "testsupport/plotwell/ViewStandIns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>

using namespace Plotwell;
using namespace std::chrono_literals;
using testsupport::plotwell::ControllerStandIn;
using testsupport::plotwell::MemoryViewFile;
using testsupport::plotwell::Sent;

namespace
{
   constexpr std::uint32_t ToEnd = TViewSelection::ToEndOfFile;

   // Hears everything and keeps it, with who sent it.
   struct Recorder: TObserver
   {
      Recorder() { SetSubscribedMessages(TMessageSet::All()); }
      void ObserverNotify(TObject *sender, std::uint32_t message, TObserverTag tag) override
      {
         // Both vectors grow together, but tests clear heard alone between steps, so the indexes
         // then differ and the newest sender is read with back().
         heard.push_back({message, tag});
         senders.push_back(sender);
      }
      // Keeps arrival order and repeats, so comparing with a list of one tag also proves that the
      // message came just once.
      std::vector<TObserverTag> TagsOf(std::uint32_t message) const
      {
         std::vector<TObserverTag> tags;
         for(Sent const &each: heard)
            if(each.message == message)
               tags.push_back(each.tag);
         return tags;
      }
      std::vector<Sent> heard;
      std::vector<TObject *> senders;
   };

   // A graph window with a chart of its own; it goes as the program's do,
   // leaving the file of its model.
   struct GraphWindow: TStaticInterfacedObject, iGraphForm
   {
      // Holds a reference that the destructor uses, so the file must outlive the window; the
      // fixture's files do, as the windows are locals of the test body.
      explicit GraphWindow(iViewFile &file_): file(file_) {}
      ~GraphWindow() override { file.UnSubscribe(this); }
      void ObserverNotify(TObject *, std::uint32_t, TObserverTag) override {}
      TMessageSet GetSubscribedMessages() override { return {}; }
      void BringToFront() override { ++brought; }
      void Show() override { ++shown; }
      void SetStayOnTop(bool) override {}
      Chart::Chart *GetChart() override { return &chart; }
      wxWindow *GetWHandle() override { return nullptr; }
      iViewFile &file;
      Chart::Chart chart;
      int brought = 0, shown = 0;
   };

   // Has nothing but its interfaces, since it serves as a sender whose kind decides whether a
   // message's tag is taken as a file.
   struct TableWindow: TStaticInterfacedObject, iDataTableWindow
   {
   };

   TObserverTag Tag(iViewSelection *selection) { return InterfaceTag(selection); }

   // The controller, two open files and the grids' "None" model.
   struct Holders: testing::Test
   {
      ControllerStandIn controller;
      MemoryViewFile file{"/data/a.dat"}, other{"/data/b.dat"};
      iBaseGraphModel *none = nullptr;

      Holders()
      {
         // The stack is global; without the refill the colours a test expects would depend on the
         // tests that ran before it.
         RefillSelectionColors();
         file.SetFields({"TIMESTAMP", "RECORD", "Temp", "RH", "WS"});
         file.SetLines(500);
         other.SetFields({"TIMESTAMP", "RECORD", "Batt"});
         other.SetLines(700);
         controller.files = {&file, &other};
         // This model gets neither a window nor a file, so it shows what a model does without
         // them.
         none = GraphModelCreate("None", nullptr, nullptr);
         none->SetGraphType(ptNonGraph);
         controller.none = none;
      }
      // Runs before the members are destroyed, so the model and the selections it still holds go
      // while the controller and both files exist.
      ~Holders() override { none->Release(); }

      // The caller must release the result, and do so before a window passed in goes out of scope.
      iBaseGraphModel *Model(TProcessType type, iGraphForm *window = nullptr)
      {
         iBaseGraphModel *const model = GraphModelCreate("Graph1", window, &file);
         model->SetGraphType(type);
         return model;
      }
   };

   TEST(ColorStack, PopsTheTableInOrderAndRefillsWhenEmpty)
   {
      RefillSelectionColors();
      EXPECT_EQ(SelectionColorCount(), 273u);
      EXPECT_EQ(SelectionColors[0], 0x00800000u);
      EXPECT_EQ(SelectionColors[17], 0x0099CC00u);
      // 273 is 15 times 18 plus 3, so the table comes out fifteen times in full and then entries
      // 0, 1 and 2 once more; i = 272 expects entry 2.
      for(std::size_t i = 0; i < 273; ++i)
         ASSERT_EQ(PopSelectionColor(), SelectionColors[i % 18]) << i;
      EXPECT_EQ(SelectionColorCount(), 0u);
      EXPECT_EQ(PopSelectionColor(), SelectionColors[0]);   // refilled as at start
      // The pop on the empty stack filled it to 273 and then took one.
      EXPECT_EQ(SelectionColorCount(), 272u);
      // The last colour pushed is the first popped, which is how a colour given back is used again
      // at once.
      PushSelectionColor(0x123456);
      EXPECT_EQ(PopSelectionColor(), 0x123456u);
      RefillSelectionColors();
   }

   TEST_F(Holders, NewSelectionsTakeTheStackAndRemovedOnesGiveTheirColourBack)
   {
      iViewSelection *const navy = none->NewSelection(&file, 2, 1, ToEnd);
      iViewSelection *const red = none->NewSelection(&file, 3, 1, ToEnd);
      iViewSelection *const green = none->NewSelection(&file, 4, 1, ToEnd);
      // The first three entries of the table, in the order the selections were made; the colour is
      // taken on making, before any is added.
      EXPECT_EQ(navy->GetSeriesColor(), 0x00800000u);
      EXPECT_EQ(red->GetSeriesColor(), 0x000000FFu);
      EXPECT_EQ(green->GetSeriesColor(), 0x00008000u);
      for(iViewSelection *s: {navy, red, green})
         none->AddSelection(s);
      // Puts red back on top of the stack, so the next new selection gets red and not blue, the
      // fourth entry.
      none->RemoveSelection(red);
      iViewSelection *const again = none->NewSelection(&file, 3, 1, ToEnd);
      EXPECT_EQ(again->GetSeriesColor(), 0x000000FFu);

      // Into a graph without a colour of its own: the copy carries navy on.
      GraphWindow window(file);
      iBaseGraphModel *const graph = Model(ptUnknown, &window);
      // The second argument adds the copy to the graph and the third asks for a new colour. Here
      // the copy is added and keeps navy, while further down the flags are the other way round.
      iViewSelection *const copy = graph->CopySelection(navy, true, false);
      EXPECT_EQ(copy->GetSeriesColor(), 0x00800000u);
      EXPECT_EQ(copy->GetOwner(), static_cast<iSelectionHolder *>(graph));
      EXPECT_EQ(copy->GetChart(), &window.chart);
      EXPECT_EQ(copy->GetName(), "Temp");
      EXPECT_TRUE(graph->ContainsSelection(copy));
      // The duty to give navy back has moved to the copy. If both had it, removing both would push
      // navy twice and two later selections would share it.
      EXPECT_TRUE(copy->GetRecycleColor());
      EXPECT_FALSE(navy->GetRecycleColor());
      none->RemoveSelection(navy);   // the source gives nothing back
      // Blue is the next unused entry; navy here would mean that removing the source had pushed
      // its colour after all.
      iViewSelection *const blue = none->NewSelection(&file, 4, 1, ToEnd);
      EXPECT_EQ(blue->GetSeriesColor(), 0x00FF0000u);
      graph->RemoveSelection(copy);   // the copy does
      iViewSelection *const navy_again = none->NewSelection(&file, 4, 1, ToEnd);
      EXPECT_EQ(navy_again->GetSeriesColor(), 0x00800000u);

      // With a new colour the copy takes the top of the stack.
      iViewSelection *const coloured = graph->CopySelection(green, false, true);
      EXPECT_EQ(coloured->GetSeriesColor(), 0x00000000u);   // black, under blue
      EXPECT_FALSE(graph->ContainsSelection(coloured));

      // Green is missing on purpose: "None" still holds it and frees it in the fixture's
      // destructor. The others were removed or never added, so they are the test's to release.
      for(iViewSelection *s: {red, again, navy, blue, navy_again, copy, coloured})
         s->Release();
      graph->Release();
   }

   TEST_F(Holders, EachGraphTypeAcceptsItsOwnKindOfSelection)
   {
      // Each case pairs a graph type with a selection's kind, output and rows. A histogram takes a
      // row without process information or with its own output, but not one with FFT output. An XY
      // graph needs a segment of more than one row: 5 to 9 passes and 5 to 5 fails. So does 500 to
      // 800, because the file has 500 lines and the stop is cut to 500, the same as the start.
      struct Case
      {
         TProcessType graph;
         TSelectionType kind;
         TProcessType output;   // ptUnknown: no process information
         std::uint32_t start, stop;
         bool allowed;
      } const cases[] = {
         {ptHistogram, stRow, ptHistogram, 5, 5, true},
         {ptHistogram, stRow, ptUnknown, 5, 5, true},
         {ptHistogram, stColumn, ptUnknown, 1, ToEnd, false},
         {ptHistogram, stRow, ptFFT, 5, 5, false},
         {ptFFT, stRow, ptFFT, 5, 5, true},
         {ptRainflowHistogram, stRow, ptRainflowHistogram, 5, 5, true},
         {ptRainflowHistogram, stBlock, ptUnknown, 1, 9, false},
         {ptXYGraph, stColumnSegment, ptUnknown, 5, 5, false},
         {ptXYGraph, stColumnSegment, ptUnknown, 500, 800, false},   // the stop reads 500
         {ptXYGraph, stColumnSegment, ptUnknown, 5, 9, true},
         {ptXYGraph, stColumn, ptUnknown, 1, ToEnd, true},
         {ptXYGraph, stColumn, ptWindVector, 1, ToEnd, false},
         {ptXYGraph, stBlock, ptUnknown, 1, 9, false},
         {ptXYGraph, stRow, ptUnknown, 1, 9, false},
         {ptWindVector, stColumn, ptWindVector, 1, ToEnd, true},
         {ptWindVector, stBlock, ptUnknown, 1, 9, true},
         {ptWindVector, stColumnSegment, ptHistogram, 1, 9, false},
         {ptWindVector, stRow, ptUnknown, 5, 5, false},
         {ptNonGraph, stRow, ptFFT, 5, 5, true},
         {ptNonGraph, stColumnSegment, ptUnknown, 5, 5, true},
         {ptNonGraph, stBlock, ptHistogram, 1, 9, true},
         {ptUnknown, stColumn, ptXYGraph, 1, ToEnd, true},
         {ptLevelCrossing, stColumn, ptUnknown, 1, ToEnd, false},
         {ptWindSpeed, stRow, ptWindSpeed, 5, 5, false},
      };
      for(Case const &c: cases)
      {
         iBaseGraphModel *const model = Model(c.graph);
         // Made directly and not through the model, so that each property comes from the table and
         // the selection has no ties to a holder before it is judged.
         auto *const s = new TViewSelection;
         s->SetViewFile(&file);
         s->SetSelectionType(c.kind);
         s->SetStartRow(c.start);
         s->SetStopRow(c.stop);
         if(c.output != ptUnknown)
            s->SetProcessInfo(new TProcessFieldInfo(c.output));
         EXPECT_EQ(model->SelectionAllowed(s), c.allowed)
            << "graph " << int(c.graph) << " kind " << int(c.kind) << " output " << int(c.output) << " rows "
            << c.start << ".." << c.stop;
         model->AddSelection(s);   // refused ones stay out
         EXPECT_EQ(model->ContainsSelection(s), c.allowed);
         // Also called for the refused ones, so removing a selection the model doesn't hold must
         // do no harm. For the accepted ones it is needed, or the model would free the selection a
         // second time.
         model->RemoveSelection(s);
         s->Release();
         model->Release();
      }
   }

   TEST_F(Holders, ARowOfAFilesHistogramOutputGoesToAHistogram)
   {
      MemoryViewFile binned("/data/hist.dat");
      binned.SetFields({"TIMESTAMP", "RECORD", "Bin(1)", "Bin(2)", "Bin(3)", "Bin(4)"}, {},
         {"", "", "Hst,4,1.0,0.0,100.0", "Hst,4,1.0,0.0,100.0", "Hst,4,1.0,0.0,100.0", "Hst,4,1.0,0.0,100.0"});
      binned.SetLines(20);
      // Four bin columns with the same process text make one output, not four; its start and stop
      // columns then span the row selection.
      ASSERT_EQ(binned.GetProcessFieldList().Count(), 1u);
      iProcessFieldInfo *const output = binned.GetProcessFieldList().Get(0);
      ASSERT_EQ(output->GetProcessType(), ptHistogram);
      iBaseGraphModel *const histogram = Model(ptHistogram);
      iViewSelection *const row = histogram->NewRowSelection(&binned, 7, output->GetStartColumn(), output->GetStopColumn());
      row->SetProcessInfo(output);
      // The name comes from the first column of the row's range.
      EXPECT_EQ(row->GetName(), "Bin(1)");
      histogram->AddSelection(row);
      EXPECT_EQ(histogram->GetRowSelections(), TSelectionList{IntfPtr<iViewSelection>(row)});
      // The model was made for the fixture's file; the new row selection has moved it to the file
      // the row is from.
      EXPECT_EQ(histogram->GetViewFile(), &binned);
      // Frees the row as well, while the local file it belongs to is still there.
      histogram->Release();
   }

   TEST_F(Holders, WholeColumnsFollowTheirFileAndNothingElseMoves)
   {
      // Both files report to the model, so it hears the growth below and would also have the
      // chance to change the wrong selections.
      file.Subscribe(none->GetObserver());
      other.Subscribe(none->GetObserver());
      iViewSelection *const whole = none->NewSelection(&file, 2, 1, ToEnd);
      iViewSelection *const segment = none->NewSelection(&file, 3, 1, 300);
      segment->SetSelectionType(stColumnSegment);
      iViewSelection *const row = none->NewRowSelection(&file, 7, 2, 4);
      iViewSelection *const block = none->NewBlockSelection(&file, 2, 4, 1, 400);
      iViewSelection *const elsewhere = none->NewSelection(&other, 2, 1, ToEnd);
      for(iViewSelection *s: {whole, segment, row, block, elsewhere})
         none->AddSelection(s);
      // The stop was given as ToEnd but reads as the file's line count.
      EXPECT_EQ(whole->GetStopRow(), 500u);
      EXPECT_EQ(row->GetStartRow(), 7u);
      EXPECT_EQ(row->GetRowIndex(), 7);
      EXPECT_EQ(block->GetColumnIndex(), 2);
      EXPECT_EQ(block->GetName(), "Temp");
      EXPECT_EQ(segment->GetName(), "RH");

      // 500 lines become 1200. The whole column reads 1200 with them, while the segment stays at
      // 300, the row at 7 and the block at 400, since each of those has a fixed stop.
      file.grow(700);
      EXPECT_EQ(whole->GetStopRow(), 1200u);
      EXPECT_EQ(segment->GetStopRow(), 300u);
      EXPECT_EQ(row->GetStopRow(), 7u);
      EXPECT_EQ(block->GetStopRow(), 400u);
      // With a file set, a stop of ToEnd reads as the line count, which would hide a change.
      // Without one the stored number shows, and it must still be ToEnd after the other file grew.
      static_cast<TViewSelection *>(elsewhere)->SetViewFile(nullptr);   // read the stored value
      EXPECT_EQ(elsewhere->GetStopRow(), ToEnd);
      // The file is put back so that clearing by file finds this selection too.
      static_cast<TViewSelection *>(elsewhere)->SetViewFile(&other);

      none->ClearSelections(&file);
      none->ClearSelections(&other);
      EXPECT_TRUE(none->GetSelections().empty());
      // Clearing only took them out of the model, so each is still to be released here.
      for(iViewSelection *s: {whole, segment, row, block, elsewhere})
         s->Release();
   }

   TEST_F(Holders, APlainHolderTellsTheFileAndItsObserversInOrder)
   {
      auto *const holder = new TSelectionHolder;
      Recorder heard, file_heard;
      holder->Subscribe(&heard);
      file.Subscribe(&file_heard);
      iViewSelection *const s = holder->NewSelection(&file, 2, 1, ToEnd);
      EXPECT_EQ(s->GetOwner(), static_cast<iSelectionHolder *>(holder));
      EXPECT_TRUE(heard.heard.empty());   // made, not added
      holder->AddSelection(s);
      // The order counts: observers learn that the selection exists before they hear that it is
      // the current one.
      std::vector<Sent> const expected = {{ViewMessage::SelectionAdded, Tag(s)},
         {ViewMessage::SelectedSelectionChanged, Tag(s)}};
      EXPECT_EQ(heard.heard, expected);
      EXPECT_EQ(file_heard.TagsOf(ViewMessage::SelectedSelectionChanged), std::vector<TObserverTag>{Tag(s)});
      EXPECT_EQ(file.GetStoredSelectedSelection(), s);

      heard.heard.clear();
      // Each call sends one message here: the change goes out as SelectionEdited and the resize as
      // SelectionResized.
      holder->SelectionChanged(s);
      holder->SelectionResized(s);
      std::vector<Sent> const edits = {{ViewMessage::SelectionEdited, Tag(s)}, {ViewMessage::SelectionResized, Tag(s)}};
      EXPECT_EQ(heard.heard, edits);

      heard.heard.clear();
      // Gives the holder a subscription to lose, so that the growth after the removal can show
      // whether it was dropped.
      file.Subscribe(holder);
      holder->RemoveSelection(s);
      EXPECT_EQ(heard.TagsOf(ViewMessage::SelectionRemoved), std::vector<TObserverTag>{Tag(s)});
      EXPECT_EQ(controller.TagsOf(ViewMessage::SelectionRemoved), std::vector<TObserverTag>{Tag(s)});
      file.grow(1);   // the holder let go of the file with its last selection
      // The one message is the removal itself. The growth added nothing, and neither did the
      // removal add a message about the current selection, as it does for a graph model.
      EXPECT_EQ(heard.heard.size(), 1u);

      file.UnSubscribe(&file_heard);
      // The file took this selection as its stored one when it was added, so that is cleared
      // before the selection is released.
      file.SetStoredSelectedSelection(nullptr);
      s->Release();
      holder->Release();
   }

   TEST_F(Holders, AModelTellsTheFileOfEditsAndMakesATemporarySelectionItsOwn)
   {
      iBaseGraphModel *const model = Model(ptUnknown);
      Recorder heard, file_heard;
      model->Subscribe(&heard);
      file.Subscribe(&file_heard);
      iViewSelection *const s = model->NewSelection(&file, 2, 1, ToEnd);
      // Must come before AddSelection, which holds back SelectionAdded for a temporary selection
      // but still makes it the current one.
      s->SetTemporary(true);
      model->AddSelection(s);
      EXPECT_TRUE(model->ContainsSelection(s));
      EXPECT_TRUE(heard.TagsOf(ViewMessage::SelectionAdded).empty());   // not while temporary
      EXPECT_EQ(model->GetSelectedSelection(), s);

      heard.heard.clear();
      // Resizing ends the temporary state. This single call gives two messages, the edit before
      // the resize, and the edit reaches the file's observers as well.
      model->SelectionResized(s);
      EXPECT_FALSE(s->GetTemporary());
      std::vector<Sent> const told = {{ViewMessage::SelectionEdited, Tag(s)}, {ViewMessage::SelectionResized, Tag(s)}};
      EXPECT_EQ(heard.heard, told);
      EXPECT_EQ(file_heard.TagsOf(ViewMessage::SelectionEdited), std::vector<TObserverTag>{Tag(s)});

      file.UnSubscribe(&file_heard);
      model->UnSubscribe(&heard);
      model->Release();
   }

   TEST_F(Holders, RemovingTheCurrentSelectionMakesThePreviousOneCurrent)
   {
      iBaseGraphModel *const model = Model(ptUnknown);
      Recorder heard;
      model->Subscribe(&heard);
      iViewSelection *const first = model->NewSelection(&file, 2, 1, ToEnd);
      iViewSelection *const second = model->NewSelection(&file, 3, 1, ToEnd);
      model->AddSelection(first);
      model->AddSelection(second);
      // The first selection added becomes current, and adding the second leaves it so; changing
      // over takes the explicit call below.
      EXPECT_EQ(model->GetSelectedSelection(), first);
      model->SetSelectedSelection(second);
      EXPECT_EQ(model->GetLastSelectedSelection(), first);
      // Choosing a selection also makes its file the active one and stores the selection there, so
      // model, controller and file agree.
      EXPECT_EQ(controller.active, &file);
      EXPECT_EQ(file.GetStoredSelectedSelection(), second);

      heard.heard.clear();
      model->RemoveSelection(second);
      EXPECT_EQ(model->GetSelectedSelection(), first);
      // The fallback to the previous selection is announced once, with that selection's tag.
      EXPECT_EQ(heard.TagsOf(ViewMessage::SelectedSelectionChanged), std::vector<TObserverTag>{Tag(first)});

      heard.heard.clear();
      model->RemoveSelection(first);
      EXPECT_EQ(model->GetSelectedSelection(), nullptr);
      // With no selection left to fall back to, the change is still announced, with tag 0, and the
      // file's stored selection is cleared before the test releases the objects.
      EXPECT_EQ(heard.TagsOf(ViewMessage::SelectedSelectionChanged), std::vector<TObserverTag>{0});
      EXPECT_EQ(file.GetStoredSelectedSelection(), nullptr);
      first->Release();
      second->Release();
      model->UnSubscribe(&heard);
      model->Release();
   }

   TEST_F(Holders, TheHolderRelaysWindowMessagesAsItsOwnAndTakesTheActiveFilesSelection)
   {
      Recorder heard, window;
      none->Subscribe(&heard);
      // Six of the nine numbers pass on with tag 5 unchanged; 198, 195 and 300 are dropped. The 70
      // comes from a plain Recorder, so its 5 isn't taken for a file.
      for(std::uint32_t message: {70u, 93u, 94u, 183u, 190u, 224u, 198u, 195u, 300u})
         none->ObserverNotify(&window, message, 5);
      std::vector<Sent> const relayed = {{70, 5}, {93, 5}, {94, 5}, {183, 5}, {190, 5}, {224, 5}};
      EXPECT_EQ(heard.heard, relayed);
      // Observers see the model as the sender, not the window that first sent the message.
      for(TObject *sender: heard.senders)
         EXPECT_EQ(sender, dynamic_cast<TObject *>(none));
      EXPECT_FALSE(none->GetObserver()->GetSubscribedMessages().Contains(300));

      // Whatever sender the caller names, the holder sends; 300 reaches nobody.
      heard.heard.clear();
      none->NotifySubscribers(&other, 93, 0);
      none->NotifySubscribers(&other, 300, 0);
      EXPECT_EQ(heard.heard, (std::vector<Sent>{{93, 0}}));
      EXPECT_EQ(heard.senders.back(), dynamic_cast<TObject *>(none));

      // A file's 188 about one of its selections, while that file is active.
      iViewSelection *const first = none->NewSelection(&file, 2, 1, ToEnd);
      iViewSelection *const second = none->NewSelection(&file, 3, 1, ToEnd);
      none->AddSelection(first);
      none->AddSelection(second);
      heard.heard.clear();
      // Message and tag are right here, but the sending file isn't the active one, so the model
      // must ignore it.
      controller.active = &other;
      none->ObserverNotify(&file, ViewMessage::SelectedSelectionChanged, Tag(first));
      EXPECT_TRUE(heard.heard.empty());
      controller.active = &file;
      // Belongs to the right file but was never added to this model, so a message about it changes
      // nothing.
      testsupport::plotwell::SelectionStandIn stranger(&file);
      none->ObserverNotify(&file, ViewMessage::SelectedSelectionChanged, Tag(&stranger));
      EXPECT_TRUE(heard.heard.empty());
      none->ObserverNotify(&file, ViewMessage::SelectedSelectionChanged, Tag(first));
      // Comes in as SelectedSelectionChanged and goes out once as ModelSelectionChanged, with the
      // same tag.
      EXPECT_EQ(heard.heard, (std::vector<Sent>{{ViewMessage::ModelSelectionChanged, Tag(first)}}));
      EXPECT_EQ(none->GetSelectedSelection(), first);

      none->UnSubscribe(&heard);
      none->ClearSelections(&file);
      first->Release();
      second->Release();
   }

   TEST_F(Holders, ChangingTheSeriesTypeChangesEverySeriesInPlace)
   {
      GraphWindow window(file);
      iBaseGraphModel *const model = Model(ptFFT, &window);
      iViewSelection *const s = model->NewRowSelection(&file, 5, 2, 4);
      EXPECT_EQ(s->GetChart(), &window.chart);
      model->AddSelection(s);
      // The series start as Line although the model's type is stBar. That mismatch is what lets
      // the test tell a skipped change from a real one.
      Chart::Series &series = window.chart.AddSeries(Chart::SeriesKind::Line);
      Chart::Series &second = window.chart.AddSeries(Chart::SeriesKind::Line);
      series.AddXY(1, 2);
      s->SetLineWidth(3);
      s->SetSeries(&series);
      s->SetSecondarySeries(&second);
      // Differs from the selection's width of 3, so the series shows whether the settings were
      // applied: 1 means untouched, 3 means applied again.
      series.LinePen.Width = 1;

      EXPECT_EQ(model->GetSeriesType(), stBar);
      model->SetSeriesType(stBar);   // the current type: nothing changes
      EXPECT_EQ(series.Kind(), Chart::SeriesKind::Line);
      EXPECT_EQ(series.LinePen.Width.Get(), 1);

      model->SetSeriesType(stHistogram);
      EXPECT_EQ(model->GetSeriesType(), stHistogram);
      EXPECT_EQ(series.Kind(), Chart::SeriesKind::Histogram);
      // The secondary series is converted with the main one.
      EXPECT_EQ(second.Kind(), Chart::SeriesKind::Histogram);
      EXPECT_EQ(series.Count(), 1u);                // the points stay
      EXPECT_EQ(series.LinePen.Width.Get(), 3);     // the settings come again
      // Still two series, and the references taken above stay valid, because each series changes
      // its kind and isn't replaced by a new one.
      EXPECT_EQ(window.chart.SeriesCount(), 2u);
      model->SetSeriesType(stBar);
      EXPECT_EQ(series.MultiBar.Get(), Chart::MultiBarKind::None);
      // Switched off by hand so that the change to stLine can be seen to switch it on again.
      series.Active = false;
      model->SetSeriesType(stLine);
      EXPECT_EQ(series.Kind(), Chart::SeriesKind::Line);
      EXPECT_TRUE(series.Active.Get());
      model->SetSeriesType(stFastLine);
      EXPECT_EQ(series.Kind(), Chart::SeriesKind::FastLine);
      model->SetSeriesType(stArea);
      EXPECT_EQ(series.Kind(), Chart::SeriesKind::Area);
      model->Release();   // frees the selection
   }

   TEST_F(Holders, UniqueNamesCompareWithoutCaseAndCountOnFromTwo)
   {
      // The base is returned as given when it is free. Otherwise the count starts at 2 and stops
      // at the first free number: with x, x_2, X_3 and x_5 present, X gives X_4, the gap before 5.
      // The result keeps the caller's letter case, so temp in the list turns TEMP into TEMP_2. An
      // empty base follows the same rule: it stays empty until an empty name is present, then
      // becomes _2.
      struct Case
      {
         std::vector<std::string> present;
         char const *base, *expected;
      } const cases[] = {
         {{"b", "B_2"}, "B", "B_3"},
         {{"Temp"}, "RH", "RH"},
         {{"temp"}, "TEMP", "TEMP_2"},
         {{"x", "x_2", "X_3", "x_5"}, "X", "X_4"},
         {{}, "", ""},
         {{""}, "", "_2"},
      };
      for(Case const &c: cases)
      {
         std::vector<iViewSelection *> made;
         for(std::string const &name: c.present)
         {
            made.push_back(none->NewSelection(&file, 2, 1, ToEnd));
            // A new selection is named after its column, so the name is replaced before it is
            // added.
            made.back()->SetName(name);
            none->AddSelection(made.back());
         }
         EXPECT_EQ(none->GetUniqueName(c.base), c.expected) << c.base;
         // Empties the model after each case; names left behind would count against the next one.
         none->ClearSelections(&file);
         for(iViewSelection *s: made)
            s->Release();
      }
   }

   TEST_F(Holders, AClosingFileTakesItsSelectionsAndAnEmptyModelSays224)
   {
      int pumps = 0;
      // Counts how often the model lets pending messages run; the numbers below show one pump for
      // each selection removed.
      SetProcessMessagesHook([&] { ++pumps; });
      // Both files are on the heap so that the test can end one of them early with Release and see
      // what the model does.
      auto *const closing = new MemoryViewFile("/data/c.dat");
      auto *const later = new MemoryViewFile("/data/d.dat");
      for(MemoryViewFile *f: {closing, later})
      {
         f->SetFields({"TIMESTAMP", "RECORD", "Temp"});
         f->SetLines(50);
      }
      iBaseGraphModel *const model = Model(ptUnknown);
      Recorder heard;
      model->Subscribe(&heard);
      closing->Subscribe(model->GetObserver());
      later->Subscribe(model->GetObserver());
      std::vector<iViewSelection *> made;
      // Column 2 comes twice, and both selections are kept, so removal has to go by selection and
      // not by column.
      for(std::uint32_t column: {1u, 2u, 2u})
         made.push_back(model->NewSelection(closing, column, 1, ToEnd));
      made.push_back(model->NewSelection(later, 2, 1, ToEnd));
      for(iViewSelection *s: made)
         model->AddSelection(s);

      // Only a file's or a table window's 70 carries a file.
      TableWindow table;
      Recorder bystander;
      // The tag names a real open file, yet all four selections stay, because the sender is
      // neither a file nor a table window.
      model->ObserverNotify(&bystander, ViewMessage::FileClosing, InterfaceTag<iViewFile>(closing));
      EXPECT_EQ(model->GetSelections().size(), 4u);

      // Three selections go with three pumps. The fourth belongs to the other file, so the model
      // isn't empty and sends no CloseGraphs yet.
      closing->Release();   // tells 70 first
      EXPECT_EQ(pumps, 3);
      ASSERT_EQ(model->GetSelections().size(), 1u);
      EXPECT_EQ(model->GetSelections()[0].get(), made[3]);
      EXPECT_TRUE(heard.TagsOf(ViewMessage::CloseGraphs).empty());

      // The sender is now a table window and the tag names the file. This removes the last
      // selection, and only then does CloseGraphs go out, with tag 0.
      model->ObserverNotify(&table, ViewMessage::FileClosing, InterfaceTag<iViewFile>(later));
      EXPECT_EQ(pumps, 4);
      EXPECT_TRUE(model->GetSelections().empty());
      EXPECT_EQ(heard.TagsOf(ViewMessage::CloseGraphs), std::vector<TObserverTag>{0});
      EXPECT_EQ(model->GetViewFile(), &file);   // a model of another file keeps it

      // Removed, not freed: they still answer, and the test frees them.
      for(iViewSelection *s: made)
      {
         EXPECT_FALSE(model->ContainsSelection(s));
         // The name is still there although the file it was taken from is gone.
         EXPECT_FALSE(s->GetName().empty());
         s->Release();
      }
      // The hook refers to the local counter, so it must be reset before the test returns.
      SetProcessMessagesHook(nullptr);
      later->Release();
      model->UnSubscribe(&heard);
      model->Release();
   }

   // A grid that repaints after each removal through a posted window
   // message, and removes one selection more on its first repaint.
   struct Repaint
   {
      // Shared by the window procedure, the grid and the test. When handled equals posted, every
      // repaint asked for has been done, which is what the pump waits for.
      iBaseGraphModel *model = nullptr;
      iViewSelection *extra = nullptr;
      int posted = 0, handled = 0;

      static std::intptr_t proc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
         std::intptr_t lparam)
      {
         // The procedure is static and finds its state through the window. Messages that arrive
         // before the test has stored that pointer see null and take the default path.
         auto *const state = reinterpret_cast<Repaint *>(platform::window_user_data(window));
         if(state == nullptr || message != 0x400)
            return platform::default_window_proc(window, message, wparam, lparam);
         // Counts before it removes. The removal makes the grid post again, so posted is 2 while
         // handled is 1, and the running pump goes on until the second repaint is done too.
         if(++state->handled == 1)
            state->model->RemoveSelection(state->extra);
         return 0;
      }
   };

   struct Grid: TObserver
   {
      explicit Grid(Repaint &state_, platform::WindowHandle window_): state(state_), window(window_)
      {
         // Hears removals alone, so the number of posts equals the number of selections removed.
         SetSubscribedMessages({ViewMessage::SelectionRemoved});
      }
      void ObserverNotify(TObject *, std::uint32_t, TObserverTag) override
      {
         // Posted and not called directly, so the repaint runs when the model pumps and not inside
         // the notification.
         platform::post_message(window, 0x400, 0, 0);
         ++state.posted;
      }
      Repaint &state;
      platform::WindowHandle window;
   };

   TEST_F(Holders, ClearingAFileTakesTheCountAgainAfterEachPump)
   {
      ASSERT_TRUE(platform::register_window_class("SelectionHolderTestGrid", &Repaint::proc));
      platform::WindowHandle const window = platform::create_window("SelectionHolderTestGrid", "");
      Repaint state;
      platform::set_window_user_data(window, reinterpret_cast<std::uintptr_t>(&state));
      Grid grid(state, window);
      int pumps = 0;
      SetProcessMessagesHook([&] {
         ++pumps;
         // The time limit turns a repaint that never comes into a failed check instead of an
         // endless wait.
         EXPECT_TRUE(platform::pump_until([&] { return state.handled == state.posted; }, 10s));
      });

      iBaseGraphModel *const model = Model(ptUnknown);
      model->Subscribe(&grid);
      std::vector<iViewSelection *> made;
      for(std::uint32_t column = 1; column <= 4; ++column)
         made.push_back(model->NewSelection(&file, column, 1, ToEnd));
      // Puts the other file's selection in the middle, at index 2, so the walk has to step over
      // one it must keep and not merely empty the list.
      made.insert(made.begin() + 2, model->NewSelection(&other, 2, 1, ToEnd));
      for(iViewSelection *s: made)
         model->AddSelection(s);
      state.model = model;
      state.extra = made[1];   // removed by the grid during the walk

      model->ClearSelections(&file);
      // Four selections belong to the file. The first pump lets the grid take made[1], so three
      // are left to the walk. A count taken before that pump would be one too high afterwards.
      EXPECT_EQ(pumps, 3);   // the walk removed three; the grid one
      ASSERT_EQ(model->GetSelections().size(), 1u);
      EXPECT_EQ(model->GetSelections()[0].get(), made[2]);
      std::vector<TObserverTag> const removed = controller.TagsOf(ViewMessage::SelectionRemoved);
      EXPECT_EQ(removed.size(), 4u);
      // As many different tags as messages, so no removal was announced twice, by the walk and by
      // the grid.
      EXPECT_EQ(std::set<TObserverTag>(removed.begin(), removed.end()).size(), 4u);   // each once

      SetProcessMessagesHook(nullptr);
      model->UnSubscribe(&grid);
      model->Release();   // frees the one left
      // made[2] is left out because the model held it to the end and has freed it.
      for(iViewSelection *s: {made[0], made[1], made[3], made[4]})
         s->Release();
      // The window points at the local state, so it is destroyed before the test returns.
      platform::destroy_window(window);
      platform::unregister_window_class("SelectionHolderTestGrid");
   }

   TEST_F(Holders, FactoriesAndTheWindowlessModelWireThemselvesUp)
   {
      GraphWindow window(file);
      iBaseGraphModel *const model = GraphModelCreate("Histogram1", &window, &file);
      EXPECT_EQ(model->GetName(), "Histogram1");
      EXPECT_EQ(model->GetGraphForm(), &window);
      EXPECT_EQ(model->GetViewFile(), &file);
      EXPECT_TRUE(model->ViewFileAssociated(&file));
      EXPECT_FALSE(model->ViewFileAssociated(&other));
      // The model signs on with the controller by itself when it is made.
      EXPECT_TRUE(controller.observers.Contains(model->GetObserver()));
      EXPECT_TRUE(file.GetStoredSelectedSelection() == nullptr);
      model->SetGraphType(ptHistogram);

      // The copy takes over type and file but gets its own name and its own place among the
      // controller's observers.
      iBaseGraphModel *const copy = model->Duplicate("Histogram2", &window);
      EXPECT_EQ(copy->GetGraphType(), ptHistogram);
      EXPECT_EQ(copy->GetViewFile(), &file);
      EXPECT_EQ(copy->GetName(), "Histogram2");
      EXPECT_TRUE(controller.observers.Contains(copy->GetObserver()));

      // With a window the model brings it up; without, it asks with 186.
      model->BringGraphToFront();
      EXPECT_EQ(window.shown, 1);
      EXPECT_EQ(window.brought, 1);
      Recorder heard;
      none->Subscribe(&heard);
      none->BringGraphToFront();
      none->SetShowValues(true);
      EXPECT_TRUE(none->GetShowValues());
      // Without a window the request goes out as a message whose tag is the model, so a listener
      // can tell which one to bring up. The second message comes from SetShowValues.
      std::vector<Sent> const expected = {{ViewMessage::GraphActivated, InterfaceTag(none)},
         {ViewMessage::ShowValuesChanged, 0}};
      EXPECT_EQ(heard.heard, expected);
      none->UnSubscribe(&heard);

      // The lists by kind are new lists, in holder order.
      iViewSelection *const row = model->NewRowSelection(&other, 3, 1, 2);
      row->SetProcessInfo(new TProcessFieldInfo(ptHistogram));
      EXPECT_EQ(model->GetViewFile(), &other);   // a new row selection moves the model
      // Its FFT output doesn't suit a histogram, so AddSelection below refuses it and the list of
      // rows holds one entry.
      iViewSelection *const fft = model->NewRowSelection(&other, 4, 1, 2);
      fft->SetProcessInfo(new TProcessFieldInfo(ptFFT));
      for(iViewSelection *s: {row, fft})
         model->AddSelection(s);
      EXPECT_EQ(model->GetRowSelections(), TSelectionList{IntfPtr<iViewSelection>(row)});
      EXPECT_TRUE(model->GetColumnSelections().empty());
      iViewSelection *const column = none->NewSelection(&file, 2, 1, ToEnd);
      iViewSelection *const segment = none->NewSelection(&file, 3, 1, 9);
      segment->SetSelectionType(stColumnSegment);
      iViewSelection *const block = none->NewBlockSelection(&file, 2, 3, 1, 9);
      for(iViewSelection *s: {column, block, segment})
         none->AddSelection(s);
      // They were added as column, block, segment. The block is left out, and the other two keep
      // their order.
      EXPECT_EQ(none->GetColumnSelections(), (TSelectionList{IntfPtr<iViewSelection>(column), IntfPtr<iViewSelection>(segment)}));

      // Unlike ClearSelections, this also frees what it removes, so the row must not be released
      // again or used after this line.
      model->ClearGraphSelections();   // frees row (fft was refused)
      EXPECT_TRUE(model->GetSelections().empty());
      EXPECT_EQ(other.GetStoredSelectedSelection(), nullptr);
      fft->Release();
      copy->Release();
      model->Release();
      none->ClearSelections(&file);
      for(iViewSelection *s: {column, block, segment})
         s->Release();
   }

   TEST_F(Holders, ReleasingAModelLeavesNoFileHoldingItsSelections)
   {
      iBaseGraphModel *const model = Model(ptUnknown);
      iViewSelection *const mine = model->NewSelection(&file, 2, 1, ToEnd);
      iViewSelection *const theirs = model->NewSelection(&other, 2, 1, ToEnd);
      model->AddSelection(mine);
      model->AddSelection(theirs);
      // Moves the current selection to the second file, so that both files are involved when the
      // model goes.
      model->SetSelectedSelection(theirs);
      EXPECT_EQ(other.GetStoredSelectedSelection(), theirs);
      model->Release();
      // The model frees both selections on its way out, so a pointer left in either file would
      // lead to a freed object.
      EXPECT_EQ(file.GetStoredSelectedSelection(), nullptr);
      EXPECT_EQ(other.GetStoredSelectedSelection(), nullptr);
      // The released model has also signed off from the controller.
      EXPECT_EQ(controller.observers.Count(), 1u);   // only "None" listens still
   }

   TEST_F(Holders, SubscriptionsAndNotificationsAreTraced)
   {
      testsupport::plotwell::TraceChannels channels;
      TTraceListener listener("trace");
      ASSERT_TRUE(listener.Listening());
      Recorder heard;
      none->Subscribe(&heard);
      // The sender may be null, as the holder sends in its own name; the number then appears in
      // the trace.
      none->NotifySubscribers(nullptr, 182, 0);
      // The leading spaces are part of the text. The first line names the holder's actual class
      // and that of the subscriber.
      std::vector<std::string> const expected = {" SelectionHolder TBaseGraphModel Subscribing Recorder",
         " TSelectionHolder.NotifySubscribers 182"};
      std::vector<std::string> got;
      while(got.size() < expected.size())
      {
         // Waits up to five seconds for each line, and the assertion after it ends the test if one
         // is missing, so the loop can't go on for ever.
         std::optional<std::string> const text = listener.Receive(5s);
         ASSERT_TRUE(text.has_value());
         got.push_back(*text);
      }
      EXPECT_EQ(got, expected);
      none->UnSubscribe(&heard);
   }
}
