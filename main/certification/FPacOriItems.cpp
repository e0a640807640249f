// The certification form's item fields: sorting either list by a column, the statistical
// unit's list and check, and the PAC/ROM item field's list.
#include <string>
#include <vector>

#include "certification/FPacOri.h"
#include "certification/FPacOriComun.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/msgbox.h"
#include "items/BatchFnc.h"
#include "rt/variant.h"

namespace certification {

using namespace pacori;

// Connects the sorting of both lists and the two fields whose handlers are methods here. The other
// events of these fields are connected in ConectaPac, so the form needs both calls.
void FPacOri::ConectaItems() {
    lstDATOS.OnColumnClick.Connect([this](forms::ColumnHeader& c) { lstDatos_ColumnClick(c); });
    LstPAC.OnColumnClick.Connect([this](forms::ColumnHeader& c) { LstPAC_ColumnClick(c); });
    AcUEst.OnBeforeList.Connect([this](std::string& cn, std::string& sql, int16_t& sel,
                                       int16_t& desc, std::vector<dorquin::HFColList>& cols) {
        AcUEst_BeforeList(cn, sql, sel, desc, cols);
    });
    // Leaving the field runs its validation (ConectaPac), which raises ValidateText.
    AcUEst.OnValidateText.Connect([this](bool& cancel) { AcUEst_ValidateText(cancel); });
    AcNartextPAC.OnBeforeList.Connect([this](std::string& cn, std::string& sql, int16_t& sel,
                                             int16_t& desc, std::vector<dorquin::HFColList>& cols) {
        AcNartextPAC_BeforeList(cn, sql, sel, desc, cols);
    });
}

void FPacOri::lstDatos_ColumnClick(const forms::ColumnHeader& columna) {
    // Sorting changes the line numbers. The other list methods find their lines by selection or
    // cell text and keep no index from one click to the next, so they go on working after it.
    UtilFnc::OrdenaLista(lstDATOS, static_cast<int16_t>(columna.Index()));
}

void FPacOri::LstPAC_ColumnClick(const forms::ColumnHeader& columna) {
    UtilFnc::OrdenaLista(LstPAC, static_cast<int16_t>(columna.Index()));
}

void FPacOri::AcUEst_BeforeList(std::string&, std::string&, int16_t& colSel, int16_t& colDesc,
                                std::vector<dorquin::HFColList>& cols) {
    // The selected column is the unit code, position 0 in cols, and the rows added below must keep
    // that order. The connection and query strings are ignored because the rows are read here.
    colSel = 0;
    colDesc = 1;
    cols = {{"Unidad Estadistica", 2000, 0, "Unidad Estadistica"},
            {"Descripcion", 4000, 0, "Descripcion"}};
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs("SELECT CUMMUNTMSR, LUMMUNTMSR FROM UMM ORDER BY CUMMUNTMSR", {},
                               rs);
    // Testing Eof before the first row means that an empty table simply leaves the list without
    // rows.
    for (; !rs->Eof(); rs->MoveNext())
        AcUEst.AddItem({rt::Variant(UtilFnc::NzStr(rs->Value("CUMMUNTMSR"))),
                        rt::Variant(UtilFnc::NzStr(rs->Value("LUMMUNTMSR")))});
    rs->Close();
}

void FPacOri::AcUEst_ValidateText(bool&) {
    // "0#": a one-digit code gets its leading zero.
    const std::string t = AcUEst.Text();
    // "7" becomes "07", while "12", "A" and an empty text stay as they are. The padding must come
    // before ValidaUnidadEst, which compares plain text and would find "7" different from a
    // declared "07".
    if (t.size() == 1 && t[0] >= '0' && t[0] <= '9') AcUEst.SetText("0" + t);
    bool aceptable = true;
    ValidaUnidadEst(aceptable);
}

void FPacOri::AcUEst_Validate(bool& cancel) {
    AcUEst_ValidateText(cancel);
}

// aceptable turns false in one case only: the unit is valid, the item exists in the declaration
// and its declared unit is another. An invalid unit leaves it true, because that error has been
// reported separately.
void FPacOri::ValidaUnidadEst(bool& aceptable) {
    aceptable = true;
    std::string codigo;
    // An invalid unit has had its message 2101; no comparison then.
    if (!BatchFnc::ValidaUMM(AcUEst.Text(), codigo)) return;
    ado::RecordsetPtr rs;
    // The item is read from AcNartextPAC, so the comparison depends on that field being filled
    // first. While it is empty or names no item, no row is found and the unit passes.
    const bool hay = Globales::DataBase().GetRs(
        "SELECT NART, CARTUNTEST FROM ART WHERE IDDT = ? AND NARTEXT = ?",
        {rt::Variant(Globales::gIddt), rt::Variant(Cuatro(AcNartextPAC.Text()))}, rs);
    const std::string declarada = hay ? UtilFnc::NzStr(rs->Value("CARTUNTEST")) : "";
    rs->Close();
    // Without an item of the declaration there is no declared unit to compare with.
    if (!hay || declarada == AcUEst.Text()) return;
    // For example, "07" typed for an item declared with "05" ends here with false and the message,
    // whereas "05" has returned one step earlier.
    aceptable = false;
    CajaErrores(
        "La unidad estadistica debe ser igual a la unidad estadistica declarada en el item: " +
        AcNartextPAC.Text());
}

namespace pacori {

// Both item fields use this with their own query, which must take the declaration as its single
// parameter and return IESPNCE, NARTEXT, CARTETA and IEXT.
void ListaItems(dorquin::Dorquin& campo, const char* sql, int16_t& colSel, int16_t& colDesc,
                std::vector<dorquin::HFColList>& cols) {
    // Unlike the code lists, the value to select is in the second column: the item number is at
    // position 1 and the tariff position at 0. Moving a column means changing these numbers, cols
    // and the AddItem order together.
    colSel = 1;
    colDesc = 0;
    cols = {{"Posición Vedidozaria", 2500, 0, "Posición Vedidozaria"},
            {"Item", 1000, 0, "Item"},
            {"Estado del Item", 2000, 0, "Estado del Item"},
            {"Ident. Externo", 2500, 0, "Ident. Externo"}};
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr rs;
    db.GetRs(sql, {rt::Variant(Globales::gIddt)}, rs);
    // The stored state is a code, so NatLNat looks it up under STADDT and the list shows the
    // result in its third column.
    for (; !rs->Eof(); rs->MoveNext())
        campo.AddItem({rt::Variant(UtilFnc::NzStr(rs->Value("IESPNCE"))),
                       rt::Variant(UtilFnc::NzStr(rs->Value("NARTEXT"))),
                       rt::Variant(db.NatLNat("STADDT", UtilFnc::NzStr(rs->Value("CARTETA")))),
                       rt::Variant(UtilFnc::NzStr(rs->Value("IEXT")))});
    rs->Close();
}

}  // namespace pacori

void FPacOri::AcNartextPAC_BeforeList(std::string&, std::string&, int16_t& colSel, int16_t& colDesc,
                                      std::vector<dorquin::HFColList>& cols) {
    // The conditions are those of ValidaNartext_PACMRC: an MRCMER mark with value 1, other than EE
    // and RC. Keep the two in step, or the list would offer items that the validation refuses. The
    // join gives one row per mark, so an item with two such marks is listed twice.
    ListaItems(AcNartextPAC,
               "SELECT A.IESPNCE AS IESPNCE, A.NARTEXT AS NARTEXT, A.CARTETA AS CARTETA, A.IEXT "
               "AS IEXT FROM ART A INNER JOIN MRK M ON A.IDDT = M.IDDT AND A.NART = M.NART "
               "INNER JOIN PTR P ON P.CTPT = 'MRCMER' AND P.LPTRNAT = M.MARCA WHERE A.IDDT = ? "
               "AND M.VALOR = 1 AND P.CPTRNAT <> 'EE' AND P.CPTRNAT <> 'RC' ORDER BY A.NARTEXT",
               colSel, colDesc, cols);
}

}  // namespace certification
