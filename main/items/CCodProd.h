#pragma once
// CCodProd: the program's gateway to the product-code catalogue. It wraps one client of
// the product-code web service with two collections: Codigos, the codes to ask for, and
// Productos, the products the service returned for them (the item form's cache of
// catalogued products). It also gives the checksum of a text and appends the catalogue
// entries of a product to table ICT.
//
// Every member either succeeds or raises rt::Error; GetCatalogData, GetCrc,
// UpdateCatalogData, Fecha and Cuit extend the source with " - CCodProd.<member>".
#include <memory>
#include <string>

#include "quimbel/quimbel.h"

namespace items {

class CCodProd {
  public:
    // Creates the client by its class identifier; both collections start as none.
    CCodProd();
    ~CCodProd();
    CCodProd(const CCodProd&) = delete;
    CCodProd& operator=(const CCodProd&) = delete;

    // The code list and the products; a collection that is none is created empty,
    // kept and returned, so a reader never gets none.
    std::shared_ptr<quimbel::ICatalogos> Codigos();
    void SetCodigos(std::shared_ptr<quimbel::ICatalogos> pCods);
    std::shared_ptr<quimbel::IProductos> Productos();
    void SetProductos(std::shared_ptr<quimbel::IProductos> pProds);

    // Asks the service for the catalogued information of the codes held (none when
    // Codigos was never read or set: the client refuses it) and keeps the answer in
    // Productos. True, or raises (72 when the answer holds no product); a failure
    // leaves Productos none.
    bool GetCatalogData();
    // The CRC-32 of the text in decimal; "0" for an empty text.
    std::string GetCrc(const std::string& pValor);
    // Appends one ICT row per catalogue entry of the product of that code held in
    // Productos and hands back its checksum in pCrc; True without writing (pCrc as it
    // was) when Productos holds no such product. Opens no transaction of its own.
    bool UpdateCatalogData(const std::string& pIddt, const std::string& pNart,
                           const std::string& pISbt, const std::string& pCodEan, std::string& pCrc);

    // The query date: "dd/mm/yyyy" in, given to the client as "yyyy-mm-dd".
    void SetFecha(const std::string& pFecha);
    std::string Fecha() const;
    // The broker's CUIT, handed to and read from the client unchanged.
    void SetCuit(const std::string& pCuit);
    std::string Cuit() const;

  private:
    std::shared_ptr<quimbel::ICodEan> cliente_;
    std::shared_ptr<quimbel::ICatalogos> codigos_;
    std::shared_ptr<quimbel::IProductos> productos_;
};

// "dd/mm/yyyy" (or any date text the runtime reads) as "yyyy-mm-dd", the only form the
// product-code client takes; a text that is no date raises type mismatch (13).
std::string FechaIso(const std::string& fecha);

}  // namespace items
