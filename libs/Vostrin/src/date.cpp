// Date texts in layouts described by format strings ("DD/MM/YYYY", "HH24:MI:SS"), the
// day number counted from 1978 and other date helpers.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "internal.h"

namespace {

constexpr int kEpochYear = 1978;
// The room GblAddSecDate and GblSubSecDate give their result, its NUL included.
constexpr size_t kShiftPlace = 256;
const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* const kDays[7] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
// Days before each month in a common year; the 13th entry serves a month name that
// is not in the table.
const int kDaysBefore[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

struct Item {
    bool sep;
    char ch;           // the separator
    std::string text;  // the token, letters and digits
    size_t letters;    // characters of the date text it takes
};

std::vector<Item> Tokenize(const char* format) {
    std::vector<Item> items;
    if (format == nullptr) return items;
    size_t i = 0;
    while (format[i] != '\0') {
        char c = format[i];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            items.push_back({true, c, {}, 0});
            ++i;
            continue;
        }
        size_t j = i;
        while (format[j] == c) ++j;
        if (c == 'M' && (format[j] == 'I' || format[j] == 'E')) ++j;
        size_t letters = j - i;
        while (std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
        items.push_back({false, 0, std::string(format + i, j - i), letters});
        i = j;
    }
    return items;
}

std::tm LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
}

int Century() {
    return (LocalNow().tm_year + 1900) / 100 * 100;
}

int Index(const char* const* table, int n, const std::string& name) {
    for (int i = 0; i < n; ++i)
        if (name == table[i]) return i;
    return n;
}

void Apply(const std::string& tok, const std::string& piece, GblDateRec* r) {
    int v = std::atoi(piece.c_str());
    if (tok == "DD") {
        r->day = v;
    } else if (tok == "DDD") {
        r->weekday = Index(kDays, 7, piece);
    } else if (tok == "MM") {
        r->month = v - 1;
    } else if (tok == "MMM") {
        r->month = Index(kMonths, 12, piece);
    } else if (tok == "YY") {
        r->year = v + Century();
    } else if (tok == "YYYY") {
        r->year = v;
    } else if (tok == "HH") {
        r->hour = v;
    } else if (tok == "HH24") {
        r->pm = v >= 12 ? 1 : 0;
        r->hour = v > 12 ? v - 12 : v;
    } else if (tok == "MI") {
        r->minute = v;
    } else if (tok == "SS") {
        r->second = v;
    } else if (tok == "ME") {
        r->pm = piece == "PM" ? 1 : 0;
    }
}

std::string Name(const char* const* table, int n, int index) {
    return index >= 0 && index < n ? table[index] : "???";
}

std::string Render(const std::string& tok, const GblDateRec* r) {
    char b[32];
    if (tok == "DD") {
        std::snprintf(b, sizeof b, "%02d", r->day);
    } else if (tok == "DDD") {
        return Name(kDays, 7, r->weekday);
    } else if (tok == "MM") {
        std::snprintf(b, sizeof b, "%02d", r->month + 1);
    } else if (tok == "MMM") {
        return Name(kMonths, 12, r->month);
    } else if (tok == "YY") {
        std::snprintf(b, sizeof b, "%02d", r->year - Century());
    } else if (tok == "YYYY") {
        std::snprintf(b, sizeof b, "%04d", r->year);
    } else if (tok == "HH") {
        std::snprintf(b, sizeof b, "%02d", r->hour);
    } else if (tok == "HH24") {
        std::snprintf(b, sizeof b, "%02d", r->hour < 12 && r->pm ? r->hour + 12 : r->hour);
    } else if (tok == "MI") {
        std::snprintf(b, sizeof b, "%02d", r->minute);
    } else if (tok == "SS") {
        std::snprintf(b, sizeof b, "%02d", r->second);
    } else if (tok == "ME") {
        return r->pm ? "PM" : "AM";
    } else {
        return tok;
    }
    return b;
}

// The record written in the format: each token's text, each separator copied.
std::string Formatted(const GblDateRec* r, const char* format) {
    std::string s;
    for (const Item& it : Tokenize(format))
        s += it.sep ? std::string(1, it.ch) : Render(it.text, r);
    return s;
}

GblDateRec FromTm(const std::tm& tm) {
    GblDateRec r{};
    r.day = tm.tm_mday;
    r.month = tm.tm_mon;
    r.year = tm.tm_year + 1900;
    r.hour = tm.tm_hour;
    r.minute = tm.tm_min;
    r.second = tm.tm_sec;
    r.pm = tm.tm_hour >= 12 ? 1 : 0;
    r.weekday = (tm.tm_wday + 6) % 7;
    return r;
}

char* ShiftSeconds(char* text, const char* format, long long delta) {
    if (text == nullptr) return nullptr;
    GblDateRec r{};
    GblDateToStruct(text, format, &r);
    std::tm tm{};
    tm.tm_mday = r.day;
    tm.tm_mon = r.month;
    tm.tm_year = r.year - 1900;
    tm.tm_hour = r.hour < 12 && r.pm ? r.hour + 12 : r.hour;
    tm.tm_min = r.minute;
    tm.tm_sec = r.second;
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm) + static_cast<std::time_t>(delta);
    std::tm out{};
    localtime_r(&t, &out);
    GblDateRec n = FromTm(out);
    n.weekday = r.weekday;
    // The result is formatted into a place of kShiftPlace bytes first; one that does
    // not fit there is refused with a null pointer and the text is left as it was.
    const std::string s = Formatted(&n, format);
    if (s.size() >= kShiftPlace) return nullptr;
    std::memcpy(text, s.c_str(), s.size() + 1);
    return text;
}

}  // namespace

