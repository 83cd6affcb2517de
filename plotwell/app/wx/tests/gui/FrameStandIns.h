#ifndef PLOTWELL_APP_WX_TESTS_GUI_FRAMESTANDINS_H
#define PLOTWELL_APP_WX_TESTS_GUI_FRAMESTANDINS_H

#include "plotwell/app/wx/ViewForm.h"

#include "testsupport/plotwell/ViewStandIns.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// What the main window's tests put around the frame: a controller that
// records what the frame asks of it, and document windows.
namespace framestandins
{
   // Records what the frame asks of the controller, in order.
   class OpeningController: public testsupport::plotwell::ControllerStandIn
   {
   public:
      std::vector<std::string> asked;
      void CreateMDIChild(std::string &name, Plotwell::TViewMode mode, Plotwell::TViewFileType type, char,
         std::uint32_t, std::string const &, std::int32_t) override
      {
         asked.push_back("open " + name + " " + std::to_string(mode) + " " + std::to_string(type));
      }
      void RemoveRecentFilename(std::string const &name, Plotwell::TViewMode mode) override
      {
         asked.push_back("forget " + name + " " + std::to_string(mode));
      }
      void CloseGraphs() override { asked.push_back("close graphs"); }
      Plotwell::iBaseGraphModel *CreateNone(Plotwell::iViewFile *file) override
      {
         asked.push_back(file == nullptr ? "none" : "none of a file");
         return nullptr;
      }
      std::size_t Opened() const
      {
         return static_cast<std::size_t>(std::count_if(
            asked.begin(), asked.end(), [](std::string const &a) { return a.rfind("open ", 0) == 0; }));
      }
   };

   // A document window that says when it closes (and, given a flag, when it
   // is gone); given a file it is a table window of it.
   class DocumentStandIn: public Plotwell::TViewForm
   {
   public:
      DocumentStandIn(wxAuiMDIParentFrame *parent, std::string name, std::vector<std::string> &closed,
         Plotwell::iViewFile *file = nullptr, bool *gone = nullptr):
         TViewForm(parent, name, name), FName(std::move(name)), FFile(file), FGone(gone)
      {
         Bind(wxEVT_CLOSE_WINDOW, [this, &closed](wxCloseEvent &e) {
            closed.push_back(FName);
            e.Skip();
         });
      }
      ~DocumentStandIn() override
      {
         if(FGone != nullptr)
            *FGone = true;
      }
      std::int32_t _AddRef() override { return -1; }
      std::int32_t _Release() override { return -1; }
      void Subscribe(Plotwell::iObserver *) override {}
      void UnSubscribe(Plotwell::iObserver *) override {}
      void NotifySubscribers(Plotwell::TObject *, std::uint32_t, Plotwell::TObserverTag) override {}
      std::string GetFilename() override { return FName; }
      void WriteToXMLFile(pugi::xml_node) override {}
      void LoadFromXMLFile(pugi::xml_node) override {}
      Plotwell::iViewFile *GetViewFile() override { return FFile; }

   private:
      std::string FName;
      Plotwell::iViewFile *FFile;
      bool *FGone;
   };

   // The environment of the built program started by a test: the test's
   // own, with its home, settings and runtime folders in the scratch
   // folder, and a display only when asked for.
   inline std::vector<std::string> ProgramEnvironment(std::filesystem::path const &scratch, bool display)
   {
      std::vector<std::string> env;
      for(char **entry = environ; *entry != nullptr; ++entry)
      {
         std::string const text(*entry);
         bool replaced = false;
         for(char const *name: {"HOME=", "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=", "DISPLAY=", "WAYLAND_DISPLAY="})
            replaced = replaced || text.rfind(name, 0) == 0;
         if(!replaced)
            env.push_back(text);
      }
      env.push_back("HOME=" + (scratch / "home").string());
      env.push_back("XDG_CONFIG_HOME=" + (scratch / "config").string());
      env.push_back("XDG_RUNTIME_DIR=" + scratch.string());
      if(char const *const shown = std::getenv("DISPLAY"); display && shown != nullptr)
         env.push_back(std::string("DISPLAY=") + shown);
      return env;
   }
}

#endif
