/*
 * Moves a device's settings between a live settings manager, an XML tree and a summary file.
 * Reading finds the device description by model number, then its catalogue by major version, and
 * looks up each setting there by identifier. Saving runs the other way, through write_xml into a
 * text that replaces the file. Applying hands the settings to a manager, by way of a converted
 * summary if the major versions differ. Settings are held through shared pointers, so a change to
 * one is seen by its other holders.
 */
#include "settings/model/ConfigSummary.h"

#include "settings/model/ReadHelpers.h"
#include "settings/model/SettingsManager.h"
#include "settings/model/SummaryConverterBase.h"

#include "core/Ascii.h"
#include "core/FileUtils.h"
#include "core/IBuffStream.h"
#include "core/LocalStringLoader.h"
#include "core/MsgExcept.h"
#include "core/OStrAscStream.h"
#include "core/OsException.h"
#include "core/PositionalFormat.h"
#include "core/ifstream.h"
#include "core/xml/Element.h"
#include "core/xml/OElementStream.h"

#include <algorithm>
#include <filesystem>
#include <locale>
#include <stdexcept>
#include <string>

namespace Qel::Prydon
{
   namespace
   {
      // In read_xml, %1% receives the text of the caught exception. The row of zeros closes the
      // table, which is passed on without a count.
      LocalStringLoader::default_type const rows[] = {
         { ConfigSummary::strid_out_of_range, "The setting, %1%, has a value that is out of range", nullptr, 0 },
         { ConfigSummary::strid_setting_read_failed, "Failed to read a setting: %1%", nullptr, 0 },
         { 0, nullptr, nullptr, 0 } };

      LocalStringLoader summary_strings("ivratools", "1.9", "Qel::Prydon::ConfigSummary", rows);

      // Year first and digits only, so no month or day name can vary with a locale.
      char const time_stamp_pattern[] = "%Y%m%d %H:%M:%S";

      // The catalogue of the major version in the description.
      SharedPtr<SettingCatalog> catalog_of(DeviceDesc &desc, std::uint8_t major_version)
      {
         auto it = desc.find_catalog(major_version);
         if(it == desc.catalogs_end())
            throw std::invalid_argument("Unsupported major version");
         return *it;
      }

      // The name a setting is written with: that of its only component, else
      // the description's.
      StrAsc written_name(Setting const &setting)
      {
         if(setting.comps_size() == 1)
            return (*setting.comps_begin())->get_name();
         return setting.get_desc()->get_name();
      }

      // Reads one "setting" element's components into the setting. A level
      // the description cannot hold is refused like an index past a level,
      // which also keeps the work of one element bounded by the description.
      void read_components(Setting &setting, Xml::Element &elem)
      {
         // Components are matched by position within their level, not by their name attribute.
         // Children with levels 0, 0, 1, 1 go to indexes 0, 1, 0, 1, so their order in the file
         // matters.
         std::uint32_t const max_levels = setting.get_desc()->get_repeat_count();
         std::uint32_t previous_level = 0;
         std::uint32_t index = 0;
         bool first = true;
         for(auto const &child: elem)
         {
            StrAsc const text = child->get_cdata_str();
            std::uint32_t level = 0;
            // Without the attribute the component belongs to level 0.
            if(child->has_attribute(L"repeat-count"))
               level = child->get_attr_uint4(L"repeat-count");
            // The flag is needed because previous_level starts at 0: a first child of level 0
            // would otherwise look like a second one and get index 1.
            if(first || level != previous_level)
               index = 0;
            else
               ++index;
            first = false;
            previous_level = level;
            // Levels count from 0, so a repeat count of 1 allows level 0 only.
            if(level >= max_levels)
               throw MsgExcept(Setting::get_string(Setting::strid_invalid_comp_name));
            IBuffStream in(text.c_str(), text.length());
            setting.input_comp_at(in, index, false, level);
         }
      }

