// Every kind of value into every kind of column of the schema, by every route a caller has:
// the file and the database server store the same or refuse it with the same error, and a
// statement run with values of other kinds before stores what it stores when run first.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ado/ado.h"
#include "rt/error.h"
#include "testsupport/test_database.h"

using namespace ado;

namespace {

struct Column {
    const char* name;    // how the outcomes name it
    const char* table;   // a table of the schema
    const char* key;     // a text column that tells the test's rows apart
    const char* column;  // the column of that kind
    const char* extra;   // a NOT NULL column the row needs, with its value ("" for none)
};
const Column kColumns[] = {
    {"int", "DBK", "IDBK", "NDBKARTI", ""},
    {"smallint", "DCN", "IDCN", "NDCNVER", ""},
    {"numeric(10,0)", "DCN", "IDCN", "NDCNORDEN", ""},
    {"numeric(15,2)", "LIQ", "ILIQ", "MLIQ", ""},
    {"numeric(18,6)", "DCN", "IDCN", "QDCNAPU", ""},
    {"numeric(28,10)", "MRK", "IDDT", "VALOR", "NART"},
    {"varchar(20)", "DCN", "IDCN", "IDCNCTC", ""},
    {"datetime", "DCN", "IDCN", "DDCNETA", ""},
};

struct Value {
    const char* name;
    rt::Variant value;
    std::vector<long> types;  // the parameter types a caller gives it, besides none
};
constexpr long kWhole[] = {adSmallInt, adInteger, adBigInt};
// Numbers of every width and kind first, then texts (either separator), then the rest: a
// statement run with them in this order meets a text after a number of each type.
std::vector<Value> Values() {
    const std::vector<long> whole(std::begin(kWhole), std::end(kWhole));
    const std::vector<long> decimal = {adNumeric, adDecimal}, text = {adVarChar};
    return {
        {"Integer -5", rt::Variant(int16_t{-5}), whole},
        {"Byte 200", rt::Variant(uint8_t{200}), whole},
        {"Long 7", rt::Variant(int32_t{7}), whole},
        {"Long 40000", rt::Variant(int32_t{40000}), whole},
        {"LongLong 3000000000", rt::Variant(int64_t{3000000000}), whole},
        {"Decimal 13.5", rt::Variant(rt::Decimal::Parse("13.5")), decimal},
        {"Decimal -13.5", rt::Variant(rt::Decimal::Parse("-13.5")), decimal},
        {"Decimal 123456789012345678.0123456789",
         rt::Variant(rt::Decimal::Parse("123456789012345678.0123456789")), decimal},
        {"Double 2.25", rt::Variant(2.25), {adDouble}},
        {"Double -90.99", rt::Variant(-90.99), {adDouble}},
        {"Double 1e20", rt::Variant(1e20), {adDouble}},
        {"Double 7", rt::Variant(7.0), {adDouble}},
        {"Currency 12.3456", rt::Variant(rt::Currency::FromRaw(123456)), {adCurrency}},
        {"Boolean true", rt::Variant(true), {adBoolean}},
        {"text 13.5", rt::Variant("13.5"), text},
        {"text -13.5", rt::Variant("-13.5"), text},
        {"text 13,5", rt::Variant("13,5"), text},
        {"text 40000", rt::Variant("40000"), text},
        {"text ' 7 '", rt::Variant(" 7 "), text},
        {"text ''", rt::Variant(""), text},
        {"text abc", rt::Variant("abc"), text},
        {"text 123456789012345678.0123456789", rt::Variant("123456789012345678.0123456789"), text},
        {"text 3000000000", rt::Variant("3000000000"), text},
        {"text 2026-06-01 10:30:00", rt::Variant("2026-06-01 10:30:00"), text},
        {"Date 01/06/2026 10:30", rt::Variant(rt::Date(2026, 6, 1, 10, 30)), {adDBTimeStamp}},
        {"Null", rt::Variant(rt::Null), {adVarChar, adInteger, adNumeric}},
    };
}

// A parameter's own type (adEmpty: the value's).
const std::pair<const char*, long> kTypes[] = {
    {"plain", adEmpty},       {"adSmallInt", adSmallInt},       {"adInteger", adInteger},
    {"adBigInt", adBigInt},   {"adNumeric", adNumeric},         {"adDecimal", adDecimal},
    {"adDouble", adDouble},   {"adCurrency", adCurrency},       {"adBoolean", adBoolean},
    {"adVarChar", adVarChar}, {"adDBTimeStamp", adDBTimeStamp},
};

std::string Hex(long n) {
    char out[16];
    std::snprintf(out, sizeof out, "0x%08lX", static_cast<unsigned long>(static_cast<uint32_t>(n)));
    return out;
}

// What a column holds, with the type it comes back as.
std::string Shown(const rt::Variant& v) {
    switch (v.Type()) {
        case rt::VarType::Null:
            return "Null";
        case rt::VarType::String:
            return "text '" + *v.StringPtr() + "'";
        case rt::VarType::Decimal:
            return "Decimal " + v.ToDecimal().ToString();
        case rt::VarType::Date:
            return "Date " + v.ToString();
        default:
            return "type " + std::to_string(static_cast<int>(v.Type())) + " " + v.ToString();
    }
}

// The outcome of every case on one engine: "stored <value>" or "refused <number>".
class Grid {
  public:
    explicit Grid(testsupport::DbEngine engine) : db_(engine), values_(Values()) {
        for (const Column& c : kColumns) {
            for (const auto& [typeName, type] : kTypes) {
                ByParameter(c, typeName, type, false);
                ByParameter(c, typeName, type, true);
            }
            for (const char* route : {"AddNew Update", "AddNew UpdateBatch", "edit Update"})
                BySet(c, route);
            Read(c);
        }
    }
    const std::map<std::string, std::string>& Outcomes() const { return outcomes_; }

