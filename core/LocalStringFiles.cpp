// String files: loading translations into the registered string sections,
// writing the English tables for translators, and listing the languages.
#include "core/LocalStringLoader.h"

#include "core/FileMapping.h"
#include "core/FileSystemObject.h"
#include "core/FileUtils.h"
#include "core/IBuffStream.h"
#include "core/LanguageChoice.h"
#include "core/MsgExcept.h"
#include "core/OsException.h"
#include "core/PositionalFormat.h"
#include "core/SharedPtr.h"
#include "core/StrUni.h"
#include "core/StringFileHeader.h"
#include "core/Trace.h"
#include "core/UtilsStrings.h"
#include "core/xml/Element.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <list>
#include <string>

namespace Qel
{
   namespace
   {
      typedef std::vector<LocalStringLoader *> loaders_type;
      typedef SharedPtr<Xml::Element> element_handle;

      std::uint32_t const english_id = 1033;
      std::uint32_t const test_language_id = 11274;

      // The end of the run of loaders, from begin, whose product (or section)
      // equals that of loaders[begin], letter case ignored.
      std::size_t run_end(loaders_type const &loaders, std::size_t begin, std::size_t end, bool by_section)
      {
         // The loader at begin belongs to its own run, so the result is at least begin + 1 and
         // callers that continue from it make progress. begin must be below end.
         std::size_t rtn = begin + 1;
         if(by_section)
         {
            // Compares the section name alone, so the caller must pass a range that already holds
            // a single product.
            while(rtn < end && loaders[rtn]->get_section() == loaders[begin]->get_section())
               ++rtn;
         }
         else
         {
            while(rtn < end && loaders[rtn]->get_product() == loaders[begin]->get_product())
               ++rtn;
         }
         return rtn;
      }

      // Gives directory/product/version without a separator at the end; one is added after
      // directory when it has none. "/lang" and "/lang/" both give "/lang/App/2.1" for product
      // App, version 2.1, where the separator is '/'.
      StrAsc product_directory(StrAsc const &directory, StrAsc const &product, StrAsc const &version)
      {
         char const sep = get_path_separator();
         StrAsc rtn(directory);
         if(rtn.last() != sep)
            rtn.append_char(sep);
         rtn += product;
         rtn.append_char(sep);
         rtn += version;
         return rtn;
      }

      // The complete names of the "*.str" files (not directories) of a
      // directory, in listing order.
      std::vector<StrAsc> list_string_files(StrAsc const &directory)
      {
         std::vector<StrAsc> rtn;
         std::list<Win32::FileSystemObject> children;
         Win32::FileSystemObject(directory.c_str()).get_children(children, "*.str");
         for(auto const &child: children)
         {
            if(child.get_valid() && !child.is_directory())
               rtn.push_back(child.get_complete_name());
         }
         return rtn;
      }

      // A whole file mapped read-only for the time of one examination.
      class MappedFile
      {
      public:
         explicit MappedFile(StrAsc const &name):
            mapping(name.c_str()),
            size(static_cast<std::size_t>(mapping.get_size())),
            bytes(mapping.open_view(0, 0, size))
         { }

         // The order of these members matters: they are initialised as declared, size is read from
         // mapping, and bytes needs both.
         Win32::FileMapping mapping;
         std::size_t size;
         void const *bytes;
      };

      // Searches linearly through the loader's public iterators. The result points into the
      // loader's own map, so it shows later changes to the entry and must not outlive the loader;
      // it is null for an unknown id.
      LocalStringLoader::entry_type const *find_entry(LocalStringLoader const &loader, std::uint32_t id)
      {
         auto const ei = std::find_if(loader.begin(), loader.end(), [id](auto const &e) { return e.first == id; });
         return ei == loader.end() ? nullptr : &ei->second;
      }

      // A translation may use only placeholders its English text has, so
      // that the caller's positional formatting cannot fail on it.
      bool placeholders_fit(StrAsc const &english, StrAsc const &translated)
      {
         auto const known = placeholders_of(english);
         auto const used = placeholders_of(translated);
         // std::includes needs both ranges sorted. With placeholders 1 and 2 in the English text,
         // a translation using just 2 fits and one using 3 does not; a translation without
         // placeholders fits any English text.
         return std::includes(known.begin(), known.end(), used.begin(), used.end());
      }

