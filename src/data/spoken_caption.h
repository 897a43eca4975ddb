#pragma once
// The names a screen reader reads for the program's controls and table cells, built from the
// captions a sighted user reads beside them. A caption is written for the eye: it may carry a
// keyboard mark ("&Close"), break over lines ("Print\nScenario\nAnalysis"), end in a colon, or
// put its unit in the group caption above the item ("Death Loss (%)" over "Background"). Read
// aloud, the unit belongs after the whole name: "Death Loss Background (%)".

#include <string>
#include <string_view>
#include <vector>

namespace korva {

// A caption as it is read: without its keyboard mark ("&&" stays one "&"), line breaks and runs
// of blanks as one blank, no trailing colon.
std::string SpokenText(std::string_view caption);

// The captions in order as one name: each as SpokenText, joined with blanks, with the units they
// end in ("(lb)", "($/hd/day)", a caption that is only a unit) moved to the end, each once.
// {"End Date (mm/dd/yyyy)", "Background"} reads "End Date Background (mm/dd/yyyy)".
std::string SpokenCaption(const std::vector<std::string_view>& captions);

// A cell of a table as it is read: its column, its row and its value, "Scenario 2, Expected
// Profit ($/head sold), 380.58"; an empty value reads "blank", an empty column or row is left out.
std::string SpokenCell(std::string_view column, std::string_view row, std::string_view value);

} // namespace korva
