#include "risk/risk_simulation.h"

#include "data/number_format.h"
#include "risk/normal_cdf.h"
#include "risk/radix_sort.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace korva {

namespace {

// Starting estimates of each phase's share of a run (they add up to 1.000000001):
// 1 Setup, 2 normal draws, 3 correlation and mapping, 4 input ranges and means, 5 input
// covariances, 6 the caller's model, 7 OutputStatistics, 8 the caller's storing and display.
constexpr std::array<double, 9> InitialPhaseWeights{0.0,         0.019811691, 0.265005885,
                                                    0.385052962, 0.011769321, 0.235778737,
                                                    0.062965869, 0.017653982, 0.001961554};

} // namespace

TRiskSimulation::TRiskSimulation(int scenarioCount, Clock& clock)
    : ScenarioCount(std::max(scenarioCount, 0)), clock_(clock) {
    for (std::size_t k = 0; k < InitialPhaseWeights.size(); ++k) {
        PhaseWeights[k] = InitialPhaseWeights[k];
    }
    QuantileTableA.resize(ScenarioCount + 1, ProfilePoints + 1);
    QuantileTableB.resize(ScenarioCount + 1, ProfilePoints + 1);
    MeanA.resize(ScenarioCount + 1);
    SdA.resize(ScenarioCount + 1);
    MeanB.resize(ScenarioCount + 1);
    SdB.resize(ScenarioCount + 1);
}

TRiskSimulation::~TRiskSimulation() {
    ClearRun();
}

void TRiskSimulation::Setup(int variableCount, int iterationCount, int outputCount) {
    if (variableCount <= 0) {
        throw std::invalid_argument("variable count must be positive, not " +
                                    std::to_string(variableCount));
    }
    if (iterationCount <= 0 || iterationCount % 1000 != 0) {
        throw std::invalid_argument("iteration count must be a positive multiple of 1000, not " +
                                    std::to_string(iterationCount));
    }
    if (outputCount < 0) {
        throw std::invalid_argument("output count must not be negative, not " +
                                    std::to_string(outputCount));
    }

    Progress = 0.0;
    if (StatusBar != nullptr) {
        StatusBar->setProgressValue(0);
        StatusBar->repaint();
    }
    RunStart = clock_.tickCount();
    MarkCount = 0;
    MarkTime();
    // Drop the previous run. Its containers are resized (and zeroed) below, which reuses their
    // memory when the sizes allow; ClearRun frees it outright.
    Variables.clear();
    VariableCount = 0;
    IterationCount = 0;

    VariableCount = variableCount;
    IterationCount = iterationCount;
    Variables.reserve(static_cast<std::size_t>(variableCount));
    for (int index = 1; index <= variableCount; ++index) {
        Variables.push_back(std::make_unique<TTriangle>(this, index));
    }

    const int n = variableCount + 1;
    const int m = iterationCount + 1;
    Samples.resize(n, m);
    Outputs.resize(outputCount + 1, m);
    OutputMean.resize(outputCount + 1);
    OutputSD.resize(outputCount + 1);
    for (TVector* v :
         {&InputMin, &InputMax, &InputMean, &TheoreticalMean, &InputSD, &TheoreticalSD}) {
        v->resize(n);
    }
    for (TMatrix* a : {&InputCovariance, &TheoreticalCovariance, &InputCorrelation,
                       &TargetCorrelation, &CholeskyFactor}) {
        a->resize(n, n);
    }
    for (int i = 1; i <= variableCount; ++i) {
        InputCorrelation[i][i] = 1.0;
        TargetCorrelation[i][i] = 1.0;
    }
    blockNormals_.assign(static_cast<std::size_t>(n), 0.0);
    if (sortBuffer_.capacity() / 2 > static_cast<std::size_t>(m)) {
        std::vector<double>().swap(sortBuffer_); // far larger than this run needs
        std::vector<std::uint64_t>().swap(sortKeys_);
        std::vector<std::uint64_t>().swap(sortScratch_);
    }
    sortKeys_.resize(static_cast<std::size_t>(iterationCount));
    sortScratch_.resize(static_cast<std::size_t>(iterationCount));
    sortBuffer_.assign(static_cast<std::size_t>(m), 0.0);

    Progress = PhaseWeight();
    ShowProgress();
    MarkTime();
}

