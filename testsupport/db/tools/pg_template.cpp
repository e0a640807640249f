// The template cluster of a CTest run and its embedded file of the schema: made before the
// first test that needs them, removed after the last. Each test process's server is then a
// copy of the cluster (testsupport/pg/README.md) rather than a new cluster whose schema model
// is made again, and each test's embedded file a copy of that file.
//
//     tekal_pg_template prepare|remove BASE
//
// BASE is the file name the tests find in TEKAL_PG_TEMPLATE. Where no server can be made,
// prepare makes nothing and the tests make their servers as before (or, under
// TEKAL_REQUIRE_SERVER, fails).
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "testsupport/pg_server.h"
#include "testsupport/temp_root.h"
#include "testsupport/test_database.h"

int main(int argc, char** argv) {
    using testsupport::PgServer;
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "prepare" && mode != "remove") {
        std::cerr << "usage: " << argv[0] << " prepare|remove BASE\n";
        return 2;
    }
    const std::string base = argv[2];
    try {
        PgServer::RemoveTemplate(base);  // one this run's earlier prepare left
        testsupport::RemoveEmbeddedModel(base);
        if (mode == "remove") return 0;
        {
            // The embedded file of the schema, whether or not a server can be made.
            const testsupport::TempRoot root;
            testsupport::KeepEmbeddedModel(base);
        }
        if (const std::string why = PgServer::Missing(); !why.empty()) {
            std::cout << "no template: " << why << "\n";
            return std::getenv("TEKAL_REQUIRE_SERVER") ? 1 : 0;
        }
        ::unsetenv(PgServer::kTemplateEnv);  // this one is made anew
        const auto start = std::chrono::steady_clock::now();
        testsupport::TempRoot root;
        PgServer server(testsupport::PgOptions{.tls = true});  // as the tests' shared one
        testsupport::BuildSchemaModel(server);
        server.KeepAsTemplate(base);
        std::cout << "template " << server.Folder().string() << " made in "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count()
                  << " ms\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tekal_pg_template: " << e.what() << "\n";
        return 1;
    }
}
