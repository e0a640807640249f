// The checks of one complementary-information (CPL) block and one document (DVD) block
// of a read file, for the cover and for the items alike.
#include <optional>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "rt/date.h"
#include "rt/format.h"
#include "rt/text.h"

namespace LeeArchivo {

namespace {

constexpr const char* kFuenteDocumentos = "Verificación de Documentos.";

// A number as the CPL value may give it: an optional sign, digits and at most one
// decimal separator ("." or ",") between digits.
bool CplEsNumero(const std::string& t) {
    // A leading sign is stepped over and proves nothing by itself: "+" alone ends with digitos
    // false and is refused.
    size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    bool digitos = false, separador = false, tras = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digitos = true;
            if (separador) tras = true;
        } else if ((c == '.' || c == ',') && !separador && digitos) {
            separador = true;
        } else {
            return false;
        }
    }
    // A separator needs a digit after it: "12,5" passes and "12," does not, while plain "12"
    // passes without tras.
    return digitos && (!separador || tras);
}

// The values of the block's fields (the last line of a field counts) and, for one field,
// the bookmark of its record.
struct CplDvdCampos {
    std::string a, b, c;
    // Place of the last record of the third field, kept so that VerificaCPL can go back and
    // rewrite its VALOR after the walk.
    rt::Variant marcaC;
    bool hayC = false;
    std::string item;
};

// Walks the records that rs shows, so the caller must have filtered it down to one block. Leaves
// rs on the first record, where VerificaDVD reads ITEM and BLOQUE. A field without a record and
// one with an empty VALOR both end as an empty string.
CplDvdCampos CplDvdReune(ado::RecordsetPtr& rs, const char* a, const char* b, const char* c) {
    CplDvdCampos r;
    rs->MoveFirst();
    if (!rs->Eof()) r.item = UtilFnc::NzStr(rs->Value("ITEM"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::string campo = UtilFnc::NzStr(rs->Value("CAMPO"));
        const std::string valor = UtilFnc::NzStr(rs->Value("VALOR"));
        if (campo == a) r.a = valor;
        if (campo == b) r.b = valor;
        if (campo == c) {
            r.c = valor;
            r.marcaC = rs->Bookmark();
            r.hayC = true;
        }
    }
    if (rs->RecordCount() > 0) rs->MoveFirst();
    return r;
}

}  // namespace

// Three stages: the presence of the fields, the value of ICPLDIF, and for "D" the code and the
// data type of MCPL against ZCP. A missing field does not stop the check, so one run can record
// several rows; the result is true only when none was recorded.
bool VerificaCPL(ado::RecordsetPtr& rs) {
    CplDvdCampos f = CplDvdReune(rs, "ICPLDIF", "CCPL", "MCPL");
    const std::string& dif = f.a;
    const std::string& ccpl = f.b;
    const std::string& mcpl = f.c;
    const std::string item = f.item.empty() ? "0" : f.item;
    bool limpio = true;
    const auto hallazgo = [&](const std::string& it, const std::string& texto) {
        AgregaError(it, kFuenteDocumentos, "", texto);
        limpio = false;
    };
    if (dif.empty()) hallazgo(item, "Falta el campo ICPLDIF en la tabla CPL., campo = ICPLDIF");
    if (ccpl.empty()) hallazgo(item, "Falta el campo CCPL en la tabla CPL., campo = CCPL");
    if (mcpl.empty()) hallazgo(item, "Falta el campo MCPL en la tabla CPL., campo = MCPL");
    const bool enItem = rt::Val(item) > 0;
    // A missing ICPLDIF comes here too. With CCPL and MCPL present it gives two rows, the missing
    // field's and this general one.
    if (dif != "S" && dif != "D") {
        if (!ccpl.empty() && !mcpl.empty())
            hallazgo("", "Error en la información complementaria., campo = ICPLDIF");
        return limpio;
    }
    if (dif == "S") return limpio;
    // The code, bound, at the level of the block and valid at the operation date.
    CDataBase& db = Globales::DataBase();
    const rt::Variant dia(rt::Date::Parse(db.OperDate()));
    ado::RecordsetPtr zcp;
    // An item may use codes of both levels, the cover those of 'G' only. The ordering puts 'G'
    // before 'I' and then the earliest start, and the row it puts first decides CZCPTYP.
    const std::string nivel = enItem ? "(IZCPIG = 'G' OR IZCPIG = 'I')" : "IZCPIG = 'G'";
    // DZCPFIN is exclusive: a row ending on the operation date no longer counts, while one that
    // starts that day does.
    if (!db.GetRs("SELECT * FROM ZCP WHERE CZCP = ? AND " + nivel +
                      " AND DZCPINI <= ? And DZCPFIN > ? ORDER BY IZCPIG, DZCPINI",

                  {rt::Variant(ccpl), dia, dia}, zcp)) {
        hallazgo(item, detail::TextoCatalogo(2000) + " ( " + ccpl + " ), campo = CCPL");
        return limpio;
    }
    std::string tipo = "X";
    if (rt::Date::TryParse(mcpl)) {
        tipo = "D";
    } else if (CplEsNumero(mcpl)) {
        tipo = "N";
        // Numbers are kept with the decimal comma.
        rs->SetBookmark(f.marcaC);
        rs->SetValue("VALOR", rt::Variant(rt::Replace(mcpl, ".", ",")));
        rs->Update();
        rs->UpdateBatch();
    }
    const rt::Variant requerido = zcp->Value("CZCPTYP");
    // A Null CZCPTYP asks for no type, and "X" accepts all three. If "N" is asked for and MCPL is
    // a date, tipo is "D" and a row is recorded.
    if (!requerido.IsNull()) {
        const std::string r = UtilFnc::NzStr(requerido);
        if (r != "X" && r != tipo)
            hallazgo(item,
                     "El campo MCPL de la tabla CPL, contiene un tipo de dato erroneo., campo = "
                     "MCPL");
    }
    return limpio;
}

