#include "settings/model/LibraryManager.h"

#include "core/Ascii.h"
#include "core/FileSystemObject.h"
#include "core/FileUtils.h"
#include "core/LanguageChoice.h"
#include "core/Languages.h"
#include "core/RegistryManager.h"

#include <list>

namespace Qel::Prydon
{
   namespace
   {
      char const *const excluded_models[] = {"Quorral", "Rillstone", "Merrow", ""};

      void add_separator(StrAsc &path)
      {
         if(path.length() == 0 || (path.last() != '/' && path.last() != '\\'))
            path += '/';
      }

      // The folder above the one the path names, without its separator.
      StrAsc parent_of(StrAsc path)
      {
         while(path.length() > 1 && (path.last() == '/' || path.last() == '\\'))
            path.cut(path.length() - 1);
         StrAsc rtn;
         get_path_from_file_name(rtn, path.c_str());
         return rtn;
      }
   }

   StrAsc LibraryManager::default_library_path()
   {
      StrAsc configured;
      Win32::read_registry_string(configured, "PrydonLib", Win32::HKEY_LOCAL_MACHINE);
      StrAsc path;
      if(configured.length() == 0)
      {
         get_program_path(path);
         add_separator(path);
         path += "library/en/v2";
      }
      else
      {
         path = configured;
         add_separator(path);
         path += "v2";
      }

      StrAsc const language_folder = parent_of(path);
      StrAsc const root = parent_of(language_folder);
      StrAsc rtn = path;
      std::uint32_t best = 1033;
      std::uint32_t const user = get_user_language_id();
      std::list<Win32::FileSystemObject> children;
      if(root.length() != 0)
         Win32::FileSystemObject(root.c_str()).get_children(children, "*.*");
      for(auto const &child: children)
      {
         if(!child.is_directory() || child.get_name() == "." || child.get_name() == "..")
            continue;
         std::uint32_t const candidate = language_id_from_code(child.get_name());
         if(candidate != 0 && is_better_language(user, candidate, best))
         {
            rtn = child.get_complete_name();
            add_separator(rtn);
            rtn += "v2";
            best = candidate;
         }
      }
      return rtn;
   }

   LibraryManager::LibraryManager(StrAsc const &library_path_):
      library_path(library_path_)
   {
      Win32::FileSystemObject const folder(library_path.c_str());
      if(!folder.get_valid() || !folder.is_directory())
         return;
      std::list<Win32::FileSystemObject> files;
      folder.get_children(files, "*.dd");
      for(auto const &file: files)
      {
         if(!file.is_directory())
            throw files_not_read();
      }
   }

   bool LibraryManager::is_excluded_model(StrAsc const &model_no)
   {
      for(char const *const *model = excluded_models; **model != 0; ++model)
      {
         if(Ascii::equal_no_case(model_no.c_str(), *model))
            return true;
      }
      return false;
   }
}
