// The writers' files depend one way: counting a header and its source as one
// unit, no two units include each other, directly or through others.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Graph = std::map<std::string, std::set<std::string>>;

// Each unit of `folder` (a file's name without its extension) and the units of
// the same folder its files include by "folder/name.h".
Graph includeGraph(const fs::path& dir, const std::string& folder) {
    Graph graph;
    const std::string prefix = "#include \"" + folder + "/";
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string unit = entry.path().stem().string();
        graph[unit];
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(prefix, 0) != 0) continue;
            const std::string included = fs::path(line.substr(prefix.size())).stem().string();
            if (included != unit) graph[unit].insert(included);
        }
    }
    return graph;
}

// A cycle of the graph as "a -> b -> a", or empty when it has none.
std::string cycleOf(const Graph& graph) {
    std::map<std::string, int> state;  // 1: on the path, 2: done
    std::vector<std::string> path;
    std::string found;
    std::function<bool(const std::string&)> visit = [&](const std::string& unit) {
        state[unit] = 1;
        path.push_back(unit);
        auto edges = graph.find(unit);
        if (edges != graph.end())
            for (const std::string& next : edges->second) {
                if (state[next] == 1) {
                    auto from = std::find(path.begin(), path.end(), next);
                    for (auto it = from; it != path.end(); ++it) found += *it + " -> ";
                    found += next;
                    return true;
                }
                if (state[next] == 0 && visit(next)) return true;
            }
        path.pop_back();
        state[unit] = 2;
        return false;
    };
    for (const auto& [unit, edges] : graph)
        if (state[unit] == 0 && visit(unit)) return found;
    return {};
}

TEST(IncludeGraph, FindsACycleWhereThereIsOne) {
    EXPECT_EQ(cycleOf({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}), "a -> b -> c -> a");
    EXPECT_EQ(cycleOf({{"a", {"b", "c"}}, {"b", {"c"}}, {"c", {}}}), "");
}

TEST(IncludeGraph, NoTwoWriterFilesIncludeEachOther) {
    const Graph graph = includeGraph(fs::path(GS_SOURCE_DIR) / "src" / "writers", "writers");
    ASSERT_GT(graph.size(), 10u) << "the writers' sources were not found";
    EXPECT_EQ(cycleOf(graph), "");
}

}  // namespace
