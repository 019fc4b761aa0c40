// The bar chart of a site report: the phrases that most of the run's pages carry.
#pragma once

#include <cstddef>

#include "ui/site_report_models.h"

class QChartView;
class QWidget;

namespace lze {

inline constexpr std::size_t kChartedPhrases = 20;

// One horizontal bar per phrase (the most carried at the top), its length the pages that
// carry it.
QChartView* MakeTopPhrasesChart(const CSiteReport& report, const TextFn& translate,
                                QWidget* parent);

}  // namespace lze
