/*
 * Implements a tree node whose attributes and text may stay in the packed form a reading left
 * until something needs them as a map or a string. Some lookups search the packed form directly;
 * the rest unpack first, and the typed getters and setters convert between that text and numbers,
 * dates, hex or encoded passwords. Children are shared references, with a plain pointer back to
 * the parent that the namespace lookups climb. Releasing a tree uses one list per thread, to which
 * nested destructors hand their children instead of recursing.
 */
#include "core/xml/Element.h"

#include "core/Ascii.h"
#include "core/Base64.h"
#include "core/PasswordCoding.h"
#include "core/LgrDate.h"
#include "core/MsgExcept.h"
#include "core/Utf16.h"
#include "core/xml/IElementStream.h"
#include "core/xml/NumberText.h"
#include "core/xml/OAttributeStream.h"
#include "core/xml/OElementStream.h"
#include "core/xml/PackedAttributes.h"
#include "core/xml/PackedText.h"

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Qel
{
   namespace Xml
   {
      namespace
      {
         StrAsc utf8_of(StrUni const &text)
         {
            StrAsc rtn;
            text.to_utf8(rtn);
            return rtn;
         }

         // true, false, or throws what the caller gives
         bool parse_bool(StrUni const &text, char const *error)
         {
            // StrUni's == folds a to z, so "TRUE" is accepted too; an empty text matches nothing
            // and throws.
            if(text == L"true" || text == L"1")
               return true;
            if(text == L"false" || text == L"0")
               return false;
            throw std::invalid_argument(error);
         }

         // index of the first ':' or the length
         std::uint32_t colon_of(StrUni const &name)
         {
            return name.find(L":", 1, 0, true);
         }

         // "p:item" gives "item"; a name without a colon comes back whole.
         StrUni local_part(StrUni const &name)
         {
            std::uint32_t const colon = colon_of(name);
            if(colon >= name.length())
               return name;
            StrUni rtn;
            name.sub(rtn, colon + 1, name.length());
            return rtn;
         }

         wchar_t const stamp_format[] = L"%Y-%m-%dT%H:%M:%S%x";

         // 8-bit numbers pass through the 16-bit forms of the stream
         template <class T> struct stream_type { typedef T type; };
         template <> struct stream_type<std::int8_t> { typedef std::int16_t type; };
         template <> struct stream_type<std::uint8_t> { typedef std::uint16_t type; };
      }

      Element::Element(StrUni const &name_, StrUni const &cdata_):
         Element()
      {
         name = name_;
         // An empty text is not stored, so the element stays as the default constructor left it.
         if(cdata_.length() != 0)
            replaced_text() = cdata_;
      }

      namespace
      {
         // The children waiting in the release under way on this thread.
         thread_local Element::elements_type *releasing = nullptr;
      }

      Element::~Element()
      {
         // The children go first, because their list nodes may lie in the arena whose hold
         // release_own gives back.
         release_children();
         release_own();
      }

      void Element::release_own() noexcept
      {
         // Each pointer is nulled once its part is freed, so the element is left empty but valid,
         // unlike after release_taken_apart.
         if(attributes != nullptr)
         {
            free_part(attributes);
            attributes = nullptr;
         }
         if(cdata != nullptr)
         {
            free_part(cdata);
            cdata = nullptr;
         }
         // The packed forms are only forgotten here; they are not parts to be freed one by one.
         packed = nullptr;
         packed_text_length = 0;
         // what it holds of its arena went with its children (each block
         // holds the arena too)
         NodePool::Arena::release(owned, 1);
         owned = nullptr;
      }

      void Element::release_taken_apart() noexcept
      {
         // what it owns outside the arena, without writing to its block
         // what nobody reads again
         if(attributes != nullptr)
            free_part(attributes);
         if(cdata != nullptr)
            free_part(cdata);
         // An inline name owns nothing outside the element. A longer one must give up its buffer
         // here, since the element's own destructor will not run.
         if(!name.uses_inline_storage())
            name.~StrUni();
         NodePool::Arena::release(owned, 1);
      }

      void Element::release_children() noexcept
      {
         // A child held only here would release its own children in turn, one
         // stack frame per level; the outermost release takes them over
         // instead and releases a deep tree (as read from a file) in a loop.
         if(releasing != nullptr)
         {
            // Reached from a destructor that the loop below has set off. The splice takes constant
            // time and empties this list, so nothing recurses when the destructor goes on.
            releasing->splice(releasing->begin(), children);
            return;
         }
         if(children.empty())
            return;
         // what the destructors that run meanwhile hand over
         elements_type handed;
         // From here until the reset at the end, a nested release on this thread only hands over
         // its children.
         releasing = &handed;
         // the holds on arenas that blocks let go of go back at the end, so
         // that the nodes walked meanwhile stay where they are
         NodePool::Arena::Batch batch;
         // Depth first in the order a reading made them, which is the order
         // they lie in memory. A list whose nodes all come from an arena is
         // left where it lies once walked.
         struct Level
         {
            // May belong to a child already taken apart; the batch keeps its block readable until
            // the walk is over.
            elements_type *list;
            // The entry to handle next; those before it are done, but their nodes are still in the
            // list.
            iterator next;
            // True while the nodes of the list are known to come from an arena, so that the list
            // can be dropped without visiting them again.
            bool left;
         };
         // A fixed array, so that the walk needs no memory of its own, which a noexcept release
         // could not cope with failing to get. Deeper trees are still handled, by splicing.
         constexpr int most = 64;
         Level levels[most];
         int depth = 0;
         levels[0] = { &children, children.begin(), nodes_in_arena };
         while(depth >= 0)
         {
            Level &level = levels[depth];
            if(level.next == level.list->end())
            {
               // Making a new empty list over the old one forgets the nodes without touching them.
               // clear() destroys them one by one, which is needed as soon as one may have come
               // from outside the arena.
               if(level.left)
                  new(level.list) elements_type;
               else
                  level.list->clear();
               --depth;
               continue;
            }
            value_type &entry = *level.next;
            // Moved on before the entry is handled, so that the splices below can put children
            // between this entry and its next sibling.
            ++level.next;
            Element *const child = entry.get_rep();
            if(child != nullptr && child->in_arena)
            {
               NodePool::Arena::look_ahead(child);
               // A null result means that others still hold the child, and it then takes the
               // general path below.
               if(NodePool::Arena *const home = entry.release_in_arena())
               {
                  // nothing else holds it: taken apart where it lies, its
                  // destructor never runs and its block stays in the arena
                  child->release_taken_apart();
                  // Gives back the hold the child's block had. The batch puts this off, which is
                  // why child->children can still be read right after.
                  NodePool::Arena::release(home, 1);
                  if(child->children.empty())
                     continue;
                  // Going down a level leaves the siblings waiting in the level above. At depth 63
                  // there is no slot 64, so the other branch is taken.
                  if(depth + 1 < most)
                     levels[++depth] = { &child->children, child->children.begin(), child->nodes_in_arena };
                  else
                  {
                     // deeper than the levels kept: its children come next here
                     iterator const first = child->children.begin();
                     // The iterator was taken before the splice, which empties the child's list
                     // but keeps iterators to its nodes valid. The depth stays as it is however
                     // deep the tree goes on.
                     level.list->splice(level.next, child->children);
                     level.next = first;
                     // One list with nodes from elsewhere is enough to make the merged list need a
                     // clear().
                     level.left = level.left && child->nodes_in_arena;
                  }
                  continue;
               }
            }
            // a child kept elsewhere survives with a null parent
            if(child != nullptr)
               child->parent = nullptr;
            {
               // the reference goes; a destructor that runs hands over the
               // children of the one it releases
               value_type const gone(std::move(entry));
            }
            if(!handed.empty())
            {
               // the children of one that went come before its next sibling
               iterator const first = handed.begin();
               // Emptying handed here keeps it ready for the next destructor.
               level.list->splice(level.next, handed);
               level.next = first;
               // Nothing records where the handed nodes came from, so this list must be cleared
               // rather than dropped.
               level.left = false;
            }
         }
         // Reset only after the last child is gone. Left set, it would point to a local list that
         // no longer exists, and later releases would splice into it.
         releasing = nullptr;
      }

      // Moves the attributes from the packed form to the map, after which packed is null. It is
      // const because the content stays the same, yet it writes to the element, so two threads
      // reading one element need a lock between them.
      void Element::unpack() const
      {
         PackedAttributes *const taken = packed;
         packed = nullptr;
         attributes_type &map = attribute_map();
         try
         {
            StrUni name_, value;
            taken->for_each([&](PackedAttributes::Entry const &entry) {
               PackedAttributes::assign(name_, entry.name, entry.name_length);
               PackedAttributes::assign(value, entry.value, entry.value_length);
               // The hint at the end makes an insertion cheap when names come in map order. Both
               // strings are moved from and then filled anew for the next entry.
               map.emplace_hint(map.end(), std::move(name_), std::move(value));
            });
         }
         catch(...)
         {
            // Half a map would hide the attributes not yet copied, so it is emptied and the packed
            // form put back; a later call can start over.
            map.clear();
            packed = taken;
            throw;
         }
      }

      void Element::unpack_text() const
      {
         // Made even when there is no packed text, so that cdata is not null afterwards.
         StrUni *const made = make_part<StrUni>();
         if(packed_text_length != 0)
         {
            try
            {
               PackedText::append_to(*made, packed_text, packed_text_length);
            }
            catch(...)
            {
               free_part(made);
               throw;
            }
            // Reset only once the string is complete; if append_to throws, the packed text is
            // still in force.
            packed_text_length = 0;
         }
         cdata = made;
      }

      namespace
      {
         // Units as UTF-8, each encoded as StrUni::to_utf8 encodes it, in a
         // buffer of its own: on the stack for the short texts attributes
         // mostly are.
         class Utf8Text
         {
         public:
            template <class Unit>
            std::string_view encode(Unit const *units, std::uint32_t length)
            {
               // a unit of 16 bits takes three bytes at the most
               std::size_t const most = 3 * std::size_t(length);
               // Up to 85 units (3 * 85 = 255 bytes) fit in the 256 bytes of local; 86 could take
               // 258 and go to the heap. Either way the next call overwrites the result.
               char *const out = most <= sizeof(local) ? local : room(most);
               char *p = out;
               for(std::uint32_t i = 0; i < length; ++i)
               {
                  std::uint32_t const unit = static_cast<std::uint32_t>(units[i]);
                  if(unit < 0x80)
                     *p++ = static_cast<char>(unit);
                  else
                     p += encode_utf8_into(p, unit);
               }
               return std::string_view(out, static_cast<std::size_t>(p - out));
            }

            // Packed text as the units it stands for would be encoded: the
            // same bytes, but for a pair of surrogates, which the packed
            // form keeps as one four-byte sequence and the units' encoding
            // as two of three bytes.
            std::string_view as_units_encode(char const *packed_text, std::uint32_t count)
            {
               auto const *bytes = reinterpret_cast<unsigned char const *>(packed_text);
               bool four = false;
               // Only the lead byte of a four-byte sequence is 0xF0 or more, so looking at single
               // bytes is enough.
               for(std::uint32_t i = 0; i < count && !four; ++i)
                  four = bytes[i] >= 0xF0;
               // The packed bytes are passed on without a copy, so this view points into the
               // element's data and not into a buffer of this object.
               if(!four)
                  return std::string_view(packed_text, count);
               // F0 9F 98 80, for example, becomes the units D83D DE00, which are then encoded as
               // ED A0 BD ED B8 80.
               StrUni units;
               PackedText::append_to(units, packed_text, count);
               return encode(units.contents(), units.length());
            }

         private:
            char *room(std::size_t size)
            {
               // Grows only, and does not keep the old bytes, as encode writes from the start each
               // time.
               if(size > heap_size)
               {
                  heap.reset(new char[size]);
                  heap_size = size;
               }
               return heap.get();
            }

            char local[256];
            std::unique_ptr<char[]> heap;
            std::size_t heap_size = 0;
         };
      }

      void Element::visit_attributes(void (*visit)(void *, std::string_view, std::string_view), void *context) const
      {
         // Two buffers, because visit gets both views at once. A view lasts only until the next
         // attribute, so the visitor must copy what it wants to keep.
         Utf8Text name_text, value_text;
         if(packed == nullptr)
         {
            if(map_empty())
               return;
            // Comes in the order of the map, whereas packed attributes come in the order they were
            // read; a visitor cannot count on either.
            for(auto const &attr : *attributes)
               visit(context, name_text.encode(attr.first.contents(), attr.first.length()),
                  value_text.encode(attr.second.contents(), attr.second.length()));
            return;
         }
         // as read: the contract lets a repeated name come again, so no sort
         struct Pass
         {
            void (*visit)(void *, std::string_view, std::string_view);
            void *context;
            Utf8Text &name_text;
            Utf8Text &value_text;
         } pass{ visit, context, name_text, value_text };
         // The lambda captures nothing and gets its state through the pointer, so pass has to live
         // until the call returns.
         packed->for_each_read(
            [](void *pass_, PackedAttributes::Entry const &entry) {
               Pass &p = *static_cast<Pass *>(pass_);
               p.visit(p.context, p.name_text.as_units_encode(entry.name, entry.name_length),
                  p.value_text.as_units_encode(entry.value, entry.value_length));
            },
            &pass);
      }

      Element::value_type Element::add_element(StrUni const &name_, StrUni const &cdata_)
      {
         value_type rtn(new Element(name_, cdata_));
         children.push_back(rtn);
         // The new node may come from outside the arena, so release_children has to clear this
         // list instead of dropping it.
         nodes_in_arena = false;
         rtn->parent = this;
         return rtn;
      }

      Element::value_type Element::add_child(value_type child)
      {
         // Checked before the push, so that a null reference leaves the list unchanged.
         if(child.get_rep() == nullptr)
            throw SharedPtrException<Element>();
         children.push_back(child);
         nodes_in_arena = false;
         // A list that already holds the child keeps it; the parent pointer follows the latest
         // call.
         child->parent = this;
         return child;
      }

      // The index counts matches only, from zero: among children a, b, a, asking for "a" with
      // index 1 gives the third child, and index 2 gives end().
      Element::iterator Element::find(StrUni const &name_, std::uint32_t index, StrUni const &name_space)
      {
         std::uint32_t found = 0;
         for(auto it = children.begin(); it != children.end(); ++it)
         {
            Element &child = **it;
            // The prefix is worked out from each child, since a child may bind the namespace
            // itself.
            bool const matches = name_space.length() == 0 ?
               child.name == name_ :
               child.name == child.qualified_name(name_, name_space);
            if(matches && found++ == index)
               return it;
         }
         return children.end();
      }

      Element::value_type Element::find_elem(
         StrUni const &name_, std::uint32_t index, bool create, StrUni const &name_space)
      {
         std::uint32_t found = 0;
         for(auto &child : children)
         {
            bool const matches = name_space.length() == 0 ?
               child->name == name_ :
               child->name == child->qualified_name(name_, name_space);
            if(matches && found++ == index)
               return child;
         }
         if(!create)
            throw std::invalid_argument("Specified element does not exist");
         // Here the prefix comes from this element, as the child to be made has no declarations of
         // its own yet.
         StrUni const new_name(name_space.length() == 0 ? name_ : qualified_name(name_, name_space));
         value_type rtn;
         // Adds as many as are missing for the index to exist: with one match and index 3, i runs
         // over 1, 2 and 3, and the third new child is returned.
         for(std::uint32_t i = found; i <= index; ++i)
            rtn = add_element(new_name, StrUni());
         return rtn;
      }

      // Two texts that are both still packed are compared as they lie, without making a string for
      // either; once one side has a string, both go through text().
      bool Element::same_text(Element const &a, Element const &b)
      {
         // as StrUni's == compares: a to z folded
         if(a.cdata == nullptr && b.cdata == nullptr)
            return PackedText::compare_names(a.packed_text, a.packed_text_length, b.packed_text, b.packed_text_length) == 0;
         return a.text() == b.text();
      }

      bool Element::operator==(Element const &other) const
      {
         // depth first, in document order, without recursion
         std::vector<std::pair<Element const *, Element const *>> pending{ { this, &other } };
         while(!pending.empty())
         {
            Element const &a = *pending.back().first;
            Element const &b = *pending.back().second;
            pending.pop_back();
            // With equal sizes made sure here, the loops below need to test only a's end.
            if(!(a.name == b.name) ||
               a.unpacked().size() != b.unpacked().size() ||
               a.children.size() != b.children.size())
               return false;
            for(auto x = a.unpacked().begin(), y = b.unpacked().begin(); x != a.unpacked().end(); ++x, ++y)
            {
               if(!(x->second == y->second))
                  return false;
            }
            // The text of an element that has children does not count, so two that differ only
            // there compare equal.
            if(a.children.empty() && !same_text(a, b))
               return false;
            // Pushed from last to first, because the vector is used as a stack and the first child
            // has to come off it first.
            for(auto x = a.children.rbegin(), y = b.children.rbegin(); x != a.children.rend(); ++x, ++y)
               pending.emplace_back(&**x, &**y);
         }
         return true;
      }

      StrAsc Element::get_cdata_str() const
      {
         return utf8_of(text());
      }

      void Element::set_cdata_str(StrAsc const &text_)
      {
         replaced_text().set_utf8(text_);
      }

      // A missing attribute is added empty, so merely asking through this method changes the
      // element. Use has_attribute or get_attr_value to look without adding.
      StrUni &Element::attribute(StrUni const &name_, StrUni const &name_space)
      {
         if(name_space.length() == 0)
            return unpacked()[name_];
         return unpacked()[qualified_name(name_, name_space)];
      }

      bool Element::has_attribute(StrUni const &name_, StrUni const &name_space) const
      {
         // Without a namespace, the packed form can answer by itself and stays packed.
         if(name_space.length() == 0)
         {
            PackedAttributes::Entry entry;
            if(packed != nullptr)
               return packed->find(name_, entry);
            return !map_empty() && attributes->find(name_) != attributes->end();
         }
         // With a namespace, qualified_name searches the attributes of this element and then of
         // its parents, unpacking them on the way.
         return unpacked().find(qualified_name(name_, name_space)) != unpacked().end();
      }

      // Copies the value if the attribute is there; on false, value is left as the caller had it.
      bool Element::get_attr_value(StrUni const &name_, StrUni &value) const
      {
         if(packed != nullptr)
         {
            PackedAttributes::Entry entry;
            if(!packed->find(name_, entry))
               return false;
            PackedAttributes::assign(value, entry.value, entry.value_length);
            return true;
         }
         if(map_empty())
            return false;
         auto const it = attributes->find(name_);
         if(it == attributes->end())
            return false;
         value = it->second;
         return true;
      }

      Element::attr_iterator Element::find_attribute(StrUni const &name_, StrUni const &name_space)
      {
         if(name_space.length() == 0)
            return unpacked().find(name_);
         return unpacked().find(qualified_name(name_, name_space));
      }

      void Element::remove_attribute(StrUni const &name_, StrUni const &name_space)
      {
         attr_iterator it = find_attribute(name_, name_space);
         // Removing an attribute that is not there does nothing.
         if(it != unpacked().end())
            unpacked().erase(it);
      }

      void Element::set_attr_wstr(StrUni const &name_, StrUni const &value)
      {
         unpacked()[name_] = value;
      }

      template <class T>
      T Element::read_attr(StrUni const &name_, StrUni const &name_space)
      {
         // an absent attribute is added empty, as a stream over it did
         StrUni const &text = attribute(name_, name_space);
         T value = 0;
         if(read_number(text.c_str(), text.length(), value))
            return value;
         // An attribute that was added empty above stays in the map after the throw. The message
         // gives the name as the caller passed it, without a prefix found through name_space.
         throw attribute_error(name_);
      }

      MsgExcept Element::attribute_error(StrUni const &name_) const
      {
         StrAsc message("Failed to get attribute \"");
         message += utf8_of(name_);
         message += "\" from element \"";
         message += utf8_of(name);
         message += "\"";
         return MsgExcept(message.c_str());
      }

      template <class T>
      void Element::write_attr(T value, StrUni const &name_)
      {
         // This also creates a missing attribute, so it is in the map before the stream is opened
         // on it.
         attribute(name_).clear();
         OAttributeStream out(*this, name_);
         out << static_cast<typename stream_type<T>::type>(value);
      }

      template <class T>
      T Element::read_cdata() const
      {
         // The text is read through a stream here, while read_attr uses read_number, so a change
         // in what one accepts does not reach the other.
         typename stream_type<T>::type value = 0;
         IElementStream in(*this);
         in >> value;
         if(in.fail())
            throw MsgExcept("XML cdata extraction error");
         return static_cast<T>(value);
      }

      template <class T>
      void Element::write_cdata(T value)
      {
         replaced_text().clear();
         OElementStream out(*this);
         out << static_cast<typename stream_type<T>::type>(value);
      }

      StrAsc Element::get_attr_str(StrUni const &name_, StrUni const &name_space)
      {
         StrUni value;
         // The first try neither unpacks nor adds anything. Only a missing attribute or a given
         // namespace leads on to attribute().
         if(name_space.length() == 0 && get_attr_value(name_, value))
            return utf8_of(value);
         // A missing attribute thus gives an empty string and is in the map, empty, from then on.
         return utf8_of(attribute(name_, name_space));
      }

      bool Element::get_attr_bool(StrUni const &name_, StrUni const &name_space)
      {
         StrUni value;
         if(name_space.length() == 0 && get_attr_value(name_, value))
            return parse_bool(value, "Unable to interpret attribute as boolean");
         // A missing attribute is added empty and then throws, since an empty text is neither true
         // nor false.
         return parse_bool(attribute(name_, name_space), "Unable to interpret attribute as boolean");
      }

      std::int8_t Element::get_attr_int1(StrUni const &n, StrUni const &ns) { return read_attr<std::int8_t>(n, ns); }
      std::uint8_t Element::get_attr_uint1(StrUni const &n, StrUni const &ns) { return read_attr<std::uint8_t>(n, ns); }
      std::int16_t Element::get_attr_int2(StrUni const &n, StrUni const &ns) { return read_attr<std::int16_t>(n, ns); }
      std::uint16_t Element::get_attr_uint2(StrUni const &n, StrUni const &ns) { return read_attr<std::uint16_t>(n, ns); }
      std::int32_t Element::get_attr_int4(StrUni const &n, StrUni const &ns) { return read_attr<std::int32_t>(n, ns); }
      std::uint32_t Element::get_attr_uint4(StrUni const &n, StrUni const &ns) { return read_attr<std::uint32_t>(n, ns); }
      std::int64_t Element::get_attr_int8(StrUni const &n, StrUni const &ns) { return read_attr<std::int64_t>(n, ns); }
      float Element::get_attr_float(StrUni const &n, StrUni const &ns) { return read_attr<float>(n, ns); }
      double Element::get_attr_double(StrUni const &n, StrUni const &ns) { return read_attr<double>(n, ns); }

      void Element::set_attr_str(StrAsc const &value, StrUni const &name_)
      {
         attribute(name_).set_utf8(value);
      }

      void Element::set_attr_bool(bool value, StrUni const &name_)
      {
         attribute(name_) = value ? L"true" : L"false";
      }

      void Element::set_attr_int1(std::int8_t v, StrUni const &n) { write_attr(v, n); }
      void Element::set_attr_uint1(std::uint8_t v, StrUni const &n) { write_attr(v, n); }
      void Element::set_attr_int2(std::int16_t v, StrUni const &n) { write_attr(v, n); }
      void Element::set_attr_uint2(std::uint16_t v, StrUni const &n) { write_attr(v, n); }
      void Element::set_attr_int4(std::int32_t v, StrUni const &n) { write_attr(v, n); }
      void Element::set_attr_uint4(std::uint32_t v, StrUni const &n) { write_attr(v, n); }
      void Element::set_attr_int8(std::int64_t v, StrUni const &n) { write_attr(v, n); }
      void Element::set_attr_float(float v, StrUni const &n) { write_attr(v, n); }
      void Element::set_attr_double(double v, StrUni const &n) { write_attr(v, n); }

      bool Element::get_cdata_bool() const
      {
         return parse_bool(text(), "Cannot read cdata bool");
      }

      void Element::set_cdata_bool(bool value)
      {
         replaced_text() = value ? L"true" : L"false";
      }

      std::int8_t Element::get_cdata_int1() const { return read_cdata<std::int8_t>(); }
      std::uint8_t Element::get_cdata_uint1() const { return read_cdata<std::uint8_t>(); }
      std::int16_t Element::get_cdata_int2() const { return read_cdata<std::int16_t>(); }
      std::uint16_t Element::get_cdata_uint2() const { return read_cdata<std::uint16_t>(); }
      std::int32_t Element::get_cdata_int4() const { return read_cdata<std::int32_t>(); }
      std::uint32_t Element::get_cdata_uint4() const { return read_cdata<std::uint32_t>(); }
      std::int64_t Element::get_cdata_int8() const { return read_cdata<std::int64_t>(); }
      float Element::get_cdata_float() const { return read_cdata<float>(); }
      double Element::get_cdata_double() const { return read_cdata<double>(); }
      void Element::set_cdata_int1(std::int8_t v) { write_cdata(v); }
      void Element::set_cdata_uint1(std::uint8_t v) { write_cdata(v); }
      void Element::set_cdata_int2(std::int16_t v) { write_cdata(v); }
      void Element::set_cdata_uint2(std::uint16_t v) { write_cdata(v); }
      void Element::set_cdata_int4(std::int32_t v) { write_cdata(v); }
      void Element::set_cdata_uint4(std::uint32_t v) { write_cdata(v); }
      void Element::set_cdata_int8(std::int64_t v) { write_cdata(v); }
      void Element::set_cdata_float(float v) { write_cdata(v); }
      void Element::set_cdata_double(double v) { write_cdata(v); }

      LgrDate Element::get_attr_lgrdate(StrUni const &name_, StrUni const &name_space)
      {
         return LgrDate::from_str(get_attr_str(name_, name_space).c_str());
      }

      void Element::set_attr_lgrdate(LgrDate const &value, StrUni const &name_)
      {
         // Formatted in a local string first, so the attribute is not touched until the text is
         // complete. set_cdata_lgrdate formats in place, with the old text already gone.
         StrUni text;
         value.format(text, stamp_format);
         attribute(name_) = text;
      }

      LgrDate Element::get_cdata_lgrdate() const
      {
         return LgrDate::from_str(get_cdata_str().c_str());
      }

      void Element::set_cdata_lgrdate(LgrDate const &value)
      {
         StrUni &out = replaced_text();
         out.clear();
         value.format(out, stamp_format);
      }

      StrAsc Element::get_attr_encrypted(StrUni const &name_, StrUni const &name_space)
      {
         StrAsc rtn;
         // A missing attribute reaches the decoder as an empty text, and get_attr_str adds it to
         // the map.
         decode_password(rtn, get_attr_str(name_, name_space));
         return rtn;
      }

      void Element::set_attr_encrypted(StrUni const &value, StrUni const &name_)
      {
         StrAsc encoded;
         encode_password(encoded, value);
         attribute(name_).set_utf8(encoded);
      }

      StrAsc Element::get_cdata_encrypted() const
      {
         StrAsc rtn;
         decode_password(rtn, get_cdata_str());
         return rtn;
      }

      void Element::set_cdata_encrypted(StrUni const &value)
      {
         StrAsc encoded;
         encode_password(encoded, value);
         replaced_text().set_utf8(encoded);
      }

      void Element::set_cdata_base64(void const *bytes, std::uint32_t length)
      {
         // The encoder writes its output through the stream into this element's text, so the old
         // text has to go first.
         replaced_text().clear();
         OElementStream out(*this);
         base64_encode(out, bytes, length);
      }

      void Element::get_cdata_hex(StrBin &out) const
      {
         out.clear();
         StrUni const &content = text();
         std::uint32_t const len = content.length();
         wchar_t const *digits = content.contents();
         for(std::uint32_t i = 0; i < len; i += 2)
         {
            int const high = Ascii::hex_value(digits[i]);
            // With an odd number of digits the last pair has no low digit and gets -1: "4a6"
            // yields one byte and then throws on the lone 6.
            int const low = i + 1 < len ? Ascii::hex_value(digits[i + 1]) : -1;
            // By now out may hold the bytes of earlier pairs, so a caller that catches this must
            // not take it for a full result.
            if(high < 0 || low < 0)
               throw MsgExcept("Invalid binary content");
            // "4a" gives 4 * 16 + 10 = 74, which is 0x4A.
            out.append(static_cast<unsigned char>(high * 16 + low));
         }
      }

      void Element::set_cdata_hex(StrBin const &bytes)
      {
         StrUni &out = replaced_text();
         out.clear();
         for(std::uint32_t i = 0; i < bytes.length(); ++i)
         {
            unsigned char const b = bytes.contents()[i];
            // The high half goes first, as get_cdata_hex expects: 0x4A is written as "4a".
            out.append_char(static_cast<wchar_t>(Ascii::lower_hex_digits[b >> 4]));
            out.append_char(static_cast<wchar_t>(Ascii::lower_hex_digits[b & 0x0F]));
         }
      }

      StrUni Element::qualified_name(StrUni const &name_, StrUni const &name_space) const
      {
         StrUni rtn;
         if(name_space.length() != 0)
         {
            bool found = false;
            // Goes from this element up to the root, so the nearest binding of a namespace wins
            // over one further out.
            for(Element const *e = this; e != nullptr && !found; e = e->parent)
            {
               for(auto const &attr : e->unpacked())
               {
                  if(attr.second == name_space)
                  {
                     // The key "xmlns:p" yields the prefix "p:". A plain "xmlns" has no colon and
                     // leaves the prefix empty, which still counts as found.
                     std::uint32_t const colon = colon_of(attr.first);
                     if(colon < attr.first.length())
                     {
                        attr.first.sub(rtn, colon + 1, attr.first.length());
                        rtn.append_char(L':');
                     }
                     // Also ends the outer loop, which the break alone would not.
                     found = true;
                     break;
                  }
               }
            }
         }
         // A prefix already in name_ is replaced: "q:item" becomes "p:item" if the namespace is
         // bound to p, and just "item" if no namespace is given or no binding is found.
         rtn += local_part(name_);
         return rtn;
      }

      StrUni Element::get_namespace_uri(StrUni const &name_) const
      {
         StrUni key(L"xmlns");
         std::uint32_t const colon = colon_of(name_);
         // "p:item" is looked up as "xmlns:p", and "item" as "xmlns".
         if(colon < name_.length())
         {
            StrUni prefix;
            name_.sub(prefix, 0, colon);
            key.append_char(L':');
            key += prefix;
         }
         for(Element const *e = this; e != nullptr; e = e->parent)
         {
            auto it = e->unpacked().find(key);
            if(it != e->unpacked().end() && it->second.length() != 0)
               return it->second;
         }
         // Reached when no element up to the root gives a non-empty value for the key; this is no
         // error, so callers have to check the length.
         return StrUni();
      }
   }
}
