/*
 * Drives the XY graph window's logic through a real graph model and checks the pairs, chart series
 * and list contents that result. A test adds or removes selections or sends a message; the model
 * notifies the subscribed window, the window forwards to its logic, and the logic calls back
 * through the view methods, which record what they were told. Both sides work on one chart and one
 * list of series holders. Adding a selection plots at once, so file contents and the prepared
 * answer must be set before it. Later tests call the pair, settings and symbol functions directly,
 * some without a model.
 */
#include "plotwell/graphs/XYGraphFormLogic.h"
#include "plotwell/graphs/TXYSeriesHolder.h"
#include "plotwell/graphs/XYSeriesSettings.h"

#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TBaseGraphModel.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"

#include "testsupport/plotwell/LineGraphStandIn.h"
#include "testsupport/plotwell/MessageServicesFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Plotwell;
using testsupport::plotwell::MemoryViewFile;

namespace
{
   // Doubles as a marker in Add: a selection with this stop row keeps the type it was created
   // with, while a smaller stop makes it a column segment.
   constexpr std::uint32_t WholeColumn = 2147483647;

   // The window as the logic sees it: what it was told, kept; the panel's
   // deletion done as the panel does it.
   struct Window: TStaticInterfacedObject, iObserver, iXYGraphFormView
   {
      // Declared before the logic, which holds on to it by reference: members are built in this
      // order and destroyed in reverse, so the chart is there for the logic's whole life.
      Chart::Chart chart;
      // The window passes itself twice, once as the observer and once as the view.
      TXYGraphFormLogic logic{*this, *this, chart};

      void ObserverNotify(TObject *sender, std::uint32_t message, TObserverTag tag) override
      {
         logic.ObserverNotify(sender, message, tag);
      }
      TMessageSet GetSubscribedMessages() override { return TXYGraphFormLogic::SubscribedMessages(); }

      void FillLists(std::vector<std::string> const &names) override { items = names; }
      void SelectListItems(int x, int y) override { chosen = {x, y}; }
      bool AskExcessiveRecords(std::string const &text) override
      {
         questions.push_back(text);
         return answer;
      }
      void SeriesListChanged() override { ++list_changes; }
      void SelectedSeriesChanged(TXYSeriesHolder *holder) override { panel_selected = holder; }
      // Removes from the logic's own list, so the holder is destroyed here and a pointer kept to
      // it dangles. The holder that Remove returns as the next selected one is not needed.
      void DeleteSeriesHolder(TXYSeriesHolder *holder) override { XYSeries::Remove(logic.SeriesList(), holder); }
      void HideForm() override { ++hidden; }
      void ShowForm() override { ++shown; }
      void CloseForm() override { ++closed; }

      std::vector<std::string> items;
      // Starts at -2 so that a test can tell "never called" from a call with -1 or with a real
      // index.
      std::pair<int, int> chosen{-2, -2};
      std::vector<std::string> questions;
      bool answer = true;
      int list_changes = 0, hidden = 0, shown = 0, closed = 0;
      // Not owned; the holder belongs to the logic's list and may be deleted while this still
      // points at it.
      TXYSeriesHolder *panel_selected = nullptr;
   };

   // An XY window over a file whose columns "A", "B", "C" hold, at row r,
   // r, 2r and 3r; the window goes before the model.
   struct XYWindow: testsupport::plotwell::MessageServicesFixture
   {
      testsupport::plotwell::ControllerStandIn controller;
      MemoryViewFile file{"/data/xy.dat"};
      // Held by pointer so that the destructor can end the window's life before it releases the
      // model.
      std::unique_ptr<Window> window = std::make_unique<Window>();
      TBaseGraphModel *model = new TBaseGraphModel(&file);

      explicit XYWindow(TProcessType type = ptXYGraph)
      {
         RefillSelectionColors();
         file.SetFields({"A", "B", "C"});
         file.SetLines(1000);
         // Rows count from 1 and columns from 0, so row 10 of column 1 reads 10 * 2 = 20. The
         // 64-bit cast keeps the product from wrapping for large row numbers.
         file.cell = [](std::uint32_t row, std::int32_t column) {
            return IntToStr(static_cast<std::int64_t>(row) * (column + 1));
         };
         controller.files = {&file};
         controller.active = &file;
         model->SetGraphType(type);
         // This subscription is how model changes reach the logic. A test that wants to change the
         // model behind the window's back unsubscribes it first.
         model->Subscribe(window.get());
         window->logic.SetGraphModel(model);
      }
      ~XYWindow() override
      {
         // The order matters: the logic leaves the model while both exist, then the window is
         // destroyed, and the model reference is given up last.
         window->logic.Leave();
         window.reset();
         model->Release();
      }

