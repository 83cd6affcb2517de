/*
 * Holds a setting's value as one flat sequence of components, level after level, with one
 * component per component description in each level. Level arithmetic rests on comps_per_level:
 * with n components per level, level k starts at k * n. New components are made through new_comp,
 * which chains each to the one before it in its level. Changes are kept in two places, the
 * setting's own mark and the components' marks; has_changed looks at both and clear_changed resets
 * both.
 */
#include "settings/model/Setting.h"

#include "core/LocalStringLoader.h"
#include "core/MsgExcept.h"
#include "core/PositionalFormat.h"

#include <stdexcept>

namespace Qel::Prydon
{
   namespace
   {
      // get_string finds these texts by id, and format_positional fills places such as %1%, as
      // read does with the setting's name.
      LocalStringLoader::default_type const rows[] = {
         { Setting::strid_too_many_values, "Too many values specified for the %1% setting.", nullptr, 0 },
         { Setting::strid_invalid_prefix_char,
           "An invalid character, '%1%', was found while searching for the prefix for %2%.", nullptr, 0 },
         { Setting::strid_expected_prefix, "Expected the prefix, \"%1%\", before %2%", nullptr, 0 },
         { Setting::strid_expected_postfix, "Expected the postfix, \"%1%\", following the \"%2%\" component.", nullptr, 0 },
         { Setting::strid_invalid_comp_name, "Invalid component name", nullptr, 0 },
         { Setting::strid_cant_copy_unrelated, "Can't copy unrelated settings", nullptr, 0 },
         { 0, nullptr, nullptr, 0 } };

      LocalStringLoader setting_strings("ivratools", "1.9", "Qel::Prydon::Setting", rows);

      [[noreturn]] void throw_unrelated_types()
      { throw std::invalid_argument("Cannot copy unrelated component types"); }

      // Compares the description objects themselves, not their contents, so two equal descriptions
      // loaded separately count as unrelated.
      bool same_desc(SettingComp::CompBase const &a, SettingComp::CompBase const &b)
      { return a.get_desc().get_rep() == b.get_desc().get_rep(); }

      // A new component of the description, chained to previous.
      Setting::value_type new_comp(SharedPtr<SettingComp::DescBase> const &comp_desc, Setting::value_type const &previous)
      { return comp_desc->make_component(comp_desc, previous); }
   }

   StrAsc const &Setting::get_string(std::uint32_t id)
   { return setting_strings.get_string(id); }

   // A setting that does not repeat gets its one level at once; with another repeat count it
   // starts empty and gains levels through calls such as read, copy or add_level. Both versions
   // stay 255 until set_versions is called.
   Setting::Setting(SharedPtr<SettingDesc> const &desc_):
      desc(desc_),
      read_only(desc_->get_read_only()),
      changed(false),
      major_version(255),
      minor_version(255)
   {
      if(desc->get_repeat_count() == 1)
         make_level(comps, 0, read_only);
   }

   // Rebuilds each component from its own description and then copies the value, so the two
   // settings share descriptions but not components. The setting's own mark starts false while the
   // copied components are marked as changed.
   Setting::Setting(Setting const &other):
      desc(other.desc),
      read_only(other.read_only),
      changed(false),
      major_version(other.major_version),
      minor_version(other.minor_version)
   {
      std::uint32_t const n = comps_per_level();
      value_type previous;
      std::uint32_t index = 0;
      for(auto const &source: other.comps)
      {
         // The chain starts anew at each level: with two components per level, the indexes 0, 2
         // and 4 have no predecessor.
         if(n != 0 && index % n == 0)
            previous = value_type();
         value_type comp(new_comp(source->get_desc(), previous));
         if(!same_desc(*comp, *source))
            throw_unrelated_types();
         comp->copy(*source);
         comp->set_changed(true);
         // the copy keeps its levels apart, so that it formats and finds its
         // components as the original does
         comp->set_repeat_level(source->get_repeat_level());
         comps.push_back(comp);
         previous = comp;
         ++index;
      }
   }

