#include "risk/fake_clock.h"
#include "risk/normal_cdf.h"
#include "risk/risk_simulation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <vector>

namespace korva {
namespace {

using testing::FakeClock;

double SampleCorrelation(const TRiskSimulation& e, int a, int b) {
    return e.InputCorrelation[a][b];
}

// Sets up the futures-mode variables and correlations of a scenario run.
void SetupFuturesRun(TRiskSimulation& e, int iterations) {
    e.Setup(4, iterations, 5);
    e.Variable(0).SetParams(2.0, 2.65, 4.0);
    e.Variable(1).SetParams(0.94, 1.09, 1.15);
    e.Variable(2).SetParams(0.05, 0.15, 0.25);
    e.Variable(3).SetParams(0.85, 0.9, 0.95);
    e.SetCorrelation(1, 2, -0.064);
    e.SetCorrelation(1, 3, 0.007);
    e.SetCorrelation(1, 4, -0.183);
    e.SetCorrelation(2, 3, -0.194);
    e.SetCorrelation(2, 4, 0.043);
    e.SetCorrelation(3, 4, 0.156);
}

TEST(RiskSimulation, CreatedEmpty) {
    FakeClock clock;
    TRiskSimulation e(6, clock);
    EXPECT_EQ(e.CurrentScenario, 1);
    EXPECT_EQ(e.ScenarioCount, 6);
    EXPECT_TRUE(e.Variables.empty());
    for (int s = 0; s <= 6; ++s) {
        EXPECT_EQ(e.MeanA[s], 0.0);
        EXPECT_EQ(e.SdA[s], 0.0);
        EXPECT_EQ(e.MeanB[s], 0.0);
        EXPECT_EQ(e.SdB[s], 0.0);
        for (int q = 0; q <= 1000; ++q) {
            ASSERT_EQ(e.QuantileTableA[s][q], 0.0);
            ASSERT_EQ(e.QuantileTableB[s][q], 0.0);
        }
    }
    double sum = 0.0;
    for (int k = 1; k <= 8; ++k) {
        sum += e.PhaseWeights[static_cast<std::size_t>(k)];
    }
    EXPECT_NEAR(sum, 1.000000001, 1e-15);
    EXPECT_EQ(e.PhaseWeights[1], 0.019811691);
    EXPECT_EQ(e.PhaseWeights[8], 0.001961554);
}

TEST(RiskSimulation, SetupSizesOneBasedContainersAndRefusesBadSizes) {
    FakeClock clock;
    TRiskSimulation e(6, clock);
    e.Setup(4, 2000, 5);
    EXPECT_EQ(e.Variables.size(), 4u);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(e.Variable(p).Index, p + 1);
        EXPECT_EQ(e.Variable(p).Owner, &e);
    }
    EXPECT_EQ(e.Samples.rows(), 5);
    EXPECT_EQ(e.Samples.cols(), 2001);
    EXPECT_EQ(e.Outputs.rows(), 6);
    EXPECT_EQ(e.OutputMean.size(), 6);
    EXPECT_EQ(e.TargetCorrelation[3][3], 1.0);
    EXPECT_EQ(e.InputCorrelation[2][2], 1.0);
    EXPECT_EQ(e.TargetCorrelation[0][0], 0.0);
    EXPECT_EQ(e.MarkCount, 2);

    EXPECT_THROW(e.Setup(4, 1500, 5), std::invalid_argument);
    EXPECT_THROW(e.Setup(4, 0, 5), std::invalid_argument);
    EXPECT_THROW(e.Setup(0, 1000, 5), std::invalid_argument);

