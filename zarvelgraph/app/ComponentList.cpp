/*
 * Shows the nodes that a view supplies and keeps the selection of list and view in step. refresh()
 * turns each node into an item whose data is the node's address, and that address later finds the
 * item again or names the node to the view. Selection runs both ways: select_node() brings it in,
 * the list's own events carry it out, and a flag keeps the first from setting off the second. For
 * a menu the view is told the node first, then fills the menu, and the chosen command is queued to
 * the view's command handler.
 */
#include "zarvelgraph/app/ComponentList.h"

#include "zarvelgraph/app/Pictures.h"

#include "core/LocalStringLoader.h"
#include "core/wx/OwxStringStream.h"

#include <wx/menu.h>

#include <climits>
#include <vector>

namespace ZarvelGraph
{
   namespace
   {
      Qel::LocalStringLoader::default_type const rows[] = {
         {1, "Edit Settings", "show_settings", 0},
         {2, "Ping Node", "ping_node", 0},
         {3, "Verify Routing Table", "verify_routing_table", 0},
         {4, "Reset Node", "reset_node", 0},
         {5, "Change Zarvel Address", "change_zarvel_address", 0},
         {6, "Search for Neighbours", "search_for_neighbours", 0},
         {7, "Broadcast Reset", "broadcast_reset", 0},
         {8, "Unlock Position", "unlock_position", 0},
         {0, nullptr, nullptr, 0}};

      // The list looks none of these up; they are there for translators.
      Qel::LocalStringLoader strings("ZarvelGraph", "2.06", "ComponentList", rows);

      struct icon_type
      {
         std::int32_t key;
         char const *bitmap;
      };

      // Types 46 and 47 share a picture, but each row adds its own image. A type without a row is
      // shown with the unknown picture.
      icon_type const icons[] = {
         {43, "tobley"},
         {44, "marrick"},
         {8, "dunmere"},
         {7, "nesfield"},
         {40, "quillet"},
         {42, "pellam"},
         {41, "hathern"},
         {47, "vessick"},
         {46, "vessick"},
         {ComponentList::key_router, "server"},
         {ComponentList::key_unknown, "unknown"},
      };

      // Commands with a lower id are not forwarded, so the view's menu items need ids from here
      // up.
      int const first_command = 6000;
   }

   wxBEGIN_EVENT_TABLE(ComponentList, wxListCtrl)
      EVT_MENU_RANGE(first_command, INT_MAX, ComponentList::on_menu_command)
      EVT_LIST_ITEM_RIGHT_CLICK(wxID_ANY, ComponentList::on_item_right_click)
      EVT_LIST_ITEM_SELECTED(wxID_ANY, ComponentList::on_item_selected)
      EVT_SET_FOCUS(ComponentList::on_set_focus)
   wxEND_EVENT_TABLE()