      // The serial number the setting's plain text starts with (blanks
      // skipped); 0 when it starts with anything else.
      std::uint32_t serial_of(Setting const &setting)
      {
         OStrAscStream text;
         // The classic locale writes no digit grouping. With a grouping one, 1234 could appear as
         // 1,234 and be read as 1.
         text.imbue(std::locale::classic());
         setting.format(text, false);
         StrAsc const &value = text.str();
         std::uint32_t start = 0;
         while(start < value.length() && Ascii::is_space(value[start]))
            ++start;
         return ModelHelpers::leading_uint4(StrAsc(value.c_str() + start, value.length() - start));
      }

      // The folder a file lies in, "." for a bare name.
      std::string folder_of(std::filesystem::path const &file)
      {
         // "a/b.xml" gives "a". "b.xml" has an empty parent and gives ".", which keeps the path
         // built from it relative; an empty string would turn it into one at the root.
         std::filesystem::path const folder = file.parent_path();
         return folder.empty() ? std::string(".") : folder.string();
      }

      // The bytes replace file_name whole; a failure leaves it as it was.
      void replace_with(char const *file_name, StrAsc const &bytes)
      {
         // The temporary file goes into the target's own folder because a rename cannot cross file
         // systems.
         replace_file_contents(file_name, folder_of(std::filesystem::path(file_name)) + "/.summary.XXXXXX", bytes.c_str(),
            bytes.length(), "Could not overwrite the file");
      }
   }

   StrAsc const &ConfigSummary::get_string(std::uint32_t id)
   { return summary_strings.get_string(id); }

   // Takes identity, library, catalogue and commit messages from the manager. device_desc is not
   // set here, unlike in the other constructors.
   ConfigSummary::ConfigSummary(SettingsManager &manager, bool only_after_commit):
      device_type(manager.get_device_type()),
      model_no(manager.get_model_no()),
      major_version(manager.get_major_version()),
      minor_version(manager.get_minor_version()),
      time_stamp(LgrDate::system()),
      serial_no(0),
      library(manager.get_library()),
      catalog(manager.get_catalog()),
      errors(manager.get_commit_messages())
   {
      // Tried in this order, and the first name found decides, even if its text yields 0.
      static char const *const serial_names[] = { "Serial Number", "SerialNo", "SerialNbr" };
      for(char const *name: serial_names)
      {
         auto found = std::find_if(manager.settings_begin(), manager.settings_end(),
            [name](SharedPtr<Setting> const &setting) { return setting->get_desc()->get_name() == name; });
         if(found != manager.settings_end())
         {
            serial_no = serial_of(**found);
            break;
         }
      }
      // Only this loop filters. The serial number was sought among all the manager's settings, so
      // it is known even when its setting is left out here.
      for(auto it = manager.settings_begin(); it != manager.settings_end(); ++it)
      {
         if(!only_after_commit || (*it)->get_desc()->get_include_after_commit())
            settings.push_back(*it);
      }
   }

   // The values in the initialiser list only fill the members until read_xml sets them. If
   // opening, parsing or reading throws, no object comes into being.
   ConfigSummary::ConfigSummary(char const *file_name, SharedPtr<LibraryManager> const &library_):
      device_type(0),
      major_version(255),
      minor_version(255),
      time_stamp(0),
      serial_no(0),
      library(library_)
   {
      Qel::ifstream in;
      ModelHelpers::open_library_file(in, StrAsc(file_name));
      // Checked before parsing, so a file that cannot be opened is reported as such and not as bad
      // XML.
      if(!in)
         throw Win32::OsException("Failed to open summary file name");
      Xml::Element root;
      root.input(in);
      read_xml(root);
   }

   ConfigSummary::ConfigSummary(Xml::Element &root, SharedPtr<LibraryManager> const &library_):
      device_type(0),
      major_version(255),
      minor_version(255),
      time_stamp(0),
      serial_no(0),
      library(library_)
   {
      read_xml(root);
   }

