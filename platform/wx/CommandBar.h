#ifndef PLATFORM_WX_COMMANDBAR_H
#define PLATFORM_WX_COMMANDBAR_H

#include "platform/CommandRecord.h"

#include <wx/bitmap.h>
#include <wx/string.h>

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class wxKeyEvent;
class wxMenu;
class wxMenuBar;
class wxToolBar;
class wxWindow;

namespace platform
{
   // What a command record shows, without its rule.
   struct CommandFace
   {
      int id = 0;
      CommandText caption;
      CommandText hint;
      std::string_view shortcut;
      bool key_anywhere = false;
      std::string_view picture;
      int menu = no_place;
      bool separator_before_item = false;
      int tool = no_place;
      bool separator_before_tool = false;
      CommandStyle style = CommandStyle::plain;
      std::function<void()> run;
   };

   // Makes a window's menus, tool bar and keys from its table of command
   // records, runs the records' handlers for them, and enables them by the
   // rules' results. GUI thread only; the window that binds it keeps it.
   class CommandBar
   {
   public:
      // How a record's text becomes the words shown: the window's string
      // loader. Without one, the English text.
      using TextSource = std::function<std::string(CommandText const &)>;
      using PictureSource = std::function<wxBitmap(std::string_view picture)>;
      // Runs a handler inside the window's guard, which tells the user what
      // it throws: nothing may be thrown into the toolkit.
      using Runner = std::function<void(std::function<void()> const &)>;

      // Records: any range of CommandRecord, a vector or an array.
      template <class Records>
      explicit CommandBar(Records const &records, TextSource text = {}): words(std::move(text))
      {
         add(records);
      }
      CommandBar(CommandBar const &) = delete;
      CommandBar &operator=(CommandBar const &) = delete;

      // The records after those already there (a family's shared table,
      // then a window's own rows).
      template <class Records>
      void add(Records const &records)
      {
         for(auto const &record: records)
            all.push_back(face_of(record));
      }

      std::vector<CommandFace> const &faces() const noexcept { return all; }
      CommandFace const *face(int id) const noexcept { return find_command(all, id); }

      // The words of a text as shown.
      wxString text(CommandText const &shown) const;
      // A menu's item: the caption, then its shortcut after a tab.
      wxString item_text(CommandFace const &face) const;

      // A menu bar of the menus, each holding its records' items in table
      // order; the caller sets it on its frame.
      wxMenuBar *make_menu_bar(std::span<MenuRecord const> menu_records);
      // Appends the items of the menu of that index (a pop-up menu too).
      void fill_menu(wxMenu &menu, int index);
      // The menu of that index make_menu_bar made; null when none.
      wxMenu *menu(int index) const;
      // The empty submenu a submenu record made; null when none.
      wxMenu *submenu(int id) const;

      // Adds the tools by ascending place, pictures from the source; the
      // caller realizes the bar.
      void fill_tool_bar(wxToolBar &bar, PictureSource const &picture) const;
      // The records with a place on the tool bar, by place: for a bar of
      // another kind.
      std::vector<CommandFace const *> tools() const;

      // Menu items and tools of the records run their handlers through
      // the runner, and the key_anywhere shortcuts run theirs before any
      // child window sees the key.
      void bind(wxWindow &window, Runner runner);
      // Runs a command by its id as its menu item would; false when there
      // is none or it has no handler.
      bool run(int id) const;

      // Each command's menu item and tool as its rule said.
      void apply(std::span<CommandEnabled const> states, wxMenuBar *menu_bar, wxToolBar *tool_bar) const;
      static void enable(wxMenuBar *menu_bar, wxToolBar *tool_bar, int id, bool on);

   private:
      void on_key(wxKeyEvent &event);
      template <class State>
      static CommandFace face_of(CommandRecord<State> const &record);

      TextSource words;
      Runner run_through;
      std::vector<CommandFace> all;
      std::vector<wxMenu *> made_menus;
      std::map<int, wxMenu *> submenus;
   };

   template <class State>
   CommandFace CommandBar::face_of(CommandRecord<State> const &record)
   {
      return {record.id, record.caption, record.hint, record.shortcut, record.key_anywhere, record.picture,
         record.menu, record.separator_before_item, record.tool, record.separator_before_tool, record.style,
         record.run};
   }
}

#endif
