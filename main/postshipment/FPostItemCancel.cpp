// FPostItem: the "Cancelaciones" tab: the item's cancellation lines loaded from DCN (with
// their drawback amounts from DBK and TDB), a line taken back for change, the removal of
// lines and the store that rewrites DCN, DBK and TDB from the list in one transaction.
#include "postshipment/FPostItemCancel.h"

#include <array>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "postshipment/FPostCar.h"
#include "postshipment/FPostItem.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/format.h"
#include "tariff/DrawBack.h"

namespace postitem {

namespace {

// Gives pointers to the fields in list column order, so DeFila and AFila share one mapping: index
// 0 is the line's Text and index i is SubItem(i), as index 4 is cantidad. A new or moved column
// must change here and in both loops bounded by 21, or values land under the wrong field. The
// pointers refer to the caller's object and are valid only while it lives.
std::array<std::string*, 21> Columnas(LineaCancel& c) {
    return {&c.declaracion, &c.item,   &c.subItem,     &c.posicion,   &c.cantidad, &c.expediente,
            &c.orden,       &c.factor, &c.ncmDistinta, &c.disponible, &c.drawback, &c.iddtDbk,
            &c.tax1,        &c.monto1, &c.tax2,        &c.monto2,     &c.nota,     &c.original,
            &c.qeti,        &c.qiim,   &c.ordenInsumo};
}

}  // namespace

LineaCancel LineaCancel::DeFila(const forms::ListItem& l) {
    LineaCancel c;
    auto cols = Columnas(c);
    *cols[0] = l.Text();
    for (int i = 1; i < 21; ++i) *cols[i] = l.SubItem(i);
    return c;
}

void LineaCancel::AFila(forms::ListItem& l) const {
    // Columnas needs a non-const object to point into, so this const method works from a copy.
    LineaCancel copia = *this;
    auto cols = Columnas(copia);
    l.SetText(*cols[0]);
    for (int i = 1; i < 21; ++i) l.SetSubItem(i, *cols[i]);
}

forms::ListItem& LineaCancel::Agrega(forms::ListView& lista) const {
    forms::ListItem& l = lista.AddItem(declaracion);
    AFila(l);
    return l;
}

}  // namespace postitem

namespace {

using postitem::LineaCancel;

// Pads a number to four digits, so 7 becomes "0007". CargaCancel uses this text form both for the
// list and as the key of its TDB lookup.
std::string Cuatro(const rt::Variant& v) {
    return rt::Format(rt::Variant(UtilFnc::NzDec(v)), "0000");
}

// The drawback amount as the list holds it: always "#,##0.00", so that it reads back the
// same whatever wrote it.
std::string MontoCancel(const rt::Variant& v) {
    // A null amount stays blank while a real zero shows as "0.00", so the list keeps the two
    // apart; 1234.5 becomes "1,234.50".
    return v.IsNull() ? std::string() : rt::Format(UtilFnc::NzDec(v), "#,##0.00");
}

// The value suffix of the item's own sub-item row ("0000"); "" when none.
std::string SufijoValor(const std::string& iddt, const std::string& nart) {
    ado::RecordsetPtr rs;
    std::string s;
    if (Globales::DataBase().GetRs(
            "SELECT CSBTSVL FROM SBT WHERE IDDT = ? AND NART = ? AND ISBT = '0000'",
            {rt::Variant(iddt), rt::Variant(nart)}, rs))
        s = UtilFnc::NzStr(rs->Value("CSBTSVL"));
    rs->Close();
    return s;
}

// Reads only the leading digits: "0012" gives 12, "12A" gives 12, and blank text or text starting
// with another character gives 0. The result is an int16_t, so it can hold no more than 32767.
int16_t EnteroCancel(const std::string& texto) {
    size_t i = 0;
    while (i < texto.size() && std::isdigit(static_cast<unsigned char>(texto[i]))) ++i;
    return i == 0 ? 0 : static_cast<int16_t>(std::atoi(texto.substr(0, i).c_str()));
}

}  // namespace

