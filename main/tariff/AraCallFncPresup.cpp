// An item budget's results on the budget form and back into the item form.
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "forms/listview.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "tariff/AraCallFnc.h"

namespace AraCallFnc {

namespace {

// A number cell: rounded half away from zero to 2 decimals, "#0.00" in the regional form.
std::string Celda(double v) {
    // The value becomes a decimal before rounding, so the rounding works on decimal digits and
    // Format receives a figure already cut to two places.
    return rt::Format(UtilFnc::Redondea(rt::Variant(rt::Decimal::FromDouble(v)), 2), "#0.00");
}

// The column of the row of the reference table valid at the operation date; empty when
// there is none.
bool Referencia(const char* tabla, const char* clave, const std::string& valor, const char* desde,
                const char* hasta, ado::RecordsetPtr& rs) {
    std::string fecha;
    const bool hay = Globales::DataBase().ValidaRef(tabla, clave, valor, fecha, desde, hasta, rs);
    // The recordset is closed here when nothing is valid, so callers close it on a true result and
    // leave it alone otherwise.
    if (!hay && rs) rs->Close();
    return hay;
}

}  // namespace

// Each of the three lists is cleared just before it is refilled, so a second run does not pile up
// rows. An error part way leaves the lists already filled on screen.
void LlenaScreenPresup(items::CAraCall& call, forms::ListView& lstHead, forms::ListView& lstBody,
                       forms::ListView& lstBenef) {
    rt::Extending("AraCallFnc.LlenaScreenPresup", [&] {
        CDataBase& db = Globales::DataBase();
        lstHead.Clear();
        auto conceptos = call.Conceptos();
        for (int32_t i = 0; i < conceptos->Count(); ++i) {
            auto c = conceptos->Item(rt::Variant(i));
            forms::ListItem& fila = lstHead.AddItem(db.NatLNat("CODTAX", c->Name().value_or("")));
            fila.SetSubItem(1, Celda(c->Result()));
            fila.SetSubItem(2, Celda(c->Base()));
            fila.SetSubItem(3, Celda(c->Percent()));
            fila.SetSubItem(4, c->State().value_or(""));
            std::string motivo = c->Motivo().value_or("");
            ado::RecordsetPtr rs;
            // The reason's abbreviation replaces its code when MGA has a valid row. Without one
            // the code itself is shown, and an empty reason becomes a blank.
            if (Referencia("MGA", "CMGA", motivo, "DMGAEFF", "DMGAFIN", rs)) {
                motivo = UtilFnc::NzStr(rs->Value("LMGAABR"));
                rs->Close();
            }
            fila.SetSubItem(5, motivo.empty() ? " " : motivo);
        }

        lstBody.Clear();
        auto documentos = call.Documentos();
        for (int32_t i = 0; i < documentos->Count(); ++i) {
            auto d = documentos->Item(rt::Variant(i));
            const std::string codigo = d->Name().value_or("");
            // These two texts are the defaults for a document that has no valid DOC row; the
            // lookup below replaces both together.
            std::string descripcion = Recursos::LoadResString(720);
            std::string momento = db.PtrLNat("DOCMOM", 1);
            ado::RecordsetPtr rs;
            if (Referencia("DOC", "CDOC", codigo, "DDOCINI", "DDOCFIN", rs)) {
                descripcion = rt::Trim(UtilFnc::NzStr(rs->Value("LDOCDESC")));
                momento = db.NatLNat("DOCMOM", UtilFnc::NzStr(rs->Value("CDOCMOM")));
                rs->Close();
            }
            // Rows are unique by description, not by code. Two documents with the same description
            // give one row, and the first one found keeps it.
            if (lstBody.FindItem(descripcion)) continue;
            const std::string valor = d->Value().value_or("");
            forms::ListItem& fila = lstBody.AddItem(descripcion);
            fila.SetSubItem(1, momento);
            // "SI" and "NO" are shown as the codes of Globales and any other value as a blank.
            // Column 4 keeps the value exactly as it came.
            fila.SetSubItem(2, valor == "SI"   ? Globales::gCodSi
                               : valor == "NO" ? Globales::gCodNo
                                               : " ");
            // Column 3 and the tag form the link back to the data: UpdateDocsAra finds the
            // document by the tag and takes its reference from this column.
            fila.SetSubItem(3, d->Id().value_or(""));
            fila.SetSubItem(4, valor);
            fila.SetTag(codigo);
        }

        lstBenef.Clear();
        auto beneficios = call.Beneficios();
        for (int32_t i = 0; i < beneficios->Count(); ++i) {
            auto b = beneficios->Item(rt::Variant(i));
            const std::string nombre = b->Name().value_or("");
            forms::ListItem& fila = lstBenef.AddItem(nombre);
            fila.SetSubItem(1, db.NatLNat("CODTAX", nombre));
            fila.SetSubItem(2, Celda(b->Percent()));
            fila.SetSubItem(3, Celda(b->Result()));
            fila.SetSubItem(4, Celda(b->Base()));
        }
    });
}

// Goes from the list to the collection, so documents without a row in the list are left as they
// are. For one already present only the reference changes; its value stays.
void UpdateDocsAra(melquin::IVars& documentos, const forms::ListView& lstBody) {
    rt::Extending("AraCallFnc.UpdateDocsAra", [&] {
        for (int i = 1; i <= lstBody.ItemCount(); ++i) {
            const forms::ListItem& fila = lstBody.Item(i);
            auto d = documentos.FindObj(fila.Tag());
            if (d)
                d->SetId(fila.SubItem(3));
            else
                documentos.AddVar(fila.Tag(), "", fila.SubItem(3));
        }
    });
}

void UpdateInfCplAra(items::CAraCall& call, forms::ListView& lvInfAd) {
    rt::Extending("AraCallFnc.UpdateInfCplAra", [&] {
        // Run once for each collection, with the tag its rows must carry. AraLoadInfCpl later
        // splits the list by that same tag.
        auto funde = [&](melquin::IVars& vars, const char* tag) {
            for (int32_t i = 0; i < vars.Count(); ++i) {
                auto v = vars.Item(rt::Variant(i));
                const std::string nombre = v->Name().value_or("");
                const std::string valor = v->Value().value_or("");
                // A row already in the list takes the returned value and tag at once. The cover is
                // not consulted for it, so the rule about cover data applies to new rows alone.
                if (forms::ListItem* fila = lvInfAd.FindItem(nombre)) {
                    fila->SetSubItem(1, valor);
                    fila->SetTag(tag);
                    continue;
                }
                ado::RecordsetPtr rs;
                const bool enCaratula = Globales::DataBase().GetRs(
                    "SELECT CCPL FROM CPL WHERE ICPL = ? AND NART = '0000' AND CCPL = ?",
                    {rt::Variant(call.Iddt), rt::Variant(nombre)}, rs);
                // Closed before the result is acted on, so that both outcomes release it.
                rs->Close();
                if (enCaratula) continue;
                forms::ListItem& nueva = lvInfAd.AddItem(nombre);
                nueva.SetSubItem(1, valor);
                nueva.SetTag(tag);
            }
        };
        // The order matters when a name comes in both collections: the second pass finds the row
        // left by the first, and it ends with the suffix value and the tag "S".
        funde(*call.InfoCpl(), "D");
        funde(*call.SufAra(), "S");
    });
}

// The new collection can gain or lose members independently, but the elements are shared, so a
// change made to one of them is seen through both.
std::shared_ptr<melquin::IConcepts> CopyConcepts(melquin::IConcepts& conceptos) {
    return rt::Extending("AraCallFnc.CopyConcepts", [&] { return conceptos.Clone(); });
}

std::shared_ptr<melquin::IVars> CopyVars(melquin::IVars& vars) {
    return rt::Extending("AraCallFnc.CopyVars", [&] { return vars.Clone(); });
}

}  // namespace AraCallFnc
