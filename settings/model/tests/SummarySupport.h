/*
 * Builds device description files as text and turns them into a working library for tests. The
 * string helpers nest: settings go into a catalogue, catalogues into a device, and LibraryDir
 * writes the finished texts to a scratch folder and opens a LibraryManager on it. The remaining
 * helpers fill settings of a summary and read them back as plain text. Names and values are joined
 * into the XML without escaping, so callers must pass text that is valid there.
 */
#ifndef SETTINGS_MODEL_TESTS_SUMMARYSUPPORT_H
#define SETTINGS_MODEL_TESTS_SUMMARYSUPPORT_H

#include "settings/model/ConfigSummary.h"
#include "settings/model/LibraryManager.h"
#include "settings/model/Setting.h"

#include "core/IBuffStream.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <cstring>
#include <map>
#include <string>

namespace summary_support
{
   using Qel::SharedPtr;
   using Qel::Prydon::ConfigSummary;
   using Qel::Prydon::LibraryManager;
   using Qel::Prydon::Setting;

   // One description file's text: a device with catalogues.
   inline std::string device(std::string const &model, int type, std::string const &catalogs)
   {
      return "<device-description model-no=\"" + model + "\" device-type=\"" + std::to_string(type) + "\">" +
         catalogs + "</device-description>";
   }

   inline std::string catalog(int major, std::string const &settings)
   { return "<setting-catalog major-version=\"" + std::to_string(major) + "\">" + settings + "</setting-catalog>"; }

   // A setting of uint4 components named by names (comma separated).
   inline std::string uint4_setting(int id, std::string const &name, std::string const &comps, std::string const &extra = "")
   {
      // extra lands inside the opening tag straight after the name, so a caller's additional
      // attributes must begin with a space.
      std::string rtn = "<setting id=\"" + std::to_string(id) + "\" name=\"" + name + "\"" + extra + ">";
      std::string::size_type start = 0;
      // For "x,y" the first pass takes "x" and moves start to 2; the second finds no comma, takes
      // "y" and stops. Using <= keeps an empty last name, so "a," gives two components and an
      // empty comps gives one.
      while(start <= comps.size())
      {
         std::string::size_type const comma = comps.find(',', start);
         std::string const comp = comps.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
         rtn += "<uint4 name=\"" + comp + "\" min=\"0\" max=\"100\"/>";
         if(comma == std::string::npos)
            break;
         start = comma + 1;
      }
      return rtn + "</setting>";
   }

   // A library folder of its own holding the given description files.
   class LibraryDir
   {
   public:
      explicit LibraryDir(std::map<std::string, std::string> const &files)
      {
         for(auto const &file: files)
            testsupport::write_file(dir / file.first, file.second);
         // Comes after the writing, so that the description files are already in the folder when
         // the manager is given its path.
         library.bind(new LibraryManager(dir.str().c_str()));
      }

      std::string path(std::string const &name) const { return (dir / name).string(); }

      // Declared before library, so the folder is destroyed after this object's reference to the
      // manager is released.
      testsupport::ScratchDir dir;
      SharedPtr<LibraryManager> library;
   };

   // The setting of the identifier, made when the summary lacks it.
   inline SharedPtr<Setting> setting_of(ConfigSummary &summary, std::uint16_t id)
   {
      // Starts empty; add_setting takes it by reference and hands the setting back through it.
      SharedPtr<Setting> rtn;
      summary.add_setting(rtn, id);
      return rtn;
   }

   // Parses text into the index-th component of the level, as a file is read.
   inline void put(Setting &setting, std::uint32_t level, std::uint32_t index, char const *text)
   {
      Qel::IBuffStream in(text, std::strlen(text));
      setting.input_comp_at(in, index, false, level);
   }

   // Joins the formatted components with "|": 4 and 5 give "4|5", and a single component stands
   // alone.
   inline std::string plain(Setting const &setting)
   {
      std::string rtn;
      for(auto it = setting.comps_begin(); it != setting.comps_end(); ++it)
      {
         if(!rtn.empty())
            rtn += "|";
         Qel::StrAsc const text = (*it)->format_str();
         rtn += std::string(text.c_str(), text.length());
      }
      return rtn;
   }
}

#endif
