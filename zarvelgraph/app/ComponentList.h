#ifndef ZARVELGRAPH_APP_COMPONENTLIST_H
#define ZARVELGRAPH_APP_COMPONENTLIST_H

#include "zarvelgraph/app/NodeListView.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include <cstdint>
#include <map>
#include <optional>

namespace ZarvelGraph
{
   // The frame's node list: one item per node of the graph, with the icon of
   // its device type, labelled by name or by address. Items carry the node's
   // address as their data. GUI thread only.
   class ComponentList: public wxListCtrl
   {
   public:
      // Keys of the icon table besides the server's device types.
      static constexpr std::int32_t key_router = 9998;
      static constexpr std::int32_t key_unknown = 9999;

      ComponentList(NodeListView *canvas_, wxWindow *parent);
      ~ComponentList() override;

      // Takes effect at the next refresh.
      void set_sort_by_name(bool sort_by_name_)
      { sort_by_name = sort_by_name_; }
      bool get_sort_by_name() const
      { return sort_by_name; }

      // Rebuilds every item from the view's nodes.
      void refresh();

      // Highlights the node's item (when it has one) and remembers it; with
      // no address, clears the remembered node's item.
      void select_node(std::optional<std::uint16_t> address);
      std::optional<std::uint16_t> get_selected_node() const
      { return selected_node; }

      // The label of a node in either order.
      static wxString make_label(NodeListEntry const &node, bool sort_by_name);
      // The key of the icon table that shows the node.
      std::int32_t icon_key(NodeListEntry const &node) const;
      // The image index shown for a key, -1 for none.
      int image_of(std::int32_t key) const;

   protected:
      // Shows the context menu at the point; tests replace it.
      virtual void show_menu(wxMenu &menu, wxPoint const &at);

   private:
      void on_menu_command(wxCommandEvent &event);
      void on_item_right_click(wxListEvent &event);
      void on_item_selected(wxListEvent &event);
      void on_set_focus(wxFocusEvent &event);
      void select_in_view(long item);
      long find_item(std::uint16_t address);
      static int wxCALLBACK compare_labels(wxIntPtr first, wxIntPtr second, wxIntPtr labels);

      wxImageList images;
      std::map<std::int32_t, std::int32_t> image_of_type;
      bool sort_by_name;
      NodeListView *canvas;
      std::optional<std::uint16_t> selected_node;
      // Set while the list changes its own selection, so that the view is not
      // told what it has just told the list.
      bool selecting;

      wxDECLARE_EVENT_TABLE();
   };
}

#endif