   // Sets up the description and catalogue that add_setting needs to make settings later. The
   // minor version stays at 255, as the caller gives none.
   ConfigSummary::ConfigSummary(
      SharedPtr<LibraryManager> const &library_, std::uint16_t device_type_, std::uint8_t major_version_):
      device_type(device_type_),
      major_version(major_version_),
      minor_version(255),
      time_stamp(LgrDate::system()),
      serial_no(0),
      library(library_)
   {
      auto it = library->find_device_type(device_type);
      if(it == library->end())
         throw std::invalid_argument("Invalid device type");
      device_desc = *it;
      catalog = catalog_of(*device_desc, major_version);
      model_no = device_desc->get_model_no();
   }

   ConfigSummary::~ConfigSummary()
   { }

   // The device type is not written; read_xml gets it back through the model number.
   void ConfigSummary::write_xml(Xml::Element &root) const
   {
      root.set_name(L"device-config");
      root.set_attr_str(model_no, L"model-no");
      root.set_attr_uint2(major_version, L"major-version");
      root.set_attr_uint2(minor_version, L"minor-version");
      root.set_attr_uint4(serial_no, L"serial-no");
      OStrAscStream stamp;
      // Keeps the stamp in the same form whatever the global locale is.
      stamp.imbue(std::locale::classic());
      time_stamp.format(stamp, time_stamp_pattern);
      root.set_attr_str(stamp.str(), L"timestamp");
      for(auto const &setting: settings)
      {
         auto setting_elem = root.add_element(L"setting");
         // The identifier is what read_xml looks up. The name beside it is not read back.
         setting_elem->set_attr_uint2(setting->get_desc()->get_identifier(), L"id");
         setting_elem->set_attr_str(written_name(*setting), L"name");
         // The order must stay as the setting holds it, since read_components assigns values by
         // position within a level.
         for(auto comp = setting->comps_begin(); comp != setting->comps_end(); ++comp)
         {
            auto comp_elem = setting_elem->add_element(L"component");
            Xml::OElementStream text(*comp_elem);
            (*comp)->format_wide(text, false);
            comp_elem->set_attr_str((*comp)->get_name(), L"name");
            comp_elem->set_attr_uint4((*comp)->get_repeat_level(), L"repeat-count");
         }
      }
   }

   // Works in two stages: everything is read into locals, where a failure can still throw, and
   // moved into the members at the end. The serial number is not read, so serial_no keeps its
   // value.
   void ConfigSummary::read_xml(Xml::Element &root)
   {
      if(root.get_name().compare(L"device-config") != 0)
         throw std::invalid_argument("Invalid tag type");
      StrAsc const new_model_no = ModelHelpers::attr_text(root, L"model-no");
      std::uint8_t const new_major = std::uint8_t(root.get_attr_uint2(L"major-version"));
      std::uint8_t const new_minor = std::uint8_t(root.get_attr_uint2(L"minor-version"));
      LgrDate const new_stamp = root.get_attr_lgrdate(L"timestamp");
      auto desc = library->find_model_no(new_model_no);
      if(desc == library->end())
         throw std::invalid_argument("The model number is not defined");
      SharedPtr<SettingCatalog> new_catalog = catalog_of(**desc, new_major);

      settings_type read;
      errors_type new_errors;
      for(auto const &child: root)
      {
         if(child->get_name().compare(L"setting") != 0)
            continue;
         // Read outside the try block, so an exception here ends the whole read and is not listed
         // as the error of one setting.
         std::uint16_t const id = child->get_attr_uint2(L"id");
         auto setting_desc = new_catalog->find_setting_id(id);
         // Unknown identifiers and settings marked to be ignored are passed over without an entry
         // in the error list.
         if(setting_desc == new_catalog->end() || (*setting_desc)->get_ignore_summary())
            continue;
         SharedPtr<Setting> setting(new Setting(*setting_desc));
         try
         {
            read_components(*setting, *child);
            // Reached only when all components were read, so a half-filled setting never gets into
            // the list.
            read.push_back(setting);
         }
         catch(std::out_of_range const &e)
         {
            // This handler has to come before the one for std::exception, the base class, which
            // would otherwise catch these errors too.
            new_errors.push_back(format_positional(get_string(strid_out_of_range), { e.what() }));
         }
         catch(std::exception const &e)
         {
            new_errors.push_back(format_positional(get_string(strid_setting_read_failed), { e.what() }));
         }
      }

      // No member has been changed up to this point.
      model_no = new_model_no;
      major_version = new_major;
      minor_version = new_minor;
      time_stamp = new_stamp;
      device_desc = *desc;
      device_type = device_desc->get_device_type();
      catalog = new_catalog;
      // The error list is replaced but the settings are appended, so reading twice into one
      // summary keeps the earlier settings and only the later errors.
      errors.swap(new_errors);
      // splice moves the list nodes over without allocating or copying.
      settings.splice(settings.end(), read);
   }

