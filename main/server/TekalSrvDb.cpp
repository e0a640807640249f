#include "server/TekalSrvDb.h"

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/later/ItemDb.h"
#include "forms/host.h"
#include "rt/error.h"
#include "server/TekalSrv.h"

namespace TekalSrvDb {

namespace {

// The liquidation header, fields 0 to 24.
const std::vector<Columna> kCabecera = {
    {"cliqexe", 0},    {"cliqbur", 0},    {"cliqtypdec", 0}, {"nliqseq", 2},    {"cliqltecle", 0},
    {"iliq", 0},       {"iliqext", 0},    {"cliqimpexp", 0}, {"cliqdsp", 0},    {"cliqtipref", 0},
    {"cliqdocref", 0}, {"cliqnumexp", 0}, {"cliqimp", 0},    {"cliqaut", 0},    {"dliqemi", 1},
    {"dliqvto", 1},    {"dliqmim", 1},    {"cliqeta", 0},    {"dliqeta", 1},    {"cliqmon", 0},
    {"dliqfal", 1},    {"mliq", 3},       {"mliqgar", 3},    {"cliqmotliq", 0}, {"cliqtrapen", 0},
};
const std::vector<Columna> kLineas = {{"iliq", 0},    {"clittax", 0}, {"clittyp", 0},
                                      {"mlit", 3},    {"mlitboc", 3}, {"mlitsal", 3},
                                      {"clitmot", 0}, {"dlitven", 1}};
const std::vector<Columna> kGarantias = {
    {"iddt", 0}, {"clgpgar", 0}, {"clgpmot", 0}, {"mlgpimpgar", 3}};
const std::vector<Columna> kPagos = {{"iddt", 0},    {"clpptipcta", 0}, {"clppmdpago", 0},
                                     {"clppbol", 0}, {"mlppimppag", 3}, {"mlppimpcon", 3},
                                     {"clppexe", 0}};

// The rows of the table whose key column holds the identifier, as a bound parameter, in
// the order they were stored.
ado::RecordsetPtr Filas(const std::string& tabla, const std::string& clave,
                        const std::string& iddt) {
    CDataBase& db = Globales::DataBase();
    const auto [t, c] = db.RequireColumn(tabla, clave);
    ado::RecordsetPtr rs;
    db.GetRs("SELECT * FROM " + t + " WHERE " + c + " = ? ORDER BY rowid", {rt::Variant(iddt)}, rs);
    return rs;
}

void CargaFila(later::ISrvBuf& buf, int32_t linea, ado::Recordset& rs,
               const std::vector<Columna>& columnas) {
    for (size_t i = 0; i < columnas.size(); ++i)
        buf.SetField(static_cast<int16_t>(linea), static_cast<int16_t>(i),
                     Catalogo::FormatoValor(rs[columnas[i].nombre], columnas[i].formato));
}

void Marca(later::ISrvBuf& buf, const std::string& marcador, int32_t& linea) {
    buf.SetField(static_cast<int16_t>(linea++), 0, marcador);
}

}  // namespace

void CargaSeccion(later::ISrvBuf& buf, const std::string& marcador, const std::string& tabla,
                  const std::string& clave, const std::vector<Columna>& columnas,
                  const std::string& iddt, int32_t& linea) {
    ado::RecordsetPtr rs = Filas(tabla, clave, iddt);
    Marca(buf, marcador, linea);
    for (; !rs->Eof(); rs->MoveNext()) CargaFila(buf, linea++, *rs, columnas);
    rs->Close();
    Marca(buf, marcador, linea);
}

void CargaLIQ(later::ISrvBuf& buf, const std::string& iddt, int32_t& linea) {
    ado::RecordsetPtr rs = Filas("LIQ", "ILIQ", iddt);
    if (!rs->Eof()) CargaFila(buf, linea++, *rs, kCabecera);
    rs->Close();
}

void CargaLIT(later::ISrvBuf& buf, const std::string& iddt, int32_t& linea) {
    CargaSeccion(buf, "LIQ", "LIT", "ILIQ", kLineas, iddt, linea);
}

void CargaLGP(later::ISrvBuf& buf, const std::string& iddt, int32_t& linea) {
    CargaSeccion(buf, "LGP", "LGP", "IDDT", kGarantias, iddt, linea);
}

void CargaLPP(later::ISrvBuf& buf, const std::string& iddt, int32_t& linea) {
    CargaSeccion(buf, "LPP", "LPP", "IDDT", kPagos, iddt, linea);
}

bool EnviaPago(const std::string& iddt) {
    auto buf = later::NewSrvBuf();
    buf->Clear();
    int32_t linea = 0;
    CargaLIQ(*buf, iddt, linea);
    CargaLIT(*buf, iddt, linea);
    later::ItemDb::CargaLCF(*buf, iddt, linea);
    CargaLGP(*buf, iddt, linea);
    CargaLPP(*buf, iddt, linea);
    std::string errOut;
    if (!TekalSrv::CallSrv("sd_pago", *buf, 2100, 15, errOut)) return false;
    if (buf->GetField(0, 0) != "OK") return false;
    if (buf->MaxLine() <= 1) {
        std::string texto;
        try {
            texto = buf->GetField(0, 1);
        } catch (const rt::Error&) {
            // An answer "OK" without a text: the box shows none.
        }
        std::string sufijo;
        forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical,
                      Catalogo::GetErrMsg(50, sufijo));
        return false;
    }
    return true;
}

}  // namespace TekalSrvDb