   // Takes a single level out of the other setting: with three components per level, level 2 is
   // made of the indexes 6 to 8. A level past the end gives a setting without components.
   Setting::Setting(Setting const &other, std::uint32_t level):
      desc(other.desc),
      read_only(other.read_only),
      changed(false),
      major_version(other.major_version),
      minor_version(other.minor_version)
   {
      std::uint64_t const n = comps_per_level();
      std::uint64_t const start = std::uint64_t(level) * n;
      if(start >= other.comps.size())
         return;
      value_type previous;
      for(std::uint64_t i = start; i < start + n && i < other.comps.size(); ++i)
      {
         auto const &source = other.comps[i];
         value_type comp(new_comp(source->get_desc(), previous));
         if(!same_desc(*comp, *source))
            throw_unrelated_types();
         comp->copy(*source);
         comp->set_changed(true);
         comps.push_back(comp);
         previous = comp;
      }
   }

   Setting::~Setting() = default;

   // Goes through copy, so the clone's own changed mark is set, unlike after the copy constructor.
   SharedPtr<Setting> Setting::clone() const
   {
      SharedPtr<Setting> rtn(new Setting(desc));
      rtn->copy(*this);
      return rtn;
   }

   SharedPtr<SettingDesc> Setting::get_desc() const
   {
      if(desc.get_rep() == nullptr)
         throw SharedPtrException<SettingDesc>();
      return desc;
   }

   std::uint32_t Setting::comps_per_level() const
   { return desc->comps_size(); }

   std::uint32_t Setting::get_levels() const
   {
      std::uint32_t const n = comps_per_level();
      // A setting described without components has no levels, and the test keeps the division from
      // a zero divisor.
      return n == 0 ? 0 : std::uint32_t(comps.size() / n);
   }

   // Unlike make_level, this sets no repeat level, read-only mark or versions; the components keep
   // what make_component gave them.
   void Setting::make_plain_level(comps_type &out) const
   {
      value_type previous;
      for(auto it = desc->comps_begin(); it != desc->comps_end(); ++it)
      {
         value_type comp(new_comp(*it, previous));
         out.push_back(comp);
         previous = comp;
      }
   }

   // Appends to the given list, which lets read and copy build a level apart from comps, while the
   // constructor and find_comp extend comps itself.
   void Setting::make_level(comps_type &out, std::uint32_t level, bool comp_read_only) const
   {
      value_type previous;
      for(auto it = desc->comps_begin(); it != desc->comps_end(); ++it)
      {
         value_type comp(new_comp(*it, previous));
         comp->set_repeat_level(level);
         comp->set_read_only(comp_read_only);
         comp->set_versions(major_version, minor_version);
         out.push_back(comp);
         previous = comp;
      }
   }

   Setting::value_type Setting::get_comp(std::uint32_t index) const
   {
      if(index >= comps.size())
         throw std::invalid_argument("Setting component subscript failure");
      return comps[index];
   }

   namespace
   {
      // Throws std::out_of_range where get_comp throws std::invalid_argument, so a caller that
      // catches one type does not catch the other.
      Setting::value_type const &at(Setting::comps_type const &comps, std::uint32_t index)
      {
         if(index >= comps.size())
            throw std::out_of_range("invalid deque<T> subscript");
         return comps[index];
      }
   }

   std::int32_t Setting::get_comp_int4(std::uint32_t index) const
   { return at(comps, index)->get_int4(); }

   float Setting::get_comp_float(std::uint32_t index) const
   { return at(comps, index)->get_float(); }

   StrAsc Setting::get_comp_str(std::uint32_t index) const
   { return at(comps, index)->format_str(); }

   void Setting::set_comp_int4(std::uint32_t index, std::int32_t value)
   { at(comps, index)->set_int4(value); }

