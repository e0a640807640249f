// The cover block, the complementary information, the suffix data and the advantage
// codes of the tariff request.
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/LeeArchivo.h"
#include "forms/listview.h"
#include "items/ItemDb.h"
#include "rt/error.h"
#include "rt/text.h"
#include "tariff/AraCallFnc.h"
#include "tariff/AraCallFncComun.h"

namespace AraCallFnc {

using namespace detail;

namespace {

// The column goes through NzDec before it is formatted, so the amounts of the cover block leave as
// text with two decimals.
std::string Dec2(const ado::RecordsetPtr& rs, const char* columna) {
    return ItemDb::FormatoDecimal(rt::Variant(UtilFnc::NzDec(rs->Value(columna))), 2);
}

}  // namespace

// The block is built in a local collection and reaches the control in the single PutGen at the
// end. A missing row, or an error raised by the VAT check, therefore leaves the control's Gen as
// it was.
bool AraLoadInfoDDT(const std::string& iddt, arancel::IVedidoz& control) {
    return rt::Extending("AraCallFnc.AraLoadInfoDDT", [&] {
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        if (!db.GetRs("SELECT * FROM DDT WHERE IDDT = ?", {rt::Variant(iddt)}, rs)) {
            // GetRs hands back a recordset even when it finds no row, so it is closed on this path
            // too.
            rs->Close();
            return false;
        }
        auto gen = NuevasVars();
        auto add = [&](const char* nombre, const std::string& valor) {
            gen->AddVar(nombre, valor, "");
        };
        add("CDDTBUR", Col(rs, "CDDTBUR"));
        add("ISTA", Col(rs, "ISTA"));
        add("CDDTIMPEXP", Col(rs, "CDDTIMPEXP"));
        add("CDDTAGR", Col(rs, "CDDTAGR"));
        add("NDDTIMMIOE", Col(rs, "NDDTIMMIOE"));
        add("CDDTMOT", Col(rs, "CDDTMOT"));
        // The control gets the CONTRI translation of the stored code. The VAT check further down
        // works with the untranslated column instead.
        add("CDDTIVA", db.NatLNat("CONTRI", Col(rs, "CDDTIVA")));
        add("LDDTNOMFOD", rt::Left(Col(rs, "LDDTNOMFOD"), 40));
        add("CDDTDEVFOB", Col(rs, "CDDTDEVFOB"));
        add("CDDTDEVFLE", Col(rs, "CDDTDEVFLE"));
        add("CDDTDEVASS", Col(rs, "CDDTDEVASS"));
        add("CDDTBURDST", Col(rs, "CDDTBURDST"));
        add("CDDTPAIDST", Col(rs, "CDDTPAIDST"));
        add("QDDTREGSUS", Catalogo::FormatoValor(rs->Fields().Item("QDDTREGSUS"), 3));
        add("CDDTINCOTE", Col(rs, "CDDTINCOTE"));
        add("IDAL", Col(rs, "IDAL"));
        add("NDDTNUMCVT", Col(rs, "NDDTNUMCVT"));
        add("DDDTDJV", Col(rs, "DDDTDJV"));
        add("MDDTFOB", Dec2(rs, "MDDTFOB"));
        add("MDDTASS", Dec2(rs, "MDDTASS"));
        add("MDDTFLE", Dec2(rs, "MDDTFLE"));
        add("CDDTFACPAG", Col(rs, "CDDTFACPAG"));
        // CDDTCATIVA is added to the block when the check is switched on; otherwise the variable
        // is absent, not empty.
        if (ControlIva()) {
            const std::string cuit = Col(rs, "NDDTIMMIOE");
            const std::string declarada = Col(rs, "CDDTIVA");
            // Both values were copied out first because the row can no longer be read once the
            // recordset is closed, and the server query runs after that.
            rs->Close();
            const int32_t categoria =
                CategoriaIva(cuit, declarada, "CallEdt", "AraCallFnc.AraLoadInfoDDT");
            // A category of -1 goes out as empty text, any other as its digits: 5 gives "5". A
            // condition that differs from the declared one does not get this far, since
            // CategoriaIva raises 76.
            add("CDDTCATIVA", categoria == -1 ? std::string() : std::to_string(categoria));
        } else {
            rs->Close();
        }
        add("CDDTPRD", "N");
        control.PutGen(gen);
        return true;
    });
}

// The on-screen counterpart of AraLoadInfoCpl_DB: the tag of the row decides the block. "S" goes
// to the suffix data, and whatever else the tag holds goes to the complementary information.
bool AraLoadInfCpl(const std::string& iddt, const forms::ListView& infAd,
                   arancel::IVedidoz& control) {
    return rt::Extending("AraCallFnc.AraLoadInfCpl", [&] {
        auto suf = NuevasVars();
        auto inf = NuevasVars();
        // List rows count from 1, so the last index is ItemCount itself.
        for (int i = 1; i <= infAd.ItemCount(); ++i) {
            const forms::ListItem& fila = infAd.Item(i);
            (fila.Tag() == "S" ? suf : inf)->AddVar(fila.Text(), fila.SubItem(1), "");
        }
        control.PutSuf(suf);
        // The cover data is appended after the item's own rows here, whereas AraLoadInfoCpl_DB
        // puts it before them. The order of the variables in InfCom differs accordingly.
        AraLoadInfoCplGral(iddt, *inf);
        control.PutInfCom(inf);
        return true;
    });
}

bool AraLoadInfoCpl_DB(const std::string& iddt, const std::string& nart,
                       arancel::IVedidoz& control) {
    return rt::Extending("AraCallFnc.AraLoadInfoCpl_DB", [&] {
        auto inf = NuevasVars();
        // Item "0000" is the cover itself. Its "D" rows are read by the query below, so appending
        // them here as well would send them twice.
        if (nart != "0000") AraLoadInfoCplGral(iddt, *inf);
        ado::RecordsetPtr rs;
        if (!Globales::DataBase().GetRs(
                "SELECT CCPL, MCPL, ICPLDIF FROM CPL WHERE ICPL = ? AND NART = ? ORDER BY rowid",
                {rt::Variant(iddt), rt::Variant(nart)}, rs)) {
            rs->Close();
            // With no row for the item, InfCom still goes out with whatever cover data was
            // appended above. PutSuf is not called on this path.
            control.PutInfCom(inf);
            return true;
        }
        auto suf = NuevasVars();
        // ICPLDIF plays the part that the row tag has on screen. A Null there reads as "" and so
        // counts as complementary information.
        for (; !rs->Eof(); rs->MoveNext())
            (Col(rs, "ICPLDIF") == "S" ? suf : inf)->AddVar(Col(rs, "CCPL"), Col(rs, "MCPL"), "");
        rs->Close();
        control.PutSuf(suf);
        control.PutInfCom(inf);
        return true;
    });
}

// Adds to the collection it is given without clearing it, so callers choose where the cover data
// falls. A declaration with no such rows leaves the collection unchanged and still returns true.
bool AraLoadInfoCplGral(const std::string& iddt, melquin::IVars& vars) {
    return rt::Extending("AraCallFnc.AraLoadInfoCplGral", [&] {
        ado::RecordsetPtr rs;
        if (Globales::DataBase().GetRs(
                "SELECT CCPL, MCPL FROM CPL WHERE ICPL = ? AND NART = '0000' AND ICPLDIF = 'D' "
                "ORDER BY rowid",
                {rt::Variant(iddt)}, rs))
            for (; !rs->Eof(); rs->MoveNext()) vars.AddVar(Col(rs, "CCPL"), Col(rs, "MCPL"), "");
        rs->Close();
        return true;
    });
}

bool AraLoadVen(const forms::ListView& lvVen, arancel::IVedidoz& control) {
    return rt::Extending("AraCallFnc.AraLoadVen", [&] {
        // An empty list sends the single code "*"; the loop below then has nothing to add.
        if (lvVen.ItemCount() == 0) control.AddBenef("*");
        for (int i = 1; i <= lvVen.ItemCount(); ++i) control.AddBenef(lvVen.Item(i).Text());
        return true;
    });
}

bool AraLoadVen_DB(const std::string& iddt, const std::string& nart, arancel::IVedidoz& control) {
    return rt::Extending("AraCallFnc.AraLoadVen_DB", [&] {
        ado::RecordsetPtr rs;
        if (!Globales::DataBase().GetRs(
                "SELECT CSRG FROM SRG WHERE ISRG = ? AND NART = ? ORDER BY rowid",

                {rt::Variant(iddt), rt::Variant(nart)}, rs))
            control.AddBenef("*");
        // After an empty result the recordset is already at its end, so "*" stays the one code
        // sent.
        for (; !rs->Eof(); rs->MoveNext()) control.AddBenef(Col(rs, "CSRG"));
        rs->Close();
        return true;
    });
}

}  // namespace AraCallFnc
