// A tree read from a document lives in an arena and is taken apart in place
// when released; whatever of it is kept or changed elsewhere must behave as
// an element made in code does. The sanitized run catches what is freed too
// early or never.
#include "core/IBuffStream.h"
#include "core/xml/Element.h"
#include "testsupport/ReaderInputs.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

using Qel::StrUni;
using Qel::Xml::Element;

namespace
{
   std::wstring wide(StrUni const &text)
   {
      return std::wstring(text.contents(), text.length());
   }

   std::string written(Element &element)
   {
      std::ostringstream out;
      element.output(out, false, 0, false, false);
      return out.str();
   }

   void read_into(Element &element, std::string const &text)
   {
      Qel::IBuffStream in(text.data(), text.size());
      element.input(in);
   }

   Element::value_type read(std::string const &text)
   {
      Element::value_type rtn(new Element);
      read_into(*rtn, text);
      return rtn;
   }

   Element::value_type child_at(Element &parent, std::size_t index)
   {
      auto it = parent.begin();
      std::advance(it, index);
      return *it;
   }

   std::string const document =
      "<root a=\"1\">"
      "<one x=\"y\">text one<deep k=\"v\">deep text</deep></one>"
      "<two>two &amp; more</two>"
      "<three><four><five f=\"5\">five</five></four></three>"
      "</root>";

   // A class of its own inside a read tree.
   class Marker: public Element
   {
   public:
      explicit Marker(int &gone_):
         Element(L"marker"),
         gone(gone_)
      { }
      ~Marker() override
      { ++gone; }

   private:
      int &gone;
   };
}

TEST(XmlReadTree, KeptPartsSurviveTheirTreeWhateverHoldsThemAndWhereverTheyAreReleased)
{
   struct Case
   {
      char const *what;
      std::vector<std::vector<std::size_t>> kept;
   };
   Case const cases[] = {
      { "a child", { { 0 } } },
      { "a grandchild", { { 0, 0 } } },
      { "a child and its own child", { { 2 }, { 2, 0, 0 } } },
      { "siblings", { { 0 }, { 1 }, { 2 } } },
   };
   for(Case const &c : cases)
   {
      std::vector<Element::value_type> kept;
      std::vector<std::string> expected;
      {
         Element::value_type root = read(document);
         for(auto const &path : c.kept)
         {
            Element::value_type at = root;
            for(std::size_t index : path)
               at = child_at(*at, index);
            kept.push_back(at);
            expected.push_back(written(*at));
         }
      }
      for(std::size_t i = 0; i < kept.size(); ++i)
      {
         EXPECT_EQ(written(*kept[i]), expected[i]) << c.what;
         // a part kept directly lost its parent; one kept inside another
         // kept part still has it
         bool const inside = i > 0 && c.kept[i].size() > c.kept[0].size();
         EXPECT_EQ(kept[i]->get_parent() == nullptr, !inside) << c.what;
      }
      // released on another thread, in reverse order
      std::thread([&kept] {
         while(!kept.empty())
            kept.pop_back();
      }).join();
   }
}

TEST(XmlReadTree, ChildrenAddedToAReadTreeAndReplacedThroughItsIteratorsGoWithIt)
{
   int gone = 0;
   Element::value_type outside(new Element(L"outside", L"from code"));
   {
      Element::value_type root = read(document);
      // a child made in code, one of a class of its own, and a read child
      // replaced by another in its place
      Element::value_type one = child_at(*root, 0);
      one->add_element(L"added", L"by hand")->set_attr_wstr(L"n", L"1");
      root->add_child(Element::value_type(new Marker(gone)));
      auto it = root->begin();
      ++it;
      *it = outside;
      Element::value_type other = read("<other><x/></other>");
      child_at(*root, 2)->add_child(other);
      EXPECT_EQ(written(*root),
         "<root a=\"1\"><one x=\"y\"><deep k=\"v\">deep text</deep><added n=\"1\">by hand</added></one>"
         "<outside>from code</outside><three><four><five f=\"5\">five</five></four><other><x /></other></three>"
         "<marker /></root>");
      EXPECT_EQ(gone, 0);
   }
   EXPECT_EQ(gone, 1);
   EXPECT_EQ(outside->get_parent(), nullptr);
   EXPECT_EQ(wide(outside->get_cdata_wstr()), L"from code");
}