void TRiskSimulation::SetCorrelation(int i, int j, double r) {
    if (i < 1 || j < 1 || i > VariableCount || j > VariableCount) {
        return;
    }
    r = std::clamp(r, -1.0, 1.0);
    TargetCorrelation[i][j] = r;
    TargetCorrelation[j][i] = r;
}

void TRiskSimulation::FactorBlock(int lo, int hi) {
    TMatrix& L = CholeskyFactor;
    const TMatrix& A = TargetCorrelation;
    for (int i = lo; i <= hi; ++i) {
        double s = A[i][i];
        for (int p = lo; p < i; ++p) {
            s -= L[i][p] * L[i][p];
        }
        // A block that is not positive definite keeps a partial factor; the run goes on.
        if (!(s > 0.0)) {
            return;
        }
        L[i][i] = std::sqrt(s);
        for (int k = i + 1; k <= hi; ++k) {
            double t = A[k][i];
            for (int p = lo; p < i; ++p) {
                t -= L[k][p] * L[i][p];
            }
            L[k][i] = t / L[i][i];
        }
    }
}

void TRiskSimulation::DrawNormals() {
    const int n = VariableCount;
    const int m = IterationCount;
    for (int i = 1; i <= n; ++i) {
        double* row = Samples[i];
        for (int k = 1; k <= m; ++k) {
            row[k] = Random.StandardNormal();
        }
        Progress += PhaseWeight() / n;
        ShowProgress();
    }
}

void TRiskSimulation::CorrelateAndMap() {
    const int n = VariableCount;
    const int m = IterationCount;
    const int h = n / 2;
    double* z = blockNormals_.data();
    for (int b = 0; b <= 1; ++b) {
        const int lo = b * h + 1;
        const int hi = b == 0 ? h : n;
        for (int k = 1; k <= m; ++k) {
            for (int j = lo; j <= hi; ++j) {
                z[j] = Samples[j][k];
            }
            for (int j = lo; j <= hi; ++j) {
                const double* factor = CholeskyFactor[j];
                double y = 0.0;
                for (int p = lo; p <= j; ++p) {
                    y += factor[p] * z[p];
                }
                Samples[j][k] = Variables[static_cast<std::size_t>(j - 1)]->Quantile(NormalCdf(y));
            }
            if (k % 100 == 0) {
                Progress += PhaseWeight() * 50 / m;
                ShowProgress();
            }
        }
    }
}

void TRiskSimulation::InputRanges() {
    const int n = VariableCount;
    const int m = IterationCount;
    for (int i = 1; i <= n; ++i) {
        const double* row = Samples[i];
        double low = row[1];
        double high = row[1];
        long double sum = 0.0L;
        for (int k = 1; k <= m; ++k) {
            low = std::min(low, row[k]);
            high = std::max(high, row[k]);
            sum += row[k];
        }
        InputMin[i] = low;
        InputMax[i] = high;
        InputMean[i] = static_cast<double>(sum / m);
        Progress += PhaseWeight() / n;
        ShowProgress();
    }
}

void TRiskSimulation::InputCovariances() {
    const int n = VariableCount;
    const int m = IterationCount;
    for (int i = 1; i <= n; ++i) {
        const double* x = Samples[i];
        for (int j = i; j <= n; ++j) {
            const double* y = Samples[j];
            double sum = 0.0;
            for (int k = 1; k <= m; ++k) {
                sum += (x[k] - InputMean[i]) * (y[k] - InputMean[j]);
            }
            InputCovariance[i][j] = sum / (m - 1);
        }
        InputCorrelation[i][i] = 1.0;
        Progress += PhaseWeight() / n;
        ShowProgress();
    }
}

