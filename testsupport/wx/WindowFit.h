#ifndef TESTSUPPORT_WX_WINDOWFIT_H
#define TESTSUPPORT_WX_WINDOWFIT_H

// For display tests only: whether a shown window holds every control whole.

#include "testsupport/wx/ToolkitComplaints.h"
#include "testsupport/wx/WxTestApp.h"

#include <wx/bookctrl.h>
#include <wx/control.h>
#include <wx/dataview.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport
{
   // Lists and grids scroll what they hold: they may be smaller than all
   // of it, never smaller than their minimum.
   inline bool scrolls_its_content(wxWindow const &window)
   {
      if(dynamic_cast<wxListBox const *>(&window) != nullptr || dynamic_cast<wxListCtrl const *>(&window) != nullptr
         || dynamic_cast<wxGrid const *>(&window) != nullptr || dynamic_cast<wxTreeCtrl const *>(&window) != nullptr
         || dynamic_cast<wxDataViewCtrl const *>(&window) != nullptr
         || dynamic_cast<wxScrolledWindow const *>(&window) != nullptr)
         return true;
      auto const *const text = dynamic_cast<wxTextCtrl const *>(&window);
      return text != nullptr && text->IsMultiLine();
   }

   // The size at which a control shows all of itself: a one-line edit its
   // text (the toolkit's best width is a default of some twenty letters),
   // a list, grid or canvas (a window of no sizer that is no control) its
   // minimum, anything else its best size.
   inline wxSize needed_size(wxWindow &window)
   {
      if(auto *const edit = dynamic_cast<wxTextCtrl *>(&window); edit != nullptr && !edit->IsMultiLine())
      {
         wxSize const text = edit->GetSizeFromTextSize(edit->GetTextExtent(edit->GetValue()));
         return wxSize(text.GetWidth(), window.GetBestSize().GetHeight());
      }
      if(scrolls_its_content(window)
         || (dynamic_cast<wxControl *>(&window) == nullptr && window.GetSizer() == nullptr && window.GetChildren().empty()))
         return window.GetEffectiveMinSize();
      return window.GetBestSize();
   }

   inline std::string described(wxWindow const &window)
   {
      wxString name = window.GetName();
      if(auto const *const control = dynamic_cast<wxControl const *>(&window); control != nullptr
         && !control->GetLabel().empty())
         name += " \"" + control->GetLabel() + "\"";
      std::string text = name.utf8_string() + " (" + wxString(window.GetClassInfo()->GetClassName()).utf8_string() + ")";
      if(window.GetParent() != nullptr && !window.IsTopLevel())
         text += " in " + window.GetParent()->GetName().utf8_string();
      return text;
   }

   inline std::string size_text(wxSize const &size)
   {
      return std::to_string(size.GetWidth()) + "x" + std::to_string(size.GetHeight());
   }

   // What keeps the window from showing each of its controls whole, one
   // line each: a client area below its sizer's minimum, a shown control
   // smaller than it needs (a list or grid: than its minimum), or one
   // reaching out of its parent's client area. Only what is shown on
   // screen counts: the pages of a book are each looked at in turn.
   inline std::vector<std::string> fit_faults(wxTopLevelWindow &window)
   {
      std::vector<std::string> faults;
      if(wxSizer *const sizer = window.GetSizer())
      {
         wxSize const minimum = sizer->GetMinSize();
         wxSize const client = window.GetClientSize();
         if(client.GetWidth() < minimum.GetWidth() || client.GetHeight() < minimum.GetHeight())
            faults.push_back("the client area " + size_text(client) + " is below the sizer's minimum "
               + size_text(minimum));
      }
      std::function<void(wxWindow &)> visit = [&](wxWindow &parent) {
         wxSize const area = parent.GetClientSize();
         for(wxWindow *const child: parent.GetChildren())
         {
            if(child->IsTopLevel() || !child->IsShownOnScreen())
               continue;
            wxSize const size = child->GetSize();
            wxSize const needed = needed_size(*child);
            // A label may be narrower than its text where it ends in an
            // ellipsis by design.
            bool const ellipsized = dynamic_cast<wxStaticText *>(child) != nullptr && child->HasFlag(wxST_ELLIPSIZE_END);
            if(!ellipsized && (size.GetWidth() < needed.GetWidth() || size.GetHeight() < needed.GetHeight()))
               faults.push_back(described(*child) + " is " + size_text(size) + ", needs " + size_text(needed));
            wxRect const at = child->GetRect();
            // A book places its pages beside its tabs, where its client
            // area does not say.
            bool const page = dynamic_cast<wxBookCtrlBase *>(&parent) != nullptr;
            if(!page && (at.GetLeft() < 0 || at.GetTop() < 0 || at.GetRight() >= area.GetWidth() || at.GetBottom() >= area.GetHeight()))
               faults.push_back(described(*child) + " at " + std::to_string(at.x) + "," + std::to_string(at.y) + " "
                  + size_text(at.GetSize()) + " reaches out of " + described(parent) + " of " + size_text(area));
            // What a list or grid is made of inside is its own affair.
            if(!scrolls_its_content(*child))
               visit(*child);
         }
      };
      visit(window);
      return faults;
   }

   // The books of the window, outermost first.
   inline void find_books(wxWindow &window, std::vector<wxBookCtrlBase *> &books)
   {
      for(wxWindow *const child: window.GetChildren())
      {
         if(child->IsTopLevel())
            continue;
         if(auto *const book = dynamic_cast<wxBookCtrlBase *>(child))
            books.push_back(book);
         find_books(*child, books);
      }
   }

   // fit_faults with each page of each book shown in turn (pump shows it);
   // the pages chosen before are chosen again.
   inline std::vector<std::string> fit_faults_on_every_page(wxTopLevelWindow &window, std::function<void()> const &pump)
   {
      std::vector<std::string> faults = fit_faults(window);
      std::vector<wxBookCtrlBase *> books;
      find_books(window, books);
      for(wxBookCtrlBase *const book: books)
      {
         int const chosen = book->GetSelection();
         for(std::size_t page = 0; page < book->GetPageCount(); ++page)
         {
            if(static_cast<int>(page) == chosen)
               continue;
            book->ChangeSelection(page);
            pump();
            for(std::string const &fault: fit_faults(window))
               faults.push_back("page \"" + book->GetPageText(page).utf8_string() + "\": " + fault);
         }
         if(chosen != wxNOT_FOUND)
            book->ChangeSelection(static_cast<std::size_t>(chosen));
         pump();
      }
      // What every page shows alike is told once.
      std::vector<std::string> once;
      for(std::string const &fault: faults)
         if(std::find(once.begin(), once.end(), fault) == once.end())
            once.push_back(fault);
      return once;
   }

   // A list of a few fixed items that it shows all of has nothing to grow
   // for (a row is taken as its text and 8 pixels).
   inline bool shows_every_item(wxWindow &window)
   {
      auto *const list = dynamic_cast<wxListBox *>(&window);
      return list != nullptr
         && static_cast<int>(list->GetCount()) * (list->GetCharHeight() + 8) <= list->GetClientSize().GetHeight();
   }

   // A dialog of a sweep: its name (that of its picture) and its making.
   struct FittedDialog
   {
      char const *name;
      std::function<wxTopLevelWindow *()> make;
   };

   // The test names after the dialogs' names: "line-graph-options" is LineGraphOptions.
   inline std::string FittedDialogName(::testing::TestParamInfo<FittedDialog> const &info)
   {
      std::string name;
      bool upper = true;
      for(char const *c = info.param.name; *c != '\0'; ++c)
      {
         if(*c == '-')
            upper = true;
         else
         {
            name += upper && 'a' <= *c && *c <= 'z' ? static_cast<char>(*c - 'a' + 'A') : *c;
            upper = false;
         }
      }
      return name;
   }

   // The lists and grids the window shows that hold more than they show.
   inline std::vector<wxWindow *> scrolled_controls(wxWindow &window)
   {
      std::vector<wxWindow *> found;
      for(wxWindow *const child: window.GetChildren())
      {
         if(child->IsTopLevel())
            continue;
         if(child->IsShownOnScreen() && scrolls_its_content(*child) && dynamic_cast<wxTextCtrl *>(child) == nullptr
            && !shows_every_item(*child))
            found.push_back(child);
         std::vector<wxWindow *> const deeper = scrolled_controls(*child);
         found.insert(found.end(), deeper.begin(), deeper.end());
      }
      return found;
   }
   // A dialog as it opens (made by make, shown here): at least as large as
   // its sizer needs, each control whole on every page, nothing for the
   // toolkit to complain of; one that shows a list or grid can be made
   // larger, and its lists and grids then grow. Its picture goes to
   // folder/dialog-NAME.png.
   inline void expect_dialog_fits(std::function<wxTopLevelWindow *()> const &make, std::string const &folder,
      std::string const &name)
   {
      ToolkitComplaints complaints;
      std::unique_ptr<wxTopLevelWindow, WindowCloser> window(make());
      ASSERT_NE(window, nullptr);
      // Placed once it or something on it is painted: under a window
      // manager the toolkit shows it only once it knows the manager's frame.
      int painted = 0;
      auto const count = [&painted](wxPaintEvent &event) {
         ++painted;
         event.Skip();
      };
      std::function<void(wxWindow &)> watch = [&](wxWindow &parent) {
         parent.Bind(wxEVT_PAINT, count);
         for(wxWindow *const child: parent.GetChildren())
            if(!child->IsTopLevel())
               watch(*child);
      };
      watch(*window);
      window->Show();
      ASSERT_TRUE(pump_wx_until([&] { return window->IsShownOnScreen() && painted > 0; })) << name;
      pump_wx();
      EXPECT_EQ(fit_faults_on_every_page(*window, [] { pump_wx(); }), std::vector<std::string>()) << name;
      save_picture(*window, folder, "dialog-" + name + ".png");

      std::vector<wxWindow *> const lists = scrolled_controls(*window);
      if(!lists.empty())
      {
         ASSERT_TRUE(window->HasFlag(wxRESIZE_BORDER)) << name << " shows " << described(*lists.front());
         std::vector<wxSize> before;
         for(wxWindow *list: lists)
            before.push_back(list->GetSize());
         wxSize const larger = window->GetSize() + wxSize(120, 90);
         window->SetSize(larger);
         ASSERT_TRUE(pump_wx_until([&] { return window->GetSize() == larger; })) << name;
         pump_wx();
         for(std::size_t i = 0; i < lists.size(); ++i)
         {
            wxSize const now = lists[i]->GetSize();
            EXPECT_TRUE(now.GetWidth() > before[i].GetWidth() || now.GetHeight() > before[i].GetHeight())
               << name << ": " << described(*lists[i]) << " stays " << size_text(now);
         }
      }
      EXPECT_EQ(complaints.lines(), std::vector<std::string>()) << name;
   }
}

#endif