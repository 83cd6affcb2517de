#ifndef SETTINGS_MODEL_CONFIGSUMMARY_H
#define SETTINGS_MODEL_CONFIGSUMMARY_H

#include "settings/model/DeviceDesc.h"
#include "settings/model/LibraryManager.h"
#include "settings/model/Setting.h"
#include "settings/model/SettingCatalog.h"

#include "core/LgrDate.h"
#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <list>

namespace Qel::Xml
{
   class Element;
}

namespace Qel::Html
{
   class Tag;
}

namespace Qel::Prydon
{
   class SettingsManager;

   // A snapshot of one device's settings: model, versions, time stamp, serial
   // number and the settings with their values. It is saved as and read from
   // a summary file (root "device-config") that both programs share, shown as
   // an HTML report and applied to a settings manager. Used on the GUI thread
   // only.
   class ConfigSummary
   {
   public:
      typedef SharedPtr<Setting> value_type;
      typedef std::list<value_type> settings_type;
      typedef settings_type::iterator iterator;
      typedef settings_type::const_iterator const_iterator;
      typedef std::list<StrAsc> errors_type;

      // Identifiers of the summary strings.
      enum strings_id_type: std::uint32_t
      {
         strid_out_of_range = 1,
         strid_setting_read_failed = 2
      };

      // Takes the manager's settings as they are (the summary shares them,
      // so it sees later changes), with only_after_commit those whose
      // description is included after a commit. MsgExcept "Invalid device
      // description" while the manager has loaded nothing.
      ConfigSummary(SettingsManager &manager, bool only_after_commit);
      // Reads a summary file (UTF-8 name). Win32::OsException "Failed to
      // open summary file name" when it cannot be opened; the parser's
      // Xml::ParsingError for bad XML; then as read_xml.
      ConfigSummary(char const *file_name, SharedPtr<LibraryManager> const &library_);
      // Reads a summary from a parsed element, as read_xml.
      ConfigSummary(Xml::Element &root, SharedPtr<LibraryManager> const &library_);
      // An empty summary of the device type and major version, taken now;
      // std::invalid_argument "Invalid device type" or "Unsupported major
      // version" when the library lacks either.
      ConfigSummary(SharedPtr<LibraryManager> const &library_, std::uint16_t device_type_, std::uint8_t major_version_);
      virtual ~ConfigSummary();
      ConfigSummary(ConfigSummary const &) = delete;
      ConfigSummary &operator=(ConfigSummary const &) = delete;

      // Fills root with the summary's tree and names it "device-config".
      void write_xml(Xml::Element &root) const;

      // Reads model, versions and time stamp and appends a setting per
      // "setting" child the catalogue knows. A setting whose values do not
      // read is dropped and reported in the error list. Any exception leaves
      // the summary as it was.
      void read_xml(Xml::Element &root);

      // Writes the summary file. The text goes to a new file beside it (mode
      // 0600: values are kept in clear, passwords and keys among them, since
      // restoring a device needs them) that is renamed over the old one, so a
      // failure leaves the old file as it was.
      void save(char const *file_name) const;

      // Writes the values of every setting that is not read-only into the
      // manager's setting of its identifier, first converting the summary
      // when the manager's major version differs. std::invalid_argument
      // "Invalid model number" for a manager of another device type. A
      // setting the manager refuses is skipped unless rethrow is set; errors
      // of the conversion always leave.
      void apply(SettingsManager &manager, bool rethrow);

      // Appends the manager's commit messages to the error list.
      void add_errors(SettingsManager const &manager);

      // The summary's setting of the identifier, made with default values
      // and appended when there is none. std::invalid_argument
      // "ConfigSummary::add_setting: unsupported ID" when the catalogue lacks
      // it.
      void add_setting(SharedPtr<Setting> &result, std::uint16_t identifier);

      // Gives the setting the summary's versions and appends it.
      void push_setting(SharedPtr<Setting> const &setting);

      // Appends the report (heading, date line, errors, settings table) to
      // the container; a document takes them into its body.
      void format_html(Html::Tag &container) const;

      std::uint16_t get_device_type() const { return device_type; }
      StrAsc const &get_model_no() const { return model_no; }
      std::uint8_t get_major_version() const { return major_version; }
      std::uint8_t get_minor_version() const { return minor_version; }
      LgrDate const &get_time_stamp() const { return time_stamp; }
      std::uint32_t get_serial_no() const { return serial_no; }
      SharedPtr<LibraryManager> const &get_library() const { return library; }
      SharedPtr<DeviceDesc> const &get_device_desc() const { return device_desc; }
      SharedPtr<SettingCatalog> const &get_catalog() const { return catalog; }

      iterator begin() { return settings.begin(); }
      iterator end() { return settings.end(); }
      const_iterator begin() const { return settings.begin(); }
      const_iterator end() const { return settings.end(); }
      settings_type const &get_settings() const { return settings; }
      std::uint32_t size() const { return std::uint32_t(settings.size()); }
      errors_type const &get_errors() const { return errors; }

      // The summary string of the id (translated when a string file is loaded).
      static StrAsc const &get_string(std::uint32_t id);

   private:
      std::uint16_t device_type;
      StrAsc model_no;
      std::uint8_t major_version;
      std::uint8_t minor_version;
      LgrDate time_stamp;
      std::uint32_t serial_no;
      SharedPtr<LibraryManager> library;
      settings_type settings;
      SharedPtr<DeviceDesc> device_desc;
      SharedPtr<SettingCatalog> catalog;
      errors_type errors;
   };
}

#endif
