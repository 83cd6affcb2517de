// The graph view's node menu and the commands it runs itself.
#include "zarvelgraph/app/MyCanvas.h"

#include "zarvelgraph/app/IntEntryDialog.h"
#include "zarvelgraph/app/MyNode.h"
#include "zarvelgraph/app/ViewFrame.h"
#include "zarvelgraph/app/ViewStrings.h"

#include "messaging/device/DeviceSettingFactory.h"
#include "messaging/tdwl/TdwlSettingFactory.h"

#include "core/MsgExcept.h"
#include "core/VersionNumber.h"
#include "core/wx/OwxStringStream.h"

#include <wx/menu.h>

#include <exception>
#include <string>

using ViewStrings::text;

namespace
{
   // Access levels below which the items are greyed.
   std::uint32_t const level_ping = 2000;
   std::uint32_t const level_settings = 3000;
   std::uint32_t const level_control = 4000;

   // Servers from this interface on verify routing tables.
   char const verify_version[] = "1.3.6.5";

   // The setting numbers change_address() asks the factories for: the first when the chosen router
   // is the global one, the second for a router with a name of its own.
   std::uint32_t const server_address_setting = 11;
   std::uint32_t const device_address_setting = 79;
   std::uint16_t const lowest_address = 1;
   std::uint16_t const highest_address = 4094;

   // The router that stands for the server itself.
   char const global_router[] = "__global__";
}

// Every menu id from 7000 to 7008 reaches on_command(), so a command numbered past
// id_schedule_layout needs the end of this range moved as well.
wxBEGIN_EVENT_TABLE(MyCanvas, Shapes::CanvasBase)
   EVT_MENU_RANGE(MyCanvas::id_reset_node, MyCanvas::id_schedule_layout, MyCanvas::on_command)
   EVT_MOUSE_EVENTS(MyCanvas::on_mouse)
   EVT_MOUSE_CAPTURE_LOST(MyCanvas::on_capture_lost)
wxEND_EVENT_TABLE()

std::uint32_t MyCanvas::access_level() const
{
   // with no logon nothing may be done
   return routers_enumerator.get_rep() == nullptr ? 0 : routers_enumerator->get_access_level();
}

// Looks the node up afresh on each call, so an empty address and one whose node has left both give
// null instead of a stale pointer.
MyNode *MyCanvas::node_at(std::optional<std::uint16_t> const &address)
{
   return address ? find_node(*address) : nullptr;
}

MyNode *MyCanvas::get_menu_node()
{
   return node_at(menu_node);
}

void MyCanvas::popup_node_menu(MyNode *node, wxPoint const &point)
{
   // Set before the menu opens, because on_command() finds the node through it once an item is
   // chosen.
   menu_node = node->get_address();
   wxMenu menu;
   add_node_menu_items(menu, node);
   PopupMenu(&menu, point.x, point.y);
}

// Forgets the earlier node first, so an address that isn't in the graph leaves no menu node and a
// later command can't strike the previous one.
bool MyCanvas::set_menu_node(std::uint16_t address)
{
   menu_node = std::nullopt;
   if(find_node(address) != nullptr)
      menu_node = address;
   return menu_node.has_value();
}

void MyCanvas::add_node_menu_items(wxMenu &menu)
{
   if(MyNode *const node = get_menu_node(); node != nullptr)
      add_node_menu_items(menu, node);
}

void MyCanvas::add_node_menu_items(wxMenu &menu, MyNode *node)
{
   std::uint32_t const level = access_level();
   // Too low a level greys an item but leaves it in the menu. At level 3000, for example, settings
   // and ping can be chosen while the reset, which needs 4000, stays grey.
   auto const add = [&](int id, std::uint32_t text_id, std::uint32_t needed) {
      menu.Append(id, text(text_id))->Enable(level >= needed);
   };
   add(id_edit_settings, 4, level_settings);
   add(id_ping_node, 5, level_ping);
   if(routers_enumerator.get_rep() != nullptr &&
      !(routers_enumerator->get_interface_version() < VersionNumber(verify_version)))
      add(id_verify_routing, 6, level_control);
   add(id_reset_node, 7, level_control);
   if(node->get_record().is_tracked_router)
   {
      menu.AppendSeparator();
      add(id_change_address, 8, level_control);
      add(id_search_neighbours, 9, level_ping);
      add(id_broadcast_reset, 10, level_control);
   }
   if(node->get_locked())
   {
      menu.AppendSeparator();
      // A needed level of 0 keeps this item usable even with no logon, when access_level() gives
      // 0.
      add(id_unlock_position, 11, 0);
   }
}

// The first three commands return before the menu node is looked up: two need no node, and
// change_address() looks it up itself. The others do nothing once the node has left.
void MyCanvas::on_command(wxCommandEvent &event)
{
   int const id = event.GetId();
   if(id == id_broadcast_reset)
   {
      broadcast_reset();
      return;
   }
   if(id == id_change_address)
   {
      change_address();
      return;
   }
   if(id == id_schedule_layout)
   {
      schedule_layout();
      return;
   }
   MyNode *const node = get_menu_node();
   if(node == nullptr)
      return;
   // Cleared before the command runs, so one choice of node serves one command; the pointer above
   // is what the cases use.
   menu_node = std::nullopt;
   switch(id)
   {
   case id_reset_node:
      // Reset and routing check share one call on the node: true resets, false verifies.
      node->reset_node(true);
      break;
   case id_verify_routing:
      node->reset_node(false);
      break;
   case id_edit_settings:
      node->open_settings_dialog();
      break;
   case id_ping_node:
      node->open_ping_dialog();
      break;
   case id_search_neighbours:
      node->open_search_dialog();
      break;
   case id_unlock_position:
      node->set_locked(false, true);
      schedule_layout();
      break;
   default:
      break;
   }
}

