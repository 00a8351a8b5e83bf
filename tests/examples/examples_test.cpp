// The folder of example patterns, checked by running every pattern.
//
// Each file below examples/ is the picture of one well-known Life object. The
// table of this file says what each one is, and the tests read every file as
// the tools read it and run it to see that it behaves as that object must: a
// still life stays, an oscillator comes back after its period and not before,
// a spaceship comes back moved, a methuselah reaches its published final
// population at its published generation. A file that the table does not name
// fails the folder test, so no example goes unchecked.
//
// The lists of examples/lists/ are what the pattern list maker prints for the
// files they come from, in the order of the sorted file names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cell_fixtures.h"
#include "cell_table.h"
#include "life_step.h"
#include "pattern_read.h"
#include "pattern_text.h"
#include "tiles_evolve.h"

#ifndef EXAMPLES_DIR
#error "EXAMPLES_DIR must name the examples folder"
#endif

namespace {

constexpr int N = CELL_BUCKETS;

enum class Kind { STILL_LIFE, OSCILLATOR, SPACESHIP, METHUSELAH };

struct ExampleCase {
    const char* file;    // below examples/, in the folder of its kind
    Kind kind;
    int32_t period;      // generations until the shape comes back; 1 for a still life
    int32_t dx, dy;      // displacement after one period; 0 unless a spaceship
    int32_t settle;      // methuselah: first generation of the final population
    int32_t population;  // methuselah: its final population, escaping gliders included
};

constexpr ExampleCase still(const char* file) { return {file, Kind::STILL_LIFE, 1, 0, 0, 0, 0}; }
constexpr ExampleCase oscillator(const char* file, int32_t period) {
    return {file, Kind::OSCILLATOR, period, 0, 0, 0, 0};
}
constexpr ExampleCase spaceship(const char* file, int32_t period, int32_t dx, int32_t dy) {
    return {file, Kind::SPACESHIP, period, dx, dy, 0, 0};
}
constexpr ExampleCase methuselah(const char* file, int32_t settle, int32_t population) {
    return {file, Kind::METHUSELAH, 0, 0, 0, settle, population};
}

// Every file of the folder. Periods, speeds and methuselah figures are the
// published ones, not values read off this code.
const ExampleCase EXAMPLES[] = {
    still("still_lifes/aircraft_carrier.txt"),
    still("still_lifes/barge.txt"),
    still("still_lifes/beehive.txt"),
    still("still_lifes/block.txt"),
    still("still_lifes/boat.txt"),
    still("still_lifes/canoe.txt"),
    still("still_lifes/dead_spark_coil.txt"),
    still("still_lifes/eater_1.txt"),
    still("still_lifes/hat.txt"),
    still("still_lifes/integral_sign.txt"),
    still("still_lifes/loaf.txt"),
    still("still_lifes/long_barge.txt"),
    still("still_lifes/long_boat.txt"),
    still("still_lifes/long_long_boat.txt"),
    still("still_lifes/long_long_ship.txt"),
    still("still_lifes/long_ship.txt"),
    still("still_lifes/mango.txt"),
    still("still_lifes/moose_antlers.txt"),
    still("still_lifes/paperclip.txt"),
    still("still_lifes/pond.txt"),
    still("still_lifes/shillelagh.txt"),
    still("still_lifes/ship.txt"),
    still("still_lifes/snake.txt"),
    still("still_lifes/table_on_table.txt"),
    still("still_lifes/tub.txt"),
    oscillator("oscillators/beacon.txt", 2),
    oscillator("oscillators/bipole.txt", 2),
    oscillator("oscillators/blinker.txt", 2),
    oscillator("oscillators/caterer.txt", 3),
    oscillator("oscillators/clock.txt", 2),
    oscillator("oscillators/figure_eight.txt", 8),
    oscillator("oscillators/jam.txt", 3),
    oscillator("oscillators/koks_galaxy.txt", 8),
    oscillator("oscillators/mold.txt", 4),
    oscillator("oscillators/octagon_2.txt", 5),
    oscillator("oscillators/pentadecathlon.txt", 15),
    oscillator("oscillators/pulsar.txt", 3),
    oscillator("oscillators/queen_bee_shuttle.txt", 30),
    oscillator("oscillators/spark_coil.txt", 2),
    oscillator("oscillators/toad.txt", 2),
    oscillator("oscillators/tripole.txt", 2),
    oscillator("oscillators/tumbler.txt", 14),
    spaceship("spaceships/glider.txt", 4, 1, 1),
    spaceship("spaceships/heavyweight_spaceship.txt", 4, -2, 0),
    spaceship("spaceships/lightweight_spaceship.txt", 4, -2, 0),
    spaceship("spaceships/middleweight_spaceship.txt", 4, -2, 0),
    methuselah("methuselahs/acorn.txt", 5206, 633),
    methuselah("methuselahs/b_heptomino.txt", 148, 28),
    methuselah("methuselahs/diehard.txt", 130, 0),
    methuselah("methuselahs/herschel.txt", 128, 24),
    methuselah("methuselahs/pi_heptomino.txt", 173, 55),
    methuselah("methuselahs/r_pentomino.txt", 1103, 116),
};

// gtest prints a parameter of a failed case with this.
void PrintTo(const ExampleCase& c, std::ostream* os) { *os << c.file; }

const char* folder_of(Kind kind) {
    switch (kind) {
        case Kind::STILL_LIFE: return "still_lifes";
        case Kind::OSCILLATOR: return "oscillators";
        case Kind::SPACESHIP: return "spaceships";
        case Kind::METHUSELAH: return "methuselahs";
    }
    return "";
}

std::string example_path(const std::string& file) { return std::string(EXAMPLES_DIR) + "/" + file; }

// "still_lifes/long_boat.txt" -> "still_lifes_long_boat", for test names.
std::string test_name(const std::string& file) {
    std::string name = file.substr(0, file.rfind('.'));
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

using Table = TestTable;

// A layer's live cells moved so that the topmost and leftmost live cells lie
// on the axes, in sorted order, with the offset that was taken off.
struct Shape {
    std::vector<std::pair<int32_t, int32_t>> cells;
    int32_t x, y;  // leftmost column and topmost row of the live cells
};

Shape shape_of(const Table& table, int32_t layer) {
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int b = 0; b < N; ++b) {
        for (const Cell* c = table.t.bucket[b]; c != nullptr; c = c->next) {
            if (c->layer == layer && c->value != 0) cells.emplace_back(c->x, c->y);
        }
    }
    Shape shape{{}, 0, 0};
    if (cells.empty()) return shape;
    shape.x = cells[0].first;
    shape.y = cells[0].second;
    for (const auto& [x, y] : cells) {
        shape.x = std::min(shape.x, x);
        shape.y = std::min(shape.y, y);
    }
    for (const auto& [x, y] : cells) shape.cells.emplace_back(x - shape.x, y - shape.y);
    std::sort(shape.cells.begin(), shape.cells.end());
    return shape;
}

// The shape turned a quarter to the right: (x, y) goes to (-y, x).
Shape turned(const Shape& shape) {
    Table table;
    for (const auto& [x, y] : shape.cells) cell_put(-y, x, 1, 1, table.t.bucket, N);
    return shape_of(table, 1);
}

std::string pattern_line(const Table& table, int32_t layer) {
    std::string text;
    return pattern_format(layer, &text, table.t.bucket, N);
}

// Reads the first pattern of a file into layer 1, as the list maker does. A
// directory would read as an empty pattern, so the file is checked first.
void read_first(const std::string& path, Table& table) {
    if (!std::filesystem::is_regular_file(path)) {
        ADD_FAILURE() << "no file " << path;
        return;
    }
    PatternError error;
    if (!pattern_read_first(path.c_str(), table.t.bucket, N, &error)) {
        ADD_FAILURE() << error.message;
    }
}

// The pattern of the stream into the table: true when there was one.
bool read_next(PatternStream* stream, Table& table) {
    PatternError error;
    PatternRead read = pattern_next(stream, table.t.bucket, N, &error);
    EXPECT_NE(read, PATTERN_FAILED) << error.message;
    return read == PATTERN_GOT;
}

// The pattern file at path, opened; null, with a failure added, when it
// cannot be.
PatternStream* open_file(const std::string& path) {
    PatternError error;
    PatternStream* stream = pattern_open(path.c_str(), &error);
    if (stream == nullptr) ADD_FAILURE() << error.message;
    return stream;
}

std::vector<std::string> text_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One generation, keeping one layer in the table: returns the new layer.
int32_t step_once(Table& table, int32_t layer) {
    life_step(layer, table.t.bucket, N);
    cells_clear(layer, table.t.bucket, N);
    return layer + 1;
}

// Many generations at once, through the tile engine: returns the new layer.
int32_t advance(Table& table, int32_t layer, int32_t generations) {
    tiles_evolve(layer, generations, table.t.bucket, N);
    return layer + generations;
}

class ExampleFile : public testing::TestWithParam<ExampleCase> {};

// The file is a heading "#N <name>", optional "#C" comment lines, then picture
// rows only: one pattern, with no heading text that the reader would take for
// cells or for the end of the pattern.
TEST_P(ExampleFile, IsOneNamedPicture) {
    const ExampleCase& c = GetParam();
    const std::string path = example_path(c.file);
    EXPECT_EQ(std::string(c.file).substr(0, std::string(c.file).find('/')), folder_of(c.kind));
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;

    std::vector<std::string> lines = text_lines(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("#N ", 0), 0u) << lines[0];
    EXPECT_GT(lines[0].size(), 3u) << "the heading names the object";
    bool in_picture = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!in_picture && line.rfind("#C ", 0) == 0) {
            EXPECT_EQ(line.find_first_of("!*"), std::string::npos) << "line " << i + 1 << ": " << line;
            continue;
        }
        in_picture = true;
        EXPECT_FALSE(line.empty()) << "line " << i + 1;
        EXPECT_EQ(line.find_first_not_of(".*"), std::string::npos) << "line " << i + 1 << ": " << line;
    }
    EXPECT_TRUE(in_picture) << "no picture rows";

    Table first, rest;
    PatternStream* stream = open_file(path);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(read_next(stream, first));
    EXPECT_GT(cells_count(first.t.bucket, N, 1), 0);
    EXPECT_FALSE(read_next(stream, rest)) << "more than one pattern";
    pattern_close(stream);
}

