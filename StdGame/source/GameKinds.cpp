/*
 * Answers lookups by game kind from a fixed table, with the three public functions sharing one
 * linear search.
 */
#include "GameKinds.h"

namespace {

struct GameKind {
    std::int16_t id;
    std::int16_t flag;
    const char* code;
};

constexpr GameKind kKinds[] = {
    {1, 1, "GK01"},  {2, 1, "GK02"},  {3, 1, "GK03"},  {4, 1, "GK04"},  {5, 1, "GK05"},
    {6, 1, "GK06"},  {7, 1, "GK07"},  {8, 1, "GK08"},  {9, 1, "GK09"},  {10, 1, "GK10"},
    {11, 1, "GK11"}, {12, 1, "GK12"}, {13, 1, "GK13"}, {14, 1, "GK14"}, {15, 1, "GK15"},
    {16, 1, "GK16"}, {17, 1, "GK17"}, {18, 1, "GK18"}, {19, 1, "GK19"}, {20, 1, "GK20"},
    {21, 1, "GK21"}, {22, 1, "IVFC"}, {23, 1, "GK23"},
};

// The id stays an int for the comparison; narrowed to 16 bits, 65551 would pass for kind 15.
const GameKind* find(int id) {
    for (const GameKind& k : kKinds)
        if (k.id == id)
            return &k;
    return nullptr;
}

} // namespace

bool isKnownGameKind(int id) {
    return find(id) != nullptr;
}

int gameKindFlag(int id) {
    const GameKind* k = find(id);
    return k ? k->flag : 0;
}

// The code is a string literal: it lasts as long as the program and must not be freed.
const char* gameKindCode(int id) {
    const GameKind* k = find(id);
    return k ? k->code : nullptr;
}