// Rebuilds the list from the item's DCN rows and decides whether the cancellations tab can be
// used. It also refreshes gCSTADBK, which lstCancel_DblClick and ActualizaCancel use later, so the
// load has to come before either of them.
void FPostItem::CargaCancel(const std::string& nart) {
    CDataBase& db = Globales::DataBase();
    // Takes the sixth to ninth characters of gIddtext: "ABCDEFGHIJ" gives "FGHI". The length test
    // keeps substr from throwing on a shorter text, which leaves tipo blank.
    const std::string tipo = gIddtext.size() >= 9 ? gIddtext.substr(5, 4) : std::string();
    std::string error;
    gCSTADBK.clear();
    DrawBack::ObtieneCstaDbk(tipo, gCSTADBK, error);
    lstCancel.Clear();
    ado::RecordsetPtr rs;
    const bool hay = db.GetRs("SELECT * FROM DCN WHERE IDCN = ? AND NDCNART = ? ORDER BY rowid",

                              {rt::Variant(gIddt), rt::Variant(nart)}, rs);
    // With no stored lines the tab opens only if PTR has a 'SINCTRL' row for this type and SRG has
    // no 'NOCANCDIT' row for this item. An item that already has lines skips both tests, so its
    // lines can still be reached.
    if (!hay) {
        rs->Close();
        ado::RecordsetPtr ptr;
        const bool sinCtrl = db.GetRs("SELECT * FROM PTR WHERE CPTRNAT = ? AND CTPT = 'SINCTRL'",
                                      {rt::Variant(tipo)}, ptr);
        ptr->Close();
        if (!sinCtrl) {
            StItem.SetTabEnabled(2, false);
            return;
        }
        ado::RecordsetPtr srg;
        const bool noCanc =
            db.GetRs("SELECT * FROM SRG WHERE CSRG = 'NOCANCDIT' AND ISRG = ? AND NART = ?",
                     {rt::Variant(gIddt), rt::Variant(nart)}, srg);
        srg->Close();
        if (noCanc) {
            StItem.SetTabEnabled(2, false);
            return;
        }
    }
    StItem.SetTabEnabled(2, true);
    lstCancel.Clear();
    if (!hay) return;
    for (; !rs->Eof(); rs->MoveNext()) {
        LineaCancel c;
        c.declaracion = UtilFnc::NzStr(rs->Value("IDCNAPU"));
        c.item = Cuatro(rs->Value("NDCNARTAPU"));
        c.subItem = Cuatro(rs->Value("NDCNSBTAPU"));
        c.posicion = UtilFnc::NzStr(rs->Value("IDCNESPNCE"));
        c.cantidad = rt::Format(UtilFnc::NzDec(rs->Value("QDCNAPU")), "#,##0.000000");
        c.expediente = UtilFnc::NzStr(rs->Value("CDCNEXPAPU"));
        // A null order is shown blank rather than as a number. When the list is stored,
        // EnteroCancel turns that blank into 0.
        c.orden = rs->Value("NDCNORDEN").IsNull()
                      ? std::string()
                      : UtilFnc::NzDec(rs->Value("NDCNORDEN")).ToString();
        c.factor = UtilFnc::NzStr(rs->Value("CDCNRESOL"));
        // The drawback mark is not read from DCN but worked out again for each declaration at
        // load. ActualizaCancel later relies on this column to choose which lines also go to DBK
        // and TDB.
        const int16_t clase =
            BCompartido::VerifIddtCancelada(Globales::gAduanaActual, c.declaracion);
        std::string mensaje;
        if (later::DrawBack::EsImputacionDbk(gCSTADBK, c.declaracion, clase, mensaje)) {
            c.drawback = Globales::gCodSi;
            // The amounts arrive as variants so that MontoCancel can tell a null from a zero; the
            // tax codes go straight into the line.
            rt::Variant m1, m2;
            std::string ncm;
            later::DrawBack::LeeDBK(gIddt, nart, c.declaracion, c.item, c.subItem, c.tax1, m1,
                                    c.tax2, m2, ncm);
            c.monto1 = MontoCancel(m1);
            c.monto2 = MontoCancel(m2);
            // The identifier the drawback check returned, as stored with the line.
            ado::RecordsetPtr tdb;
            // Only the first row by rowid is used. Without a matching row iddtDbk stays blank.
            if (db.GetRs("SELECT ITDBIDDTI FROM TDB WHERE ITDBIDDTE = ? AND NTDBARTE = ? AND "
                         "ITDBEXTI = ? AND NTDBARTI = ? AND NTDBSBTI = ? ORDER BY rowid",
                         {rt::Variant(gIddt), rt::Variant(nart), rt::Variant(c.declaracion),
                          rt::Variant(c.item), rt::Variant(c.subItem)},
                         tdb))
                c.iddtDbk = UtilFnc::NzStr(tdb->Value("ITDBIDDTI"));
            tdb->Close();
        } else {
            c.drawback = Globales::gCodNo;
        }
        c.ncmDistinta = UtilFnc::NzStr(rs->Value("CDCNNCM"));
        // A loaded line carries 0 here, and lstCancel_DblClick passes that figure on to
        // gLineaApu.Disponible.
        c.disponible = "0";
        c.original = rt::Format(
            GetApuOriginal(gIddt, nart, c.declaracion, c.item, c.subItem, cover_->grsDCN),
            "#,##0.000000");
        c.qeti = rt::Format(UtilFnc::NzDec(rs->Value("QETI")), "#,##0.00");
        c.qiim = rt::Format(UtilFnc::NzDec(rs->Value("QIIM")), "#,##0.00");
        c.Agrega(lstCancel);
    }
    rs->Close();
}

