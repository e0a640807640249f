// Drawback recording before a general budget: the declaration's drawback mark, and for
// declarations that cancel drawback declarations the declaration-level totals in DBK
// and CDB.
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "rt/date.h"
#include "rt/error.h"

namespace BCompartido {

namespace {

bool EsDbk(const std::string& tipo, int16_t opcion) {
    std::string fecha;
    return Catalogo::StaDbk(tipo, fecha, opcion);
}

// DDBKREG, DCDBCRE and DDDTDWB all take their value here, from the operation date rather than from
// a clock.
rt::Variant Hoy() {
    return rt::Variant(rt::Date::Parse(Globales::DataBase().OperDate()));
}

// The sum of the first column of a one-row aggregate, Null as 0.
rt::Decimal Suma(const std::string& sql, const std::vector<rt::Variant>& args) {
    ado::RecordsetPtr rs;
    rt::Decimal total;
    if (Globales::DataBase().GetRs(sql, args, rs)) total = UtilFnc::NzDec(rs->Fields()[0L].Value());
    rs->Close();
    return total;
}

// The fixed false lets a caller fill the message and refuse in one return statement.
bool Mensaje9151(std::string& mensaje) {
    std::string sufijo;
    mensaje = Catalogo::GetErrMsg(9151, sufijo);
    return false;
}

}  // namespace

// The total takes in every DBK row of the declaration for this tax, whatever its NDBKARTE, so an
// old '0000' row must be deleted first. Rows of 100 and 50 give a '0000' row of 150; a second run
// without the delete would write 300. With no rows the total is 0 and a row is still written.
void InsertoDBK(const std::string& impuesto, const std::string& iddt) {
    rt::Extending("BCompartido.InsertoDBK", [&] {
        const rt::Decimal total =
            Suma("SELECT SUM(MDBKTAX) FROM DBK WHERE IDBK = ? AND CDBKTAX = ?",
                 {rt::Variant(iddt), rt::Variant(impuesto)});
        Globales::DataBase().ExecuteSQL(
            "INSERT INTO DBK (IDBK, NDBKARTE, IDBKAPU, NDBKARTI, NDBKSBTI, CDBKNCM, CDBKTAX, "
            "MDBKTAX, DDBKREG) VALUES (?, '0000', '0', '0', '0', '0', ?, ?, ?)",
            {rt::Variant(iddt), rt::Variant(impuesto), rt::Variant(total), Hoy()});
    });
}

// Sums only the '0000' rows, so it must follow the InsertoDBK calls: totals of 150 and 30 give a
// CDB row of 180.
void InsertoCDB(const std::string& iddt) {
    rt::Extending("BCompartido.InsertoCDB", [&] {
        const rt::Decimal total =
            Suma("SELECT SUM(MDBKTAX) FROM DBK WHERE IDBK = ? AND NDBKARTE = '0000'",
                 {rt::Variant(iddt)});
        CDataBase& db = Globales::DataBase();
        db.ExecuteSQL(
            "INSERT INTO CDB (ICDB, CCDBRESOL, DCDBCRE, MCDB, CCDBETA) VALUES (?, NULL, ?, ?, ?)",
            {rt::Variant(iddt), Hoy(), rt::Variant(total), rt::Variant(db.PtrCNat("ETADBK", 1))});
    });
}

// False comes only with `mensaje` filled from 9151; a type that fails option 3 returns true once
// its mark is set or cleared.
bool GrabaDrawBack(const std::string& iddt, std::string& mensaje) {
    return rt::Extending("BCompartido.GrabaDrawBack", [&] {
        mensaje.clear();
        CDataBase& db = Globales::DataBase();
        const std::string& tipo = Globales::gTipoDest;
        const rt::Variant id(iddt);
        ado::RecordsetPtr rs;
        const bool ventaja = db.GetRs("SELECT * FROM SRG WHERE ISRG = ? AND CSRG = ?",
                                      {id, rt::Variant(db.PtrLNat("DRAWBK", 1))}, rs);
        rs->Close();
        if (ventaja && EsDbk(tipo, 2)) {
            db.ExecuteSQL(
                "UPDATE DDT SET CDDTDWB = ?, DDDTDWB = ?, CDDTPAGDWB = NULL WHERE IDDT = ?",
                {rt::Variant(db.PtrCNat("TRADBK", 2)), Hoy(), id});
        } else {
            // Clearing all three columns removes a mark left by an earlier pass when the SRG row
            // or the type no longer qualifies.
            db.ExecuteSQL(
                "UPDATE DDT SET CDDTDWB = NULL, DDDTDWB = NULL, CDDTPAGDWB = NULL WHERE IDDT = ?",
                {id});
        }
        if (!EsDbk(tipo, 3)) return true;

        // Characters 6 to 9 of the cancelled identifier are its type: '12345ABCD678' gives 'ABCD'.
        // One row whose type passes option 2 is enough.
        if (!db.GetRs("SELECT SUBSTR(IDCNAPU, 6, 4) FROM DCN WHERE IDCN = ?", {id}, rs))
            return Mensaje9151(mensaje);
        bool cancelaDbk = false;
        for (; !rs->Eof() && !cancelaDbk; rs->MoveNext())
            cancelaDbk = EsDbk(UtilFnc::NzStr(rs->Fields()[0L].Value()), 2);
        rs->Close();
        if (!cancelaDbk) return Mensaje9151(mensaje);

        // The declaration-level rows are rebuilt whole or left as they were.
        CDataBase::Transaccion tx(db);
        db.ExecuteSQL("DELETE FROM DBK WHERE IDBK = ? AND NDBKARTE = '0000'", {id});
        db.ExecuteSQL("DELETE FROM CDB WHERE ICDB = ?", {id});
        InsertoDBK(db.PtrCNat("CODTAX", 31), iddt);
        InsertoDBK(db.PtrCNat("CODTAX", 115), iddt);
        InsertoCDB(iddt);
        // Replaces the mark written above, and stays inside the transaction so that CDDTPAGDWB is
        // stored together with the DBK and CDB rows.
        db.ExecuteSQL(
            "UPDATE DDT SET CDDTDWB = NULL, DDDTDWB = NULL, CDDTPAGDWB = ? WHERE IDDT = ?",
            {rt::Variant(db.PtrCNat("PAGORE", 1)), id});
        tx.Confirma();
        return true;
    });
}

}  // namespace BCompartido
