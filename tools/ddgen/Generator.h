#ifndef TOOLS_DDGEN_GENERATOR_H
#define TOOLS_DDGEN_GENERATOR_H

#include <cstdint>
#include <string>
#include <vector>

// Device-description libraries of a given shape, and broken description
// files, for tests, benchmarks, fuzz seeds and the demo.
namespace Ddgen
{
   // What a generated library holds. File i (from 0) describes the model
   // "<model_prefix> <i+1>" with device type first_device_type + i; each of
   // its catalogues (major versions 0, 1, ...) holds `settings` settings of
   // `comps` components, identifiers from 1.
   struct Shape
   {
      std::uint32_t files = 1;
      std::uint32_t catalogs = 1;
      std::uint32_t settings = 10;
      std::uint32_t comps = 3;
      std::uint16_t first_device_type = 1;
      std::string model_prefix = "Model";
      // components cycle through every component keyword; else they are
      // all uint4
      bool every_keyword = false;
      // every fourth setting of each catalogue comes from an include file
      // (one per file and catalogue), in the place of its include element
      bool includes = false;
      // every third setting repeats this often (1: none repeats)
      std::uint32_t repeat_count = 1;
      // components carry format prefixes ("c0=") and postfixes (";")
      bool prefixes = false;
      // an os-config element with an srecord child
      bool os_config = false;
   };

   // The keywords of every component type, in type-code order.
   std::vector<std::string> const &component_keywords();

   // One component element of that keyword, named name, valid as written.
   std::string component_element(std::string const &keyword, std::string const &name, bool prefixes);

   // The text of description file index, and the include file its
   // catalogue major version refers to (empty when the shape has none).
   std::string description_text(Shape const &shape, std::uint32_t index);
   std::string include_text(Shape const &shape, std::uint32_t index, std::uint32_t major_version);

   // The file names, relative to the library folder.
   std::string description_name(std::uint32_t index);
   std::string include_name(std::uint32_t index, std::uint32_t major_version);

   // Writes every file of the shape into the folder (made when missing);
   // returns the number of description files written.
   std::uint32_t write_library(std::string const &folder, Shape const &shape);

   // Broken description files: each kind fails reading in its own way.
   enum class Broken
   {
      malformed_xml,        // the XML ends inside an element
      missing_device_type,  // no "device-type"
      bad_boolean,          // "supports-defaults" is "yes"
      missing_include,      // an include names a file that is not there
      bad_repeat_count,     // "repeat-count" 0
      no_setting_id,        // a setting without "id"
      os_config_no_baud,    // an os-config without "baud-rate"
      bad_major_version     // "major-version" is no number
   };

   std::vector<std::pair<std::string, Broken>> const &broken_kinds();
   std::string broken_text(Broken kind);
}

#endif