      // The model is told of the selection before this returns, so the window has already reacted
      // when the caller gets the pointer. The tests release a selection themselves only after it
      // has left the model.
      iViewSelection *Add(std::int32_t column, std::uint32_t start = 1, std::uint32_t stop = WholeColumn)
      {
         iViewSelection *const selection = model->NewSelection(&file, static_cast<std::uint32_t>(column), start, stop);
         // The type has to be set before AddSelection, because the window may plot the selection
         // as soon as it arrives.
         if(stop != WholeColumn)
            selection->SetSelectionType(stColumnSegment);
         model->AddSelection(selection);
         return selection;
      }
      TXYGraphFormLogic &Logic() { return window->logic; }
      TXYSeriesList &Holders() { return window->logic.SeriesList(); }
   };

   // A lone selection serves as both X and Y of its pair. The second one replaces Y in that same
   // pair, and the third changes the lists but neither the pair nor the number of series.
   TEST_F(XYWindow, TheFirstTwoColumnSelectionsMakeOnePairAndAThirdIsOnlyListed)
   {
      iViewSelection *const a = Add(0);
      ASSERT_EQ(Holders().size(), 1u);
      EXPECT_EQ(Holders()[0]->XSelection(), a);
      EXPECT_EQ(Holders()[0]->YSelection(), a);
      EXPECT_TRUE(Holders()[0]->Selected);
      EXPECT_EQ(window->panel_selected, Holders()[0].get());

      iViewSelection *const b = Add(1);
      iViewSelection *const c = Add(2);
      ASSERT_EQ(Holders().size(), 1u);
      TXYSeriesHolder &pair = *Holders()[0];
      EXPECT_EQ(pair.XSelection(), a);
      EXPECT_EQ(pair.YSelection(), b);
      EXPECT_EQ(window->items, (std::vector<std::string>{"A", "B", "C"}));
      // Positions in the list, X first: "A" is 0 and "B" is 1. The third selection must not move
      // them.
      EXPECT_EQ(window->chosen, (std::pair<int, int>{0, 1}));
      EXPECT_EQ(Logic().SelectionList().size(), 3u);
      EXPECT_EQ(Logic().SelectionList()[2].get(), c);

      Chart::Series *const series = pair.Series();
      ASSERT_NE(series, nullptr);
      EXPECT_EQ(window->chart.SeriesCount(), 1u);
      EXPECT_EQ(series->Kind(), Chart::SeriesKind::Point);
      EXPECT_FALSE(series->DrawBetweenPoints.Get());
      EXPECT_EQ(series->Pointer.Style.Get(), Chart::PointerStyle::Rectangle);
      EXPECT_EQ(series->Pointer.HorizSize.Get(), 3);
      EXPECT_EQ(series->XValues.Name.Get(), "X");
      EXPECT_EQ(series->YValues.Name.Get(), "Y");
      EXPECT_EQ(series->XValues.Order.Get(), Chart::ValueOrder::None);
      EXPECT_EQ(series->Color.Get(), a->GetSeriesColor());
      ASSERT_EQ(series->Count(), 1000u);
      // Points count from 0 and rows from 1, so point 9 is row 10: X is 10 from column "A" and Y
      // is 2 * 10 = 20 from column "B".
      EXPECT_EQ(series->XValue(9), 10);
      EXPECT_EQ(series->YValue(9), 20);
   }

   // The plotted range is the overlap of both selections: rows 1 to 500 and 101 to 800 share 101
   // to 500, which is 500 - 101 + 1 = 400 points. The first Y is therefore 2 * 101 = 202.
   TEST_F(XYWindow, TheRowsPlottedAreThoseBothSelectionsHold)
   {
      Add(0, 1, 500);
      Add(1, 101, 800);
      Chart::Series *const series = Holders()[0]->Series();
      ASSERT_EQ(series->Count(), 400u);
      EXPECT_EQ(series->XValue(0), 101);
      EXPECT_EQ(series->YValue(0), 202);
      EXPECT_EQ(series->XValue(399), 500);
      EXPECT_TRUE(window->questions.empty());
   }

