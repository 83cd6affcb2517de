/*
 * Finds networks, nodes and values in an XML tree through maps filled as lookups need them. The
 * three find methods share look_up, which works on one Level for each parent element: it reads in
 * children added since the last call, searches the map and checks the hit against the tree.
 * find_node_value chains the three and can append what is missing. Node and value levels are kept
 * by the parent's address and dropped when another networks element is passed in.
 */
#include "zarvelgraph/app/logic/NetworkIndex.h"
#include "core/Trace.h"

#include <iterator>
#include <new>
#include <optional>

namespace ZarvelGraph
{
   using Qel::StrUni;
   using Qel::Xml::Element;

   namespace
   {
      StrUni const network_tag(L"network");
      StrUni const node_tag(L"node");
      StrUni const value_tag(L"value");
      StrUni const name_attribute(L"name");
      StrUni const address_attribute(L"address");

      // The key a child is found by, if it is one of the kind wanted.
      std::optional<StrUni> named(Element &child, StrUni const &tag)
      {
         if(child.get_name() != tag || !child.has_attribute(name_attribute))
            return std::nullopt;
         return child.attribute(name_attribute);
      }

      std::optional<std::uint16_t> addressed(Element &child)
      {
         if(child.get_name() != node_tag || !child.has_attribute(address_attribute))
            return std::nullopt;
         try
         {
            return child.get_attr_uint2(address_attribute);
         }
         catch(std::bad_alloc const &)
         {
            // Lack of memory says nothing about the address. Taken for an unreadable one, it would
            // leave a good node out of the index while still counting it as read.
            throw;
         }
         catch(std::exception const &e)
         {
            // a node whose address does not read is nobody's: passed over
            Qel::trace("ZarvelGraph: node element passed over: %s", e.what());
            return std::nullopt;
         }
      }
   }

   NetworkIndex::NetworkIndex() = default;

   NetworkIndex::~NetworkIndex() = default;

   template <typename Key, typename KeyOf>
   NetworkIndex::element_type NetworkIndex::look_up(
      Level<Key> &level, element_type const &parent, Key const &key, KeyOf key_of)
   {
      // A level just created has a null parent, so its first lookup counts as fresh. Fewer
      // children than were taken in means some were removed, and last may then point at one that
      // is gone.
      bool fresh = level.parent.get_rep() != parent.get_rep() || parent->size() < level.taken;
      for(int pass = 0; pass < 2; ++pass)
      {
         if(fresh)
         {
            level.parent = parent;
            level.taken = 0;
            level.first.clear();
         }
         if(parent->size() > level.taken)
         {
            // With 3 children taken and 5 present, reading resumes after the third and takes in
            // two.
            auto it = level.taken == 0 ? parent->begin() : std::next(level.last);
            for(; it != parent->end(); ++it)
            {
               // emplace leaves an existing key alone, which is what makes the first of several
               // equal children win.
               if(auto const child_key = key_of(**it))
                  level.first.emplace(*child_key, *it);
               // Moved on for children without a key too, or they would be read again at the next
               // lookup and taken would no longer match the position.
               level.last = it;
               ++level.taken;
            }
         }
         auto const found = level.first.find(key);
         if(found == level.first.end())
            return element_type();
         // just read from the tree: what a walk would find
         if(pass == 1)
            return found->second;
         Element &child = *found->second;
         auto const now = key_of(child);
         // Keys are compared by operator< in both directions, the same equality the map uses, so a
         // hit is not rejected for a difference the map ignores.
         if(child.get_parent() == parent.get_rep() && now && !(*now < key) && !(key < *now))
            return found->second;
         // changed behind the index: this level is read again once
         fresh = true;
      }
      return element_type();
   }

   NetworkIndex::element_type NetworkIndex::find_network(element_type const &networks, StrUni const &name)
   {
      if(networks.get_rep() == nullptr)
         return element_type();
      if(networks_level.parent.get_rep() != networks.get_rep())
      {
         // another tree: what was indexed under the old one is of no use
         node_levels.clear();
         value_levels.clear();
      }
      return look_up(networks_level, networks, name, [](Element &child) { return named(child, network_tag); });
   }

   NetworkIndex::element_type NetworkIndex::find_node(element_type const &network, std::uint16_t address)
   {
      if(network.get_rep() == nullptr)
         return element_type();
      return look_up(node_levels[network.get_rep()], network, address, addressed);
   }

   NetworkIndex::element_type NetworkIndex::find_value(element_type const &node, StrUni const &name)
   {
      if(node.get_rep() == nullptr)
         return element_type();
      return look_up(value_levels[node.get_rep()], node, name, [](Element &child) { return named(child, value_tag); });
   }

   NetworkIndex::element_type NetworkIndex::find_node_value(
      element_type const &networks, Qel::StrAsc const &network, std::uint16_t address, Qel::StrAsc const &name,
      bool create)
   {
      if(networks.get_rep() == nullptr)
         return element_type();
      StrUni const value_name(name);
      auto found_network = find_network(networks, StrUni(network));
      if(found_network.get_rep() == nullptr)
      {
         if(!create)
            return element_type();
         // The new element needs no entry in the index here: the parent's size has grown, and the
         // next lookup reads it in. The same holds for the node and the value below.
         found_network = networks->add_element(network_tag);
         found_network->set_attr_str(network, name_attribute);
      }
      auto found_node = find_node(found_network, address);
      if(found_node.get_rep() == nullptr)
      {
         if(!create)
            return element_type();
         found_node = found_network->add_element(node_tag);
         found_node->set_attr_uint2(address, address_attribute);
      }
      auto found_value = find_value(found_node, value_name);
      if(found_value.get_rep() == nullptr && create)
      {
         found_value = found_node->add_element(value_tag);
         found_value->set_attr_str(name, name_attribute);
      }
      return found_value;
   }

   void NetworkIndex::clear()
   {
      networks_level = Level<StrUni>();
      node_levels.clear();
      value_levels.clear();
   }
}
