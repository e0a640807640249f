// What a statement's compiled program does with exact numeric values: which result
// columns carry them (read back as Decimal), and whether it would put them through the
// engine's floating-point arithmetic or compare or sort them in a way that ignores
// their decimal order; such statements are refused.
//
// The program is read once per preparation (EXPLAIN) and followed register by
// register: a value read from a numeric column (or a Decimal parameter) taints the
// registers, records and sorters it flows into.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <map>

#include "internal.h"
#include "rt/text.h"

namespace ado::detail {

namespace {

// What the plans need to know of an instruction beyond its own case.
namespace trait {
constexpr uint8_t J = 1;  // its second operand is a jump target
// It writes no register, or changes one in place without changing what it holds for a
// numeric column (Affinity, TypeCheck).
constexpr uint8_t N = 2;
// The three flags take bits 0 to 2, and the result operand is a number in bits 3 and 4, not a
// flag. J|R3 is 1 + 24 = 25, and 25 >> 3 & 3 gives 3 back. A further flag must stay clear of those
// two bits.
constexpr uint8_t P = 4;  // the plans read its fourth operand
// Its result, anything but a plain copy, constant or column, goes into P1, P2 or P3.
constexpr uint8_t R1 = 1 << 3, R2 = 2 << 3, R3 = 3 << 3;
}  // namespace trait

// The instructions the plans know, each once; any other is Code::Other.
// clang-format off
#define TEKAL_EXACT_OPCODES(X) \
    X(Abortable, N)        X(Add, R3)             X(AddImm, R1)          X(Affinity, N)         \
    X(AggFinal, R1)        X(AggInverse, P|R3)    X(AggStep, P|R3)       X(AggStep1, P|R3)      \
    X(AggValue, R3)        X(AutoCommit, N)       X(BeginSubrtn, R2)     X(BitAnd, R3)          \
    X(BitNot, R2)          X(BitOr, R3)           X(Blob, R2)            X(Cast, R1)            \
    X(Close, N)            X(ClrSubtype, R1)      X(CollSeq, P|R1)       X(Column, 0)           \
    X(ColumnsUsed, N)      X(Compare, N|P)        X(Concat, R3)          X(Copy, 0)             \
    X(Count, R2)           X(CursorHint, N)       X(CursorLock, N)       X(CursorUnlock, N)     \
    X(DecrJumpZero, J|R1)  X(DeferredSeek, N)     X(Delete, N)           X(Divide, R3)          \
    X(ElseEq, J|N|P)       X(EndCoroutine, N)     X(Eq, J|N|P)           X(Expire, N)           \
    X(Explain, N)          X(Filter, J|N)         X(FilterAdd, N)        X(FinishSeek, N)       \
    X(FkCheck, N)          X(FkCounter, N)        X(FkIfZero, J|N)       X(Found, J|N)          \
    X(Function, P|R3)      X(Ge, J|N|P)           X(GetSubtype, R2)      X(Gosub, J|R1)         \
    X(Goto, J|N)           X(Gt, J|N|P)           X(Halt, N)             X(HaltIfNull, J|N)     \
    X(IdxDelete, N)        X(IdxGE, J|N)          X(IdxGT, J|N)          X(IdxInsert, N)        \
    X(IdxLE, J|N)          X(IdxLT, J|N)          X(IdxRowid, R2)        X(If, J|N)             \
    X(IfNoHope, J|N)       X(IfNot, J|N)          X(IfNotOpen, J|N)      X(IfNotZero, J|R1)     \
    X(IfNullRow, J)        X(IfPos, J|R1)         X(IfSmaller, J|N)      X(Init, N)             \
    X(InitCoroutine, J|R1) X(Insert, N)           X(Int64, P)            X(IntCopy, 0)          \
    X(Integer, 0)          X(IsNull, J|N)         X(IsTrue, R2)          X(IsType, N)           \
    X(Jump, N)             X(Last, J|N)           X(Le, J|N|P)           X(Lt, J|N|P)           \
    X(MakeRecord, 0)       X(MemMax, R1)          X(Move, 0)             X(Multiply, R3)        \
    X(MustBeInt, J|R1)     X(Ne, J|N|P)           X(NewRowid, R3)        X(Next, J|N)           \
    X(NoConflict, J|N)     X(Noop, N)             X(Not, R2)             X(NotExists, J|N)      \
    X(NotFound, J|N)       X(NotNull, J|N)        X(Null, 0)             X(NullRow, N)          \
    X(Offset, R3)          X(OffsetLimit, R2)     X(Once, J|N)           X(OpenAutoindex, N|P)  \
    X(OpenDup, N)          X(OpenEphemeral, N|P)  X(OpenPseudo, N)       X(OpenRead, N)         \
    X(OpenWrite, N)        X(Param, R2)           X(Permutation, N)      X(Prev, J|N)           \
    X(Program, R3)         X(PureFunc, P|R3)      X(Real, R2)            X(RealAffinity, R1)    \
    X(ReleaseReg, N)       X(Remainder, R3)       X(ReopenIdx, N)        X(ResetCount, N)       \
    X(ResetSorter, N)      X(ResultRow, N)        X(Return, N)           X(Rewind, J|N)         \
    X(RowData, R2)         X(Rowid, R2)           X(RowSetAdd, N)        X(RowSetRead, J|R3)    \
    X(RowSetTest, J|N)     X(Savepoint, N)        X(SCopy, 0)            X(SeekEnd, J|N)        \
    X(SeekGE, J|N)         X(SeekGT, J|N)         X(SeekHit, N)          X(SeekLE, J|N)         \
    X(SeekLT, J|N)         X(SeekRowid, J|N)      X(SeekScan, J|N)       X(Sequence, R2)        \
    X(SetSubtype, R2)      X(ShiftLeft, R3)       X(ShiftRight, R3)      X(SoftNull, 0)         \
    X(Sort, J|N)           X(SorterCompare, N)    X(SorterData, R2)      X(SorterInsert, N)     \
    X(SorterNext, J|N)     X(SorterOpen, N|P)     X(SorterSort, J|N)     X(String, P)           \
    X(String8, P)          X(Subtract, R3)        X(TableLock, N)        X(Trace, N)            \
    X(Transaction, N)      X(TypeCheck, N)        X(Variable, 0)         X(VColumn, R3)         \
    X(VFilter, J)          X(VNext, J)            X(VRowid, R2)          X(Yield, J|R1)         \
    X(ZeroOrNull, J|R2)
// clang-format on

enum class Code : uint8_t {
    Other,
#define TEKAL_CODE(name, traits) name,
    TEKAL_EXACT_OPCODES(TEKAL_CODE)
#undef TEKAL_CODE
};

// The defaults stand for an instruction that is not in the list. With no traits it neither names a
// result operand nor promises to write nothing, so WritePlanner treats it as able to put a value
// anywhere.
struct Opcode {
    Code code = Code::Other;
    uint8_t traits = 0;
};

// An instruction by its name, from a table built once of the few names of each first
// letter and length.
Opcode OpcodeOf(std::string_view name) {
    struct Entry {
        std::string_view name;
        Opcode opcode;
    };
    // Listed names must start with A to Z and be no longer than this. The bucket index is built
    // from those two facts, and a longer name would spill into the next letter's buckets.
    constexpr size_t kLongest = 16;
    auto bucket = [](std::string_view n) {
        // "Add" goes to 0 * 17 + 3 = 3 and "Eq" to 4 * 17 + 2 = 70, so names that share a bucket
        // agree in both first letter and length.
        return static_cast<size_t>(n[0] - 'A') * (kLongest + 1) + n.size();
    };
    // Built on the first call and kept. The views in it point at string literals from the macro,
    // so they stay valid for the life of the program.
    static const std::vector<std::vector<Entry>> table = [&] {
        using namespace trait;
        std::vector<std::vector<Entry>> t(26 * (kLongest + 1));
        for (const Entry& e : std::initializer_list<Entry>{
#define TEKAL_ENTRY(n, traits) {#n, {Code::n, traits}},
                 TEKAL_EXACT_OPCODES(TEKAL_ENTRY)
#undef TEKAL_ENTRY
             })
            t[bucket(e.name)].push_back(e);
        return t;
    }();
    // This has to come before bucket(), which reads the first character and would index outside
    // the table for an empty name, a long one or one that starts with something other than a
    // capital.
    if (name.empty() || name.size() > kLongest || name[0] < 'A' || name[0] > 'Z') return {};
    for (const Entry& e : table[bucket(name)])
        if (e.name == name) return e.opcode;
    return {};
}

// One row of the EXPLAIN listing. The planners give p1 to p5 their meaning case by case: the same
// field can be a register, a count, a cursor or a jump address.
struct Op {
    int addr;
    Code code;
    uint8_t traits;
    int p1, p2, p3;
    std::string p4;  // only where the plans read it
    int p5;