// The presence indicator and the reference must agree: gCodSi needs a reference, gCodNo forbids
// one. The document code is judged apart from that, so one block can give a row for each.
bool VerificaDVD(ado::RecordsetPtr& rs) {
    CplDvdCampos f = CplDvdReune(rs, "LDVDREFDOC", "CDVDDOC", "CDVDPRSDOC");
    const std::string& referencia = f.a;
    const std::string& codigo = f.b;
    const std::string& indicador = f.c;
    int32_t item = 0, bloque = 0;
    if (!rs->Eof()) {
        item = static_cast<int32_t>(rt::Val(UtilFnc::NzStr(rs->Value("ITEM"))));
        bloque = static_cast<int32_t>(rt::Val(UtilFnc::NzStr(rs->Value("BLOQUE"))));
    }
    const std::string textoItem = rt::Format(rt::Variant(item), "0000");
    const std::string enItem = "Ítem Nº " + textoItem;
    bool limpio = true;
    // With error false the row is recorded but the block still counts as clean; only the invalid
    // indicator uses this.
    const auto hallazgo = [&](const std::string& texto, bool error) {
        AgregaError(textoItem, kFuenteDocumentos, "", texto);
        if (error) limpio = false;
    };
    if (codigo.empty()) {
        hallazgo("Falta el campo CDVDDOC en la tabla DVD., campo = CDVDDOC", true);
    } else {
        ado::RecordsetPtr doc;
        if (!detail::Vigente("DOC", "CDOC", codigo, "DDOCINI", "DDOCFIN", doc))
            hallazgo(detail::TextoCatalogo(1064) + " ( " + codigo + " ), campo = CDVDDOC", true);
    }
    const std::string& si = Globales::gCodSi;
    const std::string& no = Globales::gCodNo;
    if (indicador == si) {
        if (referencia.empty())
            hallazgo(
                "Falta el campo LDVDREFDOC en la tabla DVD. " + enItem + ", campo = LDVDREFDOC",
                true);
    } else if (indicador == no) {
        if (!referencia.empty())
            hallazgo("El indicador de presencia es '" + no +
                         "' pero existe la referncia del documento. " + enItem +
                         ", campo = LDVDREFDOC",
                     true);
    } else if (indicador.empty()) {
        // The missing indicator follows the reference; the caller's filter is kept.
        const rt::Variant filtro = rs->Filter();
        AgregaRegistro(rs, "DVD", "CDVDPRSDOC", rt::Variant(referencia.empty() ? no : si), bloque,
                       item, "", 200);
        rs->SetFilter(filtro);
        if (rs->RecordCount() > 0) rs->MoveFirst();
    } else {
        hallazgo("El indicador de presencia inválido. " + enItem + ", campo = CDVDPRSDOC", false);
        Run().conCorrecciones = true;
    }
    return limpio;
}

}  // namespace LeeArchivo
