/*
 * Keeps the program's settings in one XML file per server, with the values of networks and nodes
 * in an element tree held in memory. The constructor finds the work directory, loads the logins,
 * derives the file name from the default host and reads the file; the order matters, since later
 * steps use what earlier ones set. Getters and setters work on the fields and the tree, and a
 * setter writes no file but marks save_needed. The writing is done by save, which switch_server
 * calls before it changes the name and the destructor calls at the end, both only when save_needed
 * is set.
 */
#include "zarvelgraph/app/logic/AppConfig.h"
#include "core/FileUtils.h"
#include "core/LocalStringLoader.h"
#include "core/MsgExcept.h"
#include "core/OsException.h"
#include "core/Trace.h"
#include "core/VersionNumber.h"
#include "core/ifstream.h"
#include "platform/ReplaceFile.h"
#include <cstdio>
#include <iostream>
#include <new>
#include <sstream>
#include <string>

namespace ZarvelGraph
{
   using Qel::StrUni;
   using Qel::Xml::Element;

   namespace
   {
      char const settings_version[] = "2.06.01";

      // The element names are the file format and load asks for them exactly, hyphens and
      // underscores included. Apart from the decor sides and, in old files, the layout, load needs
      // them all, so renaming one sends existing files down its failure path.
      void write_frame_values(Element &frame, AppConfig const &config)
      {
         frame.add_element(L"xpos")->set_cdata_int4(config.xpos);
         frame.add_element(L"ypos")->set_cdata_int4(config.ypos);
         frame.add_element(L"width")->set_cdata_int4(config.width);
         frame.add_element(L"height")->set_cdata_int4(config.height);
         frame.add_element(L"maximized")->set_cdata_bool(config.maximized);
         frame.add_element(L"internal-layout")->set_cdata_str(config.internal_layout);
         frame.add_element(L"show-pan-btns")->set_cdata_bool(config.show_pan_btns);
         frame.add_element(L"show-nav-window")->set_cdata_bool(config.show_nav_window);
         frame.add_element(L"show_metrics")->set_cdata_bool(config.show_metrics);
         frame.add_element(L"sort_by_name")->set_cdata_bool(config.sort_by_name);
         frame.add_element(L"search_width")->set_cdata_int4(config.search_width);
         frame.add_element(L"search_height")->set_cdata_int4(config.search_height);
         frame.add_element(L"search_xpos")->set_cdata_int4(config.search_xpos);
         frame.add_element(L"search_ypos")->set_cdata_int4(config.search_ypos);
         frame.add_element(L"last_log_file_dir")->set_cdata_str(config.last_log_file_dir);
         frame.add_element(L"router_selection")->set_cdata_str(config.router_selection);
         // Either all four sides are written or none, as load expects: one missing side makes it
         // drop the others.
         if(config.frame_decor.is_known())
         {
            frame.add_element(L"decor_left")->set_cdata_int4(config.frame_decor.left);
            frame.add_element(L"decor_right")->set_cdata_int4(config.frame_decor.right);
            frame.add_element(L"decor_top")->set_cdata_int4(config.frame_decor.top);
            frame.add_element(L"decor_bottom")->set_cdata_int4(config.frame_decor.bottom);
         }
      }

      // Each side of a window manager's frame is less than this.
      constexpr std::int32_t widest_decor = 500;
   }

   // Sides of 4, 4, 30 and 4 are known. One negative side, or one of 500 or more, makes the whole
   // set unknown, and so do four zeros, while a single side above zero is enough.
   bool FrameDecor::is_known() const
   {
      for(std::int32_t side: {left, right, top, bottom})
      {
         if(side < 0 || side >= widest_decor)
            return false;
      }
      return left != 0 || right != 0 || top != 0 || bottom != 0;
   }

