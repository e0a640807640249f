// The item block of the tariff request: the item's own variables, its transshipment
// reference, the cancellation indicator and the gross-income variables.
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/listview.h"
#include "items/ItemDb.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "tariff/AraCallFnc.h"
#include "tariff/AraCallFncComun.h"

namespace AraCallFnc {

using namespace detail;

namespace {

std::string Dec(const rt::Decimal& d, int16_t decimales) {
    return ItemDb::FormatoDecimal(rt::Variant(d), decimales);
}

// Gives the yes and no codes held in Globales, which are not necessarily the letters "S" and "N".
std::string SiNo(bool si) {
    return si ? Globales::gCodSi : Globales::gCodNo;
}

// The control's item block, which an earlier loader of the same call handed over.
std::shared_ptr<melquin::IVars> BloqueArt(arancel::IVedidoz& control) {
    // AraLoadDCN, AraLoadDCN_DB and AraLoadIngBr extend the block that AraLoadInfoART puts in
    // place, so that loader has to succeed first. Without a block they raise 91.
    auto art = control.Art();
    if (!art) rt::Raise(91, "AraCallFnc", "Object variable or With block variable not set");
    return art;
}

}  // namespace

// The variables gather in a local block that is handed over at the very end, once the
// transshipment reference is known to be complete. The quantities and FOB totals are read from
// call as they stand, so the TotalAra routine that applies to the item must run before this one.
bool AraLoadInfoART(const std::string& tipoDest, const std::string& fechaFutura,
                    const std::string& fechaImponible, arancel::IVedidoz& control,
                    items::CAraCallCampos& call, bool lote, const forms::ListView* infAd) {
    return rt::Extending("AraCallFnc.AraLoadInfoART", [&] {
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        std::string fecha;
        if (!db.ValidaRef("STA", "ISTA", tipoDest, fecha, "DSTAEFF", "DSTAFIN", rs)) {
            // The recordset may not have been created when the lookup fails, hence the test before
            // closing.
            if (rs) rs->Close();
            return false;
        }
        const std::string regara = UtilFnc::NzStr(rs->Value("CSTAREGARA"));
        rs->Close();

        auto art = NuevasVars();
        auto add = [&](const char* nombre, const std::string& valor) {
            art->AddVar(nombre, valor, "");
        };
        // Call number 0 is the first call for the item. IESPNALGAT and CARTACU carry data on that
        // call and go out empty on later ones.
        const bool primera = call.CallNumber == 0;
        add("CSTAREGARA", regara);
        add("NIVEL", "I");
        // The future date wins when there is one. Either date loses its separators on the way:
        // "05/03/2024" is sent as "05032024".
        add("DDDTOFICIA", FechaServidor(fechaFutura.empty() ? fechaImponible : fechaFutura));
        // The last character is dropped, so "12345678X" goes out as "12345678". The code must hold
        // at least one character, or the length asked for would be -1.
        add("IESPNCE", rt::Left(call.Iespnce, static_cast<long>(rt::Len(call.Iespnce)) - 1));
        add("IESPNALGAT", primera ? call.Iespnalgat : std::string());
        // Empty text and "*" are different here: a first call with no CArtAcu sends "*", while a
        // later call sends "" whatever the item holds.
        add("CARTACU", primera ? (call.CArtAcu.empty() ? "*" : call.CArtAcu) : std::string());
        add("SLLAMA", "1");
        add("MODELO", "0");
        add("CARTPAYORI", call.Cartpayori);
        add("CARTUSO", call.Cartuso);
        add("CARTPAYPRC", call.Cartpayprc);
        add("QARTUNTDCL", Dec(call.Qartuntdcl, 2));
        add("CARTUNTDCL", call.Cartuntdcl);
        add("QARTKGRNET", Dec(call.Qartkgrnet, 4));
        add("MARTFOB", Dec(call.ConvMARTFOB, 2));
        // An amount that has no value is sent as zero, so the variable is present in either case.
        add("MARTASS", Dec(call.ConvMARTASS.value_or(rt::Decimal()), 2));
        add("MARTFLE", Dec(call.ConvMARTFLE.value_or(rt::Decimal()), 2));
        add("MARTAJUDED", Dec(call.ConvMARTJUDED, 2));
        add("MARTAJUINC", Dec(call.ConvMARTAJUINC, 2));
        add("IDDTAPU", call.IddtApu);
        // A zero QartValst is replaced by QartUnst. With QartValst 0 and QartUnst 12.5 both this
        // variable and the next one carry 12.5.
        add("QARTVALPST", Dec(call.QartValst.IsZero() ? call.QartUnst : call.QartValst, 4));
        add("QARTVALDST", Dec(call.QartUnst, 4));
        add("TOTFOBST", Dec(call.gTotFobgarst, 2));
        // The recomputed total counts when it is above zero. With gTotFobRecom 750 and
        // gTotFobgarst 800 the variable is 750; with gTotFobRecom 0 it is 800.
        add("FOBNOVRA",
            Dec(call.gTotFobRecom > rt::Decimal() ? call.gTotFobRecom : call.gTotFobgarst, 2));
        // This flag uses the literal letters, unlike LAPI and CARTCATAL below, which take the
        // codes of Globales.
        add("INDVALARA", call.InvalidARA ? "S" : "N");
        add("MARTCOEFIC", Coeficiente(call.Martcoefic));
        // Unitario covers the zero quantity, so no division by zero can arise from an item without
        // Qartuntdcl.
        add("MARTUNITAR", Unitario(call.ConvMARTFOB, call.Qartuntdcl));
        add("QARTDE", Dec(call.Qartunde, 4));
        add("QARTUNTEST", Dec(call.QartuntEst, 2));
        add("NARTPRDFIN", call.Nartprdfin);
        add("CARTTYP", call.Carttyp);
        add("CARTUNTEST", call.CArtUntEst);
        add("CARTUNDE", call.CArtUnDE);
        add("CARTSBITEM", call.CArtSBItem);
        add("LAPI", SiNo(!call.IddtApu.empty()));
        add("CARTCATAL", SiNo(call.CArtCatal));
        add("CARTCODEAN", call.CartcodEan.empty() ? "*" : call.CartcodEan);

        const rt::Variant trasbordo = ControlTrasbordo(call.Nart, lote, infAd);
        // The result has three forms: text, Empty or the integer -1. The type is tested first so
        // that a text is never converted to a number, and Empty is set aside because it means that
        // no reference is required.
        if (trasbordo.Type() != rt::VarType::String && !trasbordo.IsEmpty() &&
            trasbordo.ToLong() == -1) {
            if (lote)
                BCompartido::GrabaErrorRs(call.nartext, " Datos Complementarios", "",
                                          "Fata Dato Complementario", "", "");
            // The block built so far is dropped, and the control's Art stays as it was.
            return false;
        }
        add("ITITREG", trasbordo.IsEmpty() ? std::string() : trasbordo.ToString());
        add("IBINSCR", ExentoIB(call.Iddt));
        add("MARTINSTMP", Dec(call.Martinstmp, 2));
        add("MARTINSCON", Dec(call.Martinscon, 2));
        control.PutArt(art);
        return true;
    });
}

// Works on the declaration and destination type held in Globales, not on the caller's item in
// memory. The -1 lets the caller tell a missing datum from a declaration that needs none.
rt::Variant ControlTrasbordo(const std::string& nart, bool lote, const forms::ListView* infAd) {
    std::string grupo;
    if (!ItemDb::ExistePtr("CTRLTRBE", Globales::gTipoDest, "", grupo, 0)) return rt::Variant();
    const rt::Variant faltante(int16_t(-1));
    std::string manifiesto;
    // The manifest datum belongs to the cover, so it is read under item "0000" both on screen and
    // in the batch.
    if (!DatoCpl(Globales::gIddt, "0000", "TRASBORDOMANI", manifiesto)) {
        // On screen the broker is told; the batch logs the item's row.
        if (!lote) {
            std::string sufijo = " Debe declarar el DATO TRASBORDO-TIT";
            Catalogo::MsgError(20, sufijo);
            forms::SetScreenMousePointer(forms::MousePointer::Default);
        }
        return faltante;
    }
    std::string titulo;
    if (!lote) {
        // On screen a missing list or a missing row leaves the title empty and the reference is
        // still built. In the batch the same absence returns -1.
        if (infAd)
            for (int i = 1; i <= infAd->ItemCount(); ++i) {
                const forms::ListItem& fila = infAd->Item(i);
                if (fila.Text() == "TRASBORDO-TIT") {
                    titulo = fila.SubItem(1);
                    // The first matching row supplies the title.
                    break;
                }
            }
    } else if (!DatoCpl(Globales::gIddt, nart, "TRASBORDO-TIT", titulo)) {
        return faltante;
    }
    // The reference is 39 characters wide, title at the left and manifest at the right. A title of
    // 11 and a manifest of 16 get 12 blanks between them. When the two together reach 39 or more,
    // they are joined with no blanks and nothing is cut.
    const long blancos = 39 - static_cast<long>(rt::Len(manifiesto) + rt::Len(titulo));
    return rt::Variant(titulo + std::string(blancos > 0 ? static_cast<size_t>(blancos) : 0, ' ') +
                       manifiesto);
}

bool AraLoadDCN(arancel::IVedidoz& control, const forms::ListView& lstCancel) {
    return rt::Extending("AraCallFnc.AraLoadDCN", [&] {
        std::string indicador = Globales::gCodNo;
        for (int i = 1; i <= lstCancel.ItemCount(); ++i)
            if (lstCancel.Item(i).SubItem(8) == Globales::gCodSi) {
                indicador = Globales::gCodSi;
                break;
            }
        BloqueArt(control)->AddVar("INDNCM", indicador, "");
        return true;
    });
}

bool AraLoadDCN_DB(const std::string& iddt, arancel::IVedidoz& control) {
    return rt::Extending("AraCallFnc.AraLoadDCN_DB", [&] {
        BloqueArt(control)->AddVar("INDNCM", SiNo(CancelacionMarcada(iddt)), "");
        return true;
    });
}

// Sends the declaration's first CIB row and then one coefficient for each jurisdiction row in
// force today. A declaration without a CIB row sends "*" and no jurisdictions at all.
bool AraLoadIngBr(const std::string& iddt, arancel::IVedidoz& control) {
    return rt::Extending("AraCallFnc.AraLoadIngBr", [&] {
        CDataBase& db = Globales::DataBase();
        auto art = BloqueArt(control);
        ado::RecordsetPtr rs;
        if (!db.GetRs("SELECT CCIBEXENTO, CCIBINSCON FROM CIB WHERE IDDT = ? ORDER BY rowid",
                      {rt::Variant(iddt)}, rs)) {
            rs->Close();
            art->AddVar("CCIBEXENTO", "*", "");
            control.PutArt(art);
            return true;
        }
        art->AddVar("CCIBEXENTO", UtilFnc::NzStr(rs->Value("CCIBEXENTO")), "");
        art->AddVar("CCIBINSCON", UtilFnc::NzStr(rs->Value("CCIBINSCON")), "");
        // The recordset variable is used again for the jurisdictions, so the first query is closed
        // here.
        rs->Close();
        std::string fecha;
        db.DBDate(fecha);
        // The outer join keeps a jurisdiction for which the declaration has no DIB row. The period
        // includes its start date and excludes its end date: a row whose DJRDFIN is today no
        // longer counts. The declaration is bound first because its marker comes first in the
        // text, inside the join.
        if (!db.GetRs("SELECT J.CJRD AS CJRD, D.QDIBCOEFIC AS QDIBCOEFIC FROM JRD J"
                      " LEFT OUTER JOIN DIB D ON D.CDIBJURIS = J.CJRD AND D.IDDT = ?"
                      " WHERE J.DJRDEFF <= ? AND J.DJRDFIN > ? ORDER BY J.CJRD, J.DJRDEFF, D.rowid",

                      {rt::Variant(iddt), FechaSql(fecha), FechaSql(fecha)}, rs)) {
            rs->Close();
            // An empty jurisdiction table is an error, not an empty result, and it is raised
            // before PutArt is reached.
            rt::Raise(-9999, "GetRs", "No hay registros en la tabla de jurisdicciones.");
        }
        // The jurisdiction code becomes part of the variable's name: code "01" gives CJRD01, with
        // its coefficient to four decimals.
        for (; !rs->Eof(); rs->MoveNext())
            art->AddVar("CJRD" + UtilFnc::NzStr(rs->Value("CJRD")),
                        Dec(UtilFnc::NzDec(rs->Value("QDIBCOEFIC")), 4), "");
        rs->Close();
        control.PutArt(art);
        return true;
    });
}

}  // namespace AraCallFnc
