#ifndef SETTINGS_PANEL_LOGIC_SETTINGCOMPARER_H
#define SETTINGS_PANEL_LOGIC_SETTINGCOMPARER_H

#include "settings/model/ConfigSummary.h"
#include "settings/model/LibraryManager.h"
#include "settings/model/Setting.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <list>
#include <set>

namespace Qel::Html
{
   class Document;
}

// Applied to every setting of one summary in turn, reports to the document
// how each differs from the other summary's setting of its identifier, or
// that the other summary lacks it. Settings seen once (the set is shared by
// both passes) and read-only ones are passed over. Passed and returned by
// value: the count of differences comes back in the returned copy. The
// names are the caller's and must outlive the comparer.
class SettingComparer
{
public:
   typedef std::set<std::uint16_t> seen_type;

   SettingComparer(Qel::SharedPtr<Qel::Prydon::ConfigSummary> const &other_,
      Qel::SharedPtr<Qel::Html::Document> const &report_, Qel::StrAsc const &this_name_,
      Qel::StrAsc const &other_name_, seen_type &seen_);

   void operator()(Qel::SharedPtr<Qel::Prydon::Setting> const &setting);

   std::int32_t get_differences() const
   { return differences; }

private:
   Qel::SharedPtr<Qel::Prydon::ConfigSummary> other;
   Qel::SharedPtr<Qel::Html::Document> report;
   Qel::StrAsc const *this_name;
   Qel::StrAsc const *other_name;
   seen_type *seen;
   std::int32_t differences;
};

namespace SettingComparerHelpers
{
   // Rows of the comparison's string table ("DlgConfigCompare").
   enum text_id: std::uint32_t
   {
      text_title = 1,
      text_not_valid = 2,
      text_first_summary = 3,
      text_second_summary = 4,
      text_type_mismatch = 5,
      text_results = 6,
      text_values_differ = 7,
      text_only_in = 8,
      text_no_differences = 9,
      text_load_errors = 10
   };

   Qel::StrAsc compare_text(std::uint32_t id);

   // Reads the summaries not given from their files with the library. A file
   // that cannot be read leaves its summary null, and when the first fails
   // the second is not read.
   void read_summaries(Qel::SharedPtr<Qel::Prydon::LibraryManager> const &library,
      Qel::SharedPtr<Qel::Prydon::ConfigSummary> &first, Qel::SharedPtr<Qel::Prydon::ConfigSummary> &second,
      Qel::StrAsc const &first_file, Qel::StrAsc const &second_file);

   // A red section naming the summary and listing its load errors; nothing
   // for an empty list.
   void report_load_errors(Qel::Html::Document &report, Qel::Prydon::ConfigSummary const &summary,
      Qel::StrAsc const &name, std::list<Qel::StrAsc> const &errors);

   // The comparison of the two summaries as a new document: load errors,
   // then either the device-type mismatch or the differences; an error line
   // for each summary that is missing. An empty file name gives the summary
   // its place ("the first summary") as its name.
   Qel::SharedPtr<Qel::Html::Document> make_report(Qel::SharedPtr<Qel::Prydon::ConfigSummary> const &first,
      Qel::SharedPtr<Qel::Prydon::ConfigSummary> const &second, Qel::StrAsc const &first_file,
      Qel::StrAsc const &second_file);
}

#endif