   AppConfig::AppConfig(SharedPtr<Qel::Win32::RegistryManager> registry, SharedPtr<Qel::LoginManager> logins_):
      logins(logins_)
   {
      if(registry.get_rep() == nullptr)
         throw Qel::SharedPtrException<Qel::Win32::RegistryManager>();
      if(logins.get_rep() == nullptr)
         throw Qel::SharedPtrException<Qel::LoginManager>();
      registry->get_work_dir(work_dir);
      // The folder and file names are appended directly, so work_dir must end in a slash. The
      // length is tested first so that last() is not asked of an empty string.
      if(work_dir.length() == 0 || work_dir.last() != '/')
         work_dir += '/';
      // Only a starting value: load replaces it when it reads the file that far.
      last_log_file_dir = work_dir;
      logins->load();
      derive_file_name();
      load();
   }

   AppConfig::~AppConfig()
   {
      if(save_needed)
      {
         try
         {
            // A failed write comes back as false with its reason in save_problem; an exception
            // thrown while the text is built goes to the handler below.
            if(!save())
               std::cerr << save_problem << std::endl;
         }
         catch(std::exception const &e)
         {
            // nothing may leave a destructor, and at the program's end no
            // window is left to tell it in
            Qel::trace("ZarvelGraph: settings not written: %s", e.what());
            std::cerr << "Settings not written: " << e.what() << std::endl;
         }
      }
   }

   namespace
   {
      bool is_local_address(StrAsc const &host)
      { return host.compare("::1", false) == 0 || host.compare("127.0.0.1", false) == 0; }

      // The name earlier versions gave the file: letters, digits, ".", "_"
      // and "-" kept, every other byte "_".
      StrAsc earlier_server_file_name(StrAsc const &host)
      {
         if(is_local_address(host))
            return "localhost";
         StrAsc rtn;
         for(std::uint32_t i = 0; i < host.length(); ++i)
         {
            // Works on bytes, not characters: "fe80::1" becomes "fe80__1", and a letter that takes
            // two bytes in UTF-8 becomes two underscores.
            char const c = host[i];
            bool const plain =
               (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
            rtn += plain ? c : '_';
         }
         return rtn;
      }
   }

   void AppConfig::derive_file_name()
   {
      StrAsc const host = logins->get_default_host();
      server_name = server_file_name(host);
      StrAsc const folder = work_dir + "sys/inifiles/";
      Qel::create_directory_path(folder.c_str());
      file_name = folder + server_name + ".xml";
      StrAsc const earlier = earlier_server_file_name(host);
      // Left empty when both schemes give the same name, which tells load that there is no second
      // file to look for.
      earlier_file_name = earlier == server_name ? StrAsc() : folder + earlier + ".xml";
   }

   StrAsc AppConfig::server_file_name(StrAsc const &host)
   {
      if(is_local_address(host))
         return "localhost";
      return Qel::server_dir_name(host);
   }

   void AppConfig::switch_server()
   {
      if(save_needed)
         save();
      // Must follow the save: save writes to file_name, so after this call the old server's
      // settings would land in the new server's file.
      derive_file_name();
      load();
   }