    bool JumpsToP2() const { return traits & trait::J; }
    bool WritesNoValue() const { return traits & trait::N; }
    bool ReadsP4() const { return traits & trait::P; }
    // The shift binds tighter than the mask. Zero means that the traits name no result: the
    // instruction writes nothing, has a case of its own in the planners, or is unknown.
    int ResultOperand() const { return traits >> 3 & 3; }
};

// Bit 0: an amount of a numeric column or an exact aggregate; bit k: parameter k.
struct Taint {
    // Bit 0 is free for amounts because parameters are numbered from 1. For example, 0b1001 is an
    // amount mixed with parameter 3.
    uint64_t bits = 0;
    int source = -1;  // the numeric column it came from, an index into ExactSchema::names

    void Add(const Taint& o) {
        // The first source wins, so a value made from two numeric columns is reported under the
        // one that was added first. A source is taken only along with bit 0, so a parameter cannot
        // supply one.
        if (source < 0 && (o.bits & 1)) source = o.source;
        bits |= o.bits;
    }
};

using Record = std::vector<Taint>;

// What is known at one point of the program. A register that is out of range or absent counts as
// untainted, so the vector grows only when something is written or merged.
struct State {
    std::vector<Taint> regs;
    std::map<int, Record> records;  // register -> the columns of the record it holds