   TEST_F(XYWindow, ValuesThatAreNoFiniteNumbersAreLeftOut)
   {
      // Replaced before any selection is added, since adding plots. The return type is spelled out
      // because the branches return both literals and a string, which a lambda cannot deduce to
      // one type.
      file.cell = [](std::uint32_t row, std::int32_t column) -> std::string {
         if(column == 0 && row == 2)
            return "NAN";
         if(column == 1 && row == 3)
            return "INF";
         if(column == 1 && row == 4)
            return "-INF";
         if(column == 0 && row == 5)
            return "text";
         return IntToStr(row);
      };
      file.SetLines(6);
      Add(0);
      Add(1);
      Chart::Series *const series = Holders()[0]->Series();
      // A row is dropped if either of its values is unusable: 2 and 5 fail in X, 3 and 4 in Y,
      // which leaves rows 1 and 6 of the six.
      ASSERT_EQ(series->Count(), 2u);
      EXPECT_EQ(series->XValue(0), 1);
      EXPECT_EQ(series->XValue(1), 6);
   }

   TEST_F(XYWindow, ARowSelectionLeavesTheModelAndIsNotListed)
   {
      // A model of no graph type takes any selection; the window does not.
      model->SetGraphType(ptNonGraph);
      iViewSelection *const row = model->NewRowSelection(&file, 3, 0, 2);
      model->AddSelection(row);
      EXPECT_FALSE(model->ContainsSelection(row));
      EXPECT_TRUE(Holders().empty());
      EXPECT_TRUE(window->items.empty());
      // The model selected it as it arrived; it is the test's to free.
      model->SetSelectedSelection(nullptr);
      // The file keeps its own pointer to the selected selection. It is cleared along with the
      // model's before the release, so that neither is left pointing at the row.
      file.SetStoredSelectedSelection(nullptr);
      row->Release();
   }

   TEST_F(XYWindow, AWholeColumnCountsTheRowsItsFileHas)
   {
      // A whole column stops at row 2147483647; the file has 1000.
      Add(0);
      Add(1);
      // Had the nominal end of the column been counted, the total would be far above 100000 and
      // the question would have come up.
      EXPECT_TRUE(window->questions.empty());
      EXPECT_EQ(Holders()[0]->Series()->Count(), 1000u);
   }

   struct XYQuestion: XYWindow
   {
      // Runs after the base constructor and replaces its 1000 lines. The file is now longer than
      // the largest selection used, so the selection and not the file's end sets the number of
      // rows.
      XYQuestion() { file.SetLines(200002); }
   };

   TEST_F(XYQuestion, MoreThan100000RowsAskOncePerRedraw)
   {
      struct Case
      {
         std::uint32_t rows;
         bool asks;
      };
      // The two sides of the limit: exactly 100000 rows plot without a question, one more row
      // brings it up.
      for(Case const each: {Case{100000, false}, Case{100001, true}})
      {
         window->questions.clear();
         Add(0, 1, each.rows);
         Add(1, 1, each.rows);
         ASSERT_EQ(Holders().size(), 1u);
         EXPECT_EQ(window->questions.size(), each.asks ? 1u : 0u) << each.rows;
         EXPECT_EQ(Holders()[0]->Series()->Count(), each.rows);
         // Without this the next case would find a pair already in place, and its selections would
         // only be listed instead of plotted.
         model->ClearGraphSelections();
      }
   }

   TEST_F(XYQuestion, CancelLeavesThatPairEmptyAndALaterPairIsPlottedUnasked)
   {
      // Set before the selections are added, because the question is asked while they are being
      // added.
      window->answer = false;
      iViewSelection *const x = Add(0, 1, 100001);
      iViewSelection *const y = Add(1, 1, 100001);
      ASSERT_EQ(window->questions.size(), 1u);
      EXPECT_EQ(window->questions[0], "Plotting 100001 records will take a long time, do you want to continue?");
      EXPECT_EQ(Holders()[0]->Series()->Count(), 0u);

      // A second pair of as many rows: one question for the two.
      auto second = std::make_unique<TXYSeriesHolder>();
      second->SetXSelection(y);
      second->SetYSelection(x);
      // Pushing into the list notifies nobody, so the new pair has no series until InvalidateGraph
      // redraws and creates one.
      Holders().push_back(std::move(second));
      window->questions.clear();
      Logic().InvalidateGraph();
      EXPECT_EQ(window->questions.size(), 1u);
      // The logic's own count starts again with each redraw: one question was asked during the
      // adds and one now, yet it reads 1. The refusal empties only the first pair; the second is
      // plotted in full although the answer is still no.
      EXPECT_EQ(Logic().QuestionsAsked(), 1);
      EXPECT_EQ(Holders()[0]->Series()->Count(), 0u);
      ASSERT_NE(Holders()[1]->Series(), nullptr);
      EXPECT_EQ(Holders()[1]->Series()->Count(), 100001u);
   }

