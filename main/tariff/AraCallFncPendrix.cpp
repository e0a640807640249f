// The manual liquidation of an item: the manual-liquidation control's two blocks, and the
// hand-over to the manual-liquidation form.
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/FrmLMan.h"
#include "forms/host.h"
#include "items/ItemDb.h"
#include "rt/error.h"
#include "rt/text.h"
#include "tariff/AraCallFnc.h"
#include "tariff/AraCallFncComun.h"

namespace AraCallFnc {

using namespace detail;

namespace {

std::string DecPendrix(const rt::Decimal& d, int16_t decimales) {
    return ItemDb::FormatoDecimal(rt::Variant(d), decimales);
}

std::string SiNoPendrix(bool si) {
    return si ? Globales::gCodSi : Globales::gCodNo;
}

}  // namespace

// Both lookups that can return false come before the first hand-over, so a false result leaves Gen
// and Art untouched. Gen is set before the item block is built, however, so an error raised in the
// second half leaves the new Gen in place.
bool PendrixLoadInfo(const std::string& iddt, const std::string& tipoDest,
                     const std::string& fechaFutura, pendrix::IPendrix& control,
                     items::CAraCall& call) {
    return rt::Extending("AraCallFnc.PendrixLoadInfo", [&] {
        CDataBase& db = Globales::DataBase();
        auto gen = NuevasVars();
        auto add = [](melquin::IVars& vars, const char* nombre, const std::string& valor) {
            vars.AddVar(nombre, valor, "");
        };
        // Without a future date, the item's own Dartimponi is sent.
        add(*gen, "DDDTOFICIA", FechaServidor(fechaFutura.empty() ? call.Dartimponi : fechaFutura));
        ado::RecordsetPtr rs;
        if (!db.GetRs("SELECT * FROM DDT WHERE IDDT = ?", {rt::Variant(iddt)}, rs)) {
            rs->Close();
            return false;
        }
        // These columns are sent under their own names, so one list serves both to read the row
        // and to name the variables.
        for (const char* c : {"CDDTBUR", "ISTA", "CDDTIMPEXP", "CDDTAGR", "NDDTIMMIOE", "CDDTMOT"})
            add(*gen, c, Col(rs, c));
        add(*gen, "CDDTIVA", db.NatLNat("CONTRI", Col(rs, "CDDTIVA")));
        add(*gen, "LDDTNOMFOD", rt::Left(Col(rs, "LDDTNOMFOD"), 40));
        for (const char* c : {"CDDTDEVFOB", "CDDTDEVFLE", "CDDTDEVASS", "CDDTBURDST", "CDDTPAIDST"})
            add(*gen, c, Col(rs, c));
        add(*gen, "QDDTREGSUS", Catalogo::FormatoValor(rs->Fields().Item("QDDTREGSUS"), 3));
        add(*gen, "CDDTINCOTE", Col(rs, "CDDTINCOTE"));
        add(*gen, "IDAL", Col(rs, "IDAL"));
        // Here the value goes through FormatoValor, while AraLoadInfoDDT sends the same column as
        // plain text.
        add(*gen, "NDDTNUMCVT", Catalogo::FormatoValor(rs->Fields().Item("NDDTNUMCVT"), 3));
        add(*gen, "DDDTDJV", Col(rs, "DDDTDJV"));
        for (const char* c : {"MDDTFOB", "MDDTASS", "MDDTFLE"})
            add(*gen, c, DecPendrix(UtilFnc::NzDec(rs->Value(c)), 2));
        add(*gen, "CDDTFACPAG", Col(rs, "CDDTFACPAG"));
        // Closed at this point because the STA lookup below fills the same recordset variable.
        rs->Close();
        add(*gen, "IBINSCR", ExentoIB(iddt));
        std::string fecha;
        if (!db.ValidaRef("STA", "ISTA", tipoDest, fecha, "DSTAEFF", "DSTAFIN", rs)) {
            // ValidaRef may fail without having created a recordset, so it is tested before
            // closing.
            if (rs) rs->Close();
            return false;
        }
        add(*gen, "CSTAREGARA", Col(rs, "CSTAREGARA"));
        add(*gen, "NIVEL", "I");
        rs->Close();
        control.SetGen(gen);

        auto art = NuevasVars();
        // As in AraLoadInfoART, the first call carries IESPNALGAT and CARTACU, and later calls
        // send them empty.
        const bool primera = call.CallNumber == 0;
        add(*art, "IESPNCE", rt::Left(call.Iespnce, static_cast<long>(rt::Len(call.Iespnce)) - 1));
        add(*art, "IESPNALGAT", primera ? call.Iespnalgat : std::string());
        add(*art, "CARTACU", primera ? (call.CArtAcu.empty() ? "*" : call.CArtAcu) : std::string());
        // The real call number goes out here, where the tariff block sends a fixed "1".
        add(*art, "SLLAMA", std::to_string(call.CallNumber));
        add(*art, "CARTPAYORI", call.Cartpayori);
        add(*art, "CARTUSO", call.Cartuso);
        add(*art, "CARTPAYPRC", call.Cartpayprc);
        add(*art, "QARTUNTDCL", DecPendrix(call.Qartuntdcl, 2));
        add(*art, "CARTUNTDCL", call.Cartuntdcl);
        add(*art, "QARTKGRNET", DecPendrix(call.Qartkgrnet, 4));
        add(*art, "MARTFOB", DecPendrix(call.ConvMARTFOB, 2));
        add(*art, "MARTASS", DecPendrix(call.ConvMARTASS.value_or(rt::Decimal()), 2));
        add(*art, "MARTFLE", DecPendrix(call.ConvMARTFLE.value_or(rt::Decimal()), 2));
        add(*art, "MARTAJUDED", DecPendrix(call.ConvMARTJUDED, 2));
        add(*art, "MARTAJUINC", DecPendrix(call.ConvMARTAJUINC, 2));
        add(*art, "MARTINSTMP", DecPendrix(call.Martinstmp, 2));
        add(*art, "MARTINSCON", DecPendrix(call.Martinscon, 2));
        // QartUnst stands in for a zero QartValst, so QARTVALPST then equals QARTVALDST.
        add(*art, "QARTVALPST",
            DecPendrix(call.QartValst.IsZero() ? call.QartUnst : call.QartValst, 4));
        add(*art, "QARTVALDST", DecPendrix(call.QartUnst, 4));
        add(*art, "TOTFOBST", DecPendrix(call.gTotFobgarst, 2));
        add(*art, "FOBNOVRA",
            DecPendrix(call.gTotFobRecom > rt::Decimal() ? call.gTotFobRecom : call.gTotFobgarst,
                       2));
        // The yes and no codes of Globales are used, not the literal letters of the tariff block.
        add(*art, "INDVALARA", SiNoPendrix(call.InvalidARA));
        add(*art, "MARTCOEFIC", Coeficiente(call.Martcoefic));
        add(*art, "MARTUNITAR", Unitario(call.ConvMARTFOB, call.Qartuntdcl));
        add(*art, "QARTDE", DecPendrix(call.Qartunde, 4));
        add(*art, "QARTUNTEST", DecPendrix(call.QartuntEst, 2));
        add(*art, "NARTPRDFIN", call.Nartprdfin);
        add(*art, "CARTTYP", call.Carttyp);
        add(*art, "LAPI", SiNoPendrix(!call.IddtApu.empty()));
        // The indicator is part of this block from the start, so no separate cancellation loader
        // is needed after it. It looks at the cancellations of the whole declaration, not just
        // those of this item.
        add(*art, "INDNCM", SiNoPendrix(CancelacionMarcada(iddt)));
        control.SetArt(art);
        return true;
    });
}

// The item to reload is the one held in call; the declaration and item numbers passed in are not
// used. Unlike the other loaders, this one does not raise its rt errors again: it shows them and
// returns false.
bool LiqManualItem(const std::string& /*iddt*/, const std::string& /*nart*/,
                   const std::string& tipo, items::CAraCall& call) {
    try {
        // The stored concepts, benefits and documents are loaded before the form opens, because it
        // is run over them.
        call.CargaConceptos();
        call.CargaBeneficios();
        call.CargaDocumentos();
        bool aceptado = true;
        int32_t filas = 0;
        std::string norma = call.CArtNorma;
        later::FrmLMan::InitForm(call, "ITEM", norma, tipo, aceptado, filas);
        if (!aceptado) {
            // Cancelling discards the liquidation in memory. Both texts are emptied together, as
            // in the error path.
            call.LMan.clear();
            call.LiqM.clear();
            later::FrmLMan::Unload();
            return false;
        }
        // The norm typed in the form stays with the item.
        if (!norma.empty()) call.CArtNorma = norma;
        // With no rows reported by the form, MArtBasImp and MArtBasDiv keep the values they had.
        if (filas > 0) {
            CDataBase& db = Globales::DataBase();
            std::string referencia;
            db.PtrNat("IMPEXP", 0, referencia);
            const std::string liq = db.PtrCNat("DEVLIQ", 1);
            // The main concept depends on the kind of operation: option 1 of CODTAX when the
            // current code is option 0 of IMPEXP, option 15 for any other code.
            const std::string principal =
                db.PtrCNat("CODTAX", Globales::gCstaImpExp != referencia ? 15 : 1);
            auto conceptos = call.Conceptos();
            // The loop does not stop at the first match, so if the name were repeated the last
            // concept would set the bases.
            for (int32_t i = 0; i < conceptos->Count(); ++i) {
                auto c = conceptos->Item(rt::Variant(i));
                if (c->Name().value_or("") != principal) continue;
                const rt::Decimal base = rt::Decimal::FromDouble(c->Base());
                call.MArtBasImp = base;
                // When the liquidation code equals cddtdevfob, both bases are the same figure.
                // Otherwise the base is divided by CotDivisa: a base of 1000 with a rate of 4
                // gives MArtBasImp 1000 and MArtBasDiv 250.
                if (liq == call.cddtdevfob) {
                    call.MArtBasDiv = base;
                } else if (!call.CotDivisa.IsZero()) {
                    call.MArtBasDiv = base / call.CotDivisa;
                } else {
                    // With a zero rate there is nothing to divide by, so both bases become zero,
                    // including the MArtBasImp assigned just above.
                    call.MArtBasDiv = rt::Decimal();
                    call.MArtBasImp = rt::Decimal();
                }
            }
        }
        later::FrmLMan::Unload();
        return true;
    } catch (const rt::Error& e) {
        call.LMan.clear();
        call.LiqM.clear();
        try {
            // The form may not be available after a failure, so this is checked first. An rt error
            // while unloading is swallowed so that the box below shows the original one.
            if (later::FrmLMan::Unload.Disponible()) later::FrmLMan::Unload();
        } catch (const rt::Error&) {
        }
        Frontera::MuestraErrorNumero(e);
        return false;
    }
}

}  // namespace AraCallFnc
