// FPostCar: the storage of one budgeted item's results: its LQA, BNF and CPL rows, the
// result columns of its ART row, and its marks, selection rules and message marks.
#include "arancel/arancel.h"
#include "com/com.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "melquin/melquin.h"
#include "postshipment/FPostCar.h"
#include "rt/error.h"
#include "server/CMsgDesp.h"
#include "tariff/CMarcarDesp.h"

namespace {

// The leading value of every row check list of LQA and BNF.
constexpr int16_t kControlFila = 1;

// A concept double as the decimal the runtime makes of it.
rt::Decimal Dec(double d) {
    return rt::Decimal::FromDouble(d);
}

// Converts to decimal before rounding, so the halves are judged on a decimal value and not on the
// binary double. Two places is the default, and GrabaLqa uses it for its four amount columns.
rt::Variant Redondeado(double d, int16_t decimales = 2) {
    return rt::Variant(UtilFnc::Redondea(rt::Variant(Dec(d)), decimales));
}

std::string Texto(const melquin::Text& t) {
    return t.value_or("");
}

}  // namespace

// Reads the item number from the row gRsArt stands on. The storage methods below each call this
// again, so gRsArt has to stay on the same item from the start of GrabaPresupItem to its end.
std::string FPostCar::NartActual() {
    return UtilFnc::NzStr(gRsArt->Value("NART"));
}

// Looks a name up in the engine's item answer. A name that is not found and a lookup that raises
// both give an empty string, so callers see no difference between the two.
std::string FPostCar::ValorRItem(const std::string& nombre) {
    try {
        auto v = AraPost->RItem()->FindObj(nombre);
        return v ? Texto(v->Value()) : std::string();
    } catch (const rt::Error&) {
        return {};
    }
}

// Stores the engine's answer for the current item, and needs AraPost to still hold it. Marks,
// rules and messages are first placed in gMarcarDesp and gMsgDesp; then one transaction writes the
// CPL, LQA, BNF, ART, MRK, RGD and LMSG rows. With manual true the LQA and BNF rows come from
// gConceptos and gBeneficios, the lists LiquidacionManual took back, while the rest still comes
// from AraPost. An error rolls the rows back and goes on to the caller.
void FPostCar::GrabaPresupItem(bool manual) {
    CDataBase& db = Globales::DataBase();
    const std::string nart = NartActual();
    const bool imp0 = db.NatPtr("IMPEXP", gCddtImpExp) == 0;
    // The marks, rules and messages of this answer, as the item's own tariff call keeps
    // them: a copy of the marks, the rules of run "1", the messages to the declarant.
    gMarcarDesp->SetMarcas(AraPost->RMDes()->Clone());
    auto reglas = com::Create<melquin::IVars>(melquin::kProgIdVars);
    auto respuesta = AraPost->RRegla();
    for (int32_t i = 0; i < respuesta->Count(); ++i) {
        auto r = respuesta->Item(rt::Variant(i));
        reglas->AddVar(r->Name(), r->Value(), std::string("1"));
    }
    gMarcarDesp->SetReglas(reglas);
    gMsgDesp->SetMsgGrl(AraPost->RMsgs()->Clone());

    // GrabaLqa overwrites both bases in memory, which no rollback undoes, so they are kept here
    // for the catch block.
    const double basdiv = gBasdiv, basimp = gBasimp;
    try {
        CDataBase::Transaccion tx(db);
        ActualizaCPLItem();
        // The concepts have to be stored before the ART row: GrabaLqa sets gBasdiv and gBasimp,
        // and the row below is written from them.
        if (manual) {
            DescLqaLManPost();
            DescBnfLManPost();
        } else {
            DescLqaPost();
            DescBnfPost();
        }
        ado::RecordsetPtr art;
        if (db.GetRs("SELECT * FROM ART WHERE IDDT = ? AND NART = ?",
                     {rt::Variant(gIddt), rt::Variant(nart)}, art, CDataBase::kCmdText,
                     CDataBase::kRsReadWrite)) {
            art->SetValue("CARTNORMA", rt::Variant(gCartnorma));
            art->SetValue("CARTCIRVIS", rt::Variant(ValorRItem("CANAL")));
            art->SetValue("CARTREGLA", rt::Variant(ValorRItem("RGLID")));
            art->SetValue("CARTVERIF", rt::Variant(ValorRItem("VERIF")));
            art->SetValue("MARTBASDIV", Redondeado(gBasdiv));
            art->SetValue("MARTBASIMP", Redondeado(gBasimp));
            const std::string valde = imp0 ? "0" : ValorRItem("DERECHOESPECIFI");
            // Text that does not parse as a number is stored as Null, which keeps it apart from a
            // real zero. For IMPEXP option 0 the text is "0", so the column becomes 0 whatever the
            // engine answered.
            const auto especifico = rt::Decimal::TryParse(valde);
            art->SetValue("MARTVALDE",
                          especifico ? rt::Variant(*especifico) : rt::Variant(rt::Null));
            // The test looks at the row loaded in gRsArt, not at the one just read: an item loaded
            // without CARTPRO does not receive one here.
            if (!UtilFnc::NzStr(gRsArt->Value("CARTPRO")).empty())
                art->SetValue("CARTPRO", rt::Variant(ValorRItem("CARTPRO")));
            // Unit value from the stored FOB, at 5 places: 100 over 3 units gives 33.33333.
            // ControlTolerancia later multiplies it back (99.99999) and compares that with the FOB
            // within the tolerance. A zero quantity skips the division and leaves MARTUNITAR as it
            // was.
            const rt::Decimal cantidad = UtilFnc::NzDec(art->Value("QARTUNTDCL"));
            if (!cantidad.IsZero())
                art->SetValue(
                    "MARTUNITAR",
                    rt::Variant(UtilFnc::Redondea(
                        rt::Variant(UtilFnc::NzDec(art->Value("MARTFOB")) / cantidad), 5)));
            art->Update();
            art->UpdateBatch();
        }
        art->Close();
        db.ExecuteSQL("DELETE FROM MRK WHERE IDDT = ? AND NART = ?",
                      {rt::Variant(gIddt), rt::Variant(nart)});
        // Marks, rules and messages are replaced in a chain, each table being emptied just before
        // it is rewritten. A false answer ends the chain with the following tables untouched, and
        // the transaction is still confirmed.
        if (gMarcarDesp->ActualizaMarcas(gIddt, nart)) {
            db.ExecuteSQL("DELETE FROM RGD WHERE IDDT = ? AND NART = ?",
                          {rt::Variant(gIddt), rt::Variant(nart)});
            if (gMarcarDesp->ActualizaReglas(gIddt, nart)) {
                db.ExecuteSQL("DELETE FROM LMSG WHERE IDDT = ? AND NART = ?",
                              {rt::Variant(gIddt), rt::Variant(nart)});
                std::string iddt = gIddt, item = nart;
                gMsgDesp->ActualizaMsgs(iddt, item);
            }
        }
        tx.Confirma();
    } catch (...) {
        // Nothing of the item was stored: its bases are those of the engine again.
        gBasdiv = basdiv;
        gBasimp = basimp;
        throw;
    }
}