// Moves the selected line out of the list and into the entry fields. Until it is inserted again it
// exists only there and in gLineaApu, which is why SaleItem refuses to leave while acIddtApu holds
// text.
void FPostItem::lstCancel_DblClick() {
    forms::ListItem* l = lstCancel.SelectedItem();
    if (!l) return;
    // The line is copied by value because it is removed from the list below, while its fields are
    // still needed afterwards.
    const LineaCancel c = LineaCancel::DeFila(*l);
    // The note goes neither to gLineaApu nor to an entry field, so it has to be shown before the
    // line is removed.
    if (!c.nota.empty()) forms::MsgBox(c.nota, forms::mb::Exclamation, c.declaracion);
    // gLineaApu keeps the columns that are not put into an entry field here, such as the position,
    // the tax codes and the amounts.
    gLineaApu.Posicion = c.posicion;
    gLineaApu.Ncms = c.ncmDistinta;
    gLineaApu.Disponible = Catalogo::ValorDecimal(c.disponible);
    gLineaApu.Dbk = c.drawback;
    gLineaApu.C1 = c.iddtDbk;
    gLineaApu.C3 = c.tax1;
    gLineaApu.Q630 = Catalogo::ValorDecimal(c.monto1);
    gLineaApu.TAX632 = c.tax2;
    gLineaApu.Q632 = Catalogo::ValorDecimal(c.monto2);
    gLineaApu.CantOriginal = Catalogo::ValorDecimal(c.original);
    gLineaApu.QETI = Catalogo::ValorDecimal(c.qeti);
    gLineaApu.QIIM = Catalogo::ValorDecimal(c.qiim);
    acIddtApu.SetValue(rt::Variant(c.declaracion));
    acNartApu.SetValue(rt::Variant(c.item));
    acNSbtAPu.SetValue(rt::Variant(c.subItem));
    acQartuntApu.SetValue(rt::Variant(Catalogo::ValorDecimal(c.cantidad)));
    dqnExpte.SetValue(rt::Variant(c.expediente));
    dqnNroOr.SetValue(rt::Variant(c.orden));
    dqnCertif.SetValue(rt::Variant(c.factor));
    lstCancel.RemoveItem(l->Index());
    // The line left the list: the item must be checked and stored again.
    GrabaEstadoItem(false);
    // The drawback test is repeated on the declaration instead of trusting the line's own column.
    // Its result sets which indicators the entry fields get; on a drawback line the declaration,
    // item and sub-item fields are not given one here, while the quantity gets "O" in both cases.
    const int16_t clase = BCompartido::VerifIddtCancelada(Globales::gAduanaActual, c.declaracion);
    std::string mensaje;
    if (later::DrawBack::EsImputacionDbk(gCSTADBK, c.declaracion, clase, mensaje)) {
        for (dorquin::Dorquin* d : {&dqnExpte, &dqnNroOr, &dqnCertif})
            BMain::AplicaIndicador(*d, "F");
    } else {
        for (dorquin::Dorquin* d : {&acIddtApu, &acNartApu, &acNSbtAPu, &dqnExpte, &dqnCertif})
            BMain::AplicaIndicador(*d, "V");
        BMain::AplicaIndicador(dqnNroOr, "P");
    }
    BMain::AplicaIndicador(acQartuntApu, "O");
}