   // Fields that are not reset below, such as xpos, keep their present values until the file
   // supplies others. A failure midway keeps what was read so far: if "show_metrics" is missing,
   // the window's position and size come from the file, while sort_by_name and the search values
   // stay as they were.
   void AppConfig::load()
   {
      internal_layout.clear();
      router_selection.clear();
      frame_decor = FrameDecor();
      load_problem.clear();
      bad_file.clear();
      SharedPtr<Element> root;
      bool opened = false;
      try
      {
         // a file only an earlier version's name found is read, and saved
         // under the name of now
         StrAsc const &source = earlier_file_name.length() != 0 && !Qel::file_exists(file_name.c_str()) &&
               Qel::file_exists(earlier_file_name.c_str())
            ? earlier_file_name
            : file_name;
         Qel::ifstream in(source.c_str(), std::ios::binary);
         // A file that cannot be opened, as on a first start, reaches the handler with opened
         // still false: a save becomes due, but no load problem is reported.
         if(!in)
            throw Qel::Win32::OsException("Unable to open INI file");
         opened = true;
         // Bound before the parse, so that the handler below can still look into the tree when a
         // later step throws.
         root.bind(new Element);
         root->input(in);
         if(root->get_name() != StrUni(L"ZarvelGraph"))
            throw Qel::MsgExcept("Invalid INI file contents");
         auto frame = root->find_elem(L"frame");
         VersionNumber const version(root->has_attribute(L"version") ? root->get_attr_str(L"version").c_str() : "");
         auto frame_value = [&frame](wchar_t const *name) { return frame->find_elem(name); };
         xpos = frame_value(L"xpos")->get_cdata_int4();
         ypos = frame_value(L"ypos")->get_cdata_int4();
         width = frame_value(L"width")->get_cdata_int4();
         height = frame_value(L"height")->get_cdata_int4();
         maximized = frame_value(L"maximized")->get_cdata_bool();
         // Set only once all five window values have been read; a file that fails earlier does not
         // set it.
         frame_size_stored = true;
         // A layout stored by version 2.2 or earlier is not read, and internal_layout stays as
         // cleared above.
         if(version > VersionNumber("2.2"))
            internal_layout = frame_value(L"internal-layout")->get_cdata_str();
         show_pan_btns = frame_value(L"show-pan-btns")->get_cdata_bool();
         show_nav_window = frame_value(L"show-nav-window")->get_cdata_bool();
         show_metrics = frame_value(L"show_metrics")->get_cdata_bool();
         sort_by_name = frame_value(L"sort_by_name")->get_cdata_bool();
         search_width = frame_value(L"search_width")->get_cdata_int4();
         search_height = frame_value(L"search_height")->get_cdata_int4();
         search_xpos = frame_value(L"search_xpos")->get_cdata_int4();
         search_ypos = frame_value(L"search_ypos")->get_cdata_int4();
         search_size_stored = true;
         last_log_file_dir = frame_value(L"last_log_file_dir")->get_cdata_str();
         router_selection = frame_value(L"router_selection")->get_cdata_str();
         // written by this version only: absent, the frame is not known
         FrameDecor decor;
         // The two arrays run in step: the value of names[i] goes to sides[i].
         std::int32_t *const sides[] = {&decor.left, &decor.right, &decor.top, &decor.bottom};
         wchar_t const *const names[] = {L"decor_left", L"decor_right", L"decor_top", L"decor_bottom"};
         bool complete = true;
         for(std::size_t i = 0; i < 4 && complete; ++i)
         {
            // Looked up with find and compared with end(), so that a missing side ends the loop
            // without failing the whole load.
            auto const found = frame->find(names[i]);
            complete = found != frame->end();
            if(complete)
               *sides[i] = (*found)->get_cdata_int4();
         }
         // Sides read before a missing one are discarded here, as is a complete set that is_known
         // refuses.
         frame_decor = complete && decor.is_known() ? decor : FrameDecor();
         networks = root->find_elem(L"networks", 0, true);
         // Optional: without the attribute last_language keeps its value.
         if(root->has_attribute(L"last-language"))
            last_language = root->get_attr_uint4(L"last-language");
      }
      catch(std::bad_alloc const &)
      {
         // std::bad_alloc is a std::exception too, so this handler has to come first; otherwise a
         // lack of memory would be taken for an unreadable file.
         throw;
      }
      catch(std::exception const &e)
      {
         // Makes the next switch_server or the destructor write a complete file, whether the old
         // one was absent or damaged.
         save_needed = true;
         if(opened)
         {
            // The per-network values of a file that parsed are still taken
            // over, so a missing frame value loses no locked positions.
            try
            {
               // The failure may have come at any step, so the root and its name are tested again
               // before its networks are used.
               if(root.get_rep() != nullptr && root->get_name() == StrUni(L"ZarvelGraph"))
               {
                  auto found = root->find(L"networks");
                  if(found != root->end())
                     networks = *found;
               }
            }
            catch(std::exception const &salvage)
            {
               // what cannot be taken over starts afresh; the file is kept
               Qel::trace("ZarvelGraph: networks of %s not kept: %s", file_name.c_str(), salvage.what());
            }
            // Only noted here; the renaming is left to save, and until then the file stays in
            // place.
            bad_file = file_name;
            load_problem = "Settings file " + file_name + " unreadable (" + StrAsc(e.what()) +
               "); it is kept as " + file_name + ".bad";
            std::cerr << load_problem << std::endl;
         }
      }
      // After a load networks is not null, which find_or_add_network relies on when it adds an
      // element without a test.
      if(networks.get_rep() == nullptr)
         networks.bind(new Element(L"networks"));
   }

