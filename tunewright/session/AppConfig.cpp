/*
 * Keeps window geometry between runs as one XML element for each session key. The constructor
 * works out the paths and fills the map from the settings file. After that set_session_geometry
 * edits the map in memory and raises changed, and nothing reaches the disk until save_sessions
 * runs, at the latest from the destructor.
 */
#include "tunewright/session/AppConfig.h"

#include "core/FileUtils.h"
#include "core/RegistryManager.h"
#include "core/StrUni.h"
#include "core/Trace.h"
#include "core/ifstream.h"
#include "core/xml/Element.h"
#include "platform/ReplaceFile.h"

#include <cstdio>
#include <exception>
#include <sstream>
#include <string>

namespace Tunewright
{
   namespace
   {
      using AppConfigHelpers::SessionParams;
      using Qel::Xml::Element;

      // The work folder is the one ZarvelGraph keeps.
      char const *const work_product = "ZarvelGraph";
      char const *const work_version = "1.0";
   }

   AppConfig::AppConfig():
      changed(false)
   {
      try
      {
         Qel::get_work_dir(work_dir, work_product, work_version);
         // The length is tested first so that last() is not asked of an empty string. The slash
         // matters because the paths below are made by plain joining.
         if(work_dir.length() == 0 || work_dir.last() != '/')
            work_dir += '/';
         Qel::StrAsc const folder = work_dir + "sys/inifiles/";
         sessions_file = folder + "tunewright.sessions";
         settings_file = folder + "tunewright.xml";
         Qel::create_directory_path(folder.c_str());
         load_sessions();
      }
      catch(std::exception const &e)
      {
         // without its folder the program runs on the defaults and saves nothing
         Qel::trace("settings folder not ready: %s", e.what());
      }
   }

   AppConfig::~AppConfig()
   {
      if(changed)
         save_sessions();
   }

   void AppConfig::set_session_geometry(
      Qel::StrAsc const &key, std::int32_t xpos, std::int32_t ypos, std::int32_t width, std::int32_t height,
      bool maximised)
   {
      auto &entry = sessions[key];
      // A new key gets a null pointer from the map and needs a record. An existing record is
      // changed in place, so its sash_pos survives.
      if(entry.get_rep() == nullptr)
         entry.bind(new SessionParams);
      entry->width = width;
      entry->height = height;
      entry->xpos = xpos;
      entry->ypos = ypos;
      entry->maximised = maximised;
      changed = true;
   }

   Qel::SharedPtr<SessionParams> AppConfig::find_session(Qel::StrAsc const &key) const
   {
      // Looking up with [] would insert a null record, which save_sessions would then dereference.
      auto const found = sessions.find(key);
      return found == sessions.end() ? Qel::SharedPtr<SessionParams>() : found->second;
   }

   void AppConfig::load_sessions()
   {
      // A missing file is no error: the map just stays empty.
      Qel::ifstream in(settings_file.c_str(), std::ios::binary);
      if(in)
         read_sessions(in, sessions);
   }

   void AppConfig::read_sessions(std::istream &in, sessions_type &sessions)
   {
      try
      {
         Element root(L"tunewright");
         root.input(in);
         for(auto &child: root)
         {
            if(child->get_name().to_utf8().compare("session", false) != 0)
               continue;
            Qel::SharedPtr<SessionParams> params(new SessionParams);
            // The record enters the map before its attributes are read. If reading the width
            // throws, the entry stays with its height and -1 for the rest. A repeated name
            // replaces the earlier record.
            sessions[child->get_attr_str(L"name")] = params;
            params->height = child->get_attr_int4(L"height");
            params->width = child->get_attr_int4(L"width");
            params->xpos = child->get_attr_int4(L"pos-x");
            params->ypos = child->get_attr_int4(L"pos-y");
            params->maximised = child->get_attr_bool(L"maximised");
            if(child->has_attribute(L"sash-pos"))
               params->sash_pos = child->get_attr_int4(L"sash-pos");
         }
      }
      catch(std::bad_alloc const &)
      {
         // Caught ahead of std::exception, its base, so that running out of memory is not taken
         // for an unreadable file.
         throw;
      }
      catch(std::exception const &e)
      {
         // a settings file that does not read leaves the windows at their defaults
         Qel::trace("window settings not read: %s", e.what());
      }
   }

   bool AppConfig::save_sessions()
   {
      // The path is empty when the constructor failed before building it. With nowhere to write,
      // this counts as success.
      if(settings_file.length() == 0)
         return true;
      Element root(L"tunewright");
      for(auto const &[key, params]: sessions)
      {
         auto session = root.add_element(L"session");
         session->set_attr_str(key, L"name");
         session->set_attr_int4(params->width, L"width");
         session->set_attr_int4(params->height, L"height");
         session->set_attr_int4(params->xpos, L"pos-x");
         session->set_attr_int4(params->ypos, L"pos-y");
         session->set_attr_bool(params->maximised, L"maximised");
         session->set_attr_int4(params->sash_pos, L"sash-pos");
      }
      // The document is complete in memory before the file is touched.
      std::ostringstream out;
      root.output(out, true, 0, true, false);
      std::string error;
      if(platform::replace_file(settings_file.c_str(), out.str(), error))
      {
         // Cleared only after a successful write, so the destructor tries again after a failed
         // one.
         changed = false;
         save_problem.clear();
         return true;
      }
      save_problem = ("The window settings could not be saved: " + error).c_str();
      Qel::trace("%s", save_problem.c_str());
      return false;
   }
}
