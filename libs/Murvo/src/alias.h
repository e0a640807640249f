#pragma once
// The other names under which the engine's two halves know its classes and members:
// one class or member per thing, these names forward to it.
#include "engine.h"

namespace murvo {

using CMotorPost = CPostEngine;
using CDatosArticulo = CTablasDdt;
using CTablasDecl = CDatosDeclaracion;
using CConsultaPtr = CConsultaRef;
using CProrrateoItem = CValorizaItem;

// CMotorPost.Inicia: the operation start.
inline int Inicia(CMotorPost& m, const Db& db, const std::string& iddt, const std::string& nart,
                  const std::string& fecha) {
    return m.IniciaOperacion(db, iddt, nart, fecha);
}
// CMotorPost.PresupuestaItemPost: the item budget (deposits, taxable base, FOB-currency base).
inline int PresupuestaItemPost(CMotorPost& m, Rs& recDep, double& basimp, double& basdiv) {
    return m.PresupuestarArticulos(recDep, basimp, basdiv);
}
// CMotorPost.ArmaPresupuestoGeneral and CierraPresupuestoGeneral: the general budget's
// start and finish.
inline int ArmaPresupuestoGeneral(CMotorPost& m) {
    return m.IniciaPresupuestoGral();
}
inline int CierraPresupuestoGeneral(CMotorPost& m) {
    return m.FinalizaPresupuestoGral();
}
// CMotorPost.CreaResultadoOfic, OficializaItems and CierraOficializacion: the changed-items
// set, the officialisation's bookkeeping and its end.
inline void CreaResultadoOfic(CMotorPost& m) {
    m.CrearListaItems();
}
inline int OficializaItems(CMotorPost& m) {
    return m.RegistrarOficializacion();
}
inline int CierraOficializacion(CMotorPost& m) {
    return m.TotalizarBultos();
}
// CMotorPost.MensajeMotor: the message text.
inline std::string& MensajeMotor(CMotorPost& m) {
    return m.MsgBuf;
}
// CTablasDecl::Guardar and CerrarTablas; CDatosArticulo::Graba and CierraRecordsets.
inline void Guardar(CTablasDecl& d, brumet::IBrumetRW& db) {
    d.Graba(db);
}
inline void CerrarTablas(CTablasDecl& d) {
    d.CierraRecordsets();
}
inline void Graba(CDatosArticulo& a, brumet::IBrumetRW& db) {
    a.Grabar(db);
}
inline void CierraRecordsets(CDatosArticulo& a) {
    a.Cerrar();
}
// CTablasDecl::AbrirTabla, TextoCampo, NumeroCampo; the builder's LeeCampoTexto and
// LeeCampoNumero.
inline bool AbrirTabla(CTablasDecl& d, brumet::IBrumetRW& db, std::string_view tabla,
                       std::string_view clave, const std::string& valor, const std::string& nart,
                       Rs& miembro) {
    return d.AbreTabla(db, tabla, clave, valor, nart, miembro);
}
inline std::string TextoCampo(const Rs& rs, std::string_view c) {
    return CampoTexto(rs, c);
}
inline double NumeroCampo(const Rs& rs, std::string_view c) {
    return CampoNumero(rs, c);
}
inline std::string LeeCampoTexto(const Rs& rs, std::string_view c) {
    return CampoTexto(rs, c);
}
inline double LeeCampoNumero(const Rs& rs, std::string_view c) {
    return CampoNumero(rs, c);
}
// CConsultaPtr: CodigoPtr, CodigoTextoPtr, OrdinalPtr, BuscaVigente.
inline int CodigoPtr(CConsultaPtr& c, std::string_view grupo, int opcion, std::string& codigo) {
    return c.DameCodigoPtr(grupo, opcion, codigo);
}
inline int CodigoTextoPtr(CConsultaPtr& c, std::string_view grupo, int opcion, std::string& codigo,
                          std::string& texto) {
    return c.DameCodigoPtr(grupo, opcion, codigo, texto);
}
inline int OrdinalPtr(CConsultaPtr& c, std::string_view grupo, std::string_view codigo) {
    return c.DameAptrPtr(grupo, codigo);
}
inline int BuscaVigente(CConsultaPtr& c, std::string_view tabla, std::string_view clave,
                        std::string_view valor, std::string_view fecha, std::string_view desde,
                        std::string_view hasta, Rs& rs) {
    return c.LeeRefVigente(tabla, clave, valor, fecha, desde, hasta, rs);
}
// CArmaVariables::Armar: the driver.
inline void Armar(CArmaVariables& a, int tipo, CMotorPost& m) {
    a.Preparar(tipo, m);
}
// CProrrateoItem::Prorratear: the valuation.
inline void Prorratear(CProrrateoItem& v, CTablasDecl& d, CDatosArticulo& a) {
    v.Valoriza(d, a);
}
// NumeroDia and SumaDias of the due dates.
inline int NumeroDia(std::string_view fecha) {
    return CCalendario().NumeroDia(fecha);
}
inline void SumaDias(std::string_view fecha, int dias, std::string& salida) {
    CCalendario().SumaDias(fecha, dias, salida);
}

}  // namespace murvo
