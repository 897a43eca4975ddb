/*
 * Checks the analysis table and the questions it answers from a scenario's ROE profile: the chance
 * of ending below a level, and the level at a given chance. A profile is 1000 ascending points
 * T[1] to T[1000], where T[q] stands for a cumulative q / 10 percent, and both answers interpolate
 * between neighbouring points. Results are stored by slot, and an answer is written as text into
 * the column of the same number, provided that column is filled. The numbers asked for are cells
 * of column 0, which ApplyQuestionText and FillQuestionRow work from.
 */
#include "data/scenario_table.h"
#include "evaluation/analysis_table.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

class AnalysisTableTest : public ::testing::Test {
protected:
    AnalysisTableTest() : results(6) {
        // Scenario 2's ROE profile: point q at -13.5 + q, so T[1] = -12.5 and T[2] = -11.5.
        StoreRoeProfile(2, [](int q) { return -13.5 + q; });
        table.setCell(2, 3, "5/22/2006"); // filled
    }

    // Stores a new result in the slot, in which everything but the ROE points has its default
    // value. pointOf must not fall as q grows, because the lookups expect an ascending profile.
    template <class PointOf> void StoreRoeProfile(int slot, PointOf pointOf) {
        SimulationResult result;
        for (int q = 1; q <= 1000; ++q) {
            result.profileB[static_cast<std::size_t>(q)] = pointOf(q);
        }
        results.store(slot, result);
    }

    ScenarioResults results;
    AnalysisTable table;
    FormatSettings format;
};

TEST_F(AnalysisTableTest, LabelsAndHeaders) {
    // A new table is needed because the fixture has already filled column 2.
    AnalysisTable fresh;
    EXPECT_EQ(fresh.cell(1, 0), "Scenario 1");
    EXPECT_EQ(fresh.cell(6, 0), "Scenario 6");
    EXPECT_EQ(fresh.cell(0, 0), "");
    EXPECT_EQ(fresh.cell(0, 2), "Description");
    EXPECT_EQ(fresh.cell(0, 10), "Expected Annualized Return on Investment (ROI)");
    EXPECT_EQ(fresh.cell(0, 12), "Standard Deviation of Annualized ROE");
    EXPECT_EQ(fresh.cell(0, 13), "10");
    EXPECT_EQ(fresh.cell(0, 14), "0");
    EXPECT_EQ(fresh.cell(0, 15), "20");
    for (int c = 1; c <= 6; ++c) {
        EXPECT_FALSE(fresh.isFilled(c));
    }
    EXPECT_FALSE(fresh.isFilled(0));
    // Valid columns are 0 to 6 and valid rows 0 to 15; going beyond them throws on reading and on
    // writing.
    EXPECT_THROW(fresh.cell(7, 0), std::out_of_range);
    EXPECT_THROW(fresh.setCell(0, 16, "x"), std::out_of_range);
}

TEST_F(AnalysisTableTest, ProbabilityBelowInterpolatesBetweenPoints) {
    // With q the first point above the level, the position is b = q - (T[q] - level) / (T[q] - T[q
    // - 1]), and b / 10 is the percentage. Level 0 lies below T[14] = 0.5, so b = 14 - 0.5 = 13.5
    // and the text is 1.35%. A level at or below T[1] gives 0 without interpolation.
    struct Case {
        double level;
        const char* text;
    } cases[] = {
        {-12.0, "0.15%"},    // b = 2 - 0.5
        {-12.5, "0.00%"},    // equal to T[1]
        {-100.0, "0.00%"},   // below everything
        {-11.5, "0.20%"},    // T[2] exactly: first q with level < T[q] is 3
        {0.0, "1.35%"},      // between T[13] = -0.5 and T[14] = 0.5
        {986.5, "100.00%"},  // T[1000]
        {5000.0, "100.00%"}, // above everything
        {486.5, "50.00%"},
    };
    for (const Case& c : cases) {
        ProbabilityBelow(table, results, 2, 15, c.level, format);
        EXPECT_EQ(table.cell(2, 15), c.text) << c.level;
    }
}