   TEST_F(XYWindow, AHiddenPairIsEmptyAfterTheRedrawAndShownAgainWhenChecked)
   {
      Add(0, 1, 10);
      Add(1, 1, 10);
      TXYSeriesHolder *const pair = Holders()[0].get();
      pair->Visible = false;
      // The pair travels as the message's tag. Hiding empties its series but keeps the object, so
      // Series() can still be read and is filled again by the second message.
      model->NotifySubscribers(model, ViewMessage::XYPairVisibilityChanged, reinterpret_cast<TObserverTag>(pair));
      EXPECT_EQ(pair->Series()->Count(), 0u);
      pair->Visible = true;
      model->NotifySubscribers(model, ViewMessage::XYPairVisibilityChanged, reinterpret_cast<TObserverTag>(pair));
      EXPECT_EQ(pair->Series()->Count(), 10u);
   }

   TEST_F(XYWindow, TheListsChangeTheSelectedPairsSelections)
   {
      iViewSelection *const a = Add(0, 1, 10);
      Add(1, 1, 10);
      iViewSelection *const c = Add(2, 1, 10);
      // List index 2 is the third selection, column "C", whose value at row 1 is 1 * 3 = 3.
      Logic().YListChanged(2);
      EXPECT_EQ(Holders()[0]->YSelection(), c);
      EXPECT_EQ(Holders()[0]->Series()->YValue(0), 3);
      Logic().XListChanged(2);
      EXPECT_EQ(Holders()[0]->XSelection(), c);
      // Out of the list: nothing.
      Logic().XListChanged(3);
      // With three entries the valid indexes are 0 to 2, so 3 is just past the end and -1 stands
      // before the first.
      Logic().XListChanged(-1);
      EXPECT_EQ(Holders()[0]->XSelection(), c);
      Logic().XListChanged(0);
      EXPECT_EQ(Holders()[0]->XSelection(), a);

      // 231 with a pair sets the lists to its selections.
      window->chosen = {-2, -2};
      model->NotifySubscribers(model, ViewMessage::XYPairSelected, reinterpret_cast<TObserverTag>(Holders()[0].get()));
      // The pair now has X on "A" at index 0 and Y on "C" at index 2. The reset to -2 shows that
      // this message, not an earlier call, set them.
      EXPECT_EQ(window->chosen, (std::pair<int, int>{0, 2}));
   }

   TEST_F(XYWindow, RemovingAPlottedSelectionTakesItsPairOffTheChart)
   {
      Add(0, 1, 10);
      iViewSelection *const b = Add(1, 1, 10);
      iViewSelection *const c = Add(2, 1, 10);
      // This pair is not marked selected, so its Selected flag further down can only come from the
      // removal of the first pair.
      auto second = std::make_unique<TXYSeriesHolder>();
      second->SetXSelection(c);
      second->SetYSelection(c);
      Holders().push_back(std::move(second));
      Logic().InvalidateGraph();
      ASSERT_EQ(window->chart.SeriesCount(), 2u);
      model->RemoveSelection(b);
      ASSERT_EQ(Holders().size(), 1u);
      EXPECT_EQ(Holders()[0]->XSelection(), c);
      EXPECT_TRUE(Holders()[0]->Selected);
      EXPECT_EQ(window->chart.SeriesCount(), 1u);
      EXPECT_EQ(window->items, (std::vector<std::string>{"A", "C"}));
      // The selection left the model with RemoveSelection, so the test gives up the reference
      // itself.
      b->Release();
   }

