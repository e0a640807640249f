// The general budget driver, the declaration's benefits, the verified FOB total and the
// check value of a budget-result row.
#include "core/later/Presupuesto.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/ItemDb.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/text.h"

namespace BCompartido {

namespace {

// Adds each run of rows of one tax (Null as "") as one sum, through `agrega`.
template <class F>
bool SumaPorImpuesto(const char* sql, const char* colTax, const char* colMonto,
                     const std::string& iddt, F&& agrega) {
    ado::RecordsetPtr rs;
    bool alguno = false;
    if (Globales::DataBase().GetRs(sql, {rt::Variant(iddt)}, rs)) {
        while (!rs->Eof()) {
            const std::string tax = UtilFnc::NzStr(rs->Value(colTax));
            rt::Decimal suma;
            while (!rs->Eof() && UtilFnc::NzStr(rs->Value(colTax)) == tax) {
                suma += UtilFnc::NzDec(rs->Value(colMonto));
                rs->MoveNext();
            }
            agrega(tax, suma);
            alguno = true;
        }
    }
    rs->Close();
    return alguno;
}

void MensajeFob() {
    std::string sufijo, titulo;
    const std::string texto = Catalogo::GetErrMsg(15, sufijo);
    sufijo.clear();
    Catalogo::GetErrMsg(30, sufijo, &titulo);
    forms::MsgBox(texto, forms::mb::Critical, titulo);
}

}  // namespace

void CalculaBnf(const std::string& iddt, const std::string& grabar, later::ILitMen& lista) {
    rt::Extending("BCompartido.CalculaBnf", [&] {
        const rt::Decimal cero;
        const rt::Variant sinFecha;
        const bool enBnf =
            SumaPorImpuesto("SELECT * FROM BNF WHERE IBNF = ? ORDER BY CBNFTAX", "CBNFTAX", "MBNF",
                            iddt, [&](const std::string& tax, const rt::Decimal& suma) {
                                lista.AddConc(tax, "", suma, cero, cero, sinFecha, "");
                            });
        const bool enBnc =
            SumaPorImpuesto("SELECT * FROM BNC WHERE IBNC = ? ORDER BY CBNCTAX", "CBNCTAX", "MBNC",
                            iddt, [&](const std::string& tax, const rt::Decimal& suma) {
                                lista.AddVerifConc(tax, "", suma, cero, cero, sinFecha, "");
                            });
        if ((enBnf || enBnc) && grabar == Globales::gCodSi) lista.ToArchivoBnf(iddt);
    });
}

bool PresupuestarGral(later::ILitMen& lista, later::IPresupGral& presup, forms::Form& vista) {
    try {
        const std::string iddt = UtilFnc::NzStr(presup.gRsDDT().Value("IDDT"));
        later::ItemDb::BorraDatosLiq(iddt);
        const rt::Variant vedidoz = presup.gVedidoz();
        if (!vedidoz.IsNull() && !vedidoz.IsEmpty() && vedidoz.ToBool())
            presup.gAraCall().PresupuestarCaratula();
        forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
        // The results of the tariff call are stored whole or not at all.
        CDataBase::Transaccion tx(Globales::DataBase());
        later::BPrgn::CargaConceptos(presup, vista);
        later::BPrgn::CargaBeneficios(presup, vista);
        later::BPrgn::CargaDocumentos(presup, vista);
        const rt::Variant certif = presup.gAraCall().CertifInsp();
        if (!certif.IsNull() && !certif.IsEmpty() && certif.ToBool())
            later::BPrgn::CargaCertInsp(iddt, presup);
        if (!later::BPrgn::CargaLqaLit(iddt, lista, presup)) {
            tx.Confirma();  // what was stored stays, as the budget closes
            return false;
        }
        CalculaBnf(iddt, Globales::gCodSi, lista);
        tx.Confirma();
        return true;
    } catch (const rt::Error& e) {
        Frontera::MuestraErrorNumero(e);
        return false;
    }
}

bool TotalFobDolar(const std::string& iddt, rt::Variant& total) {
    try {
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        if (!db.GetRs("SELECT SUM(MARTFOBDOL) FROM ART WHERE IDDT = ? AND CARTVERIF = ?",
                      {rt::Variant(iddt), rt::Variant(Globales::gCodSi)}, rs)) {
            MensajeFob();
            return false;
        }
        const rt::Decimal suma = UtilFnc::NzDec(rs->Fields()[0L].Value());
        rs->Close();
        total = rt::Variant(rt::Decimal());
        if (suma > rt::Decimal()) {
            rt::Decimal convertido;
            std::string error;
            if (!later::CalculaCotiz::ConvLiqDolar(suma, convertido, db.OperDate(), error)) {
                MensajeFob();
                return false;
            }
            total = rt::Variant(convertido);
        }
        return true;
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
        return false;
    }
}

int16_t CalculaControlFila(const std::vector<rt::Variant>& valores) {
    // CRC-16/CCITT over each value's trimmed text, the texts separated by a unit
    // separator so that moving a character between two values changes the result.
    uint16_t crc = 0xFFFF;
    auto suma = [&crc](unsigned char b) {
        crc ^= static_cast<uint16_t>(b << 8);
        for (int i = 0; i < 8; ++i)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    };
    for (const rt::Variant& v : valores) {
        const std::string texto =
            v.IsNull() || v.IsEmpty() ? std::string() : rt::Trim(v.ToString());
        for (unsigned char c : texto) suma(c);
        suma(0x1F);
    }
    return static_cast<int16_t>(crc);
}

}  // namespace BCompartido
