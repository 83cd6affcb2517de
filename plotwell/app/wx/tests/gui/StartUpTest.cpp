// The main window as the first instance: its deferred start and what later
// instances, the built program started as child processes, hand over.
#include "plotwell/app/wx/MainForm.h"
#include "plotwell/app/wx/tests/gui/MainFormStandIns.h"
#include "plotwell/app/wx/tests/gui/ProgramEnvironment.h"

#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/QelMessageServices.h"
#include "plotwell/runtime/TAppMutex.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/TTraceListener.h"

#include "platform/ChildProcess.h"
#include "platform/Clock.h"
#include "platform/wx/WxMessagePump.h"

#include "testsupport/BuildPaths.h"
#include "testsupport/Files.h"
#include "testsupport/HandClock.h"
#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/TraceChannels.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"
#include "testsupport/wx/WindowManager.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace
{
   using namespace Plotwell;
   using Strings = std::vector<std::string>;
   namespace fs = std::filesystem;

   using mainform_tests::DocumentStandIn;

   // What the frame asks, its request for the empty graph model too.
   class OpeningController: public mainform_tests::OpeningController
   {
   public:
      // The two spellings let a plain "none" in an expected list also prove that the frame passed
      // no file. The null result means no model is ever handed back.
      iBaseGraphModel *CreateNone(iViewFile *file) override
      {
         asked.push_back(file == nullptr ? "none" : "none of a file");
         return nullptr;
      }
      // Counts the entries that begin with "open ", so "none" and "forget" entries do not end a
      // wait early. With "none", "open x 0 0" and "forget x 0" recorded the result is 1.
      std::size_t Opened() const
      {
         return static_cast<std::size_t>(
            std::count_if(asked.begin(), asked.end(), [](std::string const &a) { return a.rfind("open ", 0) == 0; }));
      }
   };

   // Lets a test switch the inherited loading flag by hand, so a load lasts exactly as long as the
   // test wants.
   class LoadingFile: public testsupport::plotwell::MemoryViewFile
   {
   public:
      void SetLoading(bool value) { FLoading = value; }
   };

   // The fixture plays the first instance inside the test process. Member order matters: the
   // controller, the file and the closed list are declared before the form because the form or its
   // child windows refer to them, and members are destroyed in reverse order.
   struct StartUpTest: ::testing::Test
   {
      // the runtime folder of the guard, the traces and the later instances
      testsupport::plotwell::TraceChannels channels;
      TTraceListener listener{"trace"};
      testsupport::HandClock clock;
      // Must follow the clock it refers to, so that it is undone before that clock goes.
      platform::ScopedClock scoped_clock{clock};
      // Held by pointer so that the destructor can end it at a chosen point, after the services
      // that are stopped before it.
      std::unique_ptr<platform::WxMessagePump> pump = std::make_unique<platform::WxMessagePump>();
      // Texts the program wanted to show in a plain message box. Collecting them keeps a box from
      // blocking the run and lets a test prove that nothing was said.
      Strings shown;
      // Grows during the whole test, so Traced also finds a line that came in during an earlier
      // call.
      Strings traces;
      OpeningController controller;
      // the file of a table window, which goes with the frame
      LoadingFile file;
      Strings closed;
      std::unique_ptr<TMainForm, testsupport::WindowCloser> form;

      // The message services and the application mutex are set up before the form is made. The
      // form's window is not published to later instances here; a test does that with
      // MainFormCreated, at the moment it wants.
      StartUpTest()
      {
         StartQelMessageServices();
         CreateApplicationMutex("plotwell");
         SetPlainMessageBox([this](std::string const &text) { shown.push_back(text); });
         form.reset(new TMainForm(&controller));
      }
      ~StartUpTest() override
      {
         // The frame goes first, while the controller, the file and the mutex it may still use are
         // alive. The rest is then undone in the reverse order of the constructor.
         form.reset();
         // The installed function captures this fixture, so it must not stay behind when the
         // fixture is gone.
         SetPlainMessageBox(nullptr);
         FreeApplicationMutex();
         StopQelMessageServices();
         pump.reset();
      }

      void SetUp() override
      {
         // These checks stand here and not in the constructor because the fatal assertions of
         // gtest return from the function, which a constructor does not allow. A failure here
         // skips the test body.
         ASSERT_TRUE(listener.Listening());
         Drain();
         ASSERT_NE(ApplicationMutex(), nullptr);
         // This process has to own the shared map, otherwise it would not be the first instance
         // and the hand-over would have no receiver here.
         ASSERT_TRUE(ApplicationMutex()->GetMapOwner()) << ApplicationMutex()->MapError();
      }

      // Creates missing folders too, so a test may name a file in a subfolder. The returned string
      // is the form in which the path is expected in the controller's list.
      std::string Made(fs::path const &path)
      {
         fs::create_directories(path.parent_path());
         testsupport::write_file(path, "x\n");
         return path.string();
      }

      // The built program as a later instance: the test's folders, no display.
      std::unique_ptr<platform::ChildProcess> Later(Strings const &files, std::string const &folder = {})
      {
         // Passed by address below, so it has to live until the child process has been
         // constructed.
         Strings const env = mainform_tests::ProgramEnvironment(channels.scratch.path(), false);
         platform::SpawnOptions options;
         options.working_directory = folder;
         return std::make_unique<platform::ChildProcess>(
            testsupport::beside_test_program(PLOTWELL_PROGRAM_REL), files, &env, options);
      }

      // Runs a later instance to its end, which needs nothing of this one.
      void Forward(Strings const &files, std::string const &folder = {})
      {
         // No events are pumped here while the child runs, so its exit with code 0 shows that it
         // does not wait for an answer. A fatal failure in this helper leaves the helper, not the
         // calling test.
         auto const later = Later(files, folder);
         ASSERT_TRUE(later->wait_for(std::chrono::seconds(30)));
         EXPECT_EQ(later->get_exit_code(), 0);
         Drain();
      }

      // Until the trace line has come (the lines read are kept).
      bool Traced(std::string const &line)
      {
         // Pumping and draining alternate because some of the awaited lines are written by this
         // process while it handles events. The whole line must match, leading blanks included.
         return testsupport::pump_wx_until([&] {
            Drain();
            return std::find(traces.begin(), traces.end(), line) != traces.end();
         });
      }

      // The start is deferred, so showing the frame is not enough: events must run until it
      // reports itself loaded. Files for the start have to be set before this call.
      void ShowAndStart()
      {
         form->Show();
         ASSERT_TRUE(testsupport::pump_wx_until([this] { return form->StartUp().AlreadyLoaded(); }));
      }

      // A table window of the file, active.
      void OpenTable()
      {
         // Not leaked: the frame is the parent and destroys its child windows.
         new DocumentStandIn(form.get(), "table", closed, TWindowKind::Table, &file);
         ASSERT_TRUE(testsupport::pump_wx_until([this] { return form->GetActiveChild() != nullptr; }));
      }

      // What was traced so far, read before the queue of the channel fills.
      void Drain()
      {
         // A wait of zero takes what has already arrived and ends at the first empty answer, so
         // this never blocks.
         while(std::optional<std::string> next = listener.Receive(std::chrono::milliseconds(0)))
            traces.push_back(*next);
      }

      static void TimerPass()
      {
         // Advancing the hand clock runs nothing by itself. This sends the timer message directly,
         // so that one-shots due by the hand clock run before the call returns.
         platform::send_message(TQelOneShot::Instance()->Window(), WM_TIMER, 1, 0);
      }

      // Spells an entry as the controller records it for files given without a mode. The first
      // number differs for a desktop file: one saved with vmText is recorded with 1 instead of 0.
      std::string Open(std::string const &name) const { return "open " + name + " 0 0"; }
      std::string Forget(std::string const &name) const { return "forget " + name + " 0"; }
   };

   TEST_F(StartUpTest, TwoFilesOfALaterInstanceOpenAsTablesClosingNothing)
   {
      // Published before the later instance runs, so that it finds a window to wake and no delay
      // on the clock is needed.
      ApplicationMutex()->MainFormCreated(form->StartUp().ForwardWindow());
      ShowAndStart();
      std::string const a = Made(channels.scratch / "a.dat");
      std::string const b = Made(channels.scratch / "with blank.dat");
      Forward({a, b});
      EXPECT_TRUE(controller.asked.empty()) << "the later instance ended before this one took anything";
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return controller.Opened() == 2; }));
      // The pairs show that one file is finished before the next is opened.
      EXPECT_EQ(controller.asked, (Strings{Open(a), Forget(a), Open(b), Forget(b)}));
      // The names are quoted and joined without a separator, as in "a.dat""with blank.dat". The
      // quotes keep the blank inside the second name.
      EXPECT_TRUE(Traced("        Parameters: \"" + a + "\"\"" + b + "\"")) << "the later instance's line";
      // Two files, but one entry: short names from one call travel together.
      EXPECT_TRUE(Traced("ParameterList count = 1"));
      EXPECT_TRUE(Traced(std::string(11, ' ') + "\"" + a + "\"\"" + b + "\""));
      EXPECT_TRUE(Traced("______ " + a));
      EXPECT_TRUE(Traced("______ " + b)) << testing::PrintToString(traces);
      EXPECT_TRUE(shown.empty());
   }

   TEST_F(StartUpTest, FilesThatDoNotExistAreSkippedSilently)
   {
      ApplicationMutex()->MainFormCreated(form->StartUp().ForwardWindow());
      ShowAndStart();
      std::string const there = Made(channels.scratch / "there.dat");
      std::string const gone = (channels.scratch / "gone.dat").string();
      // The missing file comes first, so the test also shows that skipping it does not end the
      // list.
      Forward({gone, there});
      ASSERT_TRUE(Traced("______ " + there));
      EXPECT_TRUE(Traced("______ " + gone));
      // The missing name leaves no entry at all, not even a "forget", unlike a missing file from
      // this instance's own command line.
      EXPECT_EQ(controller.asked, (Strings{Open(there), Forget(there)}));
      EXPECT_TRUE(shown.empty());
   }

   TEST_F(StartUpTest, WithoutFilesTheFirstInstanceComesForward)
   {
      testsupport::WindowManager manager;
      ApplicationMutex()->MainFormCreated(form->StartUp().ForwardWindow());
      ShowAndStart();
      // asked again until the manager, which may not have framed it yet, does it
      ASSERT_TRUE(testsupport::pump_wx_until([this] {
         if(!form->IsIconized())
            form->Iconize(true);
         return form->IsIconized();
      }));
      Forward({});
      EXPECT_TRUE(Traced("ParameterList count = 0")) << "the empty text is dropped";
      EXPECT_TRUE(testsupport::pump_wx_until([this] { return !form->IsIconized() && form->IsShown(); }));
      EXPECT_TRUE(controller.asked.empty());
   }

   // Coming forward while another window is active: the toolkit's request
   // for the user's attention would let only its own events run and take
   // away the idle wake-up, so that a modal form's queued calls wait for the
   // next input, and its timer would outlive a frame closed meanwhile.
   TEST_F(StartUpTest, AHandOverDuringAModalFormLeavesTheFormsQueuedCallsToRun)
   {
      testsupport::WindowManager manager;
      ShowAndStart();
      // Another window has the activation: the frame cannot simply take it.
      std::unique_ptr<wxFrame, testsupport::WindowCloser> other(new wxFrame(nullptr, wxID_ANY, "Other"));
      other->Show();
      // Raising is a request to the window manager, which may act on it late, so it is repeated
      // until the activation has really moved.
      ASSERT_TRUE(testsupport::pump_wx_until([&] {
         other->Raise();
         return other->IsActive() && !form->IsActive();
      }));
      // No attention request is left whose timer would outlive the frame
      // (asked of the desktop toolkit the frame stands on, whose headers the
      // build does not have).
      form->StartUp().ContinueParams();
      using TUrgencyHint = int (*)(void *);
      // Looks the function up among the libraries already loaded into the process. The pointer
      // type has to match the C function: a widget pointer in, an int-sized truth value out.
      auto const urgency = reinterpret_cast<TUrgencyHint>(dlsym(RTLD_DEFAULT, "gtk_window_get_urgency_hint"));
      ASSERT_NE(urgency, nullptr);
      EXPECT_FALSE(urgency(form->GetHandle()));

      testsupport::ModalAnswers modal;
      wxDialog dialog(other.get(), wxID_ANY, "Question");
      bool answered = false;
      // Acts as the user who answers the dialog. If this answer comes too late, the dialog is
      // closed by the timer below.
      modal.Expect([&](wxDialog &shown) {
         answered = true;
         if(shown.IsModal())
            shown.EndModal(wxID_OK);
      });
      // A safety net in real time, independent of the hand clock: after ten seconds it ends the
      // dialog with wxID_CANCEL, so a stuck answer fails the check instead of hanging the test.
      wxTimer bound;
      bound.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
         if(dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
      });
      bound.StartOnce(10000);
      // Heard in the form's loop, before its first idle time.
      platform::post_message(form->StartUp().ForwardWindow(), WM_FORWARDPARAMS, 0, 0);
      EXPECT_EQ(dialog.ShowModal(), wxID_OK) << "the form's answer waited for the time-out";
      EXPECT_TRUE(answered);
      EXPECT_TRUE(Traced("ParameterList count = 0"));
   }

   TEST_F(StartUpTest, TextsStoredBeforeTheWindowWasPublishedArriveHalfASecondAfterTheFirstShow)
   {
      std::string const early = Made(channels.scratch / "early.dat");
      // No window is published yet, so the later instance can store its text but wake nobody.
      Forward({early});
      ApplicationMutex()->MainFormCreated(form->StartUp().ForwardWindow());
      ShowAndStart();
      testsupport::pump_wx();
      // One millisecond short of the delay. The timer pass that follows must therefore find
      // nothing due, and the single millisecond added later makes the difference.
      clock.advance(TStartUpRoads::ContinueParamsDelay - 1);
      TimerPass();
      testsupport::pump_wx();
      EXPECT_TRUE(controller.asked.empty()) << "nothing woke the window, and 499 ms are not yet 500";
      clock.advance(1);
      TimerPass();
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return controller.Opened() == 1; }));
      EXPECT_EQ(controller.asked, (Strings{Open(early), Forget(early)}));
   }

   TEST_F(StartUpTest, ARelativeNameArrivesAsTheFileOfTheLaterInstance)
   {
      ApplicationMutex()->MainFormCreated(form->StartUp().ForwardWindow());
      ShowAndStart();
      std::string const file = Made(channels.scratch / "elsewhere" / "rel.dat");
      Forward({"rel.dat"}, (channels.scratch / "elsewhere").string());
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return controller.Opened() == 1; }));
      // The bare "rel.dat" was given in another working folder than this process has, so the full
      // path shows that it was resolved on the sender's side.
      EXPECT_EQ(controller.asked.front(), Open(file));
   }

   TEST_F(StartUpTest, ThreePathsOf200BytesAllArriveInThreeEntries)
   {
      Strings files;
      for(char const which: {'a', 'b', 'c'})
      {
         std::string path = (channels.scratch / "long").string() + "/";
         // Fills the name up to 200 bytes, with 4 kept for ".dat". If folder and slash take 40
         // bytes, 156 letters follow. The folder part must stay below 196 bytes, since the
         // subtraction is unsigned.
         path += std::string(200 - path.size() - 4, which) + ".dat";
         ASSERT_EQ(path.size(), 200u);
         files.push_back(Made(path));
      }
      // nobody takes them yet: the block shows what the later instance wrote
      Forward(files);
      // One entry for each long path, where two short names shared a single one.
      EXPECT_EQ(ApplicationMutex()->EntryCount(), 3);
      ApplicationMutex()->MainFormCreated(form->StartUp().ForwardWindow());
      ShowAndStart();
      clock.advance(TStartUpRoads::ContinueParamsDelay);
      TimerPass();
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return controller.Opened() == 3; }));
      EXPECT_EQ(controller.asked, (Strings{Open(files[0]), Forget(files[0]), Open(files[1]), Forget(files[1]),
                                     Open(files[2]), Forget(files[2])}));
      // Taking the texts also frees their entries in the shared block.
      EXPECT_EQ(ApplicationMutex()->EntryCount(), 0);
   }

   TEST_F(StartUpTest, OfThreeCommandLineFilesOnlyTheFirstIsAskedFor)
   {
      std::string const a = Made(channels.scratch / "a.dat");
      std::string const b = Made(channels.scratch / "b.dat");
      std::string const c = Made(channels.scratch / "c.dat");
      form->StartUp().CommandLineFiles = {a, b, c};
      ShowAndStart();
      // The empty graph is asked for first, then the first file. The other two exist on disk, so
      // their absence from the list is not due to missing files.
      EXPECT_EQ(controller.asked, (Strings{"none", Open(a), Forget(a)}));
      EXPECT_TRUE(Traced("Opening " + a + " from the command line"));
      EXPECT_TRUE(shown.empty());
   }

   // A name on the command line is opened by its bytes, UTF-8 or not.
   TEST_F(StartUpTest, ACommandLineFileWhoseNameIsNotUtf8Opens)
   {
      // The literal is split because a hex escape takes in all hex digits that follow, and the "e"
      // would be read as part of it.
      std::string const a = Made(channels.scratch / "Gr\xFC\xDF" "e.dat");
      form->StartUp().CommandLineFiles = {a};
      ShowAndStart();
      EXPECT_EQ(controller.asked, (Strings{"none", Open(a), Forget(a)}));
      EXPECT_TRUE(shown.empty());
   }

   TEST_F(StartUpTest, AMissingCommandLineFileIsSaidAndTheFrameStaysEmpty)
   {
      std::string const gone = (channels.scratch / "gone.dat").string();
      form->StartUp().CommandLineFiles = {gone};
      ShowAndStart();
      EXPECT_EQ(shown, Strings{"The file " + gone + " cannot be found."});
      // There is no "open", yet the name is still forgotten.
      EXPECT_EQ(controller.asked, (Strings{"none", Forget(gone)}));
      EXPECT_EQ(form->GetNotebook()->GetPageCount(), 0u);
   }

   TEST_F(StartUpTest, TheSavedDesktopOpensBeforeTheCommandLine)
   {
      std::string const saved = Made(channels.scratch / "saved.txt");
      std::string const first = Made(channels.scratch / "first.dat");
      TDesktopFile desktop;
      desktop.Name = saved;
      desktop.Mode = vmText;
      form->StartUp().DesktopFiles = {desktop};
      form->StartUp().CommandLineFiles = {first};
      ShowAndStart();
      // The request for the empty graph falls between the two sources: the saved desktop is
      // finished before the command line begins.
      EXPECT_EQ(controller.asked,
         (Strings{"open " + saved + " 1 0", "forget " + saved + " 1", "none", Open(first), Forget(first)}));
   }

   TEST_F(StartUpTest, WhileTheActiveTableLoadsTheHandOverWaitsAndACallMeanwhileLeavesTheTakingToIt)
   {
      ShowAndStart();
      file.SetLoading(true);
      OpenTable();
      std::string const a = Made(channels.scratch / "a.dat");
      // Stores the text directly, without a later instance. No window is published in this test,
      // so the taking starts with the explicit calls below.
      ASSERT_TRUE(ApplicationMutex()->ForwardParams("\"" + a + "\""));

      Strings seen_inside;
      // Queued now, but run by the events that the outer call lets through while it waits. The
      // call inside is thus nested in the outer one.
      form->CallAfter([&] {
         form->StartUp().ForwardedParams();
         seen_inside = controller.asked;
         file.SetLoading(false);
      });
      form->StartUp().ForwardedParams();
      EXPECT_TRUE(seen_inside.empty()) << "the inner call returned without taking anything";
      // Also proves that the queued function ran, as nothing else clears the flag.
      EXPECT_FALSE(file.GetLoading()) << "the outer call waited for the load to end";
      EXPECT_EQ(controller.asked, (Strings{Open(a), Forget(a)}));
   }

   TEST_F(StartUpTest, AFileThatLoadsOnIsWaitedForASecondAtMost)
   {
      ShowAndStart();
      file.SetLoading(true);
      OpenTable();
      std::string const a = Made(channels.scratch / "a.dat");
      ASSERT_TRUE(ApplicationMutex()->ForwardParams("\"" + a + "\""));

      bool gave_up = false;
      // The queued calls run in order during the wait. The first stops one short of the limit, the
      // second checks that nothing was taken yet and then reaches it.
      form->CallAfter([&] { clock.advance(TStartUpRoads::ForwardWaitLimit - 1); });
      form->CallAfter([&] {
         EXPECT_TRUE(controller.asked.empty());
         clock.advance(1);
         gave_up = true;
      });
      form->StartUp().ForwardedParams();
      EXPECT_TRUE(gave_up);
      // The load never ended, so it was the limit that released the file.
      EXPECT_TRUE(file.GetLoading());
      EXPECT_EQ(controller.asked, (Strings{Open(a), Forget(a)}));
   }
}

