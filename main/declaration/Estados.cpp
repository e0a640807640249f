// The status writers of a declaration's parts and the summary shown before a stored
// declaration is modified.
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/frmDescrip.h"
#include "declaration/BCompartido.h"
#include "forms/form.h"
#include "forms/host.h"
#include "rt/date.h"
#include "tables/TipoDest.h"

namespace BCompartido {

namespace {

const std::string& Estado(bool valido) {
    return valido ? Globales::gCodValido : Globales::gCodInvalido;
}

// The column name is joined into the SQL because a parameter can stand only for a value. It must
// therefore stay a fixed literal, as in the three callers below; the status and the identifier are
// bound.
void EstadoDdt(const char* columna, const std::string& iddt, bool valido) {
    Globales::DataBase().ExecuteSQL(
        std::string("UPDATE DDT SET ") + columna + " = ? WHERE IDDT = ?",
        {rt::Variant(Estado(valido)), rt::Variant(iddt)});
}

std::string Texto(long id) {
    return Recursos::LoadResString(id);
}

}  // namespace

// Both columns are set because ResumenItems counts an item as valid only when CARTSTUDEV and
// CARTETA both hold the valid code.
void InvalidaItems(const std::string& iddt) {
    const rt::Variant inv(Globales::gCodInvalido);
    Globales::DataBase().ExecuteSQL("UPDATE ART SET CARTSTUDEV = ?, CARTETA = ? WHERE IDDT = ?",
                                    {inv, inv, rt::Variant(iddt)});
}

void ActualizaEstadoItem(const std::string& iddt, const std::string& nart, bool valido) {
    const rt::Variant est(Estado(valido));
    Globales::DataBase().ExecuteSQL(
        "UPDATE ART SET CARTSTUDEV = ?, CARTETA = ? WHERE IDDT = ? AND NART = ?",
        {est, est, rt::Variant(iddt), rt::Variant(nart)});
}

void ActualizaStuSgg(const std::string& iddt, bool valido) {
    EstadoDdt("CDDTSTUSGG", iddt, valido);
}

void ActualizaStuBul(const std::string& iddt, bool valido) {
    EstadoDdt("CDDTSTUBUL", iddt, valido);
}

void ActualizaStuDev(const std::string& iddt, bool valido) {
    EstadoDdt("CDDTSTUDEV", iddt, valido);
}

void InvalidaIngBrutos(const std::string& iddt) {
    Globales::DataBase().ExecuteSQL("UPDATE CIB SET CCIBSTUIB = ? WHERE IDDT = ?",
                                    {rt::Variant(Globales::gCodInvalido), rt::Variant(iddt)});
}

// Appends to `texto` without clearing it, so the caller's opening lines stay in front. A
// declaration with no items returns false, just as one with an invalid item does.
bool ResumenItems(const std::string& iddt, std::string& texto) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr rs;
    if (!db.GetRs("SELECT * FROM ART WHERE IDDT = ? ORDER BY NARTEXT", {rt::Variant(iddt)}, rs)) {
        texto += Texto(177) + "\r\n";
        return false;
    }
    texto += Texto(178) + "\r\n";
    std::string lista = "    ";
    int16_t validos = 0, invalidos = 0, enLinea = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const rt::Variant dev = rs->Value("CARTSTUDEV");
        const rt::Variant eta = rs->Value("CARTETA");
        // A Null in either column makes the item invalid; the Null tests come first so that
        // ToString is reached only with a value.
        const bool valido = !dev.IsNull() && !eta.IsNull() &&
                            dev.ToString() == Globales::gCodValido &&
                            eta.ToString() == Globales::gCodValido;
        if (valido) {
            ++validos;
            continue;
        }
        ++invalidos;
        lista += " " + UtilFnc::NzStr(rs->Value("NARTEXT"));
        // Five numbers go on a line: the first four are followed by a dash, the fifth by a line
        // break that resets the counter. Invalid items 1 to 6 give "1 - 2 - 3 - 4 - 5" and then "6
        // -" on the next line.
        if (enLinea < 4) {
            lista += " -";
            ++enLinea;
        } else {
            lista += "\r\n    ";
            enLinea = 0;
        }
    }
    rs->Close();
    texto += Texto(179) + std::to_string(validos + invalidos) + "\r\n";
    texto += Texto(180) + std::to_string(validos) + "\r\n";
    texto += Texto(181) + std::to_string(invalidos) + "\r\n";
    texto += lista + "\r\n";
    return invalidos == 0;
}

