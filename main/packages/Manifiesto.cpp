// The manifest services "sd_mani" (titles, paged by "CONT") and "sd_lineas" (title lines).
#include "packages/Manifiesto.h"

#include <optional>

#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/later/SrvBuf.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace packages::Manifiesto {

namespace {

// The title of the box of a title without lines.
constexpr const char* kInformacionMani = "Información";

// One column of the titles set. Its position in kCampos is also its field number in the reply, so
// moving an entry shifts the data; PrimeraFraccion is fed from fields 10 and 11, `ntitnumfra` and
// `ctitltcfra`.
struct CampoTitulo {
    const char* nombre;
    long tipo;
    long largo;
};

// The titles record set: reply fields 0 to 24 in this order, then Primera_Fraccion.
constexpr CampoTitulo kCampos[] = {
    {"ititdecper", ado::adVarWChar, 16}, {"ltitmarbul", ado::adVarWChar, 81},
    {"nageimm", ado::adVarWChar, 12},    {"medio", ado::adVarWChar, 30},
    {"ddsoarvdpt", ado::adDate, 0},      {"tdsomdetrn", ado::adVarWChar, 5},
    {"cdsontn", ado::adVarWChar, 10},    {"ctiteta", ado::adVarWChar, 5},
    {"ievs", ado::adVarWChar, 21},       {"ttitindfra", ado::adVarWChar, 5},
    {"ntitnumfra", ado::adVarWChar, 10}, {"ctitltcfra", ado::adVarWChar, 5},
    {"igco", ado::adVarWChar, 5},        {"clma", ado::adVarWChar, 5},
    {"ttitindcie", ado::adVarWChar, 5},  {"ttitietgrp", ado::adVarWChar, 5},
    {"ctitorgtit", ado::adVarWChar, 5},  {"cdsoeta", ado::adVarWChar, 5},
    {"lage", ado::adVarWChar, 40},       {"evsingreso", ado::adVarWChar, 3},
    {"haytraslado", ado::adVarWChar, 3}, {"etatraslado", ado::adVarWChar, 3},
    {"ttitcori", ado::adVarWChar, 5},    {"haytld", ado::adVarWChar, 3},
    {"idtld", ado::adVarWChar, 5},
};
// Must match the length of kCampos, because it bounds the loop that indexes it. Primera_Fraccion
// is not counted, being worked out here and not received.
constexpr int kCamposRespuesta = 25;

// The lines record set: reply fields 0 to 12 in this order; true for a number.
struct CampoLinea {
    const char* nombre;
    bool numero;
};
// ConsultaLineas walks these 13 entries with a fixed count and picks entry 3, `nldsmsrbrt`, by
// position for the weight sum, so a change here has to be carried there.
constexpr CampoLinea kLineas[] = {
    {"cldsnatemb", false}, {"nldsnbrpar", true},  {"nldsnbrcls", true}, {"nldsmsrbrt", true},
    {"tldsuntmsr", false}, {"lldsnumcls", false}, {"nldsdspded", true}, {"tldsext", false},
    {"nldsnumlin", true},  {"nldsfalsob", true},  {"cant_total", true}, {"peso_total", true},
    {"sob_total", true},
};

// A whole number as the runtime reads text: "" is 0, anything else not a number raises.
long Entero(const std::string& texto) {
    if (texto.empty()) return 0;
    return rt::Variant(texto).ToLong();
}

// The leading number of a reply text, "." as decimal mark whatever the regional settings;
// 0 for an empty or non-numeric text. Read exactly, so that weights add up exactly.
rt::Decimal Numero(const std::string& texto) {
    size_t i = 0;
    while (i < texto.size() && texto[i] == ' ') ++i;
    // Collects sign, digits and one point. For example, " +12.50 KG" gives "+12.50", and the plus
    // is dropped before parsing; a second point ends the number, so "1.234.5" reads as 1.234.
    std::string n;
    if (i < texto.size() && (texto[i] == '-' || texto[i] == '+')) n += texto[i++];
    bool digitos = false, punto = false;
    for (; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c >= '0' && c <= '9') {
            n += c;
            digitos = true;
        } else if (c == '.' && !punto) {
            n += c;
            punto = true;
        } else {
            break;
        }
    }
    // Also guards the lines below: with no digit `n` may be empty, and back() and front() need at
    // least one character.
    if (!digitos) return rt::Decimal(0);
    if (n.back() == '.') n.pop_back();
    if (n.front() == '+') n.erase(0, 1);
    const std::optional<rt::Decimal> d = rt::Decimal::TryParse(n);
    return d ? *d : rt::Decimal(0);
}

// Line 0 says "CONT": the server has more rows. A status line without field 1 has none.
bool Continua(later::ISrvBuf& buf) {
    // GetField raises when the status line has no field 1; that counts as the last page, so the
    // paging loop ends.
    try {
        return buf.GetField(0, 1) == "CONT";
    } catch (const rt::Error&) {
        return false;
    }
}

}  // namespace

// The record set must still be closed, since ADO takes new fields before Open.
void CreaRsManifiesto(const ado::RecordsetPtr& titulos) {
    ado::Fields& f = titulos->Fields();
    for (const CampoTitulo& c : kCampos) f.Append(c.nombre, c.tipo, c.largo);
    f.Append("Primera_Fraccion", ado::adBoolean);
    titulos->Open();
}