    // For writing: it grows the vector, so a reference from an earlier call may dangle after the
    // next one. A negative number is taken as register 0.
    Taint& Reg(int r) {
        if (r < 0) r = 0;
        if (static_cast<size_t>(r) >= regs.size()) regs.resize(static_cast<size_t>(r) + 1);
        return regs[static_cast<size_t>(r)];
    }
    // For reading: it returns a copy and does not grow the vector, so its result can be assigned
    // through Reg() even when that call reallocates.
    Taint Get(int r) const {
        return r >= 0 && static_cast<size_t>(r) < regs.size() ? regs[static_cast<size_t>(r)]
                                                              : Taint{};
    }
    // A union, used where two paths meet: a register is tainted afterwards if it was on either
    // path. Records are joined column by column, and the longer one sets the length.
    void Merge(const State& o) {
        if (o.regs.size() > regs.size()) regs.resize(o.regs.size());
        for (size_t i = 0; i < o.regs.size(); ++i) regs[i].Add(o.regs[i]);
        for (const auto& [r, rec] : o.records) {
            Record& mine = records[r];
            if (rec.size() > mine.size()) mine.resize(rec.size());
            for (size_t i = 0; i < rec.size(); ++i) mine[i].Add(rec[i]);
        }
    }
};

// Function results: kept as the amount they were given, or computed in floating point.
enum class FnKind { Keeps, Floating, Other };

// The name is what precedes the parenthesis, in lower case: "SUM(1)" is looked up as "sum", and a
// text without a parenthesis is looked up whole. A function in neither list is Other, and its
// result carries no taint.
FnKind KindOfFunction(std::string_view p4) {
    static const std::map<std::string, FnKind, std::less<>> kinds = [] {
        std::map<std::string, FnKind, std::less<>> k;
        for (const char* n : {"min", "max", "sum", "avg", "stdev", "var", "nullif", "coalesce",
                              "ifnull", "likely", "unlikely", "likelihood", "iif"})
            k.emplace(n, FnKind::Keeps);
        for (const char* n :
             {"abs",   "round", "total", "sign",    "sqrt",    "pow",     "power", "exp",  "ln",
              "log",   "log10", "log2",  "floor",   "ceil",    "ceiling", "trunc", "mod",  "sin",
              "cos",   "tan",   "asin",  "acos",    "atan",    "atan2",   "sinh",  "cosh", "tanh",
              "asinh", "acosh", "atanh", "degrees", "radians", "pi"})
            k.emplace(n, FnKind::Floating);
        return k;
    }();
    const auto it = kinds.find(rt::LCase(p4.substr(0, p4.find('('))));
    return it == kinds.end() ? FnKind::Other : it->second;
}

// "RTRIM-8" or "TEKAL_DEC": the collation's name.
std::string_view CollationOf(std::string_view p4) {
    // The last hyphen is the one that counts, so a name with a hyphen of its own survives: "a-b-8"
    // gives "a-b". Without a hyphen the whole text is the name.
    return p4.substr(0, p4.rfind('-'));
}

// "k(2,-B,TEKAL_DEC)": the collations of the key fields ("B" binary).
std::vector<std::string> KeyCollations(const std::string& p4) {
    std::vector<std::string> out;
    // Callers read an empty result differently. Insert() then has no key to check, while Compare
    // finds no decimal collation for its fields and refuses the amounts among them.
    if (p4.rfind("k(", 0) != 0) return out;
    // The search starts at the first comma, which skips the field count. In "k(2,-B,TEKAL_DEC)"
    // the pieces are "-B" and "TEKAL_DEC", giving {"B", "TEKAL_DEC"}; position i of the result
    // belongs to key field i.
    size_t at = p4.find(',');
    while (at != std::string::npos) {
        size_t end = p4.find_first_of(",)", at + 1);
        std::string c =
            p4.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        // A field may carry sort-order marks before its collation, "-" and "N.", and these are
        // peeled off one by one: "-N.B" becomes "N.B" and then "B".
        while (!c.empty() && (c[0] == '-' || c[0] == 'N' || c[0] == '.')) {
            // An N without a dot behind it belongs to the name itself. Without this test "NOCASE"
            // would lose its first letters.
            if (c[0] == 'N' && (c.size() < 2 || c[1] != '.')) break;
            c.erase(0, c[0] == 'N' ? 2 : 1);
        }
        out.push_back(c);
        at = end != std::string::npos && p4[end] == ',' ? end : std::string::npos;
    }
    return out;
}

bool IsDecimalCollation(std::string_view c) {
    return EqualsNoCase(c, kDecimalCollation);
}

// Reads a segment once in address order, carrying one State along. A forward jump leaves a copy of
// the state at its target, where Step() joins it with what falls through. Findings build up in
// plan_ over the segments, while registers and cursors start afresh in each.
class Planner {
  public:
    Planner(const ExactSchema& schema, ExactPlan& plan, int columns)
        : schema_(schema), plan_(plan) {
        // One mask per result column, in the same bits as Taint. ResultRow ORs into them.
        plan_.columns.assign(static_cast<size_t>(columns), 0);
    }

    // Registers, cursors and addresses belong to a single program, so they are cleared here;
    // otherwise a trigger's register 3 would inherit what the statement had in its own. `main`
    // marks the program whose result rows are the statement's.
    void Segment(const std::vector<Op>& ops, bool main) {
        main_ = main;
        state_ = State{};
        pending_.clear();
        cursors_.clear();
        // The engine runs the block after Init first (constants, parameters), then the
        // body from address 1.
        size_t init = ops.size();
        // With Init at address 0 and P2 = 20, the loops below read 20 to the end and then 1 to 19,
        // and the state of the first block flows into the second. Without an Init the first loop
        // is empty and the second reads from address 1 to the end.
        if (!ops.empty() && ops[0].code == Code::Init && ops[0].p2 > 0)
            init = static_cast<size_t>(ops[0].p2);
        for (size_t i = init; i < ops.size(); ++i) Step(ops[i]);
        // The min keeps the loop inside the listing if P2 of Init points past its end.
        for (size_t i = 1; i < std::min(init, ops.size()); ++i) Step(ops[i]);
    }

  private:
    // A cursor takes one of three forms, tested in this order: a listed tree, a pseudo cursor, or
    // else a scratch table whose contents are tracked. A database tree that the schema does not
    // list also takes the last form, with no columns known.
    struct Cursor {
        // Points into the schema's map of trees, so the schema must outlive the planner and stay
        // unchanged while it runs.
        const ExactTree* tree = nullptr;  // a table or index of the database
        int pseudoReg = -1;               // a pseudo cursor: the register of its record
        // One taint per column for the rows together, not per row: once an amount has gone into
        // column 2, each later read of column 2 yields an amount.
        Record columns;                   // an ephemeral table or sorter: what went in
        std::vector<std::string> keys;    // its key collations
    };

    const std::string& Name(int source) const {
        static const std::string unknown = "?";
        return source >= 0 && static_cast<size_t>(source) < schema_.names.size()
                   ? schema_.names[static_cast<size_t>(source)]
                   : unknown;
    }

    // The two kinds of finding are kept apart. An amount is known from the program alone, and the
    // first one found sets the refusal. Whether a parameter holds a Decimal cannot be read from
    // the program, so its finding is stored with the mask of parameters concerned. A taint with
    // both kinds is reported as the column's.
    void Refuse(const Taint& t, const char* what) {
        if (t.bits & 1) {
            if (plan_.refusal.empty())
                plan_.refusal = "The numeric column '" + Name(t.source) + "' cannot be " + what +
                                " in SQL, which would not be exact; do it with Decimal in the "
                                "program.";
        } else if (t.bits >> 1) {
            plan_.parameterRefusals.push_back(
                {t.bits & ~uint64_t{1}, std::string("A Decimal parameter cannot be ") + what +
                                            " in SQL, which would not be exact; do it with "
                                            "Decimal in the program."});
        }
    }
    // For uses that are refused for amounts but not for parameters. Bit 0 is passed on by itself,
    // so a value from a parameter alone leaves no entry in parameterRefusals.
    void RefuseAmount(const Taint& t, const char* what) {
        if (t.bits & 1) Refuse(Taint{1, t.source}, what);
    }

