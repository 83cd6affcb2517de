/*
 * Drives a TViewController with fake windows, models and files, and checks what it stores, what it
 * makes or lets go and which numbered messages it sends. News flows from a file or window to the
 * controller, which observes it, acts on it and passes it on to the fixture's Listener. Many tests
 * therefore clear the listener just before the step they judge. FakeFactory records graph windows,
 * models and set-up dialogs, FakeDocumentFactory the document windows. The tests on opening and
 * settings use real files in the test's own config home, and some run the message loop, since
 * loading and posted messages go on after a call returns.
 */
#include "plotwell/app/TViewController.h"

#include "plotwell/app/ShellMessages.h"
#include "plotwell/app/tests/ControllerFakes.h"
#include "plotwell/datafiles/FileTypeDetection.h"
#include "plotwell/datafiles/TViewFile.h"
#include "plotwell/datafiles/database/TQelDBConnection.h"
#include "plotwell/runtime/CommandLine.h"
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/PlainMessage.h"

#include "platform/MessageLoop.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"
#include "testsupport/plotwell/MemoryViewFile.h"

#include "tools/datagen/TextWriters.h"
#include "tools/datagen/TobWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using controllerfakes::FakeDocumentFactory;
   using controllerfakes::FakeFactory;
   using controllerfakes::FakeGraphWindow;
   using controllerfakes::FakeTableWindow;
   using controllerfakes::FakeViewForm;
   using testsupport::plotwell::GraphModelFake;
   using testsupport::plotwell::MemoryViewFile;
   using testsupport::plotwell::SelectionStandIn;

   // Hears every number and keeps what it heard, in order.
   class Listener: public TStaticInterfacedObject, public iObserver
   {
   public:
      // One message as it arrived. The sender is kept to compare its address; it may be gone by
      // the time the test looks, so it must not be followed.
      struct Heard
      {
         std::uint32_t message;
         TObserverTag tag;
         TObject *sender;
      };

      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override
      {
         heard.push_back({ObsMessage, tag, Sender});
      }
      // Asking for all messages gives an empty or exact list its meaning: nothing else was sent,
      // rather than something was filtered out.
      TMessageSet GetSubscribedMessages() override { return TMessageSet::All(); }

      // The bare numbers in order of arrival, for tests that compare a whole sequence. HeardAny
      // serves those where other messages may come in between.
      std::vector<std::uint32_t> Numbers() const
      {
         std::vector<std::uint32_t> rtn;
         for(Heard const &each: heard)
            rtn.push_back(each.message);
         return rtn;
      }
      bool HeardAny(std::uint32_t message) const
      {
         for(Heard const &each: heard)
            if(each.message == message)
               return true;
         return false;
      }

      std::vector<Heard> heard;
   };

   // Taking the argument as iBaseGraphModel turns each caller's pointer into that one interface
   // first. An object with several interfaces can have a different address for each, so a tag made
   // from another type might not compare equal.
   TObserverTag Tag(iBaseGraphModel *model)
   {
      return InterfaceTag(model);
   }

   // A new controller for each test, over a settings file that does not exist yet, with the
   // listener already subscribed. What the controller would show in a message box is collected in
   // messages.
   class ViewControllerTest: public ::testing::Test
   {
   protected:
      ViewControllerTest()
      {
         // The hook is set before the controller is made, so that anything it says from its
         // construction on lands in messages.
         SetPlainMessageBox([this](std::string const &text) { messages.push_back(text); });
         vc = IntfPtr<TViewController>(new TViewController(factory, path));
         vc->Subscribe(&listener);
      }
      ~ViewControllerTest() override
      {
         // The controller goes first, while the hook, the factory and the listener it may still
         // use are alive. The hook is then cleared because it captures this fixture.
         vc.reset();
         SetPlainMessageBox({});
      }

      // A file of the test's own.
      std::string Made(char const *name, std::string const &bytes)
      {
         std::string const file = (home.path() / name).string();
         testsupport::write_file(file, bytes);
         return file;
      }

      // A file the controller has opened, shown in a table window.
      FakeTableWindow &Open(MemoryViewFile &file)
      {
         // The file becomes known to the controller before its window. The window itself stays
         // owned by the tables member, so a test can still ask whether it was closed after the
         // controller has dropped it.
         vc->AddViewFile(&file);
         tables.push_back(std::make_unique<FakeTableWindow>(&file));
         vc->AddViewForm(tables.back().get());
         return *tables.back();
      }

      // The order of the members matters: path is built from home, and vc stands last because its
      // controller works with the factory, the path and the listener above it.
      testsupport::ScopedConfigHome home;
      std::string const path = (home.path() / "plotwell.ini").string();
      std::vector<std::string> messages;
      FakeFactory factory;
      Listener listener;
      std::vector<std::unique_ptr<FakeTableWindow>> tables;
      IntfPtr<TViewController> vc;
   };

   TEST_F(ViewControllerTest, TheDatabaseAnswerBoundOfTheSettingsFileBindsEveryStatement)
   {
      EXPECT_EQ(TQelDBConnection::StatementTimeout(), 600u);
      // The controller writes its settings when it goes. It has to be gone before the file is
      // written here, or it would overwrite the 7 with its own values.
      vc.reset();
      testsupport::write_file(path, "[Settings]\r\nDatabaseAnswerSeconds=7\r\n");
      vc = IntfPtr<TViewController>(new TViewController(factory, path));
      EXPECT_EQ(TQelDBConnection::StatementTimeout(), 7u);
      // The bound is a static of TQelDBConnection and outlives the controller, so the 600 is put
      // back for the tests that follow.
      TQelDBConnection::SetStatementTimeout(600);
   }

   TEST_F(ViewControllerTest, StartsWithItsDefaultsAndTheSettingsFile)
   {
      EXPECT_TRUE(vc->GetTimeScrolling());
      EXPECT_TRUE(vc->GetGridFollowsAxis());
      EXPECT_FALSE(vc->GetStayOnTop());
      EXPECT_FALSE(vc->GetTableStayOnTop());
      EXPECT_FALSE(vc->GetGraphScroll());
      EXPECT_FALSE(vc->GetDefaultCommonAxis());
      EXPECT_FALSE(vc->GetUseBoolStrings());
      EXPECT_FALSE(vc->GetClosing());
      EXPECT_EQ(vc->GetNone(), nullptr);
      EXPECT_EQ(vc->GetGraphModel(), nullptr);
      EXPECT_EQ(vc->GetActiveViewFile(), nullptr);
      EXPECT_EQ(vc->GetSubscribedMessages(), TMessageSet::All());
      // Read through the settings: a first run.
      EXPECT_EQ(vc->GetIniFilename(), path);
      EXPECT_TRUE(vc->GetFirstTime());
      EXPECT_EQ(vc->GetFont()->Name, "Tahoma");
      EXPECT_EQ(vc->GetDefaultNumberOfRecords(), 1000u);
      EXPECT_EQ(vc->GetBackgroundColor(), 0xFFFFFFu);
      EXPECT_TRUE(vc->GetGraphGradientEnabled());
      // The listener has been subscribed since the fixture was built, so the empty list covers the
      // reading of the settings above as well as Cleanup.
      vc->Cleanup();
      EXPECT_TRUE(listener.heard.empty());
   }

   TEST_F(ViewControllerTest, TheDefaultSettingsFileIsInTheWorkDirectorysIniFolder)
   {
      std::string const root = home.path().string() + "/work";
      // The parameters belong to the whole process, not to one controller. They must be set before
      // a controller is made without a path and cleared again after it.
      SetCommandLineParameters({"workdir=" + root});
      {
         IntfPtr<TViewController> other(new TViewController(factory));
         EXPECT_EQ(other->GetIniFilename(), root + "/sys/inifiles/plotwell.ini");
      }
      SetCommandLineParameters({});
      // Nothing in the test makes these folders, so the file can only be here if the missing
      // folders were created on the way.
      EXPECT_TRUE(std::filesystem::exists(root + "/sys/inifiles/plotwell.ini"));
   }

   TEST_F(ViewControllerTest, GoingWritesTheSettingsWithTheFontObjectItWasGiven)
   {
      auto font = std::make_shared<TTableFont>();
      vc->SetFont(font);
      // The same object, not an equal one: the controller shares the font, and the changes below
      // reach the settings only because of that.
      EXPECT_EQ(vc->GetFont().get(), font.get());
      // Changed after it was handed over: still the table font.
      font->Name = "Courier";
      font->Bold = true;
      vc->SetShowHeader(true);
      vc->SetBackgroundColor(0x123456);
      vc->UnSubscribe(&listener);
      // Letting go of the controller is what writes the file, so it can be read only after this.
      vc.reset();
      std::string const text = testsupport::read_file(path);
      // Colours are written in decimal: 0x123456 is 1193046. FirstTime was true for the new file
      // and is written as 0, so the next start is no longer a first run.
      for(char const *line: {"FontName=Courier", "FontBold=1", "ShowHeader=1", "FirstTime=0", "BackgroundColor=1193046"})
         EXPECT_NE(text.find(line), std::string::npos) << line;
   }

   TEST_F(ViewControllerTest, OperationsThatNotifySendTheirNumberAndData)
   {
      struct Case
      {
         char const *name;
         std::function<void(TViewController &)> call;
         std::uint32_t message;
         TObserverTag tag;
      };
      // CancelPrinting and CancelPagination send the same number and differ only in the tag, 0 and
      // 1. For the row shading the tag is the new state.
      std::vector<Case> const cases = {
         {"ShowMainForm", [](TViewController &c) { c.ShowMainForm(); }, ViewMessage::ShowMainForm, 0},
         {"HideForms", [](TViewController &c) { c.HideForms(); }, ViewMessage::HideGraphs, 0},
         {"ShowForms", [](TViewController &c) { c.ShowForms(); }, ViewMessage::ShowGraphs, 0},
         {"CloseGraphs", [](TViewController &c) { c.CloseGraphs(); }, ViewMessage::CloseGraphs, 0},
         {"CancelPrinting", [](TViewController &c) { c.CancelPrinting(); }, ShellMessage::PrintingCancelled, 0},
         {"CancelPagination", [](TViewController &c) { c.CancelPagination(); }, ShellMessage::PrintingCancelled, 1},
         {"SetRowShading on", [](TViewController &c) { c.SetRowShading(true); }, ShellMessage::RowShadingChanged, 1},
         {"SetRowShading off", [](TViewController &c) { c.SetRowShading(false); }, ShellMessage::RowShadingChanged, 0},
         {"SetClosing", [](TViewController &c) { c.SetClosing(true); }, ShellMessage::Closing, 0},
      };
      for(Case const &c: cases)
      {
         listener.heard.clear();
         c.call(*vc);
         // Exactly one message for each call. The assert also guards the reading of the first
         // entry in the lines below.
         ASSERT_EQ(listener.heard.size(), 1u) << c.name;
         EXPECT_EQ(listener.heard[0].message, c.message) << c.name;
         EXPECT_EQ(listener.heard[0].tag, c.tag) << c.name;
         EXPECT_EQ(listener.heard[0].sender, static_cast<TObject *>(vc.get())) << c.name;
      }
      // All rows ran on one controller, so what is left is the work of the last ones: row shading
      // off and the closing flag set.
      EXPECT_TRUE(vc->GetClosing());
      EXPECT_FALSE(vc->GetRowShading());
   }

   TEST_F(ViewControllerTest, PlainPropertiesStoreAndSendNothing)
   {
      struct Case
      {
         char const *name;
         std::function<void(bool)> set;
         std::function<bool()> get;
      };
      TViewController &c = *vc;
      std::vector<Case> const cases = {
         {"GraphScroll", [&](bool v) { c.SetGraphScroll(v); }, [&] { return c.GetGraphScroll(); }},
         {"GridFollowsAxis", [&](bool v) { c.SetGridFollowsAxis(v); }, [&] { return c.GetGridFollowsAxis(); }},
         {"DefaultCommonAxis", [&](bool v) { c.SetDefaultCommonAxis(v); }, [&] { return c.GetDefaultCommonAxis(); }},
         {"SaveDesktop", [&](bool v) { c.SetSaveDesktop(v); }, [&] { return c.GetSaveDesktop(); }},
         {"ShowHeader", [&](bool v) { c.SetShowHeader(v); }, [&] { return c.GetShowHeader(); }},
         {"LockTimeStamp", [&](bool v) { c.SetLockTimeStamp(v); }, [&] { return c.GetLockTimeStamp(); }},
         {"MDIChildrenMaximized", [&](bool v) { c.SetMDIChildrenMaximized(v); },
            [&] { return c.GetMDIChildrenMaximized(); }},
         {"GraphGradientEnabled", [&](bool v) { c.SetGraphGradientEnabled(v); },
            [&] { return c.GetGraphGradientEnabled(); }},
         {"TimeScrolling", [&](bool v) { c.SetTimeScrolling(v); }, [&] { return c.GetTimeScrolling(); }},
         {"UseBoolStrings", [&](bool v) { c.SetUseBoolStrings(v); }, [&] { return c.GetUseBoolStrings(); }},
      };
      // Both values are set in turn, so a setter that does nothing is caught whichever value the
      // property started with.
      for(Case const &each: cases)
         for(bool value: {true, false})
         {
            each.set(value);
            EXPECT_EQ(each.get(), value) << each.name;
         }
      c.SetDefaultNumberOfRecords(250);
      EXPECT_EQ(c.GetDefaultNumberOfRecords(), 250u);
      c.SetConnectionString("Data Source=x;");
      EXPECT_EQ(c.GetConnectionString(), "Data Source=x;");
      GraphModelFake holder;
      c.SetSelectionHolder(&holder);
      EXPECT_EQ(c.GetSelectionHolder(), &holder);
      // This covers the holder too: SetSelectionHolder is silent. The NewSelectionHolder messages
      // in other tests therefore come from making or selecting a graph, not from this setter.
      EXPECT_TRUE(listener.heard.empty());
   }

   TEST_F(ViewControllerTest, ClosingAFileLeavesTheOldestRemainingActiveUnlessNoneRemainsOrTheAppCloses)
   {
      struct Case
      {
         char const *name;
         int open;
         int close;
         bool closing;
         int active;   // -1: none
      };
      // With files 0, 1 and 2 open, closing 0 makes 1 active although 2 was active and stays open;
      // closing 2 makes 0 active, not its neighbour 1. While the application closes, no file takes
      // over even though two remain.
      for(Case const &c: {Case{"the only file", 1, 0, false, -1}, Case{"the first of three", 3, 0, false, 1},
             Case{"the last of three", 3, 2, false, 0}, Case{"while closing", 3, 1, true, -1}})
      {
         // A controller for each case, because the closing flag and the list of files would carry
         // over into the next one.
         IntfPtr<TViewController> own(new TViewController(factory, path));
         std::vector<std::unique_ptr<MemoryViewFile>> files;
         for(int i = 0; i < c.open; ++i)
         {
            files.push_back(std::make_unique<MemoryViewFile>("/data/f" + std::to_string(i) + ".dat"));
            own->AddViewFile(files.back().get());
         }
         // Each added file becomes the active one, so before the close the last one added is
         // active.
         ASSERT_EQ(own->GetActiveViewFile(), files.back().get()) << c.name;
         if(c.closing)
            own->SetClosing(true);
         own->CloseFile(files[static_cast<std::size_t>(c.close)].get());
         EXPECT_EQ(own->GetViewFileCount(), c.open - 1) << c.name;
         iViewFile *const expected = c.active < 0 ? nullptr : files[static_cast<std::size_t>(c.active)].get();
         EXPECT_EQ(own->GetActiveViewFile(), expected) << c.name;
         // An index just past the end or below zero gives null, so callers may probe without
         // asking for the count first.
         EXPECT_EQ(own->GetViewFile(c.open - 1), nullptr) << c.name;
         EXPECT_EQ(own->GetViewFile(-1), nullptr) << c.name;
      }
   }

   TEST_F(ViewControllerTest, TheActiveFileIsTheOneObservedAnd198TellsOfIt)
   {
      MemoryViewFile first("/data/first.dat"), second("/data/second.dat");
      vc->SetActiveViewFile(&first);
      vc->SetActiveViewFile(&second);
      // One message for each change, the first from no file at all. The tag carries the new file,
      // not the one that was left.
      ASSERT_EQ(listener.heard.size(), 2u);
      EXPECT_EQ(listener.heard[1].message, ViewMessage::ActiveFileChanged);
      EXPECT_EQ(listener.heard[1].tag, InterfaceTag<iViewFile>(&second));
      listener.heard.clear();
      // Making the second file active ends the observing of the first, so news of the first must
      // stop here while news of the second still passes.
      first.NotifySubscribers(&first, ViewFileMessage::Reloaded, 0);
      EXPECT_TRUE(listener.heard.empty());
      second.NotifySubscribers(&second, ViewFileMessage::Reloaded, 0);
      ASSERT_EQ(listener.heard.size(), 1u);
      EXPECT_EQ(listener.heard[0].sender, static_cast<TObject *>(&second));
      vc->SetActiveViewFile(nullptr);
      EXPECT_EQ(vc->GetActiveViewFile(), nullptr);
   }

   TEST_F(ViewControllerTest, IsFileOpenIgnoresCaseAndFindsEveryKindOfDocumentWindow)
   {
      MemoryViewFile file("/Data/Run.dat");
      Open(file);
      FakeViewForm text("/data/Notes.TXT"), hex("/data/image.bin");
      vc->AddViewForm(&text);
      vc->AddViewForm(&hex);
      // The count takes in the table window and the two views alike.
      EXPECT_EQ(vc->OpenFileCount(), 3);
      struct Case
      {
         char const *name;
         bool open;
      };
      // The whole name is compared, only without regard to case: a name that is one letter short
      // is not open, and neither is an empty one.
      for(Case const &c: {Case{"/data/run.dat", true}, Case{"/DATA/NOTES.txt", true}, Case{"/data/IMAGE.BIN", true},
             Case{"/data/run.da", false}, Case{"", false}})
         EXPECT_EQ(vc->IsFileOpen(c.name), c.open) << c.name;
      // The views are locals and go before the fixture's controller. Closing them takes them out
      // of its list, so it keeps no pointer to them.
      text.Close();
      hex.Close();
   }

   TEST_F(ViewControllerTest, RelaysWhatItHearsExcept195And70ComesBefore214)
   {
      MemoryViewFile file("/data/run.dat");
      FakeTableWindow &window = Open(file);
      listener.heard.clear();
      // The controller observes the file, but it keeps the counting of lines to itself and does
      // not relay it.
      file.grow(10);
      EXPECT_FALSE(listener.HeardAny(ViewFileMessage::LinesCounted));

      window.Close();
      // The window's own FileClosing is relayed first, with the window as sender. The controller's
      // DocumentWindowClosed follows and carries the file in its tag, so observers can tell which
      // document went.
      ASSERT_EQ(listener.Numbers(), (std::vector<std::uint32_t>{ViewMessage::FileClosing,
                                       ShellMessage::DocumentWindowClosed}));
      EXPECT_EQ(listener.heard[0].sender, static_cast<TObject *>(&window));
      EXPECT_EQ(listener.heard[1].tag, InterfaceTag<iViewFile>(&file));
      EXPECT_EQ(vc->OpenFileCount(), 0);
      // The controller let go of the file the window carried.
      listener.heard.clear();
      file.NotifySubscribers(&file, ViewFileMessage::Reloaded, 0);
      EXPECT_TRUE(listener.heard.empty());

      // A view's 70 carries the view; it leaves the open windows too.
      FakeViewForm view("/data/notes.txt");
      vc->AddViewForm(&view);
      view.Close();
      EXPECT_EQ(vc->OpenFileCount(), 0);
      // The controller takes itself off a window that closes. The Closing sent through the same
      // view further down must therefore not arrive.
      EXPECT_TRUE(view.observers.empty());
      ASSERT_EQ(listener.heard.size(), 2u);
      EXPECT_EQ(listener.heard[1].tag, InterfaceTag<iViewForm>(&view));

      // Anything else passes on unchanged, 226 after setting the closing flag.
      listener.heard.clear();
      view.NotifySubscribers(&view, ShellMessage::Closing, 7);
      EXPECT_TRUE(listener.heard.empty()) << "no longer observed";
      FakeViewForm other("/data/other.txt");
      vc->AddViewForm(&other);
      // The tag 7 has no meaning of its own; it shows that the controller hands the tag on as it
      // came while also setting its own closing flag.
      other.NotifySubscribers(&other, ShellMessage::Closing, 7);
      ASSERT_EQ(listener.heard.size(), 1u);
      EXPECT_EQ(listener.heard[0].tag, 7u);
      EXPECT_TRUE(vc->GetClosing());
      other.Close();
   }

   // Every creator with what it makes; made one after another
   // in one controller, so the numbers count on.
   TEST_F(ViewControllerTest, GraphCreatorsNameTypeAndFillTheirWindows)
   {
      MemoryViewFile file("/data/run.dat");
      struct Case
      {
         char const *name;
         std::function<iBaseGraphModel *()> create;
         TGraphKind kind;
         char const *model_name;
         TProcessType type;
         TSeriesType series;
         char const *caption;
         // What goes with the new window: whether it is given the file, whether the chart title is
         // the file's name, whether the model becomes the selection holder, and whether a set-up
         // dialog is asked for.
         bool window_file, chart_title, holder, dialog;
      };
      TViewController &c = *vc;
      std::vector<Case> const cases = {
         {"line graph", [&] { return static_cast<iBaseGraphModel *>(c.CreateNewLineGraph(&file, nullptr)); },
            TGraphKind::LineGraph, "Graph1", ptUnknown, stFastLine, "Graph1", false, true, true, false},
         {"XY plot", [&] { return c.CreateNewXYGraph(&file, nullptr); }, TGraphKind::XYGraph, "XY Plot2", ptXYGraph,
            stFastLine, "XY Plot2", true, true, true, false},
         {"histogram", [&] { return c.CreateNewHistogram(&file, nullptr); }, TGraphKind::Histogram, "Histogram3",
            ptHistogram, stHistogram, "Histogram3", true, true, false, true},
         {"FFT", [&] { return c.CreateNewFFT(&file, nullptr); }, TGraphKind::FFT, "FFT4", ptFFT, stBar, "FFT4", true,
            true, false, true},
         {"rainflow", [&] { return c.CreateNewRainflowHistogram(&file, nullptr); }, TGraphKind::Rainflow,
            "Rainflow5", ptRainflowHistogram, stFastLine, "Rainflow5", true, true, false, true},
         {"wind rose", [&] { return c.CreateNewWindrose(&file, nullptr); }, TGraphKind::Windrose, "Windrose6",
            ptWindVector, stFastLine, "Windrose6 - run.dat", false, false, false, true},
      };
      for(std::size_t i = 0; i < cases.size(); ++i)
      {
         Case const &each = cases[i];
         listener.heard.clear();
         // The holder is emptied before each creator, so that one left by the row before cannot
         // pass for one set by this row.
         c.SetSelectionHolder(nullptr);
         iBaseGraphModel *const model = each.create();
         ASSERT_EQ(factory.windows.size(), i + 1) << each.name;
         FakeGraphWindow *const window = factory.Window(i);
         EXPECT_EQ(window->kind, each.kind) << each.name;
         EXPECT_FALSE(window->zoomed) << each.name;
         EXPECT_EQ(model->GetName(), each.model_name) << each.name;
         EXPECT_EQ(model->GetGraphType(), each.type) << each.name;
         EXPECT_EQ(model->GetSeriesType(), each.series) << each.name;
         EXPECT_EQ(model->GetGraphForm(), window) << each.name;
         EXPECT_EQ(window->caption, each.caption) << each.name;
         EXPECT_EQ(window->file, each.window_file ? &file : nullptr) << each.name;
         EXPECT_EQ(window->chart_title, each.chart_title ? "run.dat" : "") << each.name;
         EXPECT_EQ(window->model, model) << each.name;
         EXPECT_TRUE(window->shown) << each.name;
         EXPECT_EQ(window->observers.size(), 1u) << each.name << ": the controller observes it";
         EXPECT_EQ(c.GetGraphModel(), model) << each.name;
         EXPECT_EQ(c.GetGraphModelList().back(), model) << each.name;
         EXPECT_EQ(c.GetSelectionHolder(), each.holder ? static_cast<iSelectionHolder *>(model) : nullptr)
            << each.name;
         // The list of dialogs is emptied after each row, so any dialog found here belongs to this
         // one. No dialog counts as null.
         EXPECT_EQ(factory.dialogs.empty() ? nullptr : factory.dialogs.back().model, each.dialog ? model : nullptr)
            << each.name;
         factory.dialogs.clear();
         std::vector<std::uint32_t> numbers;
         // Only messages carrying the new model are compared; whatever else the creation sends is
         // left out.
         for(auto const &heard: listener.heard)
            if(heard.tag == Tag(model))
               numbers.push_back(heard.message);
         // Both messages come for each creator, also for those whose model is not the selection
         // holder afterwards. An observer must ask the controller for the holder and not take it
         // from the tag.
         EXPECT_EQ(numbers, (std::vector<std::uint32_t>{ViewMessage::GraphModelSelected,
                               ViewMessage::NewSelectionHolder}))
            << each.name;
      }
   }

   TEST_F(ViewControllerTest, ZoomedGraphsGoOnCountingAndCopyTheSelection)
   {
      MemoryViewFile file("/data/run.dat");
      // All kinds of graph share one counter. Here the numbers run Graph1, Histogram2, FFT3,
      // Histogram4, Graph5, with the zoomed ones counted like the others.
      iGraphModel *const line = vc->CreateNewLineGraph(&file, nullptr);
      EXPECT_EQ(line->GetName(), "Graph1");
      iBaseGraphModel *const histogram = vc->CreateNewHistogram(&file, nullptr);
      EXPECT_EQ(histogram->GetName(), "Histogram2");

      auto *const source = dynamic_cast<GraphModelFake *>(histogram);
      // The fields get different values, 4, 10, 20, 0x00FF00 and 3, so that one that is dropped or
      // swapped in copying shows.
      SelectionStandIn *const original = source->Hold(&file, 4);
      original->start_row = 10;
      original->stop_row = 20;
      original->color = 0x00FF00;
      original->row_index = 3;
      original->selection_type = stColumn;
      // A selected selection is what zooming needs; without it the call is refused.
      source->selected = original;

      struct Case
      {
         char const *name;
         std::function<iBaseGraphModel *()> zoom;
         TGraphKind kind;
      };
      std::vector<Case> const cases = {
         {"FFT3", [&] { return vc->CreateZoomedFFT(histogram); }, TGraphKind::FFT},
         {"Histogram4", [&] { return vc->CreateZoomedHistogram(histogram); }, TGraphKind::Histogram},
      };
      for(Case const &c: cases)
      {
         listener.heard.clear();
         iBaseGraphModel *const zoomed = c.zoom();
         FakeGraphWindow *const window = factory.windows.back().get();
         EXPECT_EQ(zoomed->GetName(), c.name);
         EXPECT_EQ(window->kind, c.kind) << c.name;
         EXPECT_TRUE(window->zoomed) << c.name;
         EXPECT_EQ(window->caption, c.name);
         EXPECT_EQ(zoomed->GetViewFile(), &file) << c.name;
         EXPECT_EQ(vc->GetGraphModel(), zoomed) << c.name;
         ASSERT_EQ(zoomed->GetSelections().size(), 1u) << c.name;
         iViewSelection *const copy = zoomed->GetSelections()[0].get();
         // The selected one must be the new model's own copy. Pointing at the source's selection
         // would tie the zoomed graph to a model that can close before it.
         EXPECT_EQ(zoomed->GetSelectedSelection(), copy) << c.name;
         EXPECT_EQ(copy->GetColumnIndex(), 4) << c.name;
         EXPECT_EQ(copy->GetStartRow(), 10u) << c.name;
         EXPECT_EQ(copy->GetStopRow(), 20u) << c.name;
         EXPECT_EQ(copy->GetSeriesColor(), 0x00FF00u) << c.name;
         EXPECT_EQ(copy->GetRowIndex(), 3) << c.name;
         EXPECT_EQ(copy->GetSelectionType(), stColumn) << c.name;
         // Here the sequence is compared without a filter. One NewSelectionHolder comes before the
         // pair that the creators send for the new model.
         EXPECT_EQ(listener.Numbers(), (std::vector<std::uint32_t>{ViewMessage::NewSelectionHolder,
                                          ViewMessage::GraphModelSelected, ViewMessage::NewSelectionHolder}))
            << c.name;
      }

      auto *const line_source = dynamic_cast<GraphModelFake *>(line);
      line_source->Hold(&file, 1);
      // The second of two selections is the selected one. Copying must keep their order and select
      // the copy at the same place, which picking the first would not do.
      SelectionStandIn *const second = line_source->Hold(&file, 2);
      line_source->selected = second;
      iGraphModel *const zoomed_line = vc->CreateZoomedLineGraph(line);
      EXPECT_EQ(zoomed_line->GetName(), "Graph5");
      ASSERT_EQ(zoomed_line->GetSelections().size(), 2u);
      EXPECT_EQ(zoomed_line->GetSelections()[1]->GetColumnIndex(), 2);
      EXPECT_EQ(zoomed_line->GetSelectedSelection(), zoomed_line->GetSelections()[1].get());
      EXPECT_EQ(vc->GetGraphModel(), zoomed_line);
   }

   TEST_F(ViewControllerTest, ZoomingWithoutASelectionIsRefusedBeforeAnythingIsMade)
   {
      MemoryViewFile file("/data/run.dat");
      iBaseGraphModel *const histogram = vc->CreateNewHistogram(&file, nullptr);
      iGraphModel *const line = vc->CreateNewLineGraph(&file, nullptr);
      // Taken after the two graphs are made, so any window that a refused zoom leaves behind shows
      // as a difference.
      std::size_t const windows = factory.windows.size();
      // A model with no selected selection and a null model are refused with the same exception.
      // The check has to come before the window is made and before the number is taken.
      EXPECT_THROW(vc->CreateZoomedFFT(histogram), std::invalid_argument);
      EXPECT_THROW(vc->CreateZoomedHistogram(nullptr), std::invalid_argument);
      EXPECT_THROW(vc->CreateZoomedLineGraph(line), std::invalid_argument);
      EXPECT_EQ(factory.windows.size(), windows);
      // The two graphs took the numbers 1 and 2, so 3 is still the next one.
      EXPECT_EQ(vc->GraphNumber(), 3) << "no number was spent";
   }

   // The set-up dialog sees both stay-on-top states off; afterwards the one
   // that was on is on again, except after the wind rose.
   TEST_F(ViewControllerTest, SetupDialogsRunWithStayOnTopOffAndRestoreItButTheWindrose)
   {
      MemoryViewFile file("/data/run.dat");
      // The states have to be read while the dialog runs. Once the creator returns they may have
      // been restored, and the test could no longer tell whether they were off.
      factory.probe = [this](FakeFactory::Dialog &dialog) {
         dialog.graph_on_top = vc->GetStayOnTop();
         dialog.table_on_top = vc->GetTableStayOnTop();
      };
      struct Case
      {
         char const *name;
         std::function<void(iSelectionHolder *)> create;
         bool restores;
      };
      TViewController &c = *vc;
      std::vector<Case> const cases = {
         {"histogram", [&](iSelectionHolder *h) { c.CreateNewHistogram(&file, h); }, true},
         {"FFT", [&](iSelectionHolder *h) { c.CreateNewFFT(&file, h); }, true},
         {"rainflow", [&](iSelectionHolder *h) { c.CreateNewRainflowHistogram(&file, h); }, true},
         {"wind rose", [&](iSelectionHolder *h) { c.CreateNewWindrose(&file, h); }, false},
      };
      // A holder whose only selection no model allows: as good as none.
      GraphModelFake refused;
      refused.Hold(&file);
      factory.allow = [](iViewSelection *) { return false; };
      for(Case const &each: cases)
         for(bool graph: {true, false})
            for(iSelectionHolder *holder: {static_cast<iSelectionHolder *>(nullptr),
                   static_cast<iSelectionHolder *>(&refused)})
            {
               // Turns the wanted side on, which turns the other off, as the two exclude each
               // other. The state is asked first because a creator that restores leaves its side
               // on for the next round, and a blind toggle would then turn it off.
               if(graph)
               {
                  if(!c.GetStayOnTop())
                     c.ToggleGraphStayOnTop();
               }
               else if(!c.GetTableStayOnTop())
                  c.ToggleTableStayOnTop();
               factory.dialogs.clear();
               each.create(holder);
               ASSERT_EQ(factory.dialogs.size(), 1u) << each.name;
               EXPECT_FALSE(factory.dialogs[0].graph_on_top) << each.name;
               EXPECT_FALSE(factory.dialogs[0].table_on_top) << each.name;
               // For the histogram, the FFT and the rainflow the side that was on is on again.
               // After the wind rose both are off, so the next round has to toggle again.
               EXPECT_EQ(c.GetStayOnTop(), graph && each.restores) << each.name;
               EXPECT_EQ(c.GetTableStayOnTop(), !graph && each.restores) << each.name;
            }
      // A selection that no model allows stays with its holder, even after all the creators were
      // offered it.
      EXPECT_EQ(refused.GetSelections().size(), 1u);

      // A model that got a selection asks nothing.
      factory.allow = {};
      factory.dialogs.clear();
      c.CreateNewHistogram(&file, &refused);
      EXPECT_TRUE(factory.dialogs.empty());
   }

   TEST_F(ViewControllerTest, ClosingTheSelectedGraphOnTopLeavesTheFirstRemainingSelectedAndOnTop)
   {
      MemoryViewFile file("/data/run.dat");
      vc->CreateNewLineGraph(&file, nullptr);
      vc->CreateNewXYGraph(&file, nullptr);
      iGraphModel *const third = vc->CreateNewLineGraph(&file, nullptr);
      FakeGraphWindow *const windows[] = {factory.Window(0), factory.Window(1), factory.Window(2)};
      // Selecting goes through the window, as a user would do it; the controller hears of it
      // because it observes the window.
      windows[2]->Select();
      EXPECT_EQ(vc->GetGraphModel(), third);
      vc->ToggleGraphStayOnTop();
      EXPECT_TRUE(windows[2]->stay_on_top);
      EXPECT_FALSE(windows[0]->stay_on_top);

      listener.heard.clear();
      windows[2]->CloseByUser();
      EXPECT_EQ(vc->GetGraphModelList().size(), 2u);
      // The first in the library takes over, not the one made just before the closed one: of the
      // first and second graph the first is selected.
      EXPECT_EQ(vc->GetGraphModel(), factory.Model(0));
      EXPECT_TRUE(vc->GetStayOnTop());
      EXPECT_TRUE(windows[0]->stay_on_top);
      EXPECT_FALSE(windows[1]->stay_on_top);
      EXPECT_EQ(factory.Model(0)->brought_to_front, 1) << "when on top came back to it";
      EXPECT_EQ(vc->GetSelectionHolder(), nullptr) << "the closed line graph was the holder";
      // The controller releases the model of a closed window, once.
      EXPECT_EQ(factory.Model(2)->released, 1);
      EXPECT_EQ(listener.heard.back().message, ViewMessage::GraphWindowClosing) << "relayed after its removal";

      // The last ones go: nothing is selected.
      windows[0]->CloseByUser();
      windows[1]->CloseByUser();
      EXPECT_EQ(vc->GetGraphModel(), nullptr);
      EXPECT_TRUE(vc->GetGraphModelList().empty());
      // A 190 of a model not in the library changes nothing and is passed on.
      listener.heard.clear();
      windows[1]->CloseByUser();
      // Still one: the model has left the library, so a second closing message must not release it
      // again.
      EXPECT_EQ(factory.Model(1)->released, 1);
      EXPECT_EQ(listener.Numbers(), (std::vector<std::uint32_t>{ViewMessage::GraphWindowClosing}));
   }

   // A model that observes the controller, as the graph layer's do.
   struct ObservingModel: GraphModelFake, iObserver
   {
      using GraphModelFake::GraphModelFake;
      // Passes the call on to the method the fake already has, so that the model can also stand as
      // an iObserver and be subscribed to the controller.
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override
      {
         GraphModelFake::ObserverNotify(Sender, ObsMessage, tag);
      }
      // The test counts observers and needs no message delivered to the models, so the set is left
      // empty.
      TMessageSet GetSubscribedMessages() override { return {}; }
   };

   TEST_F(ViewControllerTest, AModelThatGoesIsNoLongerObservingTheController)
   {
      ObservingModel closing("Graph7"), staying("Graph8");
      // The fixture's listener is already among the observers, so the test compares with this
      // count and not with zero.
      std::size_t const before = vc->ObserverCount();
      for(ObservingModel *model: {&closing, &staying})
      {
         // The model goes straight into the controller's own list, without a creator. This works
         // because GetGraphModelList gives access to the list itself and not to a copy.
         vc->GetGraphModelList().push_back(model);
         vc->Subscribe(model);
      }
      // This window does not come from the factory, so the controller has to be subscribed by hand
      // to hear of its closing.
      FakeGraphWindow window(TGraphKind::LineGraph, false, nullptr);
      window.SetGraphModel(&closing);
      window.Subscribe(vc.get());
      window.CloseByUser();
      EXPECT_EQ(closing.released, 1);
      // Two models were subscribed and one has closed, which leaves one more than before. A closed
      // model still in the list would be notified after its release.
      EXPECT_EQ(vc->ObserverCount(), before + 1);
      // The window outlives the controller here, so the controller is taken off its observers
      // before it goes.
      window.UnSubscribe(vc.get());
      vc.reset();
      EXPECT_EQ(staying.released, 1) << "the rest go with the controller";
   }

   TEST_F(ViewControllerTest, SelectingAGraphMovesOnTopToItAndTells204First)
   {
      MemoryViewFile file("/data/run.dat");
      vc->CreateNewLineGraph(&file, nullptr);
      vc->CreateNewXYGraph(&file, nullptr);
      // On top goes to the selected graph, which is the one made last.
      vc->ToggleGraphStayOnTop();
      EXPECT_TRUE(factory.Window(1)->stay_on_top);

      listener.heard.clear();
      factory.Window(0)->Select();
      EXPECT_EQ(vc->GetGraphModel(), factory.Model(0));
      EXPECT_TRUE(factory.Window(0)->stay_on_top);
      EXPECT_FALSE(factory.Window(1)->stay_on_top);
      // The message that started it comes last. The controller first changes the selection and
      // moves on top, so an observer that hears GraphActivated finds the new graph already in
      // place.
      EXPECT_EQ(listener.Numbers(), (std::vector<std::uint32_t>{ViewMessage::NewSelectionHolder,
                                       ShellMessage::GraphStayOnTopToggled, ShellMessage::GraphStayOnTopToggled,
                                       ViewMessage::GraphActivated}));

      // A 186 naming no model of ours selects nothing.
      GraphModelFake stranger;
      listener.heard.clear();
      vc->ObserverNotify(nullptr, ViewMessage::GraphActivated, Tag(&stranger));
      EXPECT_EQ(vc->GetGraphModel(), factory.Model(0));
      EXPECT_EQ(listener.Numbers(), (std::vector<std::uint32_t>{ViewMessage::GraphActivated}));
   }

   TEST_F(ViewControllerTest, TableAndGraphStayOnTopAreNeverOnTogether)
   {
      std::vector<bool> z_order;
      vc->SetZOrderHook([&z_order](bool on) { z_order.push_back(on); });
      struct Step
      {
         char const *name;
         std::function<void(TViewController &)> act;
         bool graph, table;
      };
      // The steps run on one controller, and each starts from the state the one before left. That
      // is how turning one side on while the other is on gets tested, by the toggles and by
      // SetTableStayOnTop.
      std::vector<Step> const steps = {
         {"graph on", [](TViewController &c) { c.ToggleGraphStayOnTop(); }, true, false},
         {"table on turns graph off", [](TViewController &c) { c.ToggleTableStayOnTop(); }, false, true},
         {"graph on turns table off", [](TViewController &c) { c.ToggleGraphStayOnTop(); }, true, false},
         {"set table on turns graph off", [](TViewController &c) { c.SetTableStayOnTop(true); }, false, true},
         {"table toggled off", [](TViewController &c) { c.ToggleTableStayOnTop(); }, false, false},
      };
      for(Step const &step: steps)
      {
         step.act(*vc);
         EXPECT_EQ(vc->GetStayOnTop(), step.graph) << step.name;
         EXPECT_EQ(vc->GetTableStayOnTop(), step.table) << step.name;
      }
      // Only the toggles set the main window's z-order.
      EXPECT_EQ(z_order, (std::vector<bool>{true, false, false}));
   }

   TEST_F(ViewControllerTest, EveryTableWindowGetsTheSameNoneHolder)
   {
      MemoryViewFile first("/data/first.dat"), second("/data/second.dat");
      // Selections made in a table belong to a model before any graph exists. This one has no
      // window, and all table windows share it.
      iBaseGraphModel *const none = vc->CreateSelectionHolder(&first);
      ASSERT_NE(none, nullptr);
      EXPECT_EQ(none->GetName(), "None");
      EXPECT_EQ(none->GetGraphType(), ptNonGraph);
      EXPECT_EQ(none->GetGraphForm(), nullptr);
      EXPECT_EQ(none->GetViewFile(), &first);
      EXPECT_EQ(vc->GetNone(), none);
      EXPECT_EQ(vc->GetSelectionHolder(), static_cast<iSelectionHolder *>(none));
      // The first call makes the model, selects it and makes it the holder before it tells that
      // the holder was created.
      EXPECT_EQ(listener.Numbers(), (std::vector<std::uint32_t>{ViewMessage::GraphModelSelected,
                                       ViewMessage::NewSelectionHolder, ViewMessage::HolderCreated}));

      // The holder is emptied so that the second call can be seen to set it again, although it
      // makes no new model.
      vc->SetSelectionHolder(nullptr);
      listener.heard.clear();
      EXPECT_EQ(vc->CreateSelectionHolder(&second), none);
      EXPECT_EQ(vc->GetSelectionHolder(), static_cast<iSelectionHolder *>(none));
      // Only HolderCreated this time. The holder did change from null, but the second call does
      // not announce it as a new selection holder.
      EXPECT_EQ(listener.Numbers(), (std::vector<std::uint32_t>{ViewMessage::HolderCreated}));
      // The shared model is in the library like a graph's model, and once only.
      EXPECT_EQ(vc->GetGraphModelList().size(), 1u);
      EXPECT_TRUE(factory.windows.empty());
   }

   TEST_F(ViewControllerTest, CopySelectionsMovesAllowedOnesLastFirstTakingThemFromNoneOnly)
   {
      MemoryViewFile file("/data/run.dat");
      // The fake behind the interface is needed to put selections into it and to see which files
      // it was told to clear.
      auto *const none = dynamic_cast<GraphModelFake *>(vc->CreateSelectionHolder(&file));
      SelectionStandIn *const a = none->Hold(&file, 1);
      SelectionStandIn *const refused = none->Hold(&file, 2);
      SelectionStandIn *const c = none->Hold(&file, 3);
      GraphModelFake other;
      SelectionStandIn *const d = other.Hold(&file, 4);
      SelectionStandIn *const e = other.Hold(&file, 5);

      GraphModelFake target;
      // Refuses one particular selection by its address, so the middle one of the three has to
      // stay behind while those around it move.
      target.allow = [refused](iViewSelection *s) { return s != refused; };
      vc->CopySelections(none, &target);
      // The selections are taken from the end of the list: of 1, 2 and 3 the third comes first,
      // the second is refused, and the first follows.
      EXPECT_EQ(target.copied, (std::vector<iViewSelection *>{c, a}));
      ASSERT_EQ(none->GetSelections().size(), 1u);
      EXPECT_EQ(none->GetSelections()[0].get(), refused);
      // After its selections have moved, the None model is no longer the selection holder. Whoever
      // needs a holder has to set one again.
      EXPECT_EQ(vc->GetSelectionHolder(), nullptr);

      vc->CopySelections(&other, &target);
      // The order is the same for another holder, 5 before 4, but here the selections are copied
      // and the source keeps both.
      EXPECT_EQ(target.copied, (std::vector<iViewSelection *>{c, a, e, d}));
      EXPECT_EQ(other.GetSelections().size(), 2u) << "another holder keeps its selections";

      // Through a creator: the line graph also clears the holder's file.
      vc->CreateNewLineGraph(&file, none);
      // The factory's model has no rule against the selection refused before, so the one left over
      // in the None model now goes into the new graph.
      EXPECT_EQ(factory.models.back()->copied, (std::vector<iViewSelection *>{refused}));
      EXPECT_EQ(none->cleared, (std::vector<iViewFile *>{&file}));
   }

   TEST_F(ViewControllerTest, SelectionsOfAFileAreFoundClearedAndPurged)
   {
      MemoryViewFile first("/data/first.dat"), second("/data/second.dat");
      iBaseGraphModel *const a = vc->CreateNewXYGraph(&first, nullptr);
      iBaseGraphModel *const b = vc->CreateNewXYGraph(&first, nullptr);
      iBaseGraphModel *const c = vc->CreateNewXYGraph(&first, nullptr);
      // The first model holds the first file, the second model the second file and the third model
      // both, so the third has to appear in both lists.
      factory.Model(0)->Hold(&first);
      factory.Model(1)->Hold(&second);
      factory.Model(2)->Hold(&second);
      factory.Model(2)->Hold(&first);
      // The graphs come in the order of the library, and each once.
      EXPECT_EQ(vc->GetAssociatedGraphs(&first), (TGraphModelList{a, c}));
      EXPECT_EQ(vc->GetAssociatedGraphs(&second), (TGraphModelList{b, c}));

      GraphModelFake holder;
      struct Case
      {
         char const *name;
         bool with_holder;
         std::function<void()> call;
         // The files that the holder, the selected graph and the remaining graph with a selection
         // of that file are told to clear. The third model is the selected one; the first stands
         // for the others.
         std::vector<iViewFile *> holder_cleared, selected_cleared, others_cleared;
      };
      // Clearing reaches one place only: the holder if there is one, otherwise the selected graph.
      // Purging goes to the holder and to the graphs using the file, but does nothing when there
      // is no holder.
      std::vector<Case> const cases = {
         {"clear with a holder", true, [&] { vc->ClearSelections(&first); }, {&first}, {}, {}},
         {"clear without one", false, [&] { vc->ClearSelections(&first); }, {}, {&first}, {}},
         {"purge with a holder", true, [&] { vc->PurgeSelectionsFor(&first); }, {&first}, {&first}, {&first}},
         {"purge without one", false, [&] { vc->PurgeSelectionsFor(&first); }, {}, {}, {}},
      };
      for(Case const &each: cases)
      {
         holder.cleared.clear();
         for(auto const &model: factory.models)
            model->cleared.clear();
         // Selection and holder are set anew for each row, because a call may change them and the
         // rows expect the same start.
         vc->SetSelectedGraphModel(c);
         vc->SetSelectionHolder(each.with_holder ? &holder : nullptr);
         each.call();
         EXPECT_EQ(holder.cleared, each.holder_cleared) << each.name;
         EXPECT_EQ(factory.Model(2)->cleared, each.selected_cleared) << each.name;
         EXPECT_EQ(factory.Model(0)->cleared, each.others_cleared) << each.name;
      }
   }

   TEST_F(ViewControllerTest, AnOverwrittenFileClosesItsTableWindowAndSaysSo)
   {
      MemoryViewFile first("/data/first.dat"), second("/data/second.dat"), closed("/data/closed.dat");
      FakeTableWindow &one = Open(first);
      FakeTableWindow &two = Open(second);
      // The file travels as an address inside the message. The controller has to find it among its
      // open files first; one it does not know is ignored, without a word to the user.
      auto const send = [this](iViewFile *file) {
         platform::send_message(vc->MessageWindow(), WM_FILEOVERWRITTEN, reinterpret_cast<std::uintptr_t>(file), 0);
      };

      // A file that is not open, and a message of another number: nothing.
      send(&closed);
      platform::send_message(vc->MessageWindow(), WM_FILEOVERWRITTEN + 1, reinterpret_cast<std::uintptr_t>(&second), 0);
      EXPECT_TRUE(messages.empty());
      EXPECT_FALSE(one.closed || two.closed);

      // A sent message is handled before the call returns, so the window can be checked at once.
      // CloseOverwrittenFiles further down posts it instead and returns before the window closes.
      send(&second);
      EXPECT_FALSE(one.closed);
      EXPECT_TRUE(two.closed);
      EXPECT_EQ(vc->OpenFileCount(), 1);
      EXPECT_EQ(messages, (std::vector<std::string>{"/data/second.dat has been overwritten and has been closed."}));

      // Posted, it arrives when the loop runs.
      messages.clear();
      vc->CloseOverwrittenFiles(&first);
      // Waits for the text and not for the window: the text says that the file has been closed, so
      // the checks after it may expect the window to be gone.
      EXPECT_TRUE(platform::pump_until([this] { return !messages.empty(); }, std::chrono::seconds(10)));
      EXPECT_TRUE(one.closed);
      EXPECT_EQ(vc->OpenFileCount(), 0);
   }

   TEST_F(ViewControllerTest, TheRecentListAndTheRememberedLoginGoThroughTheSettings)
   {
      vc->AddRecentFilename("/data/a.dat", vmGrid, ',', 1, "", 1);
      vc->AddRecentFilename("/data/b.txt", vmText, ',', 1, "", 1);
      // The list keeps the order in which the files were added, the older one first, and remembers
      // for each the mode it was opened in.
      EXPECT_EQ(vc->GetRecentFiles(), (std::vector<TRecentEntry>{{"/data/a.dat", vmGrid}, {"/data/b.txt", vmText}}));
      // The name is matched without regard to case, so the entry goes although it was added in
      // small letters.
      vc->RemoveRecentFilename("/DATA/A.DAT", vmGrid);
      EXPECT_EQ(vc->GetRecentFiles(), (std::vector<TRecentEntry>{{"/data/b.txt", vmText}}));
      std::vector<TObserverTag> tags;
      for(auto const &heard: listener.heard)
      {
         EXPECT_EQ(heard.message, vcRecentFilesChanged);
         tags.push_back(heard.tag);
      }
      // The tag tells what happened to the list: 1 for each of the two additions and 2 for the
      // removal.
      EXPECT_EQ(tags, (std::vector<TObserverTag>{1, 1, 2}));
      vc->SetRememberConnection(true);
      EXPECT_TRUE(vc->GetRememberConnection());
      // Windows keep their own sections in the same file.
      vc->GetIniFile().WriteString("MainForm", "left", "12");
      EXPECT_EQ(vc->Settings().GetIniFile().ReadInteger("MainForm", "left", 0), 12);
   }
}