   void ConfigSummary::save(char const *file_name) const
   {
      StrAsc const &folder = library->get_library_path();
      Xml::Element root;
      // The whole text is built in memory first, so a setting that fails to format stops the save
      // before the file is touched.
      write_xml(root);
      OStrAscStream out;
      out.imbue(std::locale::classic());
      out << "<?xml version=\"1.0\"?>\n";
      // A file URL needs three slashes before the path. "/lib" brings one itself and gets two,
      // while "C:/lib" gets all three.
      out << "<?xml-stylesheet type=\"text/xsl\" href=\"" << (folder.first() == '/' ? "file://" : "file:///")
          << folder << "/summary.xsl\"?>\n";
      root.output(out, true, 0, false, false);
      out << "\n\n";
      replace_with(file_name, out.str());
   }

   void ConfigSummary::apply(SettingsManager &manager, bool rethrow)
   {
      if(manager.get_device_type() != device_type)
         throw std::invalid_argument("Invalid model number");
      // Owns the converted summary while source points into it, so it must be declared outside the
      // if block and live until the loop ends.
      SharedPtr<ConfigSummary> converted;
      ConfigSummary *source = this;
      // Only the major version calls for a conversion; a different minor version is applied as it
      // is.
      if(manager.get_major_version() != major_version)
      {
         converted = convert_summary(*this, manager.get_major_version());
         source = converted.get_rep();
      }
      for(auto const &setting: source->settings)
      {
         if(setting->get_read_only())
            continue;
         try
         {
            manager.set_setting(*setting);
         }
         catch(std::exception const &)
         {
            // Settings handed over before the failing one are not taken back here, so with rethrow
            // the manager may be left partly updated.
            if(rethrow)
               throw;
         }
      }
   }

   // The constructor that takes a manager has already copied its messages. Calling this with the
   // same manager and unchanged messages lists them twice.
   void ConfigSummary::add_errors(SettingsManager const &manager)
   {
      for(auto const &message: manager.get_commit_messages())
         errors.push_back(message);
   }

   void ConfigSummary::add_setting(SharedPtr<Setting> &result, std::uint16_t identifier)
   {
      // Cleared first, so that the caller holds no stale setting if the identifier turns out to be
      // unsupported.
      result.bind(nullptr);
      for(auto const &setting: settings)
      {
         // With several settings of one identifier, the earliest in the list is returned.
         if(setting->get_desc()->get_identifier() == identifier)
         {
            result = setting;
            return;
         }
      }
      auto desc = catalog->find_setting_id(identifier);
      if(desc == catalog->end())
         throw std::invalid_argument("ConfigSummary::add_setting: unsupported ID");
      result.bind(new Setting(*desc));
      push_setting(result);
   }

   // Does not look for a setting with the same identifier, so duplicates are possible; add_setting
   // searches first. The versions are set on the shared object, so the caller's pointer sees them
   // too.
   void ConfigSummary::push_setting(SharedPtr<Setting> const &setting)
   {
      setting->set_versions(major_version, minor_version);
      settings.push_back(setting);
   }
}
