#ifndef ZARVELGRAPH_APP_LOGIC_NETWORKINDEX_H
#define ZARVELGRAPH_APP_LOGIC_NETWORKINDEX_H

#include "core/SharedPtr.h"
#include "core/StrAsc.h"
#include "core/StrUni.h"
#include "core/xml/Element.h"

#include <cstddef>
#include <cstdint>
#include <map>

namespace ZarvelGraph
{
   // Lookups in the settings file's per-network tree (networks > network
   // name= > node address= > value name=) without a walk of the tree per
   // call. The tree stays the truth and may be changed directly: children
   // appended to it (the only way its elements gain children) are taken in at
   // the next lookup, and a hit that no longer sits under its parent with its
   // key sends that level to be indexed again. What goes unseen is an element
   // already in the tree renamed to another key: clear() after such an edit.
   // Names compare as StrUni does, ignoring the case of a to z; the first
   // match in the file wins, as a walk would find it. GUI thread only.
   class NetworkIndex
   {
   public:
      typedef Qel::SharedPtr<Qel::Xml::Element> element_type;

      NetworkIndex();
      ~NetworkIndex();
      NetworkIndex(NetworkIndex const &) = delete;
      NetworkIndex &operator=(NetworkIndex const &) = delete;

      // Null when there is none.
      element_type find_network(element_type const &networks, Qel::StrUni const &name);
      // A node whose address does not read never matches.
      element_type find_node(element_type const &network, std::uint16_t address);
      element_type find_value(element_type const &node, Qel::StrUni const &name);

      // The value element of the node in the network; with create, the
      // network, node and value are appended as far as they are missing.
      // Null when networks is null, or when absent and create is false.
      element_type find_node_value(
         element_type const &networks, Qel::StrAsc const &network, std::uint16_t address, Qel::StrAsc const &name,
         bool create);

      void clear();

   private:
      template <typename Key>
      struct Level
      {
         // held, so that the parent's address names no other element later
         element_type parent;
         std::size_t taken = 0;
         Qel::Xml::Element::iterator last;
         std::map<Key, element_type> first;
      };

      template <typename Key, typename KeyOf>
      static element_type look_up(Level<Key> &level, element_type const &parent, Key const &key, KeyOf key_of);

      Level<Qel::StrUni> networks_level;
      std::map<Qel::Xml::Element *, Level<std::uint16_t>> node_levels;
      std::map<Qel::Xml::Element *, Level<Qel::StrUni>> value_levels;
   };
}

#endif
