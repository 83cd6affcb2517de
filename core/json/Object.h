#ifndef CORE_JSON_OBJECT_H
#define CORE_JSON_OBJECT_H

#include "core/NodePool.h"
#include "core/json/ValueBase.h"

#include <deque>
#include <utility>

namespace Qel
{
   namespace Json
   {
      // Members in insertion order. Names need not be unique; lookups take
      // the first member whose name matches without regard to case.
      class Object: public ValueBase
      {
      public:
         using member_type = std::pair<StrAsc, value_handle>;
         // deque blocks come from NodePool: a document has one per object
         using members_type = std::deque<member_type, NodeAllocator<member_type>>;
         using iterator = members_type::iterator;
         using const_iterator = members_type::const_iterator;

         Object()
         { }
         ~Object() override;

         iterator begin()
         { return members.begin(); }
         iterator end()
         { return members.end(); }
         const_iterator begin() const
         { return members.begin(); }
         const_iterator end() const
         { return members.end(); }
         std::size_t size() const
         { return members.size(); }
         bool empty() const
         { return members.empty(); }

         iterator find(StrAsc const &name);
         const_iterator find(StrAsc const &name) const;

         // Throws std::out_of_range "property does not exist".
         value_handle const &get_property(StrAsc const &name) const;
         // Appends a member with a null value when none matches.
         value_handle &get_property(StrAsc const &name);

         // With replace set, the first matching member gets the value and keeps
         // its place and stored name; otherwise a member is appended.
         iterator set_property(StrAsc const &name, value_handle const &value, bool replace = true);
         void push_back(member_type const &member)
         { members.push_back(member); }
         // Erases the first matching member, if any.
         void remove_property(StrAsc const &name);
         // Releases the members from the last to the first.
         void clear();

         // Throws SharedPtrException<ValueBase> for a member with a null value.
         ValueBase *clone() const override;
         value_type get_type() const override
         { return value_object; }
         // Names are written as stored, without escapes.
         void format(std::ostream &out, bool indent = false, int level = 0) const override;
         char parse(std::istream &in, char first, int *row, int *column) override;
         // The same within a document whose source is already open.
         char parse_from(ReadHelpers::Source &source, char first);

      private:
         members_type members;
      };
   }
}

#endif
