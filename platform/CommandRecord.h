#ifndef PLATFORM_COMMANDRECORD_H
#define PLATFORM_COMMANDRECORD_H

#include <cstdint>
#include <functional>
#include <span>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <vector>

// A window's command declared once: what its menu item and tool button show,
// where they go, the key that runs it, the rule that enables it and the work
// it does. The menus, the tool bar and the keys are made from a table of
// these (platform/wx/CommandBar.h), so that adding a command is one record
// and one handler. Nothing here needs the toolkit: the enabling rules are
// tested over plain states.
namespace platform
{
   // A text the user reads. id names it in the program's string table and
   // english is the text when the table has none; an empty id shows english
   // as it is.
   struct CommandText
   {
      std::string_view id{};
      std::string_view english{};
   };

   enum class CommandStyle : std::uint8_t
   {
      plain,
      // The toolkit flips the mark on each click; the handler reads it.
      check,
      // An empty submenu its window fills (a list of recent files).
      submenu
   };

   // A menu of a window's menu bar; records name it by its index in the
   // window's list of menus.
   struct MenuRecord
   {
      CommandText caption{};
   };

   // No menu, or no place on the tool bar.
   inline constexpr int no_place = -1;

   // State is what the window's rules look at, one value filled before each
   // update.
   template <class State>
   struct CommandRecord
   {
      // The menu and tool event id; unique within the window.
      int id = 0;
      // The menu item's text, "&" before its mnemonic.
      CommandText caption{};
      // The tool button's tip; a command without a tool needs none.
      CommandText hint{};
      // "Ctrl+O", "F1": shown beside the menu item and run by the toolkit
      // while the item is enabled. Empty: no key.
      std::string_view shortcut{};
      // The shortcut runs the command whatever has the focus, even where a
      // child window would take the key, and with no menu item at all.
      bool key_anywhere = false;
      // The name the window's picture source draws for the tool button.
      std::string_view picture{};
      // The index of its menu in the window's list of menus; the items of a
      // menu come in the order of the table.
      int menu = no_place;
      bool separator_before_item = false;
      // Its place on the tool bar: tools come by ascending place.
      int tool = no_place;
      bool separator_before_tool = false;
      CommandStyle style = CommandStyle::plain;
      // Null: the command is enabled or disabled by its handlers alone, and
      // an update leaves it as it is.
      bool (*enabled)(State const &) = nullptr;
      // The work; a window may fill it in after taking the table from a
      // headless library.
      std::function<void()> run{};
   };

   struct CommandEnabled
   {
      int id = 0;
      bool enabled = false;
      bool operator==(CommandEnabled const &) const = default;
   };

   // Each rule of the table over one state, once, in table order; the
   // records without a rule are left out.
   template <class State>
   std::vector<CommandEnabled> enabled_commands(
      std::span<CommandRecord<std::type_identity_t<State>> const> records, State const &state)
   {
      std::vector<CommandEnabled> rtn;
      rtn.reserve(records.size());
      for(CommandRecord<State> const &record: records)
         if(record.enabled != nullptr)
            rtn.push_back({record.id, record.enabled(state)});
      return rtn;
   }

   // The record of that id; null when the table has none.
   template <class Records>
   auto find_command(Records const &records, int id) noexcept -> decltype(&*std::begin(records))
   {
      for(auto const &record: records)
         if(record.id == id)
            return &record;
      return nullptr;
   }
}

#endif
