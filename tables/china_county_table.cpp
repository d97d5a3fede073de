// Placeholder until the generator writes the whole table: the rows the engine's tests rely on.
#include "tables/china_tables.h"

namespace quenlor {
namespace {

constexpr ChinaCounty kRows[] = {
    {11, 100, "(市轄區)"},
    {11, 101, "東城區"},
    {11, 200, "(縣)"},
    {13, 100, "石家莊市"},
    {13, 101, "石家莊市(市轄區)"},
    {13, 102, "石家莊市長安區"},
    {13, 121, "井陘縣"},
    {13, 181, "辛集市"},
    {14, 2300, "呂梁地區"},
    {14, 2301, "孝義市"},
    {23, 2301, "綏化市(縣級)"},
    {42, 9000, "省直轄行政單位"},
    {42, 9004, "仙桃市"},
    {46, 1, "通什市"},
    {46, 37, "西沙群島"},
    {50, 300, "(市)"},
    {65, 9001, "石河子市"},
};

}  // namespace

const std::span<const ChinaCounty> ChinaCountyTable{kRows};

}  // namespace quenlor