TEST_P(ExampleFile, EvolvesAsItsKind) {
    const ExampleCase& c = GetParam();
    const std::string path = example_path(c.file);
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    Table table;
    read_first(path, table);
    SCOPED_TRACE(pattern_line(table, 1));

    if (c.kind == Kind::METHUSELAH) {
        int32_t layer = advance(table, 1, c.settle - 1);
        EXPECT_NE(cells_count(table.t.bucket, N, layer), c.population)
            << "final population already at generation " << c.settle - 1;
        layer = advance(table, layer, 1);
        EXPECT_EQ(cells_count(table.t.bucket, N, layer), c.population)
            << "at generation " << c.settle;
        // Twelve more: the leftover oscillators of period 2, 3 or 4 come round.
        layer = advance(table, layer, 12);
        EXPECT_EQ(cells_count(table.t.bucket, N, layer), c.population)
            << "at generation " << c.settle + 12;
        return;
    }

    const Shape start = shape_of(table, 1);
    int32_t layer = 1;
    for (int32_t g = 1; g < c.period; ++g) {
        layer = step_once(table, layer);
        EXPECT_NE(shape_of(table, layer).cells, start.cells) << "shape back after " << g;
    }
    layer = step_once(table, layer);
    const Shape end = shape_of(table, layer);
    EXPECT_EQ(end.cells, start.cells) << "shape not back after " << c.period;
    EXPECT_EQ(end.x - start.x, c.dx);
    EXPECT_EQ(end.y - start.y, c.dy);
}