      // Applies the groups of a parsed string file of language to the run
      // [begin, end). Throws for a string whose id is not a number.
      void apply_string_file(
         Xml::Element &root, loaders_type const &loaders, std::size_t begin, std::size_t end, std::uint32_t language)
      {
         for(auto &group: root)
         {
            if(!(group->get_name() == L"group"))
               continue;
            StrAsc const section(group->get_attr_str(L"name"));
            std::size_t sub_begin = begin;
            // Finds the first loader of the group's section. If there is none, sub_begin ends up
            // equal to end, and the strings of the group are applied to nothing.
            while(sub_begin < end && !(loaders[sub_begin]->get_section() == section))
               ++sub_begin;
            // Several loaders may share one product and section name, so the group is offered to
            // the whole run of them. The test is needed because run_end reads the loader at its
            // start index.
            std::size_t const sub_end = sub_begin < end ? run_end(loaders, sub_begin, end, true) : sub_begin;
            for(auto &string: *group)
            {
               auto const ti = string->find(L"translated");
               if(ti == string->end())
                  continue;
               StrAsc const text((*ti)->get_cdata_str());
               // Read before the loop over the loaders, so a malformed id throws even in a group
               // that no loader matches.
               std::uint32_t const id = string->get_attr_uint4(L"name");
               for(std::size_t i = sub_begin; i < sub_end; ++i)
               {
                  LocalStringLoader &loader = *loaders[i];
                  LocalStringLoader::entry_type const *entry = find_entry(loader, id);
                  // A text that does not fit is dropped and the entry keeps what it had. An empty
                  // text does fit, and storing it makes get_string fall back to English.
                  if(entry != nullptr && placeholders_fit(entry->english, text))
                     loader.set_translated(id, text);
                  loader.set_language(language);
                  LocalStringLoader::set_language_id(language);
               }
            }
         }
      }

      // Goes through the string files of one product in listing order and applies a file when its
      // language beats the one in place. A later, better file overwrites the ids it contains; ids
      // it lacks keep the text of the earlier file.
      void load_run(
         StrAsc const &directory,
         std::uint32_t wanted,
         loaders_type const &loaders,
         std::size_t begin,
         std::size_t end)
      {
         LocalStringLoader &first = *loaders[begin];
         for(auto const &file_name: list_string_files(product_directory(directory, first.get_product(), first.get_version())))
         {
            // The try block is inside the loop, so a file that cannot be mapped or parsed does not
            // stop the ones after it.
            try
            {
               MappedFile file(file_name);
               StringFileHeader header;
               // The header is checked first, so that files of other languages or versions are
               // skipped without building their XML tree.
               if(!read_string_file_header(header, file.bytes, file.size))
                  continue;
               std::uint32_t const language = header.language_id;
               // A file of a related language is a candidate too. In Windows language ids 1031 and
               // 2055 are both German, with primary language 7, so one can stand in when the other
               // is wanted.
               if(language != wanted && primary_language(language) != primary_language(wanted))
                  continue;
               // The first loader stands for the whole run here. Its language is 0 after the reset
               // in load_strings, and later whatever apply_string_file has set.
               bool const better = is_better_language(wanted, language, first.get_language());
               if(!(header.version == first.get_version()) || !better)
                  continue;
               element_handle root(new Xml::Element(L"stringfile"));
               // The stream is given the mapped bytes, so file has to stay alive until input has
               // returned.
               IBuffStream in(file.bytes, file.size);
               root->input(in);
               apply_string_file(*root, loaders, begin, end, language);
            }
            catch(std::exception &e)
            {
               // a string file that does not read is passed over: the built-in texts stay
               trace("string file passed over: %s", e.what());
            }
         }
      }

      // Makes the root element of a string file. Product and version come from the first loader
      // because runs are split by product alone, so all sections of a product are written under
      // that one version.
      element_handle make_tree(LocalStringLoader const &first, std::uint32_t language)
      {
         element_handle rtn(new Xml::Element(L"stringfile"));
         rtn->set_attr_uint4(language, L"languageid");
         rtn->set_attr_str(first.get_product(), L"product");
         rtn->set_attr_str(first.get_version(), L"version");
         return rtn;
      }

      // Adds one string with its English text, translation and translator's note. In the test file
      // the translation is the English text with the id attached, so that a text on screen can be
      // traced to its entry: "Open" with id 12 becomes "Open_12". Entries marked no_suffix keep
      // the plain text.
      void add_string(Xml::Element &group, std::uint32_t id, LocalStringLoader::entry_type const &entry, bool test)
      {
         element_handle string(group.add_element(L"string"));
         string->set_attr_uint4(id, L"name");
         string->add_element(L"english")->set_cdata_str(entry.english);
         // Stays empty in the English file, for a translator to fill in. If such a file is loaded
         // unchanged, the empty translations leave the English texts in use.
         StrAsc translated;
         if(test)
         {
            translated = entry.english;
            if(!entry.no_suffix)
            {
               translated.append_char('_');
               translated.append(std::to_string(id).c_str());
            }
         }
         string->add_element(L"translated")->set_cdata_str(translated);
         string->add_element(L"context")->set_cdata_str(entry.context);
      }

      // Writes one string file; false (with errno's code) when it cannot be
      // written whole.
      bool write_string_file(StrAsc const &file_name, Xml::Element &root, int &error)
      {
         // Binary mode keeps the "\r\n" written below as it is on platforms that translate line
         // ends.
         std::ofstream out(file_name.c_str(), std::ios::binary | std::ios::trunc);
         if(!out)
         {
            error = errno;
            return false;
         }
         out << "<?xml version='1.0'?>\r\n";
         root.output(out, true, 0, true, false);
         out << "\r\n\r\n";
         // Closed by hand because buffered data may not reach the disk until now. The destructor
         // would close the file too, but a failure there, such as a full disk, would go unnoticed.
         out.close();
         if(!out)
         {
            error = errno;
            return false;
         }
         return true;
      }
   }