   TEST_F(XYWindow, ClearDeletesEveryPairAndKeepsTheSelections)
   {
      Add(0, 1, 10);
      Add(1, 1, 10);
      // Only the pairs and their chart series go. The model's two selections stay, ready to be
      // paired again.
      Logic().ClearSeries();
      EXPECT_TRUE(Holders().empty());
      EXPECT_EQ(window->chart.SeriesCount(), 0u);
      EXPECT_EQ(model->GetSelections().size(), 2u);
      EXPECT_EQ(Logic().GetSelectedSeries(), nullptr);
   }

   TEST_F(XYWindow, TheWindowHidesShowsAndClosesWithAllGraphs)
   {
      model->NotifySubscribers(model, ViewMessage::HideGraphs, 0);
      model->NotifySubscribers(model, ViewMessage::ShowGraphs, 0);
      model->NotifySubscribers(model, ViewMessage::CloseGraphs, 0);
      EXPECT_EQ(window->hidden, 1);
      EXPECT_EQ(window->shown, 1);
      EXPECT_EQ(window->closed, 1);
   }

   // ---- the panel's rules

   struct XYHolders: ::testing::Test
   {
      // Declared before the list so that it outlives the holders, which take their series off the
      // chart when they are destroyed.
      Chart::Chart chart;
      TXYSeriesList list;

      TXYSeriesHolder *Append()
      {
         list.push_back(std::make_unique<TXYSeriesHolder>());
         list.back()->SetSeries(&XYSeries::Create(chart, Chart::clRed, Chart::PointerStyle::Circle, true));
         return list.back().get();
      }
   };

   TEST_F(XYHolders, DeletingAPairSelectsTheOneBeforeItOrTheFirst)
   {
      struct Case
      {
         std::size_t deleted;
         std::size_t selected;   // among the holders before the deletion
      };
      // Deleting holder 1 selects 0 and deleting 2 selects 1. Holder 0 has none before it, so the
      // new first one, formerly 1, is selected.
      for(Case const each: {Case{0, 1}, Case{1, 0}, Case{2, 1}})
      {
         list.clear();
         // The braces evaluate left to right, so the pointers are in list order. They stay valid
         // when the list shifts, because it holds owning pointers and the holders themselves do
         // not move.
         std::vector<TXYSeriesHolder *> three{Append(), Append(), Append()};
         XYSeries::Select(list, three[each.deleted]);
         TXYSeriesHolder *const next = XYSeries::Remove(list, three[each.deleted]);
         EXPECT_EQ(next, three[each.selected]) << each.deleted;
         EXPECT_EQ(XYSeries::Selected(list), three[each.selected]) << each.deleted;
         EXPECT_EQ(list.size(), 2u);
         EXPECT_EQ(chart.SeriesCount(), 2u) << "the deleted pair's series leaves the chart";
      }
      TXYSeriesHolder stranger;
      // A holder that is not in the list, or null, yields the first holder, even though the last
      // case left the second one selected.
      EXPECT_EQ(XYSeries::Remove(list, &stranger), list[0].get());
      EXPECT_EQ(XYSeries::Remove(list, nullptr), list[0].get());
      list.clear();
      Append();
      // Removing the last holder leaves nothing to select, so callers must expect null.
      EXPECT_EQ(XYSeries::Remove(list, list[0].get()), nullptr);
      EXPECT_EQ(chart.SeriesCount(), 0u);
   }

   struct XYNewPair: XYWindow
   {
   };

