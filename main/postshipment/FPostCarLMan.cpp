// FPostCar: the manual liquidation of a post-shipment item: the item's stored concepts,
// benefits and documents handed to the manual liquidation form in its "POST" mode, and
// the broker's lists taken back for the storage.
#include "com/com.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/FrmLMan.h"
#include "melquin/melquin.h"
#include "postshipment/FPostCar.h"
#include "rt/error.h"
#include "tariff/CAraCall.h"

namespace {

// The first placeholder takes the declaration and the second the item, so each query must name its
// columns in that order. The found flag is not needed: with no rows the callers' loops simply do
// not run.
ado::RecordsetPtr Filas(const char* sql, const std::string& iddt, const std::string& nart) {
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs(sql, {rt::Variant(iddt), rt::Variant(nart)}, rs);
    return rs;
}

double Doble(const rt::Variant& v) {
    return UtilFnc::NzDec(v).ToDouble();
}

}  // namespace

// Loads the item's stored lists, lets the broker edit copies of them and returns whether the
// result was accepted. On acceptance the edited lists replace gBeneficios, gConceptos and
// gDocumentos, and GrabaPresupItem(true) stores the first two. gRsArt must stand on the item.
bool FPostCar::LiquidacionManual(const std::string& tipo) {
    tariff::CAraCall llamada;
    llamada.Iddt = gIddt;
    llamada.Nart = UtilFnc::NzStr(gRsArt->Value("NART"));
    llamada.nartext = UtilFnc::NzStr(gRsArt->Value("NARTEXT"));
    llamada.PendrixObj = PendrixGral;
    llamada.hWndForm = this;
    // The form is unloaded whatever happens once it was reached.
    struct Descarga {
        ~Descarga() {
            if (later::FrmLMan::Unload.Disponible()) later::FrmLMan::Unload();
        }
    };
    // The form gets copies, so that a refusal leaves the loaded lists as they are.
    LoadBeneficios(llamada.Nart);
    llamada.SetBeneficios(gBeneficios->Clone());
    LoadConcepts(llamada.Nart);
    llamada.SetConceptos(gConceptos->Clone());
    LoadDocumentos(llamada.Nart);
    llamada.SetDocumentos(gDocumentos->Clone());
    // Starts as false, so a form that ends without setting it counts as refused.
    bool aceptado = false;
    int32_t filas = 0;
    {
        // The inner block makes the unload happen before the answer is looked at, and also when
        // InitForm raises.
        Descarga descarga;
        later::FrmLMan::InitForm(llamada, "POST", gCartnorma, tipo, aceptado, filas);
    }
    if (!aceptado) return false;
    gBeneficios = llamada.Beneficios();
    gConceptos = llamada.Conceptos();
    gDocumentos = llamada.Documentos();
    return true;
}

// Rebuilds the concept list from the LQA rows that GrabaLqa writes. AddCon takes result, base,
// type, percentage, reason and then MLQABOC, which is not the column order of the table.
void FPostCar::LoadConcepts(const std::string& nart) {
    rt::WithSource("LoadConcepts", [&] {
        gConceptos = com::Create<melquin::IConcepts>(melquin::kProgIdConcepts);
        auto rs =
            Filas("SELECT * FROM LQA WHERE ILIQ = ? AND NART = ? ORDER BY rowid", gIddt, nart);
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string motivo = UtilFnc::NzStr(rs->Value("CLQAMOTGAR"));
            // Undoes the "NULO" that GrabaLqa stores for an empty reason; without this the word
            // would reach the form as a real reason.
            if (motivo == "NULO") motivo.clear();
            gConceptos->AddCon(UtilFnc::NzStr(rs->Value("CLQATAX")), Doble(rs->Value("MLQA")),
                               Doble(rs->Value("MLQABAS")), UtilFnc::NzStr(rs->Value("CLQATYP")),
                               Doble(rs->Value("QLQACOEFIC")), motivo, Doble(rs->Value("MLQABOC")));
        }
        rs->Close();
    });
}

// Benefits share the concept type, but the BNF rows GrabaBnf writes have no type, reason or
// MLQABOC counterpart, so those arguments go in empty or as 0.
void FPostCar::LoadBeneficios(const std::string& nart) {
    rt::WithSource("LoadBeneficios", [&] {
        gBeneficios = com::Create<melquin::IConcepts>(melquin::kProgIdConcepts);
        auto rs =
            Filas("SELECT * FROM BNF WHERE IBNF = ? AND NART = ? ORDER BY rowid", gIddt, nart);
        for (; !rs->Eof(); rs->MoveNext())
            gBeneficios->AddCon(UtilFnc::NzStr(rs->Value("CBNFTAX")), Doble(rs->Value("MBNF")),
                                Doble(rs->Value("MBNFBAS")), std::string(),
                                Doble(rs->Value("MBNFCOEFIC")), std::string(), 0);
        rs->Close();
    });
}

// Documents travel as name and value pairs: CDVDDOC is the name and LDVDREFDOC the value. An item
// without documents gives an empty list, not a null one, so the Clone in LiquidacionManual has an
// object to work on.
void FPostCar::LoadDocumentos(const std::string& nart) {
    rt::WithSource("LoadDocumentos", [&] {
        gDocumentos = com::Create<melquin::IVars>(melquin::kProgIdVars);
        auto rs =
            Filas("SELECT * FROM DVD WHERE IDVD = ? AND NART = ? ORDER BY rowid", gIddt, nart);

        for (; !rs->Eof(); rs->MoveNext())
            gDocumentos->AddVar(UtilFnc::NzStr(rs->Value("CDVDDOC")),
                                UtilFnc::NzStr(rs->Value("LDVDREFDOC")), std::string());
        rs->Close();
    });
}