   void LocalStringLoader::load_strings(StrAsc const &directory, std::uint32_t language_id)
   {
      // A copy of the registry's list; the pointers in it still refer to the live sections.
      loaders_type const loaders = registered();
      // Every section is reset before any file is read, so products without a suitable file end up
      // in English instead of keeping an earlier language.
      for(auto *loader: loaders)
         loader->reset();
      for(std::size_t begin = 0; begin < loaders.size();)
      {
         // The registry is sorted by product, so each product forms one run. Sections A/x, A/y and
         // B/x give the runs [0, 2) and [2, 3).
         std::size_t const end = run_end(loaders, begin, loaders.size(), false);
         load_run(directory, language_id, loaders, begin, end);
         begin = end;
      }
   }

   void LocalStringLoader::write_default_strings(StrAsc const &directory, bool write_test_file)
   {
      loaders_type const loaders = registered();
      StrAsc failed;
      int first_error = 0;
      char const sep = get_path_separator();
      for(std::size_t begin = 0; begin < loaders.size();)
      {
         std::size_t const end = run_end(loaders, begin, loaders.size(), false);
         LocalStringLoader const &first = *loaders[begin];
         // Both trees are filled in the same pass over the sections, also when the test file is
         // not wanted; the choice is made when the files are written.
         element_handle english(make_tree(first, english_id));
         element_handle test(make_tree(first, test_language_id));
         for(std::size_t sub_begin = begin; sub_begin < end;)
         {
            std::size_t const sub_end = run_end(loaders, sub_begin, end, true);
            element_handle english_group(english->add_element(L"group"));
            element_handle test_group(test->add_element(L"group"));
            english_group->set_attr_str(loaders[sub_begin]->get_section(), L"name");
            test_group->set_attr_str(loaders[sub_begin]->get_section(), L"name");
            // Loaders with the same section name share one group in the file, matching how
            // apply_string_file hands a group to the whole run. Within a loader the entries come
            // in ascending id order, as the map keeps them.
            for(std::size_t i = sub_begin; i < sub_end; ++i)
            {
               for(auto const &entry: *loaders[i])
               {
                  add_string(*english_group, entry.first, entry.second, false);
                  add_string(*test_group, entry.first, entry.second, true);
               }
            }
            sub_begin = sub_end;
         }

         StrAsc const dir(product_directory(directory, first.get_product(), first.get_version()));
         // Must come before the files are opened, since std::ofstream creates a file but not the
         // directories above it.
         create_directory_path(dir.c_str());
         // The file names repeat product and version: App 2.1 gives App_2.1_english.str inside the
         // directory App/2.1.
         StrAsc base(dir);
         base.append_char(sep);
         base += first.get_product();
         base.append_char('_');
         base += first.get_version();
         base.append_char('_');

         struct { element_handle tree; char const *suffix; bool wanted; } const files[] = {
            { english, "english.str", true },
            { test, "sp-ar.str", write_test_file }
         };
         for(auto const &file: files)
         {
            if(!file.wanted)
               continue;
            StrAsc file_name(base);
            file_name.append(file.suffix);
            int error = 0;
            if(!write_string_file(file_name, *file.tree, error))
            {
               // The other products are still written; the caller hears of
               // the failure at the end.
               if(failed.length() > 0)
                  failed.append(", ");
               failed += file_name;
               // 0 means that no error code has been kept yet, so the exception carries the first
               // one while its message names every file that failed.
               if(first_error == 0)
                  first_error = error;
            }
         }
         begin = end;
      }
      if(failed.length() > 0)
      {
         StrAsc message(UtilsStrings::get(UtilsStrings::strid_file_write_error));
         message.append(": ");
         message += failed;
         throw Win32::OsException(static_cast<std::uint32_t>(first_error), message.c_str());
      }
   }

   void LocalStringLoader::list_languages(
      std::vector<std::uint32_t> &languages, StrAsc const &product, StrAsc const &version, StrAsc const &directory)
   {
      languages.clear();
      // English is compiled in and needs no file, so it is offered even when the directory is
      // empty. Having it in the list first also makes the duplicate check below skip an English
      // string file.
      languages.push_back(english_id);
      loaders_type const loaders = registered();
      for(auto const &file_name: list_string_files(product_directory(directory, product, version)))
      {
         try
         {
            MappedFile file(file_name);
            StringFileHeader header;
            if(!read_string_file_header(header, file.bytes, file.size))
               continue;
            if(std::find(languages.begin(), languages.end(), header.language_id) != languages.end())
               continue;
            // Looks up the product named in the file's header among the registered sections. The
            // file counts when there is such a section and the first one found has the header's
            // version.
            auto const li = std::find_if(loaders.begin(), loaders.end(), [&header](LocalStringLoader const *l) {
               return l->get_product() == header.product;
            });
            if(li == loaders.end() || !((*li)->get_version() == header.version))
               continue;
            languages.push_back(header.language_id);
         }
         catch(std::exception &e)
         {
            // a file that does not read offers no language
            trace("string file passed over: %s", e.what());
         }
      }
   }
}
