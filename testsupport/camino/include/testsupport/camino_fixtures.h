#pragma once
// The whole road's fixture (fixtures/ beside this library): the reference tables the
// test customs server serves as the download ("tablas/", the layout of
// testsupport::TablasAduana) and the rows a workstation holds before its first logon
// ("local.txt": one row a line, "TABLE|COLUMN=value|..."; a value dd/mm/yyyy is a date,
// an empty value Null; "#" starts a comment line).
#include <filesystem>
#include <string>

#include "testsupport/test_database.h"

namespace testsupport::camino {

std::filesystem::path Fixtures();
std::filesystem::path Tablas();

// Inserts the rows of a "local.txt" file (bound values; the table and column names come
// from the file and are checked against the schema by the database). Raises
// std::runtime_error for a file that cannot be read or a malformed line.
void CargaLocal(TestDatabase& tdb, const std::filesystem::path& archivo = Fixtures() / "local.txt");

}  // namespace testsupport::camino
