#pragma once
// The fixed texts of the declaration picker, the model declarations and the conversions.
#include "core/BCompartido.h"

namespace seleccion {

inline constexpr const char* kAceptar = "&Aceptar";
inline constexpr const char* kCancelar = "&Cancelar";
inline constexpr const char* kSistema = "Sistema Informático Novra";
inline constexpr const char* kInformacion = "Informacion";
inline constexpr const char* kAuxiliar = "Auxiliar Novra";

// The picker.
inline constexpr const char* kCaptionGrabar = "Declaraciones ingresadas para grabar";
inline constexpr const char* kCaptionModificar = "Declaraciones ingresadas para modificar";
inline constexpr const char* kCaptionSuprimir = "Declaraciones ingresadas para suprimir";
inline constexpr const char* kColIdentificador = "Identificador DDT";
inline constexpr const char* kColImportador = "Importador";
inline constexpr const char* kColVendedor = "Vendedor";
inline constexpr const char* kColExterno = "Identificador Externo";
using BCompartido::kEnUso;
using BCompartido::kLaDestinacion;
using BCompartido::kTekalId;
inline constexpr const char* kMasDeVeinte =
    "No se pueden eliminar más de 20 ítems a la vez.\r\nSeleccione una cantidad inferior.";
inline constexpr const char* kSuprimirTitulo = "Suprimir Despachos";
inline constexpr const char* kSuprimirPregunta =
    "Está seguro que desea suprimir el o los despachos número: ";

// The model declarations.
inline constexpr const char* kIngresarDescripcion = "Ingresar Descripción de Declaración Modelo";
inline constexpr const char* kCaptionGenerar = "Generar Declaración detallada ";
inline constexpr const char* kCaptionBorrar = "Borrar  Modelo Declaración detallada";
inline constexpr const char* kColModelo = "Identificador DDT Modelo";
inline constexpr const char* kPreguntaGenerar =
    "Desea generar una Declaración en base al modelo : ";
inline constexpr const char* kPreguntaBorrar = "Desea Borrar la Declaracion Modelo :";
inline constexpr const char* kErrorModelo = "Error al Generar Declaración detallada Modelo";
inline constexpr const char* kModeloBorrado = "Se ha Borrado el Modelo de Declaración:";
inline constexpr const char* kModeloGenerado = "Declaración Modelo Generada";
inline constexpr const char* kSeHaGenerado = "Se ha generado la declaración  : ";
inline constexpr const char* kErrorEliminar = "Error al intentar eliminar la Declaración";
inline constexpr const char* kErrorRecuperar = "Error al intentar recuperar la Declaración";
inline constexpr const char* kDescripcionInvalida =
    "Descripción Inválida, debe ser distinta al identificador de la Declaración Activa";

// The conversions.
inline constexpr const char* kCaptionConversion = "Conversión de declaración en definitiva";
inline constexpr const char* kRegimenDestino = "Régimen de destino";
inline constexpr const char* kDeclaracionOrigen = "Declaración de origen";
inline constexpr const char* kCodigo = "Código";
inline constexpr const char* kDescripcion = "Descripción";
inline constexpr const char* kElijaDeclaracion = "Elija la Declaración a pasar.";
inline constexpr const char* kDebeSeleccionar = "Debe seleccionar una Declaración.";
inline constexpr const char* kTransaccionExito = "La transacción se ha realizado con éxito.";
inline constexpr const char* kTransaccionError = "ERROR, No se ha podido realizar la transacción.";

}  // namespace seleccion