   bool Setting::has_changed() const
   {
      // A read-only setting never reports a change, even when its components are marked.
      if(read_only)
         return false;
      if(changed)
         return true;
      for(auto const &comp: comps)
      {
         if(comp->has_changed())
            return true;
      }
      return false;
   }

   void Setting::clear_changed()
   {
      changed = false;
      for(auto &comp: comps)
         comp->set_changed(false);
   }

   bool Setting::has_password_comp() const
   {
      for(auto const &comp: comps)
      {
         if(comp->is_password())
            return true;
      }
      return false;
   }

   void Setting::set_read_only(bool read_only_)
   {
      read_only = read_only_;
      for(auto &comp: comps)
         comp->set_read_only(read_only_);
   }

   void Setting::set_versions(std::uint8_t major, std::uint8_t minor)
   {
      // The versions are kept as well as passed on, because make_level hands them to levels made
      // later.
      major_version = major;
      minor_version = minor;
      for(auto &comp: comps)
         comp->set_versions(major, minor);
   }

   // Replaces the components with what the message holds, level by level. If anything throws, the
   // earlier list of components is put back and the exception goes on to the caller.
   void Setting::read(SharedPtr<Message> const &message)
   {
      comps_type const saved(comps);
      try
      {
         std::uint32_t const repeat_count = desc->get_repeat_count();
         comps_type waiting;
         // A setting that does not repeat reads into the components it already has, so handles to
         // them held elsewhere stay current. Otherwise new components are made for each level.
         if(repeat_count == 1)
            waiting.swap(comps);
         comps.clear();
         // a setting of no components has nothing to read its bytes into
         if(comps_per_level() == 0)
            return;
         std::uint32_t level = 0;
         while(message->remaining() > 0)
         {
            if(waiting.empty())
               make_level(waiting, level, desc->get_read_only());
            for(auto &comp: waiting)
            {
               comp->read(message);
               comp->set_changed(false);
               comps.push_back(comp);
            }
            waiting.clear();
            // Without repeats one level is read, and bytes left over stay in the message for the
            // caller.
            if(repeat_count < 2 || message->remaining() == 0)
               break;
            // With a repeat count of 2, the levels 0 and 1 are read; bytes still left raise level
            // to 2, and the read fails.
            if(++level >= repeat_count)
               throw MsgExcept(format_positional(get_string(strid_too_many_values), { desc->get_name().c_str() }));
         }
      }
      catch(std::exception &)
      {
         comps = saved;
         throw;
      }
   }

   // Only the components' marks are cleared. The setting's own mark stays, so after a copy
   // has_changed can still be true until clear_changed is called.
   void Setting::write(SharedPtr<Message> const &message)
   {
      for(auto &comp: comps)
      {
         comp->write(message);
         comp->set_changed(false);
      }
   }

   // Builds the new components in a list of its own and swaps it in at the end, so a throw leaves
   // this setting unchanged. Levels are numbered from 0 in the order in which they are copied.
   void Setting::copy(Setting const &other)
   {
      if(other.desc.get_rep() != desc.get_rep())
         throw MsgExcept("Cannot copy unrelated settings");
      comps_type copied;
      std::uint32_t level = 0;
      auto source = other.comps.begin();
      while(source != other.comps.end())
      {
         comps_type fresh;
         // The whole new level takes its read-only state from the first source component of that
         // level.
         make_level(fresh, level, (*source)->is_read_only());
         ++level;
         // Without this the outer loop would never end, because an empty level does not move
         // source forward.
         if(fresh.empty())
            break;
         for(auto &comp: fresh)
         {
            if(source == other.comps.end())
               break;
            if(!same_desc(*comp, **source))
               throw_unrelated_types();
            comp->copy(**source);
            comp->set_changed(true);
            copied.push_back(comp);
            ++source;
         }
      }
      comps.swap(copied);
      changed = true;
   }