    e.ClearRun();
    EXPECT_TRUE(e.Variables.empty());
    EXPECT_TRUE(e.Samples.empty());
    EXPECT_TRUE(e.Outputs.empty());
}

TEST(RiskSimulation, SetCorrelationIsClampedAndSymmetric) {
    FakeClock clock;
    TRiskSimulation e(6, clock);
    e.Setup(4, 1000, 1);
    struct Case {
        double given, stored;
    } cases[] = {{1.7, 1.0}, {-3.0, -1.0}, {0.5, 0.5}, {-0.183, -0.183}};
    for (const Case& c : cases) {
        e.SetCorrelation(1, 2, c.given);
        EXPECT_EQ(e.TargetCorrelation[1][2], c.stored);
        EXPECT_EQ(e.TargetCorrelation[2][1], c.stored);
    }
}

TEST(RiskSimulation, FixedSeedRepeatsARunBitForBit) {
    FakeClock clock;
    TRiskSimulation a(6, clock);
    TRiskSimulation b(6, clock);
    a.Random.Seed(424242);
    SetupFuturesRun(a, 10000);
    a.Run();
    b.Random.Seed(a.RunSeed);
    SetupFuturesRun(b, 10000);
    b.Run();
    EXPECT_EQ(a.RunSeed, 424242u);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(std::memcmp(a.Samples[i], b.Samples[i], sizeof(double) * 10001), 0) << i;
    }
    b.Random.Seed(424243);
    SetupFuturesRun(b, 10000);
    b.Run();
    EXPECT_NE(std::memcmp(a.Samples[1], b.Samples[1], sizeof(double) * 10001), 0);
}

TEST(RiskSimulation, DrawsFollowTheOrderNormalThenCorrelateThenQuantile) {
    // Reproduce the first iteration by hand from the same stream: all normals of variable 1,
    // then of variable 2, ..., then the block-wise Cholesky transform and the quantile mapping.
    FakeClock clock;
    TRiskSimulation e(6, clock);
    e.Random.Seed(99);
    const int m = 1000;
    SetupFuturesRun(e, m);
    e.Run();

    RandomStream stream;
    stream.Seed(99);
    std::vector<std::vector<double>> z(5, std::vector<double>(m + 1));
    for (int i = 1; i <= 4; ++i) {
        for (int k = 1; k <= m; ++k) {
            z[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] = stream.StandardNormal();
        }
    }
    const double r12 = -0.064;
    const double r34 = 0.156;
    const double l22 = std::sqrt(1.0 - r12 * r12);
    const double l44 = std::sqrt(1.0 - r34 * r34);
    for (int k : {1, 2, 500, 1000}) {
        const std::size_t kk = static_cast<std::size_t>(k);
        const double y1 = z[1][kk];
        const double y2 = r12 * z[1][kk] + l22 * z[2][kk];
        const double y3 = z[3][kk];
        const double y4 = r34 * z[3][kk] + l44 * z[4][kk];
        EXPECT_DOUBLE_EQ(e.Samples[1][k], e.Variable(0).Quantile(NormalCdf(y1)));
        EXPECT_DOUBLE_EQ(e.Samples[2][k], e.Variable(1).Quantile(NormalCdf(y2)));
        EXPECT_DOUBLE_EQ(e.Samples[3][k], e.Variable(2).Quantile(NormalCdf(y3)));
        EXPECT_DOUBLE_EQ(e.Samples[4][k], e.Variable(3).Quantile(NormalCdf(y4)));
    }
}

TEST(RiskSimulation, OnlyPairsWithinAHalfAreCorrelated) {
    FakeClock clock;
    TRiskSimulation e(6, clock);
    e.Random.Seed(2024);
    SetupFuturesRun(e, 100000);
    e.Run();
    EXPECT_NEAR(SampleCorrelation(e, 1, 4), 0.0, 0.015);
    EXPECT_NEAR(SampleCorrelation(e, 2, 3), 0.0, 0.015);
    EXPECT_NEAR(SampleCorrelation(e, 3, 4), 0.156, 0.015);
    EXPECT_NEAR(SampleCorrelation(e, 1, 2), -0.064, 0.015);
    EXPECT_EQ(e.InputCorrelation[1][4], e.InputCorrelation[4][1]);
    EXPECT_EQ(e.InputCovariance[4][1], e.InputCovariance[1][4]);
    // The inputs' statistics describe the samples.
    for (int i = 1; i <= 4; ++i) {
        const TTriangle& t = e.Variable(i - 1);
        EXPECT_GE(e.InputMin[i], t.Low);
        EXPECT_LE(e.InputMax[i], t.High);
        EXPECT_NEAR(e.InputMean[i], t.Mean, 4 * t.StdDev / std::sqrt(100000.0));
        EXPECT_NEAR(e.InputSD[i], t.StdDev, 0.02 * t.StdDev);
        EXPECT_EQ(e.InputCorrelation[i][i], 1.0);
    }
}

