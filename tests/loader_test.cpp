// The Scilab loader registers the primitives by name, and Scilab 6 dispatches by
// name: a loader list out of step with the gateway table would run the wrong
// handler or none.  Its names must be the table's, in the table's order.
#include "talmo_test.h"

#include <fstream>
#include <regex>
#include <sstream>

using namespace talmo_test;

namespace {

std::string read_file(const std::string &path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The quoted names of the loader's `talmo_names = [ ... ];` block, in order.
std::vector<std::string> loader_names(const std::string &text) {
    std::vector<std::string> names;
    size_t start = text.find("talmo_names = [");
    if (start == std::string::npos) return names;
    size_t end = text.find("];", start);
    if (end == std::string::npos) return names;
    std::string block = text.substr(start, end - start);
    std::regex quoted("\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(block.begin(), block.end(), quoted); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1].str());
    return names;
}

}  // namespace

TEST(Loader, RegistersTheGatewayTableNamesInOrder) {
    std::string text = read_file(source_path("scilab/loader.sce"));
    ASSERT_FALSE(text.empty()) << "scilab/loader.sce not readable";
    std::vector<std::string> names = loader_names(text);
    const std::vector<std::string> &table = driver().names();
    ASSERT_EQ(table.size(), 32u);
    ASSERT_EQ(names.size(), table.size()) << "the loader lists " << names.size() << " names";
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(names[i], table[i]) << "Fin " << i + 1;
}
