/*
 * Tests gradient presets and the editor model that changes a Chart::Gradient in place. The model
 * writes its edits straight into the gradient it was given, so the tests read results from g
 * itself. Begin comes before the edits, and Cancel puts the gradient back only if an edit marked
 * the model modified. A preset and the angle leave that mark unset.
 */
#include "plotwell/widgets/GradientEditorModel.h"
#include "plotwell/widgets/GradientPresets.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   using namespace Plotwell;
   using Chart::GradientDirection;

   // Compares nine properties through Get. A property added to the gradient has to be added here
   // too, or the restore test won't notice that Cancel loses it.
   bool same(Chart::Gradient const &a, Chart::Gradient const &b)
   {
      return a.Visible.Get() == b.Visible.Get() && a.StartColor.Get() == b.StartColor.Get() &&
         a.MidColor.Get() == b.MidColor.Get() && a.EndColor.Get() == b.EndColor.Get() &&
         a.Direction.Get() == b.Direction.Get() && a.Balance.Get() == b.Balance.Get() &&
         a.RadialX.Get() == b.RadialX.Get() && a.RadialY.Get() == b.RadialY.Get() && a.Angle.Get() == b.Angle.Get();
   }

   TEST(GradientPresets, TheGalleryListsTheSeventeenByNameAndEachKeepsItsNumber)
   {
      ASSERT_EQ(GradientPresets().size(), 17u);
      // Tests below pick presets by index, which matches the preset only while Number equals its
      // position. The sorted gallery is a separate list of pointers, so sorting doesn't disturb
      // this.
      for(std::size_t i = 0; i < GradientPresets().size(); ++i)
         EXPECT_EQ(GradientPresets()[i].Number, static_cast<int>(i));
      std::string listed;
      for(TGradientPreset const *p: SortedGradientPresets())
         listed += std::string(p->Name) + "|";
      EXPECT_EQ(listed, "Ace|Business|Caribe Sun|Clear day|Desert|Farm|Funky|Golf|Hot|Night|Pastel|Rainbow|Sea|"
                        "Sea 2|Space|Sunset|Tropical|");
   }

   TEST(GradientPresets, APresetSetsColoursDirectionAndBalanceOnly)
   {
      Chart::Gradient g;
      g.Visible = true;
      // Set before the preset so the checks below can show that visibility and RadialX pass
      // through untouched.
      g.RadialX = 40;
      ApplyGradientPreset(g, GradientPresets()[7]);   // "Space"
      EXPECT_EQ(g.StartColor.Get(), 0xA50320u);
      EXPECT_EQ(g.MidColor.Get(), 0x800040u);
      EXPECT_EQ(g.EndColor.Get(), 0xFFFFFFu);
      EXPECT_EQ(g.Direction.Get(), GradientDirection::FromTopLeft);
      EXPECT_EQ(g.Balance.Get(), 50);
      EXPECT_TRUE(g.Visible.Get());
      EXPECT_EQ(g.RadialX.Get(), 40);
      // "Space" has just left a middle colour, so HasMidColor turning false shows that the preset
      // clears it rather than skipping it.
      ApplyGradientPreset(g, GradientPresets()[2]);   // "Hot": no middle colour
      EXPECT_FALSE(g.HasMidColor());
   }

   TEST(GradientPresets, TheTenDirectionNamesWithoutLanguage)
   {
      EXPECT_EQ(GradientDirectionName(0), "Top Bottom");
      EXPECT_EQ(GradientDirectionName(4), "From Center");
      EXPECT_EQ(GradientDirectionName(9), "Diagonal Down");
      EXPECT_EQ(GradientDirectionName(10), "");
      EXPECT_EQ(GradientDirectionName(-1), "");
   }

   struct EditorFixture: ::testing::Test
   {
      Chart::Gradient g;
      int signals = 0;
      // Declared after g and signals because members are initialised in declaration order and the
      // handler uses the counter.
      Chart::ChangeSignal::Connection watch = g.OnChange([this] { ++signals; });

      void SetUp() override
      {
         g.Visible = true;
         g.StartColor = 0x102030;
         g.MidColor = 0x405060;
         g.EndColor = 0x708090;
         g.Balance = 30;
         g.Direction = GradientDirection::LeftRight;
      }
   };

   TEST_F(EditorFixture, CancelAfterColourChangesRestoresExactly)
   {
      Chart::Gradient before;
      before.Assign(g);
      TGradientEditorModel editor(g, false);
      editor.Begin();
      editor.SetStartColor(0x0000FF);
      editor.Swap();
      editor.SetNoMiddle(true);
      editor.SetBalance(80);
      editor.SetRadialX(-300);
      editor.SetDirection(7);
      editor.SetVisible(false);
      // A preset by itself leaves no modified mark, but the setters above did, so Cancel undoes
      // the preset as well.
      editor.ApplyPreset(GradientPresets()[3]);
      EXPECT_TRUE(editor.Modified());
      // Zeroed here so the edits above don't count towards the signals of the restore.
      signals = 0;
      editor.Cancel();
      EXPECT_TRUE(same(g, before));
      EXPECT_GE(signals, 1) << "whoever draws the gradient hears of the restore";
   }

   TEST_F(EditorFixture, APresetAloneSurvivesCancel)
   {
      TGradientEditorModel editor(g, false);
      editor.Begin();
      editor.ApplyPreset(GradientPresets()[5]);   // "Sea"
      EXPECT_FALSE(editor.Modified());
      editor.Cancel();
      EXPECT_EQ(g.StartColor.Get(), 0xFFFF80u);
      EXPECT_EQ(g.Balance.Get(), 55);
      EXPECT_EQ(g.Direction.Get(), GradientDirection::BottomTop);
   }

   TEST_F(EditorFixture, NoMiddleUncheckedWithoutAMiddleGivesWhiteAndKeepsAnExistingOne)
   {
      TGradientEditorModel editor(g, false);
      editor.Begin();
      editor.SetNoMiddle(false);
      EXPECT_EQ(g.MidColor.Get(), 0x405060u);
      editor.SetNoMiddle(true);
      EXPECT_FALSE(g.HasMidColor());
      editor.SetNoMiddle(false);
      // The colour removed a moment ago isn't remembered: the middle comes back white, not
      // 0x405060.
      EXPECT_EQ(g.MidColor.Get(), Chart::clWhite);
   }

   TEST_F(EditorFixture, SwapExchangesStartAndEnd)
   {
      TGradientEditorModel editor(g, false);
      editor.Begin();
      editor.Swap();
      EXPECT_EQ(g.StartColor.Get(), 0x708090u);
      EXPECT_EQ(g.EndColor.Get(), 0x102030u);
   }

   TEST_F(EditorFixture, TheChecksFollowVisibilityDirectionAndOnlyStart)
   {
      struct Case
      {
         bool onlyStart, visible;
         GradientDirection direction;
         bool colours, middle, radial;
      };
      // With onlyStart false, a hidden gradient has nothing enabled, and the middle is also off
      // for the centre, corner and radial directions. onlyStart lifts both limits, so a hidden
      // Radial gradient still has its colours and middle enabled. The radial flag is on in the
      // rows whose direction is Radial.
      Case const cases[] = {
         {false, true, GradientDirection::TopBottom, true, true, false},
         {false, false, GradientDirection::TopBottom, false, false, false},
         {false, true, GradientDirection::FromCenter, true, false, false},
         {false, true, GradientDirection::FromTopLeft, true, false, false},
         {false, true, GradientDirection::FromBottomLeft, true, false, false},
         {false, true, GradientDirection::Radial, true, false, true},
         {false, true, GradientDirection::DiagonalUp, true, true, false},
         {true, false, GradientDirection::TopBottom, true, true, false},
         {true, false, GradientDirection::Radial, true, true, true},
      };
      for(Case const &c: cases)
      {
         g.Visible = c.visible;
         g.Direction = c.direction;
         TGradientEditorModel editor(g, c.onlyStart);
         SCOPED_TRACE(static_cast<int>(c.direction));
         EXPECT_EQ(editor.ColoursEnabled(), c.colours);
         EXPECT_EQ(editor.MiddleEnabled(), c.middle);
         EXPECT_EQ(editor.RadialEnabled(), c.radial);
      }
   }

   TEST_F(EditorFixture, CancelWithoutChangesSignalsNothing)
   {
      TGradientEditorModel editor(g, false);
      editor.Begin();
      editor.SetAngle(90);
      signals = 0;
      editor.Cancel();
      EXPECT_EQ(signals, 0);
      EXPECT_EQ(g.Angle.Get(), 90) << "the angle marks nothing modified";
   }
}