   bool AppConfig::save()
   {
      // The unreadable file has to be moved away before the new one is written, because both have
      // the same name.
      if(bad_file.length() > 0)
      {
         StrAsc const kept = bad_file + ".bad";
         // std::rename returns 0 on success. Forgetting the name then keeps a later save from
         // moving the good new file over the ".bad" copy.
         if(std::rename(bad_file.c_str(), kept.c_str()) == 0)
            bad_file.clear();
      }
      SharedPtr<Element> root(new Element(L"ZarvelGraph"));
      root->set_attr_str(settings_version, L"version");
      auto frame = root->add_element(L"frame");
      if(networks.get_rep() != nullptr)
         root->add_child(networks);
      write_frame_values(*frame, *this);
      root->set_attr_uint4(last_language, L"last-language");
      // The whole text is built in memory first, so an exception while it is made leaves no
      // half-written file.
      std::ostringstream out;
      root->output(out, true, 0, false, false);
      std::string error;
      if(platform::replace_file(file_name.c_str(), out.str(), error))
      {
         save_needed = false;
         save_problem.clear();
         return true;
      }
      // Stays set so that a later switch_server or the destructor tries again.
      save_needed = true;
      save_problem = ("The settings could not be saved: " + error).c_str();
      Qel::trace("ZarvelGraph: %s", save_problem.c_str());
      return false;
   }

   // Searches the tree it is given, whose parameter hides the member of the same name, and leaves
   // the index member alone.
   SharedPtr<Element> AppConfig::find_node_value(
      SharedPtr<Element> networks,
      StrAsc const &network,
      std::uint16_t address,
      StrAsc const &name,
      bool create)
   {
      // an index used once is one walk
      NetworkIndex walk;
      return walk.find_node_value(networks, network, address, name, create);
   }

   // Writes to value only when something is stored, so the caller sets its default first: a value
   // of 5 stays 5 when no router is selected or the node has no such element. Passing false for
   // create means that reading adds nothing to the tree. The bool and double getters work the same
   // way.
   void AppConfig::get_node_int(std::int32_t &value, std::uint16_t address, StrAsc const &name)
   {
      if(router_selection.length() == 0)
         return;
      auto element = index.find_node_value(networks, router_selection, address, name, false);
      if(element.get_rep() != nullptr)
         value = element->get_cdata_int4();
   }

   void AppConfig::get_node_bool(bool &value, std::uint16_t address, StrAsc const &name)
   {
      if(router_selection.length() == 0)
         return;
      auto element = index.find_node_value(networks, router_selection, address, name, false);
      if(element.get_rep() != nullptr)
         value = element->get_cdata_bool();
   }

   void AppConfig::get_node_double(double &value, std::uint16_t address, StrAsc const &name)
   {
      if(router_selection.length() == 0)
         return;
      auto element = index.find_node_value(networks, router_selection, address, name, false);
      if(element.get_rep() != nullptr)
         value = element->get_cdata_double();
   }

   // Stores under the selected router, and the element is created when it is not there yet. With
   // no router selected the value is dropped and no save becomes due. The bool and double setters
   // follow the same rule.
   void AppConfig::set_node_int(std::int32_t value, std::uint16_t address, StrAsc const &name)
   {
      if(router_selection.length() == 0)
         return;
      index.find_node_value(networks, router_selection, address, name, true)->set_cdata_int4(value);
      save_needed = true;
   }

