#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace sitework::engine {
namespace {

/// An island's problem for the direct solver: rows of contacts that only push (impulses of zero and more).
struct Contacts {
    explicit Contacts(std::initializer_list<std::initializer_list<double>> rows, std::initializer_list<double> bias) {
        const int n = static_cast<int>(bias.size());
        A.resize(n, n);
        A.setZero();
        b.resize(n);
        x.resize(n);
        lo.resize(n);
        hi.resize(n);
        dependencies.resize(n);
        int row = 0;
        for (const auto& values : rows) {
            int column = 0;
            for (double value : values) {
                A.setElem(row, column++, value);
            }
            ++row;
        }
        row = 0;
        for (double value : bias) {
            b[row] = value;
            x[row] = 0;
            lo[row] = 0;
            hi[row] = BT_INFINITY;
            dependencies[row] = -1;
            ++row;
        }
    }

    template <class Solver>
    bool SolveWith(Solver& solver) {
        return solver.solveMLCP(A, b, x, lo, hi, dependencies, 30);
    }

    btMatrixXu A;
    btVectorXu b;
    btVectorXu x;
    btVectorXu lo;
    btVectorXu hi;
    btAlignedObjectArray<int> dependencies;
};

/// Two contacts at one point that push a body of 1 kg up and down at once, each asking to come apart: only the
/// solver's tiny compliance bounds the impulses, and the library's method answers with a billion along both.
Contacts PushedBothWays() {
    constexpr double kCompliance = 1e-9;
    return Contacts({{1 + kCompliance, -1}, {-1, 1 + kCompliance}}, {1, 1});
}

TEST(BoundedDantzigSolver, RefusesTheHugeImpulsesOfContactsThatPushBothWaysAndLeavesTheImpulsesAsTheyCame) {
    Contacts stock = PushedBothWays();
    btDantzigSolver library;
    ASSERT_TRUE(stock.SolveWith(library));
    EXPECT_GT(stock.x[0], 1e8) << "the library's method takes the solution";

    Contacts bounded = PushedBothWays();
    bounded.x[0] = 0.25;
    bounded.x[1] = 0.5;
    BoundedDantzigSolver solver;
    EXPECT_FALSE(bounded.SolveWith(solver));
    EXPECT_EQ(bounded.x[0], 0.25);
    EXPECT_EQ(bounded.x[1], 0.5);
}

TEST(BoundedDantzigSolver, SolvesAnOrdinaryIslandAsTheLibraryDoes) {
    // A contact that pushes, one that lets go, and one coupled to the first.
    const auto make = [] { return Contacts({{2, 0, 0.5}, {0, 2, 0}, {0.5, 0, 1}}, {1, -1, 0.5}); };
    Contacts stock = make();
    btDantzigSolver library;
    ASSERT_TRUE(stock.SolveWith(library));
    Contacts bounded = make();
    BoundedDantzigSolver solver;
    ASSERT_TRUE(bounded.SolveWith(solver));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bounded.x[i], stock.x[i]) << "row " << i;
    }
    EXPECT_GT(bounded.x[0], 0);
    EXPECT_EQ(bounded.x[1], 0);
}

} // namespace
} // namespace sitework::engine
