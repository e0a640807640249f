#pragma once
// An officialised export declaration for the post-shipment engine and the reference rows
// it reads, loaded from the readable rows of db/fixtures/postembarque.txt: the cover, three
// items (0002 with two sub-items), complementary data at both levels, benefits,
// two cancellations of item 0001 (one of a sub-item, one of an item), documents,
// transport, two packages with their fulfilled counts and weights (3 + 4, 10.5 + 20),
// an input bought locally, gross income, item concepts and benefit amounts, and the
// PTR groups, STA, DOC, TAX, MGA, DHA, SRV (node "NODO1" to the loopback) and ERR rows.
#include <string>

#include "testsupport/test_database.h"

namespace testsupport::postembarque {

inline constexpr const char* kIddt = "24001EC01000123X";
inline constexpr const char* kNodo = "NODO1";

// Inserts every row of the fixture.
void Carga(TestDatabase& db);
// Inserts what the new liquidation reads beyond it (fixtures/postembarque_liquidacion.txt):
// a holiday of office 002, MGA motives 5 (calendar days) and 6 (working days), the
// MOTGAR, CODTAX and TIPTAX 1 codes, compensable taxes 030 and 031 (032 only until
// 2020), non-compensable 040 and the suspensive destination type TR05.
void CargaLiquidacion(TestDatabase& db);
// Inserts payments in DOL and ARS and item concepts of both line types
// (fixtures/postembarque_pagos.txt); the fixture's own concepts are to be deleted first.
void CargaPagos(TestDatabase& db);
// Inserts the rows of a file in the fixture's form.
void CargaArchivo(TestDatabase& db, const std::string& ruta);

}  // namespace testsupport::postembarque
