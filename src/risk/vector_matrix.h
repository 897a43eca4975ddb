#pragma once
// The engine's numeric containers. They are used from index 1: a container for n items is made
// with n + 1 elements and element 0 stays zero. A matrix keeps its rows in one block so that a
// run's samples and outputs are walked without chasing pointers.

#include <cstddef>
#include <vector>

namespace korva {

class TVector {
public:
    TVector() = default;
    // `count` elements, all 0.0; a negative count gives an empty vector.
    explicit TVector(int count) : values_(count > 0 ? static_cast<std::size_t>(count) : 0, 0.0) {}

    int size() const { return static_cast<int>(values_.size()); }
    bool empty() const { return values_.empty(); }
    double& operator[](int i) { return values_[static_cast<std::size_t>(i)]; }
    double operator[](int i) const { return values_[static_cast<std::size_t>(i)]; }
    double* data() { return values_.data(); }
    const double* data() const { return values_.data(); }

    // Grows or shrinks; new elements are 0.0.
    void resize(int count) { values_.resize(count > 0 ? static_cast<std::size_t>(count) : 0, 0.0); }
    void fillZero() { values_.assign(values_.size(), 0.0); }

private:
    std::vector<double> values_;
};

class TMatrix {
public:
    TMatrix() = default;
    // `rows` rows of `cols` elements, all 0.0; a negative size gives an empty matrix.
    TMatrix(int rows, int cols) { resize(rows, cols); }

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool empty() const { return values_.empty(); }

    // m[i][j]: row i as a plain array.
    double* operator[](int row) { return values_.data() + offset(row); }
    const double* operator[](int row) const { return values_.data() + offset(row); }

    // Replaces the content with rows x cols zeros.
    void resize(int rows, int cols) {
        if (rows <= 0 || cols <= 0) {
            rows_ = cols_ = 0;
            values_.clear();
            values_.shrink_to_fit();
            return;
        }
        rows_ = rows;
        cols_ = cols;
        const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
        // Reuse the block of the previous run when it fits without wasting more than half of it:
        // fresh memory for a large run costs more in page faults than zeroing what is resident.
        if (values_.capacity() >= count && values_.capacity() / 2 <= count) {
            values_.assign(count, 0.0);
        } else {
            std::vector<double>(count, 0.0).swap(values_);
        }
    }
    void clear() { resize(0, 0); }
    void fillZero() { values_.assign(values_.size(), 0.0); }

private:
    std::size_t offset(int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_);
    }

    int rows_ = 0;
    int cols_ = 0;
    std::vector<double> values_;
};

} // namespace korva