   // Does nothing once the repeat count is reached, and tells the caller nothing; copy_level
   // therefore compares sizes to find out. A position past the last level appends, as at_end does.
   // With two components per level, position 1 inserts at index 2.
   void Setting::add_level(std::uint32_t position)
   {
      std::uint64_t const n = comps_per_level();
      if(n == 0 || get_levels() >= desc->get_repeat_count())
         return;
      comps_type fresh;
      make_plain_level(fresh);
      std::uint64_t const start = std::uint64_t(position) * n;
      if(position != at_end && start < comps.size())
         comps.insert(comps.begin() + std::ptrdiff_t(start), fresh.begin(), fresh.end());
      else
         comps.insert(comps.end(), fresh.begin(), fresh.end());
   }

   // The levels behind the removed one move forward by one place. A level past the end is ignored.
   void Setting::remove_level(std::uint32_t level)
   {
      std::uint64_t const n = comps_per_level();
      std::uint64_t const start = std::uint64_t(level) * n;
      if(n == 0 || start >= comps.size())
         return;
      auto const first = comps.begin() + std::ptrdiff_t(start);
      comps.erase(first, first + std::ptrdiff_t(std::min<std::uint64_t>(n, comps.size() - start)));
   }

   // Copies from the start of source_level to the end of the source, not just one level, and
   // overwrites from dest_level on. Levels are added as needed until the repeat count allows no
   // more; what does not fit is left out.
   void Setting::copy_level(Setting const &source, std::uint32_t dest_level, std::uint32_t source_level)
   {
      if(source.desc.get_rep() != desc.get_rep())
         throw std::invalid_argument("setting descriptions don't match");
      std::uint64_t const n = comps_per_level();
      std::uint64_t const source_start = std::uint64_t(source_level) * n;
      // A start equal to the size is accepted and copies nothing; only one beyond it is an error.
      if(source_start > source.comps.size())
         throw std::invalid_argument("invalid source level specified");
      if(n == 0)
         return;
      // add_level stops at the repeat count; so does the copy
      while(get_levels() < dest_level)
      {
         std::size_t const before = comps.size();
         add_level(at_end);
         // No growth means that add_level has refused, and the loop would otherwise never end.
         if(comps.size() == before)
            break;
      }
      std::uint64_t dest = std::uint64_t(dest_level) * n;
      for(std::uint64_t i = source_start; i < source.comps.size(); ++i)
      {
         if(dest >= comps.size())
         {
            std::size_t const before = comps.size();
            add_level(at_end);
            if(comps.size() == before)
               return;
            // Continues at the first component of the new level. With two per level, one level
            // present and dest_level 1, dest is 2, a level is added, and copying starts at index
            // 2.
            dest = before;
         }
         auto const &from = source.comps[i];
         auto &to = comps[dest];
         if(!same_desc(*to, *from))
            throw_unrelated_types();
         to->copy(*from);
         to->set_changed(true);
         ++dest;
      }
   }

   // Searches by the repeat level stored in the components, not by their place in the list. When
   // nothing matches, a whole level of that number is appended, so a search can make the setting
   // grow.
   Setting::iterator Setting::find_comp(std::uint32_t index, std::uint32_t level)
   {
      std::uint32_t previous_level = 0;
      std::uint32_t position = 0;
      for(auto it = comps.begin(); it != comps.end(); ++it)
      {
         std::uint32_t const comp_level = (*it)->get_repeat_level();
         if(comp_level != previous_level)
         {
            // The position counts within one run of equal levels: for the levels 0, 0, 2, 2, index
            // 1 of level 2 is the fourth component.
            position = 0;
            previous_level = comp_level;
         }
         if(comp_level == level && position == index)
            return it;
         ++position;
      }
      std::uint32_t const n = comps_per_level();
      // Tested before anything is added, so an index that no level can hold gives end and leaves
      // the setting as it is.
      if(index >= n)
         return comps.end();
      std::size_t const start = comps.size();
      make_level(comps, level, desc->get_read_only());
      return comps.begin() + std::ptrdiff_t(start + index);
   }
}