    // The union over n registers from `first`; a count of zero or less gives no taint.
    Taint Range(int first, int n) const {
        Taint t;
        for (int i = 0; i < n; ++i) t.Add(state_.Get(first + i));
        return t;
    }

    Taint ColumnOf(int cursor, int column) {
        auto it = cursors_.find(cursor);
        if (it == cursors_.end() || column < 0) return {};
        const Cursor& c = it->second;
        if (c.tree) {
            // A negative source marks a column that is not numeric. Columns past the end of the
            // list are treated the same way.
            if (static_cast<size_t>(column) < c.tree->sources.size() &&
                c.tree->sources[static_cast<size_t>(column)] >= 0)
                return Taint{1, c.tree->sources[static_cast<size_t>(column)]};
            return {};
        }
        const Record* rec = &c.columns;
        if (c.pseudoReg >= 0) {
            // The record is looked up at the moment of the read, so a pseudo cursor shows what its
            // register holds now and not what it held when the cursor was opened.
            auto r = state_.records.find(c.pseudoReg);
            if (r == state_.records.end()) return {};
            rec = &r->second;
        }
        return static_cast<size_t>(column) < rec->size() ? (*rec)[static_cast<size_t>(column)]
                                                         : Taint{};
    }

    // Joins a record into the cursor's columns and checks its key fields. A register without a
    // known record adds nothing.
    void Insert(int cursor, int recordReg) {
        auto r = state_.records.find(recordReg);
        if (r == state_.records.end()) return;
        Cursor& c = cursors_[cursor];
        // What a listed tree holds is already given by the schema, so writing to it changes
        // nothing for later reads.
        if (c.tree) return;
        const Record& rec = r->second;
        if (rec.size() > c.columns.size()) c.columns.resize(rec.size());
        for (size_t i = 0; i < rec.size(); ++i) {
            c.columns[i].Add(rec[i]);
            // Fields past the end of the key list are carried along without being compared, so
            // they are not checked. A key field must have the decimal collation, because a
            // bytewise order of texts puts "10" before "9".
            if (i < c.keys.size() && !IsDecimalCollation(c.keys[i]))
                RefuseAmount(rec[i], "sorted, grouped or compared this way");
        }
    }

