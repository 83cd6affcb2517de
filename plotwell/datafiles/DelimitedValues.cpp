/*
 * Reads and edits name=value texts by cutting them into a vector of strings, working on that
 * vector and joining it again. Reading, setting and removing a value share one search, so they
 * agree on which item is meant. The password filter stops after the cutting and compares names
 * itself, as it trims them first. Nothing is kept between calls.
 */
#include "plotwell/datafiles/DelimitedValues.h"

#include "plotwell/runtime/AsciiText.h"

namespace Plotwell
{
   namespace
   {
      std::vector<std::string>::iterator FindItem(std::vector<std::string> &Items, std::string_view Name)
      {
         for(auto it = Items.begin(); it != Items.end(); ++it)
         {
            if(DelimitedItemHasName(*it, Name))
               return it;
         }
         return Items.end();
      }

      std::string_view NameOf(std::string_view entry)
      {
         // An entry without "=" gives an empty view, which equals neither password name.
         std::size_t const equals = entry.find('=');
         return equals == std::string_view::npos ? std::string_view() : entry.substr(0, equals);
      }

      // Blanks around the name would not hide a password.
      bool HoldsPassword(std::string_view entry)
      {
         std::string_view const name = Trim(NameOf(entry));
         return SameText(name, "Password") || SameText(name, "PWD");
      }
   }

   bool DelimitedItemHasName(std::string_view Item, std::string_view Name) noexcept
   {
      std::size_t const equals = Item.find('=');
      return equals != std::string_view::npos && SameText(Item.substr(0, equals), Name);
   }

   std::vector<std::string> SplitDelimitedItems(std::string_view Text, char Delimiter)
   {
      std::vector<std::string> rtn;
      std::size_t start = 0;
      // The loop ends with the text, so a closing delimiter adds no item while an empty piece in
      // between does: "a;;b;" gives "a", "" and "b". An empty text gives no items.
      while(start < Text.size())
      {
         std::size_t const end = Text.find(Delimiter, start);
         if(end == std::string_view::npos)
         {
            rtn.emplace_back(Text.substr(start));
            break;
         }
         rtn.emplace_back(Text.substr(start, end - start));
         start = end + 1;
      }
      return rtn;
   }

   std::string JoinDelimitedItems(std::vector<std::string> const &Items, char Delimiter)
   {
      std::string rtn;
      for(std::string const &item: Items)
      {
         rtn += item;
         rtn += Delimiter;
      }
      return rtn;
   }

   std::string GetDelimitedValue(std::string_view Name, std::string_view Text, char Delimiter)
   {
      std::vector<std::string> items = SplitDelimitedItems(Text, Delimiter);
      auto const it = FindItem(items, Name);
      // A found item has an "=", since the name test demands one. The cut is at the first, so
      // "a=b=c" has the value "b=c".
      return it == items.end() ? std::string() : it->substr(it->find('=') + 1);
   }

   void AddDelimitedValue(std::string_view Name, std::string_view Value, std::string &Text, char Delimiter)
   {
      std::vector<std::string> items = SplitDelimitedItems(Text, Delimiter);
      // Name and Value may be views into Text: they are copied or compared before Text is assigned
      // at the end.
      std::string item = std::string(Name) + "=" + std::string(Value);
      auto const it = FindItem(items, Name);
      if(it == items.end())
         items.push_back(std::move(item));
      else
         *it = std::move(item);
      Text = JoinDelimitedItems(items, Delimiter);
   }

   void RemoveDelimitedValue(std::string_view Name, std::string &Text, char Delimiter)
   {
      std::vector<std::string> items = SplitDelimitedItems(Text, Delimiter);
      auto const it = FindItem(items, Name);
      if(it != items.end())
         items.erase(it);
      Text = JoinDelimitedItems(items, Delimiter);
   }

   std::vector<std::string> ConnectionEntriesWithoutPassword(std::string_view text)
   {
      std::vector<std::string> entries = SplitDelimitedItems(text, ';');
      std::erase_if(entries, [](std::string const &entry) { return HoldsPassword(entry); });
      return entries;
   }
}