// Replaces the item's LQA rows with the given concepts and, on the way, takes the item's bases
// from the main duty. Runs inside the caller's transaction, so the delete and the inserts stand or
// fall together.
void FPostCar::GrabaLqa(melquin::IConcepts* conceptos) {
    CDataBase& db = Globales::DataBase();
    const std::string nart = NartActual();
    db.ExecuteSQL("DELETE FROM LQA WHERE ILIQ = ? AND NART = ?",
                  {rt::Variant(gIddt), rt::Variant(nart)});
    // The main duty: CODTAX option 1 for the declarations of IMPEXP option 0, else 15.
    const std::string impuesto =
        db.PtrCNat("CODTAX", db.PtrCNat("IMPEXP", 0) == gCddtImpExp ? int16_t(1) : int16_t(15));
    // Comes after the delete on purpose of the result: a null list leaves the item with no LQA
    // rows, not with the old ones.
    if (!conceptos) return;
    for (int32_t i = 0; i < conceptos->Count(); ++i) {
        auto c = conceptos->Item(rt::Variant(i));
        // A concept with result 0 gets no row and, if it is the main duty, does not change the
        // bases either.
        if (c->Result() == 0) continue;
        const std::string nombre = Texto(c->Name()), tipo = Texto(c->State()),
                          motivo = Texto(c->Motivo());
        if (nombre == impuesto) {
            gBasimp = c->Base();
            // The base arrives in local currency and is divided by the rate: base 1000 at rate 250
            // gives gBasdiv 4 and gBasimp 1000. A rate of 0 would divide by zero, so both bases
            // become 0.
            if (gCotizDolar != 0) {
                gBasdiv = c->Base() / gCotizDolar;
            } else {
                gBasdiv = 0;
                gBasimp = 0;
            }
        }
        const int16_t control = BCompartido::CalculaControlFila(
            {rt::Variant(kControlFila), rt::Variant(gIddt), rt::Variant(nart), rt::Variant(nombre),
             rt::Variant(tipo), rt::Variant(motivo), rt::Variant(Dec(c->Result())),
             rt::Variant(Dec(c->Base())), rt::Variant(Dec(c->Percent()))});
        // An empty reason is stored as the word "NULO", which LoadConcepts turns back into an
        // empty string; the two must change together. The amounts go in at 2 places, the scale at
        // which ControlTolerancia reads them.
        db.ExecuteSQL(
            "INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, MLQABOC, MLQABAS, QLQACOEFIC, "
            "CLQAMOTGAR, Clqa_) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {rt::Variant(gIddt), rt::Variant(nart), rt::Variant(nombre), rt::Variant(tipo),
             Redondeado(c->Result()), Redondeado(c->Bocrex()), Redondeado(c->Base()),
             Redondeado(c->Percent()), rt::Variant(motivo.empty() ? "NULO" : motivo),
             rt::Variant(control)});
    }
}