  private:
    // One statement for every value, in the list's order or the other way round; each
    // value's row under a key of its own.
    void ByParameter(const Column& c, const char* typeName, long type, bool backwards) {
        const std::string extra = *c.extra ? std::string(", ") + c.extra : "";
        auto cmd = Command::Create();
        cmd->SetActiveConnection(db_.ConnPtr());
        cmd->SetCommandText("INSERT INTO " + std::string(c.table) + " (" + c.key + extra + ", " +
                            c.column + ") VALUES (?" + (*c.extra ? ", '0001'" : "") + ", ?)");
        std::vector<const Value*> given;  // the values a caller gives with that type
        for (const Value& v : values_)
            if (type == adEmpty || std::find(v.types.begin(), v.types.end(), type) != v.types.end())
                given.push_back(&v);
        if (backwards) std::reverse(given.begin(), given.end());
        for (const Value* v : given) {
            const std::string name = std::string(c.name) + " <- " + v->name + " by " + typeName +
                                     " parameter" + (backwards ? " (backwards)" : "");
            const std::string key = Key();
            cmd->Parameters().Clear();
            cmd->Parameters().Append(
                Command::CreateParameter("K", adVarChar, adParamInput, 16, key));
            try {
                cmd->Parameters().Append(
                    Command::CreateParameter("V", type, adParamInput, 40, v->value));
                cmd->Execute(nullptr, adCmdText | adExecuteNoRecords);
                keys_[key] = name;
            } catch (const rt::Error& e) {
                outcomes_[name] = "refused " + Hex(e.Number());
            }
        }
    }

    // A record set's new row (written at Update, or at UpdateBatch) or an edit of a row.
    void BySet(const Column& c, const std::string& route) {
        const bool batch = route == "AddNew UpdateBatch", edit = route == "edit Update";
        for (const Value& v : values_) {
            const std::string name = std::string(c.name) + " <- " + v.name + " by " + route;
            const std::string key = Key();
            const std::string extra = *c.extra ? std::string(", ") + c.extra : "";
            if (edit)
                db_.Exec("INSERT INTO " + std::string(c.table) + " (" + c.key + extra +
                             ") VALUES (?" + (*c.extra ? ", '0001'" : "") + ")",
                         {key});
            auto rs = Recordset::Create();
            rs->SetCursorLocation(adUseClient);
            rs->Open("SELECT " + std::string(c.key) + extra + ", " + c.column + " FROM " + c.table +
                         " WHERE " + c.key + " = '" + (edit ? key : "none") + "'",
                     db_.ConnPtr(), adOpenStatic, batch ? adLockBatchOptimistic : adLockOptimistic);
            try {
                if (!edit) {
                    rs->AddNew();
                    rs->SetValue(c.key, key);
                    if (*c.extra) rs->SetValue(c.extra, "0001");
                }
                rs->SetValue(c.column, v.value);
                rs->Update();
                if (batch) rs->UpdateBatch();
                keys_[key] = name;
            } catch (const rt::Error& e) {
                outcomes_[name] = "refused " + Hex(e.Number());
                if (edit) keys_[key] = name + " (row as it was)";
            }
        }
    }

