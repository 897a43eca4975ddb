/*
 * Holds the table of paper sizes and the two lookups over it, one by enum value and one by printer
 * code. The enum value is used directly as the row index, while a code has to be searched for,
 * because row order and code order part at the envelopes.
 */
#include "print/paper_sizes.h"

namespace korva {

// Rows must stay in the order of PaperSizes, as nothing compares the names with the enum:
// PAPER_ENV_C5 has the value 29 and so reads the thirtieth row, code 28.
const std::array<PaperSizeEntry, PaperSizeCount> PaperSizeTable = {{
    {"PAPER_LETTER", 1, 8.5f, 11.0f},
    {"PAPER_LETTERSMALL", 2, 8.5f, 11.0f},
    {"PAPER_TABLOID", 3, 11.0f, 17.0f},
    {"PAPER_LEDGER", 4, 17.0f, 11.0f},
    {"PAPER_LEGAL", 5, 8.5f, 14.0f},
    {"PAPER_STATEMENT", 6, 5.5f, 8.5f},
    {"PAPER_EXECUTIVE", 7, 7.5f, 10.5f},
    {"PAPER_A3", 8, 11.7f, 16.5f},
    {"PAPER_A4", 9, 8.3f, 11.7f},
    {"TBA1", 10, 0.0f, 0.0f},
    {"PAPER_A5", 11, 5.9f, 8.3f},
    {"PAPER_B4", 12, 9.9f, 14.0f},
    {"PAPER_B5", 13, 7.2f, 10.1f},
    {"PAPER_FOLIO", 14, 8.5f, 13.0f},
    {"PAPER_QUARTO", 15, 8.5f, 10.8f},
    {"PAPER_10X14", 16, 10.0f, 14.0f},
    {"PAPER_11X17", 17, 11.0f, 17.0f},
    {"PAPER_NOTE", 18, 8.5f, 11.0f},
    {"PAPER_ENV_9", 19, 3.875f, 8.9f},
    {"PAPER_ENV_10", 20, 4.1f, 9.5f},
    {"PAPER_ENV_11", 21, 4.5f, 10.4f},
    {"PAPER_ENV_12", 22, 4.1f, 9.5f},
    {"PAPER_ENV_14", 23, 5.0f, 11.5f},
    {"TBA2", 24, 0.0f, 0.0f},
    {"TBA3", 25, 0.0f, 0.0f},
    {"TBA4", 26, 0.0f, 0.0f},
    {"PAPER_ENV_DL", 27, 4.3f, 8.7f},
    {"PAPER_ENV_C3", 29, 12.8f, 18.0f},
    {"PAPER_ENV_C4", 30, 9.0f, 12.0f},
    {"PAPER_ENV_C5", 28, 6.4f, 9.0f},
    {"PAPER_ENV_C6", 31, 4.5f, 6.4f},
    {"PAPER_ENV_C65", 32, 4.5f, 9.0f},
    {"PAPER_ENV_B4", 33, 9.8f, 14.0f},
    {"PAPER_ENV_B5", 34, 7.0f, 9.8f},
    {"PAPER_ENV_B6", 35, 7.0f, 5.0f},
    {"PAPER_ENV_ITALY", 36, 4.3f, 9.1f},
    {"PAPER_ENV_MONARCH", 37, 3.9f, 7.5f},
    {"PAPER_ENV_PERSONAL", 38, 3.6f, 6.5f},
}};

const PaperSizeEntry& paperSizeEntry(PaperSizes size) {
    const int index = static_cast<int>(size);
    if (index < 0 || index >= PaperSizeCount) {
        return PaperSizeTable[PAPER_LETTER];
    }
    return PaperSizeTable[static_cast<std::size_t>(index)];
}

// The TBA rows take part in the search: code 10 gives TBA1, whose size is 0 by 0 inches, and not
// the fallback.
PaperSizes paperSizeFromCode(int code, PaperSizes fallback) {
    for (int i = 0; i < PaperSizeCount; ++i) {
        if (PaperSizeTable[static_cast<std::size_t>(i)].code == code) {
            return static_cast<PaperSizes>(i);
        }
    }
    return fallback;
}

} // namespace korva
