#ifndef ZARVELGRAPH_APP_LOGIC_APPCONFIG_H
#define ZARVELGRAPH_APP_LOGIC_APPCONFIG_H

#include "core/LoginManager.h"
#include "core/RegistryManager.h"
#include "core/SharedPtr.h"
#include "core/StrAsc.h"
#include "core/xml/Element.h"
#include "zarvelgraph/app/logic/NetworkIndex.h"
#include <cstdint>

namespace ZarvelGraph
{
   using Qel::SharedPtr;
   using Qel::StrAsc;

   // The window manager's frame round the main window, in pixels; all 0 while
   // not known. The toolkit needs it to give the window its stored outer
   // size at once, without first showing it at a size of its own.
   struct FrameDecor
   {
      std::int32_t left = 0;
      std::int32_t right = 0;
      std::int32_t top = 0;
      std::int32_t bottom = 0;

      // none negative nor wider than any frame a window manager draws, and not all 0
      bool is_known() const;
      bool operator==(FrameDecor const &) const = default;
   };

   // ZarvelGraph's settings for one server, kept in work_dir/sys/inifiles/
   // <server>.xml. GUI thread only.
   class AppConfig
   {
   public:
      // Throws Qel::SharedPtrException for a null argument; the login
      // store's and the folder creation's exceptions pass through.
      AppConfig(SharedPtr<Qel::Win32::RegistryManager> registry, SharedPtr<Qel::LoginManager> logins);
      virtual ~AppConfig();
      AppConfig(AppConfig const &) = delete;
      AppConfig &operator=(AppConfig const &) = delete;

      // After the login store's first login moved to another server: saves
      // if needed, then loads that server's file over the current values.
      void switch_server();

      // Never throws (but for allocation): a file that cannot be read sets
      // save_needed; one that exists is named in load_problem and kept as
      // "<file>.bad" at the next save.
      void load();

      // Replaces the file (see platform::replace_file); save_needed clears
      // only when that worked, else save_problem says why and false comes.
      bool save();

      // Node values of the network named by router_selection. A getter
      // leaves value as it was when nothing is stored and throws when the
      // stored text does not read as the type.
      void get_node_int(std::int32_t &value, std::uint16_t address, StrAsc const &name);
      void get_node_bool(bool &value, std::uint16_t address, StrAsc const &name);
      void get_node_double(double &value, std::uint16_t address, StrAsc const &name);
      void set_node_int(std::int32_t value, std::uint16_t address, StrAsc const &name);
      void set_node_bool(bool value, std::uint16_t address, StrAsc const &name);
      void set_node_double(double value, std::uint16_t address, StrAsc const &name);

      // A stored text that does not read as a number gives the default too.
      double get_origin_x(StrAsc const &network);
      double get_origin_y(StrAsc const &network);
      double get_scale_factor(StrAsc const &network);
      // whether the network has a zoom of its own to restore
      bool has_scale_factor(StrAsc const &network);
      void set_origin(double x, double y, StrAsc const &network);
      void set_scale_factor(double scale, StrAsc const &network);

      bool update_last_language();
      void set_internal_layout(StrAsc const &layout);
      void set_show_pan_btns(bool show);
      void set_show_nav_window(bool show);

      // Null when absent and create is false. Names compare without regard
      // to case; a node whose address does not read never matches. Walks
      // the tree; the getters and setters above look up through an index.
      static SharedPtr<Qel::Xml::Element> find_node_value(
         SharedPtr<Qel::Xml::Element> networks,
         StrAsc const &network,
         std::uint16_t address,
         StrAsc const &name,
         bool create);

      // The file name part for a host: loopback is "localhost", and every
      // character but letters, digits, ".", "_" and "-" becomes "_".
      static StrAsc server_file_name(StrAsc const &host);

      SharedPtr<Qel::LoginManager> logins;
      bool show_metrics = true;
      bool sort_by_name = false;
      std::int32_t width = 725;
      std::int32_t height = 475;
      std::int32_t xpos = 100;
      std::int32_t ypos = 100;
      bool maximized = false;
      // Stored after the frame's other values, as "decor_left",
      // "decor_right", "decor_top" and "decor_bottom"; a file without them
      // (one of an earlier version) reads as not known.
      FrameDecor frame_decor;
      // false while the frame's size is the default, which may grow to what the frame needs
      bool frame_size_stored = false;
      StrAsc router_selection;
      std::int32_t search_xpos = 100;
      std::int32_t search_ypos = 100;
      std::int32_t search_width = 400;
      std::int32_t search_height = 300;
      // false while the search size is the default, which may grow to what the dialog needs
      bool search_size_stored = false;
      StrAsc last_log_file_dir;
      StrAsc work_dir;
      StrAsc file_name;
      StrAsc internal_layout;
      bool show_pan_btns = true;
      bool show_nav_window = true;
      bool save_needed = false;
      std::uint32_t last_language = 0;
      StrAsc server_name;
      // Elements may be added here directly; after renaming one that is
      // already in the tree, call networks_edited().
      SharedPtr<Qel::Xml::Element> networks;
      void networks_edited() { index.clear(); }

      // One line on the last load's failure of an existing file, else empty.
      StrAsc load_problem;
      // The last save's failure ("The settings could not be saved: ..."),
      // else empty.
      StrAsc save_problem;

   private:
      void derive_file_name();
      // where earlier versions kept this server's file, when that differs
      StrAsc earlier_file_name;
      SharedPtr<Qel::Xml::Element> find_network(StrAsc const &network);
      // an empty name adds nothing
      SharedPtr<Qel::Xml::Element> find_or_add_network(StrAsc const &network);
      double network_value(StrAsc const &network, char const *attribute, double default_value);

      // the file that failed to load, to keep aside before the next save
      StrAsc bad_file;
      NetworkIndex index;
   };
}

#endif
