#ifndef CORE_LOCALSTRINGLOADER_H
#define CORE_LOCALSTRINGLOADER_H

#include "core/StrAsc.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Qel
{
   // One string section of a module: its product, version and section name
   // with the module's compiled-in English texts by id, and the translations
   // a string file supplied. Sections are static objects of their modules;
   // each one registers itself, while it lives, in a process-wide list kept in
   // order of product, then section, letter case ignored.
   //
   // There is no locking: sections are built during static initialisation,
   // translations are loaded once on the GUI thread at start-up, and lookups
   // afterwards only read.
   class LocalStringLoader
   {
   public:
      // One row of a module's table; the table ends with a row whose id is 0.
      struct default_type
      {
         std::uint32_t id;
         char const *english;  // UTF-8
         char const *context;  // a note for translators, or null
         unsigned char no_suffix;
      };

      struct entry_type
      {
         StrAsc english;
         StrAsc translated; // empty when none
         StrAsc context;
         unsigned char no_suffix;
      };

      typedef std::map<std::uint32_t, entry_type> entries_type;
      typedef entries_type::const_iterator const_iterator;

      // Copies the names and every row; the first row of an id wins.
      LocalStringLoader(StrAsc const &product, StrAsc const &version, StrAsc const &section, default_type const rows[]);
      virtual ~LocalStringLoader();

      LocalStringLoader(LocalStringLoader const &) = delete;
      LocalStringLoader &operator=(LocalStringLoader const &) = delete;

      // The translation when there is a non-empty one, else the English text.
      // Throws std::invalid_argument "Invalid key value" for an id the section
      // does not hold.
      StrAsc const &get_string(std::uint32_t id) const;

      // Back to English: language 0 and every translation emptied.
      void reset();

      // Replaces the translation of the id; does nothing for an unknown id.
      void set_translated(std::uint32_t id, StrAsc const &text);

      StrAsc const &get_product() const { return product; }
      StrAsc const &get_version() const { return version; }
      StrAsc const &get_section() const { return section; }

      // Windows language id of the string file the translations came from; 0
      // for none.
      std::uint32_t get_language() const { return language; }
      void set_language(std::uint32_t language_) { language = language_; }

      const_iterator begin() const { return entries.begin(); }
      const_iterator end() const { return entries.end(); }

      // Language of the last string file a translation was taken from; 0
      // until then.
      static std::uint32_t get_language_id();
      static void set_language_id(std::uint32_t id);

      // Every live section in registry order (empty when there is none).
      static std::vector<LocalStringLoader *> const &registered();

      // String files (".str", one per product, version and language) below
      // directory/product/version; see LocalStringFiles.cpp.

      // Resets every section, then takes the translations of the language
      // from the string files of each product. Never throws.
      static void load_strings(StrAsc const &directory, std::uint32_t language_id);

      // Writes each product's English file (and, when asked, the test file
      // of language 11274) for translators. Throws when a product directory
      // cannot be made, and at the end when a file could not be written.
      static void write_default_strings(StrAsc const &directory, bool write_test_file);

      // 1033, then the language of every usable string file of the product.
      static void list_languages(
         std::vector<std::uint32_t> &languages, StrAsc const &product, StrAsc const &version, StrAsc const &directory);

   private:
      StrAsc product;
      StrAsc version;
      StrAsc section;
      entries_type entries;
      std::uint32_t language;
   };
}

#endif