TEST(XmlReadTree, ReadingAgainIntoAnyElementReplacesWhatItHeldAndKeepsWhatIsHeldElsewhere)
{
   Element::value_type root = read(document);
   Element::value_type three = child_at(*root, 2);
   Element::value_type five = child_at(*child_at(*three, 0), 0);
   // an element of a read tree reads a document of its own
   read_into(*three, "<three again=\"yes\"><six>6</six></three>");
   EXPECT_EQ(written(*three), "<three again=\"yes\"><six>6</six></three>");
   EXPECT_EQ(five->get_parent(), nullptr);
   EXPECT_EQ(written(*five), "<five f=\"5\">five</five>");
   EXPECT_EQ(three->get_parent(), root.get_rep());
   // the root reads again; the element that read on its own survives it
   read_into(*root, "<new/>");
   EXPECT_EQ(written(*root), "<new />");
   EXPECT_EQ(three->get_parent(), nullptr);
   EXPECT_EQ(written(*three), "<three again=\"yes\"><six>6</six></three>");
   root = Element::value_type();
   EXPECT_EQ(written(*child_at(*three, 0)), "<six>6</six>");
}

TEST(XmlReadTree, TheMapAndTheTextAskedForStayTheSameObjectsAcrossAReading)
{
   Element root;
   read_into(root, "<a x=\"1\">one</a>");
   Element::attributes_type const &attributes = root.get_attributes();
   StrUni const &text = root.get_cdata_wstr();
   ASSERT_EQ(attributes.size(), 1u);
   EXPECT_EQ(wide(text), L"one");
   read_into(root, "<b y=\"2\" z=\"3\">two &amp; three</b>");
   EXPECT_EQ(&root.get_attributes(), &attributes);
   EXPECT_EQ(&root.get_cdata_wstr(), &text);
   EXPECT_EQ(attributes.size(), 2u);
   EXPECT_EQ(wide(text), L"two & three");
   // and a fault part way leaves them as far as the reading got
   std::string const broken = "<c w=\"4\">four<";
   Qel::IBuffStream in(broken.data(), broken.size());
   EXPECT_ANY_THROW(root.input(in));
   EXPECT_EQ(&root.get_attributes(), &attributes);
   EXPECT_EQ(attributes.size(), 1u);
   EXPECT_EQ(wide(text), L"four");
}

TEST(XmlReadTree, ALargeTreeWithPartsKeptIsReleasedWithThemIntact)
{
   // many blocks, and kept parts spread over all of them
   std::string const text = testsupport::make_xml(400000, 3);
   std::vector<Element::value_type> kept;
   std::vector<std::string> expected;
   std::string whole;
   {
      Element::value_type root = read(text);
      whole = written(*root);
      std::size_t index = 0;
      for(auto const &device : *root)
      {
         if(index++ % 7 == 0)
         {
            kept.push_back(device);
            expected.push_back(written(*device));
         }
      }
      ASSERT_GT(kept.size(), 10u);
   }
   for(std::size_t i = 0; i < kept.size(); ++i)
      EXPECT_EQ(written(*kept[i]), expected[i]);
   // the same document again, attributes and text looked at, then written
   Element::value_type again = read(text);
   std::vector<Element const *> pending{ again.get_rep() };
   while(!pending.empty())
   {
      Element const *e = pending.back();
      pending.pop_back();
      e->get_attributes();
      e->get_cdata_wstr();
      for(auto const &child : *e)
         pending.push_back(child.get_rep());
   }
   EXPECT_TRUE(written(*again) == whole);
}