INSTANTIATE_TEST_SUITE_P(Folder, ExampleFile, testing::ValuesIn(EXAMPLES),
                         [](const auto& info) { return test_name(info.param.file); });

// Every file of the folder, lists aside, is in the table, and the table names
// only files that are there; file names are lower case with underscores.
TEST(ExampleFolder, EveryFileIsInTheTable) {
    const std::filesystem::path root(EXAMPLES_DIR);
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::string file = entry.path().lexically_relative(root).generic_string();
        if (file.rfind("lists/", 0) == 0) continue;
        found.push_back(file);
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.size() > 4 && name.substr(name.size() - 4) == ".txt" &&
                    name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == name.size() - 4)
            << file;
    }
    std::vector<std::string> listed;
    for (const ExampleCase& c : EXAMPLES) listed.push_back(c.file);
    std::sort(found.begin(), found.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, found);
}

bool is_still_life(const ExampleCase& c) { return c.kind == Kind::STILL_LIFE; }
bool is_small_object(const ExampleCase& c) {
    return c.kind == Kind::STILL_LIFE || (c.kind == Kind::OSCILLATOR && c.period <= 3);
}
bool is_glider(const ExampleCase& c) { return std::string(c.file) == "spaceships/glider.txt"; }

struct ListCase {
    const char* list;                        // below examples/lists/
    bool (*takes)(const ExampleCase& c);     // whether the list holds an example
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.list; }