   TEST_F(XYNewPair, NewPairsTheSelectedSelectionWithTheLastOneAndDrawsItsLook)
   {
      TXYRandom const none;
      // With no selection in the model, New returns null and adds no pair, so it needs nothing
      // from the random source.
      EXPECT_EQ(XYSeries::New(Holders(), *model, window->chart, none), nullptr) << "no selection";
      iViewSelection *const a = model->NewSelection(&file, 0, 1, 10);
      // Added past the window, which would pair it itself.
      model->UnSubscribe(window.get());
      model->AddSelection(a);
      std::vector<std::size_t> counts;
      // Records the size of each range asked for. The first call returns 9 and every later one 11,
      // so the second pair below gets 11 for both of its draws.
      TXYRandom const random = [&](std::size_t count) {
         counts.push_back(count);
         return counts.size() == 1 ? 9 : 11;
      };
      TXYSeriesHolder *const one = XYSeries::New(Holders(), *model, window->chart, random);
      ASSERT_NE(one, nullptr);
      EXPECT_EQ(one->XSelection(), a);
      EXPECT_EQ(one->YSelection(), a);
      EXPECT_TRUE(one->Selected);
      // The colour is drawn first, from 18, and the symbol second, from 12. Draw 9 gives the
      // colour checked below, and 11 gives Hexagon, which also stands at index 11 in the dialog's
      // symbol list.
      EXPECT_EQ(counts, (std::vector<std::size_t>{18, 12}));
      Chart::Series *const series = one->Series();
      EXPECT_EQ(series->Color.Get(), Chart::RGBColor(0, 102, 255));
      EXPECT_EQ(series->Pointer.Style.Get(), Chart::PointerStyle::Hexagon);
      EXPECT_EQ(series->Marks.Style.Get(), Chart::MarksStyle::Value);
      EXPECT_FALSE(series->Marks.Visible.Get());
      EXPECT_TRUE(series->Marks.Clip.Get());
      EXPECT_EQ(series->Marks.Arrow.Color.Get(), Chart::clSilver);

      iViewSelection *const b = model->NewSelection(&file, 1, 1, 10);
      model->AddSelection(b);
      TXYSeriesHolder *const two = XYSeries::New(Holders(), *model, window->chart, random);
      // Adding b did not move the model's selected selection, so X stays on a while Y takes the
      // newest. With only one selection both come out the same.
      EXPECT_EQ(two->XSelection(), a) << "the model's selected selection";
      EXPECT_EQ(two->YSelection(), b);
      EXPECT_FALSE(one->Selected);
      EXPECT_TRUE(two->Selected);
   }

   TEST(XYSeriesSettings, RestoreBringsBackAllEightValues)
   {
      Chart::Chart chart;
      Chart::Series &series = XYSeries::Create(chart, Chart::clNavy, Chart::PointerStyle::Star, true);
      series.Marks.Color = Chart::clYellow;
      series.Marks.DrawEvery = 4;
      TStoredSeriesSettings const stored = XYSeries::StoreSettings(series);
      // From here on each of the eight stored values gets a new one, so a value that Restore
      // forgot would show.
      series.Color = Chart::clRed;
      series.Pointer.Style = Chart::PointerStyle::Hexagon;
      series.Marks.Visible = true;
      series.Marks.Shape = Chart::MarksShape::RoundRectangle;
      series.Marks.Transparent = true;
      series.Marks.DrawEvery = 9;
      series.Marks.Color = Chart::clGreen;
      series.Marks.Style = Chart::MarksStyle::XY;
      EXPECT_NE(XYSeries::StoreSettings(series), stored);
      XYSeries::RestoreSettings(series, stored);
      EXPECT_EQ(XYSeries::StoreSettings(series), stored);
      // Checked against the literals as well, so that a comparison which skipped a field could not
      // hide a lost value.
      EXPECT_EQ(series.Color.Get(), Chart::clNavy);
      EXPECT_EQ(series.Pointer.Style.Get(), Chart::PointerStyle::Star);
      EXPECT_EQ(series.Marks.DrawEvery.Get(), 4);
      EXPECT_EQ(series.Marks.Style.Get(), Chart::MarksStyle::Value);
   }

   TEST(XYSeriesSettings, TheSymbolListsNameEveryStyleOnce)
   {
      EXPECT_EQ(XYSeries::SymbolIndex(XYSeries::DialogSymbols, Chart::PointerStyle::Hexagon), 11);
      EXPECT_EQ(XYSeries::SymbolIndex(XYSeries::DialogSymbols, Chart::PointerStyle::Nothing), 12);
      // The options list is a different list without Hexagon. A style that is not in the list
      // gives no index at all, not -1.
      EXPECT_EQ(XYSeries::SymbolIndex(XYSeries::OptionsSymbols, Chart::PointerStyle::Hexagon), std::nullopt);
      EXPECT_EQ(XYSeries::SymbolIndex(XYSeries::OptionsSymbols, Chart::PointerStyle::RightTriangle), 3);
      EXPECT_EQ(XYSeries::MarkStyleIndex(Chart::MarksStyle::XValue), 1);
      EXPECT_EQ(XYSeries::MarkStyleIndex(Chart::MarksStyle::Label), std::nullopt);
      // The reverse lookup, from a position in the list to the style.
      EXPECT_EQ(XYSeries::MarkStyleOf(2), Chart::MarksStyle::XY);
   }
}
