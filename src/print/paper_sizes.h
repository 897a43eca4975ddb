#pragma once
// The paper sizes a document can be laid out on, with the printer's paper code for each and the
// size in inches. The C3, C4 and C5 envelope rows carry the codes 29, 30 and 28.

#include <array>

namespace korva {

enum PaperSizes : int {
    PAPER_LETTER,
    PAPER_LETTERSMALL,
    PAPER_TABLOID,
    PAPER_LEDGER,
    PAPER_LEGAL,
    PAPER_STATEMENT,
    PAPER_EXECUTIVE,
    PAPER_A3,
    PAPER_A4,
    TBA1,
    PAPER_A5,
    PAPER_B4,
    PAPER_B5,
    PAPER_FOLIO,
    PAPER_QUARTO,
    PAPER_10X14,
    PAPER_11X17,
    PAPER_NOTE,
    PAPER_ENV_9,
    PAPER_ENV_10,
    PAPER_ENV_11,
    PAPER_ENV_12,
    PAPER_ENV_14,
    TBA2,
    TBA3,
    TBA4,
    PAPER_ENV_DL,
    PAPER_ENV_C3,
    PAPER_ENV_C4,
    PAPER_ENV_C5,
    PAPER_ENV_C6,
    PAPER_ENV_C65,
    PAPER_ENV_B4,
    PAPER_ENV_B5,
    PAPER_ENV_B6,
    PAPER_ENV_ITALY,
    PAPER_ENV_MONARCH,
    PAPER_ENV_PERSONAL
};

struct PaperSizeEntry {
    const char* name;
    int code;
    float width;  // inches
    float height; // inches
};

constexpr int PaperSizeCount = 38;
extern const std::array<PaperSizeEntry, PaperSizeCount> PaperSizeTable;

// The table row for a paper size; an out-of-range value gives the letter row.
const PaperSizeEntry& paperSizeEntry(PaperSizes size);

// The first paper size whose row holds the printer's paper code; `fallback` when none does.
PaperSizes paperSizeFromCode(int code, PaperSizes fallback);

} // namespace korva