    void Step(const Op& op) {
        // The states parked for this address are joined before the instruction is read, so that it
        // sees the values of both the jump and the fall-through. The entry is then dropped, since
        // addresses are passed once.
        if (auto it = pending_.find(op.addr); it != pending_.end()) {
            state_.Merge(it->second);
            pending_.erase(it);
        }
        // Parked before the switch, so the target receives the state without this instruction's
        // own effect. Backward targets are left out because their instructions have already been
        // read. The state also runs on to the next instruction, even after an unconditional jump.
        if (op.JumpsToP2() && op.p2 > op.addr) pending_[op.p2].Merge(state_);
        using C = Code;
        switch (op.code) {
            case C::Jump:
                for (int target : {op.p1, op.p3})
                    if (target > op.addr) pending_[target].Merge(state_);
                break;
            case C::OpenRead:
            case C::OpenWrite:
            case C::ReopenIdx: {
                Cursor c;
                // Trees are keyed by database number and root page, which these instructions hold
                // in P3 and P2.
                if (auto t = schema_.trees.find({op.p3, op.p2}); t != schema_.trees.end())
                    c.tree = &t->second;
                cursors_[op.p1] = std::move(c);
                break;
            }
            case C::OpenEphemeral:
            case C::OpenAutoindex:
            case C::SorterOpen: {
                Cursor c;
                // Keeps the order in which this table or sorter compares its keys, so that
                // Insert() can check amounts as they go in.
                c.keys = KeyCollations(op.p4);
                cursors_[op.p1] = std::move(c);
                break;
            }
            case C::OpenDup:
                cursors_[op.p1] = cursors_[op.p2];
                break;
            case C::OpenPseudo: {
                Cursor c;
                c.pseudoReg = op.p2;
                cursors_[op.p1] = std::move(c);
                break;
            }
            case C::Column:
                state_.Reg(op.p3) = ColumnOf(op.p1, op.p2);
                break;
            case C::Variable:
                // Parameter 3 gets the mask 1 << 3 = 8. The upper bound keeps the shift within 64
                // bits, and a number outside 1 to 63 leaves the register without taint.
                state_.Reg(op.p2) = Taint{op.p1 > 0 && op.p1 < 64 ? uint64_t{1} << op.p1 : 0, -1};
                break;
            // Registers are reused for unrelated values. Clearing them here keeps the taint of an
            // earlier amount from sticking to a constant or a row number.
            case C::Integer:
            case C::Int64:
            case C::Real:
            case C::String8:
            case C::String:
            case C::Blob:
            case C::Rowid:
            case C::Sequence:
            case C::NewRowid:
            case C::IntCopy:
            case C::Count:
            case C::Not:
            case C::IsTrue:
                state_.Reg(op.p2) = {};
                break;
            case C::Concat:
            case C::RowSetRead:
                state_.Reg(op.p3) = {};
                break;
            case C::Gosub:
            case C::InitCoroutine:
                state_.Reg(op.p1) = {};
                break;
            case C::Null:
                // P3 may be lower than P2, which means a single register: P2 = 5 with P3 = 0
                // clears register 5, and with P3 = 8 it clears 5 to 8.
                for (int r = op.p2; r <= std::max(op.p2, op.p3); ++r) state_.Reg(r) = {};
                break;
            case C::SoftNull:
                state_.Reg(op.p1) = {};
                break;
            case C::Copy:
                // P3 counts the registers beyond the first, so 2 copies three of them. Move below
                // differs: its P3 is the full count.
                for (int i = 0; i <= op.p3; ++i) state_.Reg(op.p2 + i) = state_.Get(op.p1 + i);
                break;
            case C::SCopy:
                state_.Reg(op.p2) = state_.Get(op.p1);
                break;
            case C::Move:
                for (int i = 0; i < op.p3; ++i) {
                    state_.Reg(op.p2 + i) = state_.Get(op.p1 + i);
                    // The source is emptied by a move, so its taint goes too.
                    state_.Reg(op.p1 + i) = {};
                }
                break;
            case C::Function:
            case C::PureFunc:
                CallFunction(op);
                break;
            case C::AggStep:
            case C::AggStep1:
            case C::AggInverse: {
                // An aggregate step has its arguments in P5 registers from P2, and its accumulator
                // in P3.
                const Taint args = Range(op.p2, op.p5);
                const FnKind k = KindOfFunction(op.p4);
                if (k == FnKind::Floating) Refuse(args, "passed to a numeric function");
                // These two pick a value by comparing, in the collation that the last CollSeq set.
                // SUM and AVG do not compare, so they need no such check.
                if ((op.p4.rfind("min(", 0) == 0 || op.p4.rfind("max(", 0) == 0) &&
                    !IsDecimalCollation(collation_))
                    RefuseAmount(args, "compared this way");
                // Added and not assigned, because the accumulator gathers values over many steps
                // and must keep what earlier ones put in.
                if (k == FnKind::Keeps) state_.Reg(op.p3).Add(args);
                break;
            }
            case C::AggValue:
                state_.Reg(op.p3) = state_.Get(op.p1);
                break;
            case C::CollSeq:
                // Remembered for the MIN or MAX that follows, whose own operands do not name a
                // collation.
                collation_ = CollationOf(op.p4);
                break;
            case C::Add:
            case C::Subtract:
            case C::Multiply:
            case C::Divide:
            case C::Remainder:
            case C::BitAnd:
            case C::BitOr:
            case C::ShiftLeft:
            case C::ShiftRight: {
                Taint t = state_.Get(op.p1);
                t.Add(state_.Get(op.p2));
                // Decimal parameters are refused here as well as amounts. The result is then
                // cleared, so that one misuse is not reported again wherever its result goes.
                Refuse(t, "used in arithmetic");
                state_.Reg(op.p3) = {};
                break;
            }
            case C::BitNot:
                Refuse(state_.Get(op.p1), "used in arithmetic");
                state_.Reg(op.p2) = {};
                break;
            case C::AddImm:
                Refuse(state_.Get(op.p1), "used in arithmetic");
                break;
            case C::Cast:
                // An explicit CAST to a number asks for the engine's number.
                if (op.p2 >= 'C') state_.Reg(op.p1) = {};
                break;
            case C::Eq:
            case C::Ne:
            case C::Lt:
            case C::Le:
            case C::Gt:
            case C::Ge:
            case C::ElseEq: {
                // Exact only as two texts in decimal order: both amounts, or the other side
                // turned into text by the affinity of a numeric column.
                const Taint a = state_.Get(op.p1), b = state_.Get(op.p3);
                Taint t = a;
                t.Add(b);
                // P5 mixes the affinity letter with flags, and the mask leaves the letter: 0x52 &
                // 0x47 is 0x42, which is 'B'.
                const int affinity = op.p5 & 0x47;
                // With 'B' both sides are compared as text. Without a numeric affinity, two
                // amounts also stay texts. An amount against an integer constant under 'C' fails
                // both tests and is refused.
                const bool texts =
                    affinity == 'B' || ((a.bits & 1) && (b.bits & 1) && affinity < 'C');
                // Both conditions are needed: the right collation does not help if the sides are
                // compared as numbers, and texts in another collation do not follow decimal order.
                if (!IsDecimalCollation(CollationOf(op.p4)) || !texts)
                    RefuseAmount(t, "compared with a value of another kind");
                break;
            }
            case C::Compare: {
                const std::vector<std::string> keys = KeyCollations(op.p4);
                for (int i = 0; i < op.p3; ++i) {
                    Taint t = state_.Get(op.p1 + i);
                    t.Add(state_.Get(op.p2 + i));
                    // A field for which P4 names no collation counts as not decimal, so an amount
                    // in it is refused.
                    if (static_cast<size_t>(i) >= keys.size() ||
                        !IsDecimalCollation(keys[static_cast<size_t>(i)]))
                        RefuseAmount(t, "grouped this way");
                }
                break;
            }
            case C::MakeRecord: {
                Record rec;
                for (int i = 0; i < op.p2; ++i) rec.push_back(state_.Get(op.p1 + i));
                // The register also carries the union of its fields, so a use of the whole record
                // as a single value is still seen as tainted. The fields were gathered first,
                // because P3 may be overwritten here.
                state_.Reg(op.p3) = Range(op.p1, op.p2);
                state_.records[op.p3] = std::move(rec);
                break;
            }
            case C::IdxInsert:
            case C::SorterInsert:
            case C::Insert:
                Insert(op.p1, op.p2);
                break;
            case C::SorterData:
            case C::RowData: {
                auto c = cursors_.find(op.p1);
                // The record read back is the cursor's merged columns, standing for whichever row
                // is current. For a listed tree it is empty.
                state_.records[op.p2] =
                    c != cursors_.end() && !c->second.tree ? c->second.columns : Record{};
                // SorterData names in P3 the pseudo cursor through which the row is then read.
                // Tying it to P2 lets the following Column instructions find the sorter's taints.
                // RowData does not use P3 this way, hence the test of the code.
                if (op.code == C::SorterData && op.p3 >= 0) {
                    auto p = cursors_.find(op.p3);
                    if (p != cursors_.end()) p->second.pseudoReg = op.p2;
                }
                break;
            }
            case C::ResultRow:
                // Rows that a trigger program produces are not rows of the statement.
                if (!main_) break;
                for (int i = 0; i < op.p2 && static_cast<size_t>(i) < plan_.columns.size(); ++i)
                    plan_.columns[static_cast<size_t>(i)] |= state_.Get(op.p1 + i).bits;
                break;
            // The registers keep their taint here. AggFinal relies on that: it finishes the
            // accumulator in place, and the amounts that AggStep gathered must still show in the
            // result.
            default:
                break;
        }
    }

