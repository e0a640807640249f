/*
 * Decides from the marks on the open declaration's items whether the certification form opens,
 * after bringing the tables that depend on those marks up to date. The menu command rewrites MMC
 * and deletes the DCM and CCM rows that no mark calls for, in one transaction, then runs the
 * access check and opens the form when it answers true. The queries are tied to Globales::gIddt,
 * so a declaration must be open before any of this runs. Globales::gPacOri records the outcome.
 */
#include "certification/PacOriAcceso.h"

#include <string>
#include <vector>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/PacOrigen.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/variant.h"

namespace MenuFnc {
namespace {

constexpr const char* kTitulo = "Tekal Novra";

// The open declaration has a row for the query (its one parameter is the declaration).
bool Hay(const std::string& sql) {
    ado::RecordsetPtr rs;
    // The limit is appended to the text, so a statement passed here has to end inside its WHERE
    // clause and hold one placeholder, the declaration.
    const bool hay =
        Globales::DataBase().GetRs(sql + " LIMIT 1", {rt::Variant(Globales::gIddt)}, rs);
    rs->Close();
    return hay;
}

// A Mercosur mark of value 1 that calls for PAC or ROM, of any nature.
const std::string kMarcaPacRom =
    "SELECT 1 FROM MRK M INNER JOIN PTR P ON M.MARCA = P.LPTRNAT WHERE M.IDDT = ? "
    "AND P.CTPT = 'MRCMER' AND P.LPTRNATOBJ IN ('PAC', 'ROM') AND M.VALOR = 1";

// Counts the exempt natures EE and RC too, unlike ExisteMarcaPacRom, so the DCM rows survive while
// a declaration has exempt marks, even though those marks alone do not open the form.
bool HayMarcaPacRom() {
    return Hay(kMarcaPacRom);
}

}  // namespace

bool ExisteMarcaPacRom() {
    return Hay(kMarcaPacRom + " AND P.CPTRNAT <> 'EE' AND P.CPTRNAT <> 'RC'");
}

bool ExisteMarcaCcm() {
    return Hay(
        "SELECT 1 FROM MRK M INNER JOIN PTR P ON M.MARCA = P.CPTRNAT WHERE M.IDDT = ? "
        "AND P.CTPT = 'MRCCCM'");
}

bool ValidaAccesoPacOri() {
    try {
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        const bool sinValidar =
            db.GetRs("SELECT 1 FROM ART WHERE IDDT = ? AND CARTETA = ? AND CARTSTUDEV = ? LIMIT 1",
                     {rt::Variant(Globales::gIddt), rt::Variant(Globales::gCodInvalido),
                      rt::Variant(Globales::gCodInvalido)},
                     rs);
        rs->Close();
        if (sinValidar) {
            forms::MsgBox(
                "Debe validar todos los items antes de ingresar a Certificación Pac / "
                "Origen.",
                forms::mb::Critical | forms::mb::Information, kTitulo);
            Globales::gPacOri = "N";
            return false;
        }
        // One mark of either kind is enough. Past this line a PAC/ROM mark of value 1 can only be
        // an exempt one, and the query below just picks the wording: both messages set the flag to
        // "S".
        if (ExisteMarcaCcm() || ExisteMarcaPacRom()) return true;
        const bool exenta = Hay(kMarcaPacRom + " AND P.CPTRNAT IN ('EE', 'RC')");
        forms::MsgBox(exenta ? "No es necesario acceder a la opción Certificación PAC / ORIGEN"
                             : "No corresponde acceder a la opción Certificación PAC / ORIGEN",
                      forms::mb::Information, kTitulo);
        Globales::gPacOri = "S";
        return false;
    } catch (const rt::Error& e) {
        forms::MsgBox(e.Description(), forms::mb::Critical, "Item");
        return false;
    }
}

void GrabaMarcasMMC() {
    rt::Extending("MenuFnc.GrabaMarcasMMC", [] {
        CDataBase& db = Globales::DataBase();
        const rt::Variant iddt(Globales::gIddt);
        struct Marca {
            rt::Variant nart, valor;
            std::string objeto;
        };
        // The marks are copied out and the record set closed before the first write, so no read is
        // open on the tables during the transaction.
        std::vector<Marca> marcas;
        ado::RecordsetPtr rs;
        db.GetRs(
            "SELECT M.NART AS NART, M.VALOR AS VALOR, P.LPTRNATOBJ AS OBJ FROM MRK M "
            "INNER JOIN PTR P ON M.MARCA = P.LPTRNAT WHERE P.CTPT = 'MRCMER' AND M.IDDT = ? "
            "ORDER BY M.NART, M.rowid",
            {iddt}, rs);
        for (; !rs->Eof(); rs->MoveNext())
            marcas.push_back(
                {rs->Value("NART"), rs->Value("VALOR"), UtilFnc::NzStr(rs->Value("OBJ"))});
        rs->Close();

        // The delete and the new rows are one write: a failure keeps the rows there were.
        CDataBase::Transaccion tx(db);
        db.ExecuteSQL("DELETE FROM MMC WHERE IDDT = ?", {iddt});
        // Marks are not filtered by value: one with object ROM and value 0 is written as "CCROM",
        // 0 and 2.
        for (const Marca& m : marcas)
            db.ExecuteSQL(
                "INSERT INTO MMC (IDDT, NART, MARCA, VALOR, DESARROLLO) VALUES (?, ?, ?, ?, ?)",
                {iddt, m.nart, rt::Variant("CC" + m.objeto), m.valor,
                 rt::Variant(int16_t(m.objeto == "PAC" ? 1 : 2))});
        tx.Confirma();
    });
}

}  // namespace MenuFnc

namespace PacOriAcceso {

void MnuCerPACORI_Click() {
    CDataBase& db = Globales::DataBase();
    {
        // The marks table and what no mark calls for any more change together.
        CDataBase::Transaccion tx(db);
        MenuFnc::GrabaMarcasMMC();
        if (!MenuFnc::HayMarcaPacRom())
            db.ExecuteSQL("DELETE FROM DCM WHERE IDDT = ?", {rt::Variant(Globales::gIddt)});
        if (!MenuFnc::ExisteMarcaCcm())
            db.ExecuteSQL("DELETE FROM CCM WHERE IDDT = ?", {rt::Variant(Globales::gIddt)});
        tx.Confirma();
    }
    // The check runs after the commit, so the tables stay updated even when the form does not
    // open.
    if (!MenuFnc::ValidaAccesoPacOri()) return;
    Globales::gPacOri = "N";
    if (!Globales::gFMain) rt::Raise(91, "FMain.MnuCerPACORI_Click", "Object variable not set");
    later::PacOrigen::FPacOri(*Globales::gFMain);
}

}  // namespace PacOriAcceso