   // No wxLC_ALIGN_LEFT: the toolkit's own list would then put every item
   // in one row instead of wrapping them into columns.
   ComponentList::ComponentList(NodeListView *canvas_, wxWindow *parent):
      wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
         wxLC_LIST | wxLC_SINGLE_SEL | wxLC_SORT_ASCENDING, wxDefaultValidator, "listCtrl"),
      images(16, 16, true),
      sort_by_name(false),
      canvas(canvas_),
      selecting(false)
   {
      // Add() returns the image's index, which is what the items need. SetImageList() leaves
      // ownership here; handing the list over would make the control delete a member.
      for(auto const &icon: icons)
         image_of_type[icon.key] = images.Add(Pictures::bitmap(icon.bitmap));
      SetImageList(&images, wxIMAGE_LIST_SMALL);
   }

   ComponentList::~ComponentList() = default;

   // The name appears only for a node with a device. Hall at address 5 gives "Hall  [5] " by name
   // and " [5] Hall " by address; without a device both give " [5] ".
   wxString ComponentList::make_label(NodeListEntry const &node, bool sort_by_name)
   {
      wxString const name(make_wxString(node.name));
      wxString const address(wxString::Format(" [%u] ", static_cast<unsigned>(node.address)));
      if(sort_by_name)
         return (node.has_device && !node.name.empty() ? name + " " : wxString()) + address;
      return address + (node.has_device ? name + " " : wxString());
   }

   // The router test comes first, so a router's device type has no say in its icon.
   std::int32_t ComponentList::icon_key(NodeListEntry const &node) const
   {
      if(node.is_router)
         return key_router;
      if(node.has_device && image_of_type.count(node.type) != 0)
         return node.type;
      return key_unknown;
   }

   int ComponentList::image_of(std::int32_t key) const
   {
      auto const found = image_of_type.find(key);
      return found == image_of_type.end() ? -1 : found->second;
   }

   // The remembered node survives the rebuild, but its new item is not highlighted here; that
   // takes another select_node().
   void ComponentList::refresh()
   {
      DeleteAllItems();
      // With the sort style left on, a native control would order the items by label instead of
      // keeping the view's order.
      if(sort_by_name)
         SetWindowStyleFlag(GetWindowStyleFlag() | wxLC_SORT_ASCENDING);
      else
         SetWindowStyleFlag(GetWindowStyleFlag() & ~static_cast<long>(wxLC_SORT_ASCENDING));
      std::vector<NodeListEntry> nodes;
      canvas->list_nodes(nodes);
      std::map<std::uint16_t, wxString> labels;
      long inserted = 0;
      for(auto const &node: nodes)
      {
         wxString const label(make_label(node, sort_by_name));
         // A sorting control may put the item elsewhere than asked, so the data goes to the index
         // that InsertItem() returns.
         long const item = InsertItem(inserted, label, image_of(icon_key(node)));
         SetItemData(item, node.address);
         labels.emplace(node.address, label);
         ++inserted;
      }
      // The toolkit's own list keeps the order of insertion whatever its style.
      if(sort_by_name)
         SortItems(compare_labels, reinterpret_cast<wxIntPtr>(&labels));
   }

   // The first two arguments are item data, so addresses and not indexes; refresh() has stored a
   // label for each. The comparison is textual: of two nodes without a name, [10] comes before
   // [2]. Equal labels fall back to the address.
   int wxCALLBACK ComponentList::compare_labels(wxIntPtr first, wxIntPtr second, wxIntPtr labels_)
   {
      auto const &labels = *reinterpret_cast<std::map<std::uint16_t, wxString> const *>(labels_);
      auto const a = static_cast<std::uint16_t>(first);
      auto const b = static_cast<std::uint16_t>(second);
      int const rtn = labels.at(a).CmpNoCase(labels.at(b));
      if(rtn != 0)
         return rtn;
      return a < b ? -1 : (a > b ? 1 : 0);
   }

   // Starts before the first item and gives -1 when no item matches. The cast selects the search
   // by item data.
   long ComponentList::find_item(std::uint16_t address)
   { return FindItem(-1, static_cast<wxUIntPtr>(address)); }

   void ComponentList::select_node(std::optional<std::uint16_t> address)
   {
      // Changing an item's state can raise the selected event before the call returns, so the flag
      // must cover both branches.
      selecting = true;
      if(address)
      {
         long const item = find_item(*address);
         if(item >= 0)
         {
            EnsureVisible(item);
            SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
         }
         // Remembered even when no item was found. The previous item needs no clearing, as the
         // list allows one selection.
         selected_node = address;
      }
      else if(selected_node)
      {
         long const item = find_item(*selected_node);
         if(item >= 0)
            SetItemState(item, 0, wxLIST_STATE_SELECTED);
         selected_node.reset();
      }
      selecting = false;
   }

   void ComponentList::show_menu(wxMenu &menu, wxPoint const &at)
   { PopupMenu(&menu, at); }

   // The event is copied and queued, so the command runs after this handler has returned.
   void ComponentList::on_menu_command(wxCommandEvent &event)
   { canvas->get_command_handler()->AddPendingEvent(event); }

   void ComponentList::on_item_right_click(wxListEvent &event)
   {
      // The toolkit's list tells a click before any item had the focus
      // twice: first without an item, then with the one under the pointer.
      long const item = event.GetIndex();
      if(item < 0 || item >= GetItemCount())
         return;
      auto const address = static_cast<std::uint16_t>(GetItemData(item));
      // Must come before the menu is filled: add_node_menu_items() is given no address and works
      // on the node set here. A refusal by the view means no menu.
      if(!canvas->set_menu_node(address))
         return;
      wxMenu menu;
      canvas->add_node_menu_items(menu);
      if(menu.GetMenuItemCount() != 0)
         show_menu(menu, event.GetPoint());
   }

   // A negative index stands for no item, so callers can pass on a search result unchecked.
   void ComponentList::select_in_view(long item)
   {
      if(selecting || item < 0)
         return;
      if(canvas->set_menu_node(static_cast<std::uint16_t>(GetItemData(item))))
         canvas->select_menu_node();
   }

   void ComponentList::on_item_selected(wxListEvent &event)
   { select_in_view(event.GetIndex()); }

   void ComponentList::on_set_focus(wxFocusEvent &event)
   {
      // Getting the focus does not change the list's selection and so raises no selected event;
      // the view is told here. Skip() then lets the control do its own focus handling.
      select_in_view(GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
      event.Skip();
   }
}
