// The PAC/ROM line check of the certification form: the check digit of an Argentine
// destination, the item's marks that need the customs server and the call "sd_pac".
#include <cstdint>
#include <string>

#include "certification/FPacOri.h"
#include "certification/FPacOriComun.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/SrvBuf.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/format.h"
#include "rt/text.h"
#include "rt/variant.h"
#include "server/TekalSrv.h"

namespace certification {

using namespace pacori;

namespace {

constexpr const char* kTituloErrores = "Errores Tekal Novra";

// Compares with the ASCII range, so the answer does not depend on the locale and a negative char
// is simply no digit.
bool EsDigito(char c) {
    return c >= '0' && c <= '9';
}

// "00" for a numeric unit; any other text as it is.
std::string DosCifras(const std::string& texto) {
    // " 7 " is trimmed and becomes "07", and "123" stays "123". An empty or non-numeric text is
    // returned as received, with its blanks.
    const std::string t = rt::Trim(texto);
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return texto;
    return rt::Format(rt::Variant(t), "00");
}

}  // namespace

namespace pacori {

// Turns the server's answer code into the text for the user. An empty result means that there is
// no text for the code, and SrvSdPac reads that as acceptance, so a new refusal code needs its own
// line here.
std::string MensajeSdPac(const std::string& codigo, bool cuit, const std::string& item,
                         const std::string& destino) {
    const std::string id = "(Item:" + item + " Destinacion:" + destino + ")";
    if (codigo == "NOEST") return "Las unidades estadisticas son incorrectas" + id;
    if (codigo == "NODSP") return "Las cantidades estadisticas superan lo disponible" + id;
    if (codigo == "NODCL")
        return "Las cantidades estadisticas superan lo declarado/disponible en la importacion " +
               id;
    if (codigo == "NOPAC") return "La Destinación no Certifica PAC/ROM" + id;
    if (codigo == "NOEXS")
        return "La Destinación no Existe o su estado es incorrecto(Destinación:" + destino + ")";
    if (codigo == "NOETA")
        return "El estado de la destinación es incorrecto(Destinación:" + destino + ")";
    if (codigo == "NOPOS")
        return "La posición arancelaria no coincide con la declarada en el item " + item +
               "del despacho " + destino;
    if (codigo == "NOPSC")
        return "Posición arancelaria incorrecta. Destinación: " + destino + " Item:" + item;
    // The codes below have a text only when cuit is true. With it false, NOIMP, NOIEX and NOMRC
    // give an empty text and the line goes through.
    if (!cuit) return "";
    if (codigo == "NOIMP")
        return "El Importador/Exportador difiere al de la destinacion " + destino;
    if (codigo == "NOIEX") return "Importador/Exportador incorrecto " + destino;
    if (codigo == "NOMRC") return "Certificación PAC/ROM inválida." + destino;
    return "";
}

void CajaErrores(const std::string& texto) {
    forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical, kTituloErrores);
}

// True means that the call was made and its status was not a refusal. The answer code in codigo
// may still be one, so the caller has to pass it through MensajeSdPac. If the call itself fails,
// codigo keeps its old value.
bool LlamaSdPac(const LineaSdPac& l, std::string& codigo) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr rs;
    std::string cuitDdt;
    if (db.GetRs("SELECT NDDTIMMIOE FROM DDT WHERE IDDT = ?", {rt::Variant(l.iddt)}, rs))
        cuitDdt = UtilFnc::NzStr(rs->Value("NDDTIMMIOE"));
    rs->Close();
    std::string posicion, nart;
    // The form works with NARTEXT, but the server is sent NART, so the item is translated here. If
    // there is no such row, both texts stay empty and are sent that way.
    if (db.GetRs("SELECT IESPNCE, NART FROM ART WHERE IDDT = ? AND NARTEXT = ?",
                 {rt::Variant(l.iddt), rt::Variant(l.item)}, rs)) {
        posicion = UtilFnc::NzStr(rs->Value("IESPNCE"));
        nart = UtilFnc::NzStr(rs->Value("NART"));
    }
    rs->Close();

    auto buf = later::NewSrvBuf();
    buf->Clear();
    // Fields are addressed by position alone, so neither the numbers nor their order can change
    // without the server side. Fields 0 and 1 both carry the declaration, cut to 16 characters.
    buf->SetField(0, 0, rt::Left(l.iddt, 16));
    buf->SetField(0, 1, rt::Left(l.iddt, 16));
    buf->SetField(0, 2, Cuatro(nart));
    buf->SetField(0, 3, rt::Left(l.destino, 16));
    // For country "200" the item goes through Cuatro, as aceptarPAC_Click does before storing it;
    // for other countries it is sent as typed.
    buf->SetField(0, 4, l.pais == "200" ? Cuatro(l.itemPacRom) : l.itemPacRom);
    buf->SetField(0, 5, rt::Left(l.pais, 3));
    buf->SetField(0, 6, l.clase);
    // Mid counts from 1, so this takes characters 6 to 9, the type within the declaration number:
    // "IC04" from "24001IC04000123X".
    buf->SetField(0, 7, rt::Mid(l.iddt, 6, 4));
    buf->SetField(0, 8, rt::Left(posicion, 10));
    buf->SetField(0, 9, rt::Left(cuitDdt, 11));
    buf->SetField(0, 10, DosCifras(l.unidad));
    // The quantity is sent as a number with two decimals whatever the regional settings, so 12.5
    // goes out as "12.50" and not with the separators shown in the list.
    buf->SetField(0, 11, rt::FormatInvariant(Catalogo::ValorDecimal(l.cantidad), 2));
    buf->SetField(0, 12, l.campo12);
    std::string error;
    if (!TekalSrv::SendSrv("sd_pac", *buf, error)) return false;
    const std::string estado = buf->GetField(0, 0);
    codigo = buf->GetField(0, 1);
    // A refusing status is the server's refusal, never an acceptance.
    if (rt::Trim(estado).empty() || estado == "!OK" || estado == "ERR") {
        // With a refusing status, field 1 is shown to the user as it came, without a lookup in
        // MensajeSdPac.
        CajaErrores(codigo);
        return false;
    }
    return true;
}

}  // namespace pacori

