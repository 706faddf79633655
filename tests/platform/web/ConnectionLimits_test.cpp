// The line of connections that may be closed for room: whether a connection moves on or is
// taken for a newcomer is settled once, so that one taken never goes on to serve a request
// and one that moved on is never closed.
#include <gtest/gtest.h>

#include "platform/web/http/ConnectionLimits.h"

using namespace vs::http;
using Stage = WaitingMember::Stage;

namespace {

// Leaves the line when it goes, as a connection does.
struct TMember : WaitingMember {
    explicit TMember(WaitingConnections& in) : line(in) {}
    ~TMember() override { line.Leave(*this); }
    void CloseForRoom() override {}
    WaitingConnections& line;
};

}  // namespace

TEST(WaitingConnections, AMemberTakenFindsOutWhenItMovesOnAndOneThatMovedOnIsNotTaken)
{
    WaitingConnections line;
    auto idle = std::make_shared<TMember>(line);
    auto header = std::make_shared<TMember>(line);
    auto later = std::make_shared<TMember>(line);
    line.Enter(idle, Stage::Idle);
    line.Enter(header, Stage::Header);
    line.Enter(later, Stage::Idle);
    EXPECT_EQ(line.Count(Stage::Idle), 2u);
    EXPECT_EQ(line.Count(Stage::Header), 1u);

    EXPECT_EQ(line.TakeFirst(), idle);
    EXPECT_FALSE(line.Restage(*idle, Stage::Header)) << "its request came as it was taken: it closes";
    EXPECT_FALSE(line.Leave(*idle));

    EXPECT_TRUE(line.Restage(*later, Stage::Header)) << "its first bytes came: to the end of the line";
    EXPECT_EQ(line.Count(Stage::Idle), 0u);
    EXPECT_EQ(line.Count(Stage::Header), 2u);
    EXPECT_TRUE(line.Leave(*header)) << "its header came: it moved on";
    EXPECT_EQ(line.TakeFirst(), later);
    EXPECT_EQ(line.TakeFirst(), nullptr);

    line.Enter(header, Stage::Idle);  // kept alive after its answer
    line.Enter(idle, Stage::Idle);
    header.reset();  // closed by its client
    EXPECT_EQ(line.TakeFirst(), idle);
}
