#pragma once
// A tariff control's string table, its language rule, and the filling of its formats.
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tariffdialogue {

class StringTable {
  public:
    StringTable() = default;
    explicit StringTable(std::map<int, std::string> entries) : entries_(std::move(entries)) {}

    // Adds entries; an existing number keeps its text.
    void Merge(const std::map<int, std::string>& entries);
    // The text of its own number; "" when the table has none.
    std::string Base(int number) const;
    // With lang 1, numbers of 2000 and more are looked up 1000 higher (the French set);
    // any other lang, and every number below 2000, looks up the number itself.
    std::string Text(int number, int lang) const;

  private:
    std::map<int, std::string> entries_;
};

// The dialogue's own texts of the arancel control's table (UTF-8): the report numbers
// 1006, 1007, 1011, 1027 to 1034 and the connection texts 2053 to 2055, 2060 to 2062
// and 2069, with their French set.
const std::map<int, std::string>& DialogueStrings();

// Fills a format: each "%s" or "%d" takes the next argument as it stands, "%%" is "%".
// Arguments are never read as formats, so a server's text can stand in any of them.
std::string Fill(std::string_view format, const std::vector<std::string>& args);

}  // namespace tariffdialogue