void TRiskSimulation::Run() {
    const int n = VariableCount;
    const int h = n / 2;
    RunSeed = Random.state();

    FactorBlock(1, h);
    FactorBlock(h + 1, n);
    DrawNormals();
    MarkTime(); // mark 2
    CorrelateAndMap();
    MarkTime(); // mark 3
    InputRanges();
    MarkTime(); // mark 4
    InputCovariances();
    MarkTime(); // mark 5

    for (int i = 2; i <= n; ++i) {
        for (int j = 1; j < i; ++j) {
            InputCovariance[i][j] = InputCovariance[j][i];
            double d = std::sqrt(InputCovariance[i][i] * InputCovariance[j][j]);
            if (d == 0.0) {
                d = 1e-11;
            }
            InputCorrelation[i][j] = InputCovariance[i][j] / d;
            InputCorrelation[j][i] = InputCorrelation[i][j];
        }
    }
    for (int j = 1; j <= n; ++j) {
        InputSD[j] = std::sqrt(InputCovariance[j][j]);
    }
}

void TRiskSimulation::StoreProfile(const double* outcomes, TMatrix& table, int slot) {
    const int m = IterationCount;
    const int perPoint = m / ProfilePoints;
    // Sort a copy: the outputs stay in iteration order for the caller.
    std::copy(outcomes + 1, outcomes + m + 1, sortBuffer_.begin() + 1);
    RadixSortAscending(sortBuffer_.data() + 1, static_cast<std::size_t>(m), sortKeys_,
                       sortScratch_);
    double* points = table[slot];
    for (int q = 1; q <= ProfilePoints; ++q) {
        double sum = 0.0;
        const int first = (q - 1) * perPoint + 1;
        for (int k = first; k < first + perPoint; ++k) {
            sum += sortBuffer_[static_cast<std::size_t>(k)];
        }
        points[q] = sum / perPoint;
    }
}

void TRiskSimulation::OutputStatistics() {
    const int m = IterationCount;
    const int count = OutputCount();
    const int c = CurrentScenario;
    const bool slotValid = c >= 1 && c <= ScenarioCount;
    for (int o = 1; o <= count; ++o) {
        const double* row = Outputs[o];
        double sum = 0.0;
        for (int k = 1; k <= m; ++k) {
            sum += row[k];
        }
        const double mean = sum / m;
        double squares = 0.0;
        for (int k = 1; k <= m; ++k) {
            squares += (mean - row[k]) * (mean - row[k]);
        }
        const double sd = std::sqrt(squares / (m - 1));
        OutputMean[o] = mean;
        OutputSD[o] = sd;
        if (slotValid && o == TrackedOutputA) {
            MeanA[c] = mean;
            SdA[c] = sd;
            StoreProfile(row, QuantileTableA, c);
        }
        if (slotValid && o == TrackedOutputB) {
            MeanB[c] = mean;
            SdB[c] = sd;
            StoreProfile(row, QuantileTableB, c);
        }
        Progress += PhaseWeight() / count;
        ShowProgress();
    }
    MarkTime(); // mark 7
}

void TRiskSimulation::MarkTime() {
    if (MarkCount < 0 || MarkCount >= static_cast<int>(TickMarks.size())) {
        return;
    }
    TickMarks[static_cast<std::size_t>(MarkCount)] = clock_.tickCount();
    ++MarkCount;
}

double TRiskSimulation::PhaseWeight() const {
    if (MarkCount < 0 || MarkCount >= static_cast<int>(PhaseWeights.size())) {
        return 0.0;
    }
    return PhaseWeights[static_cast<std::size_t>(MarkCount)];
}

void TRiskSimulation::ShowProgress() {
    if (Progress > 1.0) {
        Progress = 1.0;
    }
    if (StatusBar == nullptr) {
        return;
    }
    const int percent = static_cast<int>(Progress * 100.0);
    if (StatusBar->progressValue() < percent) {
        const std::uint32_t elapsed = clock_.tickCount() - TickMarks[0];
        StatusBar->setPanelText(
            1, FormatFloat("#,###", elapsed, Format.decimalSeparator, Format.thousandSeparator));
        StatusBar->setProgressValue(percent);
        StatusBar->repaint();
    }
}