    void CallFunction(const Op& op) {
        // "abs(1)": the count of arguments; -1 for a variable count, at least two.
        int count = std::atoi(op.p4.c_str() + std::min(op.p4.size(), op.p4.find('(') + 1));
        // For a variable count, the registers from P2 up to the result in P3 are taken as the
        // arguments: P2 = 4 and P3 = 7 give three. Where P3 is not at least two past P2, the count
        // is taken as two.
        if (count < 0) count = op.p3 > op.p2 + 1 ? op.p3 - op.p2 : 2;
        const Taint args = Range(op.p2, count);
        const FnKind k = KindOfFunction(op.p4);
        if (k == FnKind::Floating) Refuse(args, "passed to a numeric function");
        if (k == FnKind::Keeps && (args.bits & 1) && count > 1 &&
            (op.p4.rfind("min(", 0) == 0 || op.p4.rfind("max(", 0) == 0)) {
            // MIN(a, b) and MAX(a, b) compare in decimal order only between amounts.
            bool all = IsDecimalCollation(collation_);
            // In MAX(price, 5) the register of the 5 has no bit 0, so the call is refused even
            // under the decimal collation.
            for (int i = 0; i < count; ++i)
                if (!(state_.Get(op.p2 + i).bits & 1)) all = false;
            if (!all) RefuseAmount(args, "compared with other values this way");
        }
        // COALESCE(price, ?1) carries both the amount's bit and the parameter's. The arguments
        // were read above, before P3 is overwritten.
        state_.Reg(op.p3) = k == FnKind::Keeps ? args : Taint{};
    }

    const ExactSchema& schema_;
    ExactPlan& plan_;
    bool main_ = true;
    State state_;
    // Target address to the joined states of the jumps that lead there.
    std::map<int, State> pending_;
    std::map<int, Cursor> cursors_;
    std::string collation_ = "BINARY";
};

// Where the values a write puts into numeric columns come from, followed register by
// register over the whole program regardless of its jumps (each register: every value
// any instruction may put into it), so that every row of a multi-row VALUES and every
// branch counts.
struct Origin {
    // Bit k of word k / 64: parameter k. Every parameter is followed, so that a statement
    // of many rows (hundreds of parameters) has each value fitted as it is bound.
    std::vector<uint64_t> params;
    // Indexes into ExactSchema::columns.
    std::vector<int> same;            // the stored value of these numeric columns
    std::vector<std::string> consts;  // constants written in the program
    bool other = false;               // anything else

    // Parameter 70 is bit 6 of word 1. The number must not be negative; the caller passes those
    // above 0.
    void SetParam(int k) {
        const size_t w = static_cast<size_t>(k) / 64;
        if (params.size() <= w) params.resize(w + 1);
        params[w] |= uint64_t{1} << (k % 64);
    }
    // The parameters it holds, in their order.
    std::vector<int> Params() const {
        std::vector<int> out;
        for (size_t w = 0; w < params.size(); ++w)
            for (uint64_t bits = params[w]; bits; bits &= bits - 1)
                out.push_back(static_cast<int>(w * 64) + std::countr_zero(bits));
        return out;
    }

    // Joins another origin in and tells whether that added something. Entries are not removed and
    // duplicates are not stored, which is what lets the loop over the copies in Segment() come to
    // an end.
    bool Add(const Origin& o) {
        bool changed = false;
        if (o.params.size() > params.size()) params.resize(o.params.size());
        for (size_t w = 0; w < o.params.size(); ++w)
            if ((params[w] | o.params[w]) != params[w]) {
                params[w] |= o.params[w];
                changed = true;
            }
        if (o.other && !other) other = changed = true;
        for (int n : o.same)
            if (std::find(same.begin(), same.end(), n) == same.end()) {
                same.push_back(n);
                changed = true;
            }
        for (const std::string& c : o.consts)
            if (std::find(consts.begin(), consts.end(), c) == consts.end()) {
                consts.push_back(c);
                changed = true;
            }
        return changed;
    }
};

// Decides how values reach numeric columns in the right size. Either each parameter concerned gets
// a precision and scale to be fitted to when bound (paramFits), or the written rows have to be
// fitted (fitRows). Whatever it cannot follow leads to fitRows.
class WritePlanner {
  public:
    WritePlanner(const ExactSchema& schema, ExactPlan& plan) : schema_(schema), plan_(plan) {}