namespace
{
   // A small table file of the TOA5 type: four header lines, then two records one minute apart.
   // The tests that write it need only a file that detection knows and a reader can load.
   std::string const toa5 = "\"TOA5\",\"S\",\"M\",\"1\",\"OS\",\"P\",\"1\",\"T\"\n"
                            "\"TIMESTAMP\",\"RECORD\",\"T\"\n"
                            "\"TS\",\"RN\",\"C\"\n"
                            "\"\",\"\",\"Smp\"\n"
                            "\"2020-01-15 12:30:00\",0,1.5\n"
                            "\"2020-01-15 12:31:00\",1,2.5\n";

   TEST_F(ViewControllerTest, OpenFileMakesTheReaderOfTheTypeAndMakesItTheActiveFile)
   {
      struct Case
      {
         char const *name;
         std::string bytes;
         TViewFileType asked;
         TViewFileType type;
      };
      // The first row leaves the type to detection, the second asks for it.
      std::vector<Case> const cases = {
         {"detected.dat", toa5, ftUnknown, ftTOA5},
         {"asked.csv", "a;b\n1;2\n3;4\n", ftCSV, ftCSV},
      };
      for(Case const &c: cases)
      {
         std::string const name = (home.path() / c.name).string();
         testsupport::write_file(name, c.bytes);
         listener.heard.clear();
         // The caller gets the reader itself. The same object must be the last in the controller's
         // list and the active file.
         iViewFile *const file = vc->OpenFile(name, "", 0, c.asked, ';', 1, "", 1);
         ASSERT_NE(file, nullptr) << c.name;
         EXPECT_EQ(file->GetFileType(), c.type) << c.name;
         EXPECT_EQ(vc->GetViewFile(vc->GetViewFileCount() - 1), file) << c.name;
         EXPECT_EQ(vc->GetActiveViewFile(), file) << c.name;
         EXPECT_FALSE(listener.HeardAny(ViewMessage::ActiveFileChanged)) << c.name << ": stored, not announced";
         // Observed from the start: its loading news reach the controller's observers.
         EXPECT_TRUE(platform::pump_until([this] { return listener.HeardAny(ViewFileMessage::LoadingFinished); },
            std::chrono::seconds(20)))
            << c.name;
         // OpenFile can return while the reader is still loading, so the wait above comes first.
         // CloseFile takes the reader out of the controller, and the caller then gives up its own
         // hold with Release.
         vc->CloseFile(file);
         file->Release();
      }
      EXPECT_EQ(vc->GetViewFileCount(), 0);
   }

