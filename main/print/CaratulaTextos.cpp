// The composed text boxes of an item on the cover sheet and on a continuation sheet:
// box 51 (description and value suffixes), which both sheets build alike, and box 52
// (options and benefits), which each sheet lists in its own way.
#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/UtilFnc.h"
#include "print/CImpCarItem.h"
#include "print/CImpCaratula.h"
#include "print/CaratulaComun.h"
#include "print/Impresiones.h"
#include "rt/text.h"

namespace print::caratula {

namespace {

// Every line break of the text becomes one blank.
std::string SufijosEnUnaLinea(std::string texto) {
    texto = rt::Replace(texto, "\r\n", " ");
    texto = rt::Replace(texto, "\r", " ");
    return rt::Replace(texto, kSalto, " ");
}

// The pieces of a suffix list between its "-".
std::vector<std::string> SufijosPiezas(const std::string& lista) {
    std::vector<std::string> r;
    size_t desde = 0;
    for (size_t p = lista.find('-'); p != std::string::npos; p = lista.find('-', desde)) {
        r.push_back(lista.substr(desde, p - desde));
        desde = p + 1;
    }
    r.push_back(lista.substr(desde));
    return r;
}

// The suffix's text among the item's SVL rows: a code beginning with "A" or "Z" by its
// first two characters, any other by the whole code.
std::string SufijoTexto(CDataBase& db, const std::string& iddt, const std::string& nart,
                        const std::string& codigo) {
    const bool porGrupo = codigo[0] == 'A' || codigo[0] == 'Z';
    ado::RecordsetPtr rs;
    const bool hay =
        porGrupo ? db.GetRs(
                       "SELECT lsvlsvl FROM SVL WHERE iddt = ? AND nart = ? AND "
                       "substr(csvlsvl, 1, 2) = ? ORDER BY csvlsvl",
                       {rt::Variant(iddt), rt::Variant(nart), rt::Variant(rt::Left(codigo, 2))}, rs)
                 : db.GetRs(
                       "SELECT lsvlsvl FROM SVL WHERE iddt = ? AND nart = ? AND csvlsvl = ? ORDER "
                       "BY rowid",

                       {rt::Variant(iddt), rt::Variant(nart), rt::Variant(codigo)}, rs);
    if (!hay) return "Sin descripción";
    return UtilFnc::NzStr(rs->Value("lsvlsvl"));
}

}  // namespace

void CargarSufijos(const Hoja& h, const std::string& iddt, const std::string& nart,
                   int32_t anchoDesc) {
    Cargador(h, "CargarSufijos", [&] {
        std::string texto;
        ado::RecordsetPtr rs;
        if (h.db.GetRs("SELECT ldscdesc FROM DSC WHERE iddt = ? AND nart = ? ORDER BY cdsclin",
                       {rt::Variant(iddt), rt::Variant(nart)}, rs)) {
            for (; !rs->Eof(); rs->MoveNext()) {
                texto += UtilFnc::NzStr(rs->Value("ldscdesc")) + kSalto;
                while (texto.find("  ") != std::string::npos) texto = rt::Replace(texto, "  ", " ");
            }
        }
        texto = UtilFnc::AjustaTexto(MedidaImpresion(), texto, anchoDesc, 5);
        texto = SufijosEnUnaLinea(texto + kSalto) + kSalto + kSalto + kSalto;

        if (h.db.GetRs("SELECT csbtsvl FROM SBT WHERE iddt = ? AND nart = ? AND isbt = '0000'",
                       {rt::Variant(iddt), rt::Variant(nart)}, rs)) {
            for (const std::string& pieza : SufijosPiezas(UtilFnc::NzStr(rs->Value("csbtsvl")))) {
                if (Saltos(texto) >= 16) break;
                const std::string codigo = rt::Trim(pieza);
                if (codigo.empty()) continue;  // two "-" in a row
                if (rt::Right(codigo, 2) == "00")
                    texto += codigo + " = Ninguno" + kSalto;
                else
                    texto += codigo + " = " + SufijoTexto(h.db, iddt, nart, codigo) + kSalto;
            }
        }
        if (Saltos(texto) >= 16) {
            std::string corto;
            size_t desde = 0;
            for (int linea = 0; linea < 13; ++linea) {
                const size_t p = texto.find(kSalto, desde);
                corto += texto.substr(desde, p - desde) + kSalto;
                desde = p + 1;
            }
            texto = corto + "...";
        }
        h.campos.Add("Sufijos", rt::Trim(texto), "51");
    });
}

namespace {

// One complementary-information row as box 52 prints it: code, " = ", printed value.
std::string InfoCplFila(ado::Recordset& rs) {
    const std::string codigo = UtilFnc::NzStr(rs.Value("ccpl"));
    return codigo + " = " + Impresiones::DameValorCpl(codigo, UtilFnc::NzStr(rs.Value("mcpl")));
}

}  // namespace

}  // namespace print::caratula

