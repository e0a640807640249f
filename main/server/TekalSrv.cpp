#include "server/TekalSrv.h"

#include <string_view>

#include "arancel/arancel.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/Registry.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "pendrix/pendrix.h"
#include "rt/error.h"
#include "rt/text.h"
#include "rt/variant.h"

namespace TekalSrv {

namespace {

std::string gExiste;
bool gFactElect = false;

constexpr int kCritico = forms::mb::OKOnly | forms::mb::Critical;

bool Silencioso(const std::string& errOut) {
    return !rt::Trim(errOut).empty();
}

// "n - text" of the message table.
std::string Mensaje(int32_t numero) {
    std::string sufijo;
    return Catalogo::GetErrMsg(numero, sufijo);
}

std::string Sistema() {
    return Recursos::LoadResString(Recursos::kSistema);
}

// A field of the answer; "" where the answer has none.
std::string Campo(later::ISrvBuf& buf, int16_t linea, int16_t campo) {
    try {
        return buf.GetField(linea, campo);
    } catch (const rt::Error&) {
        return {};
    }
}

// Reports a failure: the box titled with message `titulo`, or the number in errOut.
void Falla(std::string& errOut, bool silencioso, int32_t numero, int32_t titulo) {
    if (silencioso)
        errOut = std::to_string(numero);
    else
        forms::MsgBox(Mensaje(numero), kCritico, Mensaje(titulo));
}

// A fresh, cleared buffer with line 0 filled with the request's key values.
std::unique_ptr<later::ISrvBuf> Pedido(const std::vector<std::string>& campos) {
    auto buf = later::NewSrvBuf();
    buf->Clear();
    for (size_t i = 0; i < campos.size(); ++i) buf->SetField(0, static_cast<int16_t>(i), campos[i]);
    return buf;
}

bool SinDatos(later::ISrvBuf& buf) {
    return buf.MaxLine() <= 1;
}

}  // namespace

std::string& gExisteCuit() {
    return gExiste;
}
bool& gFactElectValidada() {
    return gFactElect;
}
void Reinicia() {
    gExiste.clear();
    gFactElect = false;
}

bool SendSrv(const std::string& servicio, later::ISrvBuf& buf, std::string& errOut) {
    const bool silencioso = Silencioso(errOut);
    std::string ultimo;
    for (int intento = 0; intento < 3; ++intento) {
        std::string host, workSpace, puerto;
        // The lookup's own mode: a code left in errOut by an earlier failure does not
        // fail this lookup.
        std::string modo = silencioso ? "0" : "";
        if (!Catalogo::GetSrvHost(servicio, host, workSpace, puerto, modo)) {
            if (silencioso) errOut = modo.empty() || modo == "0" ? "14" : modo;
            buf.Clear();
            return false;
        }
        try {
            buf.Call(host, servicio, workSpace);
            return true;
        } catch (const rt::Error& e) {
            ultimo = e.Description();
        }
    }
    if (silencioso)
        errOut = "16";
    else
        forms::MsgBox(ultimo, kCritico, Sistema());
    return false;
}

bool CallSrv(const std::string& servicio, later::ISrvBuf& buf, int32_t titleNo, int32_t errNo,
             std::string& errOut) {
    const bool silencioso = Silencioso(errOut);
    forms::Hourglass reloj;
    // The failure ending: no answer is handed on, the pointer back to the default.
    auto termina = [&] {
        buf.Clear();
        reloj.Normal();
        return false;
    };
    bool paso = false;
    for (int intento = 0; intento < 3 && !paso; ++intento) paso = SendSrv(servicio, buf, errOut);
    if (!paso) {
        reloj.Normal();
        if (silencioso)
            errOut = "16";
        else
            forms::MsgBox(Mensaje(16) + " - " + servicio, kCritico, Mensaje(titleNo));
        return termina();
    }
    if (errNo == 0) return true;
    std::string estado;
    try {
        estado = buf.GetField(0, 0);
    } catch (const rt::Error& e) {
        if (silencioso)
            errOut = "16";
        else
            forms::MsgBox(std::to_string(e.Number()) + " - " + e.Description(), kCritico,
                          Mensaje(titleNo));
        buf.Clear();
        return false;
    }
    if (estado.empty() || estado == "!OK") {
        reloj.Normal();
        Falla(errOut, silencioso, errNo, titleNo);
        return termina();
    }
    if (estado == "ERR") {
        reloj.Normal();
        if (silencioso)
            errOut = std::to_string(errNo);
        else
            forms::MsgBox(Campo(buf, 0, 1), kCritico, Mensaje(titleNo));
        return termina();
    }
    return true;
}

namespace {

// The installation's debug switch: a LICDEB row naming its identifier turns the trace
// files on, in the folder of the DEBUG setting.
template <class Control>
void ConfigDebug(Control& control) {
    ado::RecordsetPtr rs;
    const bool debug =
        Globales::DataBase().GetRs("SELECT * FROM ptr WHERE ctpt = 'LICDEB' AND lptrnat = ?",
                                   {rt::Variant(TekalInfo::GetTekalId())}, rs);
    if (rs) rs->Close();
    control.SetDebug(debug);
    control.SetPathDebug(debug ? Registry::RegGetDebug(Globales::gAppKey) : std::string());
}

}  // namespace

bool ConfigVedidoz(arancel::IVedidoz& control, std::string& errOut) {
    std::string host, workSpace, puerto;
    if (!Catalogo::GetSrvHost("arasrv", host, workSpace, puerto, errOut)) return false;
    control.ClearAllData();
    control.SetHost(host);
    control.SetPort(puerto);
    control.SetBtnNoSeleccionar(true);
    control.SetLang(0);
    ConfigDebug(control);
    return true;
}

bool ConfigPendrix(pendrix::IPendrix& control, std::string& errOut) {
    std::string host, workSpace, puerto;
    if (!Catalogo::GetSrvHost("pendrix", host, workSpace, puerto, errOut)) return false;
    control.SetHost(host);
    control.SetPort("pendrix_shadow");
    ConfigDebug(control);
    return true;
}

// ---- Wrappers ----

bool ConsultaAgente(const std::string& aduana, const std::string& agente,
                    const std::string& tipoAgente, const std::string& fecha, std::string& dato1,
                    std::string& dato3, std::string& dato5, std::string& nombre,
                    std::string& errOut) {
    auto buf = Pedido({aduana, agente, tipoAgente, fecha});
    if (!CallSrv("sd_age", *buf, 2070, 230, errOut)) return false;
    if (SinDatos(*buf)) {
        Falla(errOut, Silencioso(errOut), 102, 47);
        return false;
    }
    dato1 = buf->GetField(1, 1);
    dato3 = buf->GetField(1, 3);
    dato5 = buf->GetField(1, 5);
    nombre = buf->GetField(1, 6);
    return true;
}

bool ConsultaDdt(const std::string& iddt, Ddt& ddt, std::string& errOut) {
    auto buf = Pedido({iddt});
    if (!CallSrv("sd_ddt", *buf, 35, 15, errOut)) return false;
    if (SinDatos(*buf)) {
        Falla(errOut, Silencioso(errOut), 482, 35);
        return false;
    }
    Ddt leido;
    for (int16_t i = 0; i < 9; ++i) leido.push_back(buf->GetField(1, i));
    ddt = std::move(leido);
    return true;
}

bool ConsultaImpExp(const std::string& cuit, std::vector<std::string>& datos, bool muestraMsg,
                    std::string& errOut) {
    auto buf = Pedido({cuit, Globales::gAduanaActual});
    if (!CallSrv("sd_ipr", *buf, 34, 15, errOut)) return false;
    if (SinDatos(*buf)) {
        if (muestraMsg)
            Falla(errOut, Silencioso(errOut), 422, 34);
        else
            errOut = "422";
        return false;
    }
    std::vector<std::string> leido;
    for (int16_t i = 0; i < 10; ++i) leido.push_back(buf->GetField(1, i));
    datos = std::move(leido);
    return true;
}

bool ConsultaEdt(const std::string& posicion, const std::string& sufijos, const std::string& origen,
                 const std::string& procedencia, const std::string& uso,
                 const std::string& regimenPago, const std::string& calificador,
                 const std::string& tipoDest, rt::Decimal& monto, std::string& indicador,
                 std::string& errOut) {
    const bool silencioso = Silencioso(errOut);
    forms::Hourglass reloj;
    auto buf = Pedido({posicion, QuitaSufijosA(sufijos), origen, procedencia, uso, regimenPago,
                       calificador, tipoDest});
    if (!SendSrv("sd_edt", *buf, errOut)) {
        reloj.Normal();
        Falla(errOut, silencioso, 16, 39);
        return false;
    }
    const std::string estado = Campo(*buf, 0, 0);
    if (estado == "ERR" || estado.empty()) {
        reloj.Normal();
        Falla(errOut, silencioso, 15, 39);
        return false;
    }
    if (estado == "OK") {
        monto = rt::Decimal::Parse(buf->GetField(1, 0));
        indicador = buf->GetField(1, 1);
    } else {
        monto = rt::Decimal();
        indicador = "N";
    }
    return true;
}

bool ConsultaKtax(const std::string& posicion, const std::string& fecha, Pares& pares,
                  std::string& errOut, std::string& titulo) {
    const bool silencioso = Silencioso(errOut);
    forms::Hourglass reloj;
    auto buf = Pedido({posicion, BMain::FechaYmd(fecha)});
    if (!SendSrv("sa_ktax", *buf, errOut)) {
        reloj.Normal();
        if (silencioso) {
            errOut = "16";
            titulo = Mensaje(57) + " - sa_ktax";
        } else {
            forms::MsgBox(Mensaje(16) + " - sa_ktax", kCritico, Mensaje(57));
        }
        return false;
    }
    const std::string estado = Campo(*buf, 0, 0);
    // "ERR" is a refusal too: its text is the server's.
    if (estado.empty() || estado == "!OK" || estado == "ERR") {
        reloj.Normal();
        const std::string texto = Campo(*buf, 0, 1);
        if (silencioso) {
            errOut = texto;
            titulo = Mensaje(57);
        } else {
            forms::MsgBox(texto, kCritico, Mensaje(57));
        }
        return false;
    }
    if (SinDatos(*buf)) {
        if (silencioso) {
            errOut = "2042";
            titulo = Mensaje(57);
        } else {
            forms::MsgBox(Mensaje(2042), kCritico, Mensaje(57));
        }
        return false;
    }
    Pares leido;
    for (int16_t i = 1; i < buf->MaxLine(); ++i)
        leido.emplace_back(buf->GetField(i, 0), Campo(*buf, i, 1));
    pares = std::move(leido);
    return true;
}

bool ConsultaCst(Cst& cst, int32_t& errNo) {
    errNo = 0;
    std::string errOut;
    auto buf = Pedido({" "});
    if (!CallSrv("sd_cst", *buf, 55, 15, errOut)) return false;
    if (SinDatos(*buf)) {
        errNo = 4033;
        return false;
    }
    static constexpr bool kEntero[19] = {true,  false, true,  false, true, false, true,
                                         false, true,  true,  true,  true, true,  true,
                                         false, true,  false, true,  false};
    Cst leido;
    for (int16_t i = 0; i < 19; ++i) {
        const std::string texto = buf->GetField(1, i);
        if (kEntero[i])
            leido.dias[i] = rt::Variant(texto).ToInteger();
        else
            leido.textos[i] = texto;
    }
    cst = leido;
    return true;
}

int32_t MsgNaladi(const std::string& tipo) {
    if (tipo == "N") return 2045;
    if (tipo == "G") return 2046;
    return 0;
}

bool ValidaNaladi(const std::string& codigo, const std::string& fecha, const std::string& tipo,
                  std::string& errOut) {
    auto buf = Pedido({BMain::FechaYmd(fecha), codigo, tipo});
    if (!CallSrv("sd_nalad", *buf, 2100, 38, errOut)) return false;
    if (!SinDatos(*buf) && Campo(*buf, 1, 0) == "1") return true;
    Falla(errOut, Silencioso(errOut), MsgNaladi(tipo), 38);
    return false;
}

bool ConsultaSufVal(const std::string& posicion, const std::string& clave2, later::ISrvBuf& buf) {
    std::string errOut;
    buf.Clear();
    buf.SetField(0, 0, posicion);
    buf.SetField(0, 1, clave2);
    return CallSrv("sg_sufval", buf, 2100, 15, errOut);
}

bool ConsultaDeposito(const std::string& deposito, const std::string& cuitImpExp,
                      std::string& dato0, std::string& cuitDespachante, std::string& dato2,
                      std::string& monto, std::string& dato3) {
    forms::Hourglass reloj;
    std::string errOut;
    auto buf = Pedido({deposito, cuitImpExp, Globales::gCuit});
    if (!CallSrv("sd_cma", *buf, 2100, 401, errOut)) return false;
    if (SinDatos(*buf)) {
        reloj.Normal();
        Catalogo::MsgError(7014);
        return false;
    }
    dato0 = buf->GetField(1, 0);
    cuitDespachante = buf->GetField(1, 1);
    dato2 = buf->GetField(1, 2);
    monto = rt::Replace(buf->GetField(1, 4), ".", ",");
    dato3 = buf->GetField(1, 3);
    return true;
}

bool ExisteCuit(const std::string& cuit, std::string& errOut) {
    auto buf = Pedido({cuit});
    if (!CallSrv("sd_ExisteCuit", *buf, 0, 0, errOut)) return false;
    const std::string estado = Campo(*buf, 0, 0);
    // A refusal says nothing of the CUIT: it fails, and the last answer stands.
    if (estado == "ERR") {
        if (Silencioso(errOut))
            errOut = "15";
        else
            forms::MsgBox(Campo(*buf, 0, 1), kCritico, Sistema());
        return false;
    }
    gExiste = estado;
    return true;
}

bool ValidaFactElect(const std::string& puntoVenta, const std::string& factura,
                     const std::string& cuit, std::string& errOut) {
    auto buf = Pedido({puntoVenta, factura, cuit});
    if (!CallSrv("sd_FactElect", *buf, 21, 15, errOut)) return false;
    gFactElect = true;
    return true;
}

bool ControlKgrp(const std::string& codigo, const std::string& valor, const std::string& grupo,
                 const std::string& fecha, std::string& errOut) {
    auto buf = Pedido({codigo, valor, grupo, fecha});
    return CallSrv("sd_ctrl_kgrp", *buf, 21, 15, errOut);
}

bool GetDesMsg(bool conMensajes, std::string& mensajes) {
    std::string errOut;
    auto buf = Pedido({Globales::gCuit});
    if (!CallSrv("sg_desmsg", *buf, 33, 15, errOut)) return false;
    // An answer without the date raises: no logon goes on without an operation date.
    Globales::DataBase().SetOperDate(buf->GetField(1, 0));
    if (conMensajes) {
        std::string texto;
        for (int16_t i = 2; i < buf->MaxLine(); ++i) {
            const std::string m = Campo(*buf, i, 0);
            if (!m.empty()) texto += m + "\n";
        }
        mensajes = texto;
    }
    return true;
}

bool ConsultaCtrVrs(const std::string& cuit, std::string& texto, int16_t& numero, bool muestraMsg,
                    std::string& errOut) {
    auto buf = Pedido({cuit});
    if (!CallSrv("sd_ctrvrs", *buf, 2100, 15, errOut)) return false;
    if (SinDatos(*buf)) {
        if (muestraMsg)
            forms::MsgBox(Mensaje(77), kCritico, Mensaje(2100));
        else
            errOut = "77";
        return false;
    }
    texto = buf->GetField(1, 0);
    numero = rt::Variant(buf->GetField(1, 1)).ToInteger();
    return true;
}

std::string QuitaSufijosA(const std::string& sufijos) {
    std::string resultado;
    size_t desde = 0;
    while (desde < sufijos.size()) {
        const size_t guion = sufijos.find('-', desde);
        const size_t hasta = guion == std::string::npos ? sufijos.size() : guion;
        // A last code without its "-" is kept too.
        const std::string codigo = rt::Trim(sufijos.substr(desde, hasta - desde));
        if (!codigo.empty() && codigo[0] != 'A') resultado += codigo + "-";
        if (guion == std::string::npos) break;
        desde = guion + 1;
    }
    return resultado;
}

}  // namespace TekalSrv