TEST(RiskSimulation, WithTwoVariablesTheCorrelationHasNoEffect) {
    FakeClock clock;
    TRiskSimulation plain(6, clock);
    TRiskSimulation correlated(6, clock);
    for (TRiskSimulation* e : {&plain, &correlated}) {
        e->Random.Seed(5);
        e->Setup(2, 5000, 5);
        e->Variable(0).SetParams(2.0, 2.65, 4.0);
        e->Variable(1).SetParams(0.95, 0.97, 1.02);
    }
    correlated.SetCorrelation(1, 2, 0.95);
    plain.Run();
    correlated.Run();
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(std::memcmp(plain.Samples[i], correlated.Samples[i], sizeof(double) * 5001), 0);
    }
}

TEST(RiskSimulation, MarginalsAreTheTriangles) {
    FakeClock clock;
    TRiskSimulation e(6, clock);
    e.Random.Seed(31337);
    SetupFuturesRun(e, 100000);
    e.Run();
    // Empirical distribution function against the triangle's at a few points.
    for (int i = 1; i <= 4; ++i) {
        const TTriangle& t = e.Variable(i - 1);
        for (double u : {0.05, 0.25, t.ModeFraction, 0.75, 0.95}) {
            const double x = t.Quantile(u);
            int below = 0;
            for (int k = 1; k <= 100000; ++k) {
                below += e.Samples[i][k] <= x ? 1 : 0;
            }
            EXPECT_NEAR(below / 100000.0, u, 0.006) << "variable " << i << " at " << u;
        }
    }
}

TEST(RiskSimulation, DegenerateVariablesAreConstantAndGetCorrelationZero) {
    FakeClock clock;
    TRiskSimulation e(6, clock);
    e.Random.Seed(1);
    e.Setup(2, 1000, 1);
    e.Variable(0).SetParams(2.65, 2.65, 2.65);
    e.Variable(1).SetParams(0.97, 0.97, 0.97);
    e.Run();
    for (int k = 1; k <= 1000; ++k) {
        ASSERT_EQ(e.Samples[1][k], 2.65);
        ASSERT_EQ(e.Samples[2][k], 0.97);
    }
    EXPECT_EQ(e.InputCorrelation[1][2], 0.0);
    EXPECT_EQ(e.InputCorrelation[2][1], 0.0);
    EXPECT_EQ(e.InputSD[1], 0.0);
}

TEST(RiskSimulation, NonPositiveDefiniteBlockKeepsAPartialFactor) {
    FakeClock clock;
    TRiskSimulation e(6, clock);
    e.Random.Seed(3);
    e.Setup(4, 1000, 1);
    for (int p = 0; p < 4; ++p) {
        e.Variable(p).SetParams(0.0, 0.5, 1.0);
    }
    e.SetCorrelation(1, 2, 1.0); // singular: the second pivot is 0
    e.Run();
    EXPECT_EQ(e.CholeskyFactor[1][1], 1.0);
    EXPECT_EQ(e.CholeskyFactor[2][1], 1.0);
    EXPECT_EQ(e.CholeskyFactor[2][2], 0.0);
    // y2 = z1, so both variables move together.
    for (int k = 1; k <= 1000; ++k) {
        ASSERT_EQ(e.Samples[1][k], e.Samples[2][k]);
    }
    EXPECT_EQ(e.CholeskyFactor[4][4], 1.0);
}