// Replaces the item's BNF rows in the same way as GrabaLqa, but leaves the bases alone and stores
// the decimals unrounded. ControlTolerancia accordingly reads these columns at 10 places.
void FPostCar::GrabaBnf(melquin::IConcepts* conceptos) {
    CDataBase& db = Globales::DataBase();
    const std::string nart = NartActual();
    db.ExecuteSQL("DELETE FROM BNF WHERE IBNF = ? AND NART = ?",
                  {rt::Variant(gIddt), rt::Variant(nart)});
    if (!conceptos) return;
    for (int32_t i = 0; i < conceptos->Count(); ++i) {
        auto c = conceptos->Item(rt::Variant(i));
        if (c->Result() == 0) continue;
        const std::string nombre = Texto(c->Name());
        const int16_t control = BCompartido::CalculaControlFila(
            {rt::Variant(kControlFila), rt::Variant(gIddt), rt::Variant(nart), rt::Variant(nombre),
             rt::Variant(Dec(c->Result())), rt::Variant(Dec(c->Base())),
             rt::Variant(Dec(c->Percent()))});
        db.ExecuteSQL(
            "INSERT INTO BNF (IBNF, NART, CBNFTAX, MBNF, MBNFBAS, MBNFCOEFIC, CBNF_) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {rt::Variant(gIddt), rt::Variant(nart), rt::Variant(nombre),
             rt::Variant(Dec(c->Result())), rt::Variant(Dec(c->Base())),
             rt::Variant(Dec(c->Percent())), rt::Variant(control)});
    }
}

void FPostCar::DescLqaPost() {
    // The pointer is borrowed from the object RLqa() returns, which lives until this call ends;
    // GrabaLqa must not keep it.
    rt::WithSource("DescLqaPost", [&] { GrabaLqa(AraPost->RLqa().get()); });
}

void FPostCar::DescLqaLManPost() {
    GrabaLqa(gConceptos.get());
}

void FPostCar::DescBnfPost() {
    rt::WithSource("DescBnfPost", [&] { GrabaBnf(AraPost->RBnf().get()); });
}

// Manual counterpart of DescBnfPost: the rows come from the benefit list accepted in the manual
// form instead of the engine's answer.
void FPostCar::DescBnfLManPost() {
    rt::WithSource("DescBnfLManPost", [&] { GrabaBnf(gBeneficios.get()); });
}

// Adds the CPL rows the answer asks for and the table lacks. Existing rows are neither updated nor
// deleted, so a value already stored there survives a new budget run.
void FPostCar::ActualizaCPLItem() {
    CDataBase& db = Globales::DataBase();
    const std::string nart = NartActual();
    // The RInfCom list goes first with mark "D", then RSuf with "S". A name present in both lists
    // is found by the second pass and keeps its "D" row.
    for (auto [lista, dif] : {std::pair{AraPost->RInfCom(), "D"}, {AraPost->RSuf(), "S"}}) {
        for (int32_t i = 0; lista && i < lista->Count(); ++i) {
            auto v = lista->Item(rt::Variant(i));
            const std::string nombre = Texto(v->Name());
            ado::RecordsetPtr rs;
            // A row under "0000", the declaration level, also counts as present, so the item does
            // not repeat what was already given for the whole declaration.
            const bool hay = db.GetRs(
                "SELECT ICPL FROM CPL WHERE ICPL = ? AND CCPL = ? AND (NART = ? OR NART = '0000')",
                {rt::Variant(gIddt), rt::Variant(nombre), rt::Variant(nart)}, rs);
            rs->Close();
            if (hay) continue;
            db.ExecuteSQL(
                "INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) VALUES (?, ?, ?, ?, ?)",
                {rt::Variant(gIddt), rt::Variant(nart), rt::Variant(nombre), rt::Variant(dif),
                 rt::Variant(Texto(v->Value()))});
        }
    }
}
