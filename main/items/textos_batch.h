/*
 * Holds the fixed captions and progress messages as inline constants, so the source files that
 * include it share one object per text.
 */
#pragma once
// The total validation form's and run's own texts (string table 607-652).
#include <string>

namespace items::textos {

inline const std::string kTitulo = "Validación Total de Items";
// In a Windows caption the ampersand is not shown: it makes V the access key of the button.
inline const std::string kValidar = "&Validar Items";
inline const std::string kDeclaracion = "Declaración";
inline const std::string kIniciando = "Iniciando...";
inline const std::string kProcesando = "Procesando...Un momento por favor";
inline const std::string kValidandoItem = "Validando Item:";
inline const std::string kValidandoSubitems = "Validando Subitems";
inline const std::string kPresupuestando = "Presupuestando...";
inline const std::string kFinalizado = "Finalizado...";
inline const std::string kActualizando = "Actualizando Tablas Locales...";
inline const std::string kEnviando = "Enviando Datos al Servidor...";

}  // namespace items::textos