    // Works in passes over one program: the cursors, then what each register may receive, then the
    // spread along copies, then the writes. A later pass needs the earlier ones complete, since
    // listing order is not execution order.
    void Segment(const std::vector<Op>& ops) {
        // Cursors: the trees each may stand for (nullptr: a tree of the database the
        // schema does not list; kScratch: a cursor of the statement's own).
        static const ExactTree kScratch;
        // A list per cursor number, because a program may open the same number more than once and
        // jumps are not followed.
        std::map<int, std::vector<const ExactTree*>> cursors;
        for (const Op& op : ops) {
            switch (op.code) {
                case Code::OpenRead:
                case Code::OpenWrite:
                case Code::ReopenIdx: {
                    const auto t = schema_.trees.find({op.p3, op.p2});
                    // P5 bit 0x02: the root page is in a register.
                    cursors[op.p1].push_back(
                        (op.p5 & 0x02) || t == schema_.trees.end() ? nullptr : &t->second);
                    break;
                }
                case Code::OpenEphemeral:
                case Code::OpenAutoindex:
                case Code::SorterOpen:
                case Code::OpenDup:
                case Code::OpenPseudo:
                    cursors[op.p1].push_back(&kScratch);
                    break;
                default:
                    break;
            }
        }
        std::vector<Origin> regs;
        std::vector<bool> written;  // by anything but a record or a Null
        // Makes the register if needed. The reference is good until a call that grows the vector.
        auto reg = [&](int r) -> Origin& {
            if (r < 0) r = 0;
            if (static_cast<size_t>(r) >= regs.size()) {
                // Grown by halves at least: registers come one by one.
                regs.resize(std::max(static_cast<size_t>(r) + 1, regs.size() * 3 / 2 + 16));
                written.resize(regs.size());
            }
            return regs[static_cast<size_t>(r)];
        };
        // Adds to what the register may hold and does not replace it. reg() comes first because it
        // also sizes `written`.
        auto set = [&](int r, const Origin& o) {
            reg(r).Add(o);
            written[static_cast<size_t>(std::max(r, 0))] = true;
        };
        Origin other;
        other.other = true;
        auto constant = [&](std::string text) {
            Origin o;
            o.consts.push_back(std::move(text));
            return o;
        };
        // Kept as pairs and resolved after the pass, because the source register may get its
        // values from an instruction further down the listing.
        std::vector<std::pair<int, int>> copies;                  // (to, from)
        // Several MakeRecord instructions may build into one register, as with the branches of a
        // statement, so each layout is kept.
        std::map<int, std::vector<std::pair<int, int>>> records;  // register -> (first, count)
        bool unknown = false, writes = false;
        for (const Op& op : ops) {
            switch (op.code) {
                case Code::Variable:
                    if (op.p1 > 0)
                        reg(op.p2).SetParam(op.p1);
                    else
                        reg(op.p2).other = true;
                    written[static_cast<size_t>(std::max(op.p2, 0))] = true;
                    break;
                case Code::Null:
                    // The registers are made but get no origin, as NULL has nothing to fit. They
                    // are not marked as written either, so a record register that is also cleared
                    // still counts as holding records.
                    for (int r = op.p2; r <= std::max(op.p2, op.p3); ++r) reg(r);
                    break;
                case Code::SoftNull:
                    reg(op.p1);
                    break;
                case Code::Integer:
                    set(op.p2, constant(std::to_string(op.p1)));
                    break;
                case Code::Int64:
                case Code::String8:
                case Code::String:
                    set(op.p2, constant(op.p4));
                    break;
                case Code::Copy:
                    for (int i = 0; i <= op.p3; ++i) {
                        set(op.p2 + i, {});
                        copies.emplace_back(op.p2 + i, op.p1 + i);
                    }
                    break;
                case Code::SCopy:
                case Code::IntCopy:
                    set(op.p2, {});
                    copies.emplace_back(op.p2, op.p1);
                    break;
                case Code::Move:
                    for (int i = 0; i < op.p3; ++i) {
                        set(op.p2 + i, {});
                        copies.emplace_back(op.p2 + i, op.p1 + i);
                    }
                    break;
                case Code::Column:
                    set(op.p3, ColumnOrigin(cursors, op.p1, op.p2));
                    break;
                case Code::MakeRecord:
                    // Added directly and not through set(), so `written` stays false for a
                    // register that holds nothing but records. Read as an ordinary value, a record
                    // is still something that cannot be fitted.
                    reg(op.p3).Add(other);
                    records[op.p3].emplace_back(op.p1, op.p2);
                    break;
                default:
                    // The traits decide for the instructions without a case. A named result
                    // register gets an unfollowed value. One that neither names a result nor is
                    // marked as writing nothing, such as VNext or an unlisted instruction, may
                    // have written anywhere.
                    if (const int operand = op.ResultOperand())
                        set(operand == 1 ? op.p1 : (operand == 2 ? op.p2 : op.p3), other);
                    else if (!op.WritesNoValue())
                        unknown = true;
                    break;
            }
            if (op.code == Code::Insert || op.code == Code::IdxInsert)
                for (const ExactTree* t : cursors[op.p1])
                    if (t != &kScratch && (!t || t->table >= 0)) writes = true;
        }
        // Repeated until nothing changes, because a chain may be listed backwards. With copies 2
        // to 3 and then 1 to 2, the first round fills only 2, the second fills 3 and the third
        // finds no change.
        for (bool changed = true; changed;) {
            changed = false;
            for (const auto& [to, from] : copies) {
                // Both made first, so that neither reference moves.
                reg(std::max(to, from));
                if (std::max(to, 0) != std::max(from, 0)) changed |= reg(to).Add(reg(from));
            }
        }
        for (const Op& op : ops) {
            // By now each register's origin is complete, so a row can be judged by the registers
            // its record was built from.
            if (op.code == Code::Insert) {
                for (const ExactTree* t : cursors[op.p1]) {
                    if (!t) {
                        plan_.fitRows = true;  // a tree the plan does not know
                        continue;
                    }
                    // The cursor is not on a table known to the schema, so there are no column
                    // sizes to meet.
                    if (t->table < 0) continue;
                    auto rec = records.find(op.p2);
                    // Makes the register, so that `written` can be indexed on the next line.
                    reg(op.p2);
                    if (rec == records.end() || written[static_cast<size_t>(op.p2)]) {
                        plan_.fitRows = true;  // a record copied whole, say
                        continue;
                    }
                    // Field i of the record goes to column i of the table. With first = 5, count =
                    // 3 and sources {-1, 2, -1}, only register 6 is checked, against numeric
                    // column 2.
                    for (const auto& [first, count] : rec->second)
                        for (int i = 0; i < count && static_cast<size_t>(i) < t->sources.size();
                             ++i)
                            if (t->sources[static_cast<size_t>(i)] >= 0)
                                Slot(reg(first + i), t->sources[static_cast<size_t>(i)]);
                }
            } else if (op.code == Code::IdxInsert) {
                // A WITHOUT ROWID table is stored as an index, so its rows arrive through
                // IdxInsert. Their fields are not matched to registers here; the table is noted
                // once in fitTables and its rows are to be fitted. Entries of a rowid table's
                // index need nothing, since Insert covers the row itself.
                for (const ExactTree* t : cursors[op.p1])
                    if (t && t->table >= 0 &&
                        schema_.tables[static_cast<size_t>(t->table)].withoutRowid) {
                        plan_.fitRows = true;
                        if (std::find(plan_.fitTables.begin(), plan_.fitTables.end(), t->table) ==
                            plan_.fitTables.end())
                            plan_.fitTables.push_back(t->table);
                    }
            }
        }
        // An unfollowed instruction makes the origins unreliable, but that matters only if the
        // program stores something.
        if (unknown && writes) plan_.fitRows = true;
    }

