// Date texts in format layouts, day numbers and the other date helpers.
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "helpers.h"

namespace vostrin_test {
namespace {

int CurrentYear() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm.tm_year + 1900;
}

std::string Conv(const char* text, const char* in, const char* out) {
    char buf[128];
    return GblConvDate(text, in, out, buf);
}

TEST(Dates, DayNumbersAndYears) {
    EXPECT_EQ(GblAnioCompleto(77), 2077);
    EXPECT_EQ(GblAnioCompleto(78), 1978);
    EXPECT_EQ(GblAnioCompleto(0), 2000);
    const std::pair<const char*, long> days[] = {{"01/01/78", 1},
                                                 {"01/01/00", 8036},
                                                 {"29/02/00", 8095},
                                                 {"31/12/77", 36525},
                                                 {"15-MAR-99", GblDateAFecha("15/03/99")},
                                                 {"01/03/00", 8096}};
    for (auto& [text, n] : days) EXPECT_EQ(GblDateAFecha(text), n) << text;
    EXPECT_EQ(GblDaysFromDate("01/01/78"), 1);
    GblDateAFecha("15-XYZ-99");  // a month name outside the table still gives a number
    GblDateAFecha("");
    EXPECT_EQ(GblAnioBisiesto(1900), 0);
    EXPECT_EQ(GblAnioBisiesto(2000), 1);
    EXPECT_EQ(GblAnioBisiesto(2024), 1);
    EXPECT_EQ(GblAnioBisiesto(2026), 0);
    EXPECT_EQ(GblNroDeMes("DEC"), 11);
    EXPECT_EQ(GblNroDeMes("dec"), 12);
    EXPECT_EQ(GblConvDaySec(2), 172800);
}

TEST(Dates, FormatsAndParses) {
    GblDateRec r{14, 11, 2026, 3, 5, 9, 1, 0};
    char out[128];
    EXPECT_STREQ(GblStructToDate(&r, "DD-MM-YY HH24:MI:SS ME", out), "14-12-26 15:05:09 PM");
    EXPECT_STREQ(GblStructToDate(&r, "DDD DD MMM YYYY", out), "MON 14 DEC 2026");
    EXPECT_STREQ(GblStructToDate(&r, "HH", out), "03");
    r.weekday = 7;  // outside the day table
    r.month = 12;
    GblStructToDate(&r, "DDD MMM", out);
    EXPECT_EQ(std::strlen(out), 7u);

    GblDateRec p{};
    GblDateToStruct("14/12/2026 15:05:09", "DD/MM/YYYY HH24:MI:SS", &p);
    EXPECT_EQ(p.day, 14);
    EXPECT_EQ(p.month, 11);
    EXPECT_EQ(p.year, 2026);
    EXPECT_EQ(p.hour, 3);  // "HH24" keeps the hour below 12 with the afternoon flag
    EXPECT_EQ(p.pm, 1);
    EXPECT_EQ(p.minute, 5);
    EXPECT_EQ(p.second, 9);

    // "YY" takes the current century, the day number the 1978 pivot.
    int century = CurrentYear() / 100 * 100;
    GblDateToStruct("14/12/99", "DD/MM/YY", &p);
    EXPECT_EQ(p.year, century + 99);
    GblDateRec old{1, 0, 1999, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::string(GblStructToDate(&old, "YY", out)), std::to_string(1999 - century));

    EXPECT_EQ(Conv("15-MAR-2026", "DD-MMM-YYYY", "YYYYMMDD"), "20260315");
    EXPECT_EQ(Conv("03:15 PM", "HH:MI ME", "HH24MI"), "1515");
    // Positions must match: a one-digit day is not read as such.
    EXPECT_NE(Conv("1/2/2026", "DD/MM/YYYY", "YYYYMMDD"), "20260201");
}

TEST(Dates, VerifyCompareAndShift) {
    EXPECT_EQ(GblVerifyDate("31/02/2026", "DD/MM/YYYY"), 1);  // no month-length check
    EXPECT_EQ(GblVerifyDate("00/00/2026", "DD/MM/YYYY"), 1);  // today's day and month
    EXPECT_EQ(GblVerifyDate("32/01/2026", "DD/MM/YYYY"), 0);
    EXPECT_EQ(GblVerifyDate("01/13/2026", "DD/MM/YYYY"), 0);
    EXPECT_EQ(GblVerifyDate("01/01/2026 24:00", "DD/MM/YYYY HH:MI"), 0);

    EXPECT_EQ(GblDateDiff("14/12/2026", "14/12/2026", "DD/MM/YYYY"), 0);
    EXPECT_EQ(GblDateDiff("15/12/2026", "14/12/2026", "DD/MM/YYYY"), 1);
    EXPECT_EQ(GblDateDiff("14/12/2025", "14/12/2026", "DD/MM/YYYY"), -1);

    char t1[] = "28/02/2024 12:00:00";
    EXPECT_STREQ(GblAddSecDate(t1, "DD/MM/YYYY HH24:MI:SS", 86400), "29/02/2024 12:00:00");
    char t2[] = "01/03/2026 12:00:30";
    EXPECT_STREQ(GblSubSecDate(t2, "DD/MM/YYYY HH24:MI:SS", 86400 + 31), "28/02/2026 11:59:59");
    char t3[] = "31/02/2026 12:00:00";  // normalised by the calendar
    EXPECT_STREQ(GblAddSecDate(t3, "DD/MM/YYYY HH24:MI:SS", 0), "03/03/2026 12:00:00");
}

// A shifted date is formatted in a place of 256 bytes: a longer result is refused with
// a null pointer and the caller's text stays as it was.
TEST(Dates, AShiftedDateThatDoesNotFitIsRefused) {
    for (size_t barras : {100u, 245u, 246u, 400u}) {
        const std::string formato = "DD/MM/YYYY" + std::string(barras, '/');
        const std::string fecha = "28/02/2024" + std::string(barras, '/');
        const bool cabe = formato.size() < 256;
        for (auto* shift : {GblAddSecDate, GblSubSecDate}) {
            std::vector<char> texto(fecha.begin(), fecha.end());
            texto.push_back('\0');
            char* r = shift(texto.data(), formato.c_str(), 86400);
            if (cabe) {
                ASSERT_EQ(r, texto.data()) << barras;
                EXPECT_EQ(std::string(r, 10), shift == GblAddSecDate ? "29/02/2024" : "27/02/2024");
                EXPECT_EQ(std::strlen(r), formato.size());
            } else {
                EXPECT_EQ(r, nullptr) << barras;
                EXPECT_EQ(std::string(texto.data()), fecha) << barras;
            }
        }
    }
}

TEST(Dates, ClockPrefixesAndInternalDates) {
    char out[64];
    ASSERT_NE(GblGetDate("DD/MM/YYYY", out), nullptr);
    EXPECT_EQ(std::strlen(out), 10u);
    EXPECT_EQ(GblGetDate("", out), nullptr);
    char tm[32];
    GblGetTime(tm);
    EXPECT_EQ(std::strlen(tm), 25u);
    EXPECT_EQ(tm[24], '\n');
    char hms[16];
    EXPECT_EQ(std::strlen(GblLongToTime(0, hms)), 8u);
    char name[8];
    EXPECT_STREQ(GblGetDayName(6, name), "SUN");
    EXPECT_STREQ(GblGetDayName(7, name), "");

    const char* text = "OraToDate";
    EXPECT_EQ(GblStrStr(text, "Ora"), text + 3);
    EXPECT_EQ(GblStrStr(text, ""), text);
    EXPECT_EQ(GblStrStr("xOraToDate", "Ora"), nullptr);

    char d[8];
    ASSERT_NE(GblGetInternalDate("OraToDate('14/12/2026','DD/MM/YYYY')", d), nullptr);
    const unsigned char expected[8] = {120, 126, 12, 14, 1, 1, 1, 0};
    EXPECT_EQ(std::memcmp(d, expected, 8), 0);
    EXPECT_EQ(GblGetInternalDate("ToDate('14/12/2026','DD/MM/YYYY')", d), nullptr);
}

}  // namespace
}  // namespace vostrin_test
