/*
 * Holds the texts of each section in a map by id and keeps the sorted list of live sections. The
 * constructor enters the object in that list and the destructor takes it out, so the list never
 * points to a destroyed section. get_string reads what set_translated stored, and reset empties it
 * again. The string file code walks registered() and relies on its order to find the runs of one
 * product or section.
 */
#include "core/LocalStringLoader.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace
{
   // Made by the first section and freed with the last one. A plain pointer
   // is constant-initialised, so it is ready before any section's constructor
   // runs during static initialisation.
   std::vector<Qel::LocalStringLoader *> *loaders = nullptr;

   std::atomic<std::uint32_t> current_language_id{0};

   bool orders_before(Qel::LocalStringLoader const *a, Qel::LocalStringLoader const *b)
   {
      if(a->get_product() != b->get_product())
         return a->get_product() < b->get_product();
      return a->get_section() < b->get_section();
   }
}

namespace Qel
{
   LocalStringLoader::LocalStringLoader(StrAsc const &product_, StrAsc const &version_, StrAsc const &section_, default_type const rows[]):
      product(product_),
      version(version_),
      section(section_),
      language(0)
   {
      for(default_type const *row = rows; row != nullptr && row->id != 0; ++row)
      {
         entry_type entry;
         entry.english = StrAsc(row->english);
         entry.context = StrAsc(row->context);
         entry.no_suffix = row->no_suffix;
         // emplace leaves an existing entry alone, so a repeated id keeps its first row.
         entries.emplace(row->id, entry);
      }

      if(loaders == nullptr)
         loaders = new std::vector<LocalStringLoader *>;
      // After every section that compares equal, so that sections of one
      // product, and of one section name within it, stay neighbours.
      auto const pos = std::upper_bound(loaders->begin(), loaders->end(), this, orders_before);
      loaders->insert(pos, this);
   }

   LocalStringLoader::~LocalStringLoader()
   {
      if(loaders == nullptr)
         return;
      std::erase(*loaders, this);
      if(loaders->empty())
      {
         delete loaders;
         loaders = nullptr;
      }
   }

   StrAsc const &LocalStringLoader::get_string(std::uint32_t id) const
   {
      auto const it = entries.find(id);
      if(it == entries.end())
         throw std::invalid_argument("Invalid key value");
      entry_type const &entry = it->second;
      return entry.translated.length() > 0 ? entry.translated : entry.english;
   }

   void LocalStringLoader::reset()
   {
      language = 0;
      for(auto &e : entries)
         e.second.translated.clear();
   }

   void LocalStringLoader::set_translated(std::uint32_t id, StrAsc const &text)
   {
      auto const it = entries.find(id);
      if(it != entries.end())
         it->second.translated = text;
   }

   std::uint32_t LocalStringLoader::get_language_id()
   {
      return current_language_id.load();
   }

   void LocalStringLoader::set_language_id(std::uint32_t id)
   {
      current_language_id.store(id);
   }

   std::vector<LocalStringLoader *> const &LocalStringLoader::registered()
   {
      // Gives callers a valid empty list to refer to while no section exists. Otherwise the result
      // is the live list itself, which changes as sections come and go and is deleted with the
      // last one.
      static std::vector<LocalStringLoader *> const none;
      return loaders != nullptr ? *loaders : none;
   }
}
