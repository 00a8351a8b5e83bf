#include "search_unit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "cell_fixtures.h"
#include "pattern_read.h"

namespace {

// Every pattern of a file, as the reader left each in its table.
std::vector<PatternCells> patterns_of(const std::string& path) {
    std::vector<PatternCells> patterns;
    TestTable table;
    PatternError error;
    PatternStream* stream = pattern_open(path.c_str(), &error);
    EXPECT_NE(stream, nullptr) << error.message;
    // Any result but PATTERN_GOT ends the loop, so a short list shows in the counts that the
    // caller checks.
    while (stream != nullptr && pattern_next(stream, table.b(), CELL_BUCKETS, &error) == PATTERN_GOT) {
        patterns.push_back(pattern_cells_take(table.b(), CELL_BUCKETS));
    }
    pattern_close(stream);
    return patterns;
}

// The settings of a search of file_a x file_b with these options.
bool settings_of(const std::string& file_a, const std::string& file_b, const std::vector<const char*>& options,
                 SearchSettings* settings) {
    std::vector<char*> argv{const_cast<char*>("quarrix"), const_cast<char*>("-pat"),
                            const_cast<char*>(file_a.c_str()), const_cast<char*>(file_b.c_str())};
    for (const char* option : options) argv.push_back(const_cast<char*>(option));
    SettingsError error;
    const bool ok = search_settings_parse(static_cast<int>(argv.size()), argv.data(), settings, &error) &&
                    search_settings_finish(settings, &error);
    EXPECT_TRUE(ok) << error.message;
    return ok;
}

struct UnitOrderCase {
    const char* name;
    std::vector<const char*> options;  // after -pat
};

class UnitOrder : public testing::TestWithParam<UnitOrderCase> {};

// One set of tables runs every unit, first in order and then backwards; each
// unit's lines must be the same both times, whatever ran in the tables before.
TEST_P(UnitOrder, LinesDoNotDependOnEarlierUnits) {
    const std::string file_a = std::string(EXAMPLES_DIR) + "/lists/small_objects.txt";
    const std::string file_b = std::string(EXAMPLES_DIR) + "/lists/gliders.txt";
    SearchSettings settings;
    ASSERT_TRUE(settings_of(file_a, file_b, GetParam().options, &settings));

    // Seven objects of the list, still lifes and oscillators, are enough to
    // leave tables in every state a unit can leave them.
    std::vector<PatternCells> as = patterns_of(file_a);
    const std::vector<PatternCells> bs = patterns_of(file_b);
    ASSERT_GE(as.size(), 7u);
    ASSERT_EQ(bs.size(), 4u);
    as.resize(7);
    std::vector<SearchUnit> units;
    for (size_t a = 0; a < as.size(); ++a) {
        for (size_t b = 0; b < bs.size(); ++b) {
            units.push_back(SearchUnit{static_cast<int64_t>(units.size() + 1), static_cast<int64_t>(a + 1),
                                       static_cast<int64_t>(b + 1), &as[a], &bs[b], nullptr, nullptr});
        }
    }
    const std::atomic<bool> stop{false};
    UnitTables* tables = unit_tables_new();
    auto run = [&](const SearchUnit& unit) {
        std::string lines;
        OutputSink sink = sink_to_buffer(&lines);
        int64_t built = 0;
        EXPECT_TRUE(unit_run(settings, unit, tables, &sink, &stop, &built));
        return lines;
    };
    std::vector<std::string> forward;
    for (const SearchUnit& unit : units) forward.push_back(run(unit));
    for (size_t i = units.size(); i-- > 0;) {
        EXPECT_EQ(run(units[i]), forward[i]) << "unit " << units[i].number << " run after unit "
                                              << (i + 2 <= units.size() ? i + 2 : 0);
    }
    unit_tables_free(tables);
}

// A unit cut into pieces of any size, run last piece first, each in tables
// that ran the piece after it, gives in piece order the unit's lines.
TEST_P(UnitOrder, PiecesInOrderAreTheUnit) {
    const std::string file_a = std::string(EXAMPLES_DIR) + "/lists/small_objects.txt";
    const std::string file_b = std::string(EXAMPLES_DIR) + "/lists/gliders.txt";
    SearchSettings settings;
    ASSERT_TRUE(settings_of(file_a, file_b, GetParam().options, &settings));
    const std::vector<PatternCells> as = patterns_of(file_a);
    const std::vector<PatternCells> bs = patterns_of(file_b);
    ASSERT_GE(as.size(), 7u);
    const std::atomic<bool> stop{false};
    UnitTables* tables = unit_tables_new();
    // The seventh object, an oscillator, and a glider: collisions in every phase.
    const SearchUnit unit{1, 7, 2, &as[6], &bs[1], nullptr, nullptr};
    std::string whole;
    OutputSink whole_sink = sink_to_buffer(&whole);
    int64_t whole_built = 0;
    ASSERT_TRUE(unit_run(settings, unit, tables, &whole_sink, &stop, &whole_built));
    UnitPlan* plan = unit_plan_new(settings, unit);
    const int64_t size = unit_plan_size(*plan);
    EXPECT_EQ(size, whole_built);
    ASSERT_GT(size, 10);
    for (int64_t cut : {int64_t{1}, int64_t{3}, size / 4, size - 1, size}) {
        std::vector<std::string> pieces(static_cast<size_t>((size + cut - 1) / cut));
        int64_t built = 0;
        for (size_t i = pieces.size(); i-- > 0;) {
            OutputSink sink = sink_to_buffer(&pieces[i]);
            EXPECT_TRUE(unit_piece_run(settings, *plan, static_cast<int64_t>(i) * cut, cut, tables, &sink, &stop,
                                       &built));
        }
        std::string joined;
        for (const std::string& piece : pieces) joined += piece;
        EXPECT_EQ(joined, whole) << "pieces of " << cut;
        EXPECT_EQ(built, size) << "pieces of " << cut;
    }
    unit_plan_free(plan);
    unit_tables_free(tables);
}

INSTANTIATE_TEST_SUITE_P(
    Searches, UnitOrder,
    testing::Values(UnitOrderCase{"listed", {"-nph", "4", "-tc", "1", "8"}},
                    UnitOrderCase{"evaluated_and_removed",
                                  {"-nph", "4", "-tc", "1", "6", "-gen", "200", "-del1", "-del2"}},
                    UnitOrderCase{"keys_and_longer_periods", {"-nph", "4", "-tc", "5", "6", "-gen", "150", "-maxper", "8",
                                                      "-key", "-where"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
