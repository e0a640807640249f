// The item's record and its stored results: the cover fields from the declaration, the
// concepts, benefits and documents reloaded, and the results of a call stored in LQA,
// BNF, DVD, CPL and MAPL. Each writer runs in one transaction (joining the caller's), so
// an item's rows are stored whole or not at all.
#include <vector>

#include "com/com.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "rt/error.h"
#include "rt/text.h"
#include "tariff/CAraCall.h"
#include "tariff/DrawBack.h"

namespace tariff {

using aracall::Texto;

namespace {

// The leading value of every row check list of the record's tables.
constexpr int16_t kControlFila = 1;

// A column without a date becomes an empty text, so the date fields of the record are plain
// strings that may be empty.
std::string FechaTexto(const rt::Variant& v) {
    return v.IsNull() || v.IsEmpty() ? std::string() : v.ToDate().ToDmy();
}

// A concept double as the decimal the runtime makes of it (15 significant digits).
rt::Decimal Dec(double d) {
    return rt::Decimal::FromDouble(d);
}

// The double becomes a decimal before it is rounded, so its binary remainder does not decide the
// last digit: 1.005, held as 1.00499999999999989, is rounded as 1.005.
rt::Variant Redondeado(double d) {
    return rt::Variant(UtilFnc::Redondea(rt::Variant(Dec(d)), 2));
}

// An updatable record set on the table with no row, for appending.
ado::RecordsetPtr ParaAgregar(const std::string& tabla) {
    ado::RecordsetPtr rs;
    // The condition holds for no row, so nothing is read, yet the columns are known for AddNew.
    // The result of GetRs is ignored because an empty set is expected. The table name becomes part
    // of the statement, so pass a fixed name.
    Globales::DataBase().GetRs("SELECT * FROM " + tabla + " WHERE 1 = 0", rs, CDataBase::kCmdText,
                               CDataBase::kRsReadWrite);
    return rs;
}

}  // namespace

// Finds the declaration by IDDTEXT and leaves its IDDT in Iddt, the key under which the loaders
// and writers below read and store their rows, so it has to run before them unless the host sets
// Iddt itself. It returns false when the declaration or its TPR row is missing; in the second case
// the cover fields have already been replaced.
bool CAraCall::InitItem(std::string& iddt) {
    return rt::Extending("CAraCall.InitItem", [&] {
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        if (!db.GetRs("SELECT IDDT, MDDTFOB, MDDTASS, MDDTFLE, CDDTDEVFOB, DDDTARVTRN, DDDTDJV, "
                      "CDDTPAIDST, NDDTIMMIOE FROM DDT WHERE IDDTEXT = ?",
                      {rt::Variant(iddt)}, rs)) {
            rs->Close();
            return false;
        }
        MDDTFOB = UtilFnc::NzDec(rs->Value("MDDTFOB"));
        MDdtAss = UtilFnc::NzDec(rs->Value("MDDTASS"));
        MDDTFLE = UtilFnc::NzDec(rs->Value("MDDTFLE"));
        cddtdevfob = UtilFnc::NzStr(rs->Value("CDDTDEVFOB"));
        Dddtarvtrn = FechaTexto(rs->Value("DDDTARVTRN"));
        Dddtdjv = FechaTexto(rs->Value("DDDTDJV"));
        CDdtPaiDst = UtilFnc::NzStr(rs->Value("CDDTPAIDST"));
        CuitImp = UtilFnc::NzStr(rs->Value("NDDTIMMIOE"));
        Iddt = UtilFnc::NzStr(rs->Value("IDDT"));
        // Closed before the same variable takes the second query.
        rs->Close();
        if (!db.GetRs("SELECT MTPRAJUINC, MTPRAJUDED FROM TPR WHERE IDDT = ? ORDER BY rowid",
                      {rt::Variant(iddt)}, rs)) {
            rs->Close();
            return false;
        }
        const rt::Decimal inc = UtilFnc::NzDec(rs->Value("MTPRAJUINC"));
        const rt::Decimal ded = UtilFnc::NzDec(rs->Value("MTPRAJUDED"));
        rs->Close();
        // Adjustments as a fraction of the FOB: an increase of 50 on 1000 gives 0.05. With a FOB
        // of zero or less the division is skipped and both fractions keep their former values.
        if (MDDTFOB > rt::Decimal()) {
            PorcAJUINC = inc / MDDTFOB;
            PorcAJUDED = ded / MDDTFOB;
        }
        MDdtAjuInc = inc;
        MDdtAjuDed = ded;
        std::string error;
        DrawBack::ObtieneCstaDbk(Globales::gTipoDest, CStaDbk, error);
        return true;
    });
}

// Replaces the list in memory with the item's LQA rows, in the order they were stored. The list is
// emptied first, so loading twice does not double it.
bool CAraCall::CargaConceptos() {
    return rt::Extending("CAraCall.CargaConceptos", [&] {
        auto conceptos = Conceptos();
        conceptos->RemoveAll();
        ado::RecordsetPtr rs;
        Globales::DataBase().GetRs(
            "SELECT CLQATAX, CLQATYP, MLQA, MLQABOC, MLQABAS, QLQACOEFIC, CLQAMOTGAR FROM LQA "
            "WHERE ILIQ = ? AND NART = ? ORDER BY rowid",
            {rt::Variant(Iddt), rt::Variant(Nart)}, rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string motivo = UtilFnc::NzStr(rs->Value("CLQAMOTGAR"));
            // ActualizaLQA stores an empty motive as "NULO"; this turns it back, so the two must
            // change together.
            if (motivo == "NULO") motivo.clear();
            // The arguments go by position: name, result, base, type, coefficient, motive and the
            // MLQABOC amount. Several are doubles, so two of them swapped would still compile.
            conceptos->AddCon(UtilFnc::NzStr(rs->Value("CLQATAX")),
                              UtilFnc::NzDec(rs->Value("MLQA")).ToDouble(),
                              UtilFnc::NzDec(rs->Value("MLQABAS")).ToDouble(),
                              UtilFnc::NzStr(rs->Value("CLQATYP")),
                              UtilFnc::NzDec(rs->Value("QLQACOEFIC")).ToDouble(), motivo,
                              UtilFnc::NzDec(rs->Value("MLQABOC")).ToDouble());
        }
        rs->Close();
        return true;
    });
}

// Reads back what ActualizaBNF stores, with the same pairing of columns and concept fields. As
// with the concepts, the former list is dropped first, and an item without rows ends with an empty
// one.
bool CAraCall::CargaBeneficios() {
    return rt::Extending("CAraCall.CargaBeneficios", [&] {
        auto beneficios = Beneficios();
        beneficios->RemoveAll();
        ado::RecordsetPtr rs;
        Globales::DataBase().GetRs(
            "SELECT CBNFTAX, MBNF, MBNFBAS, MBNFCOEFIC FROM BNF WHERE IBNF = ? AND NART = ? "
            "ORDER BY rowid",
            {rt::Variant(Iddt), rt::Variant(Nart)}, rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            auto c = com::Create<melquin::IConcept>(melquin::kProgIdConcept);
            c->SetBase(UtilFnc::NzDec(rs->Value("MBNFBAS")).ToDouble());
            c->SetName(UtilFnc::NzStr(rs->Value("CBNFTAX")));
            c->SetPercent(UtilFnc::NzDec(rs->Value("MBNFCOEFIC")).ToDouble());
            c->SetResult(UtilFnc::NzDec(rs->Value("MBNF")).ToDouble());
            beneficios->Add(c);
        }
        rs->Close();
        return true;
    });
}

// Unlike the other two loaders this one does not empty the list: the stored documents are merged
// into those already there, which lets the ones that have a value survive.
bool CAraCall::CargaDocumentos() {
    return rt::Extending("CAraCall.CargaDocumentos", [&] {
        auto documentos = Documentos();
        ado::RecordsetPtr rs;
        Globales::DataBase().GetRs(
            "SELECT CDVDDOC, LDVDREFDOC FROM DVD WHERE IDVD = ? AND NART = ? ORDER BY rowid",
            {rt::Variant(Iddt), rt::Variant(Nart)}, rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            const std::string codigo = UtilFnc::NzStr(rs->Value("CDVDDOC"));
            const std::string referencia = UtilFnc::NzStr(rs->Value("LDVDREFDOC"));
            auto hallado = documentos->FindObj(codigo);
            // An entry with a value wins over the stored row. One without a value is replaced by
            // an entry that carries the stored reference as its identifier, the field ActualizaDVD
            // reads it from. Reloaded entries have no value either, so of two rows with the same
            // code the later one stays.
            if (hallado && !Texto(hallado->Value()).empty()) continue;
            if (hallado) documentos->RemoveObj(hallado);
            documentos->AddVar(codigo, "", referencia);
        }
        rs->Close();
        return true;
    });
}

// Appends one row per benefit and deletes nothing, so rows stored earlier for the item stay and a
// second run adds a second set. Clearing them beforehand is up to the caller.
bool CAraCall::ActualizaBNF() {
    return rt::Extending("CAraCall.ActualizaBNF", [&] {
        CDataBase::Transaccion tx(Globales::DataBase());
        auto beneficios = Beneficios();
        const int32_t n = beneficios->Count();
        if (n > 0) {
            auto rs = ParaAgregar("BNF");
            for (int32_t i = 0; i < n; ++i) {
                auto b = beneficios->Item(rt::Variant(i));
                const std::string nombre = Texto(b->Name());
                rs->AddNew();
                rs->SetValue("IBNF", rt::Variant(Iddt));
                rs->SetValue("NART", rt::Variant(Nart));
                rs->SetValue("CBNFTAX", rt::Variant(nombre));
                rs->SetValue("MBNF", rt::Variant(b->Result()));
                rs->SetValue("MBNFBAS", rt::Variant(b->Base()));
                rs->SetValue("MBNFCOEFIC", rt::Variant(b->Percent()));
                // The check value depends on this list, so a change in its order or contents gives
                // new rows a different value from old ones. The doubles enter it as decimals.
                rs->SetValue("CBNF_",
                             rt::Variant(BCompartido::CalculaControlFila(
                                 {rt::Variant(kControlFila), rt::Variant(Iddt), rt::Variant(Nart),
                                  rt::Variant(nombre), rt::Variant(Dec(b->Result())),
                                  rt::Variant(Dec(b->Base())), rt::Variant(Dec(b->Percent()))})));
                rs->Update();
                rs->UpdateBatch();
            }
            rs->Close();
        }
        // Also reached with an empty list, which is a success that stores nothing. An error above
        // leaves before this point, so the rows already sent are not confirmed.
        tx.Confirma();
        return true;
    });
}

// Appends one row per concept, like ActualizaBNF, without touching earlier rows. Here the four
// amounts are rounded to two decimals on the way in, so a reload with CargaConceptos returns the
// rounded figures: a result of 12.3456 comes back as 12.35.
bool CAraCall::ActualizaLQA() {
    return rt::Extending("CAraCall.ActualizaLQA", [&] {
        CDataBase::Transaccion tx(Globales::DataBase());
        auto conceptos = Conceptos();
        const int32_t n = conceptos->Count();
        if (n > 0) {
            auto rs = ParaAgregar("LQA");
            for (int32_t i = 0; i < n; ++i) {
                auto c = conceptos->Item(rt::Variant(i));
                const std::string nombre = Texto(c->Name());
                const std::string tipo = Texto(c->State());
                const std::string motivo = Texto(c->Motivo());
                rs->AddNew();
                rs->SetValue("ILIQ", rt::Variant(Iddt));
                rs->SetValue("NART", rt::Variant(Nart));
                rs->SetValue("CLQATAX", rt::Variant(nombre));
                rs->SetValue("CLQATYP", rt::Variant(tipo));
                rs->SetValue("MLQA", Redondeado(c->Result()));
                rs->SetValue("MLQABOC", Redondeado(c->Bocrex()));
                rs->SetValue("MLQABAS", Redondeado(c->Base()));
                rs->SetValue("QLQACOEFIC", Redondeado(c->Percent()));
                // An empty motive is stored under this word, which CargaConceptos recognises when
                // it reads the row.
                rs->SetValue("CLQAMOTGAR", rt::Variant(motivo.empty() ? "NULO" : motivo));
                // The list takes the values as the concept holds them, before the rounding and
                // before the replacement of an empty motive.
                rs->SetValue("Clqa_",
                             rt::Variant(BCompartido::CalculaControlFila(
                                 {rt::Variant(kControlFila), rt::Variant(Iddt), rt::Variant(Nart),
                                  rt::Variant(nombre), rt::Variant(tipo), rt::Variant(motivo),
                                  rt::Variant(Dec(c->Result())), rt::Variant(Dec(c->Base())),
                                  rt::Variant(Dec(c->Percent()))})));
                rs->Update();
            }
            // Sent once for all the rows, where the benefits and documents send theirs one by one.
            rs->UpdateBatch();
            rs->Close();
        }
        tx.Confirma();
        return true;
    });
}

// Appends one row per document. The reference is the variable's identifier, not its value, which
// matches the way CargaDocumentos rebuilds the entries.
bool CAraCall::ActualizaDVD() {
    return rt::Extending("CAraCall.ActualizaDVD", [&] {
        CDataBase::Transaccion tx(Globales::DataBase());
        auto documentos = Documentos();
        const int32_t n = documentos->Count();
        if (n > 0) {
            auto rs = ParaAgregar("DVD");
            for (int32_t i = 0; i < n; ++i) {
                auto d = documentos->Item(rt::Variant(i));
                const std::string referencia = Texto(d->Id());
                rs->AddNew();
                rs->SetValue("IDVD", rt::Variant(Iddt));
                rs->SetValue("NART", rt::Variant(Nart));
                // Codes are cut to 16 characters, so a longer one comes back shortened and
                // CargaDocumentos searches for it in that form.
                rs->SetValue("CDVDDOC", rt::Variant(rt::Left(Texto(d->Name()), 16)));
                rs->SetValue("LDVDREFDOC", rt::Variant(referencia));
                // Whether a document counts as presented follows from its reference alone: an
                // empty one stores gCodNo, any other text gCodSi.
                rs->SetValue("CDVDPRSDOC",
                             rt::Variant(referencia.empty() ? Globales::gCodNo : Globales::gCodSi));
                rs->Update();
                rs->UpdateBatch();
            }
            rs->Close();
        }
        tx.Confirma();
        return true;
    });
}

// Stores two lists in CPL: the complementary data, marked "D", and then the suffixes, marked "S".
// Each entry updates its row if there is one and adds it otherwise, so unlike the appending
// writers this one can run again without duplicating rows. Entries that have left the lists keep
// their rows.
bool CAraCall::ActualizaInfCpl() {
    return rt::Extending("CAraCall.ActualizaInfCpl", [&] {
        CDataBase& db = Globales::DataBase();
        CDataBase::Transaccion tx(db);
        auto info = InfoCpl();
        for (int32_t i = 0, n = info->Count(); i < n; ++i) {
            auto v = info->Item(rt::Variant(i));
            const std::string nombre = Texto(v->Name());
            std::string valor = Texto(v->Value());
            // The decimal point of this one variable becomes a comma: "1234.56" is stored as
            // "1234,56". A value that already has a comma is left alone, since replacing the
            // points in "1.234,56" would spoil it.
            if (nombre == "SEGURO-TOTAL" && valor.find(',') == std::string::npos)
                for (char& c : valor)
                    if (c == '.') c = ',';
            ado::RecordsetPtr rs;
            // The cover's row ("0000") before the item's, each in the order stored.
            if (!db.GetRs("SELECT * FROM CPL WHERE ICPL = ? AND CCPL = ? AND (NART = ? OR NART "
                          "= '0000') ORDER BY NART, rowid",

                          {rt::Variant(Iddt), rt::Variant(nombre), rt::Variant(Nart)}, rs,
                          CDataBase::kCmdText, CDataBase::kRsReadWrite)) {
                // Only a new row gets the item number; a row that was found keeps its own, which
                // may be the cover's "0000".
                rs->AddNew();
                rs->SetValue("NART", rt::Variant(Nart));
                rs->SetValue("ICPL", rt::Variant(Iddt));
            }
            // Writes to the first row found. A variable that exists at cover level is therefore
            // updated there, and the item's own row, if it has one, is not touched.
            rs->SetValue("CCPL", rt::Variant(nombre));
            rs->SetValue("ICPLDIF", rt::Variant("D"));
            rs->SetValue("MCPL", rt::Variant(valor));
            rs->Update();
            rs->UpdateBatch();
            rs->Close();
        }
        // Suffixes are looked up under the item alone, never under the cover. A name stored by the
        // loop above in the item's row is found again here and ends with the suffix value and the
        // "S" mark.
        auto sufijos = SufAra();
        for (int32_t i = 0, n = sufijos->Count(); i < n; ++i) {
            auto v = sufijos->Item(rt::Variant(i));
            const std::string nombre = Texto(v->Name());
            ado::RecordsetPtr rs;
            if (!db.GetRs(
                    "SELECT * FROM CPL WHERE ICPL = ? AND NART = ? AND CCPL = ? ORDER BY rowid",

                    {rt::Variant(Iddt), rt::Variant(Nart), rt::Variant(nombre)}, rs,
                    CDataBase::kCmdText, CDataBase::kRsReadWrite)) {
                rs->AddNew();
                rs->SetValue("ICPL", rt::Variant(Iddt));
                rs->SetValue("NART", rt::Variant(Nart));
                // The name is needed only for a new row, since a row that was found already
                // matched it.
                rs->SetValue("CCPL", rt::Variant(nombre));
            }
            rs->SetValue("ICPLDIF", rt::Variant("S"));
            rs->SetValue("MCPL", rt::Variant(Texto(v->Value())));
            rs->Update();
            rs->UpdateBatch();
            rs->Close();
        }
        tx.Confirma();
        return true;
    });
}

// Appends the number and the motive of each model of the item; as in the other appending writers,
// earlier rows remain.
bool CAraCall::ActualizarModelos() {
    return rt::Extending("CAraCall.ActualizarModelos", [&] {
        CDataBase::Transaccion tx(Globales::DataBase());
        auto modelos = Modelos();
        const int32_t n = modelos->Count();
        if (n > 0) {
            auto rs = ParaAgregar("MAPL");
            for (int32_t i = 0; i < n; ++i) {
                auto m = modelos->Item(rt::Variant(i));
                rs->AddNew();
                rs->SetValue("IDDT", rt::Variant(Iddt));
                rs->SetValue("NART", rt::Variant(Nart));
                // The model's name must be a number. Any other text raises a type mismatch here,
                // and because the transaction is not yet confirmed the models before it are not
                // stored either.
                rs->SetValue("CMOD", rt::Variant(aracall::Entero16(Texto(m->Name()))));
                rs->SetValue("CMOT", rt::Variant(Texto(m->Value())));
                rs->Update();
            }
            // The rows gathered by Update are sent together, before the recordset closes and the
            // transaction is confirmed.
            rs->UpdateBatch();
            rs->Close();
        }
        tx.Confirma();
        return true;
    });
}

}  // namespace tariff
