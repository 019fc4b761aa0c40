#include "ui/site_report_chart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QValueAxis>
#include <algorithm>

#include "engine/charset.h"

namespace lze {

namespace {

// 1, 2 or 5 times a power of ten, giving at most eight steps up to most.
std::size_t TickStep(std::size_t most) {
    for (std::size_t power = 1;; power *= 10) {
        for (std::size_t factor : {1, 2, 5}) {
            if (most <= 8 * factor * power) {
                return factor * power;
            }
        }
    }
}

}  // namespace

QChartView* MakeTopPhrasesChart(const CSiteReport& report, const TextFn& translate,
                                QWidget* parent) {
    const std::vector<std::size_t> top = KeywordsByPages(report, kChartedPhrases);
    auto* bars = new QBarSet(translate("Pages"));
    QStringList phrases;
    std::size_t most = 0;
    // A horizontal chart draws its first category at the bottom: add the least first.
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        const CReportKeyword& keyword = report.keywords[*it];
        *bars << static_cast<qreal>(keyword.pages);
        phrases << QString::fromStdString(Windows1251ToUtf8(keyword.phrase));
        most = std::max(most, keyword.pages);
    }
    auto* series = new QHorizontalBarSeries;
    series->append(bars);

    auto* chart = new QChart;
    chart->setTitle(translate("Phrases on the most pages"));
    chart->addSeries(series);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);

    auto* phraseAxis = new QBarCategoryAxis;
    phraseAxis->append(phrases);
    // The phrases are what the chart is for: never cut to "...".
    phraseAxis->setTruncateLabels(false);
    chart->addAxis(phraseAxis, Qt::AlignLeft);
    series->attachAxis(phraseAxis);
    auto* pagesAxis = new QValueAxis;
    pagesAxis->setTitleText(translate("Pages"));
    pagesAxis->setLabelFormat(QStringLiteral("%d"));
    // Ticks at whole, round page counts: a label never falls between two counts.
    const std::size_t step = TickStep(most);
    pagesAxis->setTickType(QValueAxis::TicksDynamic);
    pagesAxis->setTickAnchor(0);
    pagesAxis->setTickInterval(static_cast<qreal>(step));
    pagesAxis->setRange(
        0, static_cast<qreal>(std::max<std::size_t>((most + step - 1) / step, 1) * step));
    chart->addAxis(pagesAxis, Qt::AlignBottom);
    series->attachAxis(pagesAxis);

    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

}  // namespace lze