class ExampleList : public testing::TestWithParam<ListCase> {};

// The list is what the list maker prints for its examples in sorted order, and
// each line reads back, as a pattern of its own, into the cells of its example.
TEST_P(ExampleList, IsThePatternLinesOfItsExamples) {
    const ListCase& c = GetParam();
    std::vector<std::string> sources;
    for (const ExampleCase& e : EXAMPLES) {
        if (c.takes(e)) sources.push_back(e.file);
    }
    std::sort(sources.begin(), sources.end());
    ASSERT_FALSE(sources.empty());

    std::vector<std::string> expected;
    for (const std::string& file : sources) {
        Table table;
        read_first(example_path(file), table);
        expected.push_back(pattern_line(table, 1));
    }
    const std::string path = example_path(std::string("lists/") + c.list);
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    EXPECT_EQ(text_lines(path), expected);

    Table table;
    PatternStream* stream = open_file(path);
    ASSERT_NE(stream, nullptr);
    for (const std::string& file : sources) {
        if (!read_next(stream, table)) {
            pattern_close(stream);
            FAIL() << "list ends before " << file;
        }
        Table source;
        read_first(example_path(file), source);
        const Shape read = shape_of(table, 1);
        EXPECT_EQ(read.cells, shape_of(source, 1).cells) << file;
        EXPECT_EQ(read.x, 0) << file;
        EXPECT_EQ(read.y, 0) << file;
    }
    EXPECT_FALSE(read_next(stream, table)) << "list goes on after " << sources.back();
    pattern_close(stream);
}

INSTANTIATE_TEST_SUITE_P(Lists, ExampleList,
                         testing::Values(ListCase{"still_lifes.txt", is_still_life},
                                         ListCase{"small_objects.txt", is_small_object},
                                         ListCase{"glider.txt", is_glider}),
                         [](const auto& info) { return test_name(info.param.list); });

// gliders.txt holds the glider of the folder turned by 0, 1, 2 and 3 quarter
// turns to the right, in that order, each line as the list maker writes it: one
// glider for each diagonal way.
TEST(ExampleList, GlidersGoAllFourWays) {
    Table source;
    read_first(example_path("spaceships/glider.txt"), source);
    Shape orientation = shape_of(source, 1);

    const std::string path = example_path("lists/gliders.txt");
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    const std::vector<std::string> lines = text_lines(path);
    ASSERT_EQ(lines.size(), 4u);

    std::set<std::pair<int32_t, int32_t>> ways;
    Table table;
    PatternStream* stream = open_file(path);
    ASSERT_NE(stream, nullptr);
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        if (!read_next(stream, table)) {
            pattern_close(stream);
            FAIL() << "no pattern for the line";
        }
        const Shape start = shape_of(table, 1);
        EXPECT_EQ(start.cells, orientation.cells);
        EXPECT_EQ(line, pattern_line(table, 1));

        int32_t layer = 1;
        for (int g = 0; g < 4; ++g) layer = step_once(table, layer);
        const Shape moved = shape_of(table, layer);
        EXPECT_EQ(moved.cells, start.cells);
        EXPECT_EQ(std::abs(moved.x - start.x), 1);
        EXPECT_EQ(std::abs(moved.y - start.y), 1);
        ways.emplace(moved.x - start.x, moved.y - start.y);
        orientation = turned(orientation);
    }
    EXPECT_EQ(ways.size(), 4u) << "two gliders go the same way";
    EXPECT_FALSE(read_next(stream, table));
    pattern_close(stream);
}

}  // namespace
