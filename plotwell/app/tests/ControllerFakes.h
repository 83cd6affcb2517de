/*
 * Fake graph windows, document windows and the two factories that make them, for driving a view
 * controller without a screen. The factories own what they make and hand out plain pointers, so a
 * factory must outlive whatever uses its windows or models. A test reads what the controller did
 * from public fields and logs, and plays the user through Select, CloseByUser and Close, which
 * send messages to the subscribed observers. The function fields allow, probe and fail let a test
 * step in; an empty probe or fail is skipped.
 */
#ifndef PLOTWELL_APP_TESTS_CONTROLLERFAKES_H
#define PLOTWELL_APP_TESTS_CONTROLLERFAKES_H

#include "plotwell/app/iDocumentWindowFactory.h"
#include "plotwell/app/iGraphWindowFactory.h"
#include "plotwell/app/iViewForm.h"
#include "plotwell/datafiles/iViewFile.h"

#include "testsupport/plotwell/GraphModelFake.h"
#include "testsupport/plotwell/MemoryViewFile.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Windows and a factory for the controller's tests. Their observers are
// plain pointers, so no fake keeps the controller alive; each records what
// it was asked, in order, in a shared log when one is given.
namespace controllerfakes
{
   using testsupport::plotwell::GraphModelFake;
   using testsupport::plotwell::PlainSubject;

   class FakeGraphWindow: public Plotwell::TStaticInterfacedObject, public PlainSubject, public Plotwell::iGraphWindow
   {
   public:
      FakeGraphWindow(Plotwell::TGraphKind kind_, bool zoomed_, std::vector<std::string> *log_)
         : kind(kind_), zoomed(zoomed_), log(log_)
      {
      }

      // What the user does: select the window, close it.
      void Select() { NotifySubscribers(this, Plotwell::ViewMessage::GraphActivated, Tag()); }
      // Tells the observers and changes nothing here: the window stays owned by its factory and
      // shown keeps its value, so a test can still inspect it afterwards.
      void CloseByUser() { NotifySubscribers(this, Plotwell::ViewMessage::GraphWindowClosing, Tag()); }

      void BringToFront() override { Record("front"); }
      void Show() override
      {
         shown = true;
         Record("show");
      }
      void SetStayOnTop(bool value) override { stay_on_top = value; }
      Plotwell::Chart::Chart *GetChart() override { return nullptr; }
      wxWindow *GetWHandle() override { return nullptr; }
      void ObserverNotify(Plotwell::TObject *, std::uint32_t, Plotwell::TObserverTag) override {}
      Plotwell::TMessageSet GetSubscribedMessages() override { return {}; }
      void SetCaption(std::string const &value) override { caption = value; }
      void SetChartTitle(std::string const &value) override { chart_title = value; }
      void SetViewFile(Plotwell::iViewFile *value) override { file = value; }
      // Logged, as BringToFront and Show are; the other setters just keep the last value. The
      // pointer is not owned, and it supplies the tag of Select and CloseByUser, so set it before
      // calling those.
      void SetGraphModel(Plotwell::iBaseGraphModel *value) override
      {
         model = value;
         Record("model");
      }

      Plotwell::TGraphKind kind;
      bool zoomed;
      std::string caption, chart_title;
      Plotwell::iViewFile *file = nullptr;
      Plotwell::iBaseGraphModel *model = nullptr;
      bool shown = false, stay_on_top = false;

   private:
      Plotwell::TObserverTag Tag() const { return Plotwell::InterfaceTag(model); }
      // Adds entries such as "window front", so calls on several windows of one factory can be
      // checked in a single order. A null log turns this off.
      void Record(char const *what)
      {
         if(log != nullptr)
            log->push_back(std::string("window ") + what);
      }
      std::vector<std::string> *log;
   };

   // Makes and owns fake windows and models. The set-up dialog records the
   // stay-on-top states the controller shows it with (read through probe).
   class FakeFactory: public Plotwell::iGraphWindowFactory
   {
   public:
      struct Dialog
      {
         Plotwell::TGraphKind kind;
         Plotwell::iBaseGraphModel *model;
         bool graph_on_top, table_on_top;
      };

      Plotwell::iGraphWindow *CreateGraphWindow(Plotwell::TGraphKind kind, bool zoomed) override
      {
         // The windows share the address of this factory's log, so the factory must stay where it
         // is while they live. The returned pointer stays valid when the vector grows, because the
         // window itself is on the heap.
         windows.push_back(std::make_unique<FakeGraphWindow>(kind, zoomed, &log));
         return windows.back().get();
      }
      // This and LineGraphModelCreate both end in Make, so models lists them in the order of
      // creation, whichever call made them.
      Plotwell::iBaseGraphModel *GraphModelCreate(std::string const &name, Plotwell::iGraphForm *window,
         Plotwell::iViewFile *file) override
      {
         return Make(name, window, file);
      }
      Plotwell::iGraphModel *LineGraphModelCreate(std::string const &name, Plotwell::iGraphForm *window,
         Plotwell::iViewFile *file) override
      {
         return Make(name, window, file);
      }
      void ShowSetupDialog(Plotwell::TGraphKind kind, Plotwell::iBaseGraphModel *model) override
      {
         // Both states start as false and probe may fill them in while the dialog would be on
         // screen. The entry is stored after that, so without a probe they stay false.
         Dialog dialog{kind, model, false, false};
         if(probe)
            probe(dialog);
         dialogs.push_back(dialog);
      }

