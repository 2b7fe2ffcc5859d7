// The days off of the Act on National Holidays: every one from 1970 to 2030
// against the shared corpus (skipped when it is not beside the project), the
// rule changes at their edges, and the equinox formula up to 9999.

#include "calendar/NationalHolidays.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;

std::string DateText(int year, unsigned month, unsigned day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", year, month, day);
    return text;
}

// Rows whose corpus name is not the calendar's. The one-off days of 2019
// carry the names their laws give them, and 体育の日 was renamed only from
// 2020. When a Sunday holiday's day off moves over the holidays after it,
// the calendar names it after the Sunday's holiday, as it does in 2020
// (2020-05-06 憲法記念日 振替休日); the corpus names it after the holiday
// just before it in the other years.
struct MappedRow {
    const char* date;
    const char* corpusName;
    const char* ourName;
};
constexpr MappedRow kMappedRows[] = {
    {"2008-05-06", "こどもの日 振替休日", "みどりの日 振替休日"},
    {"2009-05-06", "こどもの日 振替休日", "憲法記念日 振替休日"},
    {"2014-05-06", "こどもの日 振替休日", "みどりの日 振替休日"},
    {"2015-05-06", "こどもの日 振替休日", "憲法記念日 振替休日"},
    {"2019-05-01", "休日（祝日扱い）", "天皇の即位の日"},
    {"2019-10-14", "体育の日（スポーツの日）", "体育の日"},
    {"2019-10-22", "休日（祝日扱い）", "即位礼正殿の儀"},
    {"2025-05-06", "こどもの日 振替休日", "みどりの日 振替休日"},
    {"2026-05-06", "こどもの日 振替休日", "憲法記念日 振替休日"},
};

// The corpus calls a day between two holidays 休日; the calendar, 国民の休日.
std::string OurName(const std::string& date, const std::string& name) {
    for (const MappedRow& row : kMappedRows) {
        if (date == row.date && name == row.corpusName) return row.ourName;
    }
    return name == "休日" ? "国民の休日" : name;
}

// "YYYY-MM-DD<TAB>name" lines of year, as the corpus gives them (mapped).
std::vector<std::string> CorpusYear(const std::string& file, int year) {
    std::vector<std::string> rows;
    std::ifstream in(file);
    const std::string prefix = std::to_string(year) + "-";
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        if (line.rfind(prefix, 0) != 0 || tab == std::string::npos) continue;
        const std::string date = line.substr(0, tab);
        rows.push_back(date + "\t" + OurName(date, line.substr(tab + 1)));
    }
    return rows;
}

std::vector<std::string> ModuleYear(int year) {
    std::vector<std::string> rows;
    for (unsigned month = 1; month <= 12; ++month) {
        const MonthHolidayNames names = NationalHolidaysOfMonth(year, month);
        for (unsigned day = 1; day <= 31; ++day) {
            if (!names[day].empty()) rows.push_back(DateText(year, month, day) + "\t" + names[day]);
        }
    }
    return rows;
}

class CorpusYears : public testing::TestWithParam<int> {};

TEST_P(CorpusYears, GiveExactlyTheCorpusDaysAndNames) {
    const std::string file = std::string(ZV_CORPUS_DIR) + "/holidays-jp/holidays-1970-2030.tsv";
    if (!std::filesystem::is_regular_file(file)) GTEST_SKIP() << "no corpus at " << file;
    const std::vector<std::string> expected = CorpusYear(file, GetParam());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ModuleYear(GetParam()), expected);
}

INSTANTIATE_TEST_SUITE_P(Holidays, CorpusYears, testing::Range(1970, 2031));

struct DayCase {
    const char* name;
    int year;
    unsigned month, day;
    const char* holiday;  // empty: a working day
};

class RuleEdges : public testing::TestWithParam<DayCase> {};

TEST_P(RuleEdges, GiveTheLawsDayOff) {
    const DayCase& c = GetParam();
    EXPECT_EQ(NationalHolidayName(c.year, c.month, c.day), c.holiday);
    // The month's table says the same as the single day.
    if (c.month >= 1 && c.month <= 12 && c.day >= 1 && c.day <= 31 && c.year >= 1 && c.year <= 9999) {
        EXPECT_EQ(NationalHolidaysOfMonth(c.year, c.month)[c.day], c.holiday);
    }
}