extern "C" {

GblDateRec* GblDateToStruct(const char* text, const char* format, GblDateRec* r) {
    if (r == nullptr) return nullptr;
    *r = GblDateRec{};
    r->month = -1;
    std::string t = text ? text : "";
    size_t pos = 0;
    for (const Item& it : Tokenize(format)) {
        if (it.sep) {
            if (pos < t.size()) ++pos;
            continue;
        }
        std::string piece = pos < t.size() ? t.substr(pos, it.letters) : std::string();
        pos += piece.size();
        Apply(it.text, piece, r);
    }
    std::tm now = LocalNow();
    if (r->day == 0) r->day = now.tm_mday;
    if (r->year == 0) r->year = now.tm_year + 1900;
    if (r->month == -1) r->month = now.tm_mon;
    return r;
}

char* GblStructToDate(const GblDateRec* r, const char* format, char* out) {
    if (r == nullptr || out == nullptr) return out;
    const std::string s = Formatted(r, format);
    std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

char* GblConvDate(const char* text, const char* inFormat, const char* outFormat, char* out) {
    GblDateRec r{};
    GblDateToStruct(text, inFormat, &r);
    return GblStructToDate(&r, outFormat, out);
}

int32_t GblVerifyDate(const char* text, const char* format) {
    GblDateRec r{};
    GblDateToStruct(text, format, &r);
    return r.month >= 0 && r.month <= 11 && r.day >= 1 && r.day <= 31 && r.hour >= 0 &&
                   r.hour <= 23 && r.minute >= 0 && r.minute <= 59 && r.second >= 0 &&
                   r.second <= 59
               ? 1
               : 0;
}

int32_t GblDateDiff(const char* first, const char* second, const char* format) {
    char a[128];
    char b[128];
    GblConvDate(first, format, "YYYYMMDDHH24MISS", a);
    GblConvDate(second, format, "YYYYMMDDHH24MISS", b);
    int c = std::strcmp(a, b);
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

char* GblAddSecDate(char* text, const char* format, uint32_t seconds) {
    return ShiftSeconds(text, format, static_cast<long long>(seconds));
}

char* GblSubSecDate(char* text, const char* format, uint32_t seconds) {
    return ShiftSeconds(text, format, -static_cast<long long>(seconds));
}

long GblConvDaySec(long days) {
    return days * 86400L;
}

long GblDateAFecha(const char* text) {
    char t[16] = {};
    if (text != nullptr) std::strncpy(t, text, sizeof t - 1);
    auto num = [&](int at, int len) { return std::atoi(std::string(t + at, len).c_str()); };
    long day = num(0, 2);
    int month = 0;
    int yy = 0;
    if (std::isdigit(static_cast<unsigned char>(t[3]))) {
        month = num(3, 2) - 1;
        yy = num(6, 2);
    } else {
        month = GblNroDeMes(std::string(t + 3, 3).c_str());
        yy = num(7, 2);
    }
    if (month < 0) month = 0;
    if (month > 12) month = 12;
    long year = GblAnioCompleto(yy);
    long y1 = year - 1;
    long n =
        day + 365L * (year - kEpochYear) + kDaysBefore[month] + y1 / 4 - y1 / 100 + y1 / 400 - 479;
    if (GblAnioBisiesto(static_cast<int32_t>(year)) && month >= 2 && month < 12) ++n;
    return n;
}

long GblDaysFromDate(const char* text) {
    return GblDateAFecha(text);
}

int32_t GblAnioCompleto(int32_t year) {
    return year >= kEpochYear % 100 ? year + 1900 : year + 2000;
}

int32_t GblAnioBisiesto(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0;
}

int32_t GblNroDeMes(const char* name) {
    return Index(kMonths, 12, name ? name : "");
}

char* GblGetDayName(int32_t weekday, char* out) {
    if (out == nullptr) return nullptr;
    std::strcpy(out, weekday >= 0 && weekday < 7 ? kDays[weekday] : "");
    return out;
}

char* GblGetDate(const char* format, char* out) {
    GblDateRec r = FromTm(LocalNow());
    GblStructToDate(&r, format, out);
    return out != nullptr && out[0] != '\0' ? out : nullptr;
}

char* GblGetTime(char* out) {
    if (out == nullptr) return nullptr;
    std::tm tm = LocalNow();
    std::strftime(out, 26, "%a %b %e %H:%M:%S %Y\n", &tm);
    return out;
}

char* GblLongToTime(long seconds, char* out) {
    if (out == nullptr) return nullptr;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::snprintf(out, 9, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return out;
}

const char* GblStrStr(const char* text, const char* prefix) {
    if (text == nullptr) return nullptr;
    if (prefix == nullptr || *prefix == '\0') return text;
    size_t n = std::strlen(prefix);
    return std::strncmp(text, prefix, n) == 0 ? text + n : nullptr;
}

char* GblGetInternalDate(const char* expression, char* out) {
    if (expression == nullptr || out == nullptr || GblStrStr(expression, "OraToDate('") == nullptr)
        return nullptr;
    char date[22] = "";
    char format[22] = "";
    GetWord(expression, 2, '\'', date, sizeof date);
    GetWord(expression, 4, '\'', format, sizeof format);
    char ymd[64];
    GblConvDate(date, format, "YYYYMMDD", ymd);
    int year = std::atoi(std::string(ymd, 4).c_str());
    int month = std::atoi(std::string(ymd + 4, 2).c_str());
    int day = std::atoi(std::string(ymd + 6, 2).c_str());
    out[0] = static_cast<char>(year / 100 + 100);
    out[1] = static_cast<char>(year % 100 + 100);
    out[2] = static_cast<char>(month);
    out[3] = static_cast<char>(day);
    out[4] = out[5] = out[6] = 1;
    out[7] = '\0';
    return out;
}

}  // extern "C"