   TEST_F(ViewControllerTest, OpenFileOfNothingReadableGivesNone)
   {
      std::string const missing = (home.path() / "missing.dat").string();
      // A file that is not there gives null and no message, so the caller has to tell the user.
      EXPECT_EQ(vc->OpenFile(missing, "", 0, ftUnknown, ',', 1, "", 1), nullptr);
      EXPECT_TRUE(messages.empty()) << "a missing file is not reported here";

      std::string const unknown = (home.path() / "notes.txt").string();
      testsupport::write_file(unknown, "just words\n");
      // Content of no known type also gives null, but this time the controller says so itself.
      // Callers must not assume that null was already reported.
      EXPECT_EQ(vc->OpenFile(unknown, "", 0, ftUnknown, ',', 1, "", 1), nullptr);
      EXPECT_EQ(messages, (std::vector<std::string>{"Unknown file type"}));
      EXPECT_EQ(vc->GetViewFileCount(), 0);
      EXPECT_EQ(vc->GetActiveViewFile(), nullptr);
   }

   TEST_F(ViewControllerTest, AReaderThatFailsToIndexIsReleasedAndTheErrorReachesTheCaller)
   {
      std::string const folder = (home.path() / "folder.dat").string();
      // A folder exists under this name but cannot be read as a file. Asking for TOA5 makes the
      // failure come from the reader, after it has been made, and not from detection.
      std::filesystem::create_directory(folder);
      listener.heard.clear();
      EXPECT_ANY_THROW(vc->OpenFile(folder, "", 0, ftTOA5, ',', 1, "", 1));
      EXPECT_EQ(vc->GetViewFileCount(), 0);
      EXPECT_EQ(vc->GetActiveViewFile(), nullptr);
      // The closing message can be heard only because the controller was already observing the
      // reader when it failed. It shows that the half-made reader was let go and not left behind.
      EXPECT_TRUE(listener.HeardAny(ViewMessage::FileClosing)) << "the reader went";
   }

