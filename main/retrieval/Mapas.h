#pragma once
// The column maps of the reprint reply: for each local table, the reply position that
// fills each column and how its text is converted. One generic reader (Lector.h) walks
// every block by its map.
#include <cstdint>
#include <string_view>
#include <vector>

namespace Reimpresion {

// How a reply text becomes the stored value.
enum class Conversion : uint8_t {
    Texto,      // the text unchanged
    Numero,     // NumeroONull
    Fecha,      // FechaONull
    Ceros,      // NroConCeros: the last four characters of "0000" and the text
    Formato,    // the pattern "0000" for a number; any other text unchanged
    NuloVacio,  // Null for an empty text, else the text
    Nulo,       // "NULO" for an empty text, else the text
};

// How the block stands in the reply.
enum class Forma : uint8_t {
    Marcado,    // between two marker rows holding the table's name
    FilaUnica,  // one data row, no markers
    Reemplaza,  // marked; each data row first deletes the item's older rows
};

struct Columna {
    int16_t posicion;
    const char* nombre;
    Conversion conversion;
};

struct Mapa {
    const char* tabla;
    const char* lector;  // the reader's name, appended to the source of its errors
    Forma forma;
    std::vector<Columna> columnas;
};

// Every map, by table name.
const std::vector<Mapa>& Mapas();
// The map of a table (upper case); raises 9 (subscript out of range) for another name.
const Mapa& MapaDe(std::string_view tabla);

}  // namespace Reimpresion