TEST_F(AnalysisTableTest, LevelAtProbabilityReadsAndInterpolatesPoints) {
    // The probability times 10 is the position in the profile: 10.05 gives 100.5, halfway between
    // T[100] = 86.5 and T[101] = 87.5. Positions past 1000 end at the last point.
    struct Case {
        double probability;
        const char* text;
    } cases[] = {
        {10.0, "86.50%"},   // T[100]
        {10.05, "87.00%"},  // halfway between T[100] and T[101]
        {100.0, "986.50%"}, // T[1000]
        {250.0, "986.50%"}, // beyond the last point
        {1.3, "-0.50%"},    // T[13]
        {99.95, "986.00%"}, // between T[999] and T[1000]
    };
    for (const Case& c : cases) {
        LevelAtProbability(table, results, 2, 13, c.probability, format);
        EXPECT_EQ(table.cell(2, 13), c.text) << c.probability;
    }
    // The bound has to apply before the position becomes an index, since 1e300 fits no integer
    // type.
    EXPECT_EQ(LevelAt(results.slot(2).profileB.data(), 1e300), 986.5);
}

// Below the first point (0.1 %) the answer is the lowest thousandth's mean, never a line towards a
// point 0 that holds no outcome: with T[1] = -12.5 such a line answered 0 % at P = 0 and rose
// above the lowest outcome for every P below 0.1.
TEST_F(AnalysisTableTest, LevelAtTheLowTailIsTheFirstPoint) {
    struct Case {
        double probability;
        const char* text;
    } cases[] = {
        {0.0, "-12.50%"}, {0.02, "-12.50%"}, {0.05, "-12.50%"}, {0.09, "-12.50%"},
        {0.1, "-12.50%"}, {0.15, "-12.00%"}, {10.0, "86.50%"},  {100.0, "986.50%"},
    };
    for (const Case& c : cases) {
        LevelAtProbability(table, results, 2, 13, c.probability, format);
        EXPECT_EQ(table.cell(2, 13), c.text) << c.probability;
    }
    // A profile entirely above 0: the old line to point 0 answered between 0 and T[1].
    StoreRoeProfile(2, [](int q) { return 76.0 + q; });
    const double* profile = results.slot(2).profileB.data();
    double previous = LevelAt(profile, 0.0);
    EXPECT_EQ(previous, 77.0);
    // Walks from 0.01 to 100 percent in steps of 0.01; a higher probability must never give a
    // lower level.
    for (int hundredths = 1; hundredths <= 10000; ++hundredths) {
        const double level = LevelAt(profile, hundredths / 100.0);
        ASSERT_GE(level, previous) << hundredths / 100.0;
        previous = level;
    }
}

TEST_F(AnalysisTableTest, LargeNumbersAreGrouped) {
    StoreRoeProfile(2, [](int q) { return 1000.0 * q; });
    LevelAtProbability(table, results, 2, 13, 50.0, format);
    EXPECT_EQ(table.cell(2, 13), "500,000.00%");
    FormatSettings comma{',', '.', DateFormat("d.M.yyyy")};
    LevelAtProbability(table, results, 2, 13, 50.0, comma);
    EXPECT_EQ(table.cell(2, 13), "500.000,00%");
}

TEST_F(AnalysisTableTest, UnfilledColumnsAreLeftAlone) {
    // Column 3 has no "Date In", so both functions must return without writing.
    table.setCell(3, 13, "keep");
    LevelAtProbability(table, results, 3, 13, 10.0, format);
    ProbabilityBelow(table, results, 3, 13, 0.0, format);
    EXPECT_EQ(table.cell(3, 13), "keep");
}