TEST(RiskSimulation, OutputStatisticsFillTheCurrentSlot) {
    FakeClock clock;
    TRiskSimulation e(6, clock);
    e.TrackedOutputA = 3;
    e.TrackedOutputB = 5;
    e.CurrentScenario = 4;
    const int m = 10000;
    e.Setup(2, m, 5);
    // Output o holds a shuffled 1 .. m scaled by o.
    std::vector<double> values(m);
    std::iota(values.begin(), values.end(), 1.0);
    std::mt19937 shuffle(17);
    std::shuffle(values.begin(), values.end(), shuffle);
    for (int o = 1; o <= 5; ++o) {
        for (int k = 1; k <= m; ++k) {
            e.Outputs[o][k] = o * values[static_cast<std::size_t>(k - 1)];
        }
    }
    e.OutputStatistics();
    const double mean = (m + 1) / 2.0;
    const double sd = std::sqrt(static_cast<double>(m) * (m + 1) / 12.0);
    for (int o = 1; o <= 5; ++o) {
        EXPECT_DOUBLE_EQ(e.OutputMean[o], o * mean);
        EXPECT_NEAR(e.OutputSD[o], o * sd, 1e-9 * o * sd);
    }
    EXPECT_DOUBLE_EQ(e.MeanA[4], 3 * mean);
    EXPECT_DOUBLE_EQ(e.SdB[4], e.OutputSD[5]);
    for (int q = 1; q <= 1000; ++q) {
        // Point q averages sorted values 10q - 9 .. 10q.
        ASSERT_DOUBLE_EQ(e.QuantileTableA[4][q], 3 * (10.0 * q - 4.5)) << q;
        ASSERT_DOUBLE_EQ(e.QuantileTableB[4][q], 5 * (10.0 * q - 4.5)) << q;
    }
    EXPECT_EQ(e.QuantileTableA[4][0], 0.0);
    for (int s : {0, 1, 2, 3, 5, 6}) {
        EXPECT_EQ(e.MeanA[s], 0.0);
        EXPECT_EQ(e.QuantileTableB[s][500], 0.0);
    }
    EXPECT_EQ(e.MarkCount, 3);

    e.ClearSlot(4);
    EXPECT_EQ(e.MeanA[4], 0.0);
    EXPECT_EQ(e.SdB[4], 0.0);
    EXPECT_EQ(e.QuantileTableA[4][1000], 0.0);
    EXPECT_EQ(e.QuantileTableB[4][1], 0.0);
}

TEST(QuickSort, SortsLikeTheStandardLibrary) {
    std::mt19937 generator(8);
    std::uniform_int_distribution<int> small(0, 5);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<std::vector<double>> inputs;
    inputs.push_back({});
    inputs.push_back({1.0});
    inputs.push_back({2.0, 1.0});
    std::vector<double> ascending(5000), descending(5000), fewValues(5000), spread(5000);
    for (int i = 0; i < 5000; ++i) {
        ascending[static_cast<std::size_t>(i)] = i;
        descending[static_cast<std::size_t>(i)] = -i;
        fewValues[static_cast<std::size_t>(i)] = small(generator);
        spread[static_cast<std::size_t>(i)] = normal(generator);
    }
    for (const auto& v : {ascending, descending, fewValues, spread}) {
        inputs.push_back(v);
    }
    for (const auto& input : inputs) {
        // 1-based like the engine's scratch array; slot 0 must stay untouched.
        std::vector<double> data(input.size() + 1, -99.0);
        std::copy(input.begin(), input.end(), data.begin() + 1);
        QuickSortAscending(data.data(), 1, static_cast<int>(input.size()));
        std::vector<double> expected = input;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(data[0], -99.0);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), data.begin() + 1));
    }
}

// Runs every phase the way the scenario run does, with a clock that advances `step` ms a call.
void RunWholeRun(TRiskSimulation& e) {
    SetupFuturesRun(e, 1000);
    e.Run();
    for (int k = 1; k <= e.IterationCount; ++k) {
        for (int o = 1; o <= 5; ++o) {
            e.Outputs[o][k] = e.Samples[1][k] * o;
        }
        e.Progress += e.PhaseWeight() / e.IterationCount;
        e.ShowProgress();
    }
    e.MarkTime();
    e.OutputStatistics();
    e.Progress = 1.0;
    e.ShowProgress();
    e.MarkTime();
    e.UpdatePhaseWeights();
}

