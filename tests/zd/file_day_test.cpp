// File days: zdFileDay gives every text the serial day and result of the day
// lookup, whether it reads a plain date of the horizon by its distance from
// the first day or goes through the lookup (always the case while the day
// lookups are traced).
#include <string>
#include <vector>

#include "zd/zdrdsub.h"
#include "zdworld.h"

namespace {

class FileDays : public World {
 protected:
  struct Day {
    int rc = 0;
    int td = 0;
    int chks = 0;  // CHK lines written
  };
  // The file day of text with each default, read plainly and through the
  // traced lookup: the same result, day and CHKs.
  void expect_same_as_lookup(const std::string& text) {
    for (int deftd : {-1, 0, kEnd}) {
      Day plain, traced;
      int chks = zvrn_chkcount();
      plain.rc = zdFileDay(g, text.c_str(), &plain.td, deftd);
      plain.chks = zvrn_chkcount() - chks;
      DBGFLAG[101] = 1;
      chks = zvrn_chkcount();
      traced.rc = zdFileDay(g, text.c_str(), &traced.td, deftd);
      traced.chks = zvrn_chkcount() - chks;
      DBGFLAG[101] = 0;
      EXPECT_EQ(plain.rc, traced.rc) << '"' << text << "\" default " << deftd;
      EXPECT_EQ(plain.td, traced.td) << '"' << text << "\" default " << deftd;
      EXPECT_EQ(plain.chks, traced.chks) << '"' << text << "\" default " << deftd;
    }
  }
};

TEST_F(FileDays, EveryDayOfTheHorizonIsItsSerialDay) {
  for (int td = 0; td <= kEnd; ++td) {
    int got = -9;
    ASSERT_EQ(zdFileDay(g, g.cal[td].text, &got, -1), 0) << g.cal[td].text;
    ASSERT_EQ(got, td) << g.cal[td].text;
  }
  EXPECT_EQ(day(2025, 1, 6), kToday);
}

TEST_F(FileDays, AnyTextGivesWhatTheLookupGives) {
  std::vector<std::string> texts = {
      "20241206", "20241207",  "20241208",  "20241231", "20250101",  "20250228",   "20250229",
      "20250230", "20250301",  "20250504",  "20250505", "20250506",  "20251231",   "20240229",
      "20250000", "20250132",  "20251301",  "20250010", "00000101",  "99991231",   "22001231",
      "22010101", "2025011",   "202501101", "2025011x", " 20250110", "2025-01-10", "",
      "+2025011", "20250110 ", "x",         "20241131", "20240931",  "20250931",   "20250431",
      "20250532", "20991231",  "21000229",  "20241207x"};
  for (int td = 0; td <= kEnd; td += 7) texts.push_back(g.cal[td].text);
  for (const std::string& text : texts) expect_same_as_lookup(text);
}

}  // namespace