// Returns -1 when the declaration is gone or its type is not enabled for the agent, and 0 when no
// summary was shown. After a summary it returns 2 if the items, CDDTSTUDEV and CDDTSTUBUL are all
// valid, otherwise 1. The cheap refusals run first, so the question is put only for a declaration
// that may be opened.
int16_t VerifModifDDT(const std::string& iddtext) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr rs;
    if (!db.GetRs("SELECT * FROM DDT WHERE IDDTEXT = ?", {rt::Variant(iddtext)}, rs)) {
        // Gone meanwhile: no declaration to open, and the caller ends it. The picker's
        // delete pass only takes it off its list.
        if (gModoEligeIddt != 2) MuestraAusente(iddtext);
        return -1;
    }
    const std::string iddt = UtilFnc::NzStr(rs->Value("IDDT"));
    const std::string ista = UtilFnc::NzStr(rs->Value("ISTA"));
    const std::string titulo = Texto(176) + " : " + iddtext;
    if (!TipoDest::HabilitadoAgente(Globales::gTipoAgente, ista, db.OperDate())) {
        std::string sufijo;
        forms::MsgBox(Catalogo::GetErrMsg(409, sufijo), forms::mb::Exclamation, titulo);
        return -1;
    }
    // The delete pass needs only the two checks above; it gets neither the question nor the
    // summary.
    if (gModoEligeIddt == 2) return 0;
    // The summary is offered only when DDDTOFICIA is the operation date itself; a Null, empty or
    // different date returns 0. The empty tests must precede ToDate.
    const rt::Variant oficia = rs->Value("DDDTOFICIA");
    if (oficia.IsNull() || oficia.IsEmpty() || !(oficia.ToDate() == rt::Date::Parse(db.OperDate())))
        return 0;
    // The three statuses are copied out here because the recordset is closed before they are used.
    const bool bultosValidos = UtilFnc::NzStr(rs->Value("CDDTSTUBUL")) == Globales::gCodValido;
    const bool sggValido = UtilFnc::NzStr(rs->Value("CDDTSTUSGG")) == Globales::gCodValido;
    const bool devValido = UtilFnc::NzStr(rs->Value("CDDTSTUDEV")) == Globales::gCodValido;
    rs->Close();
    const bool ibInvalido = IngBrutosInvalido(iddtext);
    if (!sggValido) return 0;
    if (forms::MsgBox(Texto(167), forms::mb::Question | forms::mb::YesNo, Texto(168)) ==
        forms::Answer::Yes)
        return 0;
    std::string resumen = Texto(169) + "\r\n";
    resumen += Texto(bultosValidos ? 170 : 171) + "\r\n";
    if (RequiereIngBrutos(iddtext)) resumen += Texto(ibInvalido ? 1088 : 1087) + "\r\n";
    const bool itemsValidos = ResumenItems(iddt, resumen);
    int16_t resultado = 1;
    // `ibInvalido` only chooses a line of the text above and has no part in this result. Since
    // ResumenItems is false without items, an empty declaration gets 1 even when its other
    // statuses are valid.
    if (itemsValidos && devValido && bultosValidos) {
        resumen += Texto(172) + "\r\n" + Texto(173) + "\r\n";
        resultado = 2;
    } else {
        resumen += Texto(174) + "\r\n" + Texto(175) + "\r\n";
    }
    auto ventana = later::frmDescrip::Nueva();
    Catalogo::MuestraDescGral(resumen, Texto(176) + iddtext + " : ", Globales::gFMain, *ventana);
    return resultado;
}

}  // namespace BCompartido
