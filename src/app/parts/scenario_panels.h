#pragma once
// The scenario panels of a report window (risk drivers, marketing plans): one group box per
// simulated scenario, stacked in a layout. What a panel holds is the window's own; a panel type
// has an `int scenario` and a `QGroupBox* group`.

#include <QGroupBox>
#include <QLayoutItem>
#include <QVBoxLayout>
#include <cstddef>
#include <vector>

namespace korva {

// The panel of `scenario`; null when it has none (never simulated).
template <class Panel>
const Panel* PanelOfScenario(const std::vector<Panel>& panels, int scenario) {
    for (const Panel& panel : panels) {
        if (panel.scenario == scenario)
            return &panel;
    }
    return nullptr;
}

// Takes every panel down, then builds `count` anew with `build(index)` (which adds its panel to
// `panels` and returns its widget), followed by a stretch.
template <class Panel, class Build>
void RebuildPanels(std::vector<Panel>& panels, QVBoxLayout* layout, std::size_t count,
                   Build&& build) {
    for (Panel& panel : panels)
        delete panel.group;
    panels.clear();
    while (QLayoutItem* item = layout->takeAt(0))
        delete item;
    for (std::size_t i = 0; i < count; ++i)
        layout->addWidget(build(i));
    layout->addStretch(1);
}

} // namespace korva
