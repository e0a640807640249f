#pragma once
// The tariff server's message text, byte for byte: the request messages a tariff control
// builds and the reading of the server's answers into rows of fields. Everything here
// works on wire bytes (Windows-1252); names, values and fields cross the boundary as
// UTF-8 and are converted here, so a separator byte is never taken for part of a
// multi-byte character.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tariffdialogue {

// Separator bytes of the messages the controls build.
inline constexpr char kIfs = '\x02';  // ends a field inside a line
inline constexpr char kEol = '\x03';  // ends a line
inline constexpr char kEob = '\x04';  // ends the block, in place of the last EOL
// The one-byte reply when the user cancels a question, and of every internal-error report.
inline constexpr char kCancelMarker = '\xFE';

// Limits of one answer.
inline constexpr size_t kMaxRows = 10000;
inline constexpr size_t kMaxFields = 50;
// A message and its NUL fit in 10,000 bytes: the most the benefit list may hold.
inline constexpr size_t kMaxBenefitList = 9966;
inline constexpr size_t kMaxBenefitCode = 51;

// Second numbers of the "MESSAGE PARSING" (1027) report.
enum Fault : int {
    kNoFault = 0,
    kAllocationFailure = 1011,
    kSyntaxError = 1028,
    kUnknownIdentifier = 1029,
    kDuplicateIdentifier = 1030,
    kTooManyFields = 1031,
    kTooManyLines = 1032,
    kBadEnd = 1033,
    kErroneousMode = 1034,
};
inline constexpr int kMessageParsing = 1027;
inline constexpr int kDispatcher = 1006;
inline constexpr int kActionUnknown = 1007;

// One element of a collection as a tariff block sends it: a null value and an empty one
// both go out as "*".
struct NameValue {
    std::string name;                  // UTF-8
    std::optional<std::string> value;  // UTF-8; nullopt for a null value
};

// A tariff block: "NOP:*" when there are no elements, else the header
// "TAG(IFS=x,MOD=x,EOB=x,EOL=x):" and one "name IFS value EOL" line per element, the last
// EOL replaced by EOB.
std::string TariffBlock(std::string_view tag, const std::vector<NameValue>& elements,
                        char ifs = kIfs, char mod = 'B', char eob = kEob, char eol = kEol);
// "DBG(EOB=\x04,MOD=L,IFS=\x02,EOL=\x03):1\x03" (or ":0"): 31 bytes.
std::string DbgMessage(bool debug);
// The benefit list as one field of a one-line message. The list must fit
// (CheckBenefitList).
std::string UbenefMessage(std::string_view benefitList);
inline constexpr std::string_view kAskAnswers = "EA:*";
inline constexpr std::string_view kClose = "END:*";
inline constexpr std::string_view kDone = "TXT_OK";
inline constexpr std::string_view kNop = "NOP:*";

// The codes of a benefit list: one blank at its very start is passed over, each code runs
// to the next blank, two adjacent blanks give an empty code, a blank at the end adds none.
std::vector<std::string> BenefitCodes(std::string_view benefitList);
// Empty when the list can be sent: at most 9,966 characters on the wire and no code over
// 51; otherwise the reason, for the control's error text.
std::string CheckBenefitList(std::string_view benefitList);

// A server answer: its header and its rows of fields (UTF-8).
struct Answer {
    std::string tag;
    char ifs = '@';
    char eol = '\n';
    char eob = '*';
    char mod = 'B';
    std::vector<std::vector<std::string>> rows;

    // Fields count from 1; a row or field that is not there reads as "".
    const std::string& Field(size_t row, size_t field) const;
    size_t RowCount() const { return rows.size(); }
};

struct ParsedAnswer {
    std::optional<Answer> answer;
    int fault = kNoFault;  // with no answer: the second number of the 1027 report
};
// Reads an answer's text (wire bytes, up to its NUL) by the header and body grammar.
ParsedAnswer ParseAnswer(std::string_view text);

// A received payload's text: up to its first NUL, or all of it when it holds none.
std::string_view PayloadText(const char* data, size_t len);

// The C library's number conversions in the "C" locale, whatever the user's locale:
// leading white space, sign, digits with "." and exponent; what does not fit ends it;
// no leading number gives 0.
double CAtof(std::string_view text);
int CAtoi(std::string_view text);
// "%d" of a number.
std::string DecimalText(long value);

}  // namespace tariffdialogue
