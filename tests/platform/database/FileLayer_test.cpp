#include "FileLayer.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

namespace {

using filelayer::Held;
using filelayer::Side;

// A lend of either kind under a name, as the layers' lends are.
class Lent : public Held {
public:
    Lent(const char* name, Kind kind) : Held(QByteArray(name), kind) {}
};

const char* sideName(Side side)
{
    switch (side) {
    case Side::Database: return "database";
    case Side::Journal: return "journal";
    case Side::Log: return "log";
    case Side::Other: return "other";
    }
    return "?";
}

// Every layer routes a name SQLite gives the same way: to the newest lend of
// its kind whose database, journal or log it names, where the name of one
// lend is the start of another's ("a.mdb" and the second opening of the same
// project, "a.mdb#2") whichever is newer; a lend's name with another ending
// is no file of it; a name of no lend is reached as it stands.
TEST(FileLayer, ANameRoutesToTheNewestLendOfTheLayersKindWhoseFileItNames)
{
    struct Case {
        const char* name;
        std::list<std::pair<const char*, Held::Kind>> lends;  // oldest first
        Held::Kind asked;
        int lend;  // the index of the lend it routes to; -1: none
        Side side;
        bool held;
    };
    constexpr auto S = Held::Kind::Shared;
    constexpr auto L = Held::Kind::Lent;
    const Case cases[] = {
        {"/p/a.mdb", {{"/p/a.mdb", S}}, S, 0, Side::Database, true},
        {"/p/a.mdb-journal", {{"/p/a.mdb", S}}, S, 0, Side::Journal, true},
        {"/p/a.mdb-wal", {{"/p/a.mdb", S}}, S, 0, Side::Log, true},
        {"/p/a.mdb-shm", {{"/p/a.mdb", S}}, S, 0, Side::Other, false},
        {"/p/b.mdb", {{"/p/a.mdb", S}}, S, -1, Side::Other, false},
        {"/p/a.md", {{"/p/a.mdb", S}}, S, -1, Side::Other, false},
        // The layers of the other kind do not see it.
        {"/p/a.mdb", {{"/p/a.mdb", S}}, L, -1, Side::Other, false},
        {"/p/a.mdb-wal", {{"/p/a.mdb", L}, {"/p/a.mdb", S}}, L, 0, Side::Log, true},
        // One name lent twice: the newest.
        {"/p/a.mdb", {{"/p/a.mdb", S}, {"/p/a.mdb", S}}, S, 1, Side::Database, true},
        {"/p/a.mdb-journal", {{"/p/a.mdb", L}, {"/p/a.mdb", L}}, L, 1, Side::Journal, true},
        // The second opening of one project, newer or older.
        {"/p/a.mdb#2-journal", {{"/p/a.mdb", S}, {"/p/a.mdb#2", S}}, S, 1, Side::Journal, true},
        {"/p/a.mdb#2-journal", {{"/p/a.mdb#2", S}, {"/p/a.mdb", S}}, S, 0, Side::Journal, true},
        {"/p/a.mdb-journal", {{"/p/a.mdb#2", S}, {"/p/a.mdb", S}}, S, 1, Side::Journal, true},
        {"/p/a.mdb#2", {{"/p/a.mdb#2", S}, {"/p/a.mdb", S}}, S, 0, Side::Database, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.asked == S ? " (shared)" : " (lent)"));
        std::list<Lent> lends;
        for (const auto& [name, kind] : c.lends)
            lends.emplace_back(name, kind);
        const filelayer::Route routed = filelayer::route(c.name, c.asked);
        EXPECT_EQ(routed.isHeld(), c.held);
        if (c.held) {
            auto it = lends.begin();
            std::advance(it, c.lend);
            EXPECT_EQ(routed.held, &*it);
            EXPECT_STREQ(sideName(routed.side), sideName(c.side));
        } else {
            // Reached, where a layer reaches it at all, as it stands.
            EXPECT_STREQ(routed.reach(), c.name);
        }
        if (c.lend < 0) {
            EXPECT_EQ(routed.held, nullptr);
        }
    }
    // Gone with its lend.
    EXPECT_FALSE(filelayer::route("/p/a.mdb", Held::Kind::Shared).held);
}

}  // namespace