    // Each case's row as it reads back; a row that cannot be read, one by one.
    void Read(const Column& c) {
        const std::string select =
            "SELECT " + std::string(c.key) + ", " + c.column + " FROM " + c.table + " WHERE ";
        try {
            Take(db_.Query(select + c.key + " LIKE 'v%'"));
        } catch (const rt::Error&) {
            for (const auto& [key, name] : keys_) {
                try {
                    Take(db_.Query(select + c.key + " = ?", {key}));
                } catch (const rt::Error& e) {
                    Took(name, "unreadable " + Hex(e.Number()));
                }
            }
        }
        keys_.clear();
    }
    void Take(const RecordsetPtr& rs) {
        for (; !rs->Eof(); rs->MoveNext()) {
            auto it = keys_.find(rs->Fields()[0L].Value().ToString());
            if (it != keys_.end()) Took(it->second, Shown(rs->Fields()[1L].Value()));
        }
    }
    void Took(const std::string& name, const std::string& shown) {
        if (name.ends_with(" (row as it was)"))
            outcomes_[name.substr(0, name.size() - 16)] += ", row " + shown;
        else
            outcomes_[name] = "stored " + shown;
    }

    std::string Key() { return "v" + std::to_string(++next_); }

    testsupport::TestDatabase db_;
    std::vector<Value> values_;
    std::map<std::string, std::string> outcomes_;
    std::map<std::string, std::string> keys_;  // a row's key -> its case
    int next_ = 0;
};

}  // namespace

// The answers both engines give (the file's and the server's grid are compared whole below);
// these are the ones callers rely on.
TEST(Values, EveryValueIntoEveryColumnByEveryRouteHasOneAnswerOnBothEngines) {
    if (const std::string why = testsupport::ServerUnavailable(); !why.empty()) GTEST_SKIP() << why;
    std::map<std::string, std::string> file, server;
    file = Grid(testsupport::DbEngine::Embedded).Outcomes();
    server = Grid(testsupport::DbEngine::Server).Outcomes();
    for (const auto* grid : {&file, &server}) {
        const char* engine = grid == &file ? "file" : "server";
        // Whatever ran before: the statement stores what it stores when run first.
        for (const auto& [name, outcome] : *grid) {
            if (name.ends_with(" (backwards)")) {
                const std::string forwards = name.substr(0, name.size() - 12);
                EXPECT_EQ(outcome, grid->at(forwards)) << engine << ": " << forwards;
            }
        }
        const std::pair<const char*, const char*> pinned[] = {
            {"varchar(20) <- text abc by plain parameter", "stored text 'abc'"},
            {"numeric(28,10) <- text 123456789012345678.0123456789 by plain parameter",
             "stored Decimal 123456789012345678.0123456789"},
            {"numeric(10,0) <- text 13.5 by adVarChar parameter", "stored Decimal 14"},
            {"numeric(15,2) <- text -13.5 by plain parameter", "stored Decimal -13.50"},
            {"numeric(15,2) <- text 13,5 by plain parameter", "refused 0x80040E07"},
            {"smallint <- Long 40000 by adInteger parameter", "refused 0x80040E57"},
            {"int <- LongLong 3000000000 by adInteger parameter", "refused 0x80040E57"},
            {"int <- text abc by plain parameter", "refused 0x80040E07"},
            {"int <- Date 01/06/2026 10:30 by plain parameter", "refused 0x80040E14"},
            {"datetime <- text 2026-06-01 10:30:00 by adVarChar parameter",
             "stored Date 01/06/2026 10:30:00"},
            {"datetime <- text abc by plain parameter", "refused 0x80040E07"},
            {"datetime <- Long 7 by adInteger parameter", "refused 0x80040E14"},
        };
        for (const auto& [name, outcome] : pinned) EXPECT_EQ(grid->at(name), outcome) << engine;
    }
    // A Double written into a text column is each engine's text of it (the README's
    // differences): "7.0" or "1.0e+20" on the file, "7" or "1e+20" on the server.
    auto documented = [](const std::string& name) {
        return name.starts_with("varchar(20) <- Double ");
    };
    std::string differences;
    for (const auto& [name, outcome] : file)
        if (server[name] != outcome && !documented(name))
            differences += name + ": file " + outcome + ", server " + server[name] + "\n";
    EXPECT_EQ(differences, "");
}
