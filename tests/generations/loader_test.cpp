// The Scilab loader registers the primitives by name, and Scilab 6 dispatches by
// name: a names file out of step with the gateway table would run the wrong
// handler or none.  The file the build generates for the loader
// (etc/primitives.txt in the toolbox tree) must give the table's names, in the
// table's order, one per line.
#include "talmo_test.h"

#include <fstream>

#include "primitives.h"

using namespace talmo_test;

TEST(Loader, NamesFileGivesTheGatewayTableInOrder) {
    std::ifstream in(toolbox_path("etc/primitives.txt"));
    ASSERT_TRUE(in) << toolbox_path("etc/primitives.txt") << " not readable";
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) names.push_back(line);
    const std::vector<std::string> &table = driver().names();
    ASSERT_EQ(table.size(), size_t(TALMO_PRIMITIVE_COUNT));
    ASSERT_EQ(names.size(), table.size()) << "the names file lists " << names.size() << " names";
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(names[i], table[i]) << "Fin " << i + 1;
}
