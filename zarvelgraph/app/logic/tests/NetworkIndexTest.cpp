/*
 * Checks an index that finds networks, nodes and values in an XML tree by name and address. It has
 * to give the same answer as a walk through the tree in file order, while the tree is changed
 * behind it. The tests parse a small tree, look things up through value_of, then append, rename,
 * create or re-read elements and look again. A test makes a lookup before its change, so that the
 * index already exists when the tree moves on.
 */
#include "zarvelgraph/app/logic/NetworkIndex.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using ZarvelGraph::NetworkIndex;
using Qel::StrUni;
using Qel::Xml::Element;

namespace
{
   typedef Qel::SharedPtr<Element> Ptr;

   Ptr parse(std::string const &text)
   {
      Ptr rtn(new Element);
      std::istringstream in(text);
      rtn->input(in);
      return rtn;
   }

   // The value of a node value, "-" when there is none.
   std::string value_of(NetworkIndex &index, Ptr const &networks, char const *network, std::uint16_t address,
      char const *name)
   {
      // The last argument is false, so a miss leaves the tree as it is and gives an empty pointer
      // instead of creating the elements.
      auto const found = index.find_node_value(networks, network, address, name, false);
      return found.get_rep() == nullptr ? "-" : std::string(found->get_cdata_str().c_str());
   }

   // Holds near misses: another element with a matching name, a node whose address is no number, a
   // repeated node and network, a child that is not a value, and a network without a name. In each
   // case a careless lookup would return the wrong text.
   char const tree[] =
      "<networks>"
      "<other name=\"North\"><node address=\"1\"><value name=\"v\">other</value></node></other>"
      "<network name=\"North\">"
      "<node address=\"x\"><value name=\"v\">bad address</value></node>"
      "<node address=\"1\"><value name=\"v\">first</value><value name=\"V\">second</value></node>"
      "<node address=\"1\"><value name=\"v\">later node</value></node>"
      "<node address=\"2\"><thing name=\"v\">not a value</thing></node>"
      "</network>"
      "<network name=\"NORTH\"><node address=\"3\"><value name=\"v\">later network</value></node></network>"
      "<network><node address=\"4\"><value name=\"v\">no name</value></node></network>"
      "</networks>";
}

// The first match in the file, as a walk would find it, names compared
// without the case of a to z.
TEST(NetworkIndex, FindsWhatAWalkFinds)
{
   auto const networks = parse(tree);
   NetworkIndex index;
   struct Case
   {
      char const *network;
      std::uint16_t address;
      char const *name;
      char const *value;
   };
   // twice over: the second round comes from the index
   for(int round = 0; round < 2; ++round)
   {
      // Matching stops at the first network of a name: North with node 3 gives nothing, although
      // the later NORTH has one. An empty name does not match the network that lacks the
      // attribute.
      for(auto const &c: {Case{"north", 1, "V", "first"}, Case{"North", 3, "v", "-"}, Case{"North", 2, "v", "-"},
                          Case{"South", 1, "v", "-"}, Case{"North", 4, "v", "-"}, Case{"", 4, "v", "-"},
                          Case{"North", 1, "w", "-"}})
      {
         EXPECT_EQ(value_of(index, networks, c.network, c.address, c.name), c.value)
            << c.network << " " << c.address << " " << c.name << " round " << round;
      }
   }
   // The second child is expected because the first one, called other, is not a network.
   EXPECT_EQ(index.find_network(networks, StrUni(L"NoRtH")).get_rep(), std::next(networks->begin())->get_rep());
}

// Elements appended to the tree itself after the index was made are found.
TEST(NetworkIndex, SeesWhatIsAppendedToTheTree)
{
   auto const networks = parse(tree);
   NetworkIndex index;
   // This lookup builds the index and misses. The miss must not be remembered as final, or the
   // network appended next would stay hidden.
   ASSERT_EQ(value_of(index, networks, "East", 1, "v"), "-");
   auto east = networks->add_element(StrUni(L"network"));
   east->set_attr_str("East", StrUni(L"name"));
   auto node = east->add_element(StrUni(L"node"));
   node->set_attr_uint2(9, StrUni(L"address"));
   EXPECT_EQ(value_of(index, networks, "East", 9, "v"), "-");
   node->add_element(StrUni(L"value"))->set_attr_str("v", StrUni(L"name"));
   (*node->begin())->set_cdata_str("appended");
   EXPECT_EQ(value_of(index, networks, "EAST", 9, "V"), "appended");
   // Built apart and attached with add_child, which is a second way for a node to appear after its
   // network was looked up.
   auto const second = Ptr(new Element(StrUni(L"node")));
   second->set_attr_uint2(10, StrUni(L"address"));
   east->add_child(second);
   EXPECT_EQ(index.find_node(east, 10).get_rep(), second.get_rep());

   // what the index itself creates
   auto const created = index.find_node_value(networks, "West", 5, "w", true);
   ASSERT_NE(created.get_rep(), nullptr);
   EXPECT_EQ(index.find_node_value(networks, "west", 5, "W", false).get_rep(), created.get_rep());
   EXPECT_EQ(index.find_node_value(networks, "West", 5, "w", true).get_rep(), created.get_rep()) << "made once";
}

// A hit that was renamed away is looked up again; a rename into a key is seen
// after clear(); another tree in the same place is indexed afresh.
TEST(NetworkIndex, ChangesBehindTheIndex)
{
   auto const networks = parse(tree);
   NetworkIndex index;
   auto const north = index.find_network(networks, StrUni(L"North"));
   ASSERT_NE(north.get_rep(), nullptr);
   north->set_attr_str("South", StrUni(L"name"));
   // Node 3 is in the second network of that name, which becomes the first match once the other
   // has been renamed.
   EXPECT_EQ(value_of(index, networks, "North", 3, "v"), "later network") << "the next match";
   EXPECT_EQ(index.find_network(networks, StrUni(L"South")).get_rep(), north.get_rep());

   auto const later = index.find_network(networks, StrUni(L"North"));
   later->set_attr_str("East", StrUni(L"name"));
   north->set_attr_str("North", StrUni(L"name"));
   // Needed because the first network takes back a name for which the index may hold a hit. That
   // hit, the later network, has itself been renamed by now.
   index.clear();
   EXPECT_EQ(value_of(index, networks, "North", 1, "v"), "first");
   EXPECT_EQ(value_of(index, networks, "East", 3, "v"), "later network");

   std::istringstream other("<networks><network name=\"North\"><node address=\"1\"><value name=\"v\">new"
                            "</value></node></network></networks>");
   // Fills the same root element again, so its address is unchanged and cannot serve as the sign
   // that the tree is a different one.
   networks->input(other);
   EXPECT_EQ(value_of(index, networks, "North", 1, "v"), "new") << "the tree read again in place";
   EXPECT_EQ(value_of(index, parse(tree), "North", 1, "v"), "first") << "another tree";
}
