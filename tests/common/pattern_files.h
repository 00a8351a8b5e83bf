// Helpers shared by the pattern reader and writer tests: tables that clean up
// after themselves, pattern files written for one test, and the cells of
// layer 1 as a sorted list that tests compare as a whole.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cell_fixtures.h"
#include "cell_table.h"

using Cells = std::vector<std::pair<int32_t, int32_t>>;  // (x, y), sorted

using Table = TestTable;

// A file name of its own for every test and `name`.
inline std::string temp_path(const std::string& name) {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string test = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(test.begin(), test.end(), '/', '_');
    return testing::TempDir() + "pattern_" + test + "_" + name;
}

inline std::string write_file(const std::string& name, const std::string& text) {
    std::string path = temp_path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

inline std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The cells of layer 1, sorted; every cell must be live with value 1 and no
// other layer may hold anything.
inline Cells layer_one(const CellTable& t) {
    Cells cells;
    for (int b = 0; b < CELL_BUCKETS; ++b) {
        for (const Cell* c = t.bucket[b]; c != nullptr; c = c->next) {
            EXPECT_EQ(c->layer, 1) << "cell (" << c->x << ", " << c->y << ")";
            EXPECT_EQ(c->value, 1) << "cell (" << c->x << ", " << c->y << ")";
            cells.emplace_back(c->x, c->y);
        }
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

inline bool table_empty(const CellTable& t) {
    for (const Cell* head : t.bucket) {
        if (head != nullptr) return false;
    }
    return true;
}
