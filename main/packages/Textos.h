/*
 * Holds the captions, box texts and number formats as inline constants, so that files including it
 * share one definition of each. They are plain values with no logic and no order between them. The
 * query form takes box texts from here, while its own captions are set in its InitCarteles.
 */
#pragma once
// The fixed texts of the packages form and the packages query, as the broker reads them.
namespace packages {

// Number forms of the package list.
inline constexpr const char* kFmtCantidad = "#,##";
// Groups thousands and keeps three decimals: 1234.5 becomes 1,234.500.
inline constexpr const char* kFmtPeso = "#,##0.000";
// Three decimals without grouping: 1234.5 becomes 1234.500.
inline constexpr const char* kFmtDsp = "0.000";

// The packages form.
inline constexpr const char* kTituloBultos = "Manifiesto/Medio de transporte - Bultos";
inline constexpr const char* kLaDelaracion = "Identificador declaracion detallada";
inline constexpr const char* kFraMani = "Manifiesto";
// The query form does not use this one; it captions its field "Manif. de Consulta" itself.
inline constexpr const char* kLaMani = "Manif. Consulta";
inline constexpr const char* kLaDocTrans = "Doc. de Transporte";
inline constexpr const char* kLaMarca = "Marcas";
inline constexpr const char* kLADepo = "Deposito";
inline constexpr const char* kFraTrans = "Medio de Transporte";
inline constexpr const char* kLaVia = "Vía";
inline constexpr const char* kLaNomTrans = "Nombre del transporte";
inline constexpr const char* kLaBandera = "Bandera";
inline constexpr const char* kLaVencEmb = "Venc. Embarque";
inline constexpr const char* kLaAgrTrn = "Agente de transporte";
inline constexpr const char* kLaFecArribo = "Fecha arribo";
inline constexpr const char* kLaTransportista = "Nombre del transportista";
inline constexpr const char* kLaIdMani = "Identificador del Manifiesto";
inline constexpr const char* kFraBultos = "Ingresar los bultos";
inline constexpr const char* kLaNumBul = "Num. Bultos :";
inline constexpr const char* kFraEmb = "Embalaje";
inline constexpr const char* kLaCodEmb = "Código";
inline constexpr const char* kLaTipEmb = "Tipo";
inline constexpr const char* kLaCanDisp = "Cantidad Disponible";
inline constexpr const char* kLaPeso = "Peso ( Kgr. )";
inline constexpr const char* kLaCanDesp = "Cant. a despachar";
// The "&" makes the next letter the access key. The four buttons here use I, D, A and C, and a new
// caption on the same form should avoid those letters.
inline constexpr const char* kInsertar = "&Insertar";
inline constexpr const char* kDarDeBaja = "&Dar de baja";
inline constexpr const char* kLaPresenciaDoc = "Presencia del Documento de Transporte";
inline constexpr const char* kAceptar = "&Aceptar";
inline constexpr const char* kCancelar = "&Cancelar";
// The same text as kLaCodEmb, but kept apart so that a column heading can change without the
// label.
inline constexpr const char* kColCodigo = "Código";
inline constexpr const char* kColTipo = "Tipo";
inline constexpr const char* kColDisponible = "Disponible";
inline constexpr const char* kColPeso = "Peso";
inline constexpr const char* kColADespachar = "A Despachar";

// Boxes.
inline constexpr const char* kSeleccionInvalida = "Selección Inválida";
inline constexpr const char* kNoActualizados =
    "No se han actualizado correctamente los datos de los Bultos.";
inline constexpr const char* kTituloErrorSimple = "Error";
// Title of the box in which the query form shows the message number that the titles query handed
// back.
inline constexpr const char* kServicioManifiesto = "Servicio Manifiesto";
inline constexpr const char* kInformacion = "Informacion";
inline constexpr const char* kEleccion = "Elección";
// Shown when a query is tried without a prefix, before any service is called.
inline constexpr const char* kFaltaPrefijo = "Debe informar el prefijo del titulo";

// The title-prefix pick list.
inline constexpr const char* kNombre = "Nombre";
inline constexpr const char* kPuertoAeropuerto = "Puerto/Aeropuerto";
inline constexpr const char* kRegMaritimo = "Registros de Marítimo";
inline constexpr const char* kRegAereo = "Registros de Aéreo";
inline constexpr const char* kSinFiltroPuerto = "No se eligió filtro de puerto";

}  // namespace packages
