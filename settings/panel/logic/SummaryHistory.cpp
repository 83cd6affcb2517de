/*
 * Keeps the summaries a browser has shown, with a position for Back and Forward, and builds the
 * pages to show. A negative position stands for the newest entry, and each successful step also
 * updates the two flags for the buttons. The helpers work on a separate list of files: find_entry
 * turns a complete name into an index, and summary_page turns an index into a report or a failure
 * page.
 */
#include "settings/panel/logic/SummaryHistory.h"

#include "settings/panel/logic/WidgetryStrings.h"

#include "settings/model/ConfigSummary.h"
#include "settings/model/LibraryManager.h"

#include "core/html/Document.h"
#include "core/html/Text.h"

#include <exception>
#include <list>
#include <stdexcept>

void SummaryHistory::add(entry_type const &entry)
{
   // Drops what lies ahead of the current entry. With 4 entries and position 1, two are removed
   // and the new one becomes the third. A negative position has nothing ahead, so the loop does
   // not run.
   while(position >= 0 && position + 1 < std::int32_t(entries.size()))
      entries.pop_back();
   entries.push_back(entry);
   position = -1;
   back_enabled = entries.size() > 1;
   forward_enabled = false;
}

std::optional<SummaryHistory::entry_type> SummaryHistory::back()
{
   if(position >= 1 && position < std::int32_t(entries.size()))
      --position;
   else
      position = std::int32_t(entries.size()) - 2;
   // With a single entry the position is now -1 and with none -2. Both are refused here, and the
   // other methods take either as the newest entry.
   if(!is_inside(position))
      return std::nullopt;
   back_enabled = position > 0;
   forward_enabled = true;
   return entries[std::size_t(position)];
}

std::optional<SummaryHistory::entry_type> SummaryHistory::forward()
{
   // A negative position is the newest entry already, so there is nothing ahead of it. Stepping
   // onto the last entry leaves its real index as the position, not -1.
   if(position < 0 || position + 1 >= std::int32_t(entries.size()))
      return std::nullopt;
   ++position;
   back_enabled = position > 0;
   forward_enabled = position + 1 < std::int32_t(entries.size());
   return entries[std::size_t(position)];
}

Qel::StrAsc SummaryHistory::get_summary_file_name() const
{
   // The test also covers an empty history, where no index is inside.
   if(is_inside(position))
      return entries[std::size_t(position)].get_complete_name();
   if(!entries.empty())
      return entries.back().get_complete_name();
   return Qel::StrAsc();
}

namespace SummaryHistoryHelpers
{
   namespace
   {
      Qel::Html::Tag::value_type raw_text(Qel::StrAsc const &text, char const *name = "")
      { return Qel::Html::Tag::value_type(new Qel::Html::Text(text, name, true)); }

      Qel::StrAsc browser_text(std::uint32_t id)
      { return WidgetryStrings::get_string(WidgetryStrings::configuration_browser, id); }
   }

   SummaryHistory::entries_type list_summary_files(Qel::StrAsc const &directory)
   {
      std::list<Qel::Win32::FileSystemObject> children;
      Qel::Win32::FileSystemObject(directory.c_str()).get_children(children, "*.xml");
      return SummaryHistory::entries_type(children.begin(), children.end());
   }

   std::int32_t find_entry(SummaryHistory::entries_type const &files, Qel::StrAsc const &complete_name)
   {
      for(std::size_t i = 0; i < files.size(); ++i)
      {
         if(files[i].get_complete_name() == complete_name)
            return std::int32_t(i);
      }
      return -1;
   }

   Page summary_page(Qel::SharedPtr<Qel::Prydon::LibraryManager> const &library, SummaryHistory::entries_type const &files,
      std::int32_t index)
   {
      // Starts out as the failure result: an empty document and false. The catch block writes into
      // this document, so the page returned has one on either path.
      Page rtn{ Qel::SharedPtr<Qel::Html::Document>(new Qel::Html::Document("")), false };
      try
      {
         // Thrown inside the try so that a bad index, such as the -1 of find_entry, ends as a
         // failure page like an unreadable file. The sign is tested first because the cast would
         // turn -1 into a huge number.
         if(index < 0 || std::size_t(index) >= files.size())
            throw std::out_of_range("invalid deque<T> subscript");
         Qel::StrAsc const name = files[std::size_t(index)].get_complete_name();
         Qel::Prydon::ConfigSummary summary(name.c_str(), library);
         // a report that fails half-way must not end up above the failure
         Qel::SharedPtr<Qel::Html::Document> page(new Qel::Html::Document(""));
         page->add_tag(raw_text(browser_text(1)));
         page->add_tag(raw_text(name));
         page->add_tag(raw_text("<br>"));
         summary.format_html(*page);
         rtn.document = page;
         rtn.read = true;
      }
      catch(std::exception const &e)
      {
         Qel::StrAsc const failure = browser_text(2);
         rtn.document->set_title(failure.c_str());
         rtn.document->add_tag(raw_text(failure, "h1"));
         rtn.document->add_tag(raw_text(e.what(), "pre"));
      }
      return rtn;
   }
}
