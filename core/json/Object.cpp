/*
 * Keeps the members of a JSON object in the order they were added and finds them by a linear scan,
 * so the first of several equal names is the one found. Reading is a state machine: parse_from
 * handles braces, names, colons and commas, and leaves each value to read_held_value, which comes
 * back here for a nested object. The last character that a value's reader took decides the next
 * state. set_property stores the handle it is given, while clone copies the values themselves.
 */
#include "core/json/Object.h"

#include "core/json/MakeValue.h"
#include "core/json/ReadHelpers.h"

#include <memory>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace Qel
{
   namespace Json
   {
      using namespace ReadHelpers;

      Object::~Object()
      { clear(); }

      void Object::clear()
      {
         // Destroys the members one by one from the last to the first.
         while(!members.empty())
            members.pop_back();
      }

      namespace
      {
         // One template serves both find overloads, for const and other iterators; end comes back
         // when no name matches.
         template <class Iterator>
         Iterator find_member(Iterator begin, Iterator end, StrAsc const &name)
         {
            while(begin != end && !(begin->first == name))
               ++begin;
            return begin;
         }
      }

      Object::iterator Object::find(StrAsc const &name)
      { return find_member(members.begin(), members.end(), name); }

      Object::const_iterator Object::find(StrAsc const &name) const
      { return find_member(members.begin(), members.end(), name); }

      value_handle const &Object::get_property(StrAsc const &name) const
      {
         const_iterator const member = find(name);
         if(member == members.end())
            throw std::out_of_range("property does not exist");
         return member->second;
      }

      // Unlike the const overload, this one does not throw for a missing name: it appends a member
      // with a null handle and returns that, so a mere lookup can make the object grow.
      value_handle &Object::get_property(StrAsc const &name)
      {
         iterator member = find(name);
         if(member == members.end())
         {
            members.push_back(member_type(name, value_handle()));
            return members.back().second;
         }
         return member->second;
      }

      Object::iterator Object::set_property(StrAsc const &name, value_handle const &value, bool replace)
      {
         // Without replace there is no search, and a second member with the same name may be
         // added; find then still gives the older one.
         if(replace)
         {
            iterator member = find(name);
            if(member != members.end())
            {
               member->second = value;
               return member;
            }
         }
         // Appending to a deque invalidates iterators obtained earlier, but references to its
         // members stay valid.
         members.push_back(member_type(name, value));
         return members.end() - 1;
      }

      void Object::remove_property(StrAsc const &name)
      {
         // Just the first member with this name goes; a missing name is no error.
         iterator member = find(name);
         if(member != members.end())
            members.erase(member);
      }

      ValueBase *Object::clone() const
      {
         // The unique_ptr frees the partial copy if cloning a member throws.
         std::unique_ptr<Object> rtn(new Object);
         for(auto const &member : members)
            rtn->push_back(member_type(member.first, value_handle(member.second->clone())));
         return rtn.release();
      }

      void Object::format(std::ostream &out, bool indent, int level) const
      {
         out << '{';
         for(std::size_t i = 0; i < members.size(); ++i)
         {
            member_type const &member = members[i];
            // Members stand two spaces deeper than their object's braces: at level 0 they get two
            // spaces and the closing brace none, at level 1 four and two.
            if(indent)
               out << '\n' << std::string(2 * (level + 1), ' ');
            out << '"';
            out.write(member.first.c_str(), member.first.length());
            out << "\": ";
            // A member that get_property added and that was never filled has a null handle and is
            // written as null.
            if(member.second.get_rep() != nullptr)
               member.second->format(out, indent, level + 1);
            else
               out << "null";
            if(i + 1 < members.size())
               out << ',';
         }
         if(indent)
            out << '\n' << std::string(2 * level, ' ');
         out << '}';
      }

      char Object::parse(std::istream &in, char first, int *row, int *column)
      {
         Source source(in, row, column);
         return parse_from(source, first);
      }

      char Object::parse_from(Source &source, char first)
      {
         enum state_type
         {
            state_before,
            state_expect_name,
            state_expect_colon,
            state_expect_value,
            state_after_value
         };
         NestingGuard guard(source);
         // When read_held_value calls, the opening brace has already been taken and is passed as
         // first. Otherwise the brace is still to come, after optional spaces.
         state_type state = first == '{' ? state_expect_name : state_before;
         // The old members go before anything is read, so after a failure the object holds the
         // members completed so far and not its earlier contents.
         clear();
         // Each member is read in place, its name first; until its value
         // is read it is taken out again should the read fail.
         member_type *pending = nullptr;
         try
         {
            char c = first;
            while(true)
            {
               if(!source.next(c))
                  source.fail("premature end of object input");
               switch(state)
               {
               case state_before:
                  if(c == '{')
                     state = state_expect_name;
                  else if(!is_space(c))
                     source.fail("opening brace not found");
                  break;

               // This state follows the opening brace as well as each comma, so both an empty
               // object and a comma right before the closing brace are accepted.
               case state_expect_name:
                  if(c == '"')
                  {
                     // The member is appended without looking for an equal name, so duplicates in
                     // the text are all kept. From here until its value is in place, pending marks
                     // it as incomplete.
                     pending = &members.emplace_back(std::piecewise_construct, std::forward_as_tuple(),
                        std::forward_as_tuple(value_handle::unheld()));
                     // the place of the member after next is most likely
                     // right behind: have it on its way while this one is
                     // read (the tree is far larger than the caches)
                     prefetch_for_write(pending, 2 * sizeof(member_type));
                     prefetch_for_write(pending, 4 * sizeof(member_type));
                     if(members.size() == 1)
                        prefetch_for_write(pending, deque_block_bytes);
                     // A parse_exception from the name is replaced by this one message; the outer
                     // handler then removes the member.
                     try
                     {
                        read_quoted(source, pending->first);
                     }
                     catch(parse_exception const &)
                     {
                        source.fail("a value name was not terminated");
                     }
                     state = state_expect_colon;
                  }
                  else if(c == '}')
                     return c;
                  else if(!is_space(c))
                     source.fail("value name not found");
                  break;

               case state_expect_colon:
                  if(c == ':')
                     state = state_expect_value;
                  else if(!is_space(c))
                     source.fail(StrAsc("error before value: ") + pending->first);
                  break;

               case state_expect_value:
               {
                  if(is_space(c))
                     break;
                  // This test must come before read_held_value, which would hand an unknown
                  // character to the Number reader and lose the member's name from the message.
                  if(!opens_value(c))
                     source.fail(StrAsc("invalid value type for: ") + pending->first);
                  char last;
                  // a reference to a deque's element outlives appends
                  pending->second = read_held_value(source, c, last);
                  // The member is complete, so a later failure must not remove it.
                  pending = nullptr;
                  // In {"a":1,"b":2} the first number's reader takes the comma and the second's
                  // the closing brace, so neither may be waited for again. A nested object ends
                  // with its own brace, which must not close this one: in {"a":{}} the test of c
                  // sends the state on to wait for the second brace.
                  if(last == ',')
                     state = state_expect_name;
                  else if(last == '}' && c != '{')
                     return last;
                  else
                     state = state_after_value;
                  break;
               }

               case state_after_value:
                  if(c == ',')
                     state = state_expect_name;
                  else if(c == '}')
                     return c;
                  else if(!is_space(c))
                     source.fail("invalid post-value termination");
                  break;
               }
            }
         }
         catch(...)
         {
            // The incomplete member is the last one, since nothing is appended while it is pending
            // and nested objects fill their own members.
            if(pending != nullptr)
               members.pop_back();
            throw;
         }
      }
   }
}
