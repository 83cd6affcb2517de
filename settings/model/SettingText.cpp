// The text form of a setting: the components' own texts framed by their
// prefixes and postfixes, with separators between components and levels.
#include "settings/model/Setting.h"

#include "core/Ascii.h"
#include "core/IBuffStream.h"
#include "core/MsgExcept.h"
#include "core/PositionalFormat.h"

#include <istream>
#include <locale>
#include <ostream>
#include <sstream>

namespace Qel::Prydon
{
   namespace
   {
      // The postfix, or a line feed where a level of several components
      // would otherwise run its values together.
      StrAsc effective_postfix(SettingComp::CompBase const &comp, std::uint32_t comps_per_level)
      {
         // Both format and input ask here, so a line feed written in place of a missing postfix is
         // also what input looks for. With one component per level an empty postfix stays empty,
         // and input then lets the component read straight from the stream.
         StrAsc const &postfix = comp.get_format_postfix();
         if(postfix.length() == 0 && comps_per_level > 1)
            return StrAsc("\n");
         return postfix;
      }

      bool ends_with_no_case(StrAsc const &text, StrAsc const &tail)
      {
         // Keeps the subtraction below from wrapping round, as start is unsigned.
         if(tail.length() > text.length())
            return false;
         std::uint32_t const start = text.length() - tail.length();
         for(std::uint32_t i = 0; i < tail.length(); ++i)
         {
            if(Ascii::to_upper(text[start + i]) != Ascii::to_upper(tail[i]))
               return false;
         }
         return true;
      }

      // The message is built before the throw, so callers may pass c_str() of temporaries or of a
      // local buffer.
      [[noreturn]] void throw_text(std::uint32_t id, std::initializer_list<char const *> args)
      { throw MsgExcept(format_positional(Setting::get_string(id), args)); }
   }

   // Writes the components in list order; a change of repeat level between neighbours gives a line
   // feed for display and a space otherwise. With one component per level, no prefix or postfix
   // and the values 5, 6 and 7, the text is "5 6 7", or one value a line for display.
   void Setting::format(std::ostream &out, bool for_display) const
   {
      std::uint32_t const n = comps_per_level();
      // The classic locale keeps digit grouping and local decimal signs out of the text. The
      // caller's locale is put back at the end.
      std::locale const old_locale = out.imbue(std::locale::classic());
      SettingComp::CompBase const *previous = nullptr;
      for(auto const &comp: comps)
      {
         StrAsc const postfix = effective_postfix(*comp, n);
         bool separated = false;
         if(previous != nullptr && previous->get_repeat_level() != comp->get_repeat_level())
         {
            out << (for_display ? '\n' : ' ');
            separated = true;
         }
         // A prefix parts a value from the one before it, so a space is written only when there is
         // no prefix and no level separator has just gone out.
         StrAsc const &prefix = comp->get_format_prefix();
         if(prefix.length() != 0)
            out << prefix;
         else if(previous != nullptr && !separated)
            out << ' ';
         comp->format(out, for_display);
         if(postfix.length() != 0)
            out << postfix;
         previous = comp.get_rep();
      }
      out.imbue(old_locale);
   }