bool PrimeraFraccion(const std::string& ititdecper, const std::string& ntitnumfra,
                     const std::string& ctitltcfra) {
    // Both numbers are read for every row, as the reply check requires.
    const long propio = rt::Variant(rt::Mid(ititdecper, 10, 6)).ToLong();
    const long fraccion = Entero(ntitnumfra);
    // Comes after both conversions, so a malformed identifier raises even for a title without
    // fraction. With a fraction, an identifier holding "000012" in positions 10 to 15 and "K" in
    // position 16 is the first one when `ntitnumfra` is "12" and `ctitltcfra` is "K": the numbers
    // are compared as numbers, so leading zeros don't matter.
    if (ntitnumfra.empty()) return true;
    return rt::Mid(ititdecper, 16, 1) == ctitltcfra && propio == fraccion;
}

bool ConsultaManifiesto(const std::string& prefijo, const std::string& numero,
                        const std::string& idso, const std::string& tipo, int32_t& cantidad,
                        ado::RecordsetPtr& titulos, int32_t& mensaje) {
    cantidad = 0;
    mensaje = 0;
    // Does two jobs: it is the key sent in field 3 of the next request, moved on to the last
    // identifier read, and the previous identifier against which rows are compared for `cantidad`.
    std::string clave = " ";
    auto buf = later::NewSrvBuf();
    try {
        for (;;) {
            buf->Clear();
            buf->SetField(0, 0, prefijo + numero);
            if (!idso.empty()) buf->SetField(0, 1, idso);
            buf->SetField(0, 2, tipo);
            buf->SetField(0, 3, clave);
            buf->SetField(0, 4, Globales::gAduanaActual);
            std::string err;
            if (!TekalSrv::CallSrv("sd_mani", *buf, 46, 15, err)) {
                mensaje = 15;
                return false;
            }
            if (buf->MaxLine() <= 1) {
                mensaje = 210;
                return false;
            }
            if (!titulos) titulos = ado::Recordset::Create();
            // A set that is already open keeps its rows and gets the new ones appended, so it must
            // have the columns of kCampos.
            if (titulos->State() == ado::adStateClosed) CreaRsManifiesto(titulos);
            const bool sigue = Continua(*buf);
            for (int16_t l = 1; l < buf->MaxLine(); ++l) {
                ado::Recordset& t = *titulos;
                t.AddNew();
                const std::string id = buf->GetField(l, 0);
                t.SetValue("ititdecper", rt::Variant(id));
                // Rows A, A, B count as 2. Since `clave` lives outside the page loop, a title
                // whose rows run over a page break is still counted once.
                if (id != clave) ++cantidad;
                clave = id;
                for (int c = 1; c < kCamposRespuesta; ++c) {
                    const std::string v = buf->GetField(l, static_cast<int16_t>(c));
                    t.SetValue(kCampos[c].nombre, kCampos[c].tipo == ado::adDate
                                                      ? rt::Variant(rt::Variant(v).ToDate())
                                                      : rt::Variant(v));
                }
                t.SetValue("Primera_Fraccion", rt::Variant(PrimeraFraccion(id, buf->GetField(l, 10),
                                                                           buf->GetField(l, 11))));
                t.UpdateBatch();
            }
            if (!sigue) return true;
        }
    } catch (const rt::Error& e) {
        // Errors raised while a row is converted end here. `mensaje` stays 0, which tells the
        // caller that no message number is waiting to be shown.
        forms::MsgBox(
            "Error: " + std::to_string(e.Number()) + " ( sd_mani - " + e.Description() + ")",
            forms::mb::Critical, Frontera::TituloError());
        return false;
    }
}

bool ConsultaLineas(const std::string& idso, const std::string& prefijo, const std::string& numero,
                    const std::string& fraccionado, const std::string& tipo,
                    ado::RecordsetPtr& lineas, rt::Decimal& peso, std::string& errText) {
    auto buf = later::NewSrvBuf();
    buf->Clear();
    buf->SetField(0, 0, idso);
    buf->SetField(0, 1, Catalogo::AlineaDerecha(prefijo, numero, idso));
    buf->SetField(0, 2, fraccionado);
    buf->SetField(0, 3, tipo);
    buf->SetField(0, 4, Globales::gAduanaActual);
    if (!TekalSrv::CallSrv("sd_lineas", *buf, 44, 15, errText)) return false;
    // Done after the call succeeded, so a failed call leaves the caller's `lineas` as it was.
    BCompartido::CreaRsLineas(lineas);
    if (buf->MaxLine() <= 1) {
        // `errText` is read here as the caller's choice of how to report; one made up of spaces
        // counts as empty.
        if (rt::Trim(errText).empty()) {
            std::string sufijo;
            forms::MsgBox(Catalogo::GetErrMsg(5031, sufijo), forms::mb::Critical, kInformacionMani);
        } else {
            errText = "5031";
        }
        return false;
    }
    rt::Decimal total(0);
    ado::Recordset& r = *lineas;
    for (int16_t l = 1; l < buf->MaxLine(); ++l) {
        r.AddNew();
        for (int c = 0; c < 13; ++c) {
            const std::string v = buf->GetField(l, static_cast<int16_t>(c));
            if (!kLineas[c].numero) {
                r.SetValue(kLineas[c].nombre, rt::Variant(v));
                continue;
            }
            const rt::Decimal d = Numero(v);
            // The column's own type decides the conversion: a double keeps its decimals, other
            // numeric columns get a whole number.
            r.SetValue(kLineas[c].nombre, r.Fields().Item(kLineas[c].nombre).Type() == ado::adDouble
                                              ? rt::Variant(d.ToDouble())
                                              : rt::Variant(d.ToInt64()));
            // Adds the decimal `d` and not the stored double, so 0.1 and 0.2 sum to exactly 0.3.
            if (c == 3) total = total + d;
        }
        r.UpdateBatch();
    }
    // Set once the lines have been read, so `peso` keeps its old value when the function returns
    // false.
    peso = total;
    r.SetFilter(rt::Variant(int32_t{ado::adFilterNone}));
    return true;
}

}  // namespace packages::Manifiesto
