#ifndef PLOTWELL_APP_WX_TESTS_GUI_MAINFORMSTANDINS_H
#define PLOTWELL_APP_WX_TESTS_GUI_MAINFORMSTANDINS_H

#include "plotwell/app/iGraphWindowFactory.h"
#include "plotwell/app/wx/MainForm.h"
#include "plotwell/app/wx/ViewForm.h"

#include "testsupport/plotwell/ViewStandIns.h"

#include <wx/event.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mainform_tests
{
   // Records what the frame asks of the controller, in order.
   class OpeningController: public testsupport::plotwell::ControllerStandIn
   {
   public:
      // One string for each recorded request, oldest first: a verb, then the arguments kept,
      // parted by spaces.
      std::vector<std::string> asked;
      void CreateMDIChild(std::string &name, Plotwell::TViewMode mode, Plotwell::TViewFileType type, char,
         std::uint32_t, std::string const &, std::int32_t) override
      {
         // The enums go in as numbers: name /d/a.dat, mode 1 and type 0 give "open /d/a.dat 1 0".
         // The unnamed parameters are not recorded.
         asked.push_back("open " + name + " " + std::to_string(mode) + " " + std::to_string(type));
      }
      void RemoveRecentFilename(std::string const &name, Plotwell::TViewMode mode) override
      {
         asked.push_back("forget " + name + " " + std::to_string(mode));
      }
      void CloseGraphs() override { asked.push_back("close graphs"); }
   };

   // For a frame over the application's controller: no graph opens.
   class NoGraphWindows: public Plotwell::iGraphWindowFactory
   {
   public:
      Plotwell::iGraphWindow *CreateGraphWindow(Plotwell::TGraphKind, bool) override { return nullptr; }
      Plotwell::iBaseGraphModel *GraphModelCreate(std::string const &, Plotwell::iGraphForm *,
         Plotwell::iViewFile *) override
      {
         return nullptr;
      }
      Plotwell::iGraphModel *LineGraphModelCreate(std::string const &, Plotwell::iGraphForm *,
         Plotwell::iViewFile *) override
      {
         return nullptr;
      }
      void ShowSetupDialog(Plotwell::TGraphKind, Plotwell::iBaseGraphModel *) override {}
   };

   // A document window of the kind given that says when it closes and
   // counts its reloads.
   class DocumentStandIn: public Plotwell::TViewForm
   {
   public:
      // The close handler keeps a reference to closed, so that vector must outlive the window. The
      // base is built before the members, so it gets the name before the move empties it.
      DocumentStandIn(wxAuiMDIParentFrame *parent, std::string name, std::vector<std::string> &closed,
         Plotwell::TWindowKind kind = Plotwell::TWindowKind::Table, Plotwell::iViewFile *file = nullptr):
         TViewForm(parent, name, name), FName(std::move(name)), FKind(kind), FFile(file)
      {
         Bind(wxEVT_CLOSE_WINDOW, [this, &closed](wxCloseEvent &e) {
            closed.push_back(FName);
            // Skip passes the event on to the base's own close handling; without it the close
            // would end here.
            e.Skip();
         });
      }
      // No count is kept, so taking or dropping an interface does not free the window; its wx
      // parent owns it.
      std::int32_t _AddRef() override { return -1; }
      std::int32_t _Release() override { return -1; }
      void Subscribe(Plotwell::iObserver *) override {}
      void UnSubscribe(Plotwell::iObserver *) override {}
      void NotifySubscribers(Plotwell::TObject *, std::uint32_t, Plotwell::TObserverTag) override {}
      std::string GetFilename() override { return FName; }
      void WriteToXMLFile(pugi::xml_node) override {}
      void LoadFromXMLFile(pugi::xml_node) override {}
      Plotwell::iViewFile *GetViewFile() override { return FFile; }
      Plotwell::TWindowKind Kind() const override { return FKind; }
      void Reload() override { ++reloads; }

      int reloads = 0;

   private:
      std::string FName;
      Plotwell::TWindowKind FKind;
      // Borrowed, not deleted here; null unless the test passes a file.
      Plotwell::iViewFile *FFile;
   };

   // The command as a click on its menu item or button sends it.
   inline void Command(wxWindow &window, int id)
   {
      // In wx a tool's event has the same type as a menu item's, so one event serves for both.
      wxCommandEvent command(wxEVT_MENU, id);
      command.SetEventObject(&window);
      window.ProcessWindowEvent(command);
   }

   // A key press as the frame sees it before its windows.
   inline void Press(wxWindow &window, int key)
   {
      // wx passes this event type up through the parents, so a press sent to a control inside a
      // document also reaches the frame.
      wxKeyEvent press(wxEVT_CHAR_HOOK);
      press.m_keyCode = key;
      press.SetEventObject(&window);
      window.ProcessWindowEvent(press);
   }
}

#endif