   // Rebuilds the component list level by level: make_level supplies the components, each takes
   // its prefix, then its value up to the postfix, and joins comps only once the value was read.
   // An exception that leaves this method has first brought the old list back.
   void Setting::input(std::istream &in, bool for_display)
   {
      // The text goes into the components from make_level and not into the old ones, so keeping
      // the old list is enough to undo a failed input.
      comps_type const saved(comps);
      comps.clear();
      std::uint32_t const n = comps_per_level();
      // nothing to parse into: the text would never be taken
      if(n == 0)
         return;
      try
      {
         std::uint32_t const repeat_count = desc->get_repeat_count();
         std::uint32_t level = 0;
         bool done = false;
         StrAsc collected;
         while(in.good() && !done)
         {
            comps_type queue;
            make_level(queue, level, desc->get_read_only());
            bool first_of_level = true;
            // Set where running out of text is accepted: both loops then stop without an error.
            bool quiet_end = false;
            // a component type that takes nothing would repeat levels to
            // no end; a level must take at least one character
            std::istream::pos_type const level_start = in.tellg();
            while(in.good() && !queue.empty() && !done)
            {
               value_type comp = queue.front();
               queue.pop_front();
               StrAsc const &prefix = comp->get_format_prefix();
               StrAsc const postfix = effective_postfix(*comp, n);
               bool prefix_matched = false;
               for(std::uint32_t i = 0; i < prefix.length() && !quiet_end; ++i)
               {
                  while(true)
                  {
                     int const c = in.get();
                     if(!in)
                     {
                        if(first_of_level)
                        {
                           quiet_end = true;
                           break;
                        }
                        throw_text(strid_expected_prefix, { prefix.c_str(), comp->get_name().c_str() });
                     }
                     // Tried before the space test, so that a prefix which itself starts with a
                     // space can match. Spaces are skipped only until the first prefix character
                     // has matched: with the prefix "ab", "  ab" passes and "a b" throws.
                     if(char(c) == prefix[i])
                     {
                        prefix_matched = true;
                        break;
                     }
                     if(!prefix_matched && Ascii::is_space(c))
                        continue;
                     // The message argument must be a terminated string, hence the second, zero
                     // character.
                     char const found[2] = { char(c), 0 };
                     throw_text(strid_invalid_prefix_char, { found, comp->get_name().c_str() });
                  }
               }
               if(quiet_end)
                  break;
               if(postfix.length() != 0)
               {
                  collected = "";
                  while(true)
                  {
                     int const c = in.get();
                     if(!in)
                     {
                        // the last value of a level may end with the text
                        if(queue.empty())
                           break;
                        if(first_of_level || prefix_matched)
                        {
                           quiet_end = true;
                           break;
                        }
                        throw_text(strid_expected_postfix, { postfix.c_str(), comp->get_name().c_str() });
                     }
                     collected += char(c);
                     if(ends_with_no_case(collected, postfix))
                     {
                        // Drops the postfix, so that the component sees the bare value: "12 MS"
                        // ended by the postfix " ms" is cut at 5 - 3 = 2, which leaves "12".
                        collected.cut(collected.length() - postfix.length());
                        break;
                     }
                  }
                  if(quiet_end)
                     break;
               }
               bool parse_failed = false;
               try
               {
                  if(postfix.length() != 0)
                  {
                     // A stream over the collected characters alone keeps the component from
                     // reading into the text of the next one.
                     IBuffStream value(collected.c_str(), collected.length());
                     comp->input(value, for_display);
                  }
                  else
                     comp->input(in, for_display);
               }
               catch(std::exception const &)
               {
                  // a text whose first value cannot be taken leaves the
                  // setting empty, without an error
                  if(!comps.empty() || collected.length() != 0)
                     throw;
                  done = true;
                  parse_failed = true;
               }
               if(!parse_failed)
               {
                  // format finds the border between levels by this number, so each component that
                  // is kept must carry it.
                  comp->set_repeat_level(level);
                  comps.push_back(comp);
                  first_of_level = false;
               }
               // A setting with a single level is finished once its queue is empty, and text after
               // that stays unread in the stream. With several levels, the end of the text
               // decides.
               if(repeat_count > 1 && !done)
               {
                  if(!queue.empty())
                     continue;
                  // Tested before level is raised, so a text that ends with the last allowed level
                  // is accepted. With repeat_count 3, text after the third level raises level to
                  // 3, and 3 >= 3 throws.
                  if(in.peek() == std::istream::traits_type::eof())
                     done = true;
                  else
                  {
                     if(level_start != std::istream::pos_type(-1) && in.tellg() == level_start)
                        done = true;
                     else if(++level >= repeat_count)
                        throw_text(strid_too_many_values, { desc->get_name().c_str() });
                  }
               }
               else if(queue.empty())
                  done = true;
            }
            // Also reached when the text ended quietly or gave no value, because the old
            // components are gone by then.
            changed = true;
            if(quiet_end)
               break;
         }
      }
      catch(std::exception const &)
      {
         comps = saved;
         throw;
      }
   }

   void Setting::input_text(StrAsc const &text, bool for_display)
   {
      IBuffStream in(text.c_str(), text.length());
      input(in, for_display);
   }

   // Reads the description's default in its plain form, not the display form. False means that
   // there is no default text or that it could not be read; the setting then keeps its former
   // components and no standard exception reaches the caller.
   bool Setting::set_to_default()
   {
      StrAsc const &text = desc->get_default_value();
      if(text.length() == 0)
         return false;
      comps_type const saved(comps);
      try
      {
         input_text(text, false);
         return true;
      }
      catch(std::exception const &)
      {
         comps = saved;
         return false;
      }
   }

   // Unlike input, this writes into a component already held and leaves the list as it is. No
   // prefix or postfix is consumed here, so the stream must stand at the value itself.
   void Setting::input_comp_at(std::istream &in, std::uint32_t index, bool for_display, std::uint32_t level)
   {
      auto it = find_comp(index, level);
      if(it == comps.end())
         throw MsgExcept(get_string(strid_invalid_comp_name));
      (*it)->input(in, for_display);
   }
}
