/*
 * Checks how a strftime format is reduced to one digit: '0' for month first, '1' for day first,
 * '2' for year first. It then checks the user's own order under chosen locales.
 */
#include "platform/DateOrder.h"

#include "testsupport/EnvGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(DateOrder, FirstOfMonthDayOrYearDecides)
{
   struct Case { char const *format; char expected; };
   Case const cases[] = {
      { "%m/%d/%y", '0' }, { "%D", '0' }, { "%b %e %Y", '0' },
      { "%d.%m.%Y", '1' }, { "%e/%m/%Y", '1' }, { "%-d/%-m/%Y", '1' },
      { "%Y-%m-%d", '2' }, { "%F", '2' }, { "%y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", '2' },
      { "", '0' }, { "%", '0' }, { "plain", '0' },
   };
   // "%-d/%-m/%Y" gives '1' only if the "-" flag is skipped; formats without a date field, even a
   // lone "%", give '0'.
   for(auto const &c : cases)
      EXPECT_EQ(platform::date_order_of(c.format), c.expected) << c.format;
}

TEST(DateOrder, ClassicLocaleIsMonthFirst)
{
   {
      testsupport::LocaleGuard classic("C");
      EXPECT_EQ(platform::user_date_order(), '0');
   }
   // a locale the C library does not have falls back to the classic one
   testsupport::LocaleGuard missing("xx_NOWHERE.UTF-8");
   EXPECT_EQ(platform::user_date_order(), '0');
}