    // To be called after the last segment, since a later trigger program can still set fitRows.
    // Fits that were collected before that point are then dropped, so that the two ways of fitting
    // are not both asked for.
    void Finish() {
        if (plan_.fitRows) plan_.paramFits.clear();
    }

  private:
    // Starts from "anything else" and names a column only if every tree the cursor may stand for
    // has the same numeric column at this position. Trees giving 2 and 2 yield column 2; 2 and 4,
    // or an unknown tree, leave it open.
    Origin ColumnOrigin(const std::map<int, std::vector<const ExactTree*>>& cursors, int cursor,
                        int column) const {
        Origin o;
        o.other = true;
        const auto c = cursors.find(cursor);
        if (c == cursors.end() || c->second.empty() || column < 0) return o;
        int source = -1;
        for (const ExactTree* t : c->second) {
            if (!t || static_cast<size_t>(column) >= t->sources.size()) return o;
            const int n = t->sources[static_cast<size_t>(column)];
            if (n < 0 || (source >= 0 && n != source)) return o;
            source = n;
        }
        o.other = false;
        o.same.push_back(source);
        return o;
    }

    // The value written to numeric column `n`: fitted at binding, as it is, or after.
    void Slot(const Origin& o, int n) {
        const ExactColumn& c = schema_.columns[static_cast<size_t>(n)];
        // A single unfollowed source is enough, even if the register may also hold parameters that
        // could be fitted on their own.
        if (o.other) plan_.fitRows = true;
        // Another column of the same precision and scale holds values that fit already.
        for (int m : o.same) {
            const ExactColumn& from = schema_.columns[static_cast<size_t>(m)];
            // The sizes must be equal, not merely large enough: a value from a (10,2) column going
            // into a (12,2) one also leads to fitRows.
            if (from.precision != c.precision || from.scale != c.scale) plan_.fitRows = true;
        }
        for (const std::string& k : o.consts) {
            rt::Decimal unused;
            // A constant passes if fitting it to this column would leave it as it is. The fitted
            // value itself is not needed here.
            if (FitText(k, c.precision, c.scale, unused) != Fit::Keep) plan_.fitRows = true;
        }
        const std::pair<uint8_t, uint8_t> fit{static_cast<uint8_t>(c.precision),
                                              static_cast<uint8_t>(c.scale)};
        for (const int k : o.Params()) {
            // Indexed by parameter number, so entry 0 stays unused.
            if (plan_.paramFits.size() <= static_cast<size_t>(k))
                plan_.paramFits.resize(static_cast<size_t>(k) + 1);
            auto& have = plan_.paramFits[static_cast<size_t>(k)];
            // A precision of 0 marks an entry not yet set. Parameter 3 going into two (10,2)
            // columns keeps (10,2); going into a (10,2) and a (12,4) column it has no single size,
            // so the rows are fitted.
            if (have.first == 0)
                have = fit;
            else if (have != fit)
                plan_.fitRows = true;  // one parameter into columns of different sizes
        }
    }

    const ExactSchema& schema_;
    ExactPlan& plan_;
};

}  // namespace

// Goes by the first word alone and ignores case, so "alter table t ..." sets ddl and nothing else.
// Flags are set but not cleared, and a text that is empty or does not begin with a word leaves
// them as they were.
void ClassifyStatement(Statement& st) {
    const std::vector<Token> t = Tokenize(st.text);
    if (t.empty() || !t[0].word) return;
    const std::string_view first = WordOf(st.text, t[0]);
    for (const char* w : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH", "REPLACE", "VALUES"})
        if (EqualsNoCase(first, w)) st.amounts = true;
    for (const char* w : {"CREATE", "DROP", "ALTER", "VACUUM"})
        if (EqualsNoCase(first, w)) st.ddl = true;
    for (const char* w : {"PRAGMA", "ATTACH", "DETACH"})
        if (EqualsNoCase(first, w)) st.session = true;
}

// Expects the SQL of a statement and the number of its result columns. EXPLAIN lists the program
// without running it, so planning a write changes no data.
ExactPlan PlanExact(sqlite3* db, const ExactSchema& schema, const std::string& sql, int columns) {
    ExactPlan plan;
    // Set here as well as in Planner, so that a plan returned early still has an entry for each
    // result column.
    plan.columns.assign(static_cast<size_t>(columns), 0);
    sqlite3_stmt* st = nullptr;
    const std::string text = "EXPLAIN " + sql;
    // If EXPLAIN cannot be prepared, the plan comes back with no numeric columns, no refusals and
    // nothing to fit. Finalizing a null statement does nothing, so the call is harmless on this
    // path.
    if (sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &st, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(st);
        return plan;
    }
    std::vector<std::vector<Op>> segments;
    while (sqlite3_step(st) == SQLITE_ROW) {
        Op op;
        op.addr = sqlite3_column_int(st, 0);
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        // A missing name becomes the empty string and so Code::Other.
        const Opcode opcode = OpcodeOf(name ? name : "");
        op.code = opcode.code;
        op.traits = opcode.traits;
        op.p1 = sqlite3_column_int(st, 2);
        op.p2 = sqlite3_column_int(st, 3);
        op.p3 = sqlite3_column_int(st, 4);
        if (op.ReadsP4()) {
            const auto* p4 = reinterpret_cast<const char*>(sqlite3_column_text(st, 5));
            // Copied into the instruction, because the text from SQLite is valid only until the
            // next step.
            if (p4) op.p4 = p4;
        }
        op.p5 = sqlite3_column_int(st, 6);
        // Trigger programs follow the statement's own, each from address 0.
        if (op.addr == 0 || segments.empty()) segments.emplace_back();
        segments.back().push_back(std::move(op));
    }
    sqlite3_finalize(st);
    Planner planner(schema, plan, columns);
    WritePlanner writes(schema, plan);
    // Segment 0 is the statement's own program, the one whose ResultRow instructions describe its
    // columns. Both planners share the plan but write different fields of it.
    for (size_t i = 0; i < segments.size(); ++i) {
        planner.Segment(segments[i], i == 0);
        writes.Segment(segments[i]);
    }
    writes.Finish();
    return plan;
}

}  // namespace ado::detail