void FPostItem::cmdDelCanc_Click() {
    try {
        for (int i = lstCancel.ItemCount(); i >= 1; --i)
            if (lstCancel.Item(i).Selected()) lstCancel.RemoveItem(i);
        // Needed so that ActualizaCancel does not take the item as already stored and skip the
        // rewrite. It runs even when no line was selected.
        GrabaEstadoItem(false);
    } catch (const rt::Error& e) {
        ErrorEvento(e);
    }
}

// Checks the list and then replaces the item's stored cancellations with it. An item already
// marked valid returns true at once without touching the tables, so code that changes the list
// must first call GrabaEstadoItem(false), or the change would never be written.
bool FPostItem::ActualizaCancel(const std::string& nart) {
    if (ItemValido(gIddt, nart)) return true;
    CDataBase& db = Globales::DataBase();
    // The suffix of the '0000' row is looked up only when gHaySbt is false; otherwise the check
    // receives a blank one.
    const std::string sufijo = gHaySbt ? std::string() : SufijoValor(gIddt, gNart);
    // The check runs before the transaction opens, so a refusal deletes nothing and just takes the
    // user to the cancellations tab.
    if (!later::BatchFnc::ValidaCancelaciones(
            *this, gDddtoficia, LaIespnceDesc.Caption(), LaCartuntdclDesc.Caption(),
            Catalogo::ValorDecimal(AcQartuntdcl.Text()), 1, gCSTADBK, gCtc, LaCarttypDesc.Caption(),
            LaCartpayoriDesc.Caption(), LaCartPayprcDesc.Caption(),
            Catalogo::ValorDecimal(LaMartunitarDesc.Caption()), LaCartuntestDesc.Caption(),
            Catalogo::ValorDecimal(AcQartuntest.Text()), LaCartusoDesc.Caption(), sufijo)) {
        StItem.SetTab(2);
        lstCancel.SetFocus();
        return false;
    }
    try {
        // The deletions and the writes are one transaction (a savepoint of the caller's
        // when one is open): a failure leaves the item's rows as they were.
        CDataBase::Transaccion tx(db);
        // All three tables are emptied for the item because the loop writes the whole list again.
        // Clearing DBK and TDB as well means that a line which is no longer a drawback leaves no
        // old row behind.
        db.ExecuteSQL("DELETE FROM DCN WHERE IDCN = ? AND NDCNART = ?",
                      {rt::Variant(gIddt), rt::Variant(nart)});
        db.ExecuteSQL("DELETE FROM DBK WHERE IDBK = ? AND NDBKARTE = ?",
                      {rt::Variant(gIddt), rt::Variant(nart)});
        db.ExecuteSQL("DELETE FROM TDB WHERE ITDBIDDTE = ? AND NTDBARTE = ?",
                      {rt::Variant(gIddt), rt::Variant(nart)});
        const std::string eta = db.PtrCNat("TIPECA", 1);
        for (int i = 1; i <= lstCancel.ItemCount(); ++i) {
            const LineaCancel c = LineaCancel::DeFila(lstCancel.Item(i));
            const bool dbk = c.drawback == Globales::gCodSi;
            // Text that does not parse raises error 13, which the catch below shows before
            // returning false. Blank QETI and QIIM values never get here, since the insert turns
            // them into 0 first.
            const auto numero = [](const std::string& t) {
                const auto d = rt::Decimal::TryParse(UtilFnc::NumeroSql(t));
                if (!d) rt::Raise(13, "FPostItem.ActualizaCancel", "Type mismatch");
                return *d;
            };
            // The quantity is rounded to six decimals, matching the format in the list. IDCNCTC
            // and NDCNVER are filled together or left null together: they are null on a drawback
            // line and also when gCtc has no ICTC.
            db.ExecuteSQL(
                "INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU, IDCNESPNCE, "
                "QDCNAPU, CDCNETA, DDCNETA, CDCNEXPAPU, NDCNORDEN, CDCNRESOL, CDCNNCM, QETI, QIIM, "
                "IDCNCTC, NDCNVER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {rt::Variant(gIddt), rt::Variant(nart), rt::Variant(c.declaracion),
                 rt::Variant(c.item), rt::Variant(c.subItem), rt::Variant(c.posicion),
                 rt::Variant(UtilFnc::Redondea(rt::Variant(Catalogo::ValorDecimal(c.cantidad)), 6)),
                 rt::Variant(eta), rt::Variant(rt::Date::Parse(db.OperDate())),
                 rt::Variant(c.expediente), rt::Variant(static_cast<int>(EnteroCancel(c.orden))),
                 rt::Variant(c.factor), rt::Variant(c.ncmDistinta),
                 rt::Variant(c.qeti.empty() ? rt::Decimal(0) : numero(c.qeti)),
                 rt::Variant(c.qiim.empty() ? rt::Decimal(0) : numero(c.qiim)),
                 !dbk && !gCtc.ICTC().empty() ? rt::Variant(gCtc.ICTC()) : rt::Variant(),
                 !dbk && !gCtc.ICTC().empty() ? rt::Variant(static_cast<int>(gCtc.Version()))
                                              : rt::Variant()});
            // GrabaTDB runs only if GrabaDBK succeeded. The two take the same line in different
            // forms: DBK gets item and sub-item as numbers ("0012" becomes 12) and the first ten
            // characters of the position, while TDB gets the padded texts and the whole position.
            if (dbk) {
                std::string error;
                const bool ok =
                    later::DrawBack::GrabaDBK(gIddt, nart, c.declaracion, EnteroCancel(c.item),
                                              EnteroCancel(c.subItem), c.posicion.substr(0, 10),
                                              c.tax1, Catalogo::ValorDecimal(c.monto1), c.tax2,
                                              Catalogo::ValorDecimal(c.monto2), error) &&
                    later::DrawBack::GrabaTDB(
                        gIddt, nart, c.declaracion, c.iddtDbk, c.item, c.subItem, c.posicion,
                        Catalogo::ValorDecimal(c.cantidad), Catalogo::ValorDecimal(c.monto1),
                        Catalogo::ValorDecimal(c.monto2), LaCartuntdclDesc.Caption(),
                        Catalogo::ValorDecimal(LaQartuntdclDesc.Caption()), LaIespnceDesc.Caption(),
                        1);
                // Returns before tx.Confirma(), so neither the deletions nor the lines already
                // inserted are confirmed.
                if (!ok) return false;
            }
        }
        tx.Confirma();
        return true;
    } catch (const rt::Error& e) {
        forms::MsgBox(e.Description(), forms::mb::Critical, "Item");
        return false;
    }
}
