/*
 * Checks reading, setting and removing name=value items in a delimited string such as a connection
 * string. Names match without regard to case but blanks count, and where a name occurs twice the
 * first item is the one used. Both changing functions edit the string in place and leave it with a
 * delimiter after its last item.
 */
#include "plotwell/datafiles/DelimitedValues.h"

#include <gtest/gtest.h>

namespace
{
   using namespace Plotwell;

   TEST(DelimitedValuesTest, GetFindsTheFirstNamedItem)
   {
      struct Case { char const *name; char const *text; char const *expected; };
      // An absent item and one with an empty value both read as an empty string, so a caller can't
      // tell them apart by the result.
      Case const cases[] = {
         {"Data Source", "Table;Data Source=x", "x"},        // the table name has no "=" and is no item
         {"data source", "Table;DATA SOURCE=x;Data Source=y;", "x"},
         {"Data Source", "Table; Data Source=x", ""},        // a leading blank does not match
         {"Data Source", "Table;Data Source =x", ""},
         {"Password", "Password=a=b;", "a=b"},               // the value is the rest after the first "="
         {"Password", "Password=;", ""},
         {"Password", "", ""},
         {"", "=v;", "v"},
         {"User ID", "User ID=ü;", "ü"},
      };
      for(Case const &c: cases)
         EXPECT_EQ(GetDelimitedValue(c.name, c.text, ';'), c.expected) << c.name << " in " << c.text;
   }

   TEST(DelimitedValuesTest, ChangesEndEveryItemWithTheDelimiter)
   {
      struct Case { bool add; char const *name; char const *value; char const *text; char const *expected; };
      // Adding replaces an item of the same name where it stands, with the new spelling of the
      // name, and appends only when there is none. Pieces without "=", such as the leading T, are
      // kept.
      Case const cases[] = {
         {false, "Password", "", "Data Source=a;Password=b", "Data Source=a;"},
         {false, "X", "", "A=1", "A=1;"},
         {false, "password", "", "Password=1;Password=2;", "Password=2;"}, // only the first goes
         {false, "X", "", "", ""},
         {false, "X", "", "a;;b", "a;;b;"},                 // empty items in the middle stay
         {false, "X", "", "a;;", "a;;"},                    // only the last empty piece is dropped
         {true, "User ID", "u", "T;Data Source=a", "T;Data Source=a;User ID=u;"},
         {true, "user id", "v", "T;User ID=u;Password=p", "T;user id=v;Password=p;"},
         {true, "Password", "", "", "Password=;"},
      };
      for(Case const &c: cases)
      {
         // The functions change their argument, so each case works on its own copy of the literal.
         std::string text = c.text;
         if(c.add)
            AddDelimitedValue(c.name, c.value, text, ';');
         else
            RemoveDelimitedValue(c.name, text, ';');
         EXPECT_EQ(text, c.expected) << (c.add ? "add " : "remove ") << c.name << " in " << c.text;
      }
   }

   TEST(DelimitedValuesTest, OtherDelimiters)
   {
      std::string text = "a=1,b=2";
      // The name matches "b" despite its case, so the second item is replaced and no third one is
      // added.
      AddDelimitedValue("B", "3", text, ',');
      EXPECT_EQ(text, "a=1,B=3,");
      EXPECT_EQ(GetDelimitedValue("a", text, ','), "1");
   }
}
