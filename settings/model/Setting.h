#ifndef SETTINGS_MODEL_SETTING_H
#define SETTINGS_MODEL_SETTING_H

#include "settings/model/SettingDesc.h"

#include "settings/components/Message.h"
#include "settings/components/settingcomp/CompBase.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <deque>
#include <iosfwd>

namespace Qel::Prydon
{
   // The current value of one device setting: its description and the typed
   // components that hold the value. A repeated setting keeps its components
   // in levels of one component per component description, level 0 first.
   // Every component is made chained to the one before it in its level.
   // Used on the GUI thread only.
   class Setting
   {
   public:
      typedef SharedPtr<SettingComp::CompBase> value_type;
      typedef std::deque<value_type> comps_type;
      typedef comps_type::iterator iterator;
      typedef comps_type::const_iterator const_iterator;

      // Identifiers of the setting strings.
      enum strings_id_type: std::uint32_t
      {
         strid_too_many_values = 1,
         strid_invalid_prefix_char = 2,
         strid_expected_prefix = 3,
         strid_expected_postfix = 4,
         strid_invalid_comp_name = 5,
         strid_cant_copy_unrelated = 6
      };

      // One level when the description does not repeat, none when it does.
      // A new setting is not changed.
      explicit Setting(SharedPtr<SettingDesc> const &desc_);
      Setting(Setting const &other);
      // A copy of one level of the other; nothing when it has no such level.
      Setting(Setting const &other, std::uint32_t level);
      virtual ~Setting();
      Setting &operator=(Setting const &) = delete;

      // A setting of the same description filled by copy from this one.
      SharedPtr<Setting> clone() const;

      SharedPtr<SettingDesc> get_desc() const;
      iterator comps_begin() { return comps.begin(); }
      iterator comps_end() { return comps.end(); }
      const_iterator comps_begin() const { return comps.begin(); }
      const_iterator comps_end() const { return comps.end(); }
      std::uint32_t comps_size() const { return std::uint32_t(comps.size()); }

      // std::invalid_argument "Setting component subscript failure" past the
      // last component.
      value_type get_comp(std::uint32_t index) const;

      // std::out_of_range "invalid deque<T> subscript" past the last one.
      std::int32_t get_comp_int4(std::uint32_t index) const;
      float get_comp_float(std::uint32_t index) const;
      StrAsc get_comp_str(std::uint32_t index) const;
      void set_comp_int4(std::uint32_t index, std::int32_t value);

      // Never for a read-only setting; else the setting's own mark or any
      // component's.
      bool has_changed() const;
      void clear_changed();
      bool has_password_comp() const;
      bool get_read_only() const { return read_only; }
      void set_read_only(bool read_only_);
      std::uint8_t get_major_version() const { return major_version; }
      std::uint8_t get_minor_version() const { return minor_version; }
      void set_versions(std::uint8_t major, std::uint8_t minor);

      // The value from a message whose remaining bytes are exactly this
      // setting's; a failure leaves the component list as it was.
      void read(SharedPtr<Message> const &message);
      // Every component's bytes; clears the components' marks.
      void write(SharedPtr<Message> const &message);

      // Takes the values of a setting of the same description object;
      // MsgExcept "Cannot copy unrelated settings" for another.
      void copy(Setting const &other);

      static std::uint32_t const at_end = 0xFFFFFFFF;
      // A new level before the given one (at_end: after the last); nothing
      // once the repeat count is reached.
      void add_level(std::uint32_t position = at_end);
      void remove_level(std::uint32_t level);
      void copy_level(Setting const &source, std::uint32_t dest_level, std::uint32_t source_level);
      std::uint32_t get_levels() const;

      // The index-th component of the level; a missing level is appended
      // when the index lies within one. comps_end for an index past a level.
      iterator find_comp(std::uint32_t index, std::uint32_t level);

      // The text form: with for_display the form people see and type, else
      // the plain one that files and the server keep (always the classic
      // locale).
      void format(std::ostream &out, bool for_display) const;
      // Replaces every component by ones parsed from the text. A failure
      // keeps the components the setting had.
      void input(std::istream &in, bool for_display);
      void input_text(StrAsc const &text, bool for_display);
      // Parses the description's default; false when it has none or it fails.
      bool set_to_default();
      // Parses one component, the level made when missing; MsgExcept
      // "Invalid component name" for an index past a level.
      void input_comp_at(std::istream &in, std::uint32_t index, bool for_display, std::uint32_t level);

      // The setting string of the id (translated when a string file is loaded).
      static StrAsc const &get_string(std::uint32_t id);

   protected:
      std::uint32_t comps_per_level() const;
      // n new components of the description, chained, with the given level,
      // read-only mark and this setting's versions.
      void make_level(comps_type &out, std::uint32_t level, bool comp_read_only) const;
      // n new components, chained, left at their constructor defaults.
      void make_plain_level(comps_type &out) const;

      SharedPtr<SettingDesc> desc;
      bool read_only;
      bool changed;
      comps_type comps;
      std::uint8_t major_version;
      std::uint8_t minor_version;
   };
}

#endif
