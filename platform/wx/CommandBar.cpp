/*
 * Turns one table of command records into menus, tool bar buttons and key handling, tied together
 * by the command id. The filling methods create toolkit items under the records' ids; bind() sends
 * the events of those ids to run(), which looks up the record and calls its handler through the
 * runner. Shortcuts marked key_anywhere come in through the window's char hook and end in run() as
 * well. The bound handlers hold this object's address, so it must live as long as the window can
 * send events.
 */
#include "platform/wx/CommandBar.h"

#include <wx/accel.h>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/window.h>

#include <algorithm>

namespace platform
{
   namespace
   {
      // The modifiers of an accelerator as a key event states them.
      int event_modifiers(int accel_flags) noexcept
      {
         // The two flag sets are separate, so they are mapped one by one: wxACCEL_CTRL with
         // wxACCEL_SHIFT gives wxMOD_CONTROL | wxMOD_SHIFT.
         int rtn = wxMOD_NONE;
         if((accel_flags & wxACCEL_CTRL) != 0)
            rtn |= wxMOD_CONTROL;
         if((accel_flags & wxACCEL_ALT) != 0)
            rtn |= wxMOD_ALT;
         if((accel_flags & wxACCEL_SHIFT) != 0)
            rtn |= wxMOD_SHIFT;
         return rtn;
      }
   }

   wxString CommandBar::text(CommandText const &shown) const
   {
      // A text without an id is shown in English even when a loader is set.
      if(words && !shown.id.empty())
         return wxString::FromUTF8(words(shown));
      return wxString::FromUTF8(shown.english.data(), shown.english.size());
   }

   wxString CommandBar::item_text(CommandFace const &face) const
   {
      wxString rtn = text(face.caption);
      // The toolkit takes what follows the tab as the item's accelerator, as in "Save\tCtrl+S".
      // The view need not end in a null byte, so its size is passed too.
      if(!face.shortcut.empty())
         rtn += "\t" + wxString::FromUTF8(face.shortcut.data(), face.shortcut.size());
      return rtn;
   }

   wxMenuBar *CommandBar::make_menu_bar(std::span<MenuRecord const> menu_records)
   {
      auto *const bar = new wxMenuBar;
      // Drops only the pointers, since the menus belong to the bar they were appended to. From
      // here on menu() speaks of the newest bar.
      made_menus.clear();
      for(std::size_t i = 0; i < menu_records.size(); ++i)
      {
         auto *const each = new wxMenu;
         // A record names its menu by position in menu_records, so reordering those moves the
         // items: menu 2 is the third one.
         fill_menu(*each, static_cast<int>(i));
         bar->Append(each, text(menu_records[i].caption));
         made_menus.push_back(each);
      }
      return bar;
   }

   void CommandBar::fill_menu(wxMenu &menu, int index)
   {
      for(CommandFace const &face: all)
      {
         if(face.menu != index)
            continue;
         if(face.separator_before_item)
            menu.AppendSeparator();
         switch(face.style)
         {
            case CommandStyle::plain:
               menu.Append(face.id, item_text(face));
               break;
            case CommandStyle::check:
               menu.AppendCheckItem(face.id, item_text(face));
               break;
            case CommandStyle::submenu:
            {
               auto *const sub = new wxMenu;
               menu.Append(face.id, item_text(face), sub);
               // The parent menu owns the submenu, and this pointer is good only while that menu
               // lives. Filling again replaces the entry, so submenu() gives the one made last.
               submenus[face.id] = sub;
               break;
            }
         }
      }
   }

   wxMenu *CommandBar::menu(int index) const
   {
      if(index < 0 || static_cast<std::size_t>(index) >= made_menus.size())
         return nullptr;
      return made_menus[static_cast<std::size_t>(index)];
   }

   wxMenu *CommandBar::submenu(int id) const
   {
      auto const found = submenus.find(id);
      return found != submenus.end() ? found->second : nullptr;
   }

   std::vector<CommandFace const *> CommandBar::tools() const
   {
      // These point into the table, so a later add() may move the records and leave the pointers
      // dangling.
      std::vector<CommandFace const *> rtn;
      for(CommandFace const &face: all)
         if(face.tool != no_place)
            rtn.push_back(&face);
      // The stable sort keeps table order among equal places: rows A, B, C with places 2, 1, 2
      // come out as B, A, C.
      std::stable_sort(rtn.begin(), rtn.end(), [](CommandFace const *a, CommandFace const *b) { return a->tool < b->tool; });
      return rtn;
   }

   void CommandBar::fill_tool_bar(wxToolBar &bar, PictureSource const &picture) const
   {
      for(CommandFace const *face: tools())
      {
         if(face->separator_before_tool)
            bar.AddSeparator();
         wxString const hint = text(face->hint);
         // Only the check style gives a toggle; a submenu record with a place on the bar becomes
         // an ordinary button.
         wxItemKind const kind = face->style == CommandStyle::check ? wxITEM_CHECK : wxITEM_NORMAL;
         bar.AddTool(face->id, hint, picture ? picture(face->picture) : wxBitmap(), hint, kind);
      }
   }

   void CommandBar::bind(wxWindow &window, Runner runner)
   {
      run_through = std::move(runner);
      // Tool clicks arrive here too, as wxEVT_TOOL is the same event type as wxEVT_MENU. The
      // lambda copies the id and not the record's address, so the table may grow later, but
      // records added after this call get no binding.
      for(CommandFace const &face: all)
         if(face.run)
            window.Bind(wxEVT_MENU, [this, id = face.id](wxCommandEvent &) { run(id); }, face.id);
      if(std::any_of(all.begin(), all.end(), [](CommandFace const &face) { return face.key_anywhere; }))
         window.Bind(wxEVT_CHAR_HOOK, &CommandBar::on_key, this);
   }

   bool CommandBar::run(int id) const
   {
      CommandFace const *const found = face(id);
      if(found == nullptr || !found->run)
         return false;
      if(run_through)
         run_through(found->run);
      else
         found->run();
      return true;
   }

   void CommandBar::on_key(wxKeyEvent &event)
   {
      for(CommandFace const &face: all)
      {
         if(!face.key_anywhere || !face.run)
            continue;
         wxAcceleratorEntry key;
         if(!key.FromString(wxString::FromUTF8(face.shortcut.data(), face.shortcut.size())))
            continue;
         // The modifiers must be equal, not just included, so Ctrl+Shift+S does not set off
         // Ctrl+S. The first match in table order wins, and returning without Skip() uses the key
         // up.
         if(event.GetKeyCode() == key.GetKeyCode() && event.GetModifiers() == event_modifiers(key.GetFlags()))
         {
            run(face.id);
            return;
         }
      }
      // Without this the hook would swallow every other key, and typing would not reach the child
      // windows.
      event.Skip();
   }

   void CommandBar::enable(wxMenuBar *menu_bar, wxToolBar *tool_bar, int id, bool on)
   {
      if(menu_bar != nullptr)
         if(wxMenuItem *const item = menu_bar->FindItem(id))
            item->Enable(on);
      // A command may be in the menus only, so the tool is looked for before it is changed.
      if(tool_bar != nullptr && tool_bar->FindById(id) != nullptr)
         tool_bar->EnableTool(id, on);
   }

   void CommandBar::apply(std::span<CommandEnabled const> states, wxMenuBar *menu_bar, wxToolBar *tool_bar) const
   {
      for(CommandEnabled const &state: states)
         enable(menu_bar, tool_bar, state.id, state.enabled);
   }
}
