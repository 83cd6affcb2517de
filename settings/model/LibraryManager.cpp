/*
 * Works out which folder of device descriptions suits the user's language, loads the descriptions
 * of a folder or a buffer into a list, and answers lookups over it. default_library_path needs no
 * instance, and its result can be given to the folder constructor, which filters by model number.
 * Lookups scan the list from the front, so of two descriptions with the same key the earlier one
 * wins. get_catalog builds on find_device_type and then searches that description's catalogues.
 */
#include "settings/model/LibraryManager.h"

#include "core/FileSystemObject.h"
#include "core/FileUtils.h"
#include "core/LanguageChoice.h"
#include "core/Languages.h"
#include "core/RegistryManager.h"

namespace Qel::Prydon
{
   namespace
   {
      // Models that a library built from a folder never holds; the empty
      // entry ends the table.
      StrAsc const excluded_models[] = { "Quorral", "Rillstone", "Merrow", "" };

      // The path with a "/" at its end, then "v2".
      StrAsc v2_below(StrAsc path)
      {
         // Backslashes are turned first, so that a path ending in one is not given a second "/":
         // "lib\en\" becomes "lib/en/v2".
         for(std::uint32_t i = 0; i < path.length(); ++i)
            if(path[i] == '\\')
               path[i] = '/';
         if(path.length() == 0 || path.last() != '/')
            path += '/';
         path += "v2";
         return path;
      }
   }

   StrAsc LibraryManager::default_library_path()
   {
      StrAsc path;
      Win32::read_registry_string(path, "PrydonLib", Win32::HKEY_LOCAL_MACHINE);
      if(path.length() == 0)
      {
         get_program_path(path);
         path += "/library/en/v2";
      }
      else
         path = v2_below(path);
      StrAsc language_folder;
      StrAsc library_root;
      // The root that holds the language folders lies two steps above "v2", hence two calls.
      get_path_from_file_name(language_folder, path.c_str());
      get_path_from_file_name(library_root, language_folder.c_str());

      // The path found so far stays the answer unless a language folder proves better.
      StrAsc rtn(path);
      std::uint32_t best = 1033;
      std::uint32_t const user = get_user_language_id();
      std::list<Win32::FileSystemObject> children;
      Win32::FileSystemObject(library_root.c_str()).get_children(children, "*.*");
      for(auto const &child: children)
      {
         if(!child.is_directory())
            continue;
         std::uint32_t const candidate = language_id_from_code(child.get_name());
         // A folder name that gives 0 is passed over. Each winner raises best, so a later folder
         // has to beat it and not just the starting id.
         if(candidate != 0 && is_better_language(user, candidate, best))
         {
            rtn = v2_below(child.get_complete_name());
            best = candidate;
         }
      }
      return rtn;
   }

   LibraryManager::LibraryManager(StrAsc const &library_path_):
      library_path(library_path_)
   {
      std::list<Win32::FileSystemObject> entries;
      Win32::FileSystemObject(library_path.c_str()).get_children(entries, "*.dd");
      for(auto const &entry: entries)
      {
         StrAsc const folder(entry.get_path());
         SharedPtr<DeviceDesc> desc(make_shared_ptr<DeviceDesc>(entry.get_complete_name(), folder));
         // The model number is known only once the file is read, so an excluded model's file must
         // be readable too.
         if(!is_excluded_model(desc->get_model_no()))
            descriptions.push_back(desc);
      }
   }

   LibraryManager::LibraryManager(void const *buffer, std::size_t buffer_len, StrAsc const &library_path_):
      library_path(library_path_)
   { descriptions.push_back(make_shared_ptr<DeviceDesc>(buffer, buffer_len, library_path)); }

   LibraryManager::~LibraryManager() = default;

   LibraryManager::iterator LibraryManager::find_device_type(std::uint16_t device_type)
   {
      for(auto it = descriptions.begin(); it != descriptions.end(); ++it)
      {
         if((*it)->get_device_type() == device_type)
            return it;
      }
      return descriptions.end();
   }

   LibraryManager::iterator LibraryManager::find_model_no(StrAsc const &model_no)
   {
      for(auto it = descriptions.begin(); it != descriptions.end(); ++it)
      {
         if((*it)->get_model_no().compare(model_no, false) == 0)
            return it;
      }
      return descriptions.end();
   }

   SharedPtr<SettingCatalog> LibraryManager::get_catalog(std::uint16_t device_type, std::uint8_t major_version)
   {
      SharedPtr<SettingCatalog> rtn;
      auto desc = find_device_type(device_type);
      if(desc != descriptions.end())
      {
         // Only the first description of the type is searched; a later one of the same type is not
         // tried when the version is missing.
         auto catalog = (*desc)->find_catalog(major_version);
         if(catalog != (*desc)->catalogs_end())
            rtn = *catalog;
      }
      return rtn;
   }

   bool LibraryManager::is_excluded_model(StrAsc const &model_no)
   {
      for(StrAsc const &entry: excluded_models)
      {
         // The end is tested before the comparison, so the closing entry never counts as a model.
         if(entry.length() == 0)
            break;
         if(entry.compare(model_no, false) == 0)
            return true;
      }
      return false;
   }
}