   // A creator's window stays when the graph layer fails after it; the
   // error reaches the caller and the library is as it was.
   TEST_F(ViewControllerTest, AGraphLayerErrorReachesTheCallerAndTheWindowStays)
   {
      // Only the making of the model fails. The windows still come from FakeFactory, so the window
      // already exists when the error is raised.
      struct Failing: FakeFactory
      {
         iBaseGraphModel *GraphModelCreate(std::string const &, iGraphForm *, iViewFile *) override
         {
            throw std::runtime_error("no model");
         }
      } failing;
      IntfPtr<TViewController> own(new TViewController(failing, path));
      MemoryViewFile file("/data/run.dat");
      EXPECT_THROW(own->CreateNewHistogram(&file, nullptr), std::runtime_error);
      EXPECT_EQ(failing.windows.size(), 1u);
      // No model may have been entered in the library or selected, since there is none to release
      // later.
      EXPECT_TRUE(own->GetGraphModelList().empty());
      EXPECT_EQ(own->GetGraphModel(), nullptr);
   }

   TEST_F(ViewControllerTest, FilesOpenAsTextOrHexByTheirModeSizeAndType)
   {
      FakeDocumentFactory documents;
      vc->SetDocumentWindowFactory(&documents);
      std::string const empty = Made("empty.dat", "");
      std::string const words = Made("notes.txt", "just some words\r\nand more\r\n");
      std::string const missing = (home.path() / "missing.txt").string();
      using Opened = FakeDocumentFactory::Opened;
      struct Case
      {
         std::string name;
         TViewMode mode;
         TViewFileType type;
         std::vector<Opened> opened;
      };
      // A table that falls back to text gets the caption without the dash, unlike a file opened as
      // text on purpose. Rows with an empty list expect no window and, as the check after the loop
      // shows, no message either.
      std::vector<Case> const cases = {
         // An empty file opens as text whatever was asked.
         {empty, vmHex, ftUnknown, {{"text", "Text - " + empty, empty}}},
         {empty, vmGrid, ftUnknown, {{"text", "Text - " + empty, empty}}},
         {empty, vmCSV, ftUnknown, {{"text", "Text - " + empty, empty}}},
         {words, vmText, ftUnknown, {{"text", "Text - " + words, words}}},
         {words, vmText, ftCSV, {{"text", "Text - " + words, words}}},
         {words, vmHex, ftUnknown, {{"hex", "Hex - " + words, words}}},
         // A table of no type the readers know.
         {words, vmGrid, ftUnknown, {{"text", "Text " + words, words}}},
         {words, vmDBGrid, ftUnknown, {}},
         {words, vmCSV, ftUnknown, {}},
         {missing, vmText, ftUnknown, {}},
         {missing, vmHex, ftUnknown, {}},
      };
      // The views stay open from row to row, so their number is summed up: three for the empty
      // file and four for the words, seven in all.
      std::size_t windows = 0;
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.name + " " + std::to_string(c.mode));
         documents.opened.clear();
         // The call gets a copy of its own, so the row stays as it is whatever happens to the
         // name.
         std::string name = c.name;
         vc->CreateMDIChild(name, c.mode, c.type, ',', 1, "", 1);
         ASSERT_EQ(documents.opened.size(), c.opened.size());
         for(std::size_t i = 0; i < c.opened.size(); ++i)
         {
            EXPECT_EQ(documents.opened[i].kind, c.opened[i].kind);
            EXPECT_EQ(documents.opened[i].caption, c.opened[i].caption);
            EXPECT_EQ(documents.opened[i].filename, c.opened[i].filename);
         }
         windows += c.opened.size();
      }
      EXPECT_TRUE(messages.empty());
      // Each view is one of the open windows, the controller observing it.
      ASSERT_EQ(documents.views.size(), windows);
      for(std::size_t i = 0; i < windows; ++i)
      {
         EXPECT_EQ(vc->GetViewForm(static_cast<std::int32_t>(i)), documents.views[i].get());
         auto const &observers = documents.views[i]->observers;
         // Exactly once: a controller subscribed twice would relay each message of the window
         // twice.
         EXPECT_EQ(std::count(observers.begin(), observers.end(), static_cast<iObserver *>(vc.get())), 1);
      }
      // Closing a window moves the later ones down, so an index into the open windows is good only
      // until the next one closes.
      documents.views[0]->Close();
      EXPECT_EQ(vc->GetViewForm(0), documents.views[1].get());
   }

   TEST_F(ViewControllerTest, WhatCannotBeOpenedIsSaidAndOpensNoWindow)
   {
      FakeDocumentFactory documents;
      vc->SetDocumentWindowFactory(&documents);
      std::string const folder = home.path().string();
      // Detection cannot read a folder.
      std::string name = folder;
      vc->CreateMDIChild(name, vmGrid, ftUnknown, ',', 1, "", 1);
      EXPECT_EQ(messages, (std::vector<std::string>{"Unable to open " + folder + " for reading"}));
      // Loading fails: its text, and no window.
      messages.clear();
      // Makes the factory fail while it loads a document, which is later than the failure in
      // detection above.
      documents.fail = [](std::string const &file) {
         throw EFOpenError("Cannot open file \"" + file + "\". Is a directory", 21);
      };
      // An EFOpenError from a text view ends here, as a message with the error's own text. A
      // TFileLoadException from a table window is passed on to the caller instead, as the test of
      // failing table windows expects.
      vc->CreateMDIChild(name, vmText, ftUnknown, ',', 1, "", 1);
      EXPECT_EQ(messages, (std::vector<std::string>{"Cannot open file \"" + folder + "\". Is a directory"}));
      EXPECT_EQ(vc->GetViewForm(0), nullptr);
      // Without a factory nothing can open.
      vc->SetDocumentWindowFactory(nullptr);
      // A factory that was never set is a mistake in the program, so it raises and is not put to
      // the user as a message.
      EXPECT_THROW(vc->CreateMDIChild(name, vmHex, ftUnknown, ',', 1, "", 1), std::logic_error);
   }

   TEST_F(ViewControllerTest, TablesOpenByTheirTypeAndTakeTheHeaderAndTheLockFromTheSettings)
   {
      FakeDocumentFactory documents;
      vc->SetDocumentWindowFactory(&documents);
      std::string const table = Made("table.dat", toa5);
      std::string const toaci1 = Made("ci1.dat", Datagen::toaci1_header({}) + Datagen::toaci1_line({}, 0));
      std::string const xml = Made("data.xml", "<?xml version=\"1.0\"?>\n<csixml version=\"1.0\"></csixml>\n");
      std::string const tob1 = (home.path() / "tob1.dat").string();
      Datagen::TobOptions tob;
      tob.format = 1;
      Datagen::write_tob(tob1, tob);
      std::string const quoted = (home.path() / "quoted.csv").string();
      // Quoted stamps, and values narrow enough for detection to see two.
      Datagen::CsvOptions csv;
      csv.quoted_stamps = true;
      csv.varying = true;
      Datagen::write_csv(quoted, csv);
      // The generated files are checked first, so a change in the generator or in detection fails
      // here and not as a puzzling load further down.
      ASSERT_EQ(GetFileType(quoted), ftCSV);
      ASSERT_EQ(GetFileType(tob1), ftTOB1);
      ASSERT_EQ(GetFileType(xml), ftQELXML);

      // Set before the windows open, because a table takes both settings over as it is opened.
      vc->SetShowHeader(true);
      vc->SetLockTimeStamp(true);
      struct Case
      {
         std::string name;
         TViewFileType type;
         char delimiter;
         std::uint32_t header_lines;
         std::string time;
         std::int32_t header_line;
         // What the window is expected to be asked to load. For the TOA5 row the caller's
         // semicolon, 3, "x" and 2 turn into comma, 1, an empty string and 1, and the type goes
         // back to ftUnknown. The CSV rows keep their values, down to 0 header lines.
         TTableLoad load;
         std::vector<std::string> grid;
      };
      // Expected in this order for each type but CSV: the header as ShowHeader says, then one
      // fixed column because the time stamp is locked.
      std::vector<std::string> const set_up = {"header on", "fixed 1"};
      std::vector<Case> const cases = {
         // The type is detected again as the window loads.
         {table, ftUnknown, ',', 0, "", 1, {table, "", 0, ftUnknown, ',', 1, "", 1}, set_up},
         {table, ftTOA5, ';', 3, "x", 2, {table, "", 0, ftUnknown, ',', 1, "", 1}, set_up},
         {toaci1, ftUnknown, ',', 0, "", 1, {toaci1, "", 0, ftUnknown, ',', 1, "", 1}, set_up},
         {tob1, ftUnknown, ',', 0, "", 1, {tob1, "", 0, ftUnknown, ',', 1, "", 1}, set_up},
         {xml, ftUnknown, ',', 0, "", 1, {xml, "", 0, ftUnknown, ',', 1, "", 1}, set_up},
         // A CSV file takes the four values as they come; the grid is left.
         {quoted, ftUnknown, ',', 0, "", 1, {quoted, "", 0, ftCSV, ',', 0, "", 1}, {}},
         {quoted, ftCSV, ';', 2, "yyyy-mm-dd hh:nn:ss", 2, {quoted, "", 0, ftCSV, ';', 2, "yyyy-mm-dd hh:nn:ss", 2}, {}},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.name + " " + std::to_string(c.type));
         documents.opened.clear();
         std::string name = c.name;
         vc->CreateMDIChild(name, vmGrid, c.type, c.delimiter, c.header_lines, c.time, c.header_line);
         ASSERT_EQ(documents.opened.size(), 1u);
         FakeDocumentFactory::Opened const &opened = documents.opened[0];
         EXPECT_EQ(opened.kind, "table");
         EXPECT_EQ(opened.caption, c.name);
         EXPECT_EQ(opened.load.Filename, c.load.Filename);
         EXPECT_EQ(opened.load.FSLFilename, "");
         EXPECT_EQ(opened.load.ArrayID, 0);
         EXPECT_EQ(opened.load.FileType, c.load.FileType);
         EXPECT_EQ(opened.load.Delimiter, c.load.Delimiter);
         EXPECT_EQ(opened.load.HeaderLines, c.load.HeaderLines);
         EXPECT_EQ(opened.load.TimeString, c.load.TimeString);
         EXPECT_EQ(opened.load.HeaderLine, c.load.HeaderLine);
         EXPECT_EQ(documents.tables.back()->grid, c.grid);
         // One of the open windows, observed by the controller.
         EXPECT_EQ(vc->GetViewForm(vc->OpenFileCount() - 1), documents.tables.back());
      }
      EXPECT_TRUE(messages.empty());

      // Without a time stamp nothing is fixed; the lock off frees the column.
      auto grid_of = [&](bool time_stamps, bool header, bool lock) {
         documents.time_stamps = time_stamps;
         vc->SetShowHeader(header);
         vc->SetLockTimeStamp(lock);
         std::string name = table;
         vc->CreateMDIChild(name, vmGrid, ftUnknown, ',', 0, "", 1);
         return documents.tables.back()->grid;
      };
      // The lock is on here, yet there is no entry for fixed columns at all. With a time stamp and
      // the lock off the entry is there, and it says 0.
      EXPECT_EQ(grid_of(false, true, true), (std::vector<std::string>{"header on"}));
      EXPECT_EQ(grid_of(true, false, false), (std::vector<std::string>{"header off", "fixed 0"}));
   }

   TEST_F(ViewControllerTest, ATableWindowThatOpensNothingOrFailsIsNoneOfTheOpenWindows)
   {
      FakeDocumentFactory documents;
      vc->SetDocumentWindowFactory(&documents);
      std::string name = (home.path() / "table.dat").string();
      testsupport::write_file(name, toa5);
      // The window is made and asked to load, which is why one opening is recorded, but it ends up
      // without a file. The controller must then not count it among the open windows.
      documents.opens_nothing = true;
      vc->CreateMDIChild(name, vmGrid, ftUnknown, ',', 0, "", 1);
      EXPECT_EQ(documents.opened.size(), 1u);
      EXPECT_EQ(vc->OpenFileCount(), 0);
      // What loading raises reaches the caller.
      documents.opens_nothing = false;
      documents.fail = [](std::string const &) { throw TFileLoadException("Invalid TOB file structure."); };
      // Caught by hand because the text matters as well as the type. Without the failure added
      // after the call, a call that raises nothing would pass unnoticed.
      try
      {
         vc->CreateMDIChild(name, vmGrid, ftUnknown, ',', 0, "", 1);
         ADD_FAILURE() << "nothing raised";
      }
      catch(TFileLoadException const &e)
      {
         EXPECT_STREQ(e.what(), "Invalid TOB file structure.");
      }
      // The controller must not keep a window whose loading raised, or the count would be off for
      // each later opening.
      EXPECT_EQ(vc->OpenFileCount(), 0);
      EXPECT_TRUE(messages.empty()) << "the caller says it";
   }

   TEST_F(ViewControllerTest, OpenFileRefusesTheXmlDataFormatAndABrokenTobFileAndReadsTheOthers)
   {
      std::string const xml = (home.path() / "data.xml").string();
      testsupport::write_file(xml, "<?xml version=\"1.0\"?>\n<csixml version=\"1.0\"></csixml>\n");
      std::string const broken = (home.path() / "broken.dat").string();
      Datagen::TobOptions tob;
      tob.format = 1;
      tob.flaw = Datagen::TobFlaw::header_cut;
      Datagen::write_tob(broken, tob);
      std::string const tob1 = (home.path() / "tob1.dat").string();
      // The same options serve for a good file once the flaw is taken back, so the two files
      // differ only in the cut header.
      tob.flaw = Datagen::TobFlaw::none;
      Datagen::write_tob(tob1, tob);
      std::string const quoted = (home.path() / "quoted.csv").string();
      Datagen::CsvOptions csv;
      csv.quoted_stamps = true;
      csv.varying = true;
      // Sets the number that the expected 26 further down depends on.
      csv.lines = 25;
      Datagen::write_csv(quoted, csv);

      struct Refused
      {
         std::string name, text;
      };
      // Both files are of a kind that detection knows, yet they are refused by an exception and
      // not by null and a message, as plain words are. The two texts differ, so the caller can
      // show them as they are.
      for(Refused const &r: std::vector<Refused>{{xml, "Unknown file type."}, {broken, "Invalid TOB file structure."}})
      {
         SCOPED_TRACE(r.name);
         try
         {
            vc->OpenFile(r.name, "", 0, ftUnknown, ',', 1, "", 1);
            ADD_FAILURE() << "nothing raised";
         }
         catch(TFileLoadException const &e)
         {
            EXPECT_EQ(std::string(e.what()), r.text);
         }
         // The refused reader must leave no trace: it is neither in the list nor the active file.
         // The second row starts from the same empty controller.
         EXPECT_EQ(vc->GetViewFileCount(), 0);
         EXPECT_EQ(vc->GetActiveViewFile(), nullptr);
      }

      struct Read
      {
         std::string name;
         TViewFileType type;
         std::uint32_t lines;
      };
      // The options leave the number of records at the generator's own 100 for the TOB1 file. The
      // CSV file is opened with 0 header lines, so each of its lines counts, and the 25 asked for
      // above read as 26.
      for(Read const &r: std::vector<Read>{{tob1, ftTOB1, 100}, {quoted, ftCSV, 26}})
      {
         SCOPED_TRACE(r.name);
         iViewFile *const file = vc->OpenFile(r.name, "", 0, ftUnknown, ',', 0, "", 1);
         ASSERT_NE(file, nullptr);
         EXPECT_EQ(file->GetFileType(), r.type);
         // The total is compared only after loading has ended, since lines are still being counted
         // until then. After 20 seconds the wait gives up and the test fails.
         EXPECT_TRUE(platform::pump_until([file] { return !file->GetLoading(); }, std::chrono::seconds(20)));
         EXPECT_EQ(file->GetTotalLines(), r.lines);
         // Closed and released before the next row, so the readers do not pile up in the
         // controller.
         vc->CloseFile(file);
         file->Release();
      }
      EXPECT_TRUE(messages.empty());
   }
}