namespace TekalSrv {

namespace {

constexpr long kTituloDatoComp = 596;

// Characters before and after the first ".": all count as before it when there is none.
std::pair<size_t, size_t> Partes(const std::string& s) {
    const size_t punto = s.find('.');
    if (punto == std::string::npos) return {s.size(), 0};
    return {punto, s.size() - punto - 1};
}

bool EsBisiesto(int anio) {
    return (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
}

// 0 a valid date; 877 a year before 1800; 595 anything else.
int32_t RevisaFecha(const std::string& v) {
    auto numero = [&](long desde, long largo, int& out) {
        const std::string t = rt::Mid(v, desde, largo);
        if (static_cast<long>(t.size()) != largo) return false;
        for (char c : t)
            if (c < '0' || c > '9') return false;
        out = std::stoi(t);
        return true;
    };
    int dia = 0, mes = 0, anio = 0;
    if (!numero(7, 4, anio)) return 595;
    if (anio < 1800) return 877;
    if (!numero(1, 2, dia) || !numero(4, 2, mes)) return 595;
    static constexpr int kDias[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mes < 1 || mes > 12) return 595;
    const int maximo = kDias[mes - 1] + (mes == 2 && EsBisiesto(anio) ? 1 : 0);
    if (dia < 1 || dia > maximo) return 595;
    char texto[32];
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", dia, mes, anio);
    return v == texto ? 0 : 595;
}

}  // namespace

bool ValidaDatoComplementario(bool& ok, const std::string& codigo, std::string& valor,
                              std::string& errOut) {
    ok = false;
    const bool silencioso = !errOut.empty();
    std::string limpio = rt::UCase(valor);
    valor = UtilFnc::LimpiaTexto(limpio);
    auto rechaza = [&](long recurso) {
        const std::string texto = Recursos::LoadResString(recurso);
        if (silencioso)
            errOut = texto;
        else
            forms::MsgBox(texto, kCritico, Recursos::LoadResString(kTituloDatoComp));
        return false;
    };
    if (rt::Trim(valor).empty()) {
        if (silencioso)
            errOut = Mensaje(9006);
        else
            Catalogo::MsgError(9006);
        return false;
    }
    CDataBase& db = Globales::DataBase();
    std::string fecha = db.OperDate();
    ado::RecordsetPtr rs;
    int16_t tipo = 2;
    std::string mascara;
    if (db.ValidaRef("ZCP", "CZCP", codigo, fecha, "DZCPINI", "DZCPFIN", rs)) {
        tipo = db.NatPtr("TIPO", UtilFnc::NzStr(rs->Value("czcptyp")));
        mascara = UtilFnc::NzStr(rs->Value("czcpmascar"));
    }
    rs.reset();
    switch (tipo) {
        case 1: {
            if (!rt::IsNumeric(valor)) return rechaza(589);
            valor = rt::Replace(valor, ",", ".");
            if (!mascara.empty()) {
                const auto [antes, despues] = Partes(valor);
                const auto [maxAntes, maxDespues] = Partes(mascara);
                if (antes > maxAntes || despues > maxDespues) return rechaza(590);
            }
            break;
        }
        case 2:
            if (rt::Len(valor) > 40) return rechaza(592);
            break;
        case 3:
            if (rt::Len(valor) != 1 || rt::IsNumeric(valor)) return rechaza(594);
            if (db.NatPtr("TABON", valor) == -1) return rechaza(593);
            break;
        case 4:
            if (const int32_t m = RevisaFecha(valor); m != 0) return rechaza(m);
            break;
        default:
            if (rt::IsNumeric(valor)) return rechaza(591);
            break;
    }
    ok = true;
    return true;
}

}  // namespace TekalSrv