void MyCanvas::broadcast_reset()
{
   if(broadcast_pending)
   {
      log(text(30));
      return;
   }
   try
   {
      resetter.bind(new Ivra::ZvRouter::RouterResetter);
      resetter->set_node_address(Ivra::ZvRouter::RouterResetter::broadcast_address);
      resetter->set_router_name(Qel::StrUni(make_StrAsc(get_selected_router())));
      resetter->start(this, routers_enumerator.get_rep());
      // Set only after start() has returned, so an exception on the way leaves it false and the
      // next attempt isn't refused. on_complete() clears it.
      broadcast_pending = true;
   }
   catch(std::exception &e)
   {
      log(text(29) + wxString::FromUTF8(e.what()));
   }
}

void MyCanvas::on_complete(Ivra::ZvRouter::RouterResetter *ended, std::uint32_t outcome)
{
   // A report from a resetter that has since been replaced is ignored.
   if(ended != resetter.get_rep())
      return;
   // Outcomes 1 to 8 map to texts 31 to 38, so 3 logs text 33; any other logs text 39. The
   // resetter itself stays bound until the next broadcast replaces it.
   log(text(outcome >= 1 && outcome <= 8 ? outcome + 30 : 39));
   broadcast_pending = false;
}

void MyCanvas::change_address()
{
   MyNode *const node = get_menu_node();
   if(node == nullptr || !node->get_record().is_tracked_router)
      return;
   IntEntryDialog dialog(this, text(44), text(45), node->get_address(), lowest_address, highest_address);
   // The node isn't touched after this call, as it may leave the graph while the dialog is open.
   int const result = run_modal(modal_runner, dialog);
   if(result != wxID_OK)
      return;
   try
   {
      // A setting takes its value by parsing text, so the number goes in as a string.
      Qel::StrAsc const value = std::to_string(dialog.get_value()).c_str();
      wxString const router = get_selected_router();
      if(router == global_router)
      {
         Qel::SharedPtr<Ivra::Setting> setting(
            Ivra::Tdwl::TdwlSettingFactory().make_setting(server_address_setting).release());
         server_setting_setter.bind(new Ivra::Tdwl::SettingSetter);
         // The exception lands in the catch below, which logs its text.
         if(setting.get_rep() == nullptr)
            throw Qel::MsgExcept(make_StrAsc(text(46)));
         setting->parse(value.c_str());
         server_setting_setter->set_setting(setting);
         server_setting_setter->start(
            static_cast<Ivra::Tdwl::SettingSetterClient *>(this), routers_enumerator.get_rep());
      }
      else
      {
         device_setting_setter.bind(new Ivra::Device::SettingSetter);
         Qel::SharedPtr<Ivra::Setting> setting(
            Ivra::Device::DeviceSettingFactory().make_setting(device_address_setting).release());
         if(setting.get_rep() == nullptr)
         {
            // Lets go of the setter just bound: it was never started, so no on_complete() would
            // come to release it.
            device_setting_setter = decltype(device_setting_setter)();
            return;
         }
         setting->parse(value.c_str());
         device_setting_setter->set_setting(setting);
         device_setting_setter->set_device_name(Qel::StrUni(make_StrAsc(router)));
         device_setting_setter->start(
            static_cast<Ivra::Device::SettingSetterClient *>(this), routers_enumerator.get_rep());
      }
   }
   catch(std::exception &e)
   {
      log(text(47) + wxString::FromUTF8(e.what()));
   }
}

void MyCanvas::on_complete(Ivra::Tdwl::SettingSetter *ended, std::uint32_t outcome)
{
   if(ended != server_setting_setter.get_rep())
      return;
   // Outcomes 1 to 9 map to texts 48 to 56, so 3 logs text 50; the rest log text 57.
   log(text(outcome >= 1 && outcome <= 9 ? outcome + 47 : 57));
   ended_server_setter = server_setting_setter;
   // Emptied only after the copy above has taken its share. From here a second report from the
   // same setter fails the test at the top.
   server_setting_setter = decltype(server_setting_setter)();
}

void MyCanvas::on_complete(Ivra::Device::SettingSetter *ended, std::uint32_t outcome)
{
   // Indexed by outcome, whose order differs from the server setter's: 2 gives text 50 here but 49
   // there, and 3 gives 58, which the server's never uses. Outcomes past the table's end log text
   // 57.
   static std::uint32_t const strings[] = {57, 48, 50, 58, 49, 51, 52, 53, 54, 55, 56};
   if(ended != device_setting_setter.get_rep())
      return;
   log(text(outcome < std::size(strings) ? strings[outcome] : 57));
   ended_device_setter = device_setting_setter;
   device_setting_setter = decltype(device_setting_setter)();
}
