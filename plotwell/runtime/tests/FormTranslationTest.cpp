/*
 * Checks which translated texts FillComponent puts on a component, in what order, and when it sets
 * a character set. Each test builds a fake component, hands it with a map of keys to the fill
 * helper and compares the log of setter calls with the expected list. The kind of the component
 * decides which keys apply, but a component that translates itself or is claimed by the chart hook
 * is left alone after that point. The chart hook is shared by the whole program, so the test that
 * installs it also removes it.
 */
#include "plotwell/runtime/FormTranslation.h"
#include "plotwell/runtime/StringLoaderFillable.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Plotwell;

namespace
{
   // A component that records what translation did to it.
   struct FakeComponent: iTranslatableComponent
   {
      TComponentKind kind = TComponentKind::Other;
      bool hasHint = true;
      std::size_t columns = 0;
      iStringLoaderFillable *fillable = nullptr;
      // A single log for all the setters, so that a comparison checks their order as well as their
      // arguments.
      std::vector<std::string> calls;

      TComponentKind Kind() const override { return kind; }
      bool HasHint() const override { return hasHint; }
      std::size_t ColumnCount() const override { return columns; }
      iStringLoaderFillable *Fillable() override { return fillable; }
      void SetHint(std::string const &text) override { calls.push_back("hint " + text); }
      void SetCaption(std::string const &text) override { calls.push_back("caption " + text); }
      void SetText(std::string const &text) override { calls.push_back("text " + text); }
      void SetItems(std::vector<std::string> const &lines) override
      {
         // Brackets around each line make the splitting visible: "a\r\nb\nc" has to arrive as
         // [a][b][c], with no carriage return left behind.
         std::string joined;
         for(std::string const &line: lines)
            joined += "[" + line + "]";
         calls.push_back("items " + joined);
      }
      void SetColumnCaption(std::size_t column, std::string const &text) override
      {
         calls.push_back("column " + std::to_string(column) + " " + text);
      }
      void SetFontCharSet(std::uint8_t charset) override { calls.push_back("font " + std::to_string(charset)); }
      void SetCanvasCharSet(std::uint8_t charset) override { calls.push_back("canvas " + std::to_string(charset)); }
   };

   struct FakeFillable: TStaticInterfacedObject, iStringLoaderFillable
   {
      std::vector<std::string> calls;
      void StringLoaderFill(std::string const &context, std::uint8_t charset) override
      {
         // Logs the context it is given, which is the form's name and not the component's.
         calls.push_back(context + " " + std::to_string(charset));
      }
   };

   using Keys = std::map<std::string, std::string>;
   using Calls = std::vector<std::string>;

   // Runs one translation of a component named "C" on "Form1" with character set 128. A key that
   // is not in the map yields an empty string, which is how a missing translation looks to
   // FillComponent. The log is not cleared, so a component filled twice would return both runs.
   Calls fill(FakeComponent &component, Keys const &keys)
   {
      FillComponent(component, "C", "Form1", 128, [&](std::string const &key) {
         auto const found = keys.find(key);
         return found != keys.end() ? found->second : std::string();
      });
      return component.calls;
   }
}