TEST(RiskSimulation, ProgressReachesOneHundredWithFewRepaints) {
    FakeClock clock;
    clock.step = 3;
    TRiskSimulation e(6, clock);
    PlainProgressDisplay bar;
    bar.value = 57; // left over from an earlier run
    e.StatusBar = &bar;
    e.Random.Seed(11);
    RunWholeRun(e);
    EXPECT_EQ(bar.value, 100);
    EXPECT_LE(bar.repaints, 102); // the reset in Setup plus at most one per whole percent
    EXPECT_GT(bar.repaints, 5);
    EXPECT_FALSE(bar.panels[1].empty());
    EXPECT_EQ(bar.panels[1].find_first_not_of("0123456789,"), std::string::npos);
    EXPECT_EQ(e.Progress, 1.0);
    EXPECT_EQ(e.MarkCount, 8); // nine marks taken, then lowered to index the last
}

TEST(RiskSimulation, ElapsedMillisecondsAreGroupedInPanelOne) {
    FakeClock clock;
    TRiskSimulation e(6, clock);
    PlainProgressDisplay bar;
    e.StatusBar = &bar;
    e.Setup(2, 1000, 1);
    struct Case {
        std::uint32_t elapsed;
        const char* text;
    } cases[] = {{0, ""}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
    int percent = 10;
    for (const Case& c : cases) {
        clock.ticks = e.TickMarks[0] + c.elapsed;
        bar.panels[1] = "old";
        e.Progress = percent / 100.0;
        e.ShowProgress();
        EXPECT_EQ(bar.panels[1], c.text);
        EXPECT_EQ(bar.value, percent);
        percent += 10;
    }
    // No new whole percent: nothing is shown.
    bar.panels[1] = "kept";
    e.Progress += 0.001;
    e.ShowProgress();
    EXPECT_EQ(bar.panels[1], "kept");
    e.Progress = 7.5;
    e.ShowProgress();
    EXPECT_EQ(e.Progress, 1.0);
}

TEST(RiskSimulation, PhaseWeightsBlendTheMeasuredShares) {
    FakeClock clock;
    TRiskSimulation e(6, clock);
    const auto before = e.PhaseWeights;
    // Hand-made marks: phases of 10, 20, ..., 80 ms.
    e.MarkCount = 0;
    std::uint32_t t = 4294967000u; // the tick count wraps inside the run
    for (int k = 0; k <= 8; ++k) {
        e.TickMarks[static_cast<std::size_t>(k)] = t;
        t += 10u * static_cast<std::uint32_t>(k + 1);
        ++e.MarkCount;
    }
    e.UpdatePhaseWeights();
    EXPECT_EQ(e.MarkCount, 8);
    const double total = 10 + 20 + 30 + 40 + 50 + 60 + 70 + 80;
    for (int k = 1; k <= 8; ++k) {
        const std::size_t kk = static_cast<std::size_t>(k);
        EXPECT_DOUBLE_EQ(e.PhaseWeights[kk], (before[kk] + 10.0 * k / total) / 2.0) << k;
    }
}

TEST(RiskSimulation, RunWithinOneTickKeepsThePhaseWeights) {
    FakeClock clock; // never advances
    TRiskSimulation e(6, clock);
    const auto before = e.PhaseWeights;
    e.Random.Seed(4);
    RunWholeRun(e);
    EXPECT_EQ(e.PhaseWeights, before);
}

TEST(RiskSimulation, ElapsedText) {
    FakeClock clock;
    TRiskSimulation e(6, clock);
    e.Setup(2, 1000, 1);
    clock.ticks = e.RunStart + 1234;
    EXPECT_EQ(e.ElapsedText("Time"), "Time:  1.234 seconds");
    clock.ticks = e.RunStart + 65432;
    EXPECT_EQ(e.ElapsedText("Time"), "Time: 65.432 seconds");
    e.RunStart = 4294967295u; // across the wrap of the tick count
    clock.ticks = 499;
    EXPECT_EQ(e.ElapsedText("Run"), "Run:  0.500 seconds");
}

} // namespace
} // namespace korva
