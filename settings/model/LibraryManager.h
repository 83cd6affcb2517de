#ifndef SETTINGS_MODEL_LIBRARYMANAGER_H
#define SETTINGS_MODEL_LIBRARYMANAGER_H

#include "settings/model/DeviceDesc.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstddef>
#include <cstdint>
#include <list>

namespace Qel::Prydon
{
   // The device-description library: every "*.dd" file of one folder, read
   // once and then looked up by device type or model number. Built whole or
   // not at all (the first bad file's exception leaves the constructor) and
   // never changed afterwards, so its users share it without locking.
   class LibraryManager
   {
   public:
      typedef SharedPtr<DeviceDesc> value_type;
      typedef std::list<value_type> descriptions_type;
      typedef descriptions_type::iterator iterator;

      // The library folder: the local machine's "PrydonLib" value (a language
      // folder) or else the program's folder + "/library/en", then the
      // sub-folder "v2" of the language folder that best suits the user.
      static StrAsc default_library_path();

      // Reads the files of the folder, sorted by name; a missing or empty
      // folder makes an empty library. Descriptions of the excluded models
      // are left out.
      explicit LibraryManager(StrAsc const &library_path_);

      // A library of the one description in the bytes; nothing is excluded.
      LibraryManager(void const *buffer, std::size_t buffer_len, StrAsc const &library_path_);

      ~LibraryManager();
      LibraryManager(LibraryManager const &) = delete;
      LibraryManager &operator=(LibraryManager const &) = delete;

      iterator begin() { return descriptions.begin(); }
      iterator end() { return descriptions.end(); }

      // The first description read with the type, or end.
      iterator find_device_type(std::uint16_t device_type);

      // The first description whose model number equals the text, letter
      // case ignored, or end.
      iterator find_model_no(StrAsc const &model_no);

      // The catalogue of the major version in the description of the type;
      // null when either is missing.
      SharedPtr<SettingCatalog> get_catalog(std::uint16_t device_type, std::uint8_t major_version);

      StrAsc const &get_library_path() const { return library_path; }

      static bool is_excluded_model(StrAsc const &model_no);

   private:
      descriptions_type descriptions;
      StrAsc library_path;
   };
}

#endif