TEST(FormTranslation, EachKindTakesItsOwnKeysInOrder)
{
   Keys const all{
      {"C.Hint", "tip"},
      {"C.Caption", "Title"},
      {"C.Text", "typed"},
      {"C.Strings.Text", "a\r\nb\nc"},
      {"C.Columns.Captions", "x\ny"},
   };
   // Captions without a hint, because a list view that takes a hint gets nothing further in the
   // table below.
   Keys const columns{{"C.Columns.Captions", "x\ny\nz"}};
   struct Case
   {
      TComponentKind kind;
      // A reference, so the shared maps are not copied; the temporary Keys{} in the last row lives
      // as long as the array, since braces bind it in place.
      Keys const &keys;
      std::size_t columns;
      // The font is set after a text was applied, so a combo box with both text and items gets it
      // twice and a label without keys not at all. List view captions are applied only when their
      // number fits: three captions fill three columns, but with four columns only the character
      // sets are set.
      Calls expected;
   } const cases[] = {
      {TComponentKind::Label, all, 0, {"hint tip", "caption Title", "font 128"}},
      {TComponentKind::Form, all, 0, {"hint tip", "caption Title", "font 128"}},
      {TComponentKind::MenuItem, all, 0, {"hint tip", "caption Title"}},
      {TComponentKind::Action, all, 0, {"hint tip", "caption Title"}},
      {TComponentKind::Edit, all, 0, {"hint tip", "text typed", "font 128"}},
      {TComponentKind::ComboBox, all, 0, {"hint tip", "text typed", "font 128", "items [a][b][c]", "font 128"}},
      {TComponentKind::RadioGroup, all, 0, {"hint tip", "caption Title", "font 128", "items [a][b][c]", "font 128"}},
      {TComponentKind::Memo, all, 0, {"hint tip", "items [a][b][c]", "font 128"}},
      {TComponentKind::ListView, all, 2, {"hint tip"}},
      {TComponentKind::ListView, columns, 3, {"font 128", "canvas 128", "column 0 x", "column 1 y", "column 2 z"}},
      {TComponentKind::ListView, columns, 4, {"font 128", "canvas 128"}},
      {TComponentKind::StringGrid, all, 0, {"hint tip", "font 128", "canvas 128"}},
      {TComponentKind::Frame, all, 0, {"hint tip"}},
      {TComponentKind::Other, all, 0, {"hint tip"}},
      {TComponentKind::Label, Keys{}, 0, {}},
   };
   for(Case const &c: cases)
   {
      FakeComponent component;
      component.kind = c.kind;
      component.columns = c.columns;
      EXPECT_EQ(fill(component, c.keys), c.expected) << static_cast<int>(c.kind) << " with " << c.columns << " columns";
   }
}

TEST(FormTranslation, ASelfTranslatingComponentOrAChartPartTakesNothingElse)
{
   FakeFillable fillable;
   FakeComponent self;
   self.kind = TComponentKind::Edit;
   self.fillable = &fillable;
   // The hint is still applied from outside; the typed text is not, although an edit would
   // normally take it, because the component fills itself.
   EXPECT_EQ(fill(self, {{"C.Hint", "tip"}, {"C.Text", "typed"}}), Calls{"hint tip"});
   EXPECT_EQ(fillable.calls, Calls{"Form1 128"});

   std::vector<std::string> charted;
   // The hook is asked about each component filled while it is installed, but claims only panels
   // by setting handled. The label below is therefore logged here and then translated in the usual
   // way.
   SetFillTChartComponent([&](iTranslatableComponent &component, std::string const &context, std::uint8_t charset, bool &handled) {
      charted.push_back(context + " " + std::to_string(charset));
      handled = component.Kind() == TComponentKind::Panel;
   });
   FakeComponent chart;
   chart.kind = TComponentKind::Panel;
   EXPECT_EQ(fill(chart, {{"C.Caption", "Title"}}), Calls{});
   FakeComponent label;
   label.kind = TComponentKind::Label;
   EXPECT_EQ(fill(label, {{"C.Caption", "Title"}}), (Calls{"caption Title", "font 128"}));
   EXPECT_EQ(charted, (Calls{"Form1 128", "Form1 128"}));

   // The hook refers to the local vector charted, so it must be gone before this test returns. The
   // panel after it is translated normally and the log stays at two entries.
   SetFillTChartComponent(nullptr);
   FakeComponent again;
   again.kind = TComponentKind::Panel;
   EXPECT_EQ(fill(again, {{"C.Caption", "Title"}}), (Calls{"caption Title", "font 128"}));
   EXPECT_EQ(charted.size(), 2u);
}

TEST(FormTranslation, ComponentsWithoutHintsAreNotAskedForOne)
{
   FakeComponent component;
   component.kind = TComponentKind::Action;
   // The key for the hint exists, so the empty log shows that it is the component's answer that
   // keeps SetHint from being called.
   component.hasHint = false;
   EXPECT_EQ(fill(component, {{"C.Hint", "tip"}}), Calls{});
}