// Three results: 0 when the text is empty or does not end in a digit, so there is no check digit
// to test; 1 when the digit is right; -1 when it is wrong. ValidaDestino chooses its branch by the
// 0.
int16_t FPacOri::CheckPACFmtNovra(const std::string& /*aduana*/, const std::string& destino) {
    if (destino.empty() || !EsDigito(destino.back())) return 0;
    // Year, office and number; the destination type takes no part.
    const std::string cifras = rt::Mid(destino, 1, 5) + rt::Mid(destino, 10, 6);
    // For "24001IC040001237" the digits are 24001 and 000123. The products are 14, 4, 0, 0, 7, 0,
    // 0, 0, 7, 2 and 9, which add up to 43, so the check digit is 10 - 3 = 7 and the result is 1.
    // The same number ending in 5 gives -1.
    static constexpr int kPesos[] = {7, 1, 3, 9, 7, 1, 3, 9, 7, 1, 3};
    int suma = 0;
    for (size_t i = 0; i < 11; ++i) {
        // A short destination is filled up with blanks. Blanks and letters add nothing but still
        // use up their weight, so the digits after them keep the right one.
        const char c = i < cifras.size() ? cifras[i] : ' ';
        if (EsDigito(c)) suma += (c - '0') * kPesos[i];
    }
    // The outer remainder handles a sum that ends in 0: for 40 the bracket gives 10, which has to
    // become the digit 0.
    const int digito = (10 - suma % 10) % 10;
    return destino.back() - '0' == digito ? 1 : -1;
}

// An item without a PAC or ROM mark of value 1 passes without a server call. If it has several,
// only the first by rowid is looked at. The item argument serves this query alone, since SrvSdPac
// reads the line from the form's fields.
bool FPacOri::ControlesPAC(std::string& /*mensaje*/, const std::string& item) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr rs;
    const bool hay = db.GetRs(
        "SELECT M.MARCA FROM MRK M INNER JOIN PTR P ON P.CTPT = 'MRCMER' AND P.LPTRNAT = "
        "M.MARCA INNER JOIN ART A ON A.IDDT = M.IDDT AND A.NART = M.NART WHERE M.IDDT = ? AND "
        "A.NARTEXT = ? AND P.LPTRNATOBJ IN ('PAC', 'ROM') AND P.CPTRNAT <> 'EE' AND "
        "P.CPTRNAT <> 'RC' AND M.VALOR = 1 ORDER BY M.rowid",
        {rt::Variant(Globales::gIddt), rt::Variant(item)}, rs);
    const std::string marca = hay ? UtilFnc::NzStr(rs->Value("MARCA")) : "";
    rs->Close();
    if (!hay) return true;
    const bool fila = db.GetRs(
        "SELECT LPTRNATOBJ FROM PTR WHERE CTPT = 'MRCMER' AND LPTRNAT = ? ORDER BY CPTRNAT, APTR",
        {rt::Variant(marca)}, rs);
    const std::string objeto = fila ? UtilFnc::NzStr(rs->Value("LPTRNATOBJ")) : "";
    rs->Close();
    if (!fila) return true;
    // Any object other than "PAC" is sent as "CCROM".
    if (SrvSdPac(objeto == "PAC" ? "CCPAC" : "CCROM")) return true;
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    return false;
}

// Sends the line now in the PAC/ROM fields, not one from the list, so a caller checking a list
// line must first copy it into those fields.
bool FPacOri::SrvSdPac(const std::string& clase) {
    ado::RecordsetPtr rs;
    bool cuit = false;
    // A CTRCUIT row with APTR 1 and the value "S" switches on the three extra messages; without
    // the row they stay off.
    if (Globales::DataBase().GetRs("SELECT CPTRNAT FROM PTR WHERE CTPT = 'CTRCUIT' AND APTR = 1",
                                   {}, rs))
        cuit = UtilFnc::NzStr(rs->Value("CPTRNAT")) == "S";
    rs->Close();
    // The values are matched to the members by position, and all of them are texts, so two in the
    // wrong order would still compile and send a wrong line.
    const LineaSdPac linea{Globales::gIddt,
                           Cuatro(AcNartextPAC.Text()),
                           acDest.Text(),
                           AcItem.Text(),
                           AcPais.Text(),
                           AcUEst.Text(),
                           AcCEst.Text(),
                           clase,
                           "N"};
    std::string codigo;
    if (!LlamaSdPac(linea, codigo)) return false;
    const std::string texto = MensajeSdPac(codigo, cuit, AcItem.Text(), acDest.Text());
    // Acceptance is the lack of a message: any code without a text in MensajeSdPac lets the line
    // pass.
    if (texto.empty()) return true;
    CajaErrores(texto);
    return false;
}

}  // namespace certification