namespace print {

// Box 52 of the cover: the heading, then the declaration's options (c), the item's
// benefits (b) and the item's options (a), while the text holds at most 16 lines; a
// block that passes them ends the box with "...".
void CImpCaratula::CargarInfoCpl(const std::string& pIddt, const std::string& pNart) {
    const caratula::Hoja h{Db(), campos_, "CImpCaratula", true};
    caratula::Cargador(h, "CargarInfoCpl", [&] {
        using caratula::kSalto;
        using caratula::Saltos;
        std::string texto = std::string("c) Opciones a nivel general") + kSalto;
        bool seguir = true;
        auto bloque = [&](const char* sql, const std::string& nart, const char* prefijo,
                          bool opciones) {
            if (!seguir || Saltos(texto) > 16) return;
            ado::RecordsetPtr rs;
            if (!h.db.GetRs(sql, {rt::Variant(pIddt), rt::Variant(nart)}, rs)) return;
            bool primera = true;
            for (; !rs->Eof(); rs->MoveNext(), primera = false) {
                if (!primera && Saltos(texto) > 16) break;
                texto +=
                    (primera ? prefijo : "   ") +
                    (opciones ? caratula::InfoCplFila(*rs) : UtilFnc::NzStr(rs->Value("csrg"))) +
                    kSalto;
            }
            if (Saltos(texto) > 16) {
                texto += "...";
                seguir = false;
            }
        };
        const char* opciones =
            "SELECT ccpl, mcpl FROM CPL WHERE icpl = ? AND nart = ? AND icpldif = 'S' ORDER BY "
            "rowid";
        bloque(opciones, "0000", "c) ", true);
        bloque("SELECT csrg FROM SRG WHERE isrg = ? AND nart = ? ORDER BY rowid", pNart, "b) ",
               false);
        bloque(opciones, pNart, "a) ", true);
        h.campos.Add("InfoCpl", texto, "52");
    });
}

// Box 52 of a continuation sheet: the item's options (a), then its benefits (b), 17 lines
// at most and "..." when rows are left out.
void CImpCarItem::CargarInfoCpl(const std::string& pIddt, const std::string& pNart) {
    const caratula::Hoja h{Db(), colCampos_, "CImpCarItem", false};
    caratula::Cargador(h, "CargarInfoCpl", [&] {
        using caratula::kSalto;
        using caratula::Saltos;
        std::string texto;
        auto bloque = [&](const char* sql, const char* prefijo, bool opciones) {
            ado::RecordsetPtr rs;
            if (!h.db.GetRs(sql, {rt::Variant(pIddt), rt::Variant(pNart)}, rs)) return;
            for (bool primera = true; !rs->Eof(); rs->MoveNext(), primera = false) {
                if (!primera && Saltos(texto) >= 17) {
                    texto += "...";
                    return;
                }
                texto +=
                    (primera ? prefijo : "   ") +
                    (opciones ? caratula::InfoCplFila(*rs) : UtilFnc::NzStr(rs->Value("csrg"))) +
                    kSalto;
            }
        };
        bloque(
            "SELECT ccpl, mcpl FROM CPL WHERE icpl = ? AND nart = ? AND icpldif = 'S' ORDER BY "
            "rowid",
            "a) ", true);
        if (Saltos(texto) < 17)
            bloque("SELECT csrg FROM SRG WHERE isrg = ? AND nart = ? ORDER BY rowid", "b) ", false);
        h.campos.Add("InfoCpl", texto, "52");
    });
}

}  // namespace print