      GraphModelFake *Make(std::string const &name, Plotwell::iGraphForm *window, Plotwell::iViewFile *file)
      {
         models.push_back(std::make_unique<GraphModelFake>(name, window, file));
         GraphModelFake *const model = models.back().get();
         // Handed over once, at creation: set allow before the model is made, as Make does not
         // pass on a later change of the factory's field.
         model->allow = allow;
         // Duplicates come back through Make, so they are owned and listed here like the others
         // and can be duplicated in turn. They start without a file.
         model->duplicate = [this](std::string const &copy, Plotwell::iGraphForm *form) {
            return Make(copy, form, nullptr);
         };
         model->duplicate_line = [this](std::string const &copy, Plotwell::iGraphForm *form) {
            return Make(copy, form, nullptr);
         };
         return model;
      }

      FakeGraphWindow *Window(std::size_t index) const { return windows.at(index).get(); }
      GraphModelFake *Model(std::size_t index) const { return models.at(index).get(); }

      std::vector<std::unique_ptr<FakeGraphWindow>> windows;
      std::vector<std::unique_ptr<GraphModelFake>> models;
      std::vector<Dialog> dialogs;
      std::vector<std::string> log;
      // What the models it makes allow; everything when empty.
      std::function<bool(Plotwell::iViewSelection *)> allow;
      std::function<void(Dialog &)> probe;
   };

   // A document window; the table window shows a file and carries it in its 70.
   class FakeViewForm: public Plotwell::TStaticInterfacedObject, public PlainSubject, public Plotwell::iViewForm
   {
   public:
      explicit FakeViewForm(std::string name_): name(std::move(name_)) {}

      std::string GetFilename() override { return name; }
      void WriteToXMLFile(pugi::xml_node) override {}
      void LoadFromXMLFile(pugi::xml_node) override {}
      Plotwell::iViewFile *GetViewFile() override { return nullptr; }
      void Close() override
      {
         // Set before the message goes out, so an observer that looks at the form finds it closed.
         // The form is not destroyed here; its owner still holds it.
         closed = true;
         NotifySubscribers(this, Plotwell::ViewMessage::FileClosing, ClosingTag());
      }

      std::string name;
      bool closed = false;

   protected:
      // Says what the closing message is about: the form itself here, the file in the two table
      // windows below. They override this and leave Close as it is.
      virtual Plotwell::TObserverTag ClosingTag() { return Plotwell::InterfaceTag<Plotwell::iViewForm>(this); }
   };

   class FakeTableWindow: public FakeViewForm, public Plotwell::iDataTableWindow
   {
   public:
      // Asks the file for its name, so the file must not be null. It is not owned and must outlive
      // the window.
      explicit FakeTableWindow(Plotwell::iViewFile *file_): FakeViewForm(file_->GetFilename()), file(file_) {}
      Plotwell::iViewFile *GetViewFile() override { return file; }

      Plotwell::iViewFile *file;

   protected:
      Plotwell::TObserverTag ClosingTag() override { return Plotwell::InterfaceTag(file); }
   };

   // A table window over a file of its own, as loaded; it keeps how its
   // grid was set up.
   class FakeTableForm: public FakeViewForm, public Plotwell::iDataTableWindow, public Plotwell::iTableForm
   {
   public:
      FakeTableForm(std::string const &name, bool time_stamp): FakeViewForm(name), file(name)
      {
         file.SetHasTimeStamp(time_stamp);
      }
      Plotwell::iViewFile *GetViewFile() override { return &file; }
      bool HasGrid() override { return true; }
      void SetGridShowHeader(bool value) override { grid.push_back(value ? "header on" : "header off"); }
      void SetGridFixedCols(std::int32_t count) override { grid.push_back("fixed " + std::to_string(count)); }

      testsupport::plotwell::MemoryViewFile file;
      std::vector<std::string> grid;

   protected:
      Plotwell::TObserverTag ClosingTag() override { return Plotwell::InterfaceTag<Plotwell::iViewFile>(&file); }
   };

   // Makes the windows the controller opens, or fails as loading would.
   class FakeDocumentFactory: public Plotwell::iDocumentWindowFactory
   {
   public:
      struct Opened
      {
         std::string kind, caption, filename;
         Plotwell::TTableLoad load{};
      };

      Plotwell::iViewForm *OpenTextView(std::string const &caption, std::string const &filename) override
      {
         return Open("text", caption, filename);
      }
      Plotwell::iViewForm *OpenHexView(std::string const &caption, std::string const &filename) override
      {
         return Open("hex", caption, filename);
      }

      Plotwell::iViewForm *OpenTableWindow(std::string const &caption, Plotwell::TTableLoad const &load) override
      {
         // A fail that throws leaves no entry in opened. With opens_nothing the null is returned
         // after the entry is made, so such a call still shows in the record.
         if(fail)
            fail(load.Filename);
         opened.push_back({"table", caption, load.Filename, load});
         if(opens_nothing)
            return nullptr;
         auto table = std::make_unique<FakeTableForm>(load.Filename, time_stamps);
         // Taken before ownership moves to views, which keeps the window alive; clearing views
         // alone would leave tables with dangling pointers.
         tables.push_back(table.get());
         views.push_back(std::move(table));
         return views.back().get();
      }

      std::vector<Opened> opened;
      std::vector<std::unique_ptr<FakeViewForm>> views;
      std::vector<FakeTableForm *> tables;
      // Raises as loading would, when set.
      std::function<void(std::string const &filename)> fail;
      // A table window closes itself: no file opened.
      bool opens_nothing = false;
      // The files of the table windows have time stamps.
      bool time_stamps = true;

   private:
      Plotwell::iViewForm *Open(char const *kind, std::string const &caption, std::string const &filename)
      {
         if(fail)
            fail(filename);
         opened.push_back({kind, caption, filename});
         views.push_back(std::make_unique<FakeViewForm>(filename));
         return views.back().get();
      }
   };
}

#endif
