#pragma once
// A fresh local database built from db/ in a private Tekal folder, with a short way
// to put rows in and read them back:
//
//   testsupport::TestDatabase db;
//   db.Insert("PTR", {{"ctpt", "TABON"}, {"aptr", 1}, {"cptrnat", "S"}});
//   EXPECT_EQ(db.Count("PTR", "ctpt = ?", {"TABON"}), 1);
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ado/ado.h"
#include "testsupport/temp_root.h"

namespace testsupport {

// A statement with bound values on any connection to the database.
void Ejecuta(const ado::ConnectionPtr& conn, std::string_view sql,
             const std::vector<rt::Variant>& values = {});

class TestDatabase {
  public:
    using Values = std::vector<rt::Variant>;

    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The connection text of the default database ("(local)", TekalSQL).
    static std::string ConnectionText();
    ado::Connection& Conn() { return *conn_; }
    const ado::ConnectionPtr& ConnPtr() const { return conn_; }
    // Another connection to the same database, as the libraries open.
    ado::ConnectionPtr OpenSecond() const;
    const TempRoot& Root() const { return root_; }

    // One row; table and column names are checked against the schema.
    void Insert(std::string_view table,
                std::initializer_list<std::pair<std::string_view, rt::Variant>> row);
    void Exec(std::string_view sql, const Values& values = {});
    long Count(std::string_view table, std::string_view where = {}, const Values& values = {});
    rt::Variant Scalar(std::string_view sql, const Values& values = {});
    ado::RecordsetPtr Query(std::string_view sql, const Values& values = {});

  private:
    TempRoot root_;
    ado::ConnectionPtr conn_;
};

}  // namespace testsupport