TEST_F(AnalysisTableTest, TypedQuestionNumbersApplyToEveryFilledColumn) {
    table.setCell(5, 3, "1/1/2007");
    StoreRoeProfile(5, [](int q) { return q / 10.0; });
    // The cases build on each other: they share one table, so a skipped or rejected text must
    // leave the last applied answer standing. Level 50 lies between T[63] = 49.5 and T[64] = 50.5
    // in column 2, hence 6.35%; in column 5 it is exactly T[500], hence 50.00%.
    struct Case {
        int row;
        const char* text;
        QuestionEdit outcome;
        const char* column2;
        const char* column5;
    } cases[] = {
        {15, "-5", QuestionEdit::Applied, "0.85%", "0.00%"},
        {15, "-", QuestionEdit::Skipped, "0.85%", "0.00%"},
        {15, ".", QuestionEdit::Skipped, "0.85%", "0.00%"},
        {15, "", QuestionEdit::Skipped, "0.85%", "0.00%"},
        {15, "5-5", QuestionEdit::NotANumber, "0.85%", "0.00%"},
        {15, "50", QuestionEdit::Applied, "6.35%", "50.00%"},
        {13, "20", QuestionEdit::Applied, "186.50%", "20.00%"},
        {13, "abc", QuestionEdit::NotANumber, "186.50%", "20.00%"},
        {13, "1e999", QuestionEdit::NotANumber, "186.50%", "20.00%"},
        // Row 13 is a probability: outside 0 .. 100 it changes no cell.
        {13, "-5", QuestionEdit::NotAProbability, "186.50%", "20.00%"},
        {13, "150", QuestionEdit::NotAProbability, "186.50%", "20.00%"},
        {13, "100.01", QuestionEdit::NotAProbability, "186.50%", "20.00%"},
        {13, "-0.001", QuestionEdit::NotAProbability, "186.50%", "20.00%"},
        {13, "100", QuestionEdit::Applied, "986.50%", "100.00%"},
        {13, "0.05", QuestionEdit::Applied, "-12.50%", "0.10%"}, // below 0.1: the first point
        {13, "0", QuestionEdit::Applied, "-12.50%", "0.10%"},
        // Row 15 is an ROE level: any number.
        {15, "150", QuestionEdit::Applied, "16.35%", "100.00%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplyQuestionText(table, results, c.row, c.text, format), c.outcome) << c.text;
        EXPECT_EQ(table.cell(2, c.row), c.column2) << c.text;
        EXPECT_EQ(table.cell(5, c.row), c.column5) << c.text;
        EXPECT_EQ(table.cell(3, c.row), "") << c.text;
    }
    // Row 14 asks about breaking even and takes no typed number.
    EXPECT_EQ(ApplyQuestionText(table, results, 14, "5", format), QuestionEdit::Skipped);
}

TEST_F(AnalysisTableTest, QuestionRowWithoutANumberIsEmptied) {
    table.setCell(2, 15, "old");
    // Unlike ApplyQuestionText, which keeps the old answer, FillQuestionRow empties it when column
    // 0 holds no number, so no answer is left beside a question it does not belong to.
    table.setCell(0, 15, "x");
    FillQuestionRow(table, results, 2, 15, format);
    EXPECT_EQ(table.cell(2, 15), "");
    table.setCell(0, 15, "");
    table.setCell(2, 15, "old");
    FillQuestionRow(table, results, 2, 15, format);
    EXPECT_EQ(table.cell(2, 15), "");
    table.setCell(0, 15, "-12");
    FillQuestionRow(table, results, 2, 15, format);
    EXPECT_EQ(table.cell(2, 15), "0.15%");
}

TEST_F(AnalysisTableTest, ClearKeepsHeadersAndLabelsAndZeroesSlots) {
    for (int c = 1; c <= 6; ++c) {
        for (int r = 1; r < 16; ++r) {
            table.setCell(c, r, "x");
        }
        table.descriptions[static_cast<std::size_t>(c)] = "d";
        SimulationResult result;
        // The values checked below start out non-zero, the last point 1000 among them, so that the
        // zeros afterwards prove the reset.
        result.meanA = result.sdA = result.meanB = result.sdB = 1.0;
        result.profileA[1000] = 3.0;
        result.profileB[500] = 2.0;
        results.store(c, result);
    }
    table.setCell(0, 13, "12.5");
    ClearAnalysis(table, results);
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(table.cell(c, 0), "Scenario " + std::to_string(c));
        for (int r = 1; r < 16; ++r) {
            EXPECT_EQ(table.cell(c, r), "");
        }
        EXPECT_EQ(table.descriptions[static_cast<std::size_t>(c)], "");
        EXPECT_EQ(results.slot(c).meanA, 0.0);
        EXPECT_EQ(results.slot(c).sdB, 0.0);
        EXPECT_EQ(results.slot(c).profileA[1000], 0.0);
        EXPECT_EQ(results.slot(c).profileB[500], 0.0);
    }
    // Clearing spares column 0, so a typed 12.5 survives it.
    EXPECT_EQ(table.cell(0, 13), "12.5");
    EXPECT_EQ(table.cell(0, 14), "0");
    EXPECT_EQ(table.cell(0, 3), "Date In");
}

TEST_F(AnalysisTableTest, DescriptionsComeFromTheScenariosWithoutMovingTheCurrentRecord) {
    RecordSet scenarios = CreateScenarioTable();
    // Refreshing must leave the current record at 3, because field() on the table works on
    // whichever record is current.
    scenarios.setRecNo(3);
    RefreshDescriptions(table, scenarios);
    EXPECT_EQ(table.descriptions[1], "Scenario 1");
    EXPECT_EQ(table.descriptions[4], "Scenario 4");
    EXPECT_EQ(table.descriptions[5], "");
    EXPECT_EQ(scenarios.recNo(), 3);
}

} // namespace
} // namespace korva