#include "plotwell/app/wx/PlotwellApp.h"
#include "plotwell/graphs/TSelectionHolder.h"
#include "plotwell/graphs/chart/Colors.h"

#include "platform/MessageWindow.h"

#include <wx/settings.h>

namespace
{
   using namespace Plotwell;

   TEST(ProgramHooks, MessagesWaitingForAWindowRunInTheGraphModelsHookAndTheChartTakesTheThemesColours)
   {
      platform::WxMessagePump pump;
      Chart::ResetSystemColors();
      InstallProgramHooks();
      // Setting a hook returns the one before it, so putting in null is the way to get hold of the
      // installed one.
      TProcessMessagesHook hook = SetProcessMessagesHook(nullptr);
      ASSERT_TRUE(hook) << "no hook installed";

      static int delivered = 0;
      // Static because the window procedure is a lambda without captures. It is reset since a
      // repeated run in the same process would keep the old count.
      delivered = 0;
      ASSERT_TRUE(platform::register_window_class("ProgramHooksTest", [](platform::WindowHandle window, std::uint32_t message,
         std::uintptr_t wparam, std::intptr_t lparam) -> std::intptr_t {
         if(message == platform::first_registered_message)
            return ++delivered;
         return platform::default_window_proc(window, message, wparam, lparam);
      }));
      platform::WindowHandle const window = platform::create_window("ProgramHooksTest", "");
      ASSERT_TRUE(platform::post_message(window, platform::first_registered_message, 0, 0));
      // Posting only queued the message; this call has to deliver it before it returns.
      hook();
      EXPECT_EQ(delivered, 1);
      platform::destroy_window(window);
      platform::unregister_window_class("ProgramHooksTest");

      wxColour const face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
      EXPECT_EQ(Chart::ColorToRGB(Chart::clBtnFace), Chart::RGBColor(face.Red(), face.Green(), face.Blue()));

      // Put back first, so that the removal below has an installed hook to take away.
      SetProcessMessagesHook(hook);
      RemoveProgramHooks();
      // The returned previous hook is empty, which shows the removal worked.
      EXPECT_FALSE(SetProcessMessagesHook(nullptr));
      // Colours are shared by the whole process, so tests run later should not inherit the
      // theme's.
      Chart::ResetSystemColors();
   }
}
