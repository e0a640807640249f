// The rules on the documents and the line of a manual liquidation: presentation moment,
// guaranteed documents, the required documents and the completeness of a line.
#include "budget/LMan.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "forms/listview.h"
#include "rt/error.h"

namespace LMan {

namespace {

// The DOC row of the code valid at the operation date, read into (moment option, may be
// guaranteed); false when there is none.
bool DocVigente(const std::string& codigo, int16_t& momento, std::string& garantia) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr rs;
    std::string fecha;
    const bool hay = db.ValidaRef("DOC", "CDOC", codigo, fecha, "DDOCINI", "DDOCFIN", rs);
    if (hay) {
        momento = db.NatPtr("DOCMOM", UtilFnc::NzStr(rs->Value("CDOCMOM")));
        garantia = UtilFnc::NzStr(rs->Value("CDOCGAR"));
    }
    if (rs) rs->Close();
    return hay;
}

}  // namespace

bool EsDocMomento2(const std::string& codigo) {
    int16_t momento = -1;
    std::string garantia;
    return DocVigente(codigo, momento, garantia) && momento == 2;
}

bool EsDocGarantizado(const melquin::IVar& documento) {
    int16_t momento = -1;
    std::string garantia;
    if (!DocVigente(documento.Name().value_or(""), momento, garantia) || momento != 1) return false;
    // A null CDOCGAR or indicator equals no code.
    return !Globales::gCodSi.empty() && garantia == Globales::gCodSi &&
           documento.Value().has_value() && *documento.Value() == Globales::gCodNo;
}

bool ValidaDocsExigidos(melquin::IVars& documentos, const forms::ListView& lstDVD) {
    return rt::Extending("LMan.ValidaDocsExigidos", [&] {
        for (int32_t i = 0; i < documentos.Count(); ++i) {
            auto doc = documentos.Item(rt::Variant(i));
            const std::string codigo = doc->Name().value_or("");
            const bool momento2 = EsDocMomento2(codigo);
            const bool garantizado = EsDocGarantizado(*doc);
            const bool marcadoSi = doc->Value().value_or("") == Globales::gCodSi;
            bool satisfecho = false;
            for (int f = 1; f <= lstDVD.ItemCount(); ++f) {
                const forms::ListItem& fila = lstDVD.Item(f);
                if (fila.Text() != codigo) continue;
                if (!fila.SubItem(1).empty()) {
                    satisfecho = true;
                    break;
                }
                if (marcadoSi) break;
                if (momento2 || garantizado) {
                    satisfecho = true;
                    break;
                }
            }
            if (!satisfecho) {
                forms::MsgBox("Falta información del Documento: " + codigo,
                              forms::mb::Critical | forms::mb::OKOnly, Globales::kTitulo);
                return false;
            }
        }
        return true;
    });
}

bool LineaCompleta(const LineaLMan& linea, const std::string& tipoLiq) {
    if (linea.concepto.empty() || linea.coeficiente.empty() || linea.obligacion.empty())
        return false;
    if (tipoLiq == "LIQM" && linea.base.empty()) return false;
    if (!linea.motivo.empty()) return true;
    return Globales::DataBase().NatPtr("TIPTAX", linea.obligacion) != 1;
}

}  // namespace LMan
