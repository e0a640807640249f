// The writer of an item's batch budget results (the total validation) and the writers of
// the result columns, goods descriptions, value suffixes and the item's own sub-item row
// that the item store shares with it.
#include <string>
#include <vector>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "items/BatchFnc.h"
#include "items/DescRotulo.h"
#include "items/ItemDb.h"
#include "rt/error.h"

namespace BatchFnc {
namespace {

// String 598, followed by the table that could not be brought up to date.
constexpr const char* kComplementarias = "No se han podido actualizar las tablas complementarias.";
// Given back when the item has no ART row: GuardaResultadosItem updates an existing row and does
// not insert one.
constexpr const char* kSinArt = "Error en la tabla ART";

// A step of the sequence that answered False without an error.
struct PasoFalso {};

// Turns a False answer into an exception, so one failed step leaves the whole sequence and its
// unconfirmed transaction. GuardaResultadosItem catches it apart from rt::Error, because there is
// no number or description to report.
void Paso(bool ok) {
    if (!ok) throw PasoFalso{};
}

// The column works as a flag: the current declaration's identifier when there is data, Null when
// there is none.
rt::Variant IddtSi(bool hay) {
    return hay ? rt::Variant(Globales::gIddt) : rt::Variant(rt::Null);
}

// A piece's position as two digits: "00", "01", ... "99".
std::string DosDigitos(size_t n) {
    // Pads first and then keeps the last two characters: 7 becomes "007" and gives "07", 12
    // becomes "0012" and gives "12".
    const std::string t = "00" + std::to_string(n);
    return t.substr(t.size() - 2);
}

}  // namespace

// Only fills fields of the recordset it is handed. The caller must have it on the right row, open
// for writing, and must call UpdateBatch itself, which lets it set further columns before the
// single write.
void ActualizaResultadosART(items::CAraCallCampos& m, ado::Recordset& art) {
    art.SetValue("NART", rt::Variant(m.Nart));
    art.SetValue("CARTPRO", rt::Variant(m.CArtPro));
    art.SetValue("QARTVALST", rt::Variant(m.QartValst));
    art.SetValue("CARTVERIF", rt::Variant(m.CArtVerif));
    art.SetValue("CARTREGLA", rt::Variant(m.CArtRegla));
    art.SetValue("IDDT", rt::Variant(Globales::gIddt));
    art.SetValue("MARTFOBDOL", rt::Variant(m.ConvMARTFOB));
    art.SetValue("DARTIMPONI", rt::Variant(m.Dartimponi));
    art.SetValue("CARTNORMA", rt::Variant(m.CArtNorma));
    // The rounding to two decimals applies to the stored column only; m keeps its unrounded figure
    // for the steps that follow.
    art.SetValue("MARTBASIMP", rt::Variant(UtilFnc::Redondea(rt::Variant(m.MArtBasImp), 2)));
    art.SetValue("MARTBASDIV", rt::Variant(UtilFnc::Redondea(rt::Variant(m.MArtBasDiv), 2)));
    art.SetValue("MARTVALDE", rt::Variant(m.Martvalde));
    art.SetValue("CARTCIRVIS", rt::Variant(m.CArtCirvis));
    art.SetValue("LARTTXT", rt::Variant(m.LArtTXT));
    // An "S" in LiqM wins over LMan: "M" is stored whatever LMan holds.
    art.SetValue("CARTLMAN", rt::Variant(m.LiqM == "S" ? std::string("M") : m.LMan));
    art.SetValue("CARTSBITEM", rt::Variant(m.CArtSBItem));
    art.SetValue("MARTMONDSP", rt::Variant(m.MArtMonDsp));
}

// Splits DescVOR into pieces and inserts one row for each, numbered from "00" so that the text can
// be put together again in order. It only inserts, so the item's earlier rows must be gone before
// it runs.
bool Actualiza_DSC(items::CAraCallCampos& m) {
    return rt::Extending("BatchFnc.Actualiza_DSC", [&] {
        std::vector<std::string> partes;
        later::BatchFnc::PartirTexto(m.DescVOR, partes);
        std::vector<rt::Variant> valores;
        for (size_t i = 0; i < partes.size(); ++i)
            valores.insert(valores.end(), {rt::Variant(m.Iddt), rt::Variant(m.Nart),
                                           rt::Variant(DosDigitos(i)), rt::Variant(partes[i])});
        // GuardaResultadosItem calls this with its own transaction already open, so Transaccion
        // has to bear being opened inside another.
        CDataBase::Transaccion tx(Globales::DataBase());
        // The flat list is cut into rows of 4, so the order in which values are pushed above must
        // match this column list. Three pieces make 12 values and 3 rows.
        InsertaFilas("INSERT INTO DSC (IDDT, NART, CDSCLIN, LDSCDESC)", 4, valores);
        tx.Confirma();
        return true;
    });
}

bool Actualiza_SBT_ITEM(const std::string& iddt, const std::string& nart,
                        const std::string& sufijos, const std::string& codEan) {
    return rt::Extending("BatchFnc.Actualiza_SBT_ITEM", [&] {
        ado::RecordsetPtr rs;
        // Sub-item '0000' is the item's own row. The recordset is opened for writing and is used
        // even when nothing was found, since AddNew below needs it.
        const bool existe = Globales::DataBase().GetRs(
            "SELECT * FROM SBT WHERE IDDT = ? AND NART = ? AND ISBT = '0000'",
            {rt::Variant(iddt), rt::Variant(nart)}, rs, CDataBase::kCmdText,
            CDataBase::kRsReadWrite);
        try {
            if (!existe) rs->AddNew();
            rs->SetValue("IDDT", rt::Variant(iddt));
            rs->SetValue("NART", rt::Variant(nart));
            rs->SetValue("ISBT", rt::Variant(std::string("0000")));
            rs->SetValue("CSBTCODEAN", UtilFnc::NuloSiVacio(rt::Variant(codEan)));
            rs->SetValue("CSBTSVL", rt::Variant(sufijos));
            rs->UpdateBatch();
        } catch (const rt::Error&) {
            // Drops the pending edit before the error travels on, so the half-filled row is not
            // left waiting in the recordset.
            rs->CancelBatch();
            throw;
        }
        rs->Close();
        return true;
    });
}

// Copies the value suffixes held under this TEKALID to the item's SVL rows, in NRO_SUF order.
bool Actualiza_SVL(const std::string& iddt, const std::string& nart) {
    return rt::Extending("BatchFnc.Actualiza_SVL", [&] {
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        if (!db.GetRs("SELECT SUFVAL, DESCRIP FROM SUFVAL WHERE TEKALID = ? ORDER BY NRO_SUF",
                      {rt::Variant(TekalInfo::GetTekalId())}, rs)) {
            // Finding no suffixes counts as a failure, not as an empty success.
            // GuardaResultadosItem calls this only when PosTieneSuf is set and reports the False
            // with its SVL message.
            rs->Close();
            return false;
        }
        std::vector<rt::Variant> valores;
        for (; !rs->Eof(); rs->MoveNext())
            valores.insert(valores.end(), {rt::Variant(iddt), rt::Variant(nart),
                                           rt::Variant(UtilFnc::NzStr(rs->Value("SUFVAL"))),
                                           rt::Variant(UtilFnc::NzStr(rs->Value("DESCRIP")))});
        // All rows are already in memory here, so the reading is over before the transaction
        // opens.
        rs->Close();
        CDataBase::Transaccion tx(db);
        InsertaFilas("INSERT INTO SVL (IDDT, NART, CSVLSVL, LSVLSVL)", 4, valores);
        tx.Confirma();
        return true;
    });
}

// Returns true only after the commit. Otherwise `error` carries the reason, and the transaction,
// which lives inside the try block, has ended unconfirmed before a handler runs.
bool GuardaResultadosItem(items::CAraCallCampos& m, const std::string& nart,
                          items::CCodProd* catalogo, std::string& error) {
    // The check value routine does not read the catalogue.
    (void)catalogo;
    CDataBase& db = Globales::DataBase();
    const rt::Variant iddt(Globales::gIddt);
    try {
        // Everything from the clearing on is one unit: a failure leaves no trace.
        CDataBase::Transaccion tx(db);
        db.ClearParamSP();
        db.AddParamSP("@IDDT_1", 8, 1, 16, iddt);
        db.AddParamSP("@NART_2", 8, 1, 4, rt::Variant(nart));
        // The clearing comes first because later steps such as Actualiza_DSC insert without
        // looking for rows already there.
        db.ExecSP("sp_BorraBatch");

        ado::RecordsetPtr art;
        if (!db.GetRs("SELECT * FROM ART WHERE IDDT = ? AND NART = ?", {iddt, rt::Variant(nart)},
                      art, CDataBase::kCmdText, CDataBase::kRsReadWrite)) {
            error = kSinArt;
            // Leaving here also abandons the clearing just done, as the transaction was not
            // confirmed.
            return false;
        }
        // From here the ART row stays open with pending changes while the other tables are
        // written; further columns are added to it below.
        ActualizaResultadosART(m, *art);
        art->SetValue("IBNF", IddtSi(later::CAraCall::BeneficiosCount(m) > 0));
        Paso(later::CAraCall::ActualizaBNF(m));
        Paso(later::CAraCall::ActualizaLQA(m));
        // As the item store: the declaration's identifier when the call returned data.
        art->SetValue("ICPL", IddtSi(later::CAraCall::InfoCplCount(m) > 0));
        Paso(later::CAraCall::ActualizaInfCpl(m));
        Paso(Actualiza_DSC(m));
        if (m.PosTieneSuf) {
            // Asked silently: the writer shows nothing, its caller logs the failure.
            std::string silencio = "0";
            // The position comes from the stored ART row, not from m.
            if (!ItemDb::ActualizaSUFVAL(UtilFnc::NzStr(art->Value("IESPNCE")), silencio)) {
                error = std::string(kComplementarias) + " - SUFVAL";
                return false;
            }
            if (!Actualiza_SVL(m.Iddt, m.Nart)) {
                error = std::string(kComplementarias) + " - SVL";
                return false;
            }
        }
        Paso(later::CMarcarDesp::ActualizaMarcas(m, m.Iddt, m.Nart));
        Paso(later::CMarcarDesp::ActualizaReglas(m, m.Iddt, m.Nart));
        Paso(later::CMsgDesp::ActualizaMsgs(m, m.Iddt, m.Nart));
        Paso(later::CAraCall::ActualizarModelos(m));
        std::string crc;
        // Fills crc, which the CARTCRC column below needs, so this step must come before it.
        Paso(ActualizaInfCatalogada(m.Iddt, m.Nart, m.CartcodEan, nullptr, crc));
        art->SetValue("CARTCATAL", rt::Variant(m.CArtCatal ? Globales::gCodSi : Globales::gCodNo));
        // The crc is kept only for a catalogued item; otherwise the column is set to Null, which
        // also removes an older value.
        art->SetValue("CARTCRC", m.CArtCatal ? rt::Variant(crc) : rt::Variant(rt::Null));
        Paso(Actualiza_DCP(m));
        // The ART row is written once, after the other steps have succeeded, and the commit
        // follows directly.
        art->UpdateBatch();
        art->Close();
        tx.Confirma();
        return true;
    } catch (const PasoFalso&) {
        // Zero marks a step that answered False without an error; a real error gives its own
        // number and text in the same "[n] text" form.
        error = "[0] ";
    } catch (const rt::Error& e) {
        error = "[" + std::to_string(e.Number()) + "] " + e.Description();
    }
    return false;
}

}  // namespace BatchFnc