void TRiskSimulation::UpdatePhaseWeights() {
    if (MarkCount <= 0) {
        return;
    }
    --MarkCount;
    const std::size_t last = static_cast<std::size_t>(MarkCount);
    const std::uint32_t total = TickMarks[last] - TickMarks[0];
    if (total == 0) {
        return;
    }
    for (std::size_t k = 1; k <= last && k < PhaseWeights.size(); ++k) {
        const std::uint32_t phase = TickMarks[k] - TickMarks[k - 1];
        PhaseWeights[k] = (PhaseWeights[k] + static_cast<double>(phase) / total) / 2.0;
    }
}

std::string TRiskSimulation::ElapsedText(const std::string& label) const {
    const std::uint32_t elapsed = clock_.tickCount() - RunStart;
    // "%6.3f" without the C locale, which the toolkit may have changed.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, elapsed / 1000.0,
                                       std::chars_format::fixed, 3);
    std::string seconds(buffer, written.ptr);
    std::replace(seconds.begin(), seconds.end(), '.', Format.decimalSeparator);
    if (seconds.size() < 6) {
        seconds.insert(0, 6 - seconds.size(), ' ');
    }
    return label + ": " + seconds + " seconds";
}

void TRiskSimulation::ClearRun() {
    Variables.clear();
    Variables.shrink_to_fit();
    for (TMatrix* a : {&Outputs, &Samples, &InputCovariance, &TheoreticalCovariance,
                       &InputCorrelation, &TargetCorrelation, &CholeskyFactor}) {
        a->clear();
    }
    for (TVector* v : {&OutputMean, &OutputSD, &InputMin, &InputMax, &InputMean, &TheoreticalMean,
                       &InputSD, &TheoreticalSD}) {
        v->resize(0);
    }
    blockNormals_.clear();
    blockNormals_.shrink_to_fit();
    sortBuffer_.clear();
    sortBuffer_.shrink_to_fit();
    std::vector<std::uint64_t>().swap(sortKeys_);
    std::vector<std::uint64_t>().swap(sortScratch_);
    VariableCount = 0;
    IterationCount = 0;
}

void TRiskSimulation::ClearSlot(int slot) {
    if (slot < 0 || slot > ScenarioCount) {
        return;
    }
    MeanA[slot] = SdA[slot] = MeanB[slot] = SdB[slot] = 0.0;
    for (int q = 0; q <= ProfilePoints; ++q) {
        QuantileTableA[slot][q] = 0.0;
        QuantileTableB[slot][q] = 0.0;
    }
}

void TRiskSimulation::StoreTheoreticalMoments(int index, double mean, double variance,
                                              double stdDev) {
    if (index < 0 || index >= TheoreticalMean.size()) {
        return;
    }
    TheoreticalMean[index] = mean;
    TheoreticalCovariance[index][index] = variance;
    TheoreticalSD[index] = stdDev;
}

void QuickSortAscending(double* values, int lo, int hi) {
    // Partition as usual, then recurse into the smaller side and loop on the larger one so the
    // stack stays shallow whatever the data; the resulting order is the same.
    while (lo < hi) {
        int left = lo;
        int right = hi;
        const double pivot = values[lo + (hi - lo) / 2];
        do {
            while (values[left] < pivot) {
                ++left;
            }
            while (values[right] > pivot) {
                --right;
            }
            if (left <= right) {
                std::swap(values[left], values[right]);
                ++left;
                --right;
            }
        } while (left <= right);
        if (right - lo < hi - left) {
            if (lo < right) {
                QuickSortAscending(values, lo, right);
            }
            lo = left;
        } else {
            if (left < hi) {
                QuickSortAscending(values, left, hi);
            }
            hi = right;
        }
    }
}

} // namespace korva
