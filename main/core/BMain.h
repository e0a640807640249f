#pragma once
// BMain: reference descriptions at the operation date, the program-wide yes/no and
// valid/invalid codes, the status reset, the start-up work-file paths, a field's
// usage indicator and number mask on an entry control, and two helpers for the
// answers of server services.
#include <string>
#include <utility>
#include <vector>

namespace dorquin {
class Dorquin;
}

namespace BMain {

// Descriptions valid at the operation date; "" when there is none (a deposit gives
// its own code). An empty office code means the current customs office.
std::string DescAduana(const std::string& codigo);
std::string DescDeposito(const std::string& codigo);
std::string DescPais(const std::string& codigo);
std::string DescImpuesto(const std::string& codigo);
// Loads the yes and no codes ("TABON" 1 and 2) and the valid and invalid codes
// ("STADDT" 1 and 2) into the program-wide values.
void CargaCodigos();
// Marks every declaration and item status as not validated ("I").
void InvalidaEstados();
// Turns the installation folder held in both work-file paths into the full paths of
// BATCHLOG.LOG and PRESUPDOC.TEKAL and deletes both files.
void InitArchivosLog();
// Sets the control's usage code (its Tag) and usage from a field indicator; an empty
// indicator keeps the code in the Tag.
void AplicaIndicador(dorquin::Dorquin& control, const std::string& indicador);
// Makes the control a decimal field with the digits a sample mask shows ("999.99").
void SetMascaraNum(dorquin::Dorquin& control, const std::string& mascara);
// The value of the first pair with that name (case counts); "" when none.
std::string BuscaPar(const std::vector<std::pair<std::string, std::string>>& pares,
                     const std::string& nombre);
// "dd/mm/yyyy" → "ddmmyyyy".
std::string FechaDmy(const std::string& fecha);
// "dd/mm/yyyy" → "yyyymmdd", as server requests carry dates.
std::string FechaYmd(const std::string& fecha);

}  // namespace BMain