   void AppConfig::set_node_bool(bool value, std::uint16_t address, StrAsc const &name)
   {
      if(router_selection.length() == 0)
         return;
      index.find_node_value(networks, router_selection, address, name, true)->set_cdata_bool(value);
      save_needed = true;
   }

   void AppConfig::set_node_double(double value, std::uint16_t address, StrAsc const &name)
   {
      if(router_selection.length() == 0)
         return;
      index.find_node_value(networks, router_selection, address, name, true)->set_cdata_double(value);
      save_needed = true;
   }

   SharedPtr<Element> AppConfig::find_network(StrAsc const &network)
   {
      return index.find_network(networks, StrUni(network));
   }

   // The default stands in for an unknown network, a missing attribute and a text that does not
   // read as a number, so one damaged value does not stop the caller.
   double AppConfig::network_value(StrAsc const &network, char const *attribute, double default_value)
   {
      auto found = find_network(network);
      StrUni const name(attribute);
      if(found.get_rep() == nullptr || !found->has_attribute(name))
         return default_value;
      try
      {
         return found->get_attr_double(name);
      }
      catch(std::bad_alloc const &)
      {
         // Passed on, so that a lack of memory is not mistaken for a damaged value.
         throw;
      }
      catch(std::exception const &)
      {
         return default_value;
      }
   }

   double AppConfig::get_origin_x(StrAsc const &network)
   { return network_value(network, "origin-x", 0.0); }

   double AppConfig::get_origin_y(StrAsc const &network)
   { return network_value(network, "origin-y", 0.0); }

   double AppConfig::get_scale_factor(StrAsc const &network)
   { return network_value(network, "scale-factor", 1.0); }

   // Tells a stored factor of 1.0 from the 1.0 that get_scale_factor returns when there is none.
   bool AppConfig::has_scale_factor(StrAsc const &network)
   {
      auto found = find_network(network);
      return found.get_rep() != nullptr && found->has_attribute(StrUni("scale-factor"));
   }

   // Returns null for an empty name that is not found, since no nameless network is added; callers
   // have to test the result.
   SharedPtr<Element> AppConfig::find_or_add_network(StrAsc const &network)
   {
      auto found = find_network(network);
      if(found.get_rep() == nullptr && network.length() > 0)
      {
         found = networks->add_element(L"network");
         found->set_attr_str(network, L"name");
      }
      return found;
   }

   // Both coordinates are set together. A network first added here has no scale factor yet, so
   // has_scale_factor still returns false for it.
   void AppConfig::set_origin(double x, double y, StrAsc const &network)
   {
      auto found = find_or_add_network(network);
      if(found.get_rep() != nullptr)
      {
         found->set_attr_double(x, L"origin-x");
         found->set_attr_double(y, L"origin-y");
         save_needed = true;
      }
   }

   void AppConfig::set_scale_factor(double scale, StrAsc const &network)
   {
      auto found = find_or_add_network(network);
      if(found.get_rep() != nullptr)
         found->set_attr_double(scale, L"scale-factor");
      save_needed = true;
   }

   // True when the language differs from the remembered one. The new id is stored at once, so a
   // second call in the same language returns false.
   bool AppConfig::update_last_language()
   {
      std::uint32_t const id = Qel::LocalStringLoader::get_language_id();
      if(id == last_language)
         return false;
      last_language = id;
      save_needed = true;
      return true;
   }

   // Like the two setters below, it does not compare with the old value: setting the same one
   // again also makes a save due.
   void AppConfig::set_internal_layout(StrAsc const &layout)
   {
      internal_layout = layout;
      save_needed = true;
   }

   void AppConfig::set_show_pan_btns(bool show)
   {
      show_pan_btns = show;
      save_needed = true;
   }

   void AppConfig::set_show_nav_window(bool show)
   {
      show_nav_window = show;
      save_needed = true;
   }
}