const DayCase kRuleEdges[] = {
    {"BeforeTheLaw", 1948, 5, 5, ""},
    {"TheLawsFirstHoliday", 1948, 9, 23, "秋分の日"},
    {"FirstNewYear", 1949, 1, 1, "元日"},
    {"EmperorsBirthdayInAprilFirst", 1949, 4, 29, "天皇誕生日"},
    {"ComingOfAgeDayFixed", 1949, 1, 15, "成人の日"},
    {"ComingOfAgeDayFixedLast", 1999, 1, 15, "成人の日"},
    {"ComingOfAgeDayOnMondayFirst", 2000, 1, 10, "成人の日"},
    {"ComingOfAgeDayFixedDayGone", 2000, 1, 15, ""},
    {"FoundationDayNotYet", 1966, 2, 11, ""},
    {"FoundationDayFirst", 1967, 2, 11, "建国記念の日"},
    {"RespectForTheAgedFirst", 1966, 9, 15, "敬老の日"},
    {"RespectForTheAgedNotYet", 1965, 9, 15, ""},
    {"HealthAndSportsDayFirst", 1966, 10, 10, "体育の日"},
    {"CrownPrincesWedding", 1959, 4, 10, "結婚の儀"},
    {"NoSubstituteBeforeApril1973", 1973, 2, 12, ""},
    {"FirstSubstitute", 1973, 4, 30, "天皇誕生日 振替休日"},
    {"EmperorsBirthdayInAprilLast", 1988, 4, 29, "天皇誕生日"},
    {"FirstDayBetweenTwoHolidays", 1988, 5, 4, "国民の休日"},
    {"StateFuneral", 1989, 2, 24, "大喪の礼"},
    {"GreeneryDayInAprilFirst", 1989, 4, 29, "みどりの日"},
    {"EmperorsBirthdayInDecemberFirst", 1989, 12, 23, "天皇誕生日"},
    {"EnthronementCeremony", 1990, 11, 12, "即位礼正殿の儀"},
    {"SubstituteWinsOverTheBetweenRule", 1992, 5, 4, "憲法記念日 振替休日"},
    {"CrownPrincesWedding1993", 1993, 6, 9, "結婚の儀"},
    {"MarineDayNotYet", 1995, 7, 20, ""},
    {"MarineDayFixedFirst", 1996, 7, 20, "海の日"},
    {"BetweenRuleLeftSundaysOut", 1997, 5, 4, ""},
    {"HealthAndSportsDayFixedLast", 1999, 10, 11, "体育の日 振替休日"},
    {"HealthAndSportsDayOnMondayFirst", 2000, 10, 9, "体育の日"},
    {"MarineDayFixedLast", 2002, 7, 20, "海の日"},
    {"RespectForTheAgedFixedLast", 2002, 9, 16, "敬老の日 振替休日"},
    {"MarineDayOnMondayFirst", 2003, 7, 21, "海の日"},
    {"MarineDayFixedDayGone", 2003, 7, 20, ""},
    {"RespectForTheAgedOnMondayFirst", 2004, 9, 20, "敬老の日"},
    {"GreeneryDayInAprilLast", 2006, 4, 29, "みどりの日"},
    {"May4BetweenTwoHolidaysLast", 2006, 5, 4, "国民の休日"},
    {"ShowaDayFirst", 2007, 4, 30, "昭和の日 振替休日"},
    {"GreeneryDayInMayFirst", 2007, 5, 4, "みどりの日"},
    {"SubstituteOnTheNextFreeDayFirst", 2008, 5, 6, "みどりの日 振替休日"},
    {"BetweenInSeptember", 2009, 9, 22, "国民の休日"},
    {"MountainDayNotYet", 2015, 8, 11, ""},
    {"MountainDayFirst", 2016, 8, 11, "山の日"},
    {"EmperorsBirthdayInDecemberLast", 2018, 12, 24, "天皇誕生日 振替休日"},
    {"NoEmperorsBirthdayIn2019February", 2019, 2, 23, ""},
    {"NoEmperorsBirthdayIn2019December", 2019, 12, 23, ""},
    {"BetweenTheShowaDayAndTheEnthronement", 2019, 4, 30, "国民の休日"},
    {"EnthronementDay", 2019, 5, 1, "天皇の即位の日"},
    {"BetweenTheEnthronementAndConstitutionDay", 2019, 5, 2, "国民の休日"},
    {"EnthronementCeremony2019", 2019, 10, 22, "即位礼正殿の儀"},
    {"HealthAndSportsDayLast", 2019, 10, 14, "体育の日"},
    {"EmperorsBirthdayInFebruaryFirst", 2020, 2, 24, "天皇誕生日 振替休日"},
    {"MarineDayMovedIn2020", 2020, 7, 23, "海の日"},
    {"MarineDaysRuleDayIn2020", 2020, 7, 20, ""},
    {"SportsDayFirstMoved", 2020, 7, 24, "スポーツの日"},
    {"SportsDaysRuleDayIn2020", 2020, 10, 12, ""},
    {"MountainDayMovedIn2020", 2020, 8, 10, "山の日"},
    {"MountainDaysRuleDayIn2020", 2020, 8, 11, ""},
    {"MarineDayMovedIn2021", 2021, 7, 22, "海の日"},
    {"SportsDayMovedIn2021", 2021, 7, 23, "スポーツの日"},
    {"MountainDayMovedToASundayIn2021", 2021, 8, 8, "山の日"},
    {"ItsSubstitute", 2021, 8, 9, "山の日 振替休日"},
    {"SportsDaysRuleDayIn2021", 2021, 10, 11, ""},
    {"SportsDayOnMondayAfterTheMoves", 2022, 10, 10, "スポーツの日"},
    {"MarineDayOnMondayAfterTheMoves", 2022, 7, 18, "海の日"},
    {"AutumnalEquinox1951", 1951, 9, 24, "秋分の日"},
    {"VernalEquinox1960", 1960, 3, 20, "春分の日"},
    {"AutumnalEquinox1967", 1967, 9, 24, "秋分の日"},
    {"VernalEquinoxLastOfTheFirstFormula", 1979, 3, 21, "春分の日"},
    {"VernalEquinoxLastOfTheSecondFormula", 2099, 3, 20, "春分の日"},
    {"VernalEquinoxFirstOfTheThirdFormula", 2100, 3, 20, "春分の日"},
    {"AutumnalEquinox2107", 2107, 9, 24, "秋分の日"},
    {"VernalEquinoxLastOfTheThirdFormula", 2150, 3, 21, "春分の日"},
    {"AutumnalEquinoxLastOfTheThirdFormula", 2150, 9, 23, "秋分の日"},
    {"EquinoxOnRespectForTheAgedDay", 4076, 9, 21, "敬老の日・秋分の日"},
    {"FarFutureNewYear", 9999, 1, 1, "元日"},
    {"FarFutureLabourThanksgiving", 9999, 11, 23, "勤労感謝の日"},
    {"TheLastDayOfTheRange", 9999, 12, 31, ""},
    {"BeyondTheRange", 10000, 1, 1, ""},
    {"YearZero", 0, 1, 1, ""},
    {"NoSuchDay", 2023, 2, 29, ""},
    {"NoSuchMonth", 2024, 13, 1, ""},
    {"AMonthThatWrapsToJanuary", 2024, 257, 1, ""},
    {"ADayThatWrapsToTheFirst", 2024, 1, 257, ""},
    {"DayZero", 2024, 1, 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Holidays, RuleEdges, testing::ValuesIn(kRuleEdges), RowName{});

// Every rule of the law as it stands gives its day far beyond the corpus
// years (2500: 3 May a Monday, so no substitute day moves a name).
TEST(NationalHolidays, EveryRuleInForceStillGivesItsDayIn2500) {
    const struct {
        unsigned month, day;
        const char* name;
    } kDays[] = {
        {1, 1, "元日"},      {1, 11, "成人の日"},      {2, 11, "建国記念の日"}, {2, 23, "天皇誕生日"},
        {4, 29, "昭和の日"}, {5, 3, "憲法記念日"},     {5, 4, "みどりの日"},    {5, 5, "こどもの日"},
        {7, 19, "海の日"},   {8, 11, "山の日"},        {9, 20, "敬老の日"},     {10, 11, "スポーツの日"},
        {11, 3, "文化の日"}, {11, 23, "勤労感謝の日"},
    };
    for (const auto& d : kDays) EXPECT_EQ(NationalHolidayName(2500, d.month, d.day), d.name) << d.month << "/" << d.day;
}

// Every year from the law's start to 9999 keeps its equinox days within a
// few days of the astronomical ones, and the month's table names them.
TEST(EquinoxDays, StayNearTheEquinoxUpTo9999) {
    for (int year = 1948; year <= 9999; ++year) {
        const unsigned vernal = VernalEquinoxDay(year), autumnal = AutumnalEquinoxDay(year);
        ASSERT_GE(vernal, 17u) << year;
        ASSERT_LE(vernal, 22u) << year;
        ASSERT_GE(autumnal, 19u) << year;
        ASSERT_LE(autumnal, 24u) << year;
    }
    for (int year : {1979, 1980, 2099, 2100, 2150, 2151, 2200, 5000, 9999}) {
        EXPECT_EQ(NationalHolidaysOfMonth(year, 3)[VernalEquinoxDay(year)], "春分の日") << year;
        EXPECT_EQ(NationalHolidaysOfMonth(year, 9)[AutumnalEquinoxDay(year)], "秋分の日") << year;
    }
}

}  // namespace
}  // namespace zv::test
