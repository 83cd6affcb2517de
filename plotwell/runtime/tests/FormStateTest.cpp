/*
 * Drives TQelFormState through a fake window and checks which bounds and window state it
 * remembers, saves and loads. The fixture joins the two both ways: the form state calls the
 * window's setters, and the window answers with Moved and Sized as a toolkit would. Saves and
 * loads run against an ini in memory, the current user's registry and an XML file, so that the
 * three stores have to agree. The remaining tests cover pulling bounds back onto the desktop, the
 * events raised by size notifications and the one-time show flag.
 */
#include "plotwell/runtime/TQelFormState.h"

#include "plotwell/runtime/TMemIniFile.h"
#include "plotwell/runtime/TXMLInifile.h"

#include "platform/RegistryStore.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   using Plotwell::TFormBounds;
   using Plotwell::TQelFormState;

   // A window that does what it is told and reports the state changes back
   // the way a toolkit's size and move notifications would.
   class FakeWindow: public Plotwell::iFormWindow
   {
   public:
      TFormBounds bounds{100, 80, 400, 300};
      std::int32_t state = 0;
      bool sizeable = true;
      std::vector<TFormBounds> monitors{{0, 0, 1280, 1024}};
      // Null until the fixture sets it; while null, the setters store values without notifying
      // anyone.
      TQelFormState *form = nullptr;

      TFormBounds Bounds() const override { return bounds; }
      // Notifies only in state 0, so bounds set while the window is maximised are not reported as
      // normal ones. Tests that want to change the window behind the form state's back write to
      // the bounds field instead.
      void SetBounds(TFormBounds const &b) override
      {
         bounds = b;
         if(form != nullptr && state == 0)
         {
            form->Moved(b.Left, b.Top);
            form->Sized(0, b.Width, b.Height);
         }
      }
      std::int32_t WindowState() const override { return state; }
      // The state is stored before Sized goes out, so a form state that asks the window during the
      // notification sees the new value.
      void SetWindowState(std::int32_t s) override
      {
         state = s;
         if(form != nullptr)
            form->Sized(s, bounds.Width, bounds.Height);
      }
      bool Sizeable() const override { return sizeable; }
      std::vector<TFormBounds> Monitors() const override { return monitors; }
      TFormBounds Screen() const override { return monitors.front(); }
   };

   struct FormFixture: ::testing::Test
   {
      FakeWindow window;
      // Declared after window because it is constructed from it; swapping the two would hand it a
      // window not yet constructed.
      TQelFormState form{window};
      FormFixture()
      {
         window.form = &form;
         // Sets the window to the bounds it already has, purely for the notifications: this is how
         // the form state learns 100, 80, 400, 300 as the normal bounds.
         window.SetBounds(window.bounds);
      }

      // A user's maximise, a move of the maximised window, then a restore.
      void MaximiseMoveRestore()
      {
         window.SetWindowState(2);
         // Written directly and followed by hand-made notifications, since SetBounds would send
         // none in state 2. The move to 0, 0 must not replace the remembered 100, 80.
         window.bounds = {0, 0, 1280, 1024};
         form.Moved(0, 0);
         form.Sized(2, 1280, 1024);
      }
   };

   TEST_F(FormFixture, MaximisingKeepsTheNormalBoundsInEveryStore)
   {
      MaximiseMoveRestore();
      EXPECT_EQ(form.unMaximizedLeft, 100);
      EXPECT_EQ(form.unMaximizedTop, 80);
      EXPECT_EQ(form.unMaximizedWidth, 400);
      EXPECT_EQ(form.unMaximizedHeight, 300);

      Plotwell::TMemIniFile ini;
      form.SaveSizeInfo(&ini, "Main");
      EXPECT_EQ(ini.ReadInteger("Main", "left", -1), 100);
      EXPECT_EQ(ini.ReadInteger("Main", "top", -1), 80);
      EXPECT_EQ(ini.ReadInteger("Main", "width", -1), 400);
      EXPECT_EQ(ini.ReadInteger("Main", "height", -1), 300);
      EXPECT_EQ(ini.ReadInteger("Main", "WindowState", -1), 2);

      testsupport::ScopedConfigHome home;
      form.SaveSizeInfo(Plotwell::TCurrentUserRegistry{}, "Software\\Brenmoor\\Plotwell\\Main");
      platform::RegKey key;
      ASSERT_EQ(platform::reg_open_key(platform::Hive::current_user, "Software\\Brenmoor\\Plotwell\\Main", key), 0);
      platform::RegValue value;
      ASSERT_EQ(platform::reg_query_value(key, "width", value), 0);
      EXPECT_EQ(value.type, platform::RegType::dword);
      // 400 is 0x190, stored as four bytes with the lowest first: 90 01 00 00. The explicit length
      // keeps the string from ending at the first zero byte.
      EXPECT_EQ(value.data, std::string("\x90\x01\0\0", 4));
      ASSERT_EQ(platform::reg_query_value(key, "WindowState", value), 0);
      EXPECT_EQ(value.data, std::string("\x02\0\0\0", 4));

      testsupport::ScratchDir scratch;
      Plotwell::TXMLInifile xml((scratch.path() / "settings.xml").string(), false);
      xml.setRootNode("Plotwell", false, true);
      // Saving under a node path must leave the root the caller had selected, so it is noted here
      // and compared after the save.
      auto const before = xml.getRootNode();
      form.SaveSizeInfo(xml, "Forms\\Main");
      EXPECT_EQ(xml.getRootNode(), before);
      EXPECT_EQ(xml.readInteger("Forms\\Main\\height", -1), 300);
      EXPECT_EQ(xml.readInteger("Forms\\Main\\WindowState", -1), 2);
   }

   TEST_F(FormFixture, AFixedBorderKeepsItsSize)
   {
      window.sizeable = false;
      Plotwell::TMemIniFile ini;
      form.SaveSizeInfo(&ini, "Dlg");
      // With a fixed border the size is not written at all, and the three keys come in this order.
      EXPECT_EQ(ini.ReadSection("Dlg"), (std::vector<std::string>{"left", "top", "WindowState"}));

      ini.WriteInteger("Dlg", "left", 10);
      ini.WriteInteger("Dlg", "width", 900);
      ini.WriteInteger("Dlg", "height", 900);
      form.LoadSizeInfo(&ini, "Dlg");
      // Left comes from the overwritten 10 and top from the 80 saved above. The stored 900 by 900
      // is ignored because the window cannot be sized.
      EXPECT_EQ(window.bounds, (TFormBounds{10, 80, 400, 300}));
   }

   TEST_F(FormFixture, StoredStatesLoadAsTheWindowKnowsThem)
   {
      struct Case
      {
         std::int32_t stored;
         std::int32_t loaded;
      };
      // Of these values, 2 alone survives as it is; 1, 3 and -1 all load as the normal state 0.
      for(Case c: {Case{0, 0}, Case{1, 0}, Case{2, 2}, Case{3, 0}, Case{-1, 0}})
      {
         // Starting from 2 makes each expected 0 a change that the load itself has to bring about.
         window.state = 2;
         Plotwell::TMemIniFile ini;
         ini.WriteInteger("F", "WindowState", c.stored);
         form.LoadSizeInfo(&ini, "F");
         EXPECT_EQ(window.state, c.loaded) << "stored " << c.stored;
      }
   }

   TEST_F(FormFixture, LoadsTakeTheirBoundsBackFromEveryStore)
   {
      Plotwell::TMemIniFile ini;
      ini.WriteInteger("F", "left", 20);
      ini.WriteInteger("F", "top", 30);
      ini.WriteInteger("F", "width", 500);
      ini.WriteInteger("F", "height", 350);
      form.LoadSizeInfo(&ini, "F");
      EXPECT_EQ(window.bounds, (TFormBounds{20, 30, 500, 350}));

      testsupport::ScopedConfigHome home;
      // Bypasses the notifications, so the form state still remembers 20, 30, 500, 350. The save
      // below has to write those and not what the window currently reports.
      window.bounds = {1, 2, 3, 4};
      form.SaveSizeInfo(Plotwell::TCurrentUserRegistry{}, "Software\\T");
      // Goes through the setter, so window and form state both forget the saved bounds and the
      // load can take them from nowhere but the store.
      window.SetBounds({100, 80, 400, 300});
      form.loadSizeInfo(Plotwell::TCurrentUserRegistry{}, "Software\\T");
      EXPECT_EQ(window.bounds, (TFormBounds{20, 30, 500, 350}));

      testsupport::ScratchDir scratch;
      Plotwell::TXMLInifile xml((scratch.path() / "s.xml").string(), false);
      form.SaveSizeInfo(xml, "Node");
      window.SetBounds({100, 80, 400, 300});
      form.loadSizeInfo(xml, "Node");
      EXPECT_EQ(window.bounds, (TFormBounds{20, 30, 500, 350}));
   }

   TEST_F(FormFixture, ARegistryLoadWithoutTheKeyCentres)
   {
      testsupport::ScopedConfigHome home;
      // Odd monitor sizes show the rounding: (1281 - 400) / 2 is 440.5 and gives 440, (1025 - 300)
      // / 2 is 362.5 and gives 362. The window's size stays.
      window.monitors = {{0, 0, 1281, 1025}};
      window.bounds = {5, 5, 400, 300};
      form.loadSizeInfo(Plotwell::TCurrentUserRegistry{}, "Software\\Missing");
      EXPECT_EQ(window.bounds, (TFormBounds{440, 362, 400, 300}));
   }

   TEST(ForceWindowOnMonitor, PullsBoundsInsideTheDesktop)
   {
      // Together the monitors span 3200 by 1080. A 400 by 300 window far outside therefore lands
      // at 3200 - 400 = 2800 and 1080 - 300 = 780, while one larger than the span goes to 0, 0
      // with its size unchanged.
      std::vector<TFormBounds> const two{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
      struct Case
      {
         char const *what;
         TFormBounds in;
         TFormBounds out;
      };
      Case const cases[] = {
         {"inside stays", {100, 100, 400, 300}, {100, 100, 400, 300}},
         {"on a monitor no longer there", {4000, 2000, 400, 300}, {2800, 780, 400, 300}},
         {"left and above", {-900, -50, 400, 300}, {0, 0, 400, 300}},
         {"larger than the desktop", {10, 10, 4000, 2000}, {0, 0, 4000, 2000}},
      };
      for(auto const &c: cases)
         EXPECT_EQ(Plotwell::forceWindowOnMonitor(c.in, two), c.out) << c.what;
   }

   TEST_F(FormFixture, StateEventsFollowTheSizeNotifications)
   {
      std::vector<std::string> events;
      form.OnNormalize = [&] { events.push_back("normal"); };
      form.OnMinimize = [&] { events.push_back("minimise"); };
      form.OnMaximize = [&] { events.push_back("maximise"); };
      form.OnRestore = [&] { events.push_back("restore"); };
      // The second Sized with state 2 raises nothing because the state did not change, and the
      // unknown state 7 raises nothing either. Going back to 0 raises two events, restore before
      // normal.
      form.Sized(1, 0, 0);
      form.Sized(2, 1280, 1024);
      form.Sized(2, 1280, 1024);
      form.Sized(0, 400, 300);
      form.Sized(7, 400, 300);
      EXPECT_EQ(events, (std::vector<std::string>{"minimise", "maximise", "restore", "normal"}));
   }

   TEST_F(FormFixture, AfterFormShowIsDueOnce)
   {
      EXPECT_TRUE(form.TakeAfterFormShow());
      EXPECT_FALSE(form.TakeAfterFormShow());
      // Taking the flag uses it up, while the record that it fired remains.
      EXPECT_TRUE(form.AfterFormShowFired());
   }
}
